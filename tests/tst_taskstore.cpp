/*
 * Qt Test cases for TaskStore and the TaskList it feeds: the tables and reference rows created on
 * opening, repair of files lacking tables or columns, the text comparison rules bulk statements
 * use, the hooks that fill and arm rows on insert and post, cursor and edit states, refresh after
 * writes from any connection, and behaviour on damaged files or a killed writer. Most tests open a
 * StoreFixture with its fake clock and prompter; SqliteFile helpers prepare, alter or damage a
 * closed file before the store opens it. Messages are counted through QSignalSpy on the store's
 * notice and readFailed signals and through the prompter's recorded errors.
 */
#include "sqlitefile.h"
#include "storefixture.h"

#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/rowidprefetch.h"
#include "store/schema.h"
#include "store/storeerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <csignal>

class TestTaskStore : public QObject
{
    Q_OBJECT

private:
    static QStringList columnsOf(QSqlDatabase db, const QString &table)
    {
        QStringList cols;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            cols << q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
        return cols;
    }

    // Value of the first column of the first row, or an invalid QVariant when the statement fails
    // or returns no row.
    static QVariant scalar(QSqlDatabase db, const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private slots:
    void createsTablesWithReferenceRows()
    {
        StoreFixture f;
        QVERIFY(f.open());
        // The store places its file at Data/vexilor.db under the program folder.
        QVERIFY(QFile::exists(f.folder + QStringLiteral("Data/vexilor.db")));
        QSqlDatabase db = f.store->database();
        for (const QString &table : Schema::tableNames())
            QVERIFY2(db.tables().contains(table), qPrintable(table));
        // The full column list, in order, with declared types.
        QCOMPARE(columnsOf(db, QStringLiteral("tasks")),
                 (QStringList{"DATE TEXT", "TIME TEXT", "DATE2 TEXT", "TIME2 TEXT", "DURATION REAL",
                              "TASK TEXT", "PROCENT REAL", "REMINDFLAG TEXT", "DOFLAG TEXT",
                              "PROJECT TEXT", "COMMENT TEXT", "COST REAL", "DOERKEY TEXT",
                              "STATEKEY TEXT", "PRIOR_KEY TEXT", "TYPEKEY TEXT"}));
        QCOMPARE(columnsOf(db, QStringLiteral("clipbrd")).last(), QStringLiteral("KEY TEXT"));
        QCOMPARE(columnsOf(db, QStringLiteral("en_type")),
                 (QStringList{"KEY TEXT", "NAME TEXT", "MARK TEXT"}));

        QCOMPARE(f.store->typeKeyQ().rows().size(), 46);
        QCOMPARE(f.store->typeKeyQ().mark(TypeKey::Reminder), QStringLiteral("<!>"));
        // Keys are ten characters with the number right-aligned, so type 19 is "        19".
        QCOMPARE(f.store->typeKeyQ().mark(QStringLiteral("        19")), QStringLiteral("~>"));
        QCOMPARE(f.store->stateKeyQ().name(StateKey::AtWork), QStringLiteral("AtWork"));
        QCOMPARE(f.store->priorityKeyQ().name(PriorKey::Highest), QStringLiteral("!!!"));
        QCOMPARE(f.store->priorityKeyQ().name(PriorKey::Hi), QStringLiteral("#1"));
        // A bare "1" is not a key in that form and has no name.
        QCOMPARE(f.store->priorityKeyQ().name(QStringLiteral("1")), QString());
        // Reference tables are read ordered by name.
        const auto &states = f.store->stateKeyQ().rows();
        QVERIFY(std::is_sorted(states.begin(), states.end(),
                               [](const auto &a, const auto &b) { return a.name < b.name; }));

        // Language 1 switches the reference lookups to the Russian rows.
        f.store->setReferenceLanguage(1);
        f.store->switchReferenceTables();
        QCOMPARE(f.store->stateKeyQ().name(StateKey::Done), QStringLiteral("Сделано"));
        QCOMPARE(f.store->typeKeyQ().mark(TypeKey::Log), QStringLiteral("log"));
    }

    void everyTypeKeyTheLogicUsesHasARow()
    {
        // Shipped rows come from the schema itself, not from an opened file.
        const auto rows = Schema::shippedRows(QStringLiteral("en_type"));
        QStringList keys;
        for (const auto &r : rows) {
            keys << r.key;
            // Every type needs a mark of one to three characters.
            QVERIFY2(!r.mark.isEmpty() && r.mark.size() <= 3, qPrintable(r.name));
        }
        // Each type number 1 to 46 must have a row in the ten-character key form.
        for (int n = 1; n <= 46; ++n)
            QVERIFY(keys.contains(RefKey::fromNumber(n)));
        QCOMPARE(Schema::shippedRows(QStringLiteral("ru_type")).size(), 46);
    }

    // The bulk statements rely on text columns ignoring trailing blanks, not leading ones.
    void rtrimComparisons_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<bool>("equal");
        // TIME stored with trailing blanks still equals "14:30".
        QTest::newRow("time padded") << "TIME" << "14:30   " << "14:30" << true;
        // In STATEKEY an empty value and ten blanks compare equal.
        QTest::newRow("empty vs ten blanks") << "STATEKEY" << "" << "          " << true;
        // A bare "1" differs from the stored "         1", since leading blanks are not ignored.
        QTest::newRow("bare key") << "STATEKEY" << "         1" << "1" << false;
        QTest::newRow("key") << "STATEKEY" << "         1" << "         1" << true;
        // Comparisons keep case: "Home" is not "home".
        QTest::newRow("case counts") << "PROJECT" << "Home" << "home" << false;
    }
    void rtrimComparisons()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, literal);
        QFETCH(bool, equal);
        StoreFixture f;
        QVERIFY(f.open());
        QSqlQuery q(f.store->database());
        // The column name goes into the statement text; only the fixed names of the data rows are
        // used.
        QVERIFY(q.prepare(QStringLiteral("insert into tasks (%1) values (?)").arg(column)));
        q.addBindValue(stored);
        QVERIFY(q.exec());
        const int n = f.store->selectRows(
            QStringLiteral("select * from tasks where %1 = '%2'").arg(column, literal)).size();
        // One row exists, so the select returns it exactly when the values count as equal.
        QCOMPARE(n == 1, equal);
        // The delete by <> is the mirror check: it removes the row, and reports 1, only when the
        // values differ.
        QCOMPARE(f.store->runStatement(
                     QStringLiteral("delete from tasks where %1 <> '%2'").arg(column, literal)),
                 equal ? 0 : 1);
    }

    void insertHookTakesRangeAndTime()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        // Counts changes of the active range, both from the set below and from the insert.
        QSignalSpy rangeSpy(&f.store->activeRange(), &ActiveRange::changed);
        f.store->activeRange().set(QDate(2026, 3, 10), QDate(2026, 3, 12));
        // Insert fills Date and Date2 from the range, and both times from the fake clock's current
        // minute, 14:30.
        f.list().insert();
        QVERIFY(f.list().isEditing());
        QCOMPARE(f.list().value(TaskField::Date).toDate(), QDate(2026, 3, 10));
        QCOMPARE(f.list().value(TaskField::Date2).toDate(), QDate(2026, 3, 12));
        QCOMPARE(f.list().text(TaskField::Time), QStringLiteral("14:30"));
        QCOMPARE(f.list().text(TaskField::Time2), QStringLiteral("14:30"));
        // Posted at once, in the current minute: no reminder is armed.
        QCOMPARE(f.list().text(TaskField::RemindFlag), QString());
        // The new row is already in the table before the test posts anything.
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks")).size(), size_t(1));
        // After the insert the range starts at 03-11 while its end stays, hence at least two
        // change signals.
        QCOMPARE(f.store->activeRange().start(), QDate(2026, 3, 11));
        QCOMPARE(f.store->activeRange().end(), QDate(2026, 3, 12));
        QVERIFY(rangeSpy.count() >= 2);

        f.list().setText(TaskField::Task, QStringLiteral("Call the bank"));
        f.list().post();
        const auto rows = f.store->selectRows(QStringLiteral("select * from tasks"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].record.task, QStringLiteral("Call the bank"));
        // The posted row keeps the 03-10 date the insert gave it, though the range start moved.
        QCOMPARE(rows[0].record.date, QDate(2026, 3, 10));
    }

    void pendingTimeServesOneInsert()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        // The pending time is taken by the next insert instead of the clock's minute and then
        // cleared.
        f.store->setPendingTime(QStringLiteral("09:00"));
        f.list().insert();
        QCOMPARE(f.list().text(TaskField::Time), QStringLiteral("09:00"));
        QCOMPARE(f.list().text(TaskField::Time2), QStringLiteral("09:00"));
        QCOMPARE(f.store->pendingTime(), QString());
        // Another minute than now, with automatic reminders on: armed.
        QCOMPARE(f.list().text(TaskField::RemindFlag), QStringLiteral("+"));
        f.list().post();
        f.list().insert();
        // The pending time served one insert only; the next one uses the clock again.
        QCOMPARE(f.list().text(TaskField::Time), QStringLiteral("14:30"));
    }

    void preSaveHookArming_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("flagBefore");
        QTest::addColumn<bool>("autoRemind");
        QTest::addColumn<QString>("flagAfter");
        // Each row sets priority, time and remind flag before post and gives the flag post leaves.
        // Away from the current minute 14:30, Highest and Hi turn a fired "!" back into "+",
        // Middle keeps it, and with automatic reminders on an empty flag becomes "+"; at the
        // current minute, even padded with blanks, the flag is left alone; with automatic
        // reminders off Low stays empty while Highest still arms; a bare "1" counts as no
        // priority.
        QTest::newRow("highest re-arms fired") << PriorKey::Highest << "16:00" << "!" << true << "+";
        QTest::newRow("hi re-arms fired") << PriorKey::Hi << "16:00" << "!" << true << "+";
        QTest::newRow("middle keeps fired") << PriorKey::Middle << "16:00" << "!" << true << "!";
        QTest::newRow("none arms empty") << QString() << "16:00" << "" << true << "+";
        QTest::newRow("current minute unchanged") << PriorKey::Highest << "14:30" << "!" << true << "!";
        QTest::newRow("current minute padded") << QString() << "14:30   " << "" << true << "";
        QTest::newRow("auto off, low stays") << PriorKey::Low << "16:00" << "" << false << "";
        QTest::newRow("auto off, highest arms") << PriorKey::Highest << "16:00" << "" << false << "+";
        QTest::newRow("bare key is no priority") << "1" << "16:00" << "!" << true << "!";
    }
    void preSaveHookArming()
    {
        QFETCH(QString, priority);
        QFETCH(QString, time);
        QFETCH(QString, flagBefore);
        QFETCH(bool, autoRemind);
        QFETCH(QString, flagAfter);
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        f.store->setAutoRemind(autoRemind);
        f.list().insert();
        f.list().setText(TaskField::PriorKey, priority);
        f.list().setText(TaskField::Time, time);
        f.list().setText(TaskField::RemindFlag, flagBefore);
        f.list().post();
        QCOMPARE(f.list().text(TaskField::RemindFlag), flagAfter);
    }

    void valuesAreCutToColumnWidths()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        f.list().insert();
        // 200 characters are cut to the 180 the task column holds.
        f.list().setText(TaskField::Task, QString(200, QLatin1Char('x')));
        f.list().setText(TaskField::Project, QStringLiteral("A project name that is too long"));
        f.list().setText(TaskField::RemindFlag, QStringLiteral("+!"));
        f.list().post();
        const auto row = f.store->selectRows(QStringLiteral("select * from tasks"))[0].record;
        QCOMPARE(row.task.size(), 180);
        // The project is cut to 20 characters, trailing blank included.
        QCOMPARE(row.project, QStringLiteral("A project name that "));
        // After the post the list shows the cut value, not what was typed.
        QCOMPARE(f.list().text(TaskField::Project), row.project);
    }

    void cursorAndEditing()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        QVERIFY(f.list().isEmpty());
        // last() on an empty list does nothing and throws nothing.
        f.list().last(); // harmless on an empty list
        // Edit on an empty list inserts (and the insert hook runs).
        f.list().edit();
        QCOMPARE(f.list().state(), TaskList::State::Edit);
        // The inserted row counts at once.
        QCOMPARE(f.list().count(), 1);
        f.list().setText(TaskField::Task, QStringLiteral("first"));
        f.list().post();
        // The bookmark is the row's rowid, positive once the row is posted.
        const qint64 first = f.list().bookmark();
        QVERIFY(first > 0);

        // Each pass goes to the last row, "first", and inserts before it: [first] becomes [second,
        // first], then [second, third, first].
        for (const char *text : {"second", "third"}) {
            f.list().last();
            f.list().insert();
            f.list().setText(TaskField::Task, QString::fromLatin1(text));
            f.list().post();
        }
        QCOMPARE(f.list().count(), 3);
        // Insert puts the new row before the current one.
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("second"));
        QCOMPARE(f.list().recordAt(1).task, QStringLiteral("third"));
        QCOMPARE(f.list().recordAt(2).task, QStringLiteral("first"));

        // Cancel drops the edits, not the row.
        QVERIFY(f.list().gotoBookmark(first));
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("changed"));
        // Cancel restores the stored text; the row itself stays.
        f.list().cancel();
        QCOMPARE(f.list().text(TaskField::Task), QStringLiteral("first"));

        // Moving while editing posts first.
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("first, edited"));
        f.list().first();
        QVERIFY(!f.list().isEditing());
        // The edit reached the table because moving posted it.
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks where Task = 'first, edited'")).size(), size_t(1));

        // Refresh reads the table's order and keeps the cursor on the same row.
        QVERIFY(f.list().gotoBookmark(first));
        f.list().refresh();
        QCOMPARE(f.list().bookmark(), first);
        QCOMPARE(f.list().text(TaskField::Task), QStringLiteral("first, edited"));

        // Remove deletes the row from the table, not only from the list.
        f.list().remove();
        QCOMPARE(f.list().count(), 2);
        QVERIFY(!f.list().gotoBookmark(first));
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks")).size(), size_t(2));

        // EOF and BOF as the command loops expect them.
        f.list().first();
        QVERIFY(f.list().bof());
        f.list().next();
        f.list().next();
        QVERIFY(f.list().eof());
        // Stepping past the last row sets eof while the index stays on that last row, 1.
        QCOMPARE(f.list().currentIndex(), 1);
    }

    void statementsChangeRowsThenRefresh()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        // Odd rows get Done and even rows ten blanks, 75 of each.
        for (int i = 0; i < 150; ++i) { // more than one page of rows
            f.list().insert();
            f.list().setText(TaskField::Task, QStringLiteral("task %1").arg(i));
            f.list().setText(TaskField::StateKey, i % 2 ? StateKey::Done : QString(10, QLatin1Char(' ')));
            f.list().post();
        }
        // Rows without state: empty or ten blanks.
        const int changed = f.store->runStatement(
            QStringLiteral("update tasks set StateKey = :d0 where StateKey = '' or StateKey = '          '"),
            {StateKey::Delayed});
        // The condition names both the empty and the ten-blank form; all 75 blank rows change.
        QCOMPARE(changed, 75);
        f.list().refresh();
        int delayed = 0;
        for (int i = 0; i < f.list().count(); ++i)
            delayed += f.list().recordAt(i).stateKey == StateKey::Delayed;
        // A statement changes the table only; the list shows it after a refresh.
        QCOMPARE(delayed, 75);

        auto rows = f.store->selectRows(QStringLiteral("select * from tasks where Task = :d0"),
                                        {QStringLiteral("task 7")});
        QCOMPARE(rows.size(), size_t(1));
        rows[0].record.remindFlag = QStringLiteral("!");
        // postRow writes the changed record back to the row with its rowid.
        f.store->postRow(QStringLiteral("tasks"), rows[0]);
        f.list().refresh();
        // indexOfRowid maps the rowid to the row's place in the list.
        const int index = f.list().indexOfRowid(rows[0].rowid);
        QCOMPARE(f.list().recordAt(index).remindFlag, QStringLiteral("!"));
    }

    // The list skips rereading a file nothing has written to since; every kind of write must
    // still show: this connection's statements, another connection's, and a rolled-back one.
    void refreshShowsWritesFromAnyConnection()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        f.list().insert();
        f.list().setText(TaskField::Task, QStringLiteral("mine"));
        f.list().post();
        f.list().refresh();
        QCOMPARE(f.list().count(), 1);

        {
            // A second connection on the same file, closed and removed before the refresh.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(f.store->databasePath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("insert into tasks (Date, Task) values ('2026-03-11', 'theirs')")));
            QVERIFY(q.exec(QStringLiteral("update tasks set Task = 'changed' where Task = 'mine'")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        f.list().refresh();
        // The refresh shows both the other connection's insert and its update of "mine".
        QCOMPARE(f.list().count(), 2);
        QStringList texts;
        for (int i = 0; i < f.list().count(); ++i)
            texts << f.list().recordAt(i).task;
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("changed"), QStringLiteral("theirs")}));

        // Reopening an unchanged list keeps its rows and puts the cursor on the first.
        f.list().last();
        // Reopening with nothing written keeps the two rows and moves the cursor from the last to
        // the first.
        f.list().open();
        QCOMPARE(f.list().count(), 2);
        QCOMPARE(f.list().currentIndex(), 0);

        QSqlDatabase db = f.store->database();
        QVERIFY(db.transaction());
        f.store->runStatement(QStringLiteral("delete from tasks"));
        // The delete is rolled back, so the refresh must still show both rows.
        QVERIFY(db.rollback());
        f.list().refresh();
        QCOMPARE(f.list().count(), 2);
        // A delete of this connection, committed at once, shows after the next refresh.
        f.store->runStatement(QStringLiteral("delete from tasks where Task = :d0"), {QStringLiteral("theirs")});
        f.list().refresh();
        QCOMPARE(f.list().count(), 1);
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("changed"));
    }

    void suspensionIsNestable()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        QSignalSpy resets(&f.list(), &TaskList::reset);
        QSignalSpy inserted(&f.list(), &TaskList::rowInserted);
        {
            // The list stays suspended until the outermost suspender ends.
            ControlsSuspender outer(f.list());
            {
                ControlsSuspender inner(f.list());
                f.list().insert();
                f.list().post();
            }
            // The inner suspender has ended, but the outer one still holds the controls off.
            QVERIFY(f.list().controlsDisabled());
            QCOMPARE(resets.count(), 0);
        }
        // No per-row signal was sent for the insert made while suspended.
        QCOMPARE(inserted.count(), 0);
        // Ending the outer suspension sends one reset in place of the changes it held back.
        QCOMPARE(resets.count(), 1);
        f.list().insert();
        // Unsuspended, an insert signals as usual.
        QCOMPARE(inserted.count(), 1);
    }

    void displayFieldsComeFromReferenceTables()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        f.list().insert();
        f.list().setText(TaskField::TypeKey, TypeKey::Log);
        f.list().setText(TaskField::StateKey, StateKey::AtWork);
        f.list().setText(TaskField::PriorKey, PriorKey::Hi);
        f.list().post();
        // Type, state and priority names and marks are looked up from the keys stored in the row.
        QCOMPARE(f.list().displayValue(DisplayField::TypeMark), QStringLiteral("log"));
        QCOMPARE(f.list().displayValue(DisplayField::TypeName), QStringLiteral("Log"));
        QCOMPARE(f.list().displayValue(DisplayField::StateName), QStringLiteral("AtWork"));
        QCOMPARE(f.list().displayValue(DisplayField::PriorityName), QStringLiteral("#1"));
        f.list().edit();
        // Display values follow the edited key at once; an unknown key gives an empty mark.
        f.list().setText(TaskField::TypeKey, QStringLiteral("        99"));
        QCOMPARE(f.list().displayValue(DisplayField::TypeMark), QString());
    }

    void damagedDatabaseIsNeverReplaced()
    {
        StoreFixture f;
        QDir().mkpath(f.folder + QStringLiteral("Data"));
        const QString path = f.folder + QStringLiteral("Data/vexilor.db");
        // 36 bytes repeated 200 times: 7200 bytes that are not an SQLite file.
        const QByteArray garbage = QByteArray("not a database, but somebody's file ").repeated(200);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        QVERIFY(!f.open());
        // One error through the prompter; the message starts with the fixed text the store uses.
        QCOMPARE(f.prompter.errors.size(), 1);
        QVERIFY(f.prompter.errors[0].startsWith(QStringLiteral("Can not open Database on 1 time ")));
        QVERIFY(!f.list().isOpen());
        // A list that never opened refuses to insert with a StoreError.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.list().insert());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's bytes are exactly as written: opening neither replaced nor repaired it.
        QCOMPARE(file.readAll(), garbage);
    }

    // A table that lost a column (a hand edit, an older file) gets it back, empty, and the
    // list reads every row of it.
    void missingColumnIsAdded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Cases cover a plain and an indexed task column, a number column, a clipbrd key and a
        // reference-table mark.
        QTest::newRow("tasks text") << "tasks" << "PROJECT";
        QTest::newRow("tasks indexed") << "tasks" << "TYPEKEY";
        QTest::newRow("tasks number") << "tasks" << "PROCENT";
        QTest::newRow("clipboard key") << "clipbrd" << "KEY";
        QTest::newRow("type mark") << "en_type" << "MARK";
    }
    void missingColumnIsAdded()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        StoreFixture f;
        // makeClosedFile gives the path of a task file the store does not hold open, so the
        // helpers can change it directly.
        const QString path = f.makeClosedFile();
        QVERIFY(!path.isEmpty());
        QVERIFY(SqliteFile::addTasks(path, 3, f.clock.today()));
        QVERIFY(SqliteFile::dropColumn(path, table, column));

        QSignalSpy notices(f.store.get(), &TaskStore::notice);
        QVERIFY(f.open());
        QVERIFY(f.prompter.errors.isEmpty());
        // A task table rebuilt without a column has lost its search index too, which is
        // built anew and said in a line of its own.
        QCOMPARE(notices.size(), table == QLatin1String("tasks") ? 2 : 1);
        const QString notice = notices[0][0].toString();
        // The first notice names the table.column added and the file.
        QVERIFY2(notice.contains(table + QLatin1Char('.') + column) && notice.contains(QStringLiteral("vexilor.db")),
                 qPrintable(notice));
        if (notices.size() == 2)
            QVERIFY(notices[1][0].toString().contains(QStringLiteral("search index")));
        f.openAllTasks();
        QCOMPARE(f.list().count(), 3);
        // The row order survives the repair: "task 2" is still third.
        QCOMPARE(f.list().recordAt(2).task, QStringLiteral("task 2"));
        // Losing the mark column leaves the 46 type rows in place.
        QCOMPARE(f.store->typeKeyQ().rows().size(), 46);
        // The next opening finds nothing to add.
        f.store->disconnect();
        notices.clear();
        QVERIFY(f.open());
        // A repaired file opens without notices.
        QVERIFY(notices.isEmpty());
    }

    // A table that exists but cannot take the column it lacks is refused with a message,
    // and nothing in the file is changed.
    void tableThatCannotTakeAColumnIsRefused()
    {
        StoreFixture f;
        const QString path = f.folder + QStringLiteral("Data/vexilor.db");
        QVERIFY(QDir().mkpath(f.folder + QStringLiteral("Data")));
        // tasks exists as an FTS5 virtual table of three columns, which cannot take the missing
        // ones.
        QVERIFY(SqliteFile::with(path, [](QSqlDatabase &db) {
            return SqliteFile::exec(db, QStringLiteral("create virtual table tasks using fts5(DATE, TIME, TASK)"));
        }));
        // Opening fails with a single error through the prompter.
        QVERIFY(!f.open());
        QCOMPARE(f.prompter.errors.size(), 1);
        const QString error = f.prompter.errors[0];
        QVERIFY2(error.contains(QStringLiteral("vexilor.db")) && error.contains(QStringLiteral("tasks"))
                     && error.contains(QStringLiteral("cannot be added")),
                 qPrintable(error));
        QVERIFY(!f.list().isOpen());
        QStringList tables;
        QVERIFY(SqliteFile::with(path, [&](QSqlDatabase &db) {
            tables = db.tables();
            return true;
        }));
        // clipbrd and priority would have been created had opening gone on; their absence shows it
        // stopped at the refusal.
        QVERIFY2(!tables.contains(QStringLiteral("clipbrd")) && !tables.contains(QStringLiteral("priority")),
                 qPrintable(tables.join(QLatin1Char(' '))));
    }

    // What opening did to a file that was not a complete task database is told.
    void openingTellsWhatItCreated_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("notice");
        // "none" leaves no file at all, "empty" makes a zero-length file, and "drop ..." removes
        // one table from a complete file.
        QTest::newRow("no file") << "none" << "not found: a new one was created";
        QTest::newRow("zero-length file") << "empty" << "was an empty file: its tables were created";
        QTest::newRow("one table lost") << "drop ru_event" << "lacked the tables ru_event: they were created";
    }
    void openingTellsWhatItCreated()
    {
        QFETCH(QString, setup);
        QFETCH(QString, notice);
        StoreFixture f;
        const QString path = f.folder + QStringLiteral("Data/vexilor.db");
        if (setup == QLatin1String("empty")) {
            QVERIFY(QDir().mkpath(f.folder + QStringLiteral("Data")));
            QFile file(path);
            // Opening for writing is enough to create the empty file.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setup.startsWith(QLatin1String("drop "))) {
            // A first opening builds a complete file, which the store lets go of before the table
            // is dropped through a separate connection.
            QVERIFY(f.open());
            f.store->disconnect();
            QVERIFY(SqliteFile::with(path, [&](QSqlDatabase &db) {
                return SqliteFile::exec(db, QStringLiteral("drop table ") + setup.mid(5));
            }));
        }
        QSignalSpy notices(f.store.get(), &TaskStore::notice);
        QVERIFY(f.open());
        // Exactly one notice, naming what was created.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0][0].toString().contains(notice), qPrintable(notices[0][0].toString()));
        for (const QString &table : Schema::tableNames())
            QVERIFY(f.store->database().tables().contains(table));
        // Reference rows are filled in as well, not only the tables.
        QCOMPARE(f.store->stateKeyQ().rows().isEmpty(), false);
    }

    // A damaged page of the table: its rows read empty, are marked, cannot be edited or
    // written back, and the failure is said once; every other row works as before.
    void damagedRowsReadEmptyAndAreNeverWritten()
    {
        StoreFixture f;
        const QString path = f.makeClosedFile();
        QVERIFY(!path.isEmpty());
        const int count = 600;
        // The file gets 600 rows before a leaf page of tasks is damaged.
        QVERIFY(SqliteFile::addTasks(path, count, f.clock.today()));
        QVERIFY(SqliteFile::damageLeafPage(path, QStringLiteral("tasks"), 20));

        QVERIFY(f.open());
        QSignalSpy failures(f.store.get(), &TaskStore::readFailed);
        f.openAllTasks();
        // All 600 rows are listed, readable or not.
        QCOMPARE(f.list().count(), count); // the index is intact
        int unreadable = 0, firstUnreadable = -1, firstReadable = -1;
        for (int i = 0; i < count; ++i) {
            const TaskRecord r = f.list().recordAt(i);
            if (f.list().isUnreadable(i)) {
                // An unreadable row reads as an empty TaskRecord.
                QCOMPARE(r, TaskRecord());
                if (unreadable++ == 0)
                    firstUnreadable = i;
            } else {
                QCOMPARE(r.task, QStringLiteral("task %1").arg(i));
                // firstReadable is the first readable row after the first unreadable one, a row
                // past the damage on which editing is tried.
                if (firstReadable < 0 && firstUnreadable >= 0)
                    firstReadable = i;
            }
        }
        // Only the rows on the damaged page, not the whole page of the cache around them.
        QVERIFY2(unreadable > 0 && unreadable < 20, qPrintable(QString::number(unreadable)));
        QCOMPARE(failures.size(), 1);
        // The message names the file by its native path.
        QVERIFY2(failures[0][0].toString().contains(QDir::toNativeSeparators(path)),
                 qPrintable(failures[0][0].toString()));

        f.list().setCurrentIndex(firstUnreadable);
        // Editing an unreadable row throws, leaves the list browsing and keeps the row marked.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.list().edit());
        QCOMPARE(f.list().state(), TaskList::State::Browse);
        QVERIFY(f.list().isUnreadable(firstUnreadable));

        f.list().setCurrentIndex(firstReadable);
        f.list().edit();
        f.list().setText(TaskField::Comment, QStringLiteral("still editable"));
        f.list().post();
        f.list().refresh();
        QCOMPARE(f.list().recordAt(firstReadable).comment, QStringLiteral("still editable"));
        QCOMPARE(failures.size(), 1); // said once, also after the refresh

        // A one-off statement never takes a partial answer for the whole.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.store->selectRows(QStringLiteral("select * from tasks")));
    }

    // A damaged page of the index the list reads its rows by: the rows read until then are
    // the list, and the failure is said.
    void damagedIndexKeepsTheRowsRead()
    {
        StoreFixture f;
        const QString path = f.makeClosedFile();
        QVERIFY(!path.isEmpty());
        const int count = 3000;
        QVERIFY(SqliteFile::addTasks(path, count, f.clock.today()));
        QVERIFY(SqliteFile::damageLeafPage(path, QStringLiteral("tasks_list_order"), 2));

        QVERIFY(f.open());
        QSignalSpy failures(f.store.get(), &TaskStore::readFailed);
        f.openAllTasks();
        QVERIFY(f.list().isOpen());
        QVERIFY2(f.list().count() > 0 && f.list().count() < count, qPrintable(QString::number(f.list().count())));
        QCOMPARE(failures.size(), 1);
        // The rows read before the damage are kept, starting with "task 0".
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("task 0"));
    }

    // Rows read ahead on a connection of their own stand in for the list's read only while
    // they are what that read would give: the same statement, and nothing written since,
    // committed or still pending on the list's connection.
    void rowsReadAheadStandInOnlyForAnUnchangedFile_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("used");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("another statement") << "statement" << false;
        QTest::newRow("a write of the list's connection") << "write" << false;
        QTest::newRow("a write of another connection") << "other" << false;
        QTest::newRow("a write not yet committed") << "pending" << false;
    }

    void rowsReadAheadStandInOnlyForAnUnchangedFile()
    {
        QFETCH(QString, between);
        QFETCH(bool, used);
        StoreFixture f;
        const QString path = f.makeClosedFile();
        QVERIFY(SqliteFile::addTasks(path, 40, f.clock.today()));
        const QString sql = QStringLiteral("select * from tasks order by Date, Time");
        // RowidPrefetch reads the rowids of a statement on its own connection; for "statement" it
        // reads a different order than the list will ask for.
        RowidPrefetch prefetch;
        prefetch.start(path, TaskList::rowidStatementFor(
                                 between == QLatin1String("statement") ? sql + QStringLiteral(" desc") : sql));
        // take() hands over what was read, or nothing.
        std::optional<PrefetchedRowids> ahead = prefetch.take();
        QVERIFY(ahead);
        QCOMPARE(ahead->rowids.size(), size_t(40));
        // One row fewer than the file has: the list's count tells whose rows it shows.
        ahead->rowids.pop_back();

        QVERIFY(f.open());
        QSqlDatabase db = f.store->database();
        const QString insert = QStringLiteral("insert into tasks (Date, Time, Task) values ('2026-03-11', '23:59', 'new')");
        if (between == QLatin1String("write"))
            f.store->runStatement(insert);
        if (between == QLatin1String("other"))
            QVERIFY(SqliteFile::addTasks(path, 1, f.clock.today()));
        if (between == QLatin1String("pending")) {
            QVERIFY(db.transaction());
            f.store->runStatement(insert);
        }
        // Rowids are offered after the statement is set and before open, which decides whether
        // they stand in.
        f.list().setStatement(sql);
        f.list().offerRowids(std::move(*ahead));
        f.list().open();
        // 39 means the offered rowids were used; otherwise the list read the file itself: 40 rows,
        // or 41 when a row was added on any connection, including the uncommitted one this
        // connection sees.
        QCOMPARE(f.list().count(), used ? 39 : between.isEmpty() || between == QLatin1String("statement") ? 40 : 41);
        // Rolled back only after open, so the list read while the insert was pending.
        if (between == QLatin1String("pending"))
            QVERIFY(db.rollback());
        // Read or taken, the rows show and refresh like any others.
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("task 0"));
        f.store->runStatement(QStringLiteral("delete from tasks where Task = 'task 0'"));
        f.list().refresh();
        // After the delete and refresh the list rereads, whichever way its rows first came.
        QCOMPARE(f.list().recordAt(0).task, QStringLiteral("task 1"));
    }

    // Reading ahead wants a task file in WAL mode that reads whole; otherwise the list reads
    // the file itself.
    void readingAheadNeedsAWholeWalFile_data()
    {
        QTest::addColumn<QString>("file");
        // Each case gives a file that reading ahead must refuse.
        QTest::newRow("missing") << "missing";
        QTest::newRow("rollback journal") << "rollback";
        QTest::newRow("damaged index") << "damaged";
        QTest::newRow("not a database") << "text";
    }

    void readingAheadNeedsAWholeWalFile()
    {
        QFETCH(QString, file);
        StoreFixture f;
        QString path = f.makeClosedFile();
        QVERIFY(SqliteFile::addTasks(path, 3000, f.clock.today()));
        // ".none" points at a path with no file.
        if (file == QLatin1String("missing"))
            path += QStringLiteral(".none");
        // Switches the file from WAL to the rollback journal.
        if (file == QLatin1String("rollback"))
            QVERIFY(SqliteFile::with(path, [](QSqlDatabase &db) { return SqliteFile::exec(db, QStringLiteral("PRAGMA journal_mode = DELETE")); }));
        if (file == QLatin1String("damaged"))
            QVERIFY(SqliteFile::damageLeafPage(path, QStringLiteral("tasks_list_order"), 2));
        if (file == QLatin1String("text")) {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 4096 bytes of 'x' replace the database.
            QVERIFY(text.write(QByteArray(4096, 'x')) == 4096);
        }
        RowidPrefetch prefetch;
        prefetch.start(path, TaskList::rowidStatementFor(QStringLiteral("select * from tasks order by Date, Time")));
        // Nothing is read ahead, and asking again still gives nothing.
        QVERIFY(!prefetch.take());
        QVERIFY(!prefetch.take());
    }

    // A child process posts (or is halfway through a task command) and is killed: a posted
    // row is in the file, a command cut short is not there at all.
    void killedWriterLeavesWholeChanges_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QByteArray>("reported");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("posted row") << "survives a crash" << QByteArray("posted") << QStringList{"survives a crash"};
        QTest::newRow("command cut short") << "--half-command" << QByteArray("half") << QStringList{};
    }
    void killedWriterLeavesWholeChanges()
    {
        QFETCH(QString, task);
        QFETCH(QByteArray, reported);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QProcess child;
        // The child gets the folder and the task text; the data row's report word is what it
        // prints once it has reached the point at which it is killed.
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/helper_store_child"), {folder, task});
        QVERIFY(child.waitForStarted());
        // Up to 20 seconds for the child's report.
        QVERIFY(child.waitForReadyRead(20000));
        QCOMPARE(child.readAllStandardOutput().trimmed(), reported);
        ::kill(pid_t(child.processId()), SIGKILL);
        // SIGKILL gives the child no chance to finish or close its file.
        QVERIFY(child.waitForFinished());

        FakeClock clock;
        // A fresh store with its own fake clock opens the folder the child left.
        TaskStore store(clock);
        store.setProgramFolder(folder);
        // Opening after the kill must not throw.
        QVERIFY_THROWS_NO_EXCEPTION(store.openStore());
        QStringList found;
        for (const StoredTask &row : store.selectRows(QStringLiteral("select * from tasks")))
            found << row.record.task;
        // Exactly the posted row, or no row at all after the cut-short command.
        QCOMPARE(found, rows);
    }

    void closeStorePostsTheEditedRow()
    {
        StoreFixture f;
        QVERIFY(f.open());
        f.openAllTasks();
        f.list().insert();
        // The row is inserted and typed into but never posted.
        f.list().setText(TaskField::Task, QStringLiteral("typed, never saved by hand"));
        // closeStore posts the pending edit before the list closes.
        f.store->closeStore();
        QVERIFY(!f.list().isOpen());
        f.store->disconnect();
        QVERIFY(f.open());
        // After a reopen the typed text is in the table.
        QCOMPARE(f.store->selectRows(QStringLiteral("select * from tasks"))[0].record.task,
                 QStringLiteral("typed, never saved by hand"));
    }
};

QTEST_GUILESS_MAIN(TestTaskStore)
#include "tst_taskstore.moc"
