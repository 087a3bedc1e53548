/*
 * Tests for cloning, copying and pasting tasks through the clipbrd table, and for writing task
 * files, reading them back and loading them into the store. Fixture starts a frame with an open
 * store, adds rows through the live task list and runs each operation as a task command. Every
 * context carries the 20–21 May 2004 range, and results are checked with SQL on the tasks and
 * clipbrd tables. The file tests write raw bytes into a temporary folder and inspect what
 * readTaskFile, taskFileBytes, loadTasks and taskLoadMessage make of them. The window tests drive
 * ClipboardActions by replacing its chooseTaskFile hook or by answering its modal windows with
 * WhenModal.
 */
#include "framefixture.h"
#include "mainwindowfixture.h"
#include "modalwindow.h"
#include "testfiles.h"

#include "store/refkey.h"
#include "taskops/clipboardfiles.h"
#include "ui/clipboardactions.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlQuery>

#include <optional>

namespace {

// Start and end of the range that every context carries: cloned, pasted and loaded rows are looked
// for by DATE = 2004-05-20, and their DATE2 is checked against May21.
const QDate May20(2004, 5, 20);
const QDate May21(2004, 5, 21);

// A frame with its store open; tasks are added through the live list, as the user adds them.
struct Fixture
{
    Fixture() { frame = f.start(); }
    // Fills the fields one by one and posts, leaving an empty state, type or priority empty. The
    // bookmark it returns is used by the tests as the row's rowid in SQL conditions.
    qint64 add(const QString &task, const QString &time, const QString &state = {}, const QString &type = {},
               const QString &prio = {}, const QString &comment = {})
    {
        TaskList &list = frame->store().tasksQ();
        list.insert();
        list.setText(TaskField::Task, task);
        list.setText(TaskField::Time, time);
        list.setText(TaskField::StateKey, state);
        list.setText(TaskField::TypeKey, type);
        list.setText(TaskField::PriorKey, prio);
        list.setText(TaskField::Comment, comment);
        // Every added row gets the "+" do flag, so the copy test has a non-empty DoFlag to compare
        // between original and pasted row.
        list.setText(TaskField::DoFlag, QStringLiteral("+"));
        list.post();
        return list.bookmark();
    }
    // An empty selection with a current rowid is the "nothing selected" case. A current of 0 is
    // used where no row needs to be current, as for paste and load.
    TaskContext context(std::vector<qint64> selected, qint64 current) const
    {
        return TaskContext{std::move(selected), current, May20, May21};
    }
    SelectionAfter run(const TaskCommands::Command &command, const TaskContext &context)
    {
        // Going through taskCommands makes the operation one named step in the undo history, which
        // cloneOfTheCurrentRow undoes whole.
        return frame->taskCommands().run(QStringLiteral("command"), context, command);
    }
    std::vector<StoredTask> rows(const QString &where)
    {
        // The condition is pasted into the SQL text as it stands, so callers pass literal SQL with
        // quoted values.
        return frame->store().selectRows(QStringLiteral("select * from tasks where ") + where);
    }
    int clipboardRows()
    {
        QSqlQuery q(frame->store().database());
        q.exec(QStringLiteral("select count(*) from clipbrd"));
        // Returns -1 when the count query yields no row, so a failed query cannot pass as an empty
        // clipboard.
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Declared before frame, so frame is destroyed first, while the fixture it was started from
    // still exists.
    FrameFixture f;
    std::unique_ptr<Frame> frame;
};

// A task the window's list is on, as the user adds it.
void addTrip(MainWindowFixture &x)
{
    // Works on the store of the window's own frame, so the store and load actions see this row as
    // the list's current one.
    TaskList &list = x.window.frame().store().tasksQ();
    list.insert();
    list.setText(TaskField::Task, QStringLiteral("Plan the trip"));
    list.post();
}

} // namespace

class TestClipboardFiles : public QObject
{
    Q_OBJECT

private slots:
    // Clone with nothing selected duplicates the current row onto the range; the clipboard
    // then holds exactly that row.
    void cloneOfTheCurrentRow()
    {
        Fixture x;
        const qint64 row = x.add(QStringLiteral("Water the plants"), QStringLiteral("08:15"), StateKey::Mute);
        x.run(cloneTasks, x.context({}, row));
        // After the undo no row dated 20 May 2004 is left, so the original is not on that date and
        // this query matches the clone only.
        const auto clones = x.rows(QStringLiteral("TASK = 'Water the plants' and DATE = '2004-05-20'"));
        QCOMPARE(clones.size(), size_t(1));
        QCOMPARE(clones[0].record.date2, May21);
        QCOMPARE(clones[0].record.time, QStringLiteral("08:15"));
        QCOMPARE(clones[0].record.stateKey, StateKey::Mute);
        QCOMPARE(x.clipboardRows(), 1);
        // One step: undone whole.
        x.frame->taskCommands().undo();
        QCOMPARE(x.rows(QStringLiteral("DATE = '2004-05-20'")).size(), size_t(0));
    }

    // Three copied rows pasted onto 20.05.04–21.05.04 keep what they were; a second copy
    // replaces the clipboard's rows.
    void copyAndPasteThreeRows()
    {
        Fixture x;
        const std::vector<qint64> three{
            x.add(QStringLiteral("one"), QStringLiteral("09:00"), StateKey::Done, QStringLiteral("         2"), PriorKey::Hi, QStringLiteral("c1")),
            x.add(QStringLiteral("two"), QStringLiteral("10:00"), StateKey::AtWork, QStringLiteral("        44"), PriorKey::Low, QStringLiteral("c2")),
            x.add(QStringLiteral("three"), QStringLiteral("11:00"), {}, {}, {}, QStringLiteral("c3")),
        };
        // The copy leaves nothing selected. The clipboard then holds one row per selected rowid,
        // three here.
        const SelectionAfter copied = x.run(copyTasks, x.context(three, three[0]));
        QVERIFY(copied.selected.empty());
        QCOMPARE(x.clipboardRows(), 3);
        x.run(pasteTasks, x.context({}, three[0]));
        // Ordering by TIME (09:00, 10:00, 11:00) lines the pasted rows up with the order of three,
        // so pasted[i] is compared with the original three[i].
        const auto pasted = x.rows(QStringLiteral("DATE = '2004-05-20' order by TIME"));
        QCOMPARE(pasted.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            // Each original is read back by its rowid, so the comparison is with what the store
            // holds, not with the strings passed to add.
            const auto original = x.rows(QStringLiteral("rowid = %1").arg(three[i]))[0].record;
            const TaskRecord &copy = pasted[i].record;
            QCOMPARE(copy.date2, May21);
            for (const TaskField field : {TaskField::Task, TaskField::Time, TaskField::StateKey, TaskField::TypeKey,
                                          TaskField::PriorKey, TaskField::Comment, TaskField::DoFlag})
                QCOMPARE(copy.value(field), original.value(field));
        }
        // With nothing selected only the current row is copied, and the clipboard's count drops
        // from 3 to 1, not up to 4.
        x.run(copyTasks, x.context({}, three[2]));
        QCOMPARE(x.clipboardRows(), 1);
    }

    // A clipboard row without a time pastes with the time of the paste.
    void clipboardRowWithoutTime()
    {
        Fixture x;
        QSqlQuery q(x.frame->store().database());
        // The row is written straight into clipbrd with an empty TIME and a date outside the
        // range, so only the paste can give it a time.
        QVERIFY(q.exec(QStringLiteral("insert into clipbrd (DATE, TIME, TASK) values ('2004-01-01', '', 'no time')")));
        x.run(pasteTasks, x.context({}, 0));
        const auto pasted = x.rows(QStringLiteral("TASK = 'no time'"));
        QCOMPARE(pasted.size(), size_t(1));
        QCOMPARE(pasted[0].record.time, QStringLiteral("14:30")); // the fixture's clock
    }

    void insertFromClipboardCutsTheText()
    {
        Fixture x;
        // The text is 300 characters of a letter that takes two bytes in UTF-8. The stored task
        // has 180 of them, so the cut counts characters, not bytes. The second call shows that an
        // empty text still makes a row.
        x.run([](TaskStore &s, const TaskContext &c) { return insertFromClipboard(s, c, QString(300, QChar(u'ж'))); },
              x.context({}, 0));
        x.run([](TaskStore &s, const TaskContext &c) { return insertFromClipboard(s, c, QString()); }, x.context({}, 0));
        QCOMPARE(x.rows(QStringLiteral("TASK = '%1'").arg(QString(180, QChar(u'ж')))).size(), size_t(1));
        QCOMPARE(x.rows(QStringLiteral("TASK = ''")).size(), size_t(1));
    }

    // The bytes of a stored file are those of a file written by hand from the layout.
    void storedFileIsByteForByte()
    {
        TaskRecord first;
        first.task = QStringLiteral("Call Anna");
        first.time = QStringLiteral("09:30");
        first.stateKey = StateKey::Undone;
        first.typeKey = QStringLiteral("         2");
        TaskRecord second;
        second.task = QStringLiteral("Купить хлеб\nsecond line");
        second.typeKey = QStringLiteral("        44");
        second.priorKey = PriorKey::Highest;
        second.comment = QStringLiteral("comments do not travel");
        QCOMPARE(taskFileBytes({first, second}), readFile(QFINDTESTDATA("fixtures/taskfiles/two-tasks.ini")));
        // Pins the start of a one-task file: the Head section with Num=1, then the first task
        // section.
        QVERIFY(taskFileBytes({first}).startsWith("[Head]\r\nNum=1\r\n\r\r\n[Task1]\r\n"));
    }

    void readingTaskFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Each expected entry joins its five fields with '|', so an empty field shows as two
        // adjacent bars.
        QTest::addColumn<QStringList>("tasks"); // task|time|state|type|prio
        // Keys come back right-aligned in ten characters: Typekey 2 in the file reads as eight
        // spaces... nine spaces and "2", and 44 as eight spaces and "44".
        QTest::newRow("written by hand") << readFile(QFINDTESTDATA("fixtures/taskfiles/two-tasks.ini"))
                                         << QStringList{"Call Anna|09:30|         3|         2|",
                                                        "Купить хлеб|||        44|         1"};
        QTest::newRow("any case, LF only") << QByteArray("[HEAD]\nnum=1\n[task1]\nTASK=x\nTIME=10:00\nSTATEKEY=1\n")
                                           << QStringList{"x|10:00|         1||"};
        // Reading goes on past the missing Task2 up to Num, giving a and c.
        QTest::newRow("Num=3, Task2 missing") << QByteArray("[Head]\r\nNum=3\r\n[Task1]\r\nTask=a\r\n[Task3]\r\nTask=c\r\n")
                                              << QStringList{"a||||", "c||||"};
        // Without Num only Task1 is read, though Task2 is in the file. A Num that is not a number
        // gives the same result.
        QTest::newRow("Num missing") << QByteArray("[Head]\r\n[Task1]\r\nTask=a\r\n[Task2]\r\nTask=b\r\n")
                                     << QStringList{"a||||"};
        QTest::newRow("Num not a number") << QByteArray("[Head]\r\nNum=many\r\n[Task1]\r\nTask=a\r\n") << QStringList{"a||||"};
        QTest::newRow("no Head, Task1 only") << QByteArray("[Task1]\r\nTask=a\r\n") << QStringList{"a||||"};
        // A Num far beyond the sections present still ends with the one task that exists.
        QTest::newRow("huge Num") << QByteArray("[Head]\r\nNum=2000000000\r\n[Task2]\r\nTask=b\r\n") << QStringList{"b||||"};
        QTest::newRow("Cyrillic code page") << QByteArray("[Head]\r\nNum=1\r\n[Task1]\r\nTask=\xcf\xf0\xe8\xe2\xe5\xf2\r\n")
                                            << QStringList{"Привет||||"};
    }
    void readingTaskFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, tasks);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.ini");
        writeFile(path, file);
        QStringList read;
        const TaskFileContents contents = readTaskFile(path);
        // None of these rows is refused: refusal stays empty whatever the case, line ends or gaps.
        QCOMPARE(contents.refusal, QString());
        for (const TaskFileEntry &e : contents.entries)
            read << QStringList{e.task, e.time, e.stateKey, e.typeKey, e.priorKey}.join(QLatin1Char('|'));
        QCOMPARE(read, tasks);
    }

    // A file that is not a task file loads nothing and says why.
    void notATaskFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        // The explicit length of 21 keeps the zero bytes (1 + 3 + 4 header bytes, then 7 and 6
        // bytes of the two lines). A Head section after a binary start is still refused.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x00\x00[Head]\nNum=1\n", 21) << "is not a task file";
        QTest::newRow("plain text") << QByteArray("just text\nand more") << "is not a task file";
        QTest::newRow("empty") << QByteArray() << "is not a task file";
        QTest::newRow("other sections only") << QByteArray("[General]\nx=1\n") << "is not a task file";
        // A marker, not content: for this row the test writes no file at all.
        QTest::newRow("missing") << QByteArray("<missing>") << "cannot be read";
    }
    void notATaskFileIsRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/t.ini");
        if (file != "<missing>")
            writeFile(path, file);
        const TaskFileContents contents = readTaskFile(path);
        QVERIFY(contents.entries.empty());
        QVERIFY2(contents.refusal.contains(reason), qPrintable(contents.refusal));
        // The refusal names the path in the platform's native separators.
        QVERIFY(contents.refusal.contains(QDir::toNativeSeparators(path)));
    }

    // A line of many megabytes is cut, not the end of reading: the tasks after it load, and
    // the cut is counted.
    void longLineDoesNotHideTheTasksAfterIt()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/long.ini");
        // Task1's value is 10 MiB and is followed by its Time. Task2 has 300 characters. Both are
        // cut to 180, Time=09:00 is still read, and cutTexts counts two cuts.
        writeFile(path, "[Head]\r\nNum=3\r\n[Task1]\r\nTask=" + QByteArray(10 * 1024 * 1024, 'x')
                            + "\r\nTime=09:00\r\n[Task2]\r\nTask=" + QByteArray(300, 'y') + "\r\n[Task3]\r\nTask=c\r\n");
        const TaskFileContents contents = readTaskFile(path);
        QCOMPARE(contents.entries.size(), size_t(3));
        QCOMPARE(contents.entries[0].task, QString(180, QLatin1Char('x')));
        QCOMPARE(contents.entries[0].time, QStringLiteral("09:00"));
        QCOMPARE(contents.entries[1].task, QString(180, QLatin1Char('y')));
        QCOMPARE(contents.entries[2].task, QStringLiteral("c"));
        QCOMPARE(contents.cutTexts, 2);
        // The message is built from the file's contents with an empty load report.
        QVERIFY(taskLoadMessage(path, contents, {}).contains(QStringLiteral("2 texts longer than their field were cut")));
    }

    // Keys their tables do not have and times that are not times of day are stored empty,
    // and counted in the one message; valid ones are stored as they are.
    void invalidKeysAndTimesAreStoredEmpty()
    {
        Fixture x;
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/odd.ini");
        // Task1 has four bad values: time 25:99, state -5, type abc and priority 99. Task2's are
        // all valid. That matches invalidValues of 4 and loaded of 2.
        writeFile(path, "[Head]\nNum=2\n[Task1]\nTask=odd\nTime=25:99\nStatekey=-5\nTypekey=abc\nPrior_key=99\n"
                        "[Task2]\nTask=fine\nTime=07:05\nStatekey=3\nTypekey=2\nPrior_key=1\n");
        const TaskFileContents contents = readTaskFile(path);
        TaskLoadReport report;
        // loadTasks fills the report through the pointer while the command runs.
        x.run([&](TaskStore &s, const TaskContext &c) { return loadTasks(s, c, contents.entries, &report); },
              x.context({}, 0));
        QCOMPARE(report.loaded, 2);
        QCOMPARE(report.invalidValues, 4);
        const TaskRecord odd = x.rows(QStringLiteral("TASK = 'odd'")).at(0).record;
        QCOMPARE(odd.time, QString());
        QCOMPARE(odd.stateKey, QString());
        QCOMPARE(odd.typeKey, QString());
        QCOMPARE(odd.priorKey, QString());
        const TaskRecord fine = x.rows(QStringLiteral("TASK = 'fine'")).at(0).record;
        QCOMPARE(fine.time, QStringLiteral("07:05"));
        QCOMPARE(fine.stateKey, StateKey::Undone);
        QCOMPARE(fine.typeKey, QStringLiteral("         2"));
        // Prior_key=1 maps to PriorKey::Highest and Statekey=3 to StateKey::Undone, the same
        // mapping the written file uses.
        QCOMPARE(fine.priorKey, PriorKey::Highest);
        QVERIFY(taskLoadMessage(path, contents, report).contains(QStringLiteral("4 keys or times that are not valid were stored empty")));
    }

    // A large file loads with a progress window that can stop it: what was loaded by then
    // stays, and the message says how far it got.
    void largeLoadShowsProgressAndStops()
    {
        MainWindowFixture x;
        auto *files = x.window.findChild<ClipboardActions *>();
        QVERIFY(files);
        // Three times the threshold, so the load is long enough to show the progress window.
        const int total = ClipboardActions::ProgressShownFrom * 3;
        QByteArray bytes = "[Head]\nNum=" + QByteArray::number(total) + "\n";
        for (int i = 1; i <= total; ++i)
            bytes += "[Task" + QByteArray::number(i) + "]\nTask=bulk " + QByteArray::number(i) + "\n";
        writeFile(x.folder() + QStringLiteral("Tasks/bulk.ini"), bytes);
        // The hook returns a bare name, which is found under the Tasks folder.
        files->chooseTaskFile = [](bool, const QString &) { return QStringLiteral("bulk.ini"); };

        QString told;
        std::optional<WhenModal> box;
        // The box watcher is armed before cancel, because the message box opens after the cancel.
        // It records the message's text and closes whatever opens.
        WhenModal progress([&](QWidget &modal) {
            auto *window = qobject_cast<QProgressDialog *>(&modal);
            QVERIFY(window);
            QCOMPARE(window->maximum(), total);
            box.emplace([&](QWidget &shown) {
                if (auto *message = qobject_cast<QMessageBox *>(&shown))
                    told = message->text();
                shown.close();
            });
            window->cancel();
        });
        files->loadTask->trigger();
        QVERIFY(progress.seen);
        QVERIFY(box && box->seen);
        const auto loaded = x.window.frame().store().selectRows(QStringLiteral("select * from tasks where TASK like 'bulk %'"));
        // Cancelling keeps the rows already loaded: some but not all of them are in the store.
        QVERIFY(loaded.size() > 0 && loaded.size() < size_t(total));
        // The numbers in the message are the count actually in the store and the total.
        QVERIFY2(told.contains(QStringLiteral("The load was stopped: %1 of %2 tasks were loaded.").arg(loaded.size()).arg(total)),
                 qPrintable(told));
    }

    // Store takes the selected rows, or the current one; Load puts the tasks on the range.
    void storeAndLoad()
    {
        Fixture x;
        std::vector<qint64> four;
        for (int i = 0; i < 4; ++i)
            four.push_back(x.add(QStringLiteral("task %1").arg(i), QStringLiteral("1%1:00").arg(i), StateKey::Undone));
        // With nothing selected only the current row, four[1], is taken.
        QCOMPARE(tasksToStore(x.frame->store(), x.context({}, four[1])).size(), size_t(1));
        const auto stored = tasksToStore(x.frame->store(), x.context(four, four[0]));
        const QByteArray bytes = taskFileBytes(stored);
        // Sections are numbered from 1, so "task 3" is in [Task4]. StateKey::Undone is written as
        // Statekey=3.
        QVERIFY(bytes.contains("Num=4\r\n") && bytes.contains("[Task4]\r\nTask=task 3\r\n") && bytes.contains("Statekey=3\r\n"));
        QTemporaryDir dir;
        writeFile(dir.path() + QStringLiteral("/four.ini"), bytes);
        const auto entries = readTaskFile(dir.path() + QStringLiteral("/four.ini")).entries;
        x.run([&entries](TaskStore &s, const TaskContext &c) { return loadTasks(s, c, entries); }, x.context({}, 0));
        // rowid greater than four[3] leaves out the four originals, so only the loaded copies are
        // counted.
        const auto loaded = x.rows(QStringLiteral("DATE = '2026-03-11' and TASK like 'task %' and rowid > %1").arg(four[3]));
        QCOMPARE(loaded.size(), size_t(4));
        QCOMPARE(loaded[0].record.stateKey, StateKey::Undone);
    }

    // The dialogs propose "ini": a name typed in Store without an extension is stored with
    // it, and Load finds it by the same name. Only the name counts, never the folder.
    void typedNamesGetTheTaskExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // under Tasks/
        QTest::newRow("bare name") << "t1" << "t1.ini";
        QTest::newRow("with the extension") << "t1.ini" << "t1.ini";
        QTest::newRow("another extension") << "trip.txt" << "trip.txt";
        QTest::newRow("ends in a dot") << "t2." << "t2.ini";
        // Only the file name counts: the typed folder is dropped and the file goes under Tasks as
        // t3.ini.
        QTest::newRow("folder ignored") << "/somewhere/else/t3" << "t3.ini";
    }
    void typedNamesGetTheTaskExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MainWindowFixture x;
        auto *files = x.window.findChild<ClipboardActions *>();
        QVERIFY(files);
        addTrip(x);
        // The same hook answers both the store and the load dialogs, so the load looks for exactly
        // the typed name.
        files->chooseTaskFile = [&typed](bool, const QString &) { return typed; };
        files->storeTask->trigger();
        QCOMPARE(QDir(x.folder() + QStringLiteral("Tasks")).entryList(QDir::Files), QStringList{stored});

        files->loadTask->trigger();
        const auto trips = x.window.frame().store().selectRows(QStringLiteral("select * from tasks where TASK = 'Plan the trip'"));
        // The original row and the loaded copy give two rows.
        QCOMPARE(trips.size(), size_t(2));
    }

    // The file dialogs themselves: in Tasks/, proposing "ini"; a name typed in Store's dialog
    // is stored with it.
    void dialogsProposeTheTaskExtension()
    {
        MainWindowFixture x;
        auto *files = x.window.findChild<ClipboardActions *>();
        QVERIFY(files);
        addTrip(x);
        const QString tasks = x.folder() + QStringLiteral("Tasks");
        QString suffix;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QString shownFolder;
        // Records the suffix, mode and folder the dialog was opened with, for the checks after
        // each action.
        const auto look = [&](QFileDialog &dialog) {
            suffix = dialog.defaultSuffix();
            mode = dialog.acceptMode();
            shownFolder = dialog.directory().absolutePath();
        };
        {
            WhenModal typing([&](QWidget &modal) {
                auto *dialog = qobject_cast<QFileDialog *>(&modal);
                // Any other modal window is closed unanswered.
                if (!dialog) {
                    modal.close();
                    return;
                }
                look(*dialog);
                dialog->selectFile(QStringLiteral("t1"));
                static_cast<QDialog *>(dialog)->accept(); // as the dialog's own button does
            });
            files->storeTask->trigger();
            QVERIFY(typing.seen);
        }
        QCOMPARE(suffix, QStringLiteral("ini"));
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(shownFolder, QDir(tasks).absolutePath());
        QCOMPARE(QDir(tasks).entryList(QDir::Files), QStringList{QStringLiteral("t1.ini")});

        // Cleared so the check after load sees the load dialog's own suffix, not the one left over
        // from store.
        suffix.clear();
        {
            WhenModal cancel([&](QWidget &modal) {
                if (auto *dialog = qobject_cast<QFileDialog *>(&modal))
                    look(*dialog);
                // Closing the load dialog cancels the load, so nothing more is read.
                modal.close();
            });
            files->loadTask->trigger();
            QVERIFY(cancel.seen);
        }
        QCOMPARE(suffix, QStringLiteral("ini"));
        QCOMPARE(mode, QFileDialog::AcceptOpen);
    }
};

QTEST_MAIN(TestClipboardFiles)
#include "tst_clipboardfiles.moc"
