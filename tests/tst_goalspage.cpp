// The goals notebook's page: the goal dialog filled from a goal and written back on "Ok" as
// one step, the menu on the inner tab's tree, and goals turned into tasks with the three key
// maps.

#include "framefixture.h"
#include "modalwindow.h"
#include "platformfakes.h"

#include "notebooks/goalnode.h"
#include "notebooks/nodecommands.h"
#include "store/refkey.h"
#include "taskops/goalsintotasks.h"
#include "ui/goalspage.h"
#include "ui/taskactions.h"
#include "ui/treeset.h"
#include "ui/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

// A frame with its store and notebooks, the three goal views on an inner tab control, and the
// page over them.
struct Fixture
{
    Fixture()
    {
        frame = f.start();
        f.prompter.informs.clear(); // what the start said
        f.prompter.errors.clear();
        trees = std::make_unique<TreeSet>(frame->notebooks(), frame->prompter(), clipboard);
        taskActions = new TaskActions(*frame, grid, &owner);
        for (int tab = 0; tab < 3; ++tab)
            tabs.addTab(new QWidget, QString::number(tab));
        page = new GoalsPage(*frame, *taskActions, *trees, &tabs, clipboard, &owner);
    }
    NodeTree &tree(TreeId id) const { return frame->notebooks().tree(id); }
    // A goal added as the last top-level node (or child of parent), selected when asked.
    TreeNode *add(TreeId id, const QString &name, qint32 state, qint32 prio, qint32 type,
                  TreeNode *parent = nullptr, bool selected = true)
    {
        NodeTree &t = tree(id);
        t.setFocusedNode(parent);
        TreeNode *node = AddNodeTo(t, parent ? 3 : 0);
        auto goal = std::make_unique<GoalNode>();
        goal->name = name;
        goal->state = state;
        goal->prio = prio;
        goal->type = type;
        setNodePayload(t, node, std::move(goal));
        t.setSelected(node, selected);
        return node;
    }
    std::vector<StoredTask> tasks()
    {
        return frame->store().selectRows(QStringLiteral("select * from tasks order by rowid"));
    }

    FrameFixture f;
    std::unique_ptr<Frame> frame;
    RecordingClipboard clipboard;
    std::unique_ptr<TreeSet> trees;
    QWidget owner;
    QTableView grid;
    QTabWidget tabs;
    TaskActions *taskActions = nullptr;
    GoalsPage *page = nullptr;
};

QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class TestGoalsPage : public QObject
{
    Q_OBJECT

private slots:
    void menuItemsInOrder()
    {
        Fixture x;
        QMenu menu;
        x.page->fillMenu(&menu);
        QCOMPARE(menuTexts(menu),
                 QStringList({"New Root Goal", "New Child Goal", "Insert Before Goal", "Insert After Goal", "-",
                              "Cut Goal", "Copy Goal", "Paste Goal", "Delete Goal", "-", "Goals Into Task"}));
        QCOMPARE(x.page->newRoot->objectName(), QStringLiteral("NewRootGoal_mp"));
    }

    // With the second tab shown, a new root goal lands in Goal2Tree; its dialog starts from an
    // empty goal with the focus on the name, "Ok" writes every field as one step, and the
    // values come back from goals2.dat.
    void newGoalFilledSavedAndReloaded()
    {
        Fixture x;
        x.tabs.setCurrentIndex(1);
        x.taskActions->properties->setChecked(true);
        const int goal1Before = x.tree(TreeId::Goal).nodeCount();
        const int before = x.tree(TreeId::Goal2).nodeCount();

        WhenModal dialog([](QWidget &w) {
            auto &d = static_cast<GoalDialog &>(w);
            QCOMPARE(d.windowTitle(), QStringLiteral("Goal"));
            QCOMPARE(d.focusWidget(), d.nameEdit);
            QCOMPARE(d.typeBox->currentText(), QStringLiteral("Group"));
            QCOMPARE(d.stateBox->currentText(), QStringLiteral("None"));
            QCOMPARE(d.prioBox->currentText(), QStringLiteral("None"));
            QCOMPARE(d.typeBox->count(), 11);
            QCOMPARE(d.stateBox->count(), 8);
            QCOMPARE(d.prioBox->count(), 6);
            d.nameEdit->setText(QStringLiteral("Learn Greek"));
            d.descriptionMemo->setPlainText(QStringLiteral("line one\nline two"));
            d.noteEdit->setText(QStringLiteral("by summer"));
            d.typeBox->setCurrentIndex(8);
            d.stateBox->setCurrentIndex(6);
            d.prioBox->setCurrentIndex(2);
            d.okButton->click();
        });
        x.page->newRoot->trigger();
        QVERIFY(dialog.seen);
        QCOMPARE(x.tree(TreeId::Goal).nodeCount(), goal1Before);
        QCOMPARE(x.tree(TreeId::Goal2).nodeCount(), before + 1);
        QVERIFY(!x.taskActions->properties->isChecked());

        x.frame->notebooks().save(TreeId::Goal2, x.f.folder, [](const QString &) {});
        NotebookSet reloaded;
        reloaded.load(TreeId::Goal2, x.f.folder, [](const QString &) {});
        const NodeTree &tree = reloaded.tree(TreeId::Goal2);
        QCOMPARE(tree.topCount(), before + 1);
        const auto *goal = tree.root()->child(tree.topCount() - 1)->payloadAs<GoalNode>();
        QCOMPARE(goal->name, QStringLiteral("Learn Greek"));
        QCOMPARE(goal->description, QStringLiteral("line one\nline two"));
        QCOMPARE(goal->note, QStringLiteral("by summer"));
        QCOMPARE(goal->type, 8);
        QCOMPARE(goal->state, 6);
        QCOMPARE(goal->prio, 2);

        // The dialog's edit is one step: undoing it leaves the new, empty goal.
        x.tree(TreeId::Goal2).undo();
        const NodeTree &live = x.tree(TreeId::Goal2);
        QCOMPARE(live.topCount(), before + 1);
        QCOMPARE(live.root()->child(live.topCount() - 1)->payloadAs<GoalNode>()->name, QString());
    }

    // Closing the dialog any other way than "Ok" changes nothing and adds no step.
    // Closed, cancelled or left with Esc, the dialog changes nothing and adds no step.
    void closingWithoutOkChangesNothing_data() { addWaysWithoutOk(); }
    void closingWithoutOkChangesNothing()
    {
        QFETCH(QString, way);
        Fixture x;
        TreeNode *node = x.add(TreeId::Goal, QStringLiteral("keep"), 2, 1, 5);
        const int steps = x.tree(TreeId::Goal).history().count();
        bool closed = false;
        WhenModal dialog([&](QWidget &w) {
            auto &d = static_cast<GoalDialog &>(w);
            QCOMPARE(d.nameEdit->text(), QStringLiteral("keep"));
            QCOMPARE(d.typeBox->currentIndex(), 5);
            QCOMPARE(d.stateBox->currentIndex(), 2);
            QCOMPARE(d.prioBox->currentIndex(), 1);
            d.nameEdit->setText(QStringLiteral("changed"));
            closed = closeWithoutOk(d, way);
        });
        QVERIFY(!x.page->showProperties(x.tree(TreeId::Goal), node));
        QVERIFY(dialog.seen);
        QVERIFY(closed);
        QCOMPARE(node->payloadAs<GoalNode>()->name, QStringLiteral("keep"));
        QCOMPARE(x.tree(TreeId::Goal).history().count(), steps);
    }

    // "Ok" with the lists left alone writes each list's index, -1 for none. A list shows no
    // choice for a stored number it has no entry for: that comes back as -1, except a goal
    // type that only files carry (11 to 44), which the dialog could not choose again.
    void listsWithoutChoice_data()
    {
        QTest::addColumn<QList<int>>("stored");  // type, state, prio
        QTest::addColumn<QList<int>>("written"); // the same after "Ok"
        QTest::newRow("in the lists") << QList<int>{10, 7, 5} << QList<int>{10, 7, 5};
        QTest::newRow("none chosen") << QList<int>{-1, -1, -1} << QList<int>{-1, -1, -1};
        QTest::newRow("just past the lists") << QList<int>{11, 8, 6} << QList<int>{11, -1, -1};
        QTest::newRow("a type files carry") << QList<int>{30, 3, 30} << QList<int>{30, 3, -1};
        QTest::newRow("the last type files carry") << QList<int>{44, 40, 1} << QList<int>{44, -1, 1};
        QTest::newRow("past every map") << QList<int>{45, 99, 7} << QList<int>{-1, -1, -1};
        QTest::newRow("negative") << QList<int>{-7, -2, -100} << QList<int>{-1, -1, -1};
    }
    void listsWithoutChoice()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, written);
        Fixture x;
        TreeNode *node = x.add(TreeId::Goal3, QStringLiteral("old"), stored[1], stored[2], stored[0]);
        QList<int> shown;
        WhenModal dialog([&](QWidget &w) {
            auto &d = static_cast<GoalDialog &>(w);
            shown = {d.typeBox->currentIndex(), d.stateBox->currentIndex(), d.prioBox->currentIndex()};
            d.okButton->click();
        });
        QVERIFY(x.page->showProperties(x.tree(TreeId::Goal3), node));
        const QList<int> inRange{stored[0] >= 0 && stored[0] <= 10 ? stored[0] : -1,
                                 stored[1] >= 0 && stored[1] <= 7 ? stored[1] : -1,
                                 stored[2] >= 0 && stored[2] <= 5 ? stored[2] : -1};
        QCOMPARE(shown, inRange);
        const auto *goal = node->payloadAs<GoalNode>();
        QCOMPARE((QList<int>{goal->type, goal->state, goal->prio}), written);
    }

    // The three maps, every value a goal can carry and those around them.
    void keyMaps_data()
    {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QList<int>>("values"); // goal values -1, 0, 1, ...
        QTest::addColumn<QList<int>>("keys");   // 0: the empty text
        QTest::newRow("state") << "state" << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}
                               << QList<int>{0, 0, 6, 4, 2, 5, 7, 1, 3, 0};
        QTest::newRow("prio") << "prio" << QList<int>{-1, 0, 1, 2, 3, 4, 5, 6}
                              << QList<int>{0, 0, 1, 3, 4, 5, 2, 0};
        QList<int> types;
        for (int t = -1; t <= 45; ++t)
            types << t;
        QTest::newRow("type") << "type" << types
                              << QList<int>{0,  8,  0,  0,  0,  0,  3,  34, 12, 22, 4,  28, 11, 9,  29, 10,
                                            32, 33, 31, 19, 30, 14, 21, 17, 0,  16, 26, 35, 20, 37, 38, 25,
                                            24, 0,  27, 36, 2,  13, 0,  42, 41, 40, 39, 43, 44, 45, 0};
    }
    void keyMaps()
    {
        QFETCH(QString, map);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, keys);
        QCOMPARE(values.size(), keys.size());
        for (int i = 0; i < values.size(); ++i) {
            const QString key = map == "state" ? goalStateKey(values[i])
                                : map == "prio" ? goalPriorityKey(values[i])
                                                : goalTypeKey(values[i]);
            const QString expected = keys[i] ? QString::number(keys[i]).rightJustified(10, QLatin1Char(' ')) : QString();
            QVERIFY2(key == expected, qPrintable(QStringLiteral("%1 %2 gave '%3'").arg(map).arg(values[i]).arg(key)));
        }
    }

    // Each selected goal becomes a task by itself, in tree order: a parent and two of its
    // three children make three tasks, the parent first. Undo takes all of them back.
    void selectedGoalsBecomeTasks()
    {
        Fixture x;
        x.tabs.setCurrentIndex(2);
        NodeTree &tree = x.tree(TreeId::Goal3);
        tree.clearSelection();
        TreeNode *parent = x.add(TreeId::Goal3, QStringLiteral("Parent"), 6, 2, 8);
        x.add(TreeId::Goal3, QStringLiteral("Child A"), 0, 0, 3, parent);
        x.add(TreeId::Goal3, QStringLiteral("Child B"), 0, 0, 3, parent, false);
        x.add(TreeId::Goal3, QStringLiteral("Child C"), 7, 5, 44, parent);
        x.add(TreeId::Goal, QStringLiteral("other tab"), 1, 1, 1); // not on the shown tab
        const size_t before = x.tasks().size();

        x.page->intoTasks->trigger();

        const std::vector<StoredTask> rows = x.tasks();
        QCOMPARE(rows.size(), before + 3);
        const TaskRecord &p = rows[before].record;
        QCOMPARE(p.task, QStringLiteral("Parent"));
        QCOMPARE(p.stateKey, QStringLiteral("         1"));
        QCOMPARE(p.priorKey, QStringLiteral("         3"));
        QCOMPARE(p.typeKey, QStringLiteral("        22"));
        QVERIFY(p.date.isValid()); // the insert hook's date and times
        QVERIFY(!p.time.isEmpty());
        const TaskRecord &a = rows[before + 1].record;
        QCOMPARE(a.task, QStringLiteral("Child A"));
        QCOMPARE(a.stateKey, QString());
        QCOMPARE(a.priorKey, QString());
        QCOMPARE(a.typeKey, QString());
        const TaskRecord &c = rows[before + 2].record;
        QCOMPARE(c.task, QStringLiteral("Child C"));
        QCOMPARE(c.stateKey, StateKey::Undone);
        QCOMPARE(c.priorKey, PriorKey::QPrio);
        QCOMPARE(c.typeKey, QStringLiteral("        45"));

        x.frame->taskCommands().undo();
        QCOMPARE(x.tasks().size(), before);
    }

    void nothingSelectedDoesNothing()
    {
        Fixture x;
        x.tree(TreeId::Goal).clearSelection();
        const size_t before = x.tasks().size();
        const int steps = x.frame->taskCommands().history().count();
        x.page->intoTasks->trigger();
        QCOMPARE(x.tasks().size(), before);
        QCOMPARE(x.frame->taskCommands().history().count(), steps);
        QVERIFY(x.f.prompter.informs.isEmpty());
        QVERIFY(x.f.prompter.errors.isEmpty());
    }

    // A double-click in Goal2Tree opens the dialog on its first selected goal.
    void doubleClickOpensDialogOnItsTree()
    {
        Fixture x;
        x.tabs.setCurrentIndex(0); // the menu's tree is another one
        NodeTree &tree = x.tree(TreeId::Goal2);
        tree.clearSelection();
        x.add(TreeId::Goal2, QStringLiteral("first"), 0, 0, 0);
        x.add(TreeId::Goal2, QStringLiteral("second"), 0, 0, 0);
        QString shown;
        WhenModal dialog([&shown](QWidget &w) {
            auto &d = static_cast<GoalDialog &>(w);
            shown = d.nameEdit->text();
            d.reject();
        });
        x.trees->view(TreeId::Goal2)->openFirstSelected();
        QVERIFY(dialog.seen);
        QCOMPARE(shown, QStringLiteral("first"));
    }
};

QTEST_MAIN(TestGoalsPage)
#include "tst_goalspage.moc"
