/*
 * Exercises the filter field above the task grid of the main window. The fixture writes five tasks
 * straight into the task store, refreshes the task list and shows the window. Each test then
 * drives the field by keys or by setText and reads back which task names the grid's rows hold. The
 * checks are that filtering follows each keystroke, that Esc restores every row on the row that
 * was current, and that commands and undo keep honouring the field's text. They also check that a
 * hit chosen in the search window lifts both the hide flag and the filter, and that Enter opens
 * the search window with what was typed.
 */
#include "mainwindowfixture.h"

#include "app/frame.h"
#include "clock/messagepad.h"
#include "search/searchhit.h"
#include "store/refkey.h"
#include "store/taskstore.h"
#include "taskops/taskcommands.h"
#include "ui/gridsearchfield.h"
#include "ui/searchwindow.h"

#include <QAction>
#include <QTableView>
#include <QTest>

namespace {

// The main window over a few tasks, shown.
struct GridSearchFixture : MainWindowFixture
{
    GridSearchFixture()
    {
        // The rows go in by plain SQL beneath the list, so the list knows nothing of them until
        // the refresh below; shown() would be empty without it.
        TaskStore &store = window.frame().store();
        const char *const tasks[] = {"Call the bank", "Water plants", "Call mother", "Buy bread", "Pay electricity bill"};
        // Each task gets its own day of the same month; the date pattern puts a single zero before
        // the day, so it fits days 1 to 9 only.
        int day = 1;
        for (const char *task : tasks)
            store.runStatement(QStringLiteral("insert into tasks (TASK, DATE, TIME) values (?, ?, '10:00')"),
                               {QString::fromUtf8(task), QStringLiteral("2026-03-0%1").arg(day++)});
        store.tasksQ().refresh();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    TaskList &list() { return window.frame().store().tasksQ(); }
    // Reads the list's own current index rather than the view's, so a test can compare the two.
    QString currentTask() { return list().recordAt(list().currentIndex()).value(TaskField::Task).toString(); }
    // Takes the row count from the grid's model but the names from the list's records at the same
    // row numbers, so it assumes the grid's rows match the list's rows one for one and in order.
    QStringList shown()
    {
        QStringList names;
        for (int row = 0; row < window.grid()->model()->rowCount(); ++row)
            names << list().recordAt(row).value(TaskField::Task).toString();
        return names;
    }
};

} // namespace

class TestGridSearch : public QObject
{
    Q_OBJECT

private slots:
    // Ctrl+F, typing, Esc: the grid filters as each key is typed and comes back whole on the
    // row that was current.
    void typeFilterAndComeBack()
    {
        GridSearchFixture f;
        QWidget *grid = f.window.grid();
        grid->setFocus();
        // front() assumes the query finds the task; its rowid is the bookmark the list jumps to,
        // making it the current row before any filtering.
        QVERIFY(f.list().gotoBookmark(f.window.frame().store().selectRows(
            QStringLiteral("select * from tasks where TASK = 'Call mother'")).front().rowid));
        // Ctrl+F is sent to the grid, and the next check requires it to move the keyboard focus
        // into the search field.
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.window.searchField()));
        QTest::keyClick(f.window.searchField(), Qt::Key_C);
        // One letter already narrows the grid; the expected list also fixes the order the tasks
        // keep in it.
        QCOMPARE(f.shown(), (QStringList{"Call the bank", "Call mother"}));
        // keyClicks appends to the letter already typed, so the field now holds that letter
        // followed by "all m", and only one task is left.
        QTest::keyClicks(f.window.searchField(), QStringLiteral("all m"));
        QCOMPARE(f.shown(), QStringList{"Call mother"});
        QCOMPARE(f.window.grid()->model()->rowCount(), 1);
        // The first Esc empties the field and brings all five rows back. The checks after it
        // require the row current before filtering to stay current and be scrolled into the
        // viewport.
        QTest::keyClick(f.window.searchField(), Qt::Key_Escape);
        QVERIFY(f.window.searchField()->text().isEmpty());
        QCOMPARE(f.shown().size(), 5);
        QCOMPARE(f.currentTask(), QStringLiteral("Call mother"));
        // The view's current row and the list's current index must agree once the filter is gone.
        QCOMPARE(f.window.grid()->currentIndex().row(), f.list().currentIndex());
        const QRect current = f.window.grid()->visualRect(f.window.grid()->currentIndex());
        QVERIFY(f.window.grid()->viewport()->rect().contains(current.center()));
        // A second Esc gives the keyboard back to the grid.
        QTest::keyClick(f.window.searchField(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // A command on a filtered row is the same command, undo included; the field's text keeps
    // filtering the list the command leaves.
    void commandsOnAFilteredRow()
    {
        GridSearchFixture f;
        // setText types no keys, so this shows that the filter follows any change of text, not
        // only keystrokes.
        f.window.searchField()->setText(QStringLiteral("bread"));
        QCOMPARE(f.shown(), QStringList{"Buy bread"});
        TaskCommands &commands = f.window.frame().taskCommands();
        TaskContext context;
        // The filter leaves one row, and its bookmark is the rowid the delete statement below
        // receives.
        context.current = f.list().bookmark();
        f.window.frame().guarded([&] {
            // The command's body deletes by that rowid and returns a default SelectionAfter;
            // running it through commands.run is what makes undo possible.
            commands.run(QStringLiteral("Delete Task"), context, [](TaskStore &s, const TaskContext &c) {
                s.runStatement(QStringLiteral("delete from tasks where rowid = ?"), {c.current});
                return SelectionAfter{};
            });
        });
        // After the delete the field still holds "bread", so the grid is empty rather than showing
        // the other four tasks.
        QVERIFY(f.shown().isEmpty());
        // Undo brings the row back, and it is shown because it matches the text still in the
        // field.
        commands.undo();
        QCOMPARE(f.shown(), QStringList{"Buy bread"});
        f.window.searchField()->clear();
        QCOMPARE(f.shown().size(), 5);
    }

    // A task the list leaves out by a hide flag and by the search field: choosing it in the
    // results turns both off, says so, and puts the cursor on it.
    void chosenHiddenTaskIsShown()
    {
        GridSearchFixture f;
        TaskStore &store = f.window.frame().store();
        // The state key given here is one that the done-hiding flag hides, as the check after the
        // flag is set bears out.
        store.runStatement(QStringLiteral("update tasks set STATEKEY = ? where TASK = 'Buy bread'"), {RefKey::fromNumber(1)});
        f.window.frame().setHideFlag(&HideFlags::fHideDone, true);
        QVERIFY(!f.shown().contains(QStringLiteral("Buy bread")));
        // The filter text leaves the task out for a second reason, so choosing it must undo both.
        f.window.searchField()->setText(QStringLiteral("call"));
        f.window.openSearchWindow(QStringLiteral("bread"));
        SearchHit hit;
        hit.kind = SearchHit::Kind::Task;
        hit.rowid = store.selectRows(QStringLiteral("select * from tasks where TASK = 'Buy bread'")).front().rowid;
        // Emitting hitChosen directly stands in for picking the hit in the results list; the hit
        // is built by hand from the task's rowid.
        emit f.window.searchWindow()->hitChosen(hit);
        QVERIFY(!f.window.frame().hideFlags().fHideDone);
        QVERIFY(f.window.searchField()->text().isEmpty());
        QCOMPARE(f.currentTask(), QStringLiteral("Buy bread"));
        // The first line on the pad must name both things that were turned off, the Done flag and
        // the search field.
        const QString said = f.window.frame().pad().lines().first();
        QVERIFY2(said.contains(QStringLiteral("Done")) && said.contains(QStringLiteral("search field")), qPrintable(said));
        // Closes the search window so that it does not outlive the fixture's main window.
        f.window.searchWindow()->close();
    }

    // Enter opens the search over everything with what was typed.
    void enterSearchesEverything()
    {
        GridSearchFixture f;
        // The field needs the focus for keyClicks to type into it and for Return to reach it.
        f.window.searchField()->setFocus();
        QTest::keyClicks(f.window.searchField(), QStringLiteral("elec"));
        QTest::keyClick(f.window.searchField(), Qt::Key_Return);
        // searchWindow() yields null until a search window has been opened, so this check comes
        // before any use of it.
        QVERIFY(f.window.searchWindow());
        QVERIFY(f.window.searchWindow()->isVisible());
        QCOMPARE(f.window.searchWindow()->typed(), QStringLiteral("elec"));
        f.window.searchWindow()->close();
    }
};

QTEST_MAIN(TestGridSearch)
#include "tst_gridsearch.moc"
