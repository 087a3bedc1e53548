// "View" > "Archive": the rows that left the task list, searched and restored.
#include "mainwindowfixture.h"

#include "store/archive.h"
#include "store/tasklist.h"
#include "store/taskstore.h"
#include "taskops/taskcommands.h"
#include "ui/archivewindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// A main window whose archive holds rows deleted at the moments a test chooses.
struct ArchiveFixture : MainWindowFixture
{
    TaskStore &store() { return window.frame().store(); }

    // "task|project|comment", started on 10.03.26.
    void add(const QString &fields)
    {
        // Pads the split to three fields so f[2] always exists, e.g. "Middle" becomes {"Middle",
        // "", ""}, leaving the project and comment empty.
        QStringList f = fields.split(u'|');
        while (f.size() < 3)
            f << QString();
        // Every row gets the same start date and time, which the archive later shows as "10.03.26"
        // and "08:30".
        store().runStatement(QStringLiteral("insert into tasks (TASK, PROJECT, COMMENT, DATE, TIME) "
                                            "values (?, ?, ?, '2026-03-10', '08:30')"),
                             {f[0], f[1], f[2]});
        // Refreshes the task list so it sees the row inserted straight into the store.
        store().tasksQ().refresh();
    }

    // Deletes the named rows by a command of that name at moment.
    void removeAt(const QDateTime &moment, const QStringList &names, const QString &command = QStringLiteral("Delete Tasks"))
    {
        // The clock is set before the command runs, so the archive records this moment in its
        // "Removed" column.
        clock.set(moment);
        // The command name becomes the row's "Reason", e.g. "Cut"; the empty SelectionAfter asks
        // for no particular selection after the step.
        window.frame().taskCommands().run(command, {}, [&](TaskStore &s, const TaskContext &) {
            for (const QString &name : names)
                s.runStatement(QStringLiteral("delete from tasks where TASK = ?"), {name});
            return SelectionAfter{};
        });
    }

    QStringList tasksInStore()
    {
        QStringList names;
        // Names are trimmed before they are compared, and sorted so the store's row order does not
        // matter.
        for (const StoredTask &row : store().selectRows(QStringLiteral("select * from tasks")))
            names << row.record.task.trimmed();
        names.sort();
        return names;
    }

    ArchiveWindow *open()
    {
        // Opening goes through the "mArchive" menu action; the window is found as a child of the
        // main window, so a second open yields the same object.
        window.findChild<QAction *>(QStringLiteral("mArchive"))->trigger();
        return window.findChild<ArchiveWindow *>();
    }
};

// The list's rows, one column of each.
QStringList column(const ArchiveWindow &archive, int column)
{
    QStringList cells;
    // Reads the display text of every row the view's model shows, so filtering and sorting are
    // reflected.
    const QAbstractItemModel *model = archive.list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Index of "Task" in the header order Removed, Reason, Date, Time, Task, Project, Comment.
constexpr int TaskColumn = 4;

} // namespace

class TestArchiveWindow : public QObject
{
    Q_OBJECT

private slots:
    // Newest first, with when and why each row left and what it held; an empty archive says
    // so and has nothing to restore.
    void listsNewestFirst()
    {
        ArchiveFixture f;
        ArchiveWindow *archive = f.open();
        QVERIFY(archive);
        QVERIFY(archive->isVisible());
        // With no rows the note explains the empty list and the restore button stays disabled.
        QCOMPARE(archive->note(), QStringLiteral("The archive is empty."));
        QVERIFY(!archive->findChild<QPushButton *>(QStringLiteral("ArchiveRestoreBtn"))->isEnabled());
        archive->close();

        f.add(QStringLiteral("Old|Garden|first\nsecond line"));
        f.add(QStringLiteral("Middle"));
        f.add(QStringLiteral("New"));
        f.add(QStringLiteral("Stays"));
        // The removals run out of time order: Middle's 10:00 removal happens last but sorts
        // between Old (09:00) and New (12.03 18:45), so the list is ordered by removal moment, not
        // by when the command ran.
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 0)), {QStringLiteral("Old")});
        f.removeAt(QDateTime(QDate(2026, 3, 12), QTime(18, 45)), {QStringLiteral("New")}, QStringLiteral("Cut"));
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(10, 0)), {QStringLiteral("Middle")});

        QCOMPARE(f.open(), archive); // the same window, read anew
        QCOMPARE(archive->note(), QString());
        QStringList headers;
        for (int c = 0; c < archive->list()->model()->columnCount(); ++c)
            headers << archive->list()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Removed", "Reason", "Date", "Time", "Task", "Project", "Comment"}));
        QCOMPARE(column(*archive, TaskColumn), (QStringList{"New", "Middle", "Old"}));
        QCOMPARE(column(*archive, 0), (QStringList{"12.03.26 18:45", "11.03.26 10:00", "11.03.26 09:00"}));
        QCOMPARE(column(*archive, 1), (QStringList{"Cut", "Delete Tasks", "Delete Tasks"}));
        const QAbstractItemModel *model = archive->list()->model();
        QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("10.03.26"));
        QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("08:30"));
        QCOMPARE(model->index(2, 5).data().toString(), QStringLiteral("Garden"));
        // A newline in the comment is shown as a space in the cell, while the tooltip keeps the
        // full text.
        QCOMPARE(model->index(2, 6).data().toString(), QStringLiteral("first second line"));
        QCOMPARE(model->index(2, 6).data(Qt::ToolTipRole).toString(), QStringLiteral("first\nsecond line"));

        // A deletion while the window is open shows at once.
        f.removeAt(QDateTime(QDate(2026, 3, 13), QTime(7, 0)), {QStringLiteral("Stays")});
        // QTRY_COMPARE lets the event loop run until the list matches or the wait times out.
        QTRY_COMPARE(column(*archive, TaskColumn), (QStringList{"Stays", "New", "Middle", "Old"}));
    }

    // The field narrows the list as the grid's does; Esc empties it, then closes the window.
    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Rows are built from three archived tasks: "House" is the project of the bill, "house"
        // that of the tap, and the tea has neither project nor comment.
        QTest::newRow("word prefix") << "elec" << QStringList{"Pay electricity bill"};
        // Only word beginnings match, so "ricity" finds nothing.
        QTest::newRow("inside a word") << "ricity" << QStringList{};
        // Every typed word must match some word of the row, in any column.
        QTest::newRow("every word") << "pay bill" << QStringList{"Pay electricity bill"};
        QTest::newRow("one word missing") << "pay rent" << QStringList{};
        QTest::newRow("project") << "house" << QStringList{"Починить кран", "Pay electricity bill"};
        QTest::newRow("comment") << "meter" << QStringList{"Pay electricity bill"};
        QTest::newRow("cyrillic case, е for ё") << "ПОЧ кРАН" << QStringList{"Починить кран"};
        QTest::newRow("ё for е") << "зелёный" << QStringList{"Зеленый чай"};
        // Input of only separators holds no words, so all three rows stay, newest removal first
        // (09:02, 09:01, 09:00).
        QTest::newRow("only separators") << " ,; " << QStringList{"Зеленый чай", "Починить кран", "Pay electricity bill"};
    }
    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        ArchiveFixture f;
        f.add(QStringLiteral("Pay electricity bill|House|meter reading"));
        f.add(QStringLiteral("Починить кран|house"));
        f.add(QStringLiteral("Зеленый чай"));
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 0)), {QStringLiteral("Pay electricity bill")});
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 1)), {QStringLiteral("Починить кран")});
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 2)), {QStringLiteral("Зеленый чай")});
        ArchiveWindow *archive = f.open();
        QVERIFY(archive);
        QCOMPARE(archive->list()->model()->rowCount(), 3);

        QLineEdit *field = archive->searchField();
        QCOMPARE(field->objectName(), QStringLiteral("ArchiveSearch"));
        // Typed key by key, Cyrillic too (which keyClicks cannot type).
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(field->text(), typed);
        QCOMPARE(column(*archive, TaskColumn), expected);
        // The note is empty exactly when some row matches.
        QCOMPARE(archive->note().isEmpty(), !expected.isEmpty());
        if (expected.isEmpty())
            QCOMPARE(archive->note(), QStringLiteral("No archived task holds these words."));

        // The first Esc clears the field and brings back all three rows; only a second Esc, on an
        // empty field, closes the window.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString());
        QCOMPARE(archive->list()->model()->rowCount(), 3);
        QVERIFY(archive->isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!archive->isVisible());
    }

    // Two chosen rows come back with Enter as one step: one undo puts both back into the
    // archive, and the list follows each step.
    void restoreTwoRowsAsOneStep()
    {
        ArchiveFixture f;
        // Alpha, Beta and Gamma are removed a minute apart, so the list shows them newest first as
        // Gamma, Beta, Alpha; Delta stays in the task list.
        for (const char *name : {"Alpha", "Beta", "Gamma", "Delta"})
            f.add(QString::fromLatin1(name));
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 0)), {QStringLiteral("Alpha")});
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 1)), {QStringLiteral("Beta")});
        f.removeAt(QDateTime(QDate(2026, 3, 11), QTime(9, 2)), {QStringLiteral("Gamma")});
        QCOMPARE(f.tasksInStore(), QStringList{"Delta"});
        ArchiveWindow *archive = f.open();
        QVERIFY(archive);
        QCOMPARE(column(*archive, TaskColumn), (QStringList{"Gamma", "Beta", "Alpha"}));
        const QUndoStack &history = f.window.frame().taskCommands().history();
        // Records the undo index so the test can check that the restore adds exactly one step.
        const int steps = history.index();

        // Gamma and Alpha, chosen with the keys of the list.
        QTableView *list = archive->list();
        // Down in the search field makes row 0 (Gamma) current and selected.
        QTest::keyClick(archive->searchField(), Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 0);
        // Ctrl+Down moves the current row without changing the selection; Ctrl+Space then adds row
        // 2 (Alpha), giving two selected rows.
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
        // Return restores every selected row.
        QTest::keyClick(list, Qt::Key_Return);

        QCOMPARE(f.tasksInStore(), (QStringList{"Alpha", "Delta", "Gamma"}));
        // Both rows come back in one undo step named "Restore Tasks".
        QCOMPARE(history.index(), steps + 1);
        QCOMPARE(history.text(history.index() - 1), QStringLiteral("Restore Tasks"));
        QCOMPARE(column(*archive, TaskColumn), QStringList{"Beta"});
        // The grid's current row is the first one restored.
        TaskList &tasks = f.store().tasksQ();
        // Gamma is current because it comes first in the archive's order among the restored rows.
        QCOMPARE(tasks.recordAt(tasks.currentIndex()).task.trimmed(), QStringLiteral("Gamma"));

        // One undo removes both restored tasks again and puts both rows back into the archive.
        f.window.frame().taskCommands().undo();
        QCOMPARE(f.tasksInStore(), QStringList{"Delta"});
        QTRY_COMPARE(column(*archive, TaskColumn), (QStringList{"Gamma", "Beta", "Alpha"}));
    }
};

// Creates the application object that the windows need and runs every private slot as a test.
QTEST_MAIN(TestArchiveWindow)
#include "tst_archivewindow.moc"
