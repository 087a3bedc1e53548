#include "sqlitefile.h"
#include "storefixture.h"

#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/storeerror.h"
#include "taskops/createedit.h"
#include "taskops/stateprio.h"
#include "taskops/timedate.h"
#include "taskops/taskcommands.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <ctime>


namespace {

// Every row of a table with its rowid and the exact stored value of each column (NULL and
// '' told apart).
QStringList dump(TaskStore &store, const QString &table = QStringLiteral("tasks"))
{
    QSqlDatabase db = store.database();
    QSqlQuery cols(db);
    cols.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList quoted;
    while (cols.next())
        quoted << QStringLiteral("quote(%1)").arg(cols.value(1).toString());
    QSqlQuery q(db);
    q.exec(QStringLiteral("select rowid, %1 from %2 order by rowid").arg(quoted.join(QStringLiteral(" || '|' || ")), table));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return rows;
}

struct CommandFixture : StoreFixture
{
    CommandFixture()
    {
        QVERIFY(open());
        openAllTasks();
        commands = std::make_unique<TaskCommands>(*store);
    }
    TaskContext context() const
    {
        return {{}, store->tasksQ().bookmark(), QDate(2026, 3, 20), QDate(2026, 3, 21)};
    }
    // Gives the current row the text through the Save Task command, as the properties
    // window would.
    void saveText(const QString &text)
    {
        list().edit();
        list().setText(TaskField::Task, text);
        commands->runPostingEdit(QStringLiteral("Save Task"), context(), saveTask);
    }
    // Runs an insert and reopens the list with the cursor on the new row; returns its rowid.
    qint64 addRow(const QString &sql)
    {
        store->runStatement(sql);
        const qint64 rowid = store->selectRows(QStringLiteral("select * from tasks order by rowid desc limit 1"))[0].rowid;
        openAllTasks();
        list().gotoBookmark(rowid);
        return rowid;
    }
    std::unique_ptr<TaskCommands> commands;
};

} // namespace

// For its lifetime the process keeps Berlin's time, a zone whose clocks change on the last
// Sundays of March and October; the zone before comes back after.
struct BerlinTime
{
    BerlinTime() : hadZone(qEnvironmentVariableIsSet("TZ")), zone(qgetenv("TZ"))
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~BerlinTime()
    {
        if (hadZone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    BerlinTime(const BerlinTime &) = delete;
    BerlinTime &operator=(const BerlinTime &) = delete;
    const bool hadZone;
    const QByteArray zone;
};

class TestTaskCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each command done, undone and redone: the table is byte for byte as before, then as after.
    void doUndoRedo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("insert") << "insert";
        QTest::newRow("save") << "save";
        QTest::newRow("delete row") << "remove";
        QTest::newRow("bulk statement") << "bulk";
    }
    void doUndoRedo()
    {
        QFETCH(QString, command);
        CommandFixture f;
        // Rows with every kind of value: numbers and NULLs, texts and '' (never confused).
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK, PROCENT, COST, DURATION, STATEKEY) "
                                "values ('2026-03-10', '09:00', 'first', 50, NULL, 1.5, '         1')"));
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK, COMMENT) values ('2026-03-11', '10:00', 'second', 'c')"));
        f.list().first();
        const QStringList before = dump(*f.store), clipBefore = dump(*f.store, QStringLiteral("clipbrd"));

        if (command == QLatin1String("insert")) {
            f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        } else if (command == QLatin1String("save")) {
            f.saveText(QStringLiteral("changed"));
        } else if (command == QLatin1String("remove")) {
            f.commands->run(QStringLiteral("Delete Task"), f.context(), [](TaskStore &s, const TaskContext &) {
                s.tasksQ().remove();
                return SelectionAfter{};
            });
        } else {
            f.commands->run(QStringLiteral("Purge"), f.context(), [](TaskStore &s, const TaskContext &) {
                s.runStatement(QStringLiteral("update tasks set STATEKEY = '         3'"));
                s.runStatement(QStringLiteral("delete from tasks where TASK = 'second'"));
                s.runStatement(QStringLiteral("insert into clipbrd (TASK, KEY) values ('copied', 'k')"));
                return SelectionAfter{};
            });
        }
        const QStringList after = dump(*f.store), clipAfter = dump(*f.store, QStringLiteral("clipbrd"));
        QVERIFY(after != before || clipAfter != clipBefore);
        QCOMPARE(f.commands->history().count(), 1);

        f.commands->undo();
        QCOMPARE(dump(*f.store), before);
        QCOMPARE(dump(*f.store, QStringLiteral("clipbrd")), clipBefore);
        QCOMPARE(f.list().count(), before.size());
        f.commands->redo();
        QCOMPARE(dump(*f.store), after);
        QCOMPARE(dump(*f.store, QStringLiteral("clipbrd")), clipAfter);
        QCOMPARE(f.list().count(), after.size());
        f.commands->undo();
        QCOMPARE(dump(*f.store), before);
    }

    void insertDatesTheTaskAndPutsTheCursorOnIt()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-30', '09:00', 'later')"));
        const SelectionAfter after = f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        QVERIFY(after.selected.empty());
        QCOMPARE(f.list().bookmark(), after.current);
        QCOMPARE(f.list().value(TaskField::Date).toDate(), QDate(2026, 3, 20));
        QCOMPARE(f.list().text(TaskField::Time), QStringLiteral("14:30"));
        QCOMPARE(f.commands->history().undoText(), QStringLiteral("Insert Task"));
        // The new row stays open for typing; saving it unchanged adds no step.
        QVERIFY(f.list().isEditing());
        f.commands->runPostingEdit(QStringLiteral("Save Task"), f.context(), saveTask);
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.commands->history().count(), 1);
        QCOMPARE(f.list().count(), 2);
    }

    // Steps undo in reverse order, each to the row as the step found it.
    void undoAfterALaterChangeOfTheSameRow()
    {
        CommandFixture f;
        const qint64 row = f.addRow(QStringLiteral("insert into tasks (TASK) values ('original')"));
        f.saveText(QStringLiteral("a"));
        f.saveText(QStringLiteral("b"));
        QCOMPARE(f.commands->history().count(), 2);
        f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task, QStringLiteral("a"));
        QCOMPARE(f.list().bookmark(), row);
        f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task, QStringLiteral("original"));
        QVERIFY(!f.commands->history().canUndo());
        f.commands->redo();
        f.commands->redo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task, QStringLiteral("b"));
    }

    // A save outside the history (the list posting its row as the cursor moves on) ends the
    // history's reach over the row: the undo is refused with a message, the saved text
    // stays, and the history is gone. The reminder check's flags alone do not count.
    void undoNeverOverwritesANewerSave()
    {
        CommandFixture f;
        const qint64 row = f.addRow(QStringLiteral("insert into tasks (TASK) values ('Report')"));
        f.commands->run(QStringLiteral("Terminate"), f.context(), [](TaskStore &s, const TaskContext &c) {
            return setTaskState(s, c, Terminate);
        });
        f.store->runStatement(QStringLiteral("update tasks set REMINDFLAG = '!' where rowid = ?"), {row});
        f.commands->undo(); // the flag alone: the step still undoes
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.stateKey, QString());
        f.commands->redo();

        f.list().gotoBookmark(row);
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("Report EDITED"));
        f.list().post(); // as a move of the grid's cursor posts it
        QVERIFY_THROWS_EXCEPTION(CommandError, f.commands->undo());
        const TaskRecord kept = f.store->selectRows(QStringLiteral("select * from tasks"))[0].record;
        QCOMPARE(kept.task, QStringLiteral("Report EDITED"));
        QCOMPARE(kept.stateKey, StateKey::Done);
        QVERIFY(!f.commands->history().canUndo());
        QVERIFY(!f.commands->history().canRedo());
    }

    // An undo or redo the store refuses halfway (here on the second row of a two-row step)
    // changes nothing: the table is as before, the history where it was, and once the store
    // takes writes again the same undo and redo work.
    void refusedUndoChangesNothing_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::newRow("undo") << false;
        QTest::newRow("redo") << true;
    }
    void refusedUndoChangesNothing()
    {
        QFETCH(bool, redo);
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '09:00', 'first')"));
        const qint64 second = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '10:00', 'second')"));
        const QStringList original = dump(*f.store);
        f.commands->run(QStringLiteral("Rename"), f.context(), [](TaskStore &s, const TaskContext &) {
            s.runStatement(QStringLiteral("update tasks set TASK = TASK || ' renamed'"));
            return SelectionAfter{};
        });
        const QStringList renamed = dump(*f.store);
        QCOMPARE(f.commands->history().count(), 1);
        if (redo)
            f.commands->undo();

        QSqlQuery q(f.store->database());
        QVERIFY(q.exec(QStringLiteral("create temp trigger refuse before update on tasks when old.rowid = %1 "
                                      "begin select raise(abort, 'disk is full'); end").arg(second)));
        const QStringList before = dump(*f.store);
        QVERIFY_THROWS_EXCEPTION(StoreError, redo ? f.commands->redo() : f.commands->undo());
        QCOMPARE(dump(*f.store), before);
        QCOMPARE(f.commands->history().canUndo(), !redo);
        QCOMPARE(f.commands->history().canRedo(), redo);
        QVERIFY(f.store->database().transaction()); // none left open
        QVERIFY(f.store->database().rollback());

        QVERIFY(q.exec(QStringLiteral("drop trigger temp.refuse")));
        if (redo) {
            f.commands->redo();
            QCOMPARE(dump(*f.store), renamed);
        } else {
            f.commands->undo();
            QCOMPARE(dump(*f.store), original);
        }
    }

    // A row the command leaves in edit is posted as part of the command: one step, which
    // its undo takes back whole.
    void rowLeftInEditIsPartOfTheStep()
    {
        CommandFixture f;
        const qint64 row = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '09:00', 'original')"));
        const QStringList before = dump(*f.store);
        f.commands->run(QStringLiteral("Retitle"), f.context(), [](TaskStore &s, const TaskContext &) {
            s.tasksQ().edit();
            s.tasksQ().setText(TaskField::Task, QStringLiteral("retitled"));
            return SelectionAfter{};
        });
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {row})[0].record.task,
                 QStringLiteral("retitled"));
        QCOMPARE(f.commands->history().count(), 1);
        QCOMPARE(f.commands->history().undoText(), QStringLiteral("Retitle"));
        f.commands->undo();
        QCOMPARE(dump(*f.store), before);
        QVERIFY(!f.commands->history().canUndo());
    }

    // An edit in progress when a command runs is a step of its own: undoing the command
    // leaves it.
    void pendingEditIsAStepOfItsOwn()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '09:00', 'typed into')"));
        f.list().edit();
        f.list().setText(TaskField::Comment, QStringLiteral("typing"));
        f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        QCOMPARE(f.commands->history().count(), 2);
        QCOMPARE(f.commands->history().text(0), QStringLiteral("Edit Task"));
        f.commands->undo();
        const auto rows = f.store->selectRows(QStringLiteral("select * from tasks"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].record.comment, QStringLiteral("typing"));
    }

    // Typing after an undo is a new step: there is nothing left to redo, and the redo keys
    // leave the typed text in place.
    void editAfterUndoLeavesNothingToRedo()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (TASK) values ('original')"));
        f.saveText(QStringLiteral("a"));
        f.commands->undo();
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        f.commands->redo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task, QStringLiteral("typed"));
        QVERIFY(!f.commands->history().canRedo());
        f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task, QStringLiteral("original"));
    }

    // The journal is set up again on a new connection: a store reopened (temporary triggers
    // gone with the old connection) still records its commands.
    void commandsAfterTheStoreWasReopened()
    {
        CommandFixture f;
        f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        f.store->disconnect();
        QVERIFY(f.open());
        f.openAllTasks();
        f.commands->clearHistory();
        f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        QCOMPARE(f.commands->history().count(), 1);
        f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks")).size(), size_t(1));
    }

    // The history's rows are bounded as well as its steps: the oldest steps go first, and
    // a step larger than the whole budget is still kept as the newest, until the next one.
    void historyKeepsItsRowBudget()
    {
        CommandFixture f;
        const qsizetype big = TaskCommands::kHistoryRows + 100;
        const auto insertRows = [](qsizetype n) {
            return [n](TaskStore &s, const TaskContext &) {
                s.runStatement(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                                              "insert into tasks (TASK) select 'row ' || i from n"),
                               {n});
                return SelectionAfter{};
            };
        };
        f.commands->run(QStringLiteral("Small"), f.context(), insertRows(3));
        const QStringList afterSmall = dump(*f.store);
        f.commands->run(QStringLiteral("Big"), f.context(), insertRows(big));
        QCOMPARE(f.commands->history().count(), 1);
        QCOMPARE(f.commands->history().undoText(), QStringLiteral("Big"));
        QCOMPARE(f.commands->historyRows(), big);
        const QStringList afterBig = dump(*f.store);
        f.commands->undo();
        QCOMPARE(dump(*f.store), afterSmall);
        QVERIFY(!f.commands->history().canUndo()); // the small step was forgotten
        f.commands->redo();
        QCOMPARE(dump(*f.store), afterBig);

        f.commands->run(QStringLiteral("Small again"), f.context(), insertRows(2));
        QCOMPARE(f.commands->history().count(), 1);
        QCOMPARE(f.commands->historyRows(), 2);

        // Steps within the budget are all kept; the first one past it drops the oldest.
        const qsizetype each = TaskCommands::kHistoryRows / 10;
        for (int i = 0; i < 10; ++i)
            f.commands->run(QStringLiteral("Step %1").arg(i), f.context(), insertRows(each));
        QCOMPARE(f.commands->history().count(), 10); // "Small again" gone
        QCOMPARE(f.commands->history().text(0), QStringLiteral("Step 0"));
        QCOMPARE(f.commands->historyRows(), 10 * each);
        f.commands->run(QStringLiteral("Step 10"), f.context(), insertRows(1));
        QCOMPARE(f.commands->history().count(), 10);
        QCOMPARE(f.commands->history().text(0), QStringLiteral("Step 1"));
        // Everything kept undoes in order, down to where the oldest kept step began.
        while (f.commands->history().canUndo())
            f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks")).size(),
                 size_t(3 + big + 2 + each));
    }

    // A command that fails halfway leaves no trace in the file, the list or the history.
    void failingCommandIsRolledBackWhole()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (TASK) values ('kept')"));
        const QStringList before = dump(*f.store);
        QVERIFY_THROWS_EXCEPTION(StoreError, f.commands->run(QStringLiteral("Broken"), f.context(),
            [](TaskStore &s, const TaskContext &) -> SelectionAfter {
                s.runStatement(QStringLiteral("update tasks set TASK = 'half'"));
                s.tasksQ().insert(); // posted by the insert hook
                throw StoreError(QStringLiteral("disk full"));
            }));
        QCOMPARE(dump(*f.store), before);
        QCOMPARE(f.list().count(), 1);
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("kept"));
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.commands->history().count(), 0);
        // The next command works.
        f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        QCOMPARE(f.list().count(), 2);
    }

    // The grid hears one reset for a whole command, not one announcement per row.
    void commandIsAnnouncedOnce()
    {
        CommandFixture f;
        QSignalSpy resets(&f.list(), &TaskList::reset);
        QSignalSpy inserted(&f.list(), &TaskList::rowInserted);
        f.commands->run(QStringLiteral("Insert Task"), f.context(), insertTask);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserted.size(), 0);
        f.commands->undo();
        QCOMPARE(resets.size(), 2);
    }

    // A state command writes its key, and PROCENT by the command, to one row.
    void stateCommandOnOneRow_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("procent");
        QTest::newRow("terminate") << int(Terminate) << StateKey::Done << "100.0";
        QTest::newRow("undone") << int(Undone) << StateKey::Undone << "100.0";
        QTest::newRow("clear") << int(ClearState) << QString() << "0.0";
        QTest::newRow("mute keeps percent") << int(Mute) << StateKey::Mute << "40.0";
        QTest::newRow("at work keeps percent") << int(AtWork) << StateKey::AtWork << "40.0";
        QTest::newRow("prepare keeps percent") << int(Prepare) << StateKey::Prepare << "40.0";
        QTest::newRow("delayed keeps percent") << int(Delayed) << StateKey::Delayed << "40.0";
        QTest::newRow("delegated keeps percent") << int(Delegated) << StateKey::Delegated << "40.0";
    }
    void stateCommandOnOneRow()
    {
        QFETCH(int, command);
        QFETCH(QString, state);
        QFETCH(QString, procent);
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (TASK, STATEKEY, PROCENT) values ('t', '         1', 40)"));
        f.commands->run(QStringLiteral("State"), f.context(), [command](TaskStore &s, const TaskContext &c) {
            return setTaskState(s, c, command);
        });
        QSqlQuery q(f.store->database());
        QVERIFY(q.exec(QStringLiteral("select STATEKEY, quote(PROCENT) from tasks")) && q.next());
        QCOMPARE(q.value(0).toString(), state);
        QCOMPARE(q.value(1).toString(), procent);
        f.commands->undo();
        QVERIFY(q.exec(QStringLiteral("select STATEKEY, quote(PROCENT) from tasks")) && q.next());
        QCOMPARE(q.value(0).toString(), StateKey::Done);
        QCOMPARE(q.value(1).toString(), QStringLiteral("40.0"));
    }

    // Hi on three selected rows keys all three, leaves the unselected current row alone and
    // clears the selection; one undo step takes all three back.
    void priorityOnSelectedRows()
    {
        CommandFixture f;
        QList<qint64> rows;
        for (int i = 0; i < 4; ++i)
            rows << f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '0%1:00', 'r%1')").arg(i));
        f.list().gotoBookmark(rows[3]);
        TaskContext context = f.context();
        context.selected = {rows[0], rows[1], rows[2]};
        const SelectionAfter after = f.commands->run(QStringLiteral("Hi"), context, [](TaskStore &s, const TaskContext &c) {
            return setTaskPriority(s, c, Hi);
        });
        QVERIFY(after.selected.empty());
        QCOMPARE(f.list().bookmark(), rows[3]);
        QStringList keys;
        for (const StoredTask &row : f.store->selectRows(QStringLiteral("select * from tasks order by TASK")))
            keys << row.record.priorKey;
        QCOMPARE(keys, (QStringList{PriorKey::Hi, PriorKey::Hi, PriorKey::Hi, QString()}));
        f.commands->undo();
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks where PRIOR_KEY <> ''")).size(), size_t(0));
    }

    // The rotations walk their cycles on the current row; a key outside the cycle stays.
    void rotationCycles_data()
    {
        QTest::addColumn<bool>("state");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("walk");
        QTest::newRow("state from none") << true << QString()
                                         << QStringList{StateKey::AtWork, StateKey::Mute, StateKey::Done, StateKey::Undone, QString()};
        QTest::newRow("state delayed stays") << true << StateKey::Delayed << QStringList{StateKey::Delayed};
        QTest::newRow("priority low") << false << PriorKey::Low << QStringList{PriorKey::QPrio, QString(), PriorKey::Highest};
    }
    void rotationCycles()
    {
        QFETCH(bool, state);
        QFETCH(QString, start);
        QFETCH(QStringList, walk);
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (TASK, %1) values ('r', '%2')").arg(state ? "STATEKEY" : "PRIOR_KEY", start));
        for (const QString &expected : walk) {
            f.commands->run(QStringLiteral("Rotate"), f.context(), state ? rotateState : rotatePriority);
            const TaskRecord row = f.store->selectRows(QStringLiteral("select * from tasks"))[0].record;
            QCOMPARE(state ? row.stateKey : row.priorKey, expected);
        }
    }

    // Mute on an empty list creates one task, dated by the range and timed now.
    void stateOnEmptyListCreatesATask()
    {
        CommandFixture f;
        f.commands->run(QStringLiteral("Mute"), f.context(), [](TaskStore &s, const TaskContext &c) {
            return setTaskState(s, c, Mute);
        });
        const auto rows = f.store->selectRows(QStringLiteral("select * from tasks"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].record.stateKey, StateKey::Mute);
        QCOMPARE(rows[0].record.date, QDate(2026, 3, 11)); // the store's range: today
        QCOMPARE(rows[0].record.time, QStringLiteral("14:30"));
    }

    // A row being edited keeps what was typed: the edit is posted before the command.
    void pendingEditSurvivesAStateCommand()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (TASK) values ('old')"));
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        f.commands->run(QStringLiteral("Terminate"), f.context(), [](TaskStore &s, const TaskContext &c) {
            return setTaskState(s, c, Terminate);
        });
        const TaskRecord row = f.store->selectRows(QStringLiteral("select * from tasks"))[0].record;
        QCOMPARE(row.task, QStringLiteral("typed"));
        QCOMPARE(row.stateKey, StateKey::Done);
    }

    void typeKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("call out") << 2 << "         2";
        QTest::newRow("log") << 44 << "        44";
        QTest::newRow("none") << 0 << "";
        QTest::newRow("last") << 46 << "        46";
        QTest::newRow("past the table") << 47 << "";
    }
    void typeKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QCOMPARE(typeKeyFor(type), key);
    }

    // A typed insert keys the new row and keeps the other selected rows selected.
    void typedInsertKeepsTheOtherSelectedRows()
    {
        CommandFixture f;
        QList<qint64> rows;
        for (int i = 0; i < 3; ++i)
            rows << f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '0%1:00', 'r%1')").arg(i));
        f.list().gotoBookmark(rows[1]);
        TaskContext context = f.context();
        context.selected = {rows[0], rows[1], rows[2]};
        const SelectionAfter after = f.commands->run(QStringLiteral("Insert Task"), context, [](TaskStore &s, const TaskContext &c) {
            return insertTypedTask(s, c, 2);
        });
        QCOMPARE(after.selected, (std::vector<qint64>{rows[0], rows[2]}));
        QCOMPARE(f.list().bookmark(), after.current);
        QCOMPARE(f.list().text(TaskField::TypeKey), QStringLiteral("         2"));
        QCOMPARE(f.list().value(TaskField::Date).toDate(), QDate(2026, 3, 11)); // the insert hook's range
    }

    // Delete takes the selected rows (or the current one), asks nothing, and is one step.
    void deleteSelectedRows()
    {
        CommandFixture f;
        QList<qint64> rows;
        for (int i = 0; i < 4; ++i)
            rows << f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '0%1:00', 'r%1')").arg(i));
        const QStringList before = dump(*f.store);
        TaskContext context = f.context();
        context.selected = {rows[0], rows[2], rows[3]};
        f.commands->run(QStringLiteral("Delete Task"), context, deleteTasks);
        QCOMPARE(f.list().count(), 1);
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("r1"));
        f.commands->run(QStringLiteral("Delete Task"), f.context(), deleteTasks);
        QCOMPARE(f.list().count(), 0);
        f.commands->run(QStringLiteral("Delete Task"), f.context(), deleteTasks); // nothing left: nothing done
        QCOMPARE(f.commands->history().count(), 2);
        f.commands->undo();
        f.commands->undo();
        QCOMPARE(dump(*f.store), before);
    }

    // Capitals and small letters in any script, on the current row only.
    void changeCaseOfTheCurrentRow_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalize") << true << QStringLiteral("CALL ПЁТР ИВАНОВ ABOUT THE ÉTÉ");
        QTest::newRow("lower case") << false << QStringLiteral("call пётр иванов about the été");
    }
    void changeCaseOfTheCurrentRow()
    {
        QFETCH(bool, upper);
        QFETCH(QString, text);
        CommandFixture f;
        const qint64 other = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '08:00', 'Other Row')"));
        const qint64 row = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '09:00', 'Call Пётр Иванов about the Été')"));
        f.list().gotoBookmark(row);
        TaskContext context = f.context();
        context.selected = {other, row};
        f.commands->run(QStringLiteral("Case"), context, upper ? capitalizeTask : lowerCaseTask);
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {row})[0].record.task, text);
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {other})[0].record.task,
                 QStringLiteral("Other Row"));
    }

    void capitalizeOnAnEmptyListCreatesATask()
    {
        CommandFixture f;
        f.commands->run(QStringLiteral("Capitalize"), f.context(), capitalizeTask);
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks")).size(), size_t(1));
    }

    void hourShifts_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("forward");
        QTest::addColumn<QString>("back");
        QTest::newRow("late") << "23:45" << "00:45" << "22:45";
        QTest::newRow("morning") << "09:05" << "10:05" << "08:05";
        QTest::newRow("midnight") << "00:00" << "01:00" << "23:00";
        QTest::newRow("just after midnight") << "00:15" << "01:15" << "23:15";
        QTest::newRow("empty stays") << "" << "" << "";
        QTest::newRow("no hour stays") << "x9:00" << "x9:00" << "x9:00";
    }
    void hourShifts()
    {
        QFETCH(QString, time);
        QFETCH(QString, forward);
        QFETCH(QString, back);
        QCOMPARE(hourForward(time), forward);
        QCOMPARE(hourBack(time), back);
    }

    // The time menu on two selected rows and an unselected current row: all three get the
    // time, TIME2 stays, the same two rows stay selected. An hour shift clears the selection
    // and never touches a date.
    void timeCommandsOnCurrentAndSelection()
    {
        CommandFixture f;
        QList<qint64> rows;
        for (int i = 0; i < 3; ++i)
            rows << f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TIME2, TASK) values ('2026-03-11', '2%1:30', '18:00', 'r%1')").arg(i + 1));
        f.list().gotoBookmark(rows[2]);
        TaskContext context = f.context();
        context.selected = {rows[0], rows[1]};
        SelectionAfter after = f.commands->run(QStringLiteral("Set Time"), context, [](TaskStore &s, const TaskContext &c) {
            return setTaskTime(s, c, QStringLiteral("07:05"));
        });
        QCOMPARE(after.selected, (std::vector<qint64>{rows[0], rows[1]}));
        for (const StoredTask &row : f.store->selectRows(QStringLiteral("select * from tasks"))) {
            QCOMPARE(row.record.time, QStringLiteral("07:05"));
            QCOMPARE(row.record.time2, QStringLiteral("18:00"));
        }
        f.store->runStatement(QStringLiteral("update tasks set TIME = '23:45'"));
        f.list().refresh();
        after = f.commands->run(QStringLiteral("Hour"), context, [](TaskStore &s, const TaskContext &c) {
            return shiftHour(s, c, true);
        });
        QVERIFY(after.selected.empty());
        for (const StoredTask &row : f.store->selectRows(QStringLiteral("select * from tasks"))) {
            QCOMPARE(row.record.time, QStringLiteral("00:45"));
            QCOMPARE(row.record.time2, QStringLiteral("19:00"));
            QCOMPARE(row.record.date, QDate(2026, 3, 11));
        }
    }

    // The day commands on the selection-or-current rows; the range is today .. tomorrow after.
    void dayCommands_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("date2");
        QTest::newRow("shift") << int(DayShift::Today) << QDate(2026, 3, 11) << QDate(2026, 3, 12);
        QTest::newRow("tomorrow") << int(DayShift::Tomorrow) << QDate(2026, 3, 12) << QDate(2026, 3, 13);
        QTest::newRow("back keeps the distance") << int(DayShift::Back) << QDate(2026, 2, 28) << QDate(2026, 3, 4);
        QTest::newRow("forward keeps the distance") << int(DayShift::Forward) << QDate(2026, 3, 2) << QDate(2026, 3, 6);
        QTest::newRow("set date") << int(DayShift::ToRange) << QDate(2026, 3, 20) << QDate(2026, 3, 21);
    }
    void dayCommands()
    {
        QFETCH(int, shift);
        QFETCH(QDate, date);
        QFETCH(QDate, date2);
        CommandFixture f;
        QList<qint64> rows;
        for (int i = 0; i < 4; ++i)
            rows << f.addRow(QStringLiteral("insert into tasks (DATE, DATE2, TIME, TASK) values ('2026-03-01', '2026-03-05', '0%1:00', 'r%1')").arg(i));
        f.list().gotoBookmark(rows[3]);
        TaskContext context = f.context();
        context.selected = {rows[0], rows[1], rows[2]};
        f.store->activeRange().set(QDate(2026, 3, 20), QDate(2026, 3, 21));
        const SelectionAfter after = f.commands->run(QStringLiteral("Day"), context, [shift](TaskStore &s, const TaskContext &c) {
            return shiftDays(s, c, DayShift(shift));
        });
        QVERIFY(after.selected.empty());
        for (const StoredTask &row : f.store->selectRows(QStringLiteral("select * from tasks order by TASK"))) {
            const bool selected = row.record.task != QLatin1String("r3");
            QCOMPARE(row.record.date, selected ? date : QDate(2026, 3, 1));
            QCOMPARE(row.record.date2, selected ? date2 : QDate(2026, 3, 5));
        }
        QCOMPARE(f.store->activeRange().start(), QDate(2026, 3, 11));
        QCOMPARE(f.store->activeRange().end(), QDate(2026, 3, 12));
    }

    // The duration menu: TIME2 and DATE2 from DATE + TIME, a result per row; a row without a
    // start time is left alone and the others are still done.
    void durations()
    {
        CommandFixture f;
        const qint64 late = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2004-03-05', '23:30', 'late')"));
        const qint64 noon = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2004-03-05', '12:00', 'noon')"));
        const qint64 none = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2004-03-05', '', 'none')"));
        TaskContext context = f.context();
        context.selected = {late, none, noon};
        const SelectionAfter after = f.commands->run(QStringLiteral("45 min"), context, [](TaskStore &s, const TaskContext &c) {
            return setFinalTime(s, c, 45);
        });
        QCOMPARE(after.messages.join(QLatin1Char('|')), QStringLiteral("00:15 06.03.04|12:45 05.03.04"));
        const auto record = [&](qint64 rowid) {
            return f.store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {rowid})[0].record;
        };
        QCOMPARE(record(late).time2, QStringLiteral("00:15"));
        QCOMPARE(record(late).date2, QDate(2004, 3, 6));
        QCOMPARE(record(noon).date2, QDate(2004, 3, 5));
        QCOMPARE(record(none).time2, QString());
    }

    // A duration is counted in minutes on the date and time as written, whatever the local
    // clocks do that night: the days the clocks change are days like the others.
    void durationsCountWrittenMinutes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("result"); // the row's result message: TIME2 DATE2

        QTest::newRow("clocks go forward") << "2026-03-29" << "01:30" << 60 << "02:30 29.03.26";
        QTest::newRow("into the skipped hour") << "2026-03-29" << "01:45" << 30 << "02:15 29.03.26";
        QTest::newRow("out of the skipped hour") << "2026-03-29" << "02:30" << 45 << "03:15 29.03.26";
        QTest::newRow("clocks go back") << "2026-10-25" << "02:30" << 30 << "03:00 25.10.26";
        QTest::newRow("across midnight") << "2026-03-10" << "23:30" << 45 << "00:15 11.03.26";
        QTest::newRow("across the year") << "2026-12-31" << "23:50" << 15 << "00:05 01.01.27";
        QTest::newRow("on the hour") << "2026-03-10" << "12:00" << 60 << "13:00 10.03.26";
    }
    void durationsCountWrittenMinutes()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(int, minutes);
        QFETCH(QString, result);

        const BerlinTime zone;

        CommandFixture f;
        const qint64 row = f.addRow(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('%1', '%2', 'r')").arg(date, time));
        const SelectionAfter after = f.commands->run(QStringLiteral("duration"), f.context(), [minutes](TaskStore &s, const TaskContext &c) {
            return setFinalTime(s, c, minutes);
        });
        QCOMPARE(after.messages, QStringList{result});
        const TaskRecord stored = f.store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {row})[0].record;
        QCOMPARE(stored.time2 + QLatin1Char(' ') + DmyDate::toText(stored.date2), result);
    }

    // A finish that moves with its start keeps the written minutes between them, whatever
    // the clocks did that night: 01:00 to 04:00 is three hours on the day clocks go forward.
    void finishKeepsWrittenMinutesOverAClockChange()
    {
        const BerlinTime zone;
        TaskRecord before;
        before.date = before.date2 = QDate(2026, 3, 29);
        before.time = QStringLiteral("01:00");
        before.time2 = QStringLiteral("04:00");
        TaskRecord moved = before;
        moved.time = QStringLiteral("05:00");
        QVERIFY(moved.keepFinishAfterStart(&before));
        QCOMPARE(moved.time2, QStringLiteral("08:00"));
        QCOMPARE(moved.date2, QDate(2026, 3, 29));
        // A start in the hour the clocks skip is a start all the same.
        TaskRecord skipped = before;
        skipped.time = QStringLiteral("02:30");
        skipped.time2 = QStringLiteral("02:00");
        QVERIFY(skipped.keepFinishAfterStart(nullptr));
        QCOMPARE(skipped.time2, QStringLiteral("02:30"));
    }

    // The start moves to now, past the finish: the finish moves with it, keeping the
    // duration the task had (8 days 10 hours).
    void shiftAtTheMomentMovesAFinishItPasses()
    {
        CommandFixture f;
        f.addRow(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK) values ('2026-03-01', '08:00', '2026-03-09', '18:00', 'r')"));
        f.commands->run(QStringLiteral("Now"), f.context(), shiftAtTheMoment);
        const TaskRecord row = f.store->selectRows(QStringLiteral("select * from tasks"))[0].record;
        QCOMPARE(row.time, QStringLiteral("14:30"));
        QCOMPARE(row.date, QDate(2026, 3, 11));
        QCOMPARE(row.time2, QStringLiteral("00:30"));
        QCOMPARE(row.date2, QDate(2026, 3, 20));
    }

    void timeMenuHasTwelveEntriesAnHour()
    {
        const QStringList seven = timeMenuEntries(7);
        QCOMPARE(seven.size(), 12);
        QCOMPARE(seven.first(), QStringLiteral("07:00"));
        QCOMPARE(seven[1], QStringLiteral("07:05"));
        QCOMPARE(timeMenuEntries(22).last(), QStringLiteral("22:55"));
    }
};

QTEST_GUILESS_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"
