/*
 * Tests the bulk task operations against a real store. Each case fills the tasks table from short
 * text rows and runs either a menu command through runBulkCommand or a start-up function directly.
 * It then reads the table back as sorted "name date state" lines and compares them with the
 * expected lines. BulkFixture adds the rows, finds row ids by name and builds the TaskContext that
 * a menu command receives; checkListFollows then checks that the open list holds as many rows as
 * the table. Further tests cover the confirmation texts for each language index, the commands that
 * find no day, undo through TaskCommands, and how the list's cursor and an unsaved edit behave
 * while a bulk operation runs.
 */
#include "storefixture.h"

#include "store/refkey.h"
#include "taskops/bulk.h"
#include "taskops/taskcommands.h"

#include <QTest>

#include <algorithm>

namespace {

// A store with the list open on every task and rows written as "name date state type":
// date ISO or "-" for none, state and type as key numbers (0 none, "b" for ten blanks).
struct BulkFixture : StoreFixture
{
    // The store must open before openAllTasks runs on it; a failed open is recorded as a test
    // failure by QVERIFY.
    BulkFixture()
    {
        QVERIFY(open());
        openAllTasks();
    }

    // Every row gets the same final date, 2026-12-31, and the same time, 07:45, so table() can
    // report any row whose values an operation touched. A date of "-" becomes a null QString,
    // which gives a row without a date.
    void addRows(const QStringList &rows)
    {
        // Turns a key number into stored key text with RefKey::fromNumber. "b" gives ten blanks
        // instead of a numbered key, so a test can use such a key as a state.
        const auto key = [](const QString &number) {
            return number == QLatin1String("b") ? QString(10, QLatin1Char(' ')) : RefKey::fromNumber(number.toLongLong());
        };
        for (const QString &row : rows) {
            // A row must split into exactly four fields on single blanks, so a task name may not
            // contain a blank.
            const QStringList f = row.split(QLatin1Char(' '));
            Q_ASSERT(f.size() == 4);
            store->runStatement(QStringLiteral("insert into tasks (TASK, DATE, DATE2, TIME, STATEKEY, TYPEKEY) "
                                               "values (?, ?, '2026-12-31', '07:45', ?, ?)"),
                                {f[0], f[1] == QLatin1String("-") ? QString() : f[1], key(f[2]), key(f[3])});
        }
        // The list is refreshed once, after all inserts, so it holds the new rows before any
        // operation runs and before checkListFollows counts them.
        list().refresh();
    }

    // Returns the rowid of the first row with that name, or 0 when no row matches. The tests also
    // use 0 in a TaskContext to mean "no current row".
    qint64 rowidOf(const QString &name)
    {
        const auto rows = store->selectRows(QStringLiteral("select * from tasks where TASK = ?"), {name});
        return rows.empty() ? 0 : rows.front().rowid;
    }

    // Every row as "name date state" (state as its number, 0 for none), sorted by name;
    // checks on the way that the time and final date were never touched.
    QStringList table()
    {
        QStringList out;
        for (const StoredTask &row : store->selectRows(QStringLiteral("select * from tasks"))) {
            const TaskRecord &r = row.record;
            // A row whose time or final date no longer match what addRows wrote adds an extra line
            // naming it. That line makes the comparison with the expected list fail.
            if (r.value(TaskField::Time).toString() != QLatin1String("07:45")
                || r.value(TaskField::Date2).toDate() != QDate(2026, 12, 31))
                out << QStringLiteral("changed time or final date: ") + r.value(TaskField::Task).toString();
            const QDate date = r.value(TaskField::Date).toDate();
            // The date is printed as ISO text, or "-" when the row has no date. The state goes
            // through RefKey::toNumber, so every state, including a changed one, appears as a
            // number.
            out << QStringLiteral("%1 %2 %3").arg(r.value(TaskField::Task).toString(),
                                                  date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("-"))
                       .arg(RefKey::toNumber(r.value(TaskField::StateKey).toString()));
        }
        // Sorting whole lines makes the result independent of the order the store returns rows in.
        // The expected lists in the data are written in this sorted order.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Builds what a menu command receives: the named row as current (0 when no row has that name)
    // and the window's range of 20 to 21 March 2026, the same for every call.
    TaskContext contextOn(const QString &name)
    {
        TaskContext c;
        c.current = rowidOf(name);
        c.rangeStart = QDate(2026, 3, 20);
        c.rangeEnd = QDate(2026, 3, 21);
        return c;
    }
};

// The same number of rows in the list as in the table: the list shows the change.
void checkListFollows(BulkFixture &f)
{
    // The list must still be open after the operation, and its count must equal a fresh count of
    // the table's rows.
    QVERIFY(f.list().isOpen());
    QCOMPARE(f.list().count(), int(f.store->selectRows(QStringLiteral("select * from tasks")).size()));
}

} // namespace

// Registers BulkCommand so confirmations_data can use it as a column type and confirmations can
// QFETCH it.
Q_DECLARE_METATYPE(BulkCommand)

class TestBulk : public QObject
{
    Q_OBJECT

private slots:
    // Each operation on a small table (today is 11.03.26): the rows it leaves, with their dates
    // and states.
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("current"); // the row the menu command takes its day from
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");

        // The range here is 20 to 21 March. Rows in that range with state 1 or 3 are deleted. The
        // same states on 19 or 22 March stay, as do rows in the range with other states. The row
        // "mute" only supplies the context.
        QTest::newRow("Delete Done Tasks: Done and Undone of the range only")
            << "DeleteDoneTasks" << "mute"
            << QStringList{"doneIn 2026-03-20 1 0", "undoneIn 2026-03-21 3 0", "mute 2026-03-20 2 0",
                           "timeIn 2026-03-20 0 6", "undoneOut 2026-03-22 3 0", "doneOut 2026-03-19 1 0"}
            << QStringList{"doneOut 2026-03-19 1", "mute 2026-03-20 2", "timeIn 2026-03-20 0",
                           "undoneOut 2026-03-22 3"};
        // The day comes from the current row "plain", 10 March. On that day, rows with state 1 or
        // 3 are deleted, and so are rows with type 6, whatever their state. Rows with state 1 on 9
        // or 11 March stay.
        QTest::newRow("Delete Done Day Tasks: time marks go, date mark, reminders, other states stay")
            << "DeleteDoneDayTasks" << "plain"
            << QStringList{"done 2026-03-10 1 0", "undone 2026-03-10 3 0", "time 2026-03-10 0 6",
                           "doneTime 2026-03-10 1 6", "datemark 2026-03-10 0 5", "reminder 2026-03-10 0 1",
                           "mute 2026-03-10 2 0", "atwork 2026-03-10 4 0", "plain 2026-03-10 0 0",
                           "doneBefore 2026-03-09 1 0", "doneAfter 2026-03-11 1 0"}
            << QStringList{"atwork 2026-03-10 4", "datemark 2026-03-10 0", "doneAfter 2026-03-11 1",
                           "doneBefore 2026-03-09 1", "mute 2026-03-10 2", "plain 2026-03-10 0",
                           "reminder 2026-03-10 0"};
        // The current row's date, 15 March 2004, sets the window. Rows from 5 December 2003
        // through 14 March 2004 with state 1 or 3, or with type 6, are deleted. The day itself and
        // 4 December stay, and the window crosses 29 February of a leap year.
        QTest::newRow("Delete Done Before 15.03.04: 05.12.03 to 14.03.04")
            << "DeleteDoneBefore" << "current"
            << QStringList{"current 2004-03-15 0 0", "doneDay 2004-03-15 1 0", "undoneDay 2004-03-15 3 0",
                           "timeDay 2004-03-15 0 6", "doneFirst 2003-12-05 1 0", "undoneMid 2004-01-31 3 0",
                           "timeLast 2004-03-14 0 6", "doneEarlier 2003-12-04 1 0", "muteMid 2004-02-29 2 0",
                           "plainLast 2004-03-14 0 0"}
            << QStringList{"current 2004-03-15 0", "doneDay 2004-03-15 1", "doneEarlier 2003-12-04 1",
                           "muteMid 2004-02-29 2", "plainLast 2004-03-14 0", "timeDay 2004-03-15 0",
                           "undoneDay 2004-03-15 3"};
        // Every row dated 10 March is deleted, whatever its state or type. Rows on the
        // neighbouring days and the undated row stay.
        QTest::newRow("Delete Day Tasks: every row of the day")
            << "DeleteDayTasks" << "plain"
            << QStringList{"plain 2026-03-10 0 0", "datemark 2026-03-10 0 5", "time 2026-03-10 0 6",
                           "reminder 2026-03-10 0 1", "mute 2026-03-10 2 0", "before 2026-03-09 0 0",
                           "after 2026-03-11 0 5", "undated - 0 0"}
            << QStringList{"after 2026-03-11 0", "before 2026-03-09 0", "undated - 0"};
        // Only 10 March rows with type 1 are deleted, the one with state 1 as well. The type 5 row
        // of that day and the type 1 row of 11 March stay.
        QTest::newRow("Delete Day Reminders: the day's reminders only")
            << "DeleteDayReminders" << "plain"
            << QStringList{"plain 2026-03-10 0 0", "reminder 2026-03-10 0 1", "doneReminder 2026-03-10 1 1",
                           "datemark 2026-03-10 0 5", "reminderNext 2026-03-11 0 1"}
            << QStringList{"datemark 2026-03-10 0", "plain 2026-03-10 0", "reminderNext 2026-03-11 0"};
        // Rows of 5 March with state 2, 4, 5, 6 or 7 move to 11 March, not to the range start of
        // 20 March. Their state stays. States 0, 1 and 3, and the 4 March row, keep their dates.
        QTest::newRow("Shift Muted From: the day's open tasks to today, not the range")
            << "ShiftMutedFrom" << "plain"
            << QStringList{"plain 2026-03-05 0 0", "mute 2026-03-05 2 0", "atwork 2026-03-05 4 0",
                           "delayed 2026-03-05 5 0", "prepare 2026-03-05 6 0", "delegated 2026-03-05 7 0",
                           "done 2026-03-05 1 0", "undone 2026-03-05 3 0", "muteOther 2026-03-04 2 0"}
            << QStringList{"atwork 2026-03-11 4", "delayed 2026-03-11 5", "delegated 2026-03-11 7",
                           "done 2026-03-05 1", "mute 2026-03-11 2", "muteOther 2026-03-04 2",
                           "plain 2026-03-05 0", "prepare 2026-03-11 6", "undone 2026-03-05 3"};
        // Rows of 10 March with state 0 or ten blanks get state 5, unless their type is 1, 5, 6, 9
        // or 27. Rows with other states, and the row of 11 March, keep their state.
        QTest::newRow("delayStatelessTasks: stateless tasks only, not the excluded types")
            << "delayStateless" << ""
            << QStringList{"plain 2026-03-10 0 0", "blanks 2026-03-10 b 0", "email 2026-03-10 0 4",
                           "reminder 2026-03-10 0 1", "datemark 2026-03-10 0 5", "time 2026-03-10 0 6",
                           "memory 2026-03-10 0 9", "comment 2026-03-10 0 27", "done 2026-03-10 1 0",
                           "mute 2026-03-10 2 0", "prepare 2026-03-10 6 0", "plainNext 2026-03-11 0 0"}
            << QStringList{"blanks 2026-03-10 5", "comment 2026-03-10 0", "datemark 2026-03-10 0",
                           "done 2026-03-10 1", "email 2026-03-10 5", "memory 2026-03-10 0",
                           "mute 2026-03-10 2", "plain 2026-03-10 5", "plainNext 2026-03-11 0",
                           "prepare 2026-03-10 6", "reminder 2026-03-10 0", "time 2026-03-10 0"};
        // With the range set to 11 March, open rows from 8 to 10 March move to 11 March. The 7
        // March row and rows with state 0 or 1 keep their dates.
        QTest::newRow("shiftRecentOpenTasks: the three days before the range start")
            << "shiftRecent" << ""
            << QStringList{"mute2 2026-03-09 2 0", "done1 2026-03-10 1 0", "delayed1 2026-03-10 5 0",
                           "atwork3 2026-03-08 4 0", "mute4 2026-03-07 2 0", "plain1 2026-03-10 0 0",
                           "muteToday 2026-03-11 2 0"}
            << QStringList{"atwork3 2026-03-11 4", "delayed1 2026-03-11 5", "done1 2026-03-10 1",
                           "mute2 2026-03-11 2", "mute4 2026-03-07 2", "muteToday 2026-03-11 2",
                           "plain1 2026-03-10 0"};
        // First, stateless rows of 10 March, the day before the range start, get state 5, except
        // the type 1 row. The shift then moves them and the 9 March state 2 row to 11 March. The
        // stateless 9 March row keeps its date and state 0.
        QTest::newRow("daily first run: yesterday's stateless tasks are delayed, then moved")
            << "delayYesterdayThenShift" << ""
            << QStringList{"plain1 2026-03-10 0 0", "reminder1 2026-03-10 0 1", "plain2 2026-03-09 0 0",
                           "mute2 2026-03-09 2 0"}
            << QStringList{"mute2 2026-03-11 2", "plain1 2026-03-11 5", "plain2 2026-03-09 0",
                           "reminder1 2026-03-10 0"};
        // Rows from 8 to 10 March inclusive with state 1 or 3, or with type 6, are deleted. Rows
        // on 7 and 11 March, and the 9 March row with state 2, stay.
        QTest::newRow("deleteDoneBefore: the start-up's three days, both ends included")
            << "deleteDoneBeforeStartup" << ""
            << QStringList{"done1 2026-03-10 1 0", "undone3 2026-03-08 3 0", "time2 2026-03-09 0 6",
                           "done4 2026-03-07 1 0", "doneToday 2026-03-11 1 0", "mute2 2026-03-09 2 0"}
            << QStringList{"done4 2026-03-07 1", "doneToday 2026-03-11 1", "mute2 2026-03-09 2"};
    }
    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, current);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        // A new fixture for each data row, so each case starts from an empty table with only its
        // own rows.
        BulkFixture f;
        f.addRows(rows);
        // The daily first run: the range starts today.
        f.store->activeRange().set(QDate(2026, 3, 11), QDate(2026, 3, 11));

        // Only these six names run through runBulkCommand with a context. The other operation
        // names call the start-up functions directly and keep the 11 March range set above.
        static const QHash<QString, BulkCommand> commands{
            {"DeleteDayTasks", BulkCommand::DeleteDayTasks}, {"DeleteDoneDayTasks", BulkCommand::DeleteDoneDayTasks},
            {"DeleteDoneBefore", BulkCommand::DeleteDoneBefore}, {"DeleteDoneTasks", BulkCommand::DeleteDoneTasks},
            {"DeleteDayReminders", BulkCommand::DeleteDayReminders}, {"ShiftMutedFrom", BulkCommand::ShiftMutedFrom}};
        if (commands.contains(operation)) {
            // A menu command comes with the window's range (20 to 21 March), which is the
            // store's range then: today is not the range's first day.
            const TaskContext context = f.contextOn(current);
            // The store's range is set to the context's range before the command runs, so a
            // command that reads the store's range sees 20 to 21 March rather than 11 March.
            f.store->activeRange().set(context.rangeStart, context.rangeEnd);
            runBulkCommand(*f.store, context, commands[operation]);
        } else if (operation == QLatin1String("delayStateless")) {
            delayStatelessTasks(*f.store, QDate(2026, 3, 10));
        } else if (operation == QLatin1String("shiftRecent")) {
            shiftRecentOpenTasks(*f.store);
        } else if (operation == QLatin1String("delayYesterdayThenShift")) {
            delayYesterdayTasks(*f.store);
            shiftRecentOpenTasks(*f.store);
        } else if (operation == QLatin1String("deleteDoneBeforeStartup")) {
            deleteDoneBefore(*f.store, QDate(2026, 3, 10), QDate(2026, 3, 8));
        } else {
            // An operation name in the data that matches no branch fails the row instead of
            // passing without running anything.
            QFAIL("unknown operation");
        }
        QCOMPARE(f.table(), expected);
        checkListFollows(f);
    }

    // Macedonian shows the Russian texts, blanks and all; dates as dd.mm.yy.
    void confirmations_data()
    {
        QTest::addColumn<BulkCommand>("command");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("Delete Day Tasks") << BulkCommand::DeleteDayTasks
            << "Are you sure to delete 15.03.04 day tasks?" << QStringLiteral("Удалить  задачи за 15.03.04?");
        QTest::newRow("Delete Done Day Tasks") << BulkCommand::DeleteDoneDayTasks
            << "Are you sure to delete 15.03.04 day tasks?" << QStringLiteral("Удалить задачи за 15.03.04?");
        QTest::newRow("Delete Done Before") << BulkCommand::DeleteDoneBefore
            << "Are you sure to delete tasks before 15.03.04?"
            << QStringLiteral("Удалить выполненные задачи перед 15.03.04?");
        QTest::newRow("Delete Done Tasks") << BulkCommand::DeleteDoneTasks
            << "Are you sure to delete done tasks?"
            << QStringLiteral("Вы действительно хотите удалить выполненные задачи?");
        QTest::newRow("Delete Day Reminders") << BulkCommand::DeleteDayReminders
            << "Are you sure to delete 15.03.04 day tasks?"
            << QStringLiteral("Вы действительно хотите удалить  задачи за 15.03.04?");
        // ShiftMutedFrom has no question, so every index must return an empty text.
        QTest::newRow("Shift Muted From asks nothing") << BulkCommand::ShiftMutedFrom << QString() << QString();
    }
    void confirmations()
    {
        QFETCH(BulkCommand, command);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const QDate day(2004, 3, 15);
        // Index 0 must give the English text, and indices 1 and 2 must both give exactly the
        // Russian column.
        QCOMPARE(bulkConfirmation(command, 0, day), english);
        QCOMPARE(bulkConfirmation(command, 1, day), russian);
        QCOMPARE(bulkConfirmation(command, 2, day), russian);
    }

    // Without a current row, or on a row without a date, the day commands have no day and
    // change nothing; Delete Done Tasks takes the range.
    void noDayNoChange()
    {
        BulkFixture f;
        // The undated row has state 1 and the dated row lies in the context's range, so any
        // command that found a day here would have a row to delete.
        f.addRows({"undated - 1 0", "done 2026-03-20 1 0"});
        const QStringList before = f.table();
        TaskContext none = f.contextOn(QStringLiteral("undated"));
        // Every day command runs twice: first with current 0, meaning no row, then on the undated
        // row. Each time bulkDay must return no value, and the command must leave the table as it
        // was.
        for (const qint64 current : {qint64(0), none.current}) {
            none.current = current;
            for (const BulkCommand command : {BulkCommand::DeleteDayTasks, BulkCommand::DeleteDoneDayTasks,
                                              BulkCommand::DeleteDoneBefore, BulkCommand::DeleteDayReminders,
                                              BulkCommand::ShiftMutedFrom}) {
                QVERIFY(!bulkDay(*f.store, none, command));
                runBulkCommand(*f.store, none, command);
            }
        }
        QCOMPARE(f.table(), before);
        // DeleteDoneTasks ignores the current row: with the same undated context, bulkDay returns
        // the range start, 20 March.
        QCOMPARE(bulkDay(*f.store, none, BulkCommand::DeleteDoneTasks).value_or(QDate()), QDate(2026, 3, 20));
        // The day of a current row is its date, also when the list is closed.
        f.list().close();
        QCOMPARE(bulkDay(*f.store, f.contextOn(QStringLiteral("done")), BulkCommand::DeleteDayTasks).value_or(QDate()),
                 QDate(2026, 3, 20));
    }

    // A menu command run through the command frame is one step, and undo brings every row back.
    void commandIsUndoable()
    {
        BulkFixture f;
        f.addRows({"done 2026-03-10 1 0", "plain 2026-03-10 0 0", "mark 2026-03-10 0 5", "other 2026-03-11 0 0"});
        const QStringList before = f.table();
        TaskCommands commands(*f.store);
        const TaskContext context = f.contextOn(QStringLiteral("plain"));
        // TaskCommands::run takes a label, the context and the function to run. The whole bulk
        // delete must count as a single history step.
        commands.run(QStringLiteral("Delete Day Tasks"), context, [](TaskStore &s, const TaskContext &c) {
            return runBulkCommand(s, c, BulkCommand::DeleteDayTasks);
        });
        // All three 10 March rows are deleted, including the type 5 mark row; only the 11 March
        // row is left.
        QCOMPARE(f.table(), QStringList{"other 2026-03-11 0"});
        QCOMPARE(commands.history().count(), 1);
        commands.undo();
        QCOMPARE(f.table(), before);
        checkListFollows(f);
    }

    // The list shows each change: the cursor stays on its row while the row is left, and
    // moving open tasks ends on the last row. A row being edited is saved first, so the edit
    // and the statement both stay.
    void listFollows()
    {
        BulkFixture f;
        f.addRows({"a 2026-03-01 2 0", "b 2026-03-02 1 0", "c 2026-03-03 0 0", "d 2026-03-04 0 0"});
        QVERIFY(f.list().gotoBookmark(f.rowidOf(QStringLiteral("c"))));
        // The only 2 March row has state 1 and is deleted, so the count drops from 4 to 3 while
        // the cursor stays on "c".
        deleteDoneDayTasks(*f.store, QDate(2026, 3, 2));
        QCOMPARE(f.list().count(), 3);
        QCOMPARE(f.list().bookmark(), f.rowidOf(QStringLiteral("c")));

        // Row "c" is put into editing with unsaved text. It has state 0 on 3 March, so the
        // following call changes its state, and both the typed text and the new state must
        // survive.
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        delayStatelessTasks(*f.store, QDate(2026, 3, 3));
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.list().text(TaskField::Task), QStringLiteral("typed"));
        QCOMPARE(f.list().text(TaskField::StateKey), StateKey::Delayed);

        QVERIFY(f.list().gotoBookmark(f.rowidOf(QStringLiteral("a"))));
        // Row "a" has state 2 on 1 March and moves to 11 March, later than "c" and "d". The cursor
        // follows it to index 2.
        moveOpenTasksToToday(*f.store, QDate(2026, 3, 1));
        QCOMPARE(f.list().count(), 3);
        QCOMPARE(f.list().currentIndex(), 2);
        QCOMPARE(f.list().bookmark(), f.rowidOf(QStringLiteral("a"))); // now dated today, the latest
        QCOMPARE(f.list().value(TaskField::Date).toDate(), QDate(2026, 3, 11));
    }
};

// No widgets are created here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestBulk)
#include "tst_bulk.moc"
