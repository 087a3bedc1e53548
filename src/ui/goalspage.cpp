/*
 * Builds the goal dialog and wires the goal menu's actions to whichever of the three goal trees
 * the inner tab shows. Add actions call AddNodeTo with a mode and then open the dialog on the new
 * node, while cut, copy, paste and delete run under runGuarded with the frame's prompter. The
 * dialog is loaded from a goal, and values() builds a new goal from its fields, keeping a stored
 * type number the type list cannot show. Goals Into Task collects the selected goals and hands
 * them to the task actions as a command on the task store.
 */
#include "ui/goalspage.h"

#include "app/frame.h"
#include "app/guard.h"
#include "notebooks/nodecommands.h"
#include "taskops/goalsintotasks.h"
#include "ui/nodeactions.h"
#include "ui/taskactions.h"
#include "ui/treeimages.h"
#include "ui/treeset.h"
#include "ui/treeview.h"

#include "ui/uihelpers.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel *newLabel(const char *objectName, const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// Sets the object name and returns the same pointer, so a widget can be made and named inside a
// member initializer.
template<typename W>
W *named(W *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// Entry indexes are the stored numbers: item i stands for value i.
QComboBox *newList(const char *objectName, const QStringList &items)
{
    auto *box = named(new QComboBox, objectName);
    box->addItems(items);
    return box;
}

// Goal types past the dialog's list that goal files carry and that the conversion into
// tasks maps to task types of their own.
constexpr qint32 LastFileGoalType = 44;

// The list's choice, -1 for none. A list shows no choice only for a stored number it has no
// entry for: such a number becomes -1, unless it is at most keptUpTo (a goal type that only
// files carry), which the dialog has no way to choose again and so keeps.
qint32 chosen(const QComboBox *box, qint32 stored, qint32 keptUpTo = -1)
{
    const int index = box->currentIndex();
    // Example with the 11 types: a stored 20 loads as no choice and, if left untouched, comes back
    // as 20. A stored 50 is past 44 and comes back as -1. With keptUpTo at -1 no stored number can
    // pass both tests, so state and prio always give the list's index.
    if (index < 0 && stored >= box->count() && stored <= keptUpTo)
        return stored;
    return index;
}

} // namespace

// Every widget is made in the initializer list, so the const member pointers are set once. The
// layout below parents them all to the dialog.
GoalDialog::GoalDialog(QWidget *parent)
    : QDialog(parent),
      nameEdit(named(new QLineEdit, "NameEdit")),
      descriptionMemo(named(new QPlainTextEdit, "DescriptionMemo")),
      typeBox(newList("TypeBox", typeNames())),
      stateBox(newList("StateBox", stateNames())),
      prioBox(newList("PrioBox", prioNames())),
      noteEdit(named(new QLineEdit, "NoteEdit")),
      okButton(named(new QPushButton(tr("Ok")), "OkBtn")),
      cancelButton(named(new QPushButton(tr("Cancel")), "CancelBtn"))
{
    setObjectName(QStringLiteral("GoalForm"));
    setWindowTitle(tr("Goal"));

    auto *picture = named(new QLabel, "GoalImage");
    picture->setPixmap(TreeImages::forKind(NotebookKind::Goal).value(1).pixmap(32, 32));
    auto *heading = new QHBoxLayout;
    heading->addWidget(picture);
    heading->addWidget(newLabel("GoalLabel", tr("Goal")), 1, Qt::AlignBottom);

    auto *lists = new QGridLayout;
    lists->addWidget(newLabel("TypeLabel", tr("Type")), 0, 0);
    lists->addWidget(newLabel("StateLabel", tr("State")), 0, 1);
    lists->addWidget(newLabel("PrioLabel", tr("Prio")), 0, 2);
    lists->addWidget(typeBox, 1, 0);
    lists->addWidget(stateBox, 1, 1);
    lists->addWidget(prioBox, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(nameEdit);
    layout->addWidget(newLabel("DescriptionLabel", tr("Description")));
    layout->addWidget(descriptionMemo, 1);
    layout->addLayout(lists);
    layout->addWidget(newLabel("NoteLabel", tr("Note")));
    layout->addWidget(noteEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // Ok is the default button, and Cancel does not become the default when it has focus, so Enter
    // in a line edit accepts rather than rejects.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 380);
}

const QStringList &GoalDialog::typeNames()
{
    // The position in each list is the number a goal stores, so the order must not change. tr()
    // runs once, on the first call.
    static const QStringList names = {
        tr("Group"),  tr("Main Goal"),  tr("Obstacle"), tr("ToDo"),     tr("Note"),    tr("Reward"),
        tr("Object"), tr("TechObject"), tr("Human"),    tr("Mid Goal"), tr("Sub Goal"),
    };
    return names;
}

const QStringList &GoalDialog::stateNames()
{
    static const QStringList names = {tr("None"),    tr("Prepare"),   tr("AtWork"), tr("Mute"),
                                      tr("Delayed"), tr("Delegated"), tr("Done"),   tr("Undone")};
    return names;
}

const QStringList &GoalDialog::prioNames()
{
    static const QStringList names = {tr("None"), tr("HiPrio"), tr("Prio#1"), tr("Prio#2"), tr("Prio#3"),
                                      tr("LowPrio")};
    return names;
}

void GoalDialog::load(const GoalNode &goal)
{
    // Kept so that values() can give back a number the lists cannot show.
    m_loaded = goal;
    nameEdit->setText(goal.name);
    descriptionMemo->setPlainText(goal.description);
    noteEdit->setText(goal.note);
    // An index the list has not leaves it without a choice.
    const auto choose = [](QComboBox *box, qint32 index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    choose(typeBox, goal.type);
    choose(stateBox, goal.state);
    choose(prioBox, goal.prio);
}

GoalNode GoalDialog::values() const
{
    // Starts from a default GoalNode: only the fields set below are filled, and nothing else is
    // carried over from the loaded goal.
    GoalNode goal;
    goal.name = nameEdit->text();
    goal.description = descriptionMemo->toPlainText();
    goal.note = noteEdit->text();
    goal.type = chosen(typeBox, m_loaded.type, LastFileGoalType);
    goal.state = chosen(stateBox, m_loaded.state);
    goal.prio = chosen(prioBox, m_loaded.prio);
    return goal;
}

void GoalDialog::showEvent(QShowEvent *event)
{
    // The name field takes the focus each time the dialog appears, after the base class has shown
    // it.
    QDialog::showEvent(event);
    nameEdit->setFocus(Qt::OtherFocusReason);
}

GoalsPage::GoalsPage(Frame &frame, TaskActions &taskActions, TreeSet &trees, QTabWidget *goalPages,
                     SystemClipboard &clipboard, QWidget *owner)
    : QObject(owner),
      newRoot(newAction(this, "NewRootGoal_mp", tr("New Root Goal"))),
      newChild(newAction(this, "NewChildGoal_mp", tr("New Child Goal"))),
      insertBefore(newAction(this, "InsertBeforeGoal_mp", tr("Insert Before Goal"))),
      insertAfter(newAction(this, "InsertAfterGoal_mp", tr("Insert After Goal"))),
      cut(newAction(this, "CutGoal_mp", tr("Cut Goal"))),
      copy(newAction(this, "CopyGoal_mp", tr("Copy Goal"))),
      paste(newAction(this, "PasteGoal_mp", tr("Paste Goal"))),
      remove(newAction(this, "DeleteGoal_mp", tr("Delete Goal"))),
      intoTasks(newAction(this, "GoalsIntoTask_mp", tr("Goals Into Task"))),
      m_frame(frame), m_taskActions(taskActions), m_trees(trees), m_goalPages(goalPages),
      m_clipboard(clipboard), m_owner(owner)
{
    // Each add action passes its own mode to AddNodeTo: 0 for a root, 3 for a child, 1 before and
    // 2 after.
    connect(newRoot, &QAction::triggered, this, [this] { addGoal(0); });
    connect(newChild, &QAction::triggered, this, [this] { addGoal(3); });
    connect(insertBefore, &QAction::triggered, this, [this] { addGoal(1); });
    connect(insertAfter, &QAction::triggered, this, [this] { addGoal(2); });
    // Each clipboard command runs under runGuarded with the frame's prompter, on the tree active
    // at the moment of the trigger.
    connect(cut, &QAction::triggered, this, [this] { run([this] { CutNode(activeTree(), m_clipboard); }); });
    connect(copy, &QAction::triggered, this, [this] { run([this] { CopyNode(activeTree(), m_clipboard); }); });
    connect(paste, &QAction::triggered, this, [this] { run([this] { PasteNode(activeTree(), m_clipboard); }); });
    connect(remove, &QAction::triggered, this, [this] { run([this] { DelNode(activeTree()); }); });
    connect(intoTasks, &QAction::triggered, this, &GoalsPage::goalsIntoTasks);

    // A tree without a view is skipped. A request from any view opens the dialog on that view's
    // own tree and node, not on the active tab's.
    for (const TreeId id : {TreeId::Goal, TreeId::Goal2, TreeId::Goal3}) {
        if (TreeView *view = m_trees.view(id))
            connect(view, &TreeView::propertiesRequested, this,
                    [this](NodeTree *tree, TreeNode *node) { showProperties(*tree, node); });
    }
}

void GoalsPage::fillMenu(QMenu *menu)
{
    menu->addAction(newRoot);
    menu->addAction(newChild);
    menu->addAction(insertBefore);
    menu->addAction(insertAfter);
    menu->addSeparator();
    menu->addAction(cut);
    menu->addAction(copy);
    menu->addAction(paste);
    menu->addAction(remove);
    menu->addSeparator();
    menu->addAction(intoTasks);
}

NodeTree &GoalsPage::activeTree() const
{
    const int tab = m_goalPages ? m_goalPages->currentIndex() : 0;
    switch (tab) {
    case 1:
        return m_trees.tree(TreeId::Goal2);
    case 2:
        return m_trees.tree(TreeId::Goal3);
    default:
        return m_trees.tree(TreeId::Goal);
    }
}

TreeView *GoalsPage::activeView() const
{
    for (const TreeId id : {TreeId::Goal, TreeId::Goal2, TreeId::Goal3}) {
        // Compares tree addresses to map the active tree back to its id. The view found may still
        // be nullptr when the set has none for that id.
        if (&m_trees.tree(id) == &activeTree())
            return m_trees.view(id);
    }
    return nullptr;
}

bool GoalsPage::run(const std::function<void()> &command)
{
    // Returns runGuarded's result; addGoal opens the dialog on the new node only when it is true.
    return runGuarded(m_frame.prompter(), command);
}

void GoalsPage::addGoal(int mode)
{
    NodeTree &tree = activeTree();
    // Starts null, so a command that ends without assigning it, or an AddNodeTo that returns null,
    // opens no dialog.
    TreeNode *node = nullptr;
    if (run([&] { node = AddNodeTo(tree, mode); }) && node)
        showProperties(tree, node);
}

bool GoalsPage::showProperties(NodeTree &tree, TreeNode *node)
{
    // Only a node that carries a GoalNode payload and still belongs to tree gets the dialog;
    // anything else returns false without showing it.
    const GoalNode *goal = node ? node->payloadAs<GoalNode>() : nullptr;
    if (!goal || !tree.contains(node))
        return false;
    GoalDialog dialog(m_owner);
    dialog.load(*goal);
    // The lambda builds the replacement payload from the dialog's values(). A false result returns
    // at once and leaves the Properties check mark alone.
    if (!runNodeDialog(dialog, tree, node, m_frame.prompter(),
                       [&] { return std::make_unique<GoalNode>(dialog.values()); }))
        return false;
    m_taskActions.properties->setChecked(false);
    return true;
}

void GoalsPage::goalsIntoTasks()
{
    // The goals are captured by value, so the command keeps its own copy for as long as runCommand
    // holds it.
    const std::vector<GoalTask> goals = selectedGoalTasks(activeTree());
    if (goals.empty())
        return;
    m_taskActions.runCommand(tr("Goals Into Task"),
                             [goals](TaskStore &store, const TaskContext &context) {
                                 // The leading :: reaches the free function of the same name, not
                                 // this member.
                                 return ::goalsIntoTasks(store, context, goals);
                             });
}
