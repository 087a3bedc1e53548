// The Qt model over a notebook tree, checked by QAbstractItemModelTester through every
// kind of change, and what it shows of each notebook's payload.

#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookkind.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"
#include "ui/treeimages.h"
#include "ui/treemodel.h"

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

// Drives TreeModel, the Qt item model over a NodeTree, through the free command functions
// (AddNodeTo, dropNodes, DelNode, setNodePayload, undo/redo, replaceContent) and compares what the
// model reports with what each change should produce. Each slot builds its own NodeTree of one
// notebook kind and only then wraps it in a model. Where a QAbstractItemModelTester is used, it is
// attached before the first change so it checks every signal the model emits. Data-driven slots
// pair a _data table with a body that fetches its columns by name. Image lists come from
// TreeImages::forKind, or are left empty where only texts, rows or roles matter.
class TestTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void testerThroughCommands();
    void testerThroughLoad();
    void indexesFollowMoves();
    void columnsAndHeaders_data();
    void columnsAndHeaders();
    void cellTexts();
    void boldNodes_data();
    void boldNodes();
    void goalImages_data();
    void goalImages();
    void imageListsAreCompleteAndDistinct();
};

void TestTreeModel::testerThroughCommands()
{
    NodeTree tree(NotebookKind::Phrase);
    TreeModel model(tree, TreeImages::forKind(NotebookKind::Phrase));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The second argument of AddNodeTo together with the focused node decides where each node
    // lands; the asserts below pin the result: two top-level rows and three children under a.
    TreeNode *a = AddNodeTo(tree, 0);
    tree.setFocusedNode(a);
    TreeNode *b = AddNodeTo(tree, 3);
    tree.setFocusedNode(b);
    AddNodeTo(tree, 3);
    AddNodeTo(tree, 1);
    AddNodeTo(tree, 2);
    // Focus is cleared so the last add does not depend on b.
    tree.setFocusedNode(nullptr);
    AddNodeTo(tree, 1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rowCount(model.indexOf(a)), 3);

    // Moves within and across parents, up and down.
    tree.setSelected(b, true);
    // Each drop acts on the current selection, which stays b throughout; the last one copies, so b
    // itself remains the child of a that the next assert expects.
    dropNodes(tree, nullptr, AttachMode::InsertBefore, tree, DropEffect::Move);
    dropNodes(tree, a, AttachMode::InsertAfter, tree, DropEffect::Move);
    dropNodes(tree, a, AttachMode::AddChild, tree, DropEffect::Move);
    dropNodes(tree, nullptr, AttachMode::InsertAfter, tree, DropEffect::Copy);
    QCOMPARE(model.parent(model.indexOf(b)), model.indexOf(a));

    tree.clearSelection();
    tree.setSelected(a, true);
    // Only a is selected here, since the selection was cleared first, so only a is taken out.
    DelNode(tree);
    auto payload = std::make_unique<PhraseNode>();
    payload->name = QStringLiteral("x");
    // After the delete, row 0 of the root is whichever node is left, and its payload is replaced
    // by one named x.
    setNodePayload(tree, tree.root()->child(0), std::move(payload));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("x"));

    // Every step taken back and done again, the tester watching each announcement.
    const QByteArray done = TreeFileWriter::writeTree(*tree.root());
    while (tree.history().canUndo())
        tree.undo();
    // Every node was created by a command, so undoing the whole history must leave the root empty.
    QCOMPARE(model.rowCount(), 0);
    while (tree.history().canRedo())
        tree.redo();
    QCOMPARE(TreeFileWriter::writeTree(*tree.root()), done);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("x"));
}

void TestTreeModel::testerThroughLoad()
{
    NodeTree source(NotebookKind::Goal);
    TreeNode *top = AddNodeTo(source, 0);
    source.setFocusedNode(top);
    for (int i = 0; i < 20; ++i)
        AddNodeTo(source, 3);
    const QByteArray bytes = TreeFileWriter::writeTree(*source.root());

    NodeTree tree(NotebookKind::Goal);
    // The target tree starts with one node, so the load has to replace existing rows rather than
    // fill an empty model.
    AddNodeTo(tree, 0);
    TreeModel model(tree, TreeImages::forKind(NotebookKind::Goal));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Loading is expected to be announced as exactly one modelReset, not as row-by-row inserts.
    tree.replaceContent(std::move(TreeFileReader::readTree(bytes, NotebookKind::Goal).nodes));
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.rowCount(model.index(0, 0)), 20);
}

void TestTreeModel::indexesFollowMoves()
{
    NodeTree tree(NotebookKind::Phrase);
    std::vector<TreeNode *> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(AddNodeTo(tree, 0));
    // No images are needed; only rows and node pointers are checked.
    TreeModel model(tree, {});
    // The persistent index has to be updated by the model's move signals; moving the last of five
    // rows before the first puts it at row 0.
    QPersistentModelIndex last(model.indexOf(nodes[4]));
    tree.setSelected(nodes[4], true);
    dropNodes(tree, nodes[0], AttachMode::InsertBefore, tree, DropEffect::Move);
    QCOMPARE(last.row(), 0);
    QCOMPARE(model.nodeAt(last), nodes[4]);
    // After the move, every row index must still match the node's position under the root.
    for (int row = 0; row < 5; ++row)
        QCOMPARE(model.indexOf(tree.root()->child(row)).row(), row);
}

void TestTreeModel::columnsAndHeaders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("widths");

    // Link, Calendar and Phrase rows below share these captions and widths.
    const QStringList links{"name", "URL", "HotKey", "Params", "Dir", "AccessDate", "Note"};
    const QList<int> linkWidths{400, 300, 100, 50, 100, 50, 50};
    QTest::newRow("goals") << int(NotebookKind::Goal) << QStringList{"Goal", "Typ", "Prio", "State", "Comment"}
                           << QList<int>{250, 25, 25, 25, 250};
    QTest::newRow("links") << int(NotebookKind::Link) << links << linkWidths;
    QTest::newRow("contacts") << int(NotebookKind::Contact) << QStringList{"Official", "phone1", "email"}
                              << QList<int>{300, 80, 150};
    QTest::newRow("calendar") << int(NotebookKind::Calendar) << links << linkWidths;
    QTest::newRow("phrases") << int(NotebookKind::Phrase) << links << linkWidths;
}

void TestTreeModel::columnsAndHeaders()
{
    QFETCH(int, kind);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, widths);

    NodeTree tree{NotebookKind(kind)};
    TreeModel model(tree, {});
    QCOMPARE(model.columnCount(), captions.size());
    QStringList shown;
    QList<int> shownWidths;
    for (int c = 0; c < model.columnCount(); ++c) {
        shown << model.headerData(c, Qt::Horizontal).toString();
        // Widths are read from NotebookKindInfo, not from the model, so this compares the kind's
        // column table only.
        shownWidths << NotebookKindInfo::of(NotebookKind(kind)).columns()[size_t(c)].width;
    }
    QCOMPARE(shown, captions);
    QCOMPARE(shownWidths, widths);
}

void TestTreeModel::cellTexts()
{
    // Builds a fresh one-node tree of the given kind, lets fill set its payload, and returns the
    // display text of every column in row 0.
    auto row = [](NotebookKind kind, const std::function<void(NodePayload &)> &fill) {
        NodeTree tree(kind);
        TreeNode *node = AddNodeTo(tree, 0);
        // The callers' static_casts rely on the payload matching the kind given here.
        fill(*node->payload());
        TreeModel model(tree, {});
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(0, c).data().toString();
        return cells;
    };

    QCOMPARE(row(NotebookKind::Goal, [](NodePayload &p) {
                 auto &g = static_cast<GoalNode &>(p);
                 g.name = "n"; g.description = "d"; g.note = "c";
             }), (QStringList{"n", "", "", "", "c"}));
    QCOMPARE(row(NotebookKind::Link, [](NodePayload &p) {
                 auto &l = static_cast<LinkNode &>(p);
                 l.name = "n"; l.url = "u"; l.hotKey = "h"; l.params = "p"; l.dir = "d"; l.accessDate = "a"; l.note = "x";
             }), (QStringList{"n", "u", "h", "p", "", "", ""}));
    QCOMPARE(row(NotebookKind::Contact, [](NodePayload &p) {
                 auto &c = static_cast<ContactNode &>(p);
                 // phone2 and name are set but appear in none of the three columns.
                 c.official = "o"; c.phone1 = "1"; c.phone2 = "2"; c.eMail = "e"; c.name = "n";
             }), (QStringList{"o", "1", "e"}));
    // Multi-line texts are shown on one line.
    QCOMPARE(row(NotebookKind::Calendar, [](NodePayload &p) {
                 auto &e = static_cast<CalendarNode &>(p);
                 e.event = "a\r\nb"; e.note = "c\nd"; e.eventDate = "01.01.26";
             }), (QStringList{"a b", "c d", "", "", "", "", ""}));
    QCOMPARE(row(NotebookKind::Phrase, [](NodePayload &p) {
                 auto &ph = static_cast<PhraseNode &>(p);
                 ph.name = "n"; ph.phrase = "p"; ph.hotKey = "h"; ph.note = "x";
             }), (QStringList{"n", "p", "", "", "", "", ""}));
}

void TestTreeModel::boldNodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("bold");

    // Type codes are raw ints per kind; each row gives a code and whether BoldRole is expected to
    // be true for it.
    QTest::newRow("link group") << int(NotebookKind::Link) << 5 << true;
    QTest::newRow("link search") << int(NotebookKind::Link) << 6 << false;
    QTest::newRow("contact group") << int(NotebookKind::Contact) << 4 << true;
    QTest::newRow("contact company") << int(NotebookKind::Contact) << 3 << false;
    QTest::newRow("calendar group") << int(NotebookKind::Calendar) << 1 << true;
    QTest::newRow("calendar yearly") << int(NotebookKind::Calendar) << 4 << false;
    QTest::newRow("phrase group") << int(NotebookKind::Phrase) << 1 << true;
    QTest::newRow("phrase element") << int(NotebookKind::Phrase) << 2 << false;
    QTest::newRow("goal of any type") << int(NotebookKind::Goal) << 0 << false;
}

void TestTreeModel::boldNodes()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(bool, bold);

    NodeTree tree{NotebookKind(kind)};
    TreeNode *node = AddNodeTo(tree, 0);
    // One body serves all kinds: each cast targets one payload class, and the type is set on the
    // payload the node holds.
    if (auto *l = node->payloadAs<LinkNode>()) l->type = type;
    if (auto *c = node->payloadAs<ContactNode>()) c->type = type;
    if (auto *e = node->payloadAs<CalendarNode>()) e->type = type;
    if (auto *p = node->payloadAs<PhraseNode>()) p->type = type;
    if (auto *g = node->payloadAs<GoalNode>()) g->type = type;
    TreeModel model(tree, {});
    QCOMPARE(model.index(0, 0).data(TreeModel::BoldRole).toBool(), bold);
}

void TestTreeModel::goalImages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("prio");
    // Each row lists the ImageIndexRole value per column, with -1 meaning no image.
    QTest::addColumn<QList<int>>("images"); // columns 0..4

    // Read across the rows, column 2 shows 19 + prio and column 3 shows 11 + state (prio 2 gives
    // 21, state -1 gives 10), columns 0 and 1 show the type, and column 4 never has an image.
    QTest::newRow("new goal") << 0 << 0 << 0 << QList<int>{0, 0, 19, 11, -1};
    QTest::newRow("human, done, prio#1") << 8 << 6 << 2 << QList<int>{8, 8, 21, 17, -1};
    QTest::newRow("none chosen: sums as they stand") << -1 << -1 << -1 << QList<int>{-1, -1, 18, 10, -1};
    // Type 30 yields -1 in columns 0 and 1, while prio 5 and state 7 still give 24 and 18.
    QTest::newRow("stored type beyond the list") << 30 << 7 << 5 << QList<int>{-1, -1, 24, 18, -1};
}

void TestTreeModel::goalImages()
{
    QFETCH(int, type);
    QFETCH(int, state);
    QFETCH(int, prio);
    QFETCH(QList<int>, images);

    NodeTree tree(NotebookKind::Goal);
    auto *goal = AddNodeTo(tree, 0)->payloadAs<GoalNode>();
    goal->type = type;
    goal->state = state;
    goal->prio = prio;
    TreeModel model(tree, TreeImages::forKind(NotebookKind::Goal));
    QList<int> shown;
    for (int c = 0; c < 5; ++c) {
        shown << model.index(0, c).data(TreeModel::ImageIndexRole).toInt();
        // A decoration must exist exactly when the image index is non-negative.
        QCOMPARE(model.index(0, c).data(Qt::DecorationRole).isValid(), shown.last() >= 0);
    }
    QCOMPARE(shown, images);
}

void TestTreeModel::imageListsAreCompleteAndDistinct()
{
    for (NotebookKind kind : {NotebookKind::Goal, NotebookKind::Link, NotebookKind::Contact,
                              NotebookKind::Calendar, NotebookKind::Phrase}) {
        const QList<QIcon> icons = TreeImages::forKind(kind);
        // Each kind must supply as many icons as its NotebookKindInfo declares.
        QCOMPARE(icons.size(), NotebookKindInfo::of(kind).imageCount());
        QList<QImage> pictures;
        for (const QIcon &icon : icons) {
            // Icons are compared as 16x16 rendered images, so two icons drawn alike count as
            // repeats.
            const QImage image = icon.pixmap(16, 16).toImage();
            QVERIFY(!image.isNull());
            // pictures.size() is the position of the icon being checked, so the message names the
            // repeating one.
            QVERIFY2(!pictures.contains(image), qPrintable(QStringLiteral("kind %1 picture %2 repeats")
                                                               .arg(int(kind)).arg(pictures.size())));
            pictures << image;
        }
    }
}

// The .moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestTreeModel)
#include "tst_treemodel.moc"
