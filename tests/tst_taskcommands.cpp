#include "sqlitefile.h"
#include "storefixture.h"

#include "store/storeerror.h"
#include "taskops/createedit.h"
#include "taskops/taskcommands.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>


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
    qint64 addRow(const QString &sql)
    {
        store->runStatement(sql);
        openAllTasks();
        list().last();
        return list().bookmark();
    }
    std::unique_ptr<TaskCommands> commands;
};

} // namespace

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
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.commands->history().undoText(), QStringLiteral("Insert Task"));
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
};

QTEST_GUILESS_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"
