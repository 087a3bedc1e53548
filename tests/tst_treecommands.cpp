// Node commands of the notebook trees: AddNodeTo, DelNode, cut/copy/paste through a
// clipboard, drops with their attach modes and effects, and each tree's undo history.

#include "common/vexerror.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treeclipboarddata.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"
#include "platformfakes.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <functional>

namespace {

// Names are kept in the payload's first text (phrase/link Name, goal Name).
QString nameOf(const TreeNode *node)
{
    // The casts are tried in turn and each yields null for a payload of another kind, so at most
    // one branch answers; a node with an empty name or with any other payload gives an empty
    // string, which dump() shows as "_".
    if (auto *p = node->payloadAs<PhraseNode>())
        return p->name;
    if (auto *g = node->payloadAs<GoalNode>())
        return g->name;
    if (auto *l = node->payloadAs<LinkNode>())
        return l->name;
    return {};
}

// Writes the field straight into the payload, outside the tree's commands; build() clears the
// history afterwards anyway, and a node of an unlisted kind is left as it was.
void setName(TreeNode *node, const QString &name)
{
    if (auto *p = node->payloadAs<PhraseNode>())
        p->name = name;
    else if (auto *g = node->payloadAs<GoalNode>())
        g->name = name;
    else if (auto *l = node->payloadAs<LinkNode>())
        l->name = name;
}

// "A B(C D(E))": siblings separated by blanks, children in parentheses; "_" for a node
// without a name.
QString dump(const TreeNode *parent)
{
    // Walks the children in order and recurses only into nodes that have children, so a leaf shows
    // bare: a root with A and B, and C under B, gives "A B(C)".
    QStringList parts;
    for (const auto &child : parent->children()) {
        // A node just made by AddNodeTo has an empty name, which is why the expected shapes show
        // such nodes as "_".
        QString part = nameOf(child.get()).isEmpty() ? QStringLiteral("_") : nameOf(child.get());
        if (child->childCount() > 0)
            part += QLatin1Char('(') + dump(child.get()) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// The root's own name is never printed, so a tree without nodes dumps as "".
QString dump(const NodeTree &tree)
{
    return dump(tree.root());
}

// Builds the shape of dump() through the tree's own commands; the history starts empty.
void build(NodeTree &tree, const QString &shape)
{
    // The stack of parents starts with nullptr, which stands for the top level; "(" pushes the
    // node made last and ")" pops it again.
    std::vector<TreeNode *> parents{nullptr};
    TreeNode *last = nullptr;
    QString name;
    // Adds the name gathered so far under the parent on top of the stack, or does nothing when no
    // name is pending, so a blank right after ")" adds no node.
    auto flush = [&] {
        if (name.isEmpty())
            return;
        // AddNodeTo places the new node relative to the focused node, so the focus is moved to the
        // parent first.
        tree.setFocusedNode(parents.back());
        // Mode 3 makes the last child of the focused parent; with no parent, mode 0 appends a last
        // top-level node, so siblings come out in the order they are written.
        last = AddNodeTo(tree, parents.back() ? 3 : 0);
        setName(last, name);
        name.clear();
    };
    // Trace of "A B(C)": "A" then a blank adds A; "B" then "(" adds B and pushes it; "C" then ")"
    // adds C as B's last child and pops; the final flush finds no name.
    for (const QChar c : shape) {
        if (c == QLatin1Char('(')) {
            flush();
            // Pushes the node the flush just added; after a blank or ")" no node is added, so "("
            // must follow a name directly to nest under it.
            parents.push_back(last);
        } else if (c == QLatin1Char(')')) {
            flush();
            parents.pop_back();
        } else if (c == QLatin1Char(' ')) {
            flush();
        } else {
            name += c;
        }
    }
    flush();
    // Leaves the tree without focus, so each test chooses its own focus, or none.
    tree.setFocusedNode(nullptr);
    // The AddNodeTo calls that built the shape would otherwise count as steps; tests rely on
    // history().count() starting at zero.
    tree.clearHistory();
}

// Returns the first node with that name in allNodes() order, or nullptr when none has it; the
// shapes in these tests use each name once.
TreeNode *find(const NodeTree &tree, const QString &name)
{
    for (TreeNode *node : tree.allNodes()) {
        if (nameOf(node) == name)
            return node;
    }
    return nullptr;
}

void select(NodeTree &tree, const QStringList &names)
{
    // Clearing first makes the selection exactly the listed names, whatever an earlier command
    // left selected.
    tree.clearSelection();
    for (const QString &name : names)
        tree.setSelected(find(tree, name), true);
}

QStringList selectedNames(const NodeTree &tree)
{
    QStringList names;
    // The names come in the order selectedNodes() gives them, which the comparisons below rely on.
    for (const TreeNode *node : tree.selectedNodes())
        names << nameOf(node);
    return names;
}

// The message of the CommandError f throws; empty when it throws none.
QString refusal(const std::function<void()> &f)
{
    // Only a CommandError is caught; any other exception leaves the test. An empty result stands
    // for "no refusal", which is why successful calls are compared with QString().
    try {
        f();
    } catch (const CommandError &e) {
        return e.message();
    }
    return {};
}

// The bytes of the tree's file (TreeFile::save writes exactly these): what undo must give
// back byte for byte.
QByteArray fileBytes(const NodeTree &tree)
{
    // The selection is written into these bytes, so a byte comparison also checks that undo
    // restores which nodes were selected.
    return TreeFileWriter::writeTree(*tree.root());
}

} // namespace

// Each private slot is one test; Qt Test calls init() before each of them and before each data
// row, so every run starts with an empty clipboard.
class TestTreeCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void addNodeTo_data();
    void addNodeTo();
    void newNodeIsBlank();
    void delNode_data();
    void delNode();
    void delNodeForgetsFocus();
    void copyPasteClonesThroughChunks();
    void pasteWithoutFocusAppendsTopLevel();
    void cutPasteMovesTheNodesOnce();
    void cutInOneGoalTreePasteInAnother();
    void cutPasteIntoOwnSubtreeFails();
    void pasteOfAnotherKindIsRefused();
    void pasteIgnoresForeignData();
    void cutFromAnotherProcessPastesCopies();
    void nothingSelectedLeavesClipboard();
    void dropEffects_data();
    void dropEffects();
    void drop_data();
    void drop();
    void dropIntoOwnSubtreeStopsTheRest();
    void dropBetweenGoalTrees();
    void dropFromAnotherKindOrGroup();
    void setNodePayloadNotifies();
    void undoRedoEachCommand_data();
    void undoRedoEachCommand();
    void undoTwoStepsOnTheSameNodes();
    void undoDeleteRestoresFieldsAndChildren();
    void refusedPasteChangesNothing();
    void noChangeIsNoStep();
    void undoBetweenGoalTrees();
    void loadForgetsHistory();

private:
    // The shared fake clipboard; its changes counter lets a test show that a command left the
    // clipboard untouched.
    RecordingClipboard m_clipboard;
};

void TestTreeCommands::init()
{
    m_clipboard.clear();
}

void TestTreeCommands::addNodeTo_data()
{
    // The focus column names the focused node, with "" for none; mode is the AddNodeTo argument
    // and expected the dump() of "A B(C)" after it.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0: last top-level") << "C" << 0 << "A B(C) _";
    // Mode 1 puts the new node just before the focused node among its siblings: before C inside B,
    // hence "A B(_ C)".
    QTest::newRow("1: before focused") << "C" << 1 << "A B(_ C)";
    QTest::newRow("2: after focused") << "C" << 2 << "A B(C _)";
    QTest::newRow("3: last child of focused") << "B" << 3 << "A B(C _)";
    QTest::newRow("1 before a top-level node") << "B" << 1 << "A _ B(C)";
    QTest::newRow("no focus, 0") << "" << 0 << "A B(C) _";
    // Without focus the modes split: 1 makes the first top-level node, while 0, 2 and 3 all append
    // a last top-level node.
    QTest::newRow("no focus, 1: first top-level") << "" << 1 << "_ A B(C)";
    QTest::newRow("no focus, 2: last top-level") << "" << 2 << "A B(C) _";
    QTest::newRow("no focus, 3: last top-level") << "" << 3 << "A B(C) _";
    // An unknown mode adds nothing and returns nullptr, which the final check in addNodeTo()
    // expects.
    QTest::newRow("mode 4 does nothing") << "B" << 4 << "A B(C)";
}

void TestTreeCommands::addNodeTo()
{
    QFETCH(QString, focus);
    QFETCH(int, mode);
    QFETCH(QString, expected);

    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    tree.setFocusedNode(focus.isEmpty() ? nullptr : find(tree, focus));
    TreeNode *added = AddNodeTo(tree, mode);
    QCOMPARE(dump(tree), expected);
    // A node comes back for modes 0 to 3 and nullptr otherwise; only modes 0 to 4 appear in the
    // rows.
    QCOMPARE(added != nullptr, mode >= 0 && mode <= 3);
}

void TestTreeCommands::newNodeIsBlank()
{
    // A goal tree is used so that every field of a fresh goal payload can be checked as empty or
    // zero.
    NodeTree tree(NotebookKind::Goal);
    TreeNode *node = AddNodeTo(tree, 0);
    const auto *goal = node->payloadAs<GoalNode>();
    QVERIFY(goal);
    QVERIFY(goal->name.isEmpty() && goal->description.isEmpty() && goal->note.isEmpty());
    QCOMPARE(goal->type + goal->state + goal->prio, 0);
    // The defaults of a new node: height 18, align 50 and visible, not selected.
    QCOMPARE(node->height(), 18u);
    QCOMPARE(node->align(), quint8(50));
    QVERIFY(node->hasState(NodeState::Visible));
    QVERIFY(!node->isSelected());
    QCOMPARE(tree.focusedNode(), nullptr); // adding does not move the focus
}

void TestTreeCommands::delNode_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("expected");

    // Shape "A B(C D) E"; deleting a node takes its whole subtree, and a child selected with its
    // parent is removed only once, with the parent.
    QTest::newRow("nothing selected") << QStringList{} << "A B(C D) E";
    QTest::newRow("a leaf") << QStringList{"C"} << "A B(D) E";
    QTest::newRow("a subtree") << QStringList{"B"} << "A E";
    QTest::newRow("a node and its selected child") << QStringList{"B", "D"} << "A E";
    // Selections in different places are all removed in one command; only B and its child C
    // remain.
    QTest::newRow("scattered") << QStringList{"A", "D", "E"} << "B(C)";
}

void TestTreeCommands::delNode()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, expected);

    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C D) E");
    select(tree, selected);
    DelNode(tree);
    QCOMPARE(dump(tree), expected);
}

void TestTreeCommands::delNodeForgetsFocus()
{
    // The focused node C lies inside the deleted B, so deleting B must leave no focus behind.
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    tree.setFocusedNode(find(tree, "C"));
    select(tree, {"B"});
    QSignalSpy states(&tree, &NodeTree::statesChanged);
    DelNode(tree);
    QCOMPARE(tree.focusedNode(), nullptr);
    // A single statesChanged for the whole delete, not one per node.
    QCOMPARE(states.count(), 1);
    // Insert before with no focused node now makes the first top-level node.
    AddNodeTo(tree, 1);
    QCOMPARE(dump(tree), QStringLiteral("_ A"));
}

void TestTreeCommands::copyPasteClonesThroughChunks()
{
    // C's phrase holds a line break and B is expanded, so the check after the paste can show that
    // the copy carries fields and flags and not only names.
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    find(tree, "C")->payloadAs<PhraseNode>()->phrase = QStringLiteral("multi\r\nline");
    find(tree, "B")->setState(NodeState::Expanded, true);
    select(tree, {"B", "C"});
    CopyNode(tree, m_clipboard);
    QVERIFY(TreeClipboardData::hasTreeData(m_clipboard.mimeData()));

    tree.setFocusedNode(find(tree, "A"));
    PasteNode(tree, m_clipboard);
    // Pasted copies become the last children of the focused node A; B and its child C arrive as
    // one subtree.
    QCOMPARE(dump(tree), QStringLiteral("A(B(C)) B(C)"));

    // The copy sits under A, the original is now the second top-level node, and the two are
    // different objects.
    TreeNode *copy = tree.root()->child(0)->child(0);
    TreeNode *original = tree.root()->child(1);
    QVERIFY(copy != original);
    QCOMPARE(copy->child(0)->payloadAs<PhraseNode>()->phrase, QStringLiteral("multi\r\nline"));
    // The copy carries the source's state flags: expanded and selected.
    QVERIFY(copy->isExpanded());
    // Originals and copies are all selected, so each name appears twice: first the originals, then
    // the copies.
    QCOMPARE(selectedNames(tree), (QStringList{"B", "C", "B", "C"}));
    // A copy stays on the clipboard: a second paste adds another one.
    PasteNode(tree, m_clipboard);
    // The second paste appends another copy after the first one under A.
    QCOMPARE(dump(tree), QStringLiteral("A(B(C) B(C)) B(C)"));
}

void TestTreeCommands::pasteWithoutFocusAppendsTopLevel()
{
    NodeTree tree(NotebookKind::Phrase);
    // With no focus the copies are appended at the top level, in the order of the sources.
    build(tree, "A(X) B");
    select(tree, {"A", "B"});
    CopyNode(tree, m_clipboard);
    tree.setFocusedNode(nullptr);
    PasteNode(tree, m_clipboard);
    QCOMPARE(dump(tree), QStringLiteral("A(X) B A(X) B"));
}

void TestTreeCommands::cutPasteMovesTheNodesOnce()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C) D");
    // The pointer is kept so that after the paste the moved node can be shown to be the same
    // object.
    TreeNode *b = find(tree, "B");
    select(tree, {"B"});
    // Cut only marks the node with CutOrCopy; the node stays in place until it is pasted.
    CutNode(tree, m_clipboard);
    QVERIFY(b->hasState(NodeState::CutOrCopy));
    QCOMPARE(dump(tree), QStringLiteral("A B(C) D")); // still there until the paste

    tree.setFocusedNode(find(tree, "D"));
    PasteNode(tree, m_clipboard);
    // The cut subtree leaves its place and becomes D's last child.
    QCOMPARE(dump(tree), QStringLiteral("A D(B(C))"));
    QCOMPARE(find(tree, "B"), b); // the very node, not a copy
    QVERIFY(!b->hasState(NodeState::CutOrCopy));

    // The cut was used by the first paste, so a second paste changes nothing.
    PasteNode(tree, m_clipboard);
    QCOMPARE(dump(tree), QStringLiteral("A D(B(C))"));
}

void TestTreeCommands::cutInOneGoalTreePasteInAnother()
{
    // Two goal trees with different names; the test below shows that a cut from one can be pasted
    // into the other.
    NodeTree first(NotebookKind::Goal, "GoalTree", 1);
    NodeTree second(NotebookKind::Goal, "Goal2Tree", 1);
    build(first, "A B(C)");
    build(second, "X");
    select(first, {"B"});
    CutNode(first, m_clipboard);
    second.setFocusedNode(find(second, "X"));
    // The spy is attached after the cut, so the count below checks only what the paste does to the
    // source tree.
    QSignalSpy firstChanged(&first, &NodeTree::statesChanged);
    PasteNode(second, m_clipboard);
    QCOMPARE(dump(second), QStringLiteral("X(B(C))"));
    // The node was removed from the first tree, not copied into the second.
    QCOMPARE(dump(first), QStringLiteral("A"));
    QCOMPARE(firstChanged.count(), 1);
    // The cut was taken: nothing more to paste.
    PasteNode(second, m_clipboard);
    QCOMPARE(dump(second), QStringLiteral("X(B(C))"));
}

void TestTreeCommands::cutPasteIntoOwnSubtreeFails()
{
    // C is a child of the cut B, so pasting under C would put B inside its own subtree.
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    select(tree, {"B"});
    CutNode(tree, m_clipboard);
    tree.setFocusedNode(find(tree, "C"));
    QCOMPARE(refusal([&] { PasteNode(tree, m_clipboard); }),
             QStringLiteral("Target node cannot be a child node of the node to be moved."));
    QCOMPARE(dump(tree), QStringLiteral("A B(C)"));
    // The refused cut stays on the clipboard and can be pasted elsewhere.
    tree.setFocusedNode(find(tree, "A"));
    PasteNode(tree, m_clipboard);
    QCOMPARE(dump(tree), QStringLiteral("A(B(C))"));
}

void TestTreeCommands::pasteOfAnotherKindIsRefused()
{
    // The trees differ only in kind, and the message names both kinds.
    NodeTree links(NotebookKind::Link);
    NodeTree phrases(NotebookKind::Phrase);
    build(links, "L");
    build(phrases, "P");
    select(links, {"L"});
    CopyNode(links, m_clipboard);
    QCOMPARE(refusal([&] { PasteNode(phrases, m_clipboard); }),
             QStringLiteral("These nodes come from the links notebook and cannot be put into the phrases notebook."));
    QCOMPARE(dump(phrases), QStringLiteral("P"));
}

void TestTreeCommands::pasteIgnoresForeignData()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    // Plain text on the clipboard is not tree data and is ignored without a refusal.
    m_clipboard.setText(QStringLiteral("plain text"));
    PasteNode(tree, m_clipboard);

    // Same format name, but not this system's layout (another program's tree data).
    auto *mime = new QMimeData;
    // The length is given because the literal contains zero bytes, which the char-pointer
    // constructor would stop at; the bytes do not decode as tree data.
    mime->setData(TreeClipboardData::mimeType(), QByteArray("\x01\x00\x00\x00garbage", 11));
    m_clipboard.setMimeData(mime);
    PasteNode(tree, m_clipboard);
    QCOMPARE(dump(tree), QStringLiteral("A"));
    // The ignored pastes added no step to the history either.
    QCOMPARE(tree.history().count(), 0);
}

void TestTreeCommands::cutFromAnotherProcessPastesCopies()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B");
    TreeNode *b = find(tree, "B");
    // The last argument asks for cut data, as CutNode would write it.
    QByteArray bytes = TreeClipboardData::encode(tree, {b}, true);
    // The 8 bytes at offset 16 are overwritten with this process's session token with its low 16
    // bits flipped; the XOR always changes the value, so the data reads as cut by another process.
    qToLittleEndian<quint64>(NodeTree::sessionToken() ^ 0xFFFF, bytes.data() + 16); // another process
    QMimeData mime;
    mime.setData(TreeClipboardData::mimeType(), bytes);
    // Set to true first, so the check below shows that pasteNodes set it to false itself.
    bool cutConsumed = true;
    tree.setFocusedNode(find(tree, "A"));
    pasteNodes(tree, &mime, &cutConsumed);
    // A foreign cut is pasted as a copy: the original B stays at the top level and a copy goes
    // under A.
    QCOMPARE(dump(tree), QStringLiteral("A(B) B"));
    QVERIFY(!cutConsumed);
    QCOMPARE(tree.root()->child(1), b);
}

void TestTreeCommands::nothingSelectedLeavesClipboard()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    m_clipboard.setText(QStringLiteral("keep me"));
    // Remember the counter, then run both commands with nothing selected.
    const int changes = m_clipboard.changes;
    CopyNode(tree, m_clipboard);
    CutNode(tree, m_clipboard);
    QCOMPARE(m_clipboard.changes, changes);
    QCOMPARE(m_clipboard.text(), QStringLiteral("keep me"));
}

void TestTreeCommands::dropEffects_data()
{
    // Modifiers are stored as an int, and sameTree tells whether the drag started in the target
    // tree.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sameTree");
    QTest::addColumn<int>("effect");

    // Without keys a drop moves inside one tree and copies between trees.
    QTest::newRow("none, same tree") << int(Qt::NoModifier) << true << int(DropEffect::Move);
    QTest::newRow("none, other tree") << int(Qt::NoModifier) << false << int(DropEffect::Copy);
    // Alt gives a link whether or not Ctrl is also pressed.
    QTest::newRow("Alt") << int(Qt::AltModifier) << true << int(DropEffect::Link);
    QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << false << int(DropEffect::Link);
    // Ctrl alone copies; Shift moves, also together with Ctrl.
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << true << int(DropEffect::Copy);
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false << int(DropEffect::Move);
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << int(DropEffect::Move);
    // The keypad flag alone counts as no key, so a drop between trees copies.
    QTest::newRow("keypad flag is no key") << int(Qt::KeypadModifier) << false << int(DropEffect::Copy);
}

void TestTreeCommands::dropEffects()
{
    QFETCH(int, modifiers);
    QFETCH(bool, sameTree);
    QFETCH(int, effect);
    QCOMPARE(int(dropEffectFor(Qt::KeyboardModifiers(modifiers), sameTree)), effect);
}

void TestTreeCommands::drop_data()
{
    // Every row starts from "A B C D(X)"; target "" means a null target, and mode and effect are
    // the enums stored as ints.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("expected");

    const int before = int(AttachMode::InsertBefore);
    const int after = int(AttachMode::InsertAfter);
    const int child = int(AttachMode::AddChild);
    const int move = int(DropEffect::Move);
    const int copy = int(DropEffect::Copy);
    const int link = int(DropEffect::Link);

    QTest::newRow("three siblings above a fourth") << QStringList{"B", "C", "D"} << "A" << before << move << "B C D(X) A";
    QTest::newRow("the same with Ctrl copies") << QStringList{"B", "C", "D"} << "A" << before << copy << "B C D(X) A B C D(X)";
    // Nodes dropped after X keep their order, A before C, and become X's later siblings inside D.
    QTest::newRow("below keeps the order") << QStringList{"A", "C"} << "X" << after << move << "B D(X A C)";
    QTest::newRow("on a node: last children") << QStringList{"B", "C"} << "A" << child << move << "A(B C) D(X)";
    QTest::newRow("link moves") << QStringList{"A"} << "X" << child << link << "B C D(X(A))";
    // Dropping a node just before itself leaves the tree unchanged and is no refusal.
    QTest::newRow("before itself stays") << QStringList{"B"} << "B" << before << move << "A B C D(X)";
    // X travels inside D; only the topmost selected node D is moved, so X stays D's child.
    QTest::newRow("selected child travels with its parent") << QStringList{"D", "X"} << "A" << before << move << "D(X) A B C";
    // A copy may land inside its own source, since the source is not moved: D's copy goes under X.
    QTest::newRow("copy into its own subtree") << QStringList{"D"} << "X" << child << copy << "A B C D(X(D(X)))";
    // With no target, "before" means the first top-level place and "after" the last one.
    QTest::newRow("null target before: first top-level") << QStringList{"C", "D"} << "" << before << move << "C D(X) A B";
    QTest::newRow("null target after: last top-level") << QStringList{"A", "B"} << "" << after << move << "C D(X) A B";
}

void TestTreeCommands::drop()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, target);
    QFETCH(int, mode);
    QFETCH(int, effect);
    QFETCH(QString, expected);

    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B C D(X)");
    select(tree, selected);
    // The sources are taken before the drop, as the topmost selected nodes, so they can be found
    // again after it.
    const std::vector<TreeNode *> sources = tree.selectedTopmost();
    QCOMPARE(refusal([&] {
                 // The same tree is both target and source.
                 dropNodes(tree, target.isEmpty() ? nullptr : find(tree, target), AttachMode(mode), tree,
                           DropEffect(effect));
             }),
             QString());
    QCOMPARE(dump(tree), expected);
    // Moved nodes are the very nodes; a copy leaves every original in the tree.
    for (TreeNode *source : sources)
        QVERIFY(tree.contains(source));
}

void TestTreeCommands::dropIntoOwnSubtreeStopsTheRest()
{
    NodeTree tree(NotebookKind::Phrase);
    // Shape "A B(C) D" with A, B and D selected; the target C lies inside B.
    build(tree, "A B(C) D");
    select(tree, {"A", "B", "D"});
    const QByteArray before = fileBytes(tree);
    QSignalSpy moved(&tree, &NodeTree::nodeMoved);
    // A is handled before B and is moved after C; then B is refused, and D is never reached.
    QCOMPARE(refusal([&] { dropNodes(tree, find(tree, "C"), AttachMode::InsertAfter, tree, DropEffect::Move); }),
             QStringLiteral("Target node cannot be a child node of the node to be moved."));
    // A had moved before B met the refusal and stays moved; B and D stay where they were.
    QCOMPARE(moved.count(), 1);
    // A ended up after C inside B; B and D kept their places.
    QCOMPARE(dump(tree), QStringLiteral("B(C A) D"));
    const QByteArray after = fileBytes(tree);
    // The part of the drop that was done is one step: undo takes all of it back, redo
    // stops at B again.
    QCOMPARE(tree.history().count(), 1);
    // Undo takes back the partial drop as one whole step, and redo repeats it, again stopping at
    // B.
    tree.undo();
    QCOMPARE(fileBytes(tree), before);
    tree.redo();
    QCOMPARE(fileBytes(tree), after);
    QCOMPARE(tree.history().count(), 1);

    // Refused at the first node: nothing moved, and no step.
    tree.undo();
    select(tree, {"B", "D"});
    const QByteArray selected = fileBytes(tree);
    // B is the first node handled and is refused at once, so nothing moves.
    QCOMPARE(refusal([&] { dropNodes(tree, find(tree, "C"), AttachMode::InsertBefore, tree, DropEffect::Move); }),
             msgTargetInsideMoved());
    QCOMPARE(fileBytes(tree), selected);
    // A refused drop adds no step and keeps the step that can be redone.
    QCOMPARE(tree.history().count(), 1);
    QVERIFY(tree.history().canRedo());

    // Onto itself as a child is the same fault.
    select(tree, {"D"});
    // Dropping a node onto itself as a child counts as dropping it into its own subtree.
    QCOMPARE(refusal([&] { dropNodes(tree, find(tree, "D"), AttachMode::AddChild, tree, DropEffect::Move); }),
             msgTargetInsideMoved());
}

void TestTreeCommands::dropBetweenGoalTrees()
{
    NodeTree first(NotebookKind::Goal, "GoalTree", 1);
    NodeTree second(NotebookKind::Goal, "Goal2Tree", 1);
    build(first, "A(B)");
    build(second, "X");
    select(first, {"A"});
    TreeNode *a = find(first, "A");

    // No keys between two trees: copy.
    const DropEffect plain = dropEffectFor(Qt::NoModifier, false);
    // Target and source are different trees: the copy goes under X and the first tree keeps A.
    dropNodes(second, find(second, "X"), AttachMode::AddChild, first, plain);
    QCOMPARE(dump(second), QStringLiteral("X(A(B))"));
    QCOMPARE(dump(first), QStringLiteral("A(B)"));

    // Shift: move, the node itself changes trees.
    dropNodes(second, find(second, "X"), AttachMode::InsertBefore, first, dropEffectFor(Qt::ShiftModifier, false));
    QCOMPARE(dump(second), QStringLiteral("A(B) X(A(B))"));
    QCOMPARE(dump(first), QString());
    // The moved node is the same object, now the first top-level node of the second tree.
    QCOMPARE(second.root()->child(0), a);
}

void TestTreeCommands::dropFromAnotherKindOrGroup()
{
    // Two phrase trees with different names show that the same kind is not enough for a drop.
    NodeTree links(NotebookKind::Link, "LinksTree");
    NodeTree phrases(NotebookKind::Phrase, "PhrasesTree");
    NodeTree otherPhrases(NotebookKind::Phrase, "Other");
    build(links, "L");
    build(phrases, "P");
    build(otherPhrases, "Q");
    select(links, {"L"});
    select(otherPhrases, {"Q"});

    // Another kind of notebook is a refusal with a message naming the source kind first and the
    // target kind second.
    QCOMPARE(refusal([&] { dropNodes(phrases, find(phrases, "P"), AttachMode::AddChild, links, DropEffect::Copy); }),
             msgOtherKind(NotebookKind::Link, NotebookKind::Phrase));
    // Same kind but not a tree this one takes drops from: ignored without a word.
    QCOMPARE(refusal([&] { dropNodes(phrases, find(phrases, "P"), AttachMode::AddChild, otherPhrases, DropEffect::Copy); }),
             QString());
    // Neither drop changed the target or added a step.
    QCOMPARE(dump(phrases), QStringLiteral("P"));
    QCOMPARE(phrases.history().count(), 0);
}

void TestTreeCommands::setNodePayloadNotifies()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    QSignalSpy changed(&tree, &NodeTree::payloadChanged);
    auto payload = std::make_unique<PhraseNode>();
    payload->name = QStringLiteral("renamed");
    // Replacing the payload is one command and emits payloadChanged once.
    setNodePayload(tree, find(tree, "A"), std::move(payload));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dump(tree), QStringLiteral("renamed"));
    // A payload of another kind is not taken.
    setNodePayload(tree, find(tree, "renamed"), std::make_unique<GoalNode>());
    QCOMPARE(changed.count(), 1);
}

namespace {

// Each value names one command that undoRedoEachCommand runs on "A B(C D) E".
enum class Step { Add, Delete, PasteCopy, PasteCut, MoveDown, MoveUp, MoveIntoChild, Link, CopyDrop, Edit };

} // namespace

void TestTreeCommands::undoRedoEachCommand_data()
{
    // Step is stored as an int; text is the undo text the single step must carry.
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Each row gives the selection, the undo and redo text, and the shape after the step.
    QTest::newRow("add") << int(Step::Add) << QStringList{} << "Add Node" << "A B(C D _) E";
    QTest::newRow("delete") << int(Step::Delete) << QStringList{"C", "E"} << "Delete Nodes" << "A B(D)";
    QTest::newRow("paste a copy") << int(Step::PasteCopy) << QStringList{"B"} << "Paste Nodes" << "A B(C D) E(B(C D))";
    QTest::newRow("paste a cut") << int(Step::PasteCut) << QStringList{"B"} << "Paste Nodes" << "A E(B(C D))";
    QTest::newRow("move down among siblings") << int(Step::MoveDown) << QStringList{"A", "B"} << "Move Nodes" << "E A B(C D)";
    QTest::newRow("move up among siblings") << int(Step::MoveUp) << QStringList{"D", "E"} << "Move Nodes" << "D E A B(C)";
    QTest::newRow("move from two levels") << int(Step::MoveIntoChild) << QStringList{"C", "E"} << "Move Nodes" << "A(C E) B(D)";
    // A link drop moves A under D, and its undo text is the same as for a move.
    QTest::newRow("link") << int(Step::Link) << QStringList{"A"} << "Move Nodes" << "B(C D(A)) E";
    QTest::newRow("drop a copy") << int(Step::CopyDrop) << QStringList{"B"} << "Copy Nodes" << "B(C D) A B(C D) E";
    // The edit replaces C's payload with one named Z.
    QTest::newRow("edit") << int(Step::Edit) << QStringList{} << "Edit Node" << "A B(Z D) E";
}

void TestTreeCommands::undoRedoEachCommand()
{
    QFETCH(int, step);
    QFETCH(QStringList, selected);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C D) E");
    // A phrase and an expanded flag are set so the bytes hold more than names, and undo has to
    // bring those back as well.
    find(tree, "C")->payloadAs<PhraseNode>()->phrase = QStringLiteral("text of C");
    find(tree, "B")->setState(NodeState::Expanded, true);
    // The selection is part of the file, so it is set before the file is taken.
    select(tree, selected);
    // Both the shape and the bytes are kept, so a mismatch shows up as a shape first.
    const QString shapeBefore = dump(tree);
    const QByteArray before = fileBytes(tree);
    QVERIFY(!before.isEmpty());

    // Each case issues exactly one command; the history must hold one step afterwards.
    switch (Step(step)) {
    case Step::Add:
        tree.setFocusedNode(find(tree, "B"));
        AddNodeTo(tree, 3);
        break;
    case Step::Delete:
        DelNode(tree);
        break;
    case Step::PasteCopy:
        CopyNode(tree, m_clipboard);
        // Pasted under E, so the copy ends up as E's child.
        tree.setFocusedNode(find(tree, "E"));
        PasteNode(tree, m_clipboard);
        break;
    case Step::PasteCut:
        CutNode(tree, m_clipboard);
        tree.setFocusedNode(find(tree, "E"));
        PasteNode(tree, m_clipboard);
        break;
    case Step::MoveDown:
        // A and B are moved after E; the other cases drop before A, under A, under D, or copy
        // before A.
        dropNodes(tree, find(tree, "E"), AttachMode::InsertAfter, tree, DropEffect::Move);
        break;
    case Step::MoveUp:
        dropNodes(tree, find(tree, "A"), AttachMode::InsertBefore, tree, DropEffect::Move);
        break;
    case Step::MoveIntoChild:
        dropNodes(tree, find(tree, "A"), AttachMode::AddChild, tree, DropEffect::Move);
        break;
    case Step::Link:
        dropNodes(tree, find(tree, "D"), AttachMode::AddChild, tree, DropEffect::Link);
        break;
    case Step::CopyDrop:
        dropNodes(tree, find(tree, "A"), AttachMode::InsertBefore, tree, DropEffect::Copy);
        break;
    // A new payload replaces C's: new name, a note, and C's phrase is not kept.
    case Step::Edit: {
        auto payload = std::make_unique<PhraseNode>();
        payload->name = QStringLiteral("Z");
        payload->note = QStringLiteral("note of Z");
        setNodePayload(tree, find(tree, "C"), std::move(payload));
        break;
    }
    }
    QCOMPARE(dump(tree), expected);
    const QByteArray after = fileBytes(tree);
    // Exactly one step, whatever the command did inside.
    QCOMPARE(tree.history().count(), 1);
    QCOMPARE(tree.history().undoText(), text);

    QSignalSpy states(&tree, &NodeTree::statesChanged);
    // One statesChanged on undo lets the views take up the restored selection and focus.
    tree.undo();
    QCOMPARE(states.count(), 1); // the views re-read selection and focus
    QCOMPARE(dump(tree), shapeBefore);
    QCOMPARE(fileBytes(tree), before);
    // After an undo the same step can be redone, under the same text.
    QCOMPARE(tree.history().redoText(), text);
    tree.redo();
    QCOMPARE(dump(tree), expected);
    QCOMPARE(fileBytes(tree), after);
    // Undo, redo and undo again must each match their bytes exactly.
    tree.undo();
    QCOMPARE(fileBytes(tree), before);
    // Nothing left to take back: a further undo changes nothing.
    tree.undo();
    QCOMPARE(fileBytes(tree), before);
}

void TestTreeCommands::undoTwoStepsOnTheSameNodes()
{
    // B is moved, edited, then deleted; the selection stays as it is so the bytes compare.
    NodeTree tree(NotebookKind::Phrase);
    // B is selected throughout; the move, the edit and the delete all act on it, the edit by
    // finding it by name.
    build(tree, "A B(C D) E");
    select(tree, {"B"});
    const QByteArray start = fileBytes(tree);
    // Step one: B becomes E's last child.
    dropNodes(tree, find(tree, "E"), AttachMode::AddChild, tree, DropEffect::Move);
    const QByteArray moved = fileBytes(tree);
    auto payload = std::make_unique<PhraseNode>();
    payload->name = QStringLiteral("Z");
    setNodePayload(tree, find(tree, "B"), std::move(payload));
    QCOMPARE(dump(tree), QStringLiteral("A E(Z(C D))"));
    const QByteArray edited = fileBytes(tree);
    // Step three deletes the selected node, now named Z, with its children.
    DelNode(tree);
    QCOMPARE(dump(tree), QStringLiteral("A E"));
    const QByteArray deleted = fileBytes(tree);
    QCOMPARE(tree.history().count(), 3);

    // Each undo gives back the bytes taken before the matching step, in reverse order.
    tree.undo();
    QCOMPARE(fileBytes(tree), edited);
    tree.undo();
    QCOMPARE(fileBytes(tree), moved);
    QCOMPARE(dump(tree), QStringLiteral("A E(B(C D))"));
    tree.undo();
    QCOMPARE(fileBytes(tree), start);
    QCOMPARE(dump(tree), QStringLiteral("A B(C D) E"));
    // Three redos replay every step and reach the bytes after the delete.
    tree.redo();
    tree.redo();
    tree.redo();
    QCOMPARE(fileBytes(tree), deleted);

    // A new command after an undo drops the steps that were undone.
    tree.undo();
    tree.undo();
    select(tree, {"A"});
    DelNode(tree);
    // The move and the new delete: two steps and nothing to redo.
    QCOMPARE(tree.history().count(), 2);
    QVERIFY(!tree.history().canRedo());
    tree.undo();
    // Undoing the new delete brings A back, with B still moved under E.
    QCOMPARE(dump(tree), QStringLiteral("A E(B(C D))"));
}

void TestTreeCommands::undoDeleteRestoresFieldsAndChildren()
{
    // A goal tree, so the payload has description, note, prio, state and type to restore.
    NodeTree tree(NotebookKind::Goal);
    build(tree, "G(H(I) J) K");
    TreeNode *g = find(tree, "G");
    auto *goal = g->payloadAs<GoalNode>();
    goal->description = QStringLiteral("description\r\nof G");
    goal->note = QStringLiteral("note");
    goal->prio = 2;
    goal->state = -1;
    goal->type = 3;
    find(tree, "H")->setState(NodeState::Expanded, true);
    TreeNode *i = find(tree, "I");
    // Node fields that are not in the payload are changed too: height, align, check state and
    // check type.
    i->setHeight(40);
    i->setAlign(10);
    i->setCheckState(1);
    i->setCheckType(2);
    select(tree, {"G", "I"});
    // Focus is on J, inside the subtree about to be deleted.
    tree.setFocusedNode(find(tree, "J"));
    const QByteArray before = fileBytes(tree);

    DelNode(tree);
    QCOMPARE(dump(tree), QStringLiteral("K"));
    // The deleted focus is not kept.
    QCOMPARE(tree.focusedNode(), nullptr);

    tree.undo();
    QCOMPARE(dump(tree), QStringLiteral("G(H(I) J) K"));
    // The bytes match even though the focus moved from J to G below, so the focused node is not
    // part of these bytes.
    QCOMPARE(fileBytes(tree), before);
    // The very nodes come back, and the focus goes to the first of them.
    QCOMPARE(find(tree, "G"), g);
    QCOMPARE(g->payloadAs<GoalNode>()->description, QStringLiteral("description\r\nof G"));
    QCOMPARE(find(tree, "I")->height(), 40u);
    QCOMPARE(tree.focusedNode(), g);
    QCOMPARE(selectedNames(tree), (QStringList{"G", "I"}));
}

void TestTreeCommands::refusedPasteChangesNothing()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C) D");
    select(tree, {"A", "B"});
    // A and B are cut; C lies inside B.
    CutNode(tree, m_clipboard);
    const int changes = m_clipboard.changes;
    const QByteArray before = fileBytes(tree);
    // A moves first; B cannot go into its own child C, so A goes back.
    tree.setFocusedNode(find(tree, "C"));
    // A paste is all or nothing: A moved, then B was refused, and A went back, unlike the drop
    // above, which kept its partial move.
    QCOMPARE(refusal([&] { PasteNode(tree, m_clipboard); }), msgTargetInsideMoved());
    QCOMPARE(dump(tree), QStringLiteral("A B(C) D"));
    QCOMPARE(fileBytes(tree), before);
    QCOMPARE(tree.history().count(), 0);
    // The clipboard was not touched and A still carries its cut mark, so the cut can be pasted
    // again.
    QCOMPARE(m_clipboard.changes, changes);
    QVERIFY(find(tree, "A")->hasState(NodeState::CutOrCopy));
}

void TestTreeCommands::noChangeIsNoStep()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B");
    // B is given a phrase so the payload set below equals B's payload in name and phrase.
    find(tree, "B")->payloadAs<PhraseNode>()->phrase = QStringLiteral("same");

    select(tree, {"B"});
    // B dropped before itself, then after A, where it already is: no move.
    dropNodes(tree, find(tree, "B"), AttachMode::InsertBefore, tree, DropEffect::Move);
    dropNodes(tree, find(tree, "A"), AttachMode::InsertAfter, tree, DropEffect::Move);
    tree.clearSelection();
    // With nothing selected the delete does nothing; mode 4 adds nothing; the clipboard is empty
    // from init().
    DelNode(tree);
    AddNodeTo(tree, 4);
    PasteNode(tree, m_clipboard);
    QSignalSpy changed(&tree, &NodeTree::payloadChanged);
    auto same = std::make_unique<PhraseNode>();
    same->name = QStringLiteral("B");
    same->phrase = QStringLiteral("same");
    // A payload equal to B's current one is not a change.
    setNodePayload(tree, find(tree, "B"), std::move(same));

    QCOMPARE(dump(tree), QStringLiteral("A B"));
    QCOMPARE(changed.count(), 0);
    // None of the commands above added a step.
    QCOMPARE(tree.history().count(), 0);
}

void TestTreeCommands::undoBetweenGoalTrees()
{
    NodeTree first(NotebookKind::Goal, "GoalTree", 1);
    NodeTree second(NotebookKind::Goal, "Goal2Tree", 1);
    build(first, "A(B) C");
    build(second, "X");
    first.setFocusedNode(find(first, "C"));
    // This gives the first tree one step of its own before the cut.
    AddNodeTo(first, 3);
    QCOMPARE(first.history().count(), 1);
    select(first, {"A"});
    const QByteArray firstBefore = fileBytes(first);
    const QByteArray secondBefore = fileBytes(second);

    // Cut in one tree, pasted in the other: one step, in the history of the tree pasted into.
    CutNode(first, m_clipboard);
    second.setFocusedNode(find(second, "X"));
    PasteNode(second, m_clipboard);
    QCOMPARE(dump(second), QStringLiteral("X(A(B))"));
    // A and B left the first tree; C keeps the child added above, shown as "_".
    QCOMPARE(dump(first), QStringLiteral("C(_)"));
    // The other tree's steps may name nodes that moved: that history is forgotten.
    QCOMPARE(first.history().count(), 0);
    QCOMPARE(second.history().count(), 1);
    const QByteArray firstAfter = fileBytes(first);
    const QByteArray secondAfter = fileBytes(second);

    QSignalSpy firstStates(&first, &NodeTree::statesChanged);
    // Undoing in the second tree also puts A back in the first tree, which reports it through
    // statesChanged.
    second.undo();
    QCOMPARE(fileBytes(first), firstBefore);
    QCOMPARE(fileBytes(second), secondBefore);
    QCOMPARE(firstStates.count(), 1);
    second.redo();
    QCOMPARE(fileBytes(first), firstAfter);
    QCOMPARE(fileBytes(second), secondAfter);

    // A move by drop back into the first tree: both trees again.
    select(second, {"A"});
    // Moving A back by drop: the step belongs to the target tree, and the second tree's history is
    // dropped.
    dropNodes(first, find(first, "C"), AttachMode::InsertBefore, second, DropEffect::Move);
    QCOMPARE(dump(first), QStringLiteral("A(B) C(_)"));
    QCOMPARE(second.history().count(), 0);
    QCOMPARE(first.history().undoText(), QStringLiteral("Move Nodes"));
    // Undo in the first tree also puts A back under X in the second.
    first.undo();
    QCOMPARE(fileBytes(first), firstAfter);
    QCOMPARE(dump(second), QStringLiteral("X(A(B))"));
    first.redo();
    QCOMPARE(dump(first), QStringLiteral("A(B) C(_)"));
    QCOMPARE(dump(second), QStringLiteral("X"));

    // Any later change of the tree the step also changed makes the step unsafe: forgotten.
    AddNodeTo(second, 0);
    QCOMPARE(first.history().count(), 0);
    first.undo();
    // The first tree has no step left, so undo changes nothing.
    QCOMPARE(dump(first), QStringLiteral("A(B) C(_)"));
}

void TestTreeCommands::loadForgetsHistory()
{
    NodeTree first(NotebookKind::Goal, "GoalTree", 1);
    NodeTree second(NotebookKind::Goal, "Goal2Tree", 1);
    build(first, "A B");
    build(second, "X");
    AddNodeTo(first, 0);
    QCOMPARE(first.history().count(), 1);
    // Reading back the tree's own bytes keeps the same content, but the history is still cleared.
    first.replaceContent(TreeFileReader::readTree(fileBytes(first), NotebookKind::Goal).nodes);
    QCOMPARE(first.history().count(), 0);

    // Loading the tree another tree's step also changed forgets that step too.
    select(first, {"A"});
    // A move from the first tree into the second, recorded in the second tree's history.
    dropNodes(second, find(second, "X"), AttachMode::AddChild, first, DropEffect::Move);
    QCOMPARE(second.history().count(), 1);
    // Replacing the first tree's content also clears the second tree's step that changed it.
    first.replaceContent(TreeFileReader::readTree(fileBytes(first), NotebookKind::Goal).nodes);
    QCOMPARE(second.history().count(), 0);
    // With that step gone, undo leaves the second tree as it is.
    second.undo();
    QCOMPARE(dump(second), QStringLiteral("X(A)"));

    // So does the end of that tree.
    {
        // A third tree that exists only inside this block.
        NodeTree third(NotebookKind::Goal, "Goal3Tree", 1);
        build(third, "T");
        select(third, {"T"});
        // A null target with "after" makes T the last top-level node of the second tree.
        dropNodes(second, nullptr, AttachMode::InsertAfter, third, DropEffect::Move);
        QCOMPARE(second.history().count(), 1);
    }
    // Destroying the third tree cleared the second tree's step that had taken T from it.
    QCOMPARE(second.history().count(), 0);
    second.undo(); // would reach the tree that is gone
    QCOMPARE(dump(second), QStringLiteral("X(A) T"));
}

// The moc file is included here because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
