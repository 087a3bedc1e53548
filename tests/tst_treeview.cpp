// The notebook tree view: per-tree settings, keys, mouse gestures, the selection and
// focus it shares with the tree, drops by position and keys, and the cell drawing rule.

#include "fakes.h"
#include "platformfakes.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treeclipboarddata.h"
#include "notebooks/notebookkind.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"
#include "ui/treeitemdelegate.h"
#include "ui/treemodel.h"
#include "ui/treeview.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives the name shown for a node of each payload kind: the name field for phrases, links and
// goals, the official field for contacts, and an empty string for any other payload.
QString nameOf(const TreeNode *node)
{
    if (auto *p = node->payloadAs<PhraseNode>())
        return p->name;
    if (auto *l = node->payloadAs<LinkNode>())
        return l->name;
    if (auto *g = node->payloadAs<GoalNode>())
        return g->name;
    if (auto *c = node->payloadAs<ContactNode>())
        return c->official;
    return {};
}

// Top-level nodes named by the letters of names; "B>C" makes C a child of B.
void build(NodeTree &tree, const QStringList &names)
{
    // Each entry is either a single name or parent>child; a parent is looked up only in the second
    // case.
    for (const QString &entry : names) {
        const QStringList path = entry.split(QLatin1Char('>'));
        TreeNode *parent = nullptr;
        // The scan does not stop at a match, so with duplicate names the last node found becomes
        // the parent.
        for (TreeNode *node : tree.allNodes()) {
            if (path.size() > 1 && nameOf(node) == path[0])
                parent = node;
        }
        // With a parent, that node is focused before AddNodeTo(tree, 3), and the tests rely on the
        // result landing under it: {"A","B","B>C","D"} has shape "A B(C) D".
        tree.setFocusedNode(parent);
        TreeNode *node = AddNodeTo(tree, parent ? 3 : 0);
        // Only the field of the new node's payload kind is set; the other casts yield null.
        if (auto *p = node->payloadAs<PhraseNode>())
            p->name = path.last();
        if (auto *l = node->payloadAs<LinkNode>())
            l->name = path.last();
        if (auto *g = node->payloadAs<GoalNode>())
            g->name = path.last();
        if (auto *c = node->payloadAs<ContactNode>())
            c->official = path.last();
    }
    // Focus is cleared so each test starts with no focused node, whatever the last entry was.
    tree.setFocusedNode(nullptr);
}

// Writes children left to right, a nameless node as "_" and children in parentheses: A with child
// B, followed by C, gives "A(B) C".
QString shape(const TreeNode *parent)
{
    QStringList parts;
    for (const auto &child : parent->children()) {
        QString part = nameOf(child.get()).isEmpty() ? QStringLiteral("_") : nameOf(child.get());
        if (child->childCount())
            part += QLatin1Char('(') + shape(child.get()) + QLatin1Char(')');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Returns the first node in allNodes with that name, or null when none matches.
TreeNode *find(const NodeTree &tree, const QString &name)
{
    for (TreeNode *node : tree.allNodes()) {
        if (nameOf(node) == name)
            return node;
    }
    return nullptr;
}

struct Fixture
{
    // The tree takes its kind, name and drop group from the TreeSpec. The view is built on the
    // prompter, clipboard and tree, which are declared before it and so exist when it is
    // constructed.
    explicit Fixture(TreeId id) : tree(TreeSpec::of(id).kind, QString::fromLatin1(TreeSpec::of(id).objectName), TreeSpec::of(id).dropGroup),
                                  view(tree, TreeSpec::of(id), prompter, clipboard)
    {
        // The view is shown and exposed before use, so visualRect and mouse positions refer to
        // laid-out rows.
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    // Returns a point 40 pixels into the row at the given fraction of its height: 0.1 lands in the
    // upper part and 0.9 in the lower, as the drop tests need.
    QPoint rowPoint(const QString &name, double fraction = 0.5) const
    {
        const QRect r = view.visualRect(view.indexOf(find(tree, name)));
        return QPoint(r.left() + 40, r.top() + int(r.height() * fraction));
    }

    RecordingPrompter prompter;
    RecordingClipboard clipboard;
    NodeTree tree;
    TreeView view;
};

// How many dark pixels lie in the columns [from, to) of an image.
int inkIn(const QImage &image, int from, int to)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Columns are clamped to the image, so to may exceed its width; a pixel counts as ink when
        // its gray value is below 128.
        for (int x = qMax(0, from); x < qMin(to, image.width()); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
        }
    }
    return ink;
}

// A drop as the application delivers it: a drag enters and moves over the viewport, then
// drops there.
void sendDrop(QWidget *viewport, const QPoint &pos, const QMimeData *mime, Qt::KeyboardModifiers keys)
{
    // The drop is sent only after enter and move were both accepted, as in a real drag.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pos, actions, mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, actions, mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(pos, actions, mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &drop);
}

QImage paintCell(const QString &text, int type, int width, bool gridLines)
{
    NodeTree tree(NotebookKind::Phrase);
    auto *phrase = AddNodeTo(tree, 0)->payloadAs<PhraseNode>();
    phrase->name = text;
    phrase->type = type;
    TreeModel model(tree, {}); // no pictures: the text starts at the cell's left
    TreeItemDelegate delegate(gridLines);
    // The image is 20 pixels wider than the cell, so any text drawn past the cell's right edge
    // would show as ink.
    QImage image(width + 20, TreeItemDelegate::RowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    // The cell starts at the image's left edge and fills its height.
    option.rect = QRect(0, 0, width, TreeItemDelegate::RowHeight);
    option.palette = QApplication::palette();
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

} // namespace

class TestTreeView : public QObject
{
    Q_OBJECT

private slots:
    void perTreeSettings_data();
    void perTreeSettings();
    void insertKey_data();
    void insertKey();
    void deleteKey();
    void clipboardKeys();
    void selectionAndFocusFollowTheView();
    void loadedFlagsShowInTheView();
    void rightButton();
    void doubleClick();
    void dropPositions_data();
    void dropPositions();
    void dropEventWithKeys();
    void dropFromAnotherNotebookIsRefused();
    void cellTextInsetsAndClip();
    void emptyTextDrawsNothing();
    void boldAndGridLines();
    void selectionColourFollowsFocus();
    void expandButtons();
    void undoKeysActOnTheFocusedTreeOnly();
};

void TestTreeView::perTreeSettings_data()
{
    QTest::addColumn<int>("id");
    // There is one row per tree, named after its object name.
    for (const TreeSpec &treeInfo : TreeSpec::all())
        QTest::newRow(treeInfo.objectName) << int(treeInfo.id);
}

void TestTreeView::perTreeSettings()
{
    QFETCH(int, id);
    const TreeSpec &treeInfo = TreeSpec::of(TreeId(id));
    RecordingPrompter prompter;
    RecordingClipboard clipboard;
    NodeTree tree(treeInfo.kind);
    TreeView view(tree, treeInfo, prompter, clipboard);

    QCOMPARE(view.objectName(), QString::fromLatin1(treeInfo.objectName));
    // Only the phrases view hides its header.
    QCOMPARE(view.isHeaderHidden(), TreeId(id) == TreeId::Phrases);
    QCOMPARE(view.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(view.header()->sectionsMovable());
    QCOMPARE(view.header()->sectionResizeMode(0), QHeaderView::Interactive);
    QVERIFY(view.rootIsDecorated());
    QCOMPARE(view.expandsOnDoubleClick(), treeInfo.doubleClickToggles);
    // Grid lines are off only for contacts.
    QCOMPARE(treeInfo.gridLines, TreeId(id) != TreeId::Contacts);
    const auto &columns = NotebookKindInfo::of(treeInfo.kind).columns();
    // Every column of the notebook kind starts at its configured width.
    for (size_t c = 0; c < columns.size(); ++c)
        QCOMPARE(view.header()->sectionSize(int(c)), columns[c].width);
    QCOMPARE(view.font().pointSize(), 10);
}

void TestTreeView::insertKey_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    // Expected shapes use shape()'s notation, where "_" is the new, nameless node.
    QTest::newRow("links: child of the focused") << int(TreeId::Links) << "A" << int(Qt::NoModifier) << "A(_) B";
    QTest::newRow("links: no focus, top level") << int(TreeId::Links) << "" << int(Qt::NoModifier) << "A B _";
    QTest::newRow("phrases: no focus, top level") << int(TreeId::Phrases) << "" << int(Qt::NoModifier) << "A B _";
    // Goal and contact trees add nothing when no node has focus, while links and phrases add a
    // top-level node.
    QTest::newRow("goals: no focus, nothing") << int(TreeId::Goal) << "" << int(Qt::NoModifier) << "A B";
    QTest::newRow("contacts: no focus, nothing") << int(TreeId::Contacts) << "" << int(Qt::NoModifier) << "A B";
    QTest::newRow("goals: child of the focused") << int(TreeId::Goal3) << "B" << int(Qt::NoModifier) << "A B(_)";
    QTest::newRow("Shift+Insert acts") << int(TreeId::Phrases) << "B" << int(Qt::ShiftModifier) << "A B(_)";
    QTest::newRow("Ctrl+Insert does not") << int(TreeId::Phrases) << "B" << int(Qt::ControlModifier) << "A B";
}

void TestTreeView::insertKey()
{
    QFETCH(int, id);
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    Fixture f{TreeId(id)};
    build(f.tree, {"A", "B"});
    // An empty focus name clears the current index.
    f.view.setCurrentIndex(focus.isEmpty() ? QModelIndex() : f.view.indexOf(find(f.tree, focus)));
    QSignalSpy props(&f.view, &TreeView::propertiesRequested);
    QTest::keyClick(&f.view, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shape(f.tree.root()), expected);
    // In each row a properties request comes exactly when a node was added, and its argument 1 is
    // that nameless new node.
    QCOMPARE(props.count(), expected.contains(QLatin1Char('_')) ? 1 : 0);
    if (props.count())
        QVERIFY(nameOf(props.at(0).at(1).value<TreeNode *>()).isEmpty());
}

void TestTreeView::deleteKey()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B", "B>C", "D"});
    f.view.selectionModel()->select(f.view.indexOf(find(f.tree, "B")), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Ctrl+Delete leaves the tree as it is; Alt+Delete then removes B together with its child C.
    QTest::keyClick(&f.view, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A B(C) D"));
    QTest::keyClick(&f.view, Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A D"));
    QTest::keyClick(&f.view, Qt::Key_Delete); // nothing selected: nothing happens
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A D"));
}

void TestTreeView::clipboardKeys()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B"});
    // B is selected and copied. Then A is made current with NoUpdate, so the selection stays on B
    // while the paste goes under A.
    f.view.selectionModel()->select(f.view.indexOf(find(f.tree, "B")), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&f.view, Qt::Key_C, Qt::ControlModifier);
    f.view.selectionModel()->setCurrentIndex(f.view.indexOf(find(f.tree, "A")), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&f.view, Qt::Key_V, Qt::ControlModifier);
    // The paste lands as a child of the focused A.
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A(B) B"));
    // The pasted copy came with the selected flag and is selected in the view too.
    QVERIFY(f.view.selectionModel()->isRowSelected(0, f.view.indexOf(find(f.tree, "A"))));
    // The view's expanded state agrees with the node's own flag after the paste.
    QVERIFY(f.view.isExpanded(f.view.indexOf(find(f.tree, "A"))) == find(f.tree, "A")->isExpanded());

    // Ctrl+X then Ctrl+V on the top level: the very node moves.
    TreeNode *a = find(f.tree, "A");
    f.view.clearSelection();
    f.view.selectionModel()->select(f.view.indexOf(a), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&f.view, Qt::Key_X, Qt::ControlModifier);
    // With no current index the paste goes to the top level, after B.
    f.view.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&f.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shape(f.tree.root()), QStringLiteral("B A(B)"));
    // child(1) is the same object that was cut, not a copy.
    QCOMPARE(f.tree.root()->child(1), a);

    // Another notebook's nodes are refused with a message box.
    NodeTree links(NotebookKind::Link);
    build(links, {"L"});
    links.setSelected(find(links, "L"), true);
    // Copies L into the fixture's clipboard; pasting it into phrases gives the other-kind message
    // instead of a change.
    CopyNode(links, f.clipboard);
    QTest::keyClick(&f.view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.prompter.errors, QStringList{msgOtherKind(NotebookKind::Link, NotebookKind::Phrase)});
}

void TestTreeView::selectionAndFocusFollowTheView()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B", "C", "B>D"});
    // Selecting rows in the view selects the nodes in the tree, and B comes first in tree order.
    f.view.selectionModel()->select(QItemSelection(f.view.indexOf(find(f.tree, "B")), f.view.indexOf(find(f.tree, "C"))),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(f.tree.selectedNodes().size(), size_t(2));
    QCOMPARE(f.tree.firstSelected(), find(f.tree, "B"));
    f.view.selectionModel()->setCurrentIndex(f.view.indexOf(find(f.tree, "C")), QItemSelectionModel::NoUpdate);
    QCOMPARE(f.tree.focusedNode(), find(f.tree, "C"));
    f.view.expand(f.view.indexOf(find(f.tree, "B")));
    QVERIFY(find(f.tree, "B")->isExpanded());
    f.view.collapse(f.view.indexOf(find(f.tree, "B")));
    QVERIFY(!find(f.tree, "B")->isExpanded());

    // Deleting the focused node leaves no focused node, in the tree and in the view.
    QTest::keyClick(&f.view, Qt::Key_Delete);
    QCOMPARE(f.tree.focusedNode(), nullptr);
    QVERIFY(!f.view.currentIndex().isValid());
    // Delete removed the selected B, with its child D, and the focused C, leaving only A.
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A"));
}

void TestTreeView::loadedFlagsShowInTheView()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "A>B", "C"});
    TreeNode *a = find(f.tree, "A");
    a->setState(NodeState::Expanded, true);
    a->setState(NodeState::Selected, true);
    find(f.tree, "B")->setState(NodeState::Selected, true);
    // A load: the tree's content is replaced by nodes read from a file.
    const QByteArray bytes = TreeFileWriter::writeTree(*f.tree.root());
    f.tree.replaceContent(TreeFileReader::readTree(bytes, NotebookKind::Phrase).nodes);

    const QModelIndex index = f.view.indexOf(find(f.tree, "A"));
    QVERIFY(f.view.isExpanded(index));
    // Row 0 at the top level is A and row 0 under A is B. C, top-level row 1, stays unselected, so
    // two rows are selected in all.
    QVERIFY(f.view.selectionModel()->isRowSelected(0, QModelIndex()));
    QVERIFY(f.view.selectionModel()->isRowSelected(0, index));
    QVERIFY(!f.view.selectionModel()->isRowSelected(1, QModelIndex()));
    QCOMPARE(f.view.selectionModel()->selectedRows().size(), 2);
}

void TestTreeView::rightButton()
{
    Fixture goal2{TreeId::Goal2};
    AddNodeTo(goal2.tree, 0);
    // A right-click on the Goal2 view with nothing selected shows no message, unlike the phrases
    // view below.
    QTest::mouseClick(goal2.view.viewport(), Qt::RightButton, {}, QPoint(40, 5));
    QVERIFY(goal2.prompter.informs.isEmpty());

    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B"});
    QSignalSpy props(&f.view, &TreeView::propertiesRequested);
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, f.rowPoint("A"));
    QCOMPARE(f.prompter.informs, QStringList{"no selection!"});
    QCOMPARE(props.count(), 0);
    QVERIFY(f.tree.selectedNodes().empty()); // the click selected nothing

    f.tree.setSelected(find(f.tree, "B"), true);
    // With B selected, a right-click on row A requests properties for B and leaves the selection
    // as it was.
    QTest::mouseClick(f.view.viewport(), Qt::RightButton, {}, f.rowPoint("A"));
    QCOMPARE(props.count(), 1);
    QCOMPARE(props.at(0).at(1).value<TreeNode *>(), find(f.tree, "B"));
    QCOMPARE(f.tree.selectedNodes(), std::vector<TreeNode *>{find(f.tree, "B")});
}

void TestTreeView::doubleClick()
{
    Fixture f{TreeId::Links};
    build(f.tree, {"A", "A>B"});
    QSignalSpy open(&f.view, &TreeView::openLinkRequested);
    QSignalSpy props(&f.view, &TreeView::propertiesRequested);
    // A single click on A comes first, then a double-click on the same row.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.rowPoint("A"));
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, f.rowPoint("A"));
    // In the links view the double-click asks once to open the link and never for properties.
    QCOMPARE(open.count(), 1);
    QCOMPARE(props.count(), 0);
    QVERIFY(f.view.isExpanded(f.view.indexOf(find(f.tree, "A")))); // links toggle on double-click

    Fixture g{TreeId::Goal};
    TreeNode *parent = AddNodeTo(g.tree, 0);
    g.tree.setFocusedNode(parent);
    // The child gives the goal node an expand button, so the test can see that the double-click
    // does not expand it.
    AddNodeTo(g.tree, 3);
    QSignalSpy goalProps(&g.view, &TreeView::propertiesRequested);
    const QRect r = g.view.visualRect(g.view.indexOf(parent));
    QTest::mouseClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    QTest::mouseDClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    // The goal view asks for the properties of the clicked node instead.
    QCOMPARE(goalProps.count(), 1);
    QCOMPARE(goalProps.at(0).at(1).value<TreeNode *>(), parent);
    QVERIFY(!g.view.isExpanded(g.view.indexOf(parent))); // goal trees do not toggle

    // A double-click below the rows with nothing selected at all: "no selection!".
    g.tree.clearSelection();
    // Below the last row, with nothing selected, the double-click informs and asks for no
    // properties.
    QTest::mouseDClick(g.view.viewport(), Qt::LeftButton, {}, QPoint(40, g.view.viewport()->height() - 5));
    QCOMPARE(g.prompter.informs, QStringList{"no selection!"});
    QCOMPARE(goalProps.count(), 1);
}

void TestTreeView::dropPositions_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("expected");

    // The fraction picks a part of row A or D: the upper part drops C before the row, the middle
    // makes C its child, the lower part drops C after it.
    QTest::newRow("above a node") << "A" << 0.1 << "C A B D";
    QTest::newRow("on a node") << "A" << 0.5 << "A(C) B D";
    QTest::newRow("below a node") << "D" << 0.9 << "A B D C";
    // A drop below the last row leaves the order unchanged.
    QTest::newRow("nowhere") << "" << 0.0 << "A B C D";
}

void TestTreeView::dropPositions()
{
    QFETCH(QString, row);
    QFETCH(double, fraction);
    QFETCH(QString, expected);

    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B", "C", "D"});
    f.tree.setSelected(find(f.tree, "C"), true);
    std::unique_ptr<QMimeData> mime(TreeClipboardData::createMimeData(f.tree, f.tree.selectedTopmost(), false));
    const QPoint pos = row.isEmpty() ? QPoint(40, f.view.viewport()->height() - 5) : f.rowPoint(row, fraction);
    // C leaves its old place, so a drop below D yields "A B D C".
    sendDrop(f.view.viewport(), pos, mime.get(), Qt::NoModifier);
    QCOMPARE(shape(f.tree.root()), expected);
}

void TestTreeView::dropEventWithKeys()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "B", "C"});
    f.tree.setSelected(find(f.tree, "C"), true);
    f.tree.setSelected(find(f.tree, "B"), true);
    std::unique_ptr<QMimeData> mime(TreeClipboardData::createMimeData(f.tree, f.tree.selectedTopmost(), false));

    // With Ctrl the drop above A inserts copies of B and C before A and keeps the originals.
    sendDrop(f.view.viewport(), f.rowPoint("A", 0.1), mime.get(), Qt::ControlModifier);
    QCOMPARE(shape(f.tree.root()), QStringLiteral("B C A B C"));

    f.tree.clearSelection();
    // The first top-level node, the new copy of B, becomes the only selected node.
    f.tree.setSelected(f.tree.root()->child(0), true);
    // The same mime data is dropped below A without keys. The result "C A B B C" shows that the
    // copy of B at the front, the node selected in the tree, was moved after A.
    sendDrop(f.view.viewport(), f.rowPoint("A", 0.9), mime.get(), Qt::NoModifier);
    QCOMPARE(shape(f.tree.root()), QStringLiteral("C A B B C"));
}

void TestTreeView::dropFromAnotherNotebookIsRefused()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A"});
    NodeTree links(NotebookKind::Link);
    build(links, {"L"});
    links.setSelected(find(links, "L"), true);
    std::unique_ptr<QMimeData> mime(TreeClipboardData::createMimeData(links, links.selectedTopmost(), false));
    // The refusal met inside the drop event is shown, not thrown out of it.
    sendDrop(f.view.viewport(), f.rowPoint("A"), mime.get(), Qt::NoModifier);
    // The prompter gets the message naming both kinds, and the phrases tree is left as it was.
    QCOMPARE(f.prompter.errors, QStringList{msgOtherKind(NotebookKind::Link, NotebookKind::Phrase)});
    QCOMPARE(shape(f.tree.root()), QStringLiteral("A"));
}

void TestTreeView::cellTextInsetsAndClip()
{
    const int width = 60;
    // Twenty-four Ws are far wider than the 60-pixel cell, so the text reaches the clip edge.
    const QImage image = paintCell(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"), 0, width, false);
    // Text area: 4 pixels in from the left, 4 + 1 from the right, clipped there.
    QCOMPARE(inkIn(image, 0, 4), 0);
    QVERIFY(inkIn(image, 4, width - 5) > 0);
    // With width 60, ink may appear only in columns 4 to 54; columns 55 to 79 stay white.
    QCOMPARE(inkIn(image, width - 5, image.width()), 0);
    // One line, nothing on the last pixel row.
    for (int x = 0; x < image.width(); ++x)
        QVERIFY(qGray(image.pixel(x, image.height() - 1)) >= 128);
}

void TestTreeView::emptyTextDrawsNothing()
{
    // An empty name with grid lines off leaves the whole image white.
    const QImage image = paintCell(QString(), 0, 80, false);
    QCOMPARE(inkIn(image, 0, image.width()), 0);
}

void TestTreeView::boldAndGridLines()
{
    const QImage regular = paintCell(QStringLiteral("Group"), 0, 120, false);
    const QImage bold = paintCell(QStringLiteral("Group"), 1, 120, false); // phrase type 1: a group
    // The bold group name draws more dark pixels than the same text in regular weight.
    QVERIFY(inkIn(bold, 0, 120) > inkIn(regular, 0, 120));

    // In an empty cell with grid lines on, only the grid is drawn.
    const QImage grid = paintCell(QString(), 0, 80, true);
    // Column 79 is the cell's last, so the grid draws a line on its right edge and one on its
    // bottom row, while the inside at (10, 5) stays white.
    QVERIFY(grid.pixel(79, 5) != QColor(Qt::white).rgb());
    QVERIFY(grid.pixel(10, TreeItemDelegate::RowHeight - 1) != QColor(Qt::white).rgb());
    QCOMPARE(grid.pixel(10, 5), QColor(Qt::white).rgb());
}

void TestTreeView::selectionColourFollowsFocus()
{
    Fixture f{TreeId::Phrases};
    // Focus events are sent directly, so the window need not be active.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&f.view, &in);
    QCOMPARE(f.view.palette().color(QPalette::Active, QPalette::Highlight), TreeView::focusedSelectionColor());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&f.view, &out);
    // Losing focus switches the active Highlight colour to the view's unfocused one.
    QCOMPARE(f.view.palette().color(QPalette::Active, QPalette::Highlight), f.view.unfocusedSelectionColor());
    QVERIFY(TreeView::focusedSelectionColor() != f.view.unfocusedSelectionColor());
}

void TestTreeView::expandButtons()
{
    Fixture f{TreeId::Phrases};
    build(f.tree, {"A", "A>B", "C"});
    const QModelIndex a = f.view.indexOf(find(f.tree, "A"));
    // x is the middle of the indentation column that holds the expand button, and y is the middle
    // of row A.
    const int x = f.view.indentation() / 2;
    const int y = f.view.visualRect(a).top() + f.view.visualRect(a).height() / 2;

    QImage collapsed = f.view.viewport()->grab().toImage();
    // A box with a plus: the vertical bar of the plus is there.
    QVERIFY(qGray(collapsed.pixel(x, y)) < 64);
    // Two pixels above the centre is still dark, as part of the plus's vertical bar.
    QVERIFY(qGray(collapsed.pixel(x, y - 2)) < 64);
    QVERIFY(qGray(collapsed.pixel(x - 4, y)) < 192); // the box's border

    f.view.expand(a);
    QImage expanded = f.view.viewport()->grab().toImage();
    QVERIFY(qGray(expanded.pixel(x, y)) < 64);       // the minus
    // After expanding, the centre stays dark but the pixel above it is light, which makes a minus.
    QVERIFY(qGray(expanded.pixel(x, y - 2)) > 192);  // no vertical bar
    // C, a leaf, has a connector line but no box.
    const QModelIndex c = f.view.indexOf(find(f.tree, "C"));
    const int cy = f.view.visualRect(c).top() + f.view.visualRect(c).height() / 2;
    // Four pixels left of centre is light on C's row, where a box border would be dark.
    QVERIFY(qGray(expanded.pixel(x - 4, cy)) > 192);
}

void TestTreeView::undoKeysActOnTheFocusedTreeOnly()
{
    Fixture phrases{TreeId::Phrases};
    Fixture links{TreeId::Links};
    build(phrases.tree, {"A", "B"});
    build(links.tree, {"L", "M"});
    // Clearing both histories keeps the building steps out of undo, so the actions start disabled.
    phrases.tree.clearHistory();
    links.tree.clearHistory();
    // The actions belong to the phrases view and are named after its tree.
    QAction *undo = phrases.view.undoAction();
    QAction *redo = phrases.view.redoAction();
    QCOMPARE(undo->objectName(), QStringLiteral("mUndoPhrasesTree"));
    QCOMPARE(redo->objectName(), QStringLiteral("mRedoPhrasesTree"));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo"));

    phrases.tree.setSelected(find(phrases.tree, "B"), true);
    links.tree.setSelected(find(links.tree, "M"), true);
    // Each tree records its own deletion.
    QTest::keyClick(&phrases.view, Qt::Key_Delete);
    QTest::keyClick(&links.view, Qt::Key_Delete);
    QCOMPARE(shape(phrases.tree.root()), QStringLiteral("A"));
    QCOMPARE(shape(links.tree.root()), QStringLiteral("L"));
    // The undo action is enabled and now names the step.
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo Delete Nodes"));

    // The phrases view is made the focused, active window before Ctrl+Z, since the undo keys act
    // on the focused tree only.
    phrases.view.activateWindow();
    phrases.view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&phrases.view));
    QTest::keyClick(&phrases.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shape(phrases.tree.root()), QStringLiteral("A B"));
    QCOMPARE(shape(links.tree.root()), QStringLiteral("L")); // the other tree keeps its step
    QVERIFY(links.tree.history().canUndo());
    // Undo is disabled again once the single step is undone, and redo names that step.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Redo Delete Nodes"));
    // The restored node is selected and focused in the view as in the tree.
    QCOMPARE(phrases.view.currentIndex(), phrases.view.indexOf(find(phrases.tree, "B")));
    QVERIFY(phrases.view.selectionModel()->isRowSelected(1, QModelIndex()));

    // Ctrl+Shift+Z redoes the deletion in phrases only.
    QTest::keyClick(&phrases.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shape(phrases.tree.root()), QStringLiteral("A"));
    QCOMPARE(shape(links.tree.root()), QStringLiteral("L"));
}

QTEST_MAIN(TestTreeView)
#include "tst_treeview.moc"
