/*
 * Runs the vexpictures program as a child process and checks the files it writes into a temporary
 * folder. Help mode is checked against the width and height that each guide page's img tags give.
 * Screenshots mode is checked against a fixed list of names and sizes, and bad arguments must give
 * a failed exit with some output. A picture counts as a real window only when more than 40 sampled
 * colours appear in it.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// vexpictures, which draws the guide's pictures and the screenshots from the real main window.
class TestWindowPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;

    // Standard output and error are merged, so output holds both. The run counts as a success only
    // when the process started, finished within 120 seconds, exited normally and returned code 0.
    // Whatever was printed is read even after a timeout.
    static bool run(const QStringList &arguments, QByteArray *output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VEX_PICTURES_EXE), arguments);
        const bool finished = process.waitForStarted() && process.waitForFinished(120000);
        *output = process.readAll();
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // A picture of a window, not an empty or one-colour canvas: many colours in it.
    static int colours(const QImage &picture)
    {
        QSet<QRgb> seen;
        // Every third pixel in each direction is sampled. A 1000x700 picture gives 334 by 234
        // samples, so the count is a lower bound on the real number of colours.
        for (int y = 0; y < picture.height(); y += 3) {
            for (int x = 0; x < picture.width(); x += 3)
                seen.insert(picture.pixel(x, y));
        }
        return int(seen.size());
    }

private slots:
    void initTestCase() { QVERIFY(m_out.isValid()); }

    // Every picture a guide shows is written, in the size its page gives it.
    void guidePicturesFitTheirPages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("Russian") << QStringLiteral("ru");
    }

    void guidePicturesFitTheirPages()
    {
        QFETCH(QString, language);
        const QString help = m_out.filePath(QStringLiteral("Help"));
        // The help folder is written once and shared: the first data row to get here generates it,
        // and the later row reuses it.
        if (!QFileInfo::exists(help)) {
            QByteArray output;
            QVERIFY2(run({QStringLiteral("help"), QStringLiteral(VEX_SOURCE_DIR "/data"), help}, &output),
                     output.constData());
        }
        QFile page(QStringLiteral(VEX_SOURCE_DIR "/data/help/%1/index.html").arg(language));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // The pattern matches only tags whose src comes before width, and width before height.
        // Tags with another order are skipped and do not add to the count.
        static const QRegularExpression image(
            QStringLiteral("<img\\b[^>]*\\bsrc=\"([^\"]+)\"[^>]*\\bwidth=\"(\\d+)\"[^>]*\\bheight=\"(\\d+)\""));
        int pictures = 0;
        for (auto it = image.globalMatch(QString::fromUtf8(page.readAll())); it.hasNext(); ++pictures) {
            const QRegularExpressionMatch m = it.next();
            // src is taken relative to the language's own subfolder of the generated help.
            const QImage picture(help + QLatin1Char('/') + language + QLatin1Char('/') + m.captured(1));
            QVERIFY2(!picture.isNull(), qPrintable(m.captured(1)));
            QCOMPARE(picture.size(), QSize(m.captured(2).toInt(), m.captured(3).toInt()));
            QVERIFY2(colours(picture) > 40, qPrintable(m.captured(1)));
        }
        // Each page must yield exactly five matched pictures, so a tag the pattern misses also
        // fails here.
        QCOMPARE(pictures, 5);
        // Each guide shows the window in its own language.
        if (language == QLatin1String("ru"))
            QVERIFY(QImage(help + QStringLiteral("/en/main.png")) != QImage(help + QStringLiteral("/ru/main.png")));
    }

    void screenshotsInEachLanguageAndWidth()
    {
        const QString folder = m_out.filePath(QStringLiteral("screenshots"));
        QByteArray output;
        QVERIFY2(run({QStringLiteral("screenshots"), QStringLiteral(VEX_SOURCE_DIR "/data"), folder}, &output),
                 output.constData());
        QStringList expected;
        // Three languages times two sizes give six files, named like english-1000.png.
        for (const char *language : {"english", "russian", "macedonian"}) {
            for (const QSize size : {QSize(1000, 700), QSize(1600, 1000)}) {
                const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(language)).arg(size.width());
                expected << name;
                const QImage picture(folder + QLatin1Char('/') + name);
                QCOMPARE(picture.size(), size);
                QVERIFY2(colours(picture) > 40, qPrintable(name));
            }
        }
        expected.sort();
        // Both lists are sorted by name, so any extra or missing file in the folder fails the
        // comparison.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no mode") << QStringList{};
        QTest::newRow("unknown mode") << QStringList{QStringLiteral("all"), QStringLiteral("."), QStringLiteral(".")};
        QTest::newRow("no Lang folder") << QStringList{QStringLiteral("help"), QStringLiteral("/nonexistent"),
                                                        QStringLiteral("out")};
    }

    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, arguments);
        QByteArray output;
        // Every row must fail and also print something, so a refusal is never silent.
        QVERIFY(!run(arguments, &output));
        QVERIFY(!output.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWindowPictures)
#include "tst_windowpictures.moc"
