// The user guide that the build puts beside the program: both languages are there, and every
// picture, style sheet, local link and in-page anchor they name can be found. F1 shows it in
// the program's own help window; what the desktop cannot open is named in a message box.
#include "mainwindowfixture.h"
#include "modalwindow.h"

#include "notes/sidetools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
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

// The text browser of the help window that is shown, or null.
QTextBrowser *shownHelp()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *browser = top->findChild<QTextBrowser *>())
            return browser;
    }
    return nullptr;
}

// The names of the pictures a document shows, in order.
QStringList pictureNames(const QTextDocument &document)
{
    QStringList names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names << format.toImageFormat().name();
        }
    }
    return names;
}

QImage pictureOf(const QVariant &resource)
{
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    return QImage::fromData(resource.toByteArray());
}

QString pageTitle(const QString &path)
{
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly))
        return {};
    return captures(QString::fromUtf8(page.readAll()), QStringLiteral("<title>([^<]+)</title>")).value(0);
}

void pressF1(MainWindowFixture &x)
{
    x.window.findChild<QAction *>(QStringLiteral("VexilorHelp1"))->trigger();
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void guideResolves_data();
    void guideResolves();
    void helpWindowShowsTheGuide_data();
    void helpWindowShowsTheGuide();
    void helpLinksLeaveForTheDesktop();
    void refusedOpeningsAreNamed_data();
    void refusedOpeningsAreNamed();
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

void TestHelp::helpWindowShowsTheGuide_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("missing"); // a guide folder taken away first
    QTest::addColumn<QString>("shown");   // the guide folder whose index page is shown
    QTest::newRow("English") << 0 << "" << "en";
    QTest::newRow("Russian") << 1 << "" << "ru";
    QTest::newRow("Macedonian reads Russian") << 2 << "" << "ru";
    QTest::newRow("Russian guide missing, English") << 1 << "ru" << "en";
}

// F1 shows the guide of the interface language in the program's own window, pictures and
// all, without asking the desktop.
void TestHelp::helpWindowShowsTheGuide()
{
    QFETCH(int, language);
    QFETCH(QString, missing);
    QFETCH(QString, shown);
    MainWindowFixture x;
    if (!missing.isEmpty())
        QVERIFY(QDir(x.folder() + QStringLiteral("Help/") + missing).removeRecursively());
    x.window.frame().settings().iLanguage = language;
    pressF1(x);
    QTextBrowser *browser = shownHelp();
    QVERIFY(browser);
    QVERIFY(x.shell().opened.isEmpty());

    const QString title = pageTitle(x.folder() + QStringLiteral("Help/") + shown + QStringLiteral("/index.html"));
    QVERIFY(!title.isEmpty());
    QCOMPARE(browser->documentTitle(), title);
    QVERIFY(browser->toPlainText().contains(title));
    const QStringList pictures = pictureNames(*browser->document());
    QVERIFY(!pictures.isEmpty());
    const QImage picture = pictureOf(browser->document()->resource(QTextDocument::ImageResource, QUrl(pictures.first())));
    QVERIFY2(!picture.isNull(), qPrintable(pictures.first()));

    // A second F1 brings the same window back.
    pressF1(x);
    QCOMPARE(shownHelp(), browser);
}

// In the help window, a link within the guide stays there; a web or mail address goes to the
// desktop, and one it cannot open is named.
void TestHelp::helpLinksLeaveForTheDesktop()
{
    MainWindowFixture x;
    pressF1(x);
    QTextBrowser *browser = shownHelp();
    QVERIFY(browser);
    const QUrl index = browser->source();

    QUrl within = index;
    within.setFragment(QStringLiteral("time"));
    emit browser->anchorClicked(within);
    QCOMPARE(browser->source(), within);
    QVERIFY(x.shell().opened.isEmpty());

    emit browser->anchorClicked(QUrl(QStringLiteral("https://example.org/guide")));
    QCOMPARE(x.shell().opened, QStringList{QStringLiteral("https://example.org/guide")});
    QCOMPARE(browser->source(), within);

    x.shell().accepts = false;
    QString told;
    WhenModal box([&told](QWidget &modal) { told = messageBoxText(modal); });
    emit browser->anchorClicked(QUrl(QStringLiteral("mailto:someone@example.org")));
    QVERIFY(box.seen);
    QVERIFY2(told.contains(QStringLiteral("mailto:someone@example.org")), qPrintable(told));
}

void TestHelp::refusedOpeningsAreNamed_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("target"); // "<folder>" stands for the program folder
    QTest::newRow("day folder") << "OpenDayFolder1" << "<folder>days/11-03-26";
    QTest::newRow("private info") << "PrivateInfo1" << "<folder>persdata.txt";
    QTest::newRow("useful info") << "UsefulInfo1" << "<folder>useful.txt";
    QTest::newRow("homepage") << "mHomepage" << homepageAddress();
    QTest::newRow("support e-mail") << "CustomerSupportEmail_mp" << supportEmailTarget();
    QTest::newRow("help file") << "VexilorHelp1" << "<folder>Help/en.chm";
}

// A desktop that opens nothing: each request is named in a box. The help still shows, in the
// program's own window.
void TestHelp::refusedOpeningsAreNamed()
{
    QFETCH(QString, item);
    QFETCH(QString, target);
    MainWindowFixture x;
    target.replace(QStringLiteral("<folder>"), x.folder());
    x.shell().accepts = false;
    x.window.frame().settings().DayFolderBase = x.folder() + QStringLiteral("days");
    QVERIFY(QDir().mkpath(dayFolderPath(x.window.frame().settings().DayFolderBase, x.clock.today())));
    QFile(x.folder() + QStringLiteral("Help/en.chm")).open(QIODevice::WriteOnly);

    QString told;
    {
        WhenModal box([&told](QWidget &modal) { told = messageBoxText(modal); });
        x.window.findChild<QAction *>(item)->trigger();
        QVERIFY(box.seen);
    }
    QCOMPARE(x.shell().opened, QStringList{target});
    QVERIFY2(told.contains(target), qPrintable(told));
    if (item == QLatin1String("VexilorHelp1"))
        QVERIFY(shownHelp());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
