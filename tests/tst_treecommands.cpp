// Node commands of the notebook trees: AddNodeTo, DelNode, cut/copy/paste through the
// system clipboard, and drops with their attach modes and effects.

#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treeclipboarddata.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

namespace {

// Names are kept in the payload's first text (phrase/link Name, goal Name).
QString nameOf(const TreeNode *node)
{
    if (auto *p = node->payloadAs<PhraseNode>())
        return p->name;
    if (auto *g = node->payloadAs<GoalNode>())
        return g->name;
    if (auto *l = node->payloadAs<LinkNode>())
        return l->name;
    return {};
}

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
    QStringList parts;
    for (const auto &child : parent->children()) {
        QString part = nameOf(child.get()).isEmpty() ? QStringLiteral("_") : nameOf(child.get());
        if (child->childCount() > 0)
            part += QLatin1Char('(') + dump(child.get()) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QString dump(const NodeTree &tree)
{
    return dump(tree.root());
}

// Builds the shape of dump() through the tree's own commands.
void build(NodeTree &tree, const QString &shape)
{
    std::vector<TreeNode *> parents{nullptr};
    TreeNode *last = nullptr;
    QString name;
    auto flush = [&] {
        if (name.isEmpty())
            return;
        tree.setFocusedNode(parents.back());
        last = AddNodeTo(tree, parents.back() ? 3 : 0);
        setName(last, name);
        name.clear();
    };
    for (const QChar c : shape) {
        if (c == QLatin1Char('(')) {
            flush();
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
    tree.setFocusedNode(nullptr);
}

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
    tree.clearSelection();
    for (const QString &name : names)
        tree.setSelected(find(tree, name), true);
}

QStringList selectedNames(const NodeTree &tree)
{
    QStringList names;
    for (const TreeNode *node : tree.selectedNodes())
        names << nameOf(node);
    return names;
}

} // namespace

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
};

void TestTreeCommands::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestTreeCommands::addNodeTo_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0: last top-level") << "C" << 0 << "A B(C) _";
    QTest::newRow("1: before focused") << "C" << 1 << "A B(_ C)";
    QTest::newRow("2: after focused") << "C" << 2 << "A B(C _)";
    QTest::newRow("3: last child of focused") << "B" << 3 << "A B(C _)";
    QTest::newRow("1 before a top-level node") << "B" << 1 << "A _ B(C)";
    QTest::newRow("no focus, 0") << "" << 0 << "A B(C) _";
    QTest::newRow("no focus, 1: first top-level") << "" << 1 << "_ A B(C)";
    QTest::newRow("no focus, 2: last top-level") << "" << 2 << "A B(C) _";
    QTest::newRow("no focus, 3: last top-level") << "" << 3 << "A B(C) _";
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
    QCOMPARE(added != nullptr, mode >= 0 && mode <= 3);
}

void TestTreeCommands::newNodeIsBlank()
{
    NodeTree tree(NotebookKind::Goal);
    TreeNode *node = AddNodeTo(tree, 0);
    const auto *goal = node->payloadAs<GoalNode>();
    QVERIFY(goal);
    QVERIFY(goal->name.isEmpty() && goal->description.isEmpty() && goal->note.isEmpty());
    QCOMPARE(goal->type + goal->state + goal->prio, 0);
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

    QTest::newRow("nothing selected") << QStringList{} << "A B(C D) E";
    QTest::newRow("a leaf") << QStringList{"C"} << "A B(D) E";
    QTest::newRow("a subtree") << QStringList{"B"} << "A E";
    QTest::newRow("a node and its selected child") << QStringList{"B", "D"} << "A E";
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
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    tree.setFocusedNode(find(tree, "C"));
    select(tree, {"B"});
    QSignalSpy states(&tree, &NodeTree::statesChanged);
    DelNode(tree);
    QCOMPARE(tree.focusedNode(), nullptr);
    QCOMPARE(states.count(), 1);
    // Insert before with no focused node now makes the first top-level node.
    AddNodeTo(tree, 1);
    QCOMPARE(dump(tree), QStringLiteral("_ A"));
}

void TestTreeCommands::copyPasteClonesThroughChunks()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    find(tree, "C")->payloadAs<PhraseNode>()->phrase = QStringLiteral("multi\r\nline");
    find(tree, "B")->setState(NodeState::Expanded, true);
    select(tree, {"B", "C"});
    CopyNode(tree);
    QVERIFY(TreeClipboardData::hasTreeData(QGuiApplication::clipboard()->mimeData()));

    tree.setFocusedNode(find(tree, "A"));
    QVERIFY(PasteNode(tree).ok);
    QCOMPARE(dump(tree), QStringLiteral("A(B(C)) B(C)"));

    TreeNode *copy = tree.root()->child(0)->child(0);
    TreeNode *original = tree.root()->child(1);
    QVERIFY(copy != original);
    QCOMPARE(copy->child(0)->payloadAs<PhraseNode>()->phrase, QStringLiteral("multi\r\nline"));
    // The copy carries the source's state flags: expanded and selected.
    QVERIFY(copy->isExpanded());
    QCOMPARE(selectedNames(tree), (QStringList{"B", "C", "B", "C"}));
    // A copy stays on the clipboard: a second paste adds another one.
    QVERIFY(PasteNode(tree).ok);
    QCOMPARE(dump(tree), QStringLiteral("A(B(C) B(C)) B(C)"));
}

void TestTreeCommands::pasteWithoutFocusAppendsTopLevel()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A(X) B");
    select(tree, {"A", "B"});
    CopyNode(tree);
    tree.setFocusedNode(nullptr);
    PasteNode(tree);
    QCOMPARE(dump(tree), QStringLiteral("A(X) B A(X) B"));
}

void TestTreeCommands::cutPasteMovesTheNodesOnce()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C) D");
    TreeNode *b = find(tree, "B");
    select(tree, {"B"});
    CutNode(tree);
    QVERIFY(b->hasState(NodeState::CutOrCopy));
    QCOMPARE(dump(tree), QStringLiteral("A B(C) D")); // still there until the paste

    tree.setFocusedNode(find(tree, "D"));
    QVERIFY(PasteNode(tree).ok);
    QCOMPARE(dump(tree), QStringLiteral("A D(B(C))"));
    QCOMPARE(find(tree, "B"), b); // the very node, not a copy
    QVERIFY(!b->hasState(NodeState::CutOrCopy));

    PasteNode(tree);
    QCOMPARE(dump(tree), QStringLiteral("A D(B(C))"));
}

void TestTreeCommands::cutInOneGoalTreePasteInAnother()
{
    NodeTree first(NotebookKind::Goal, "GoalTree", 1);
    NodeTree second(NotebookKind::Goal, "Goal2Tree", 1);
    build(first, "A B(C)");
    build(second, "X");
    select(first, {"B"});
    CutNode(first);
    second.setFocusedNode(find(second, "X"));
    QSignalSpy firstChanged(&first, &NodeTree::statesChanged);
    QVERIFY(PasteNode(second).ok);
    QCOMPARE(dump(second), QStringLiteral("X(B(C))"));
    QCOMPARE(dump(first), QStringLiteral("A"));
    QCOMPARE(firstChanged.count(), 1);
    // The cut was taken: nothing more to paste.
    PasteNode(second);
    QCOMPARE(dump(second), QStringLiteral("X(B(C))"));
}

void TestTreeCommands::cutPasteIntoOwnSubtreeFails()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C)");
    select(tree, {"B"});
    CutNode(tree);
    tree.setFocusedNode(find(tree, "C"));
    const CommandResult result = PasteNode(tree);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Target node cannot be a child node of the node to be moved."));
    QCOMPARE(dump(tree), QStringLiteral("A B(C)"));
}

void TestTreeCommands::pasteOfAnotherKindIsRefused()
{
    NodeTree links(NotebookKind::Link);
    NodeTree phrases(NotebookKind::Phrase);
    build(links, "L");
    build(phrases, "P");
    select(links, {"L"});
    CopyNode(links);
    const CommandResult result = PasteNode(phrases);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("These nodes come from the links notebook and cannot be put into the phrases notebook."));
    QCOMPARE(dump(phrases), QStringLiteral("P"));
}

void TestTreeCommands::pasteIgnoresForeignData()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    QVERIFY(PasteNode(tree).ok);

    // Same format name, but not this system's layout (another program's tree data).
    auto *mime = new QMimeData;
    mime->setData(TreeClipboardData::mimeType(), QByteArray("\x01\x00\x00\x00garbage", 11));
    QGuiApplication::clipboard()->setMimeData(mime);
    QVERIFY(PasteNode(tree).ok);
    QCOMPARE(dump(tree), QStringLiteral("A"));
}

void TestTreeCommands::cutFromAnotherProcessPastesCopies()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B");
    TreeNode *b = find(tree, "B");
    QByteArray bytes = TreeClipboardData::encode(tree, {b}, true);
    qToLittleEndian<quint64>(NodeTree::sessionToken() ^ 0xFFFF, bytes.data() + 16); // another process
    QMimeData mime;
    mime.setData(TreeClipboardData::mimeType(), bytes);
    bool cutConsumed = true;
    tree.setFocusedNode(find(tree, "A"));
    QVERIFY(pasteNodes(tree, &mime, &cutConsumed).ok);
    QCOMPARE(dump(tree), QStringLiteral("A(B) B"));
    QVERIFY(!cutConsumed);
    QCOMPARE(tree.root()->child(1), b);
}

void TestTreeCommands::nothingSelectedLeavesClipboard()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    CopyNode(tree);
    CutNode(tree);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
}

void TestTreeCommands::dropEffects_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sameTree");
    QTest::addColumn<int>("effect");

    QTest::newRow("none, same tree") << int(Qt::NoModifier) << true << int(DropEffect::Move);
    QTest::newRow("none, other tree") << int(Qt::NoModifier) << false << int(DropEffect::Copy);
    QTest::newRow("Alt") << int(Qt::AltModifier) << true << int(DropEffect::Link);
    QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << false << int(DropEffect::Link);
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << true << int(DropEffect::Copy);
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false << int(DropEffect::Move);
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true << int(DropEffect::Move);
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
    QTest::newRow("below keeps the order") << QStringList{"A", "C"} << "X" << after << move << "B D(X A C)";
    QTest::newRow("on a node: last children") << QStringList{"B", "C"} << "A" << child << move << "A(B C) D(X)";
    QTest::newRow("link moves") << QStringList{"A"} << "X" << child << link << "B C D(X(A))";
    QTest::newRow("before itself stays") << QStringList{"B"} << "B" << before << move << "A B C D(X)";
    QTest::newRow("selected child travels with its parent") << QStringList{"D", "X"} << "A" << before << move << "D(X) A B C";
    QTest::newRow("copy into its own subtree") << QStringList{"D"} << "X" << child << copy << "A B C D(X(D(X)))";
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
    const std::vector<TreeNode *> sources = tree.selectedTopmost();
    const CommandResult result = dropNodes(tree, target.isEmpty() ? nullptr : find(tree, target),
                                           AttachMode(mode), tree, DropEffect(effect));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(dump(tree), expected);
    // Moved nodes are the very nodes; a copy leaves every original in the tree.
    for (TreeNode *source : sources)
        QVERIFY(tree.contains(source));
}

void TestTreeCommands::dropIntoOwnSubtreeStopsTheRest()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A B(C) D");
    select(tree, {"A", "B", "D"});
    const CommandResult result = dropNodes(tree, find(tree, "C"), AttachMode::InsertAfter, tree, DropEffect::Move);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Target node cannot be a child node of the node to be moved."));
    // A went before the fault; D, after it, stays.
    QCOMPARE(dump(tree), QStringLiteral("B(C A) D"));

    // Onto itself as a child is the same fault.
    select(tree, {"D"});
    QVERIFY(!dropNodes(tree, find(tree, "D"), AttachMode::AddChild, tree, DropEffect::Move).ok);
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
    QVERIFY(dropNodes(second, find(second, "X"), AttachMode::AddChild, first, plain).ok);
    QCOMPARE(dump(second), QStringLiteral("X(A(B))"));
    QCOMPARE(dump(first), QStringLiteral("A(B)"));

    // Shift: move, the node itself changes trees.
    QVERIFY(dropNodes(second, find(second, "X"), AttachMode::InsertBefore, first,
                      dropEffectFor(Qt::ShiftModifier, false)).ok);
    QCOMPARE(dump(second), QStringLiteral("A(B) X(A(B))"));
    QCOMPARE(dump(first), QString());
    QCOMPARE(second.root()->child(0), a);
}

void TestTreeCommands::dropFromAnotherKindOrGroup()
{
    NodeTree links(NotebookKind::Link, "LinksTree");
    NodeTree phrases(NotebookKind::Phrase, "PhrasesTree");
    NodeTree otherPhrases(NotebookKind::Phrase, "Other");
    build(links, "L");
    build(phrases, "P");
    build(otherPhrases, "Q");
    select(links, {"L"});
    select(otherPhrases, {"Q"});

    const CommandResult refused = dropNodes(phrases, find(phrases, "P"), AttachMode::AddChild, links, DropEffect::Copy);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, msgOtherKind(NotebookKind::Link, NotebookKind::Phrase));
    // Same kind but not a tree this one takes drops from: ignored without a word.
    const CommandResult ignored = dropNodes(phrases, find(phrases, "P"), AttachMode::AddChild, otherPhrases, DropEffect::Copy);
    QVERIFY(ignored.ok);
    QCOMPARE(dump(phrases), QStringLiteral("P"));
}

void TestTreeCommands::setNodePayloadNotifies()
{
    NodeTree tree(NotebookKind::Phrase);
    build(tree, "A");
    QSignalSpy changed(&tree, &NodeTree::payloadChanged);
    auto payload = std::make_unique<PhraseNode>();
    payload->name = QStringLiteral("renamed");
    QVERIFY(setNodePayload(tree, find(tree, "A"), std::move(payload)).ok);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dump(tree), QStringLiteral("renamed"));
    // A payload of another kind is not taken.
    setNodePayload(tree, find(tree, "renamed"), std::make_unique<GoalNode>());
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(TestTreeCommands)
#include "tst_treecommands.moc"
