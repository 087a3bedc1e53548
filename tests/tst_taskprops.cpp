// The task properties window's editors and the time popups, over a frame of their own: the
// text fields take no more than their columns hold, and a popup closed without a choice saves
// the row being edited.

#include "framefixture.h"

#include "store/taskrecord.h"
#include "taskops/createedit.h"
#include "ui/taskactions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace {

struct Fixture
{
    Fixture()
    {
        frame = f.start();
        f.prompter.informs.clear(); // what the start said
        actions = new TaskActions(*frame, grid, &grid);
    }
    TaskList &list() const { return frame->store().tasksQ(); }
    // The one row of the table as stored.
    TaskRecord stored() const
    {
        const auto rows = frame->store().selectRows(QStringLiteral("select * from tasks"));
        return rows.size() == 1 ? rows.front().record : TaskRecord{};
    }
    // A stored task, current and not in edit.
    void addStoredTask(const QString &text)
    {
        f.addTask(*frame, text, QString());
    }
    QDialog *showProperties()
    {
        actions->showProperties();
        return grid.findChild<QDialog *>(QStringLiteral("taskPropsForm"));
    }

    FrameFixture f;
    std::unique_ptr<Frame> frame;
    QTableView grid;
    TaskActions *actions = nullptr;
};

// The text an editor shows, whichever kind it is.
QString shown(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    return QStringLiteral("<no editor>");
}

} // namespace

class TestTaskProps : public QObject
{
    Q_OBJECT

private slots:
    // Each text field of the window holds at most what its column stores: typing past the
    // end and pasting a longer text both leave exactly the column's width, and what is saved
    // is what the window showed.
    void editorsHoldTheirColumnsWidth_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("task") << "TaskMemo" << int(TaskField::Task) << 180;
        QTest::newRow("project") << "ProjectEdit" << int(TaskField::Project) << 20;
        QTest::newRow("doer") << "DoerEdit" << int(TaskField::DoerKey) << 20;
        QTest::newRow("comment") << "CommentMemo" << int(TaskField::Comment) << 60;
    }
    void editorsHoldTheirColumnsWidth()
    {
        QFETCH(QString, editor);
        QFETCH(int, field);
        QFETCH(int, width);
        QCOMPARE(columnDef(TaskField(field)).width, width);
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        QDialog *window = f.showProperties();
        QVERIFY(window);
        auto *edit = window->findChild<QWidget *>(editor);
        QVERIFY(edit);
        edit->setFocus();

        // Typed: the characters past the width are refused, not cut later.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QString typed;
        for (int i = 0; i < width + 5; ++i)
            typed += QChar(u'a' + i % 26);
        QTest::keyClicks(edit, typed);
        QCOMPARE(shown(edit), typed.left(width));
        QTest::keyClick(window, Qt::Key_Escape); // closing saves
        QCOMPARE(f.stored().value(TaskField(field)).toString(), typed.left(width));

        // Pasted over a selection: as much as fits goes in, the rest is dropped.
        f.showProperties();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("head "));
        QTest::keyClick(edit, Qt::Key_Left); // "head" then the blank selected and replaced
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->setText(QString(width, QLatin1Char('x')) + QStringLiteral("tail"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        const QString expected = QStringLiteral("head") + QString(width - 4, QLatin1Char('x'));
        QCOMPARE(shown(edit), expected);
        window->close();
        QCOMPARE(f.stored().value(TaskField(field)).toString(), expected);
    }

    // The memos count a pasted line break as the one character it becomes, and undo takes a
    // shortened paste back as one step.
    void memoPasteCountsLineBreaksAndUndoes()
    {
        Fixture f;
        f.addStoredTask(QString());
        QDialog *window = f.showProperties();
        QVERIFY(window);
        auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("CommentMemo"));
        QVERIFY(memo);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n") + QString(100, QLatin1Char('x')));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        const QString expected = QStringLiteral("ab1\n2\n3\n") + QString(52, QLatin1Char('x'));
        QCOMPARE(memo->toPlainText(), expected);
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(memo->toPlainText(), expected);
        // Full: Enter adds no line either.
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), expected);
        // One place left: a character of two code units does not fit and is not split.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), expected.chopped(1));
        window->close();
        QCOMPARE(f.stored().comment, expected.chopped(1));
    }

    // Set Time's time menu and Set Final Time's duration menu, closed with Esc without a
    // choice, save the new task or the edit in progress.
    void popupClosedWithoutChoiceSaves_data()
    {
        QTest::addColumn<bool>("durationMenu");
        QTest::addColumn<bool>("newTask");
        QTest::newRow("time menu, new task") << false << true;
        QTest::newRow("time menu, edit") << false << false;
        QTest::newRow("duration menu, new task") << true << true;
        QTest::newRow("duration menu, edit") << true << false;
    }
    void popupClosedWithoutChoiceSaves()
    {
        QFETCH(bool, durationMenu);
        QFETCH(bool, newTask);
        Fixture f;
        if (newTask) {
            QVERIFY(f.actions->runCommand(QStringLiteral("Insert Task"), insertTask));
        } else {
            f.addStoredTask(QStringLiteral("before"));
            f.list().edit();
        }
        QVERIFY(f.list().isEditing());
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        QVERIFY(f.stored().task != QStringLiteral("typed"));

        QMenu *menu = durationMenu ? f.actions->durationMenu : f.actions->timeMenu;
        (durationMenu ? f.actions->setFinalTimeItem : f.actions->setTime)->trigger();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_VERIFY(!f.list().isEditing());
        QCOMPARE(f.stored().task, QStringLiteral("typed"));
        QVERIFY(f.f.prompter.informs.isEmpty()); // no duration was chosen, none is shown
    }

    // A choice still does its work: the edit is saved and the entry's command runs once.
    void popupChoiceStillApplies()
    {
        Fixture f;
        f.addStoredTask(QStringLiteral("before"));
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        QMenu *seven = f.actions->timeMenu->actions().first()->menu();
        QAction *five = seven->actions().at(1);
        QCOMPARE(five->text(), QStringLiteral("07:05"));
        f.actions->setTime->trigger();
        QTRY_VERIFY(f.actions->timeMenu->isVisible());
        // A chosen entry closes the menu first and then runs.
        f.actions->timeMenu->hide();
        five->trigger();
        QTest::qWait(20);
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.stored().task, QStringLiteral("typed"));
        QCOMPARE(f.stored().time, QStringLiteral("07:05"));
    }
};

QTEST_MAIN(TestTaskProps)
#include "tst_taskprops.moc"
