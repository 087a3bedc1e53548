// The search results window: the groups and lines it shows, the matched words drawn in bold,
// searching on every keystroke, the keys, and the main window taking the user to a chosen
// node, pad line or day log.

#include "mainwindowfixture.h"

#include "clock/messagepad.h"
#include "common/vexerror.h"
#include "notebooks/goalnode.h"
#include "notebooks/nodecommands.h"
#include "store/tasklist.h"
#include "store/taskstore.h"
#include "ui/daylogwindow.h"
#include "ui/searchwindow.h"
#include "ui/treeview.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

SearchHit hitOf(SearchHit::Kind kind, const QString &context, const QList<SearchText::Span> &spans = {},
                const QDateTime &when = {})
{
    SearchHit hit;
    hit.kind = kind;
    hit.context = context;
    hit.spans = spans;
    hit.when = when;
    return hit;
}

SearchGroup groupOf(const QString &title, const QList<SearchHit> &hits, bool truncated = false)
{
    SearchGroup group;
    group.title = title;
    group.hits = hits;
    group.truncated = truncated;
    return group;
}

QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(9, 0));
}

// A provider that answers every search with the same groups and keeps the words it was asked.
struct FakeProvider
{
    QList<SearchGroup> groups;
    QList<QStringList> asked;

    SearchWindow::Provider function()
    {
        return [this](const QStringList &words) {
            asked << words;
            return groups;
        };
    }
};

// Two groups: "Tasks" with two hits, given oldest first, and "Links" with one.
QList<SearchGroup> twoGroups()
{
    return {groupOf(QStringLiteral("Tasks"), {hitOf(SearchHit::Kind::Task, QStringLiteral("older task"), {}, day(2)),
                                             hitOf(SearchHit::Kind::Task, QStringLiteral("newer task"), {}, day(5))}),
            groupOf(QStringLiteral("Links"), {hitOf(SearchHit::Kind::Node, QStringLiteral("a link"))})};
}

QListView *resultsOf(SearchWindow &window)
{
    return window.findChild<QListView *>(QStringLiteral("SearchResults"));
}

QLineEdit *fieldOf(SearchWindow &window)
{
    return window.findChild<QLineEdit *>(QStringLiteral("SearchField"));
}

QString noteOf(SearchWindow &window)
{
    auto *note = window.findChild<QLabel *>(QStringLiteral("SearchNote"));
    return note && !note->isHidden() ? note->text() : QString();
}

QStringList shownLines(SearchWindow &window)
{
    QStringList lines;
    const QAbstractItemModel *model = resultsOf(window)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines;
}

QString currentContext(const SearchWindow &window)
{
    return window.currentHit() ? window.currentHit()->context : QString();
}

// A double-click as the window system gives it: a click, then the double-click.
void doubleClick(QListView *list, const QModelIndex &index)
{
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// What a painter was asked to draw as text, piece by piece, with the font of each piece.
class TextRecorder final : public QPaintEngine
{
public:
    struct Piece
    {
        QString text;
        bool bold = false;
        bool italic = false;
    };

    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        pieces.append({item.text(), item.font().bold(), item.font().italic()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Piece> pieces;
};

class RecordingDevice final : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable TextRecorder engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 1000;
        case PdmHeight: return 100;
        case PdmWidthMM: return 264;
        case PdmHeightMM: return 26;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// The pieces of text the results' delegate draws for row, width pixels wide.
QList<TextRecorder::Piece> drawnPieces(SearchWindow &window, int row, int width)
{
    QListView *list = resultsOf(window);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 22);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.palette = list->palette();
    option.state = QStyle::State_Enabled;
    option.widget = list;
    RecordingDevice device;
    QPainter painter(&device);
    list->itemDelegate()->paint(&painter, option, list->model()->index(row, 0));
    painter.end();
    return device.engine.pieces;
}

// Nodes in tree: a top-level node with a child with a child, and a second top-level node.
struct NestedNodes
{
    TreeNode *top = nullptr;
    TreeNode *middle = nullptr;
    TreeNode *deep = nullptr;
    TreeNode *other = nullptr;
};

NestedNodes buildNested(NodeTree &tree)
{
    NestedNodes n;
    tree.replaceContent({});
    n.top = AddNodeTo(tree, 0);
    tree.setFocusedNode(n.top);
    n.middle = AddNodeTo(tree, 3);
    tree.setFocusedNode(n.middle);
    n.deep = AddNodeTo(tree, 3);
    n.other = AddNodeTo(tree, 0);
    return n;
}

} // namespace

class TestSearchWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each group with hits is a title line with its count ("more…" when the place had more
    // hits than it gave), then its hits newest first; a group without hits is left out. The
    // first hit is the current line.
    void groupsAreTitledAndSortedNewestFirst()
    {
        FakeProvider provider;
        provider.groups = twoGroups();
        provider.groups[1].truncated = true;
        provider.groups.insert(1, groupOf(QStringLiteral("Day logs"), {}));
        SearchWindow window(provider.function());
        window.setTyped(QStringLiteral("task"));
        QCOMPARE(shownLines(window), (QStringList{QStringLiteral("Tasks (2)"), QStringLiteral("newer task"),
                                                  QStringLiteral("older task"), QStringLiteral("Links (1, more…)"),
                                                  QStringLiteral("a link")}));
        QCOMPARE(currentContext(window), QStringLiteral("newer task"));
        QCOMPARE(noteOf(window), QString());
        QCOMPARE(window.windowTitle(), QStringLiteral("Search"));
    }

    // The context is drawn piece by piece, the matched words in bold; spans that reach past
    // the text or overlap are cut to it, and every character is drawn once.
    void matchedWordsAreDrawnBold_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QList<SearchText::Span>>("spans");
        QTest::addColumn<QStringList>("bold");

        QTest::newRow("two words") << QStringLiteral("Buy milk and bread")
                                   << QList<SearchText::Span>{{4, 4}, {13, 5}}
                                   << QStringList{QStringLiteral("milk"), QStringLiteral("bread")};
        QTest::newRow("Cyrillic") << QStringLiteral("Купить молоко")
                                  << QList<SearchText::Span>{{7, 3}} << QStringList{QStringLiteral("мол")};
        QTest::newRow("no spans") << QStringLiteral("nothing bold") << QList<SearchText::Span>{} << QStringList{};
        QTest::newRow("past the end") << QStringLiteral("milk") << QList<SearchText::Span>{{2, 10}}
                                      << QStringList{QStringLiteral("lk")};
        QTest::newRow("before the start, overlapping") << QStringLiteral("abcdef")
                                                       << QList<SearchText::Span>{{-2, 4}, {1, 2}}
                                                       << QStringList{QStringLiteral("ab"), QStringLiteral("c")};
        QTest::newRow("wholly outside") << QStringLiteral("abc") << QList<SearchText::Span>{{7, 2}}
                                        << QStringList{};
    }
    void matchedWordsAreDrawnBold()
    {
        QFETCH(QString, context);
        QFETCH(QList<SearchText::Span>, spans);
        QFETCH(QStringList, bold);
        FakeProvider provider;
        provider.groups = {groupOf(QStringLiteral("Tasks"), {hitOf(SearchHit::Kind::Task, context, spans, day(11))})};
        SearchWindow window(provider.function());
        window.setTyped(QStringLiteral("x"));

        const QList<TextRecorder::Piece> pieces = drawnPieces(window, 1, 900);
        QVERIFY(!pieces.isEmpty());
        // The date first, then the context.
        QCOMPARE(pieces.first().text, QStringLiteral("11.03.26"));
        QVERIFY(!pieces.first().bold);
        QString drawn;
        QStringList drawnBold;
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            drawn += pieces[i].text;
            if (pieces[i].bold)
                drawnBold << pieces[i].text;
        }
        QCOMPARE(drawn, context);
        QCOMPARE(drawnBold, bold);

        // The title line is one bold piece.
        const QList<TextRecorder::Piece> title = drawnPieces(window, 0, 900);
        QCOMPARE(title.size(), 1);
        QCOMPARE(title[0].text, QStringLiteral("Tasks (1)"));
        QVERIFY(title[0].bold);
    }

    // A task the list does not show is marked so; on a narrow line the context gives way
    // and the mark stays whole.
    void hiddenTaskIsMarked()
    {
        FakeProvider provider;
        SearchHit hidden = hitOf(SearchHit::Kind::Task, QStringLiteral("word ").repeated(60), {{0, 4}});
        hidden.hiddenInList = true;
        provider.groups = {groupOf(QStringLiteral("Tasks"), {hidden, hitOf(SearchHit::Kind::Task, QStringLiteral("shown"))})};
        SearchWindow window(provider.function());
        window.setTyped(QStringLiteral("word"));

        const QList<TextRecorder::Piece> pieces = drawnPieces(window, 1, 420);
        QVERIFY(pieces.size() >= 3);
        QCOMPARE(pieces.last().text.trimmed(), QStringLiteral("(hidden by the view)"));
        QVERIFY(pieces.last().italic);
        QVERIFY(pieces[pieces.size() - 2].text.endsWith(QChar(0x2026))); // the context, cut short
        for (const TextRecorder::Piece &piece : drawnPieces(window, 2, 420))
            QVERIFY(!piece.text.contains(QStringLiteral("hidden")));
    }

    // Every change of the field searches again with its words; a field without a word
    // searches nothing and shows nothing; a search that finds nothing says so.
    void typingSearchesAgain()
    {
        FakeProvider provider;
        provider.groups = twoGroups();
        SearchWindow window(provider.function());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClicks(fieldOf(window), QStringLiteral("Mi "));
        QTest::sendKeyEvent(QTest::Click, fieldOf(window), Qt::Key_unknown, QStringLiteral("ё"), Qt::NoModifier);
        QCOMPARE(provider.asked, (QList<QStringList>{{QStringLiteral("m")},
                                                     {QStringLiteral("mi")},
                                                     {QStringLiteral("mi")},
                                                     {QStringLiteral("mi"), QStringLiteral("е")}}));
        QCOMPARE(shownLines(window).size(), 5);

        provider.asked.clear();
        fieldOf(window)->clear();
        QTest::keyClicks(fieldOf(window), QStringLiteral(" ,"));
        QVERIFY(provider.asked.isEmpty());
        QVERIFY(shownLines(window).isEmpty());
        QCOMPARE(noteOf(window), QString());

        provider.groups.clear();
        QTest::keyClicks(fieldOf(window), QStringLiteral("zz"));
        QVERIFY(shownLines(window).isEmpty());
        QCOMPARE(noteOf(window), QStringLiteral("Nothing found."));
        QVERIFY(!window.currentHit());
        QTest::keyClick(fieldOf(window), Qt::Key_Down);
        QSignalSpy chosen(&window, &SearchWindow::hitChosen);
        QTest::keyClick(fieldOf(window), Qt::Key_Return);
        QCOMPARE(chosen.count(), 0);
    }

    // A place that fails to search is told under the results; the window goes on.
    void failingSearchIsTold()
    {
        SearchWindow window([](const QStringList &) -> QList<SearchGroup> {
            throw FileError(QStringLiteral("Cannot read \"Logs/010126.log\"."));
        });
        window.setTyped(QStringLiteral("milk"));
        QVERIFY(shownLines(window).isEmpty());
        QCOMPARE(noteOf(window), QStringLiteral("The search failed: Cannot read \"Logs/010126.log\"."));
    }

    // Up and Down go from hit to hit over the group lines, in the field and in the list, and
    // stop at the first and the last hit; Enter chooses the current hit, a double-click the
    // hit clicked, and a group line is never chosen; Esc closes the window.
    void keysMoveOverGroupLinesAndChoose()
    {
        FakeProvider provider;
        provider.groups = twoGroups();
        SearchWindow window(provider.function());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setTyped(QStringLiteral("a"));
        QSignalSpy chosen(&window, &SearchWindow::hitChosen);
        QLineEdit *field = fieldOf(window);
        QListView *list = resultsOf(window);

        const struct { QWidget *where; Qt::Key key; const char *current; } steps[] = {
            {field, Qt::Key_Up, "newer task"},   {field, Qt::Key_Down, "older task"},
            {field, Qt::Key_Down, "a link"},     {field, Qt::Key_Down, "a link"},
            {list, Qt::Key_Up, "older task"},    {list, Qt::Key_Up, "newer task"},
            {list, Qt::Key_Up, "newer task"},    {field, Qt::Key_PageDown, "a link"},
            {field, Qt::Key_PageUp, "newer task"},
        };
        for (const auto &step : steps) {
            QTest::keyClick(step.where, step.key);
            QCOMPARE(currentContext(window), QString::fromUtf8(step.current));
        }
        QCOMPARE(field->text(), QStringLiteral("a")); // the keys did not edit the field

        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen[0][0].value<SearchHit>().context, QStringLiteral("older task"));
        QCOMPARE(chosen[0][0].value<SearchHit>().when, day(2));

        const QModelIndex link = list->model()->index(4, 0);
        doubleClick(list, link);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen[1][0].value<SearchHit>().context, QStringLiteral("a link"));
        const QModelIndex title = list->model()->index(3, 0);
        doubleClick(list, title);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(currentContext(window), QStringLiteral("a link"));

        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // Searching again keeps the current line where it is still a hit.
    void refreshKeepsTheCurrentLine()
    {
        FakeProvider provider;
        provider.groups = twoGroups();
        SearchWindow window(provider.function());
        window.setTyped(QStringLiteral("a"));
        QTest::keyClick(fieldOf(window), Qt::Key_Down);
        QTest::keyClick(fieldOf(window), Qt::Key_Down);
        window.refresh();
        QCOMPARE(provider.asked.size(), 2);
        QCOMPARE(currentContext(window), QStringLiteral("a link"));
        provider.groups.removeLast();
        window.refresh();
        QCOMPARE(currentContext(window), QStringLiteral("newer task"));
    }

    // A node chosen in the results comes up on its page (the goal trees' tab too), the only
    // selected node and the focused one, its parents expanded; the tree keeps the same.
    void nodeHitShowsTheNodeOnItsPage_data()
    {
        QTest::addColumn<int>("tree");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("goalTab");
        QTest::newRow("second goal tree") << int(TreeId::Goal2) << QStringLiteral("GoalPages") << 1;
        QTest::newRow("phrases") << int(TreeId::Phrases) << QStringLiteral("PhrasesPage") << -1;
    }
    void nodeHitShowsTheNodeOnItsPage()
    {
        QFETCH(int, tree);
        QFETCH(QString, page);
        QFETCH(int, goalTab);
        MainWindowFixture x;
        x.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.window));
        NodeTree &nodes = x.window.frame().notebooks().tree(TreeId(tree));
        const NestedNodes n = buildNested(nodes);
        auto *view = x.window.findChild<TreeView *>(QString::fromLatin1(TreeSpec::of(TreeId(tree)).objectName));
        QVERIFY(view);
        view->collapseAll();
        view->selectionModel()->setCurrentIndex(view->indexOf(n.other), QItemSelectionModel::ClearAndSelect |
                                                                            QItemSelectionModel::Rows);
        auto *pages = x.window.findChild<QTabWidget *>(QStringLiteral("NotebookPages"));
        auto *goalPages = x.window.findChild<QTabWidget *>(QStringLiteral("GoalPages"));
        pages->setCurrentWidget(x.window.findChild<QWidget *>(QStringLiteral("LinksPage")));
        goalPages->setCurrentIndex(0);
        QVERIFY(!n.top->isExpanded());

        x.window.openSearchWindow(QString());
        SearchWindow *search = x.window.searchWindow();
        QVERIFY(search);
        FakeProvider provider;
        SearchHit hit = hitOf(SearchHit::Kind::Node, QStringLiteral("deep node"));
        hit.tree = tree;
        hit.node = n.deep;
        provider.groups = {groupOf(QStringLiteral("Notebook"), {hit})};
        search->setProvider(provider.function());
        search->setTyped(QStringLiteral("deep"));
        QTest::keyClick(fieldOf(*search), Qt::Key_Return);

        QCOMPARE(pages->currentWidget()->objectName(), page);
        if (goalTab >= 0)
            QCOMPARE(goalPages->currentIndex(), goalTab);
        QCOMPARE(nodes.selectedNodes(), std::vector<TreeNode *>{n.deep});
        QCOMPARE(nodes.focusedNode(), n.deep);
        QVERIFY(n.top->isExpanded());
        QVERIFY(n.middle->isExpanded());
        QVERIFY(view->isExpanded(view->indexOf(n.top)));
        QVERIFY(view->isExpanded(view->indexOf(n.middle)));
        QCOMPARE(view->currentIndex(), view->indexOf(n.deep));
        QVERIFY(view->selectionModel()->isRowSelected(n.deep->row(), view->indexOf(n.middle)));
        QVERIFY(!view->selectionModel()->isRowSelected(n.other->row(), QModelIndex()));
        QVERIFY(view->visualRect(view->indexOf(n.deep)).intersects(view->viewport()->rect()));
        QVERIFY(search->isVisible()); // the results stay for the next one
    }

    // The main window's own search finds a task, a node and a pad line for the typed words,
    // each group with its hits; the node chosen with the keys comes up on its page. Opening the
    // window again searches again with what was typed there.
    void mainWindowSearchesEverything()
    {
        MainWindowFixture x;
        TaskList &list = x.window.frame().store().tasksQ();
        list.insert();
        list.setText(TaskField::Task, QStringLiteral("Quarterly report to the board"));
        list.post();
        NodeTree &goals = x.window.frame().notebooks().tree(TreeId::Goal3);
        const NestedNodes n = buildNested(goals);
        n.middle->payloadAs<GoalNode>()->name = QStringLiteral("Quarterly figures");
        goals.clearSelection();
        x.window.frame().pad().addLine(QStringLiteral("Quarterly check done"));

        x.window.openSearchWindow(QStringLiteral("quarter"));
        SearchWindow *search = x.window.searchWindow();
        QVERIFY(search && search->isVisible());
        QStringList titles;
        for (const SearchGroup &group : search->groups())
            titles << group.title + QLatin1Char(':') + QString::number(group.hits.size());
        QCOMPARE(titles, (QStringList{QStringLiteral("Tasks:1"), QStringLiteral("Goals 3:1"),
                                      QStringLiteral("Message pad:1")}));
        QCOMPARE(search->currentHit()->kind, SearchHit::Kind::Task);
        QTest::keyClick(fieldOf(*search), Qt::Key_Down);
        QCOMPARE(search->currentHit()->kind, SearchHit::Kind::Node);
        QTest::keyClick(fieldOf(*search), Qt::Key_Return);
        QCOMPARE(goals.selectedNodes(), std::vector<TreeNode *>{n.middle});
        QVERIFY(n.top->isExpanded());

        x.window.frame().pad().addLine(QStringLiteral("Quarterly plan"));
        x.window.openSearchWindow(QStringLiteral("quarterly"));
        QCOMPARE(search->groups().last().hits.size(), 2);
        QCOMPARE(x.window.searchWindow(), search); // the same window
    }

    // A node that left its tree after the search is not looked for at its old address: the
    // tree is left as it is and the results are searched again.
    void removedNodeIsNotShown()
    {
        MainWindowFixture x;
        NodeTree &nodes = x.window.frame().notebooks().tree(TreeId::Links);
        const NestedNodes n = buildNested(nodes);
        x.window.openSearchWindow(QString());
        SearchWindow *search = x.window.searchWindow();
        FakeProvider provider;
        SearchHit hit = hitOf(SearchHit::Kind::Node, QStringLiteral("gone"));
        hit.tree = int(TreeId::Links);
        hit.node = n.middle;
        provider.groups = {groupOf(QStringLiteral("Links"), {hit})};
        search->setProvider(provider.function());
        search->setTyped(QStringLiteral("gone"));

        nodes.clearSelection();
        nodes.setSelected(n.top, true);
        DelNode(nodes); // the node and its child are freed
        nodes.setSelected(n.other, true);
        provider.asked.clear();
        QTest::keyClick(fieldOf(*search), Qt::Key_Return);
        QCOMPARE(nodes.selectedNodes(), std::vector<TreeNode *>{n.other});
        QCOMPARE(provider.asked.size(), 1);
        QCOMPARE(noteOf(*search), QStringLiteral("That entry has changed since the search: the results were searched again."));
    }

    // A pad line chosen shows the pad and selects that line there, also when newer lines
    // have come on top since the search.
    void padHitSelectsItsLine()
    {
        MainWindowFixture x;
        MessagePad &pad = x.window.frame().pad();
        pad.setLines({QStringLiteral("gamma three"), QStringLiteral("beta two"), QStringLiteral("alpha one")});
        x.window.showBottomPanel(false);
        x.window.frame().settings().MessagePadVisible = false;
        x.window.openSearchWindow(QString());
        SearchWindow *search = x.window.searchWindow();
        FakeProvider provider;
        SearchHit hit = hitOf(SearchHit::Kind::Pad, QStringLiteral("beta two"), {{0, 4}});
        hit.padLine = 1;
        provider.groups = {groupOf(QStringLiteral("Message pad"), {hit})};
        search->setProvider(provider.function());
        search->setTyped(QStringLiteral("beta"));
        pad.addLine(QStringLiteral("delta four"));

        QTest::keyClick(fieldOf(*search), Qt::Key_Return);
        auto *shown = x.window.findChild<QPlainTextEdit *>(QStringLiteral("MessagePad"));
        QVERIFY(x.window.findChild<QWidget *>(QStringLiteral("BottomPanel"))->isVisibleTo(&x.window));
        QVERIFY(x.window.frame().settings().MessagePadVisible);
        QCOMPARE(shown->textCursor().selectedText(), QStringLiteral("beta two"));
        QCOMPARE(shown->toPlainText(), QStringLiteral("delta four\ngamma three\nbeta two\nalpha one")); // unchanged
    }

    // A day log chosen opens in the day log window at its day, the match selected.
    void dayLogHitOpensItsDay()
    {
        MainWindowFixture x;
        QVERIFY(QDir(x.folder()).mkpath(QStringLiteral("Logs")));
        QFile log(x.folder() + QStringLiteral("Logs/020326.log"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("Bought bread.\nThen the milk ran out.\n");
        log.close();
        x.window.openSearchWindow(QString());
        SearchWindow *search = x.window.searchWindow();
        FakeProvider provider;
        SearchHit hit = hitOf(SearchHit::Kind::DayLog, QStringLiteral("Then the milk ran out."), {{9, 4}}, day(2));
        hit.day = QDate(2026, 3, 2);
        hit.offset = 23;
        provider.groups = {groupOf(QStringLiteral("Day logs"), {hit})};
        search->setProvider(provider.function());
        search->setTyped(QStringLiteral("milk"));

        QTest::keyClick(fieldOf(*search), Qt::Key_Return);
        DayLogWindow *shown = x.window.findChild<DayLogWindow *>();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->day(), QDate(2026, 3, 2));
        QCOMPARE(shown->view()->textCursor().selectedText(), QStringLiteral("milk"));
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
