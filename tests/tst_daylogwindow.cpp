// Older day logs: the read-only day log window and "Open Day Log..." of the textboard.
#include "fakes.h"
#include "modalwindow.h"
#include "testfiles.h"

#include "notes/daylog.h"
#include "ui/daylogwindow.h"
#include "ui/textboard.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A program folder with a Logs/ folder; write() puts a day's log there.
struct Folder
{
    Folder() { QDir(dir.path()).mkpath(QStringLiteral("Logs")); }
    QString program() const { return dir.path() + u'/'; }
    QString logPath(const QDate &day) const { return program() + QStringLiteral("Logs/") + dayLogFileName(day); }
    void write(const QDate &day, const QByteArray &bytes) const { writeFile(logPath(day), bytes); }

    QTemporaryDir dir;
};

QByteArray rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 " + body + "}";
}

bool isBold(const QCalendarWidget &calendar, const QDate &day)
{
    return calendar.dateTextFormat(day).fontWeight() >= QFont::Bold;
}

QPushButton *button(QWidget &window, const char *name)
{
    return window.findChild<QPushButton *>(QLatin1String(name));
}

} // namespace

class TestDayLogWindow : public QObject
{
    Q_OBJECT

private slots:
    // Days with a log are bold on the page shown, also after turning to another month; other
    // files of the folder do not count.
    void boldDays()
    {
        Folder folder;
        const QDate logged(2004, 3, 15);
        folder.write(logged, rtf("a"));
        folder.write(QDate(2004, 4, 20), rtf("b"));
        writeFile(folder.program() + QStringLiteral("Logs/160304.log.orig"), "kept");
        writeFile(folder.program() + QStringLiteral("Logs/170304.txt"), "other");
        QDir(folder.program()).mkpath(QStringLiteral("Logs/180304.log"));

        DayLogPicker picker(folder.program(), QDate(2004, 3, 20));
        QCalendarWidget *calendar = picker.calendar();
        QCOMPARE(calendar->selectedDate(), QDate(2004, 3, 20));
        QVERIFY(isBold(*calendar, logged));
        for (int day : {14, 16, 17, 18, 20})
            QVERIFY2(!isBold(*calendar, QDate(2004, 3, day)), qPrintable(QString::number(day)));
        QVERIFY(!isBold(*calendar, QDate(2004, 4, 20)));

        calendar->setCurrentPage(2004, 4);
        QVERIFY(isBold(*calendar, QDate(2004, 4, 20)));
        QVERIFY(!isBold(*calendar, QDate(2004, 4, 21)));
        // The same day and month of another year has a file of another name.
        calendar->setCurrentPage(2005, 3);
        QVERIFY(!isBold(*calendar, QDate(2005, 3, 15)));
    }

    // The menu item, the keys of the calendar: Enter on a day without a log says so and
    // stays; the arrow to a day with one and Enter show that log read-only.
    void openThroughTheMenuWithKeys()
    {
        Folder folder;
        const QDate today(2004, 3, 16);
        const QDate logged = today.addDays(-1);
        folder.write(logged, rtf("Written on the {\\b fifteenth}."));
        QWidget window;
        auto *board = new Textboard;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(board);
        QMenu menu;
        board->fillMenu(&menu);
        QAction *open = board->findChild<QAction *>(QStringLiteral("mOpenDayLog"));
        QVERIFY(open);
        QVERIFY(menu.actions().contains(open));
        QVERIFY(!open->isEnabled()); // no program folder yet
        const FakeClock clock(QDateTime(today, QTime(9, 0)));
        board->setDayLogs(folder.program(), &clock);
        QVERIFY(open->isEnabled());
        window.show();

        QString noteForToday;
        bool stayedOpen = false;
        WhenModal pick([&](QWidget &dialog) {
            auto *picker = qobject_cast<DayLogPicker *>(&dialog);
            QVERIFY(picker);
            auto *cells = picker->calendar()->findChild<QTableView *>();
            QVERIFY(cells);
            QTest::keyClick(cells, Qt::Key_Return);
            noteForToday = picker->note();
            stayedOpen = picker->isVisible();
            QTest::keyClick(cells, Qt::Key_Left);
            QCOMPARE(picker->note(), QString());
            QTest::keyClick(cells, Qt::Key_Return);
            if (picker->isVisible())
                picker->reject();
        });
        open->trigger();
        QVERIFY(pick.seen);
        QVERIFY(stayedOpen);
        QVERIFY2(noteForToday.startsWith(QStringLiteral("There is no day log for 16.03.04 yet")),
                 qPrintable(noteForToday));

        auto *shown = window.findChild<DayLogWindow *>();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->day(), logged);
        QCOMPARE(shown->windowTitle(), QStringLiteral("Day Log: 15.03.04"));
        QCOMPARE(shown->view()->toPlainText(), QStringLiteral("Written on the fifteenth."));
        QVERIFY(shown->view()->isReadOnly());
        QCOMPARE(shown->note(), QString());

        // A second day goes into the same window.
        folder.write(QDate(2004, 3, 1), rtf("First"));
        WhenModal again([](QWidget &dialog) {
            auto *picker = qobject_cast<DayLogPicker *>(&dialog);
            QVERIFY(picker);
            picker->calendar()->setSelectedDate(QDate(2004, 3, 1));
            button(*picker, "OkBtn")->click();
            if (picker->isVisible())
                picker->reject();
        });
        open->trigger();
        QVERIFY(again.seen);
        QCOMPARE(window.findChildren<DayLogWindow *>().size(), 1);
        QCOMPARE(shown->view()->toPlainText(), QStringLiteral("First"));
    }

    // The span given is selected and scrolled into view; a span past the text is cut to it.
    void selectedSpan_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("scrolled");
        const int needle = 150 * 9; // "line NNN" and a break: nine characters a line
        QTest::newRow("deep in the log") << needle << 6 << "needle" << true;
        QTest::newRow("at the start") << 0 << 4 << "line" << false;
        QTest::newRow("nothing selected") << 8 << 0 << "" << false;
        QTest::newRow("length past the end") << needle << 100000 << "needle" << true;
        QTest::newRow("offset past the end") << 1000000 << 5 << "" << true;
        QTest::newRow("negative") << -7 << -3 << "" << false;
    }
    void selectedSpan()
    {
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(QString, selected);
        QFETCH(bool, scrolled);
        Folder folder;
        const QDate day(2004, 3, 15);
        QByteArray body;
        for (int i = 0; i < 150; ++i)
            body += "line " + QByteArray::number(100 + i) + "\\par ";
        body += "needle";
        folder.write(day, rtf(body));

        DayLogWindow window(folder.program());
        QVERIFY(window.showDay(day, offset, length));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.view()->textCursor().selectedText(), selected);
        const QScrollBar *bar = window.view()->verticalScrollBar();
        QCOMPARE(bar->value() > 0, scrolled);
        if (scrolled)
            QVERIFY(window.view()->viewport()->rect().intersects(window.view()->cursorRect()));
    }

    // Copy takes the selection, or the whole log when nothing is selected.
    void copy()
    {
        Folder folder;
        const QDate day(2004, 3, 15);
        folder.write(day, rtf("first line\\par {\\b second} line"));
        DayLogWindow window(folder.program());
        window.showDay(day, 11, 6);
        QGuiApplication::clipboard()->clear();
        button(window, "DayLogCopyBtn")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second"));

        window.showDay(day);
        QVERIFY(!window.view()->textCursor().hasSelection());
        button(window, "DayLogCopyBtn")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first line\nsecond line"));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
    }

    // A missing log, damaged RTF and a log that cannot be read: each said in the window's
    // line, what could be read shown, and Copy and Print only where there is a log.
    void missingOrDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "missing": no file; "folder": a folder of that name
        QTest::addColumn<bool>("hasLog");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("noteStart"); // %1: the log's path
        QTest::newRow("missing") << QByteArray("missing") << false << "" << "There is no day log for 15.03.04.";
        QTest::newRow("not readable") << QByteArray("folder") << false << "" << "The day log \"%1\" cannot be read. ";
        QTest::newRow("cut off") << QByteArray("{\\rtf1\\ansi Hello {\\b wor") << true << "Hello wor"
                                 << "The day log was not read completely; what could be read is shown. ";
        QTest::newRow("plain text") << QByteArray("just text\r\nsecond") << true << "just text\nsecond" << "";
        QTest::newRow("empty file") << QByteArray() << true << "" << "";
    }
    void missingOrDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hasLog);
        QFETCH(QString, text);
        QFETCH(QString, noteStart);
        Folder folder;
        const QDate day(2004, 3, 15);
        if (bytes == "folder")
            QVERIFY(QDir().mkpath(folder.logPath(day)));
        else if (bytes != "missing")
            folder.write(day, bytes);
        if (noteStart.contains(QStringLiteral("%1")))
            noteStart = noteStart.arg(QDir::toNativeSeparators(folder.logPath(day)));

        DayLogWindow window(folder.program());
        // What was shown before must not pass for this day's log.
        folder.write(day.addDays(1), rtf("the day after"));
        QVERIFY(window.showDay(day.addDays(1)));
        QCOMPARE(window.showDay(day, 3, 4), hasLog);
        QCOMPARE(window.windowTitle(), QStringLiteral("Day Log: 15.03.04"));
        if (!text.isEmpty())
            QCOMPARE(window.view()->toPlainText(), text);
        if (!hasLog)
            QVERIFY(window.view()->toPlainText().isEmpty());
        if (noteStart.isEmpty())
            QCOMPARE(window.note(), QString());
        else
            QVERIFY2(window.note().startsWith(noteStart), qPrintable(window.note()));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("DayLogNote"))->isVisible(), !noteStart.isEmpty());
        QCOMPARE(button(window, "DayLogCopyBtn")->isEnabled(), hasLog);
        QCOMPARE(button(window, "DayLogPrintBtn")->isEnabled(), hasLog);
        QTest::keyClick(window.view(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Without a default printer the log goes into a PDF in the program folder, titled like
    // the window, and the window says where.
    void printWithoutPrinter()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this system has a default printer; the test would print on it");
        Folder folder;
        const QDate day(2004, 3, 15);
        folder.write(day, rtf("print me"));
        DayLogWindow window(folder.program());
        window.showDay(day);
        button(window, "DayLogPrintBtn")->click();
        const QString path = folder.program() + QStringLiteral("DayLog-150304.pdf");
        QCOMPARE(window.note(),
                 QStringLiteral("No printer: the day log was printed to \"%1\".").arg(QDir::toNativeSeparators(path)));
        const QByteArray pdf = readFile(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QByteArray title("/Title (\xFE\xFF");
        for (const char c : QByteArrayLiteral("Day Log: 15.03.04"))
            title.append('\0').append(c);
        QVERIFY(pdf.contains(title));
    }
};

QTEST_MAIN(TestDayLogWindow)
#include "tst_daylogwindow.moc"
