#include "fakes.h"
#include "framefixture.h"
#include "sqlitefile.h"
#include "testfiles.h"

#include "app/frame.h"
#include "app/frameview.h"
#include "app/inifile.h"
#include "common/vexerror.h"
#include "notebooks/notebookset.h"
#include "store/refkey.h"
#include "store/storeerror.h"
#include "taskops/taskcommands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>


class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void creationAndClosingRunInOrder()
    {
        FrameFixture f;
        auto frame = f.start();
        QCOMPARE(f.view.steps,
                 (QStringList{"maximize", "busy", "shortcuts", "menus", "layout",
                              "firstPage", "order 1", "detail", "colour",
                              "loadDayLog", "hotkeys"}));
        f.view.steps.clear();
        frame->firstShow();
        frame->firstShow(); // only the first show counts
        QCOMPARE(f.view.steps, (QStringList{"panel on", "language", "startTimer", "idle"}));
        f.view.steps.clear();
        frame->close();
        frame->close();
        QCOMPARE(f.view.steps, (QStringList{"stopTimer", "saveViewState", "busy", "idle", "saveDayLog"}));
        // Every notebook was loaded (a first start: none found) and saved.
        for (const TreeSpec &treeInfo : TreeSpec::all())
            QVERIFY(QFile::exists(NotebookSet::filePath(f.folder, treeInfo.id)));
        QVERIFY(!frame->store().isConnected());
        QCOMPARE(f.iniValue("General", "lastLaunchDate"), QStringLiteral("11.03.26"));
        QVERIFY(f.prompter.errors.isEmpty());
    }

    void dailyStepsRunUnderTheirGates_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("steps");
        const QByteArray due = "[General]\r\nlastLaunchDate=01.03.26\r\n";
        QTest::newRow("defaults") << due
            << QStringList{"pad", "purge", "dateMark", "calendar", "contacts"};
        QTest::newRow("everything on") << due + "fInsertTimeMarks=1\r\nfMuteExpiredTasks=1\r\nfShiftMutedTasks=1\r\n"
            << QStringList{"pad", "purge", "dateMark", "timeMarks", "calendar", "contacts", "mute", "shift"};
        QTest::newRow("analyses and purge off") << due + "fAnalyzeCalendar=0\r\nfAnalyzeContacts=0\r\nfAutoDeleteDoneTasks=0\r\n"
            << QStringList{"pad", "dateMark"};
        QTest::newRow("day already prepared") << QByteArray("[General]\r\nlastLaunchDate=11.03.26\r\n")
            << QStringList{"pad", "purge"};
    }
    void dailyStepsRunUnderTheirGates()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, steps);
        FrameFixture f;
        f.writeIni(ini);
        QStringList ran;
        auto frame = f.start([&](Frame &fr) {
            const auto record = [&ran](const char *name) { return [&ran, name] { ran << QString::fromLatin1(name); }; };
            fr.steps().preparePad = record("pad");
            fr.steps().purgeRecentDoneTasks = record("purge");
            fr.steps().insertDateMark = record("dateMark");
            fr.steps().insertTimeMarks = record("timeMarks");
            fr.steps().analyzeCalendar = record("calendar");
            fr.steps().analyzeContacts = record("contacts");
            fr.steps().muteExpiredTasks = record("mute");
            fr.steps().shiftMutedTasks = record("shift");
            fr.steps().saveMessagePad = record("savePad");
        });
        QCOMPARE(ran, steps);
        for (const char *folder : {"Data", "Logs", "Tasks"})
            QVERIFY(QDir(f.folder + QLatin1String(folder)).exists());
        ran.clear();
        frame->close();
        QCOMPARE(ran, QStringList{"savePad"});
    }

    void aFailingStepEndsOnlyItself()
    {
        FrameFixture f;
        f.writeIni("[General]\r\nlastLaunchDate=01.03.26\r\n");
        QStringList ran;
        auto frame = f.start([&](Frame &fr) {
            fr.steps().insertDateMark = [] { throw StoreError(QStringLiteral("disk full")); };
            fr.steps().analyzeCalendar = [&ran] { ran << "calendar"; };
        });
        QCOMPARE(f.prompter.errors, QStringList{"disk full"});
        QCOMPARE(ran, QStringList{"calendar"});
        QVERIFY(f.view.steps.contains("hotkeys"));
    }

    void dailyFirstRunOncePerDay_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("firstStartRuns");
        QTest::addColumn<int>("secondStartRuns");
        QTest::newRow("no file: key missing") << QByteArray() << 0 << 0;
        QTest::newRow("empty value forces it") << QByteArray("[General]\r\nlastLaunchDate=\r\n") << 1 << 0;
        QTest::newRow("days away") << QByteArray("[General]\r\nlastLaunchDate=01.03.26\r\n") << 1 << 0;
        QTest::newRow("already today") << QByteArray("[General]\r\nlastLaunchDate=11.03.26\r\n") << 0 << 0;
    }
    void dailyFirstRunOncePerDay()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, firstStartRuns);
        QFETCH(int, secondStartRuns);
        FrameFixture f;
        if (!ini.isEmpty())
            f.writeIni(ini);
        auto first = f.start();
        QCOMPARE(first->dailyRunsThisSession(), firstStartRuns);
        first->close();
        first.reset();
        auto second = f.start();
        QCOMPARE(second->dailyRunsThisSession(), secondStartRuns);
    }

    void midnightPreparesTheNewDayOnce()
    {
        FrameFixture f;
        auto frame = f.start();
        frame->firstShow();
        QCOMPARE(frame->dailyRunsThisSession(), 0);
        f.clock.set(QDate(2026, 3, 12), QTime(0, 0, 1));
        frame->tick();
        frame->tick();
        QCOMPARE(frame->dailyRunsThisSession(), 1);
        QCOMPARE(frame->settings().lastLaunchDate, QDate(2026, 3, 12));
        QCOMPARE(f.iniValue("General", "lastLaunchDate"), QStringLiteral("12.03.26"));
        f.clock.set(QDate(2026, 3, 12), QTime(0, 1, 0));
        frame->tick();
        QCOMPARE(frame->dailyRunsThisSession(), 1);
    }

    // Open tasks moved on every midnight make each day's step larger than the last; the
    // history still holds no more rows than its budget, and what it holds undoes cleanly.
    void midnightsKeepTheHistoryWithinItsRowBudget()
    {
        FrameFixture f;
        f.writeIni("[General]\r\nlastLaunchDate=11.03.26\r\nfShiftMutedTasks=1\r\n");
        auto frame = f.start();
        frame->firstShow();
        constexpr int kMuted = 60;
        for (int i = 0; i < kMuted; ++i)
            f.addTask(*frame, QStringLiteral("muted %1").arg(i), RefKey::fromNumber(5));
        const QString mutedToday = QStringLiteral("select * from tasks where STATEKEY = '%1' and DATE = '%2'")
                                       .arg(RefKey::fromNumber(5));
        QCOMPARE(frame->store().selectRows(mutedToday.arg(QStringLiteral("2026-03-11"))).size(), size_t(kMuted));
        const TaskCommands &commands = frame->taskCommands();
        QDate day(2026, 3, 11);
        for (int i = 0; i < 12; ++i) {
            day = day.addDays(1);
            f.clock.set(day, QTime(0, 0, 1));
            frame->tick();
            QVERIFY(commands.historyRows() <= TaskCommands::kHistoryRows);
        }
        QCOMPARE(frame->dailyRunsThisSession(), 12);
        QCOMPARE(frame->store().selectRows(mutedToday.arg(day.toString(Qt::ISODate))).size(), size_t(kMuted));
        QVERIFY(commands.history().count() < 24); // two steps a day: the date mark, the move
        // The steps kept are the newest: undoing them all meets no change they do not know.
        int undone = 0;
        while (commands.history().canUndo()) {
            frame->taskCommands().undo();
            ++undone;
        }
        QVERIFY(undone > 0);
        QVERIFY(f.prompter.errors.isEmpty());
        QVERIFY(frame->store().selectRows(mutedToday.arg(day.toString(Qt::ISODate))).empty());
    }

    void tickPutsTheEditedRowBackIntoEditing()
    {
        FrameFixture f;
        auto frame = f.start();
        TaskList &list = frame->store().tasksQ();
        list.insert();
        QVERIFY(list.isEditing());
        frame->tick();
        QVERIFY(list.isEditing());
    }

    void viewsAndOrder()
    {
        FrameFixture f;
        // A stored Detail View with fHideDone set still shows Done rows: the preset wins.
        f.writeIni("[General]\r\nfEasyMode=0\r\nOrderBy=9\r\n[Filter]\r\nfHideDone=1\r\n");
        auto frame = f.start();
        QVERIFY(f.view.steps.contains("order 1")); // out of range falls back to mode 1
        f.addTask(*frame, "done", StateKey::Done);
        f.addTask(*frame, "open", QString());
        f.addTask(*frame, "reminder", QString(), TypeKey::Reminder);
        f.addTask(*frame, "never listed", QString(), TypeKey::NeverListed);
        frame->store().tasksQ().refresh();
        QCOMPARE(frame->store().tasksQ().count(), 3);

        frame->applyView(ViewMode::Easy);
        TaskList &list = frame->store().tasksQ();
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.text(TaskField::Task), QStringLiteral("open"));
        QVERIFY(list.statement().contains(QStringLiteral(" and Typekey <> '         6'")));

        // Choosing the checked view again does not reopen the list.
        QSignalSpy resets(&list, &TaskList::reset);
        frame->applyView(ViewMode::Easy);
        QCOMPARE(resets.count(), 0);

        frame->applyView(ViewMode::Detail);
        frame->selectOrderMode(3);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentIndex(), 2); // the cursor goes to the last row
        frame->close();
        QCOMPARE(f.iniValue("General", "OrderBy"), QStringLiteral("3"));
        QCOMPARE(f.iniValue("General", "fEasyMode"), QStringLiteral("0"));
        QCOMPARE(f.iniValue("Filter", "fHideDone"), QStringLiteral("0"));
    }

    // A notebook file that could not be read is kept as damaged when the notebook is saved
    // at shut-down; the pad's file has the line that says so.
    void shutDownNotesReachThePadsFile()
    {
        FrameFixture f;
        const QString path = NotebookSet::filePath(f.folder, TreeId::Phrases);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a notebook file at all");
        }
        auto frame = f.start();
        frame->close();
        QVERIFY(QFile::exists(path + QStringLiteral(".damaged")));
        QFile pad(f.folder + QStringLiteral("msgpad.txt"));
        QVERIFY(pad.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(pad.readAll());
        QVERIFY2(text.contains(QStringLiteral("is kept as")), qPrintable(text));
    }

    void damagedStoreKeepsTheRestOfStartUp()
    {
        FrameFixture f;
        f.writeIni("[General]\r\nlastLaunchDate=01.03.26\r\nOrderBy=3\r\nfEasyMode=1\r\n");
        QDir().mkpath(f.folder + QStringLiteral("Data"));
        QFile db(f.folder + QStringLiteral("Data/vexilor.db"));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(4096, 'x'));
        db.close();

        auto frame = f.start();
        QCOMPARE(f.prompter.errors.size(), 1);
        QVERIFY(f.prompter.errors[0].startsWith(QStringLiteral("Can not open Database on ")));
        QVERIFY(f.view.steps.contains("loadDayLog"));
        QCOMPARE(frame->dailyRunsThisSession(), 0);
        frame->close();
        // The day was not prepared, so the next start still prepares it.
        QCOMPARE(f.iniValue("General", "lastLaunchDate"), QStringLiteral("01.03.26"));
        // The order and view the user chose are kept for the start that can open the store.
        QCOMPARE(f.iniValue("General", "OrderBy"), QStringLiteral("3"));
        QCOMPARE(f.iniValue("General", "fEasyMode"), QStringLiteral("1"));
        QVERIFY(QFile::exists(NotebookSet::filePath(f.folder, TreeId::Phrases)));
        QFile check(f.folder + QStringLiteral("Data/vexilor.db"));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray(4096, 'x'));
    }

    void handSetAutoRemindSurvivesShutDown()
    {
        FrameFixture f;
        f.writeIni("[General]\r\nfAutoRemind=0\r\n");
        auto frame = f.start();
        f.addTask(*frame, "low", QString());
        TaskList &list = frame->store().tasksQ();
        list.edit();
        list.setText(TaskField::Time, QStringLiteral("18:00"));
        list.post();
        QCOMPARE(list.text(TaskField::RemindFlag), QString()); // not armed with the setting off
        frame->close();
        QCOMPARE(f.iniValue("General", "fAutoRemind"), QStringLiteral("0"));
    }

    // The grid meets a damaged page of today's rows: one box, naming the file, after the
    // paint that met it, and a line in the message pad; the list stays open.
    void damagedRowsAreToldOnce()
    {
        FrameFixture f;
        {
            auto first = f.start();
            first->close();
        }
        const QString path = f.folder + QStringLiteral("Data/vexilor.db");
        QVERIFY(SqliteFile::addTasks(path, 600, f.clock.today()));
        QVERIFY(SqliteFile::damageLeafPage(path, QStringLiteral("tasks"), 20));
        f.writeIni("[Filter]\r\nfHideDone=0\r\n");
        auto frame = f.start();
        TaskList &list = frame->store().tasksQ();
        QVERIFY(list.isOpen());
        QCOMPARE(list.count(), 600);
        for (int i = 0; i < list.count(); ++i)
            list.recordAt(i); // as the grid paints every row
        QVERIFY(f.prompter.errors.isEmpty()); // not inside the paint
        QCoreApplication::processEvents();
        QCOMPARE(f.prompter.errors.size(), 1);
        QVERIFY2(f.prompter.errors[0].contains(QDir::toNativeSeparators(path)), qPrintable(f.prompter.errors[0]));
        QVERIFY(frame->pad().lines().contains(QString(f.prompter.errors[0]).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        QVERIFY(list.isOpen());
    }

    // An unattended shut-down shows no box: its errors go to Logs/shutdown-errors.txt, and
    // the next start tells them in the message pad, once.
    void unattendedShutdownErrorsAreToldAtNextStart()
    {
        FrameFixture f;
        auto frame = f.start();
        // A folder where the notebook file belongs: the save fails.
        const QString blocked = NotebookSet::filePath(f.folder, TreeId::Goal2);
        QVERIFY(QDir().mkpath(blocked));
        frame->close(Frame::CloseMode::Unattended);
        QVERIFY(f.prompter.errors.isEmpty());
        const QString log = f.folder + QStringLiteral("Logs/shutdown-errors.txt");
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(file.readAll());
        QVERIFY2(logged.contains(QStringLiteral("goals2.dat")), qPrintable(logged));
        file.close();
        frame.reset();

        QVERIFY(QDir(blocked).removeRecursively());
        frame = f.start();
        const QStringList lines = frame->pad().lines();
        const qsizetype told = lines.indexOf(QRegularExpression(QStringLiteral("The last shut-down.*")));
        QVERIFY2(told >= 0 && lines.value(told + 2).contains(QStringLiteral("goals2.dat")),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(!QFile::exists(log));
        QVERIFY(QFile::exists(f.folder + QStringLiteral("Logs/shutdown-errors.seen.txt")));
        frame->close();
        frame = f.start();
        // The pad kept from the start before holds the report; it is not told again.
        QCOMPARE(frame->pad().lines().filter(QStringLiteral("last shut-down")).size(), 1);
        QVERIFY(f.prompter.errors.isEmpty());
    }

    // The very first start greets with the way to the guide, not with seven missing files;
    // a notebook that goes missing later is still told.
    void veryFirstStartGreets()
    {
        FrameFixture f;
        auto frame = f.start();
        const QStringList first = frame->pad().lines();
        QCOMPARE(first.filter(QStringLiteral("Welcome to VexilorPro")).size(), 1);
        QVERIFY2(first.filter(QStringLiteral("not found")).isEmpty(), qPrintable(first.join(QLatin1Char('|'))));
        frame->close();
        QVERIFY(QFile::remove(NotebookSet::filePath(f.folder, TreeId::Phrases)));
        frame = f.start();
        const QStringList second = frame->pad().lines();
        QCOMPARE(second.filter(QStringLiteral("not found")).size(), 1);
        QCOMPARE(second.filter(QStringLiteral("Welcome to VexilorPro")).size(), 1); // the pad kept from the first start
    }

    // Hand-edited values that had to be replaced are named in the message pad at start-up.
    void replacedSettingsAreToldInThePad()
    {
        FrameFixture f;
        f.writeIni("[General]\r\nOrderBy=abc\r\niLanguage=-7\r\n");
        auto frame = f.start();
        const QStringList lines = frame->pad().lines();
        QVERIFY2(lines.contains(QStringLiteral("vexilor.ini: OrderBy=abc is not a number; 1 is used")),
                 qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral("vexilor.ini: iLanguage=-7 .*"))) >= 0);
        QVERIFY(f.prompter.errors.isEmpty());
        frame->close();
        QCOMPARE(f.iniValue("General", "iLanguage"), QStringLiteral("0"));
    }

    // A settings file larger than the program reads is left unread and untouched: start-up
    // uses the defaults and says so in the pad, and neither start-up (the start count, the
    // day's date) nor shut-down writes it, with no box about it.
    void settingsFileTooLargeIsLeftAsItIs()
    {
        FrameFixture f;
        const QByteArray ini = "[General]\r\nOrderBy=3\r\nlastLaunchDate=01.03.26\r\n; "
                               + QByteArray(3 * 1024 * 1024, 'x') + "\r\n";
        f.writeIni(ini);
        writeFile(f.folder + QStringLiteral("msgpad.txt"), "kept line\r\n");
        auto frame = f.start();
        QCOMPARE(frame->settings().OrderBy, 1);
        QCOMPARE(frame->dailyRunsThisSession(), 0); // no date read: today counts as prepared
        const QStringList lines = frame->pad().lines();
        const QStringList notes = lines.filter(QStringLiteral("vexilor.ini: not read"));
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(QStringLiteral("3.0 MB")) && notes[0].contains(QStringLiteral("left as it is")),
                 qPrintable(notes[0]));
        QVERIFY(lines.contains(QStringLiteral("kept line")));
        frame->selectOrderMode(5);
        frame->close();
        QVERIFY2(f.prompter.errors.isEmpty(), qPrintable(f.prompter.errors.join(QLatin1Char('|'))));
        QVERIFY(readFile(f.folder + QStringLiteral("vexilor.ini")) == ini);
        QVERIFY(!QFile::exists(f.folder + QStringLiteral("vexilor.ini.bak")));
        // The pad is saved as ever, the note with it.
        QVERIFY(readFile(f.folder + QStringLiteral("msgpad.txt")).contains("vexilor.ini: not read"));
    }

    // The settings file and the message pad fail at shut-down each with its own message,
    // and neither ends the shut-down.
    void settingsAndPadFailuresAreShown()
    {
        FrameFixture f;
        auto frame = f.start([](Frame &fr) {
            fr.steps().saveMessagePad = [] { throw FileError(QStringLiteral("msgpad.txt: disk full")); };
        });
        QVERIFY(f.prompter.errors.isEmpty());
        const QString ini = f.folder + QStringLiteral("vexilor.ini");
        QVERIFY(QFile::remove(ini));
        QVERIFY(QDir().mkpath(ini)); // exists, but cannot be read: never replaced
        frame->close();
        const QString unreadable = QStringLiteral("Cannot read %1 (").arg(ini);
        QCOMPARE(f.prompter.errors.size(), 3);
        QCOMPARE(f.prompter.errors[0], QStringLiteral("msgpad.txt: disk full"));
        QVERIFY2(f.prompter.errors[1].startsWith(unreadable), qPrintable(f.prompter.errors[1])); // SaveSetup
        QVERIFY2(f.prompter.errors[2].startsWith(unreadable), qPrintable(f.prompter.errors[2])); // the day's date
        QVERIFY(f.view.steps.contains("saveDayLog"));
        QVERIFY(QFile::exists(NotebookSet::filePath(f.folder, TreeId::Phrases)));
    }

    // A close by the user still shows its errors in boxes.
    void attendedCloseShowsErrors()
    {
        FrameFixture f;
        auto frame = f.start();
        QVERIFY(QDir().mkpath(NotebookSet::filePath(f.folder, TreeId::Goal2)));
        frame->close();
        QCOMPARE(f.prompter.errors.size(), 1);
        QVERIFY(f.prompter.errors[0].contains(QStringLiteral("goals2.dat")));
        QVERIFY(!QFile::exists(f.folder + QStringLiteral("Logs/shutdown-errors.txt")));
    }
};

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
