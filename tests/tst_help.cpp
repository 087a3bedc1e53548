// The user guide that the build puts beside the program: both languages are there, and every
// picture, style sheet, local link and in-page anchor they name can be found.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString helpFolder()
{
    return QFileInfo(QStringLiteral(VEX_PROGRAM_EXE)).absolutePath() + QStringLiteral("/Help/");
}

QStringList captures(const QString &html, const QString &pattern)
{
    QStringList found;
    auto it = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).globalMatch(html);
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void guideResolves_data();
    void guideResolves();
};

void TestHelp::guideResolves_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Russian") << QStringLiteral("ru");
}

void TestHelp::guideResolves()
{
    QFETCH(QString, language);
    const QString folder = helpFolder() + language + QLatin1Char('/');
    QFile page(folder + QStringLiteral("index.html"));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName() + QStringLiteral(" is missing")));
    const QString html = QString::fromUtf8(page.readAll());

    const QStringList pictures = captures(html, QStringLiteral("<img\\b[^>]*\\bsrc=\"([^\"]+)\""));
    QVERIFY(!pictures.isEmpty());
    const QStringList links = captures(html, QStringLiteral("\\bhref=\"([^\"]+)\""));
    QVERIFY(!links.isEmpty());

    const QStringList idList = captures(html, QStringLiteral("\\bid=\"([^\"]+)\""));
    const QSet<QString> ids(idList.begin(), idList.end());
    int anchors = 0;
    for (const QString &target : pictures + links) {
        if (target.startsWith(QLatin1Char('#'))) {
            ++anchors;
            QVERIFY2(ids.contains(target.mid(1)), qPrintable(language + QStringLiteral(": no anchor ") + target));
            continue;
        }
        if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
            continue;
        const QString file = target.section(QLatin1Char('#'), 0, 0);
        QVERIFY2(QFileInfo(folder + file).isFile(), qPrintable(language + QStringLiteral(": missing ") + file));
    }
    // The table of contents leads somewhere.
    QVERIFY(anchors >= 10);
}

QTEST_GUILESS_MAIN(TestHelp)
#include "tst_help.moc"
