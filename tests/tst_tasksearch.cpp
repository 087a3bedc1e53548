/*
 * Qt Test cases for the full-text task search, the list's row filter built on it, and the archive
 * that receives rows deleted by commands. SearchFixture opens a store showing every task, adds
 * rows from a "task|comment|project|doer" string and reports results as task names, so tests can
 * compare plain string lists. found() asks TaskIndex for matching rowids straight from the
 * database, while filter() hands the same lookup to the list so that its later reads apply it.
 * Changes run through TaskCommands so undo, redo and archiving can be checked, and a few tests use
 * raw SQL to damage or drop the index or to act as another program.
 */
#include "storefixture.h"

#include "search/taskindex.h"
#include "store/archive.h"
#include "store/refkey.h"
#include "store/rowio.h"
#include "store/schema.h"
#include "store/sqliterows.h"
#include "taskops/archiveops.h"
#include "taskops/bulk.h"
#include "taskops/taskcommands.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <limits>

namespace {

// A store with the list open on every task, a command frame, and rows added by name.
struct SearchFixture : StoreFixture
{
    SearchFixture()
    {
        QVERIFY(open());
        openAllTasks();
        commands = std::make_unique<TaskCommands>(*store);
    }

    // "task|comment|project|doer" on date, state key number.
    qint64 add(const QString &fields, const QString &date = QStringLiteral("2026-03-10"), int state = 0)
    {
        // Missing trailing fields are padded with empty strings so f[0] to f[3] always exist:
        // "Зелёный чай" becomes the task plus three empty fields, and "Починить кран||Дом|Anna"
        // keeps its empty comment.
        QStringList f = fields.split(QLatin1Char('|'));
        while (f.size() < 4)
            f << QString();
        // A state of 0 leaves STATEKEY empty; any other number is stored in the key form
        // RefKey::fromNumber gives, the same form later statements compare against.
        store->runStatement(QStringLiteral("insert into tasks (TASK, COMMENT, PROJECT, DOERKEY, DATE, STATEKEY) "
                                           "values (?, ?, ?, ?, ?, ?)"),
                            {f[0], f[1], f[2], f[3], date, state ? RefKey::fromNumber(state) : QString()});
        list().refresh();
        // The rowid is looked up by task text, so task names must be distinct within one test.
        return rowidOf(f[0]);
    }

    qint64 rowidOf(const QString &task)
    {
        const auto rows = store->selectRows(QStringLiteral("select * from tasks where TASK = ?"), {task});
        // 0 stands for "no such row"; tests compare against it to check a delete or a restore.
        return rows.empty() ? 0 : rows.front().rowid;
    }

    QStringList found(const QString &typed)
    {
        QStringList names;
        // Each rowid the index names is read back from tasks and skipped if no row has it; notices
        // gathers every line the lookup reports, such as the rebuild of a damaged index.
        for (const qint64 rowid : TaskIndex::matchingRowids(store->database(), SearchText::words(typed), [&](const QString &l) { notices << l; })) {
            const auto rows = store->selectRows(QStringLiteral("select * from tasks where rowid = ?"), {rowid});
            if (!rows.empty())
                names << rows.front().record.value(TaskField::Task).toString();
        }
        names.sort();
        return names;
    }

    // The list's rows as task names, in list order.
    QStringList shown()
    {
        QStringList names;
        for (int i = 0; i < list().count(); ++i)
            names << list().recordAt(i).value(TaskField::Task).toString();
        return names;
    }

    void filter(const QString &typed)
    {
        const QStringList words = SearchText::words(typed);
        const QSqlDatabase db = store->database();
        // The database handle and the words are captured by value so the list can call the lookup
        // again whenever it rereads its rows, long after filter() has returned; no notice callback
        // is passed here.
        list().setRowFilter([db, words] { return TaskIndex::matchingRowids(db, words); });
    }

    QStringList archived()
    {
        QStringList rows;
        // Each entry reads "task/reason", for example "Pay electricity bill/Delete Tasks".
        for (const ArchivedTask &a : Archive::list(store->database()))
            rows << a.record.value(TaskField::Task).toString() + QLatin1Char('/') + a.reason;
        return rows;
    }

    // Runs a command that deletes the named rows, as the "Edit" deletes do.
    void deleteByCommand(const QStringList &names, const QString &text = QStringLiteral("Delete Tasks"))
    {
        // The command text is what the archive records as the reason for each deleted row, as
        // deletedRowsAreArchivedAndUndoTakesThemBack checks.
        commands->run(text, {}, [&](TaskStore &s, const TaskContext &) {
            for (const QString &name : names)
                s.runStatement(QStringLiteral("delete from tasks where TASK = ?"), {name});
            return SelectionAfter{};
        });
    }

    std::unique_ptr<TaskCommands> commands;
    // Lines reported by found(); an intact index must give none, a damaged one exactly one.
    QStringList notices;
};

} // namespace

class TestTaskSearch : public QObject
{
    Q_OBJECT

private slots:
    // Each row types a search and lists the task names it must find among the four rows the test
    // adds. Words match the start of a word in task, comment, project or doer; case is ignored for
    // Latin and Cyrillic alike; е and ё stand for each other; every word must match; quotes and
    // operator words are searched as plain text.
    void wordsMatchAsPrefixesOfEveryField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("prefix") << "elec" << QStringList{"Pay electricity bill"};
        // "ricity" lies inside "electricity", so a match must begin at the start of a word.
        QTest::newRow("inside a word is no match") << "ricity" << QStringList{};
        QTest::newRow("two words, both needed") << "pay bill" << QStringList{"Pay electricity bill"};
        QTest::newRow("two words, one missing") << "pay rent" << QStringList{};
        QTest::newRow("case") << "PAY" << QStringList{"Pay electricity bill"};
        QTest::newRow("comment") << "meter" << QStringList{"Pay electricity bill"};
        // Both "House" and "house" in the project field match, one row from each.
        QTest::newRow("project") << "house" << QStringList{"Pay electricity bill", "Ёлка на праздник"};
        QTest::newRow("doer") << "anna" << QStringList{"Починить кран"};
        QTest::newRow("cyrillic case") << "ПОЧИН" << QStringList{"Починить кран"};
        QTest::newRow("е finds ё") << "елка" << QStringList{"Ёлка на праздник"};
        QTest::newRow("ё finds е") << "ёлк" << QStringList{"Ёлка на праздник"};
        QTest::newRow("ё inside a word") << "зеленый" << QStringList{"Зелёный чай"};
        // Read as plain words, "or" and "not" begin no word in any row, so with every word
        // required nothing is found.
        QTest::newRow("quotes and operators are text") << "\"pay\" OR NOT *" << QStringList{};
        // A search that yields no words finds nothing rather than every row.
        QTest::newRow("punctuation only") << " - , " << QStringList{};
    }
    void wordsMatchAsPrefixesOfEveryField()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        SearchFixture f;
        f.add(QStringLiteral("Pay electricity bill|read the meter first|House"));
        f.add(QStringLiteral("Починить кран||Дом|Anna"));
        f.add(QStringLiteral("Ёлка на праздник||house"));
        f.add(QStringLiteral("Зелёный чай"));
        // found() returns names sorted, so the expected list is sorted the same way.
        expected.sort();
        QCOMPARE(f.found(typed), expected);
        // An intact index is searched without any notice.
        QVERIFY(f.notices.isEmpty());
    }

    // The filtered list follows every kind of change at once, and clearing it brings the
    // whole list back on the row that was current.
    void filteredListFollowsCommands()
    {
        SearchFixture f;
        f.add(QStringLiteral("Call the bank"), QStringLiteral("2026-03-01"));
        f.add(QStringLiteral("Water plants"), QStringLiteral("2026-03-02"));
        f.add(QStringLiteral("Call mother"), QStringLiteral("2026-03-03"));
        f.add(QStringLiteral("Buy bread"), QStringLiteral("2026-03-04"));
        QVERIFY(f.list().gotoBookmark(f.rowidOf(QStringLiteral("Call mother"))));
        f.filter(QStringLiteral("call"));
        // Only the two rows with "call" remain, in date order, and the cursor stays on "Call
        // mother" because the filter keeps it.
        QCOMPARE(f.shown(), (QStringList{"Call the bank", "Call mother"}));
        QCOMPARE(f.list().bookmark(), f.rowidOf(QStringLiteral("Call mother")));
        // unfilteredCount still counts all four rows of the list's statement.
        QCOMPARE(f.list().unfilteredCount(), 4);

        // An edit posted through the list.
        f.commands->run(QStringLiteral("Edit"), {}, [&](TaskStore &s, const TaskContext &) {
            // Renaming "Call the bank" to "Visit the bank" removes the only word that matched, so
            // the row leaves the filtered list.
            s.tasksQ().gotoBookmark(f.rowidOf(QStringLiteral("Call the bank")));
            s.tasksQ().edit();
            s.tasksQ().setText(TaskField::Task, QStringLiteral("Visit the bank"));
            s.tasksQ().post();
            return SelectionAfter{};
        });
        QCOMPARE(f.shown(), (QStringList{"Call mother"}));
        // A one-off statement.
        f.commands->run(QStringLiteral("Rename"), {}, [&](TaskStore &s, const TaskContext &) {
            // The comment 'call back' now matches, so "Buy bread" joins after "Call mother" by
            // date, 03-04 after 03-03.
            s.runStatement(QStringLiteral("update tasks set COMMENT = 'call back' where TASK = 'Buy bread'"));
            return SelectionAfter{};
        });
        QCOMPARE(f.shown(), (QStringList{"Call mother", "Buy bread"}));
        // A delete, then its undo.
        f.deleteByCommand({QStringLiteral("Call mother")});
        QCOMPARE(f.shown(), (QStringList{"Buy bread"}));
        // Undoing the delete brings "Call mother" back into the filtered list.
        f.commands->undo();
        QCOMPARE(f.shown(), (QStringList{"Call mother", "Buy bread"}));
        // The next two undos take back the comment change and then the rename, giving the list
        // seen right after filtering.
        f.commands->undo();
        f.commands->undo();
        QCOMPARE(f.shown(), (QStringList{"Call the bank", "Call mother"}));

        // A row typed into the filtered list stays while the filter does.
        f.list().last();
        f.list().insert();
        f.list().setText(TaskField::Task, QStringLiteral("Something else"));
        f.list().post();
        f.list().refresh();
        QVERIFY(f.shown().contains(QStringLiteral("Something else")));

        QVERIFY(f.list().gotoBookmark(f.rowidOf(QStringLiteral("Call mother"))));
        f.list().clearRowFilter();
        QCOMPARE(f.list().count(), 5);
        QCOMPARE(f.list().bookmark(), f.rowidOf(QStringLiteral("Call mother")));
    }

    // A filter that leaves the current row out puts the cursor on the nearest row it keeps.
    void cursorGoesToTheNearestRowLeft()
    {
        SearchFixture f;
        for (const char *name : {"a1 call", "b2", "c3", "d4 call", "e5 call"})
            f.add(QString::fromLatin1(name), QStringLiteral("2026-03-0%1").arg(name[1]));
        QVERIFY(f.list().gotoBookmark(f.rowidOf(QStringLiteral("b2"))));
        f.filter(QStringLiteral("call"));
        // The filter keeps a1, d4 and e5; from b2 the cursor goes forward to "d4 call", not back
        // to "a1 call" though that row is just before it.
        QCOMPARE(f.list().recordAt(f.list().currentIndex()).value(TaskField::Task).toString(), QStringLiteral("d4 call"));
        f.filter(QStringLiteral("nothing"));
        QCOMPARE(f.list().count(), 0);
        // With no rows left there is no current row, shown as index -1.
        QCOMPARE(f.list().currentIndex(), -1);
        f.list().clearRowFilter();
        QCOMPARE(f.list().count(), 5);
        QVERIFY(f.list().currentIndex() >= 0);
    }

    // The filter keeps exactly the rows it names, in the list's order, whatever their rowids:
    // negative, zero, the extremes of the range, or so far apart that no table of them fits.
    void filterKeepsTheRowsItNamesWhateverTheirRowids_data()
    {
        constexpr qint64 Min = std::numeric_limits<qint64>::min();
        constexpr qint64 Max = std::numeric_limits<qint64>::max();
        QTest::addColumn<QList<qint64>>("rowids"); // in list order
        QTest::addColumn<QList<qint64>>("passed");
        QTest::addColumn<QList<qint64>>("expected");
        // Kept rows come out in list order, not in the order passed: list 5, 1, 4, 2, 3 with 2 and
        // 5 passed gives 5 then 2.
        QTest::newRow("near") << QList<qint64>{5, 1, 4, 2, 3} << QList<qint64>{2, 5} << QList<qint64>{5, 2};
        QTest::newRow("negative and zero") << QList<qint64>{-3, 7, 0, -1} << QList<qint64>{-3, -1, 0}
                                           << QList<qint64>{-3, 0, -1};
        QTest::newRow("the whole range") << QList<qint64>{Max, 1, Min, -1} << QList<qint64>{Min, Max}
                                         << QList<qint64>{Max, Min};
        QTest::newRow("far apart") << QList<qint64>{1000000000000000, 2, -1000000000000000}
                                   << QList<qint64>{-1000000000000000, 2} << QList<qint64>{2, -1000000000000000};
        // Passed rowids that no row has are ignored; only 20 is in the list.
        QTest::newRow("rows not in the list") << QList<qint64>{10, 20} << QList<qint64>{5, 20, 25, 1000000000000}
                                              << QList<qint64>{20};
        QTest::newRow("none") << QList<qint64>{10, 20} << QList<qint64>{} << QList<qint64>{};
    }
    void filterKeepsTheRowsItNamesWhateverTheirRowids()
    {
        QFETCH(QList<qint64>, rowids);
        QFETCH(QList<qint64>, passed);
        QFETCH(QList<qint64>, expected);
        SearchFixture f;
        // Each row gets its rowid explicitly and a date one day after the row before, giving the
        // rows the order the rowids column lists them in.
        for (qsizetype i = 0; i < rowids.size(); ++i)
            f.store->runStatement(QStringLiteral("insert into tasks (rowid, TASK, DATE) values (?, ?, ?)"),
                                  {rowids[i], QStringLiteral("row %1").arg(i), QDate(2026, 3, 1).addDays(i)});
        f.list().refresh();
        QCOMPARE(f.list().count(), int(rowids.size()));
        // The filter returns the passed rowids as they stand, unsorted and including ones the list
        // lacks.
        f.list().setRowFilter([passed] { return std::vector<qint64>(passed.begin(), passed.end()); });
        QList<qint64> shown;
        for (int i = 0; i < f.list().count(); ++i)
            shown << f.list().rowidAt(i);
        QCOMPARE(shown, expected);
    }

    // Rows deleted by a command go into the archive with the command's name and moment; an
    // undo takes them out again and a redo puts them back.
    void deletedRowsAreArchivedAndUndoTakesThemBack()
    {
        SearchFixture f;
        f.add(QStringLiteral("Pay electricity bill"));
        f.add(QStringLiteral("Keep me"));
        f.clock.set(QDate(2026, 3, 12), QTime(9, 15, 0));
        f.deleteByCommand({QStringLiteral("Pay electricity bill")}, QStringLiteral("Delete Tasks"));
        QCOMPARE(f.archived(), QStringList{"Pay electricity bill/Delete Tasks"});
        const std::vector<ArchivedTask> rows = Archive::list(f.store->database());
        QCOMPARE(rows.front().archived, QDateTime(QDate(2026, 3, 12), QTime(9, 15, 0)));
        // The archived record keeps the task's own date, the 2026-03-10 that add() uses by
        // default.
        QCOMPARE(rows.front().record.value(TaskField::Date).toDate(), QDate(2026, 3, 10));
        // Undo empties the archive and puts the row back in tasks; redo deletes and archives it
        // again.
        f.commands->undo();
        QVERIFY(f.archived().isEmpty());
        QVERIFY(f.rowidOf(QStringLiteral("Pay electricity bill")) != 0);
        f.commands->redo();
        QCOMPARE(f.archived(), QStringList{"Pay electricity bill/Delete Tasks"});
        QCOMPARE(f.rowidOf(QStringLiteral("Pay electricity bill")), qint64(0));
        // An undone insert is no leaving.
        f.commands->run(QStringLiteral("Insert Task"), {}, [](TaskStore &s, const TaskContext &) {
            s.runStatement(QStringLiteral("insert into tasks (TASK) values ('Typed by mistake')"));
            return SelectionAfter{};
        });
        // Undoing the insert deletes "Typed by mistake", yet the archive is unchanged: taking back
        // an insert is not archived.
        f.commands->undo();
        QCOMPARE(f.archived(), QStringList{"Pay electricity bill/Delete Tasks"});
    }

    // The start-up purge of done tasks fills the archive; a keeping time of 0 keeps nothing.
    void purgeFillsTheArchiveUnlessNothingIsKept_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expected");
        // With a keeping time of 365 days the purged row is archived under the command's name;
        // with 0 it leaves no entry in the archive.
        QTest::newRow("a year") << 365 << QStringList{"Done yesterday/Delete Done Tasks"};
        QTest::newRow("none") << 0 << QStringList{};
    }
    void purgeFillsTheArchiveUnlessNothingIsKept()
    {
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        SearchFixture f;
        // The keeping time is set before the command runs, so the delete already follows it.
        f.store->setArchiveDays(days);
        f.add(QStringLiteral("Done yesterday"), QStringLiteral("2026-03-10"), 1);
        f.add(QStringLiteral("Open yesterday"), QStringLiteral("2026-03-10"), 0);
        f.commands->run(QStringLiteral("Delete Done Tasks"), {}, [](TaskStore &s, const TaskContext &) {
            deleteDoneBefore(s, QDate(2026, 3, 10), QDate(2026, 3, 8));
            return SelectionAfter{};
        });
        // Either way the done row leaves tasks; only what the archive holds differs.
        QCOMPARE(f.rowidOf(QStringLiteral("Done yesterday")), qint64(0));
        QCOMPARE(f.archived(), expected);
    }

    // Restoring puts rows back with every column as it was, under their old rowid when it is
    // free, as one step that an undo takes back into the archive.
    void restoreIsOneStep()
    {
        SearchFixture f;
        const qint64 first = f.add(QStringLiteral("First|note one|Proj|Bob"));
        f.add(QStringLiteral("Second"));
        f.add(QStringLiteral("Stays"));
        // The full row is kept to compare every column after the restore.
        const std::vector<StoredTask> before = f.store->selectRows(QStringLiteral("select * from tasks where TASK = 'First'"));
        f.deleteByCommand({QStringLiteral("First"), QStringLiteral("Second")});
        std::vector<qint64> ids;
        for (const ArchivedTask &a : Archive::list(f.store->database()))
            ids.push_back(a.id);
        QCOMPARE(ids.size(), size_t(2));
        // The history length is noted so the restore can be shown to add exactly one undo step.
        const int steps = f.commands->history().count();
        const SelectionAfter after = f.commands->run(QStringLiteral("Restore Tasks"), {}, [&](TaskStore &s, const TaskContext &c) {
            return restoreArchived(s, c, ids);
        });
        QCOMPARE(f.commands->history().count(), steps + 1);
        // Both restored rows are handed back as the selection after the command.
        QCOMPARE(after.selected.size(), size_t(2));
        QVERIFY(f.archived().isEmpty());
        const std::vector<StoredTask> back = f.store->selectRows(QStringLiteral("select * from tasks where TASK = 'First'"));
        QCOMPARE(back.size(), size_t(1));
        // The old rowid was still free, so the row returns under it.
        QCOMPARE(back.front().rowid, first);
        QCOMPARE(back.front().record, before.front().record);
        // The restored comment "note one" is searchable again, so the restore also brings the row
        // back into the index.
        QCOMPARE(f.found(QStringLiteral("note")), QStringList{"First"});
        // One undo moves both rows back into the archive.
        f.commands->undo();
        QCOMPARE(f.archived().size(), 2);
        QCOMPARE(f.rowidOf(QStringLiteral("First")), qint64(0));
    }

    void archiveIsTrimmedByAge()
    {
        SearchFixture f;
        f.add(QStringLiteral("Old"));
        f.add(QStringLiteral("Recent"));
        // Entries are archived on 2025-01-01 and 2026-02-01 and trimmed on 2026-03-11, so they are
        // 434 and 38 days old.
        f.clock.set(QDate(2025, 1, 1), QTime(8, 0));
        f.deleteByCommand({QStringLiteral("Old")});
        f.clock.set(QDate(2026, 2, 1), QTime(8, 0));
        f.deleteByCommand({QStringLiteral("Recent")});
        f.clock.set(QDate(2026, 3, 11), QTime(8, 0));
        // With the fixture's keeping time only the 434-day-old entry goes; trimArchive returns the
        // number removed.
        QCOMPARE(f.store->trimArchive(), 1);
        QCOMPARE(f.archived(), QStringList{"Recent/Delete Tasks"});
        // A keeping time of 0 removes every entry left, here the one.
        f.store->setArchiveDays(0);
        QCOMPARE(f.store->trimArchive(), 1);
        QVERIFY(f.archived().isEmpty());
    }

    // A damaged index is built anew with one line and the search answers right; so is one
    // that is missing when the file is opened.
    void damagedOrMissingIndexIsRebuilt()
    {
        SearchFixture f;
        f.add(QStringLiteral("Pay electricity bill"));
        f.add(QStringLiteral("Other"));
        QSqlQuery q(f.store->database());
        // tasks_fts_data is the storage table of the FTS5 index; overwriting its blocks with two
        // bytes damages the index while tasks stays whole.
        QVERIFY2(q.exec(QStringLiteral("UPDATE tasks_fts_data SET block = x'0102' WHERE id > 10")),
                 qPrintable(q.lastError().text()));
        QCOMPARE(f.found(QStringLiteral("elec")), QStringList{"Pay electricity bill"});
        // The first search meets the damage, rebuilds the index and reports it once.
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.found(QStringLiteral("other")), QStringList{"Other"});
        // No second notice: the rebuilt index answers without further repair.
        QCOMPARE(f.notices.size(), 1);

        // With the index table dropped, the next open must create and fill it again.
        QVERIFY(q.exec(QStringLiteral("DROP TABLE tasks_fts")));
        QStringList opened;
        // Connected before open so the notice sent while opening is caught.
        connect(f.store.get(), &TaskStore::notice, this, [&](const QString &l) { opened << l; });
        QVERIFY(f.open());
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.front().contains(QStringLiteral("search index")));
        // The list is opened on every task again after the store's reopening.
        f.openAllTasks();
        QCOMPARE(f.found(QStringLiteral("elec")), QStringList{"Pay electricity bill"});
    }

    // The results window's task groups: every task of the file, the ones the list leaves out
    // marked, and the archive, newest first.
    void resultGroupsOfTheTaskFile()
    {
        SearchFixture f;
        // "Bill one" of January, "Bill two" of February with state 1, and "Bill gone", which is
        // deleted and so archived.
        f.add(QStringLiteral("Bill one"), QStringLiteral("2026-01-01"));
        f.add(QStringLiteral("Bill two"), QStringLiteral("2026-02-01"), 1);
        f.add(QStringLiteral("Bill gone"));
        f.deleteByCommand({QStringLiteral("Bill gone")});
        // The list now leaves out state 1, so "Bill two" is in the file but hidden from the list.
        f.list().setStatement(QStringLiteral("select * from tasks where StateKey <> '%1' order by Date, Time").arg(RefKey::fromNumber(1)));
        f.list().open();
        const QList<SearchGroup> groups = TaskIndex::search(*f.store, SearchText::words(QStringLiteral("bill")), 10);
        // Group 0 holds the file's tasks, group 1 the archive.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].hits.size(), 2);
        // Newest first: "Bill two" of February before "Bill one" of January.
        QVERIFY(groups[0].hits[0].context.contains(QStringLiteral("Bill two")));
        QVERIFY(groups[0].hits[0].hiddenInList);
        QVERIFY(!groups[0].hits[1].hiddenInList);
        const SearchHit &hit = groups[0].hits[1];
        // Each hit's spans mark where the words matched in its context text; the first span covers
        // "Bill".
        QCOMPARE(hit.context.mid(hit.spans.front().start, hit.spans.front().length), QStringLiteral("Bill"));
        QCOMPARE(groups[1].hits.size(), 1);
        QCOMPARE(groups[1].hits[0].kind, SearchHit::Kind::Archived);
        QVERIFY(groups[1].hits[0].context.contains(QStringLiteral("Bill gone")));
        // A limit of 1 against two matching tasks sets truncated on the task group.
        QCOMPARE(TaskIndex::search(*f.store, SearchText::words(QStringLiteral("bill")), 1)[0].truncated, true);
    }

    // The task group holds the newest matches, by start and then by rowid, whether a few
    // rows match or a great many; rows that do not match are never among them.
    void taskGroupHoldsTheNewestMatches_data()
    {
        QTest::addColumn<int>("matching");
        QTest::newRow("a few") << 12;
        QTest::newRow("a great many") << 1500;
    }
    void taskGroupHoldsTheNewestMatches()
    {
        QFETCH(int, matching);
        SearchFixture f;
        // Three rows a day, two of them at the same minute (so the rowid decides), every
        // second day's rows without a time; a non-matching row newest of all each day.
        f.store->runStatement(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO tasks (TASK, DATE, TIME) SELECT CASE WHEN i % 4 = 0 THEN 'other ' ELSE 'call ' END || i, "
            "date('2020-01-01', '+' || (i / 4) || ' days'), CASE WHEN (i / 4) % 2 = 1 THEN '' "
            "WHEN i % 4 = 0 THEN '23:00' ELSE '09:00' END FROM n"),
            {matching * 4 / 3 + 1});
        f.list().refresh();
        const int limit = 200;
        QList<qint64> expected;
        QSqlQuery q(f.store->database());
        // The expected hits come from plain SQL: matching rows by date, then time, then rowid, all
        // descending, cut at the limit; an empty time sorts below '09:00'.
        QVERIFY(q.exec(QStringLiteral("SELECT rowid FROM tasks WHERE TASK LIKE 'call %' "
                                      "ORDER BY DATE DESC, TIME DESC, rowid DESC LIMIT %1").arg(limit)));
        while (q.next())
            expected << q.value(0).toLongLong();
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM tasks WHERE TASK LIKE 'call %'")) && q.next());
        const int count = q.value(0).toInt();
        // The statement makes matching * 4 / 3 + 1 rows and names every fourth "other": 12 gives
        // 17 rows of which 13 match, 1500 gives 2001 rows of which 1501 match.
        QVERIFY(count >= matching);
        QCOMPARE(int(expected.size()), std::min(count, limit));
        const QList<SearchGroup> groups = TaskIndex::search(*f.store, SearchText::words(QStringLiteral("call")), limit);
        QVERIFY(!groups.isEmpty());
        QList<qint64> hits;
        for (const SearchHit &hit : groups[0].hits)
            hits << hit.rowid;
        QCOMPARE(hits, expected);
        // 13 matches fit under 200 so the group is whole; 1501 do not, so it is marked truncated.
        QCOMPARE(groups[0].truncated, count > limit);
        // With no match the search gives no groups at all, not an empty task group.
        QVERIFY(TaskIndex::search(*f.store, SearchText::words(QStringLiteral("nothing")), limit).isEmpty());
    }

    // The file stays usable by a program that knows nothing of the index or the archive:
    // its own rows can be read and written with plain statements, and the index follows.
    void fileStaysPlainForOtherPrograms()
    {
        SearchFixture f;
        f.add(QStringLiteral("Mine"));
        const QString path = f.store->databasePath();
        {
            // A second connection to the same file, as another program would open it; its own
            // scope ends every handle to it before removeDatabase.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            // Plain insert and delete statements must succeed here with nothing of this program's
            // code on the connection.
            QVERIFY2(q.exec(QStringLiteral("insert into tasks (TASK) values ('From elsewhere')")), qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("delete from tasks where TASK = 'Mine'")));
            QVERIFY(q.exec(QStringLiteral("select TASK from tasks")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("From elsewhere"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // The search finds the row written elsewhere and not the one deleted elsewhere.
        QCOMPARE(f.found(QStringLiteral("elsewhere")), QStringList{"From elsewhere"});
        QVERIFY(f.found(QStringLiteral("mine")).isEmpty());
        QVERIFY(f.archived().isEmpty()); // another program's delete is its own business
    }
};

QTEST_GUILESS_MAIN(TestTaskSearch)
#include "tst_tasksearch.moc"
