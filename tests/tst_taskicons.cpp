/*
 * Checks the four task icon sets. For each set, iconCount and the prebuilt iconSet list must agree
 * on the count, every picture must be 16 x 16, visibly drawn and unlike every other picture in its
 * set, and an index outside the set must give a null image. Further checks cover the progress bar
 * filling step by step, the lookup from text marks to type pictures, and which type pictures no
 * mark reaches. After the run, a contact sheet of every picture can be written for inspection.
 */
#include "tasklist/taskicons.h"

#include <QPainter>
#include <QTest>

namespace {

// The order here is the order of the sets down the contact sheet, one set after another.
const IconSet AllSets[] = {IconSet::Priority, IconSet::State, IconSet::Progress, IconSet::Type};

// All four sets on one sheet, each row once at 16 x 16 and once magnified, for looking at.
QImage contactSheet()
{
    const int scale = 4;
    // A cell holds the 16 x 16 picture with its number beside it and a 4x copy below it, so with
    // scale 4 a cell is 16 * 4 + 8 = 72 pixels wide and each line of cells steps down 72 + 22 =
    // 94.
    const int cell = 16 * scale + 8;
    const int perRow = 12;
    int rows = 0;
    // Each set starts on a fresh line, so lines are counted per set and rounded up: 9, 16, 10 and
    // 46 pictures take 1 + 2 + 1 + 4 = 8 lines, which gives an 872 x 760 sheet.
    for (IconSet set : AllSets)
        rows += (iconCount(set) + perRow - 1) / perRow;
    QImage sheet(perRow * cell + 8, rows * (cell + 22) + 8, QImage::Format_ARGB32);
    sheet.fill(QColor(250, 250, 240));
    QPainter p(&sheet);
    int y = 4;
    for (IconSet set : AllSets) {
        for (int i = 0; i < iconCount(set); ++i) {
            const int col = i % perRow;
            // Every twelfth picture wraps to a new line, except the first, which already sits on
            // the fresh line left by the previous set's step.
            if (i && col == 0)
                y += cell + 22;
            const QImage icon = drawTaskIcon(set, i);
            const int x = 4 + col * cell;
            p.drawImage(QPoint(x, y), icon);
            // The magnified copy starts 20 pixels down, below the small picture, and ends 84
            // pixels down, inside the 94-pixel line step.
            p.drawImage(QRect(x, y + 20, 16 * scale, 16 * scale), icon);
            p.setPen(Qt::black);
            p.drawText(QRect(x + 20, y, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(i));
        }
        // Steps past this set's last line so the next set never shares it.
        y += cell + 22;
    }
    return sheet;
}

} // namespace

class TestTaskIcons : public QObject
{
    Q_OBJECT

private slots:
    void countsSizesAndDistinct_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("count");
        // Sets travel through the data table as plain ints and are cast back to IconSet in the
        // test.
        QTest::newRow("priority") << int(IconSet::Priority) << 9;
        QTest::newRow("state") << int(IconSet::State) << 16;
        QTest::newRow("progress") << int(IconSet::Progress) << 10;
        QTest::newRow("type") << int(IconSet::Type) << 46;
    }
    void countsSizesAndDistinct()
    {
        QFETCH(int, set);
        QFETCH(int, count);
        const auto iconSetId = IconSet(set);
        QCOMPARE(iconCount(iconSetId), count);
        QCOMPARE(iconSet(iconSetId).size(), count);
        QList<QImage> images;
        for (int i = 0; i < count; ++i) {
            const QImage image = drawTaskIcon(iconSetId, i);
            QCOMPARE(image.size(), QSize(16, 16));
            QCOMPARE(iconSet(iconSetId).at(i).size(), QSize(16, 16));
            // A pixel counts as drawn when its alpha is above 128; at least 12 of the 256 must be,
            // so a nearly blank picture fails.
            int opaque = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            }
            QVERIFY2(opaque >= 12, qPrintable(QStringLiteral("picture %1 is almost empty").arg(i)));
            // Compares each picture with every earlier one in the set, so the 46 type pictures
            // take 46 * 45 / 2 = 1035 comparisons.
            for (int j = 0; j < images.size(); ++j)
                QVERIFY2(images[j] != image, qPrintable(QStringLiteral("pictures %1 and %2 are equal").arg(j).arg(i)));
            images << image;
        }
        // One index below the range and one just past its end must both give a null image rather
        // than a picture.
        QVERIFY(drawTaskIcon(iconSetId, -1).isNull());
        QVERIFY(drawTaskIcon(iconSetId, count).isNull());
    }

    // The progress pictures read as a bar that fills from the left: each step colours more
    // of the bar's middle line than the one before.
    void progressFills()
    {
        int previous = 0;
        for (int k = 0; k < 10; ++k) {
            const QImage image = drawTaskIcon(IconSet::Progress, k);
            int filled = 0;
            // Only the middle line, x from 1 to 14, is sampled, skipping one column at each edge;
            // a pixel counts as filled when its saturation is above 100, so white and grey pixels
            // do not count.
            for (int x = 1; x < 15; ++x) {
                const QColor c = image.pixelColor(x, 8);
                filled += c.saturation() > 100;
            }
            // The count must rise strictly at every step, so even step 0 must colour at least one
            // pixel.
            QVERIFY2(filled > previous, qPrintable(QStringLiteral("step %1").arg(k)));
            previous = filled;
        }
        // The last of the ten steps must fill all 14 sampled pixels.
        QCOMPARE(previous, 14);
    }

    void typeMarks_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("index");
        // Marks expecting -1 must find nothing, because the lookup takes a mark exactly as given:
        // an added trailing blank, a different case, or a mark missing its leading blanks (as "?!"
        // against " ?!") does not match.
        const std::pair<const char *, int> marks[] = {
            {"<!>", 0}, {"//:", 33}, {"..]", 35}, {"[..", 34}, {"..>", 32}, {"<.$", 5}, {"$.>", 37},
            {" ?!", 7}, {"<-@", 9}, {"@->", 10}, {"i:=", 8}, {"  &", 11}, {"  ^", 12}, {".:!", 13},
            {"||>", 14}, {"{h}", 15}, {",,,", 16}, {"?|[", 17}, {"//?", 18}, {"{b}", 19}, {"  %", 20},
            {"_|_", 21}, {" ][", 22}, {" i>", 36}, {"~>", 24}, {"EXE", 25}, {"=->", 26}, {"<:>", 27},
            {"prn", 28}, {"~s~", 29}, {"{?}", 30}, {"|=|", 31}, {"g_g", 41}, {"y_g", 40}, {"m_g", 39},
            {"w_g", 38}, {"d_g", 42}, {"obs", 45}, {"log", 43}, {"rwd", 44},
            {"", -1}, {"?!", -1}, {"&", -1}, {"~> ", -1}, {"LOG", -1}, {"<!> ", -1}};
        // Each row is named by its mark in quotes, so the empty mark still gets a visible name.
        for (const auto &[mark, index] : marks)
            QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(QLatin1String(mark)))) << QString::fromLatin1(mark) << index;
    }
    void typeMarks()
    {
        QFETCH(QString, mark);
        QFETCH(int, index);
        QCOMPARE(typeIconIndexForMark(mark), index);
    }

    // Spare type pictures are those no mark reaches.
    void unusedTypePictures()
    {
        QList<int> used;
        // Every index the mark table points to is collected; duplicates do no harm, since only
        // membership is tested.
        for (const TextIcon &entry : TypeMarkIcons)
            used << entry.index;
        QList<int> unused;
        // Walks the pictures in index order, so the spare list comes out ascending and can be
        // compared with a literal list.
        for (int i = 0; i < TypeIcon::Count; ++i) {
            if (!used.contains(i))
                unused << i;
        }
        QCOMPARE(unused, QList<int>({1, 2, 3, 4, 6, 23}));
    }

    // Not a check: with VEX_ICON_SHEET set to a file name, every picture goes on one PNG.
    void cleanupTestCase()
    {
        // cleanupTestCase runs once after every test; with the variable unset or empty nothing is
        // written, and a failed save fails the run.
        const QByteArray path = qgetenv("VEX_ICON_SHEET");
        if (!path.isEmpty())
            QVERIFY(contactSheet().save(QString::fromLocal8Bit(path)));
    }
};

QTEST_MAIN(TestTaskIcons)
#include "tst_taskicons.moc"
