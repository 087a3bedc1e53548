/*
 * Shows one NodeTree and treats the tree as the owner of selection, expansion and the focused
 * node. syncFromTree copies these into the view with m_syncing set, and the view's own change
 * handlers write user changes back only while neither a sync nor a tree change is running. Keys,
 * mouse clicks and drops become tree commands, most of them run through runCommand. Per-tree Undo
 * and Redo actions follow the tree's QUndoStack. During a drag, dragMoveEvent records m_dropMode
 * and m_dropTarget, paintEvent draws the mark, and leaving or dropping clears them; drawBranches
 * draws the dotted connectors and plus/minus boxes.
 */
#include "ui/treeview.h"

#include "app/guard.h"
#include "notebooks/nodetree.h"
#include "notebooks/notebookkind.h"
#include "notebooks/treeclipboarddata.h"
#include "platform/prompter.h"
#include "ui/treeimages.h"
#include "ui/treeitemdelegate.h"
#include "ui/treemodel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace {

// The message is translated on each call, so the current language applies.
QString msgNoSelection()
{
    return QCoreApplication::translate("Notebooks", "no selection!");
}

const QColor BranchLineColor(0x80, 0x80, 0x80);

} // namespace

TreeView::TreeView(NodeTree &tree, const TreeSpec &treeInfo, Prompter &prompter, SystemClipboard &clipboard,
                   QWidget *parent)
    : QTreeView(parent), m_tree(tree), m_treeInfo(treeInfo), m_prompter(prompter), m_clipboard(clipboard),
      m_model(new TreeModel(tree, TreeImages::forKind(tree.kind()), this)),
      m_undo(new QAction(tr("Undo"), this)), m_redo(new QAction(tr("Redo"), this))
{
    setObjectName(QString::fromLatin1(treeInfo.objectName));
    // The palette's button colour is kept once here, so focus-out can return to it after focus-in
    // has overwritten the highlight.
    m_unfocusedSelection = palette().color(QPalette::Button);
    setModel(m_model);
    setItemDelegate(new TreeItemDelegate(treeInfo.gridLines, this));
    setFont(TreeItemDelegate::cellFont(false));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Together with whole-row selection, this makes the focus frame span every column of the row.
    setAllColumnsShowFocus(true);
    // Cells are never edited in place; properties are opened through propertiesRequested instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(treeInfo.doubleClickToggles);
    setIconSize(QSize(TreeItemDelegate::ImageSize, TreeItemDelegate::ImageSize));
    setIndentation(18);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false); // the view draws its own drop mark
    setHeaderHidden(!treeInfo.headerShown);
    header()->setSectionsMovable(true);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(8);
    const auto &columns = NotebookKindInfo::of(tree.kind()).columns();
    for (size_t c = 0; c < columns.size(); ++c)
        header()->resizeSection(int(c), columns[c].width);
    applySelectionColor(false);

    // User expansion is written to the tree. The guard keeps syncFromTree's own setExpanded calls,
    // and expansions caused by a tree change, from being written back.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!m_syncing && !m_tree.isChanging())
            m_tree.setExpanded(m_model->nodeAt(index), true);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (!m_syncing && !m_tree.isChanging())
            m_tree.setExpanded(m_model->nodeAt(index), false);
    });
    // Every state change of the tree is copied in again, and the call right after gives the view
    // the tree's current state from the start.
    connect(&tree, &NodeTree::statesChanged, this, &TreeView::syncFromTree);
    syncFromTree();

    // Each tree keeps its own history: Undo and Redo act on this tree only while it (or a
    // child of it) has the focus, so the task grid and the other trees keep theirs.
    m_undo->setObjectName(QStringLiteral("mUndo") + objectName());
    m_redo->setObjectName(QStringLiteral("mRedo") + objectName());
    // Redo is Ctrl+Shift+Z.
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    for (QAction *action : {m_undo, m_redo}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    connect(m_undo, &QAction::triggered, this, [this] { m_tree.undo(); });
    connect(m_redo, &QAction::triggered, this, [this] { m_tree.redo(); });
    const QUndoStack &history = m_tree.history();
    // Each of the five history signals triggers the same refresh, so the enabled state and the
    // text never lag behind the stack.
    connect(&history, &QUndoStack::indexChanged, this, &TreeView::updateHistoryActions);
    connect(&history, &QUndoStack::canUndoChanged, this, &TreeView::updateHistoryActions);
    connect(&history, &QUndoStack::canRedoChanged, this, &TreeView::updateHistoryActions);
    connect(&history, &QUndoStack::undoTextChanged, this, &TreeView::updateHistoryActions);
    connect(&history, &QUndoStack::redoTextChanged, this, &TreeView::updateHistoryActions);
    updateHistoryActions();
}

void TreeView::updateHistoryActions()
{
    const QUndoStack &history = m_tree.history();
    m_undo->setEnabled(history.canUndo());
    m_redo->setEnabled(history.canRedo());
    // Example: with an undo text of "Delete" the action reads "Undo Delete"; with nothing to undo
    // it reads just "Undo".
    m_undo->setText(history.canUndo() ? tr("Undo %1").arg(history.undoText()) : tr("Undo"));
    m_redo->setText(history.canRedo() ? tr("Redo %1").arg(history.redoText()) : tr("Redo"));
}

TreeView::~TreeView() = default;

QModelIndex TreeView::indexOf(const TreeNode *node, int column) const
{
    return m_model->indexOf(node, column);
}

QColor TreeView::focusedSelectionColor()
{
    // The highlight of a focused tree is the classic colour for inactive caption text.
    return QColor(216, 228, 248);
}

void TreeView::applySelectionColor(bool focused)
{
    QPalette pal = palette();
    const QColor highlight = focused ? focusedSelectionColor() : m_unfocusedSelection;
    // All three groups get the same colours, so only focus, and not window activation, decides how
    // the selection looks.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Highlight, highlight);
        pal.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(pal);
}

void TreeView::focusInEvent(QFocusEvent *event)
{
    applySelectionColor(true);
    QTreeView::focusInEvent(event);
}

void TreeView::focusOutEvent(QFocusEvent *event)
{
    applySelectionColor(false);
    QTreeView::focusOutEvent(event);
}

void TreeView::syncFromTree()
{
    // While m_syncing is set, the selection, current and expansion handlers do not write back to
    // the tree.
    m_syncing = true;
    // Selected siblings merge into one range only when they come one after another in allNodes
    // with consecutive rows. Otherwise each starts a new range, which selects the same rows.
    const std::vector<TreeNode *> nodes = m_tree.allNodes();

    // Selection: runs of selected siblings become one range each.
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    const TreeNode *runParent = nullptr;
    int runFirst = -1;
    int runLast = -1;
    // The pending run becomes one range spanning every column of its rows; nothing is added while
    // no run is open.
    auto flush = [&] {
        if (runFirst < 0)
            return;
        const QModelIndex parent = m_model->indexOf(runParent);
        selection.select(m_model->index(runFirst, 0, parent), m_model->index(runLast, lastColumn, parent));
        runFirst = -1;
    };
    for (const TreeNode *node : nodes) {
        if (!node->isSelected())
            continue;
        const int row = node->row();
        // Example: selected rows 2, 3 and 4 under one parent, then row 7, give two ranges: 2..4
        // and 7..7. Unselected nodes in between are skipped and do not break a run.
        if (runFirst >= 0 && node->parent() == runParent && row == runLast + 1) {
            runLast = row;
            continue;
        }
        flush();
        runParent = node->parent();
        runFirst = runLast = row;
    }
    flush();
    // ClearAndSelect replaces the view's whole selection with the tree's.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);

    // Expansion: only what differs is touched, so a command costs little in a large tree.
    for (const TreeNode *node : nodes) {
        // A leaf has nothing to expand, so its state is not compared.
        if (node->childCount() == 0)
            continue;
        const QModelIndex index = m_model->indexOf(node);
        if (isExpanded(index) != node->isExpanded())
            setExpanded(index, node->isExpanded());
    }

    // NoUpdate moves the current index without touching the selection just set; a null focused
    // node clears the current index.
    selectionModel()->setCurrentIndex(m_model->indexOf(m_tree.focusedNode()), QItemSelectionModel::NoUpdate);
    m_syncing = false;
    // The repaint shows the new plus/minus boxes and selection.
    viewport()->update();
}

void TreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Changes that come from syncFromTree or from a running tree change already match the tree.
    if (m_syncing || m_tree.isChanging())
        return;
    // By ranges: selecting all rows of a large tree stays cheap.
    auto apply = [this](const QItemSelection &selection, bool on) {
        for (const QItemSelectionRange &range : selection) {
            for (int row = range.top(); row <= range.bottom(); ++row)
                m_tree.setSelected(m_model->nodeAt(m_model->index(row, 0, range.parent())), on);
        }
    };
    // Deselection is applied before selection, so a row reported in both ends up selected.
    apply(deselected, false);
    apply(selected, true);
}

void TreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_syncing || m_tree.isChanging())
        return;
    // An invalid current index sets a null focused node.
    m_tree.setFocusedNode(m_model->nodeAt(current));
}

bool TreeView::runCommand(const std::function<void()> &command)
{
    // Commands run inside event handlers: nothing may throw out of them.
    return runGuarded(m_prompter, command);
}

void TreeView::insertNode()
{
    // With no focused node, Insert works only in trees whose spec allows adding at top level.
    if (!m_tree.focusedNode() && !m_treeInfo.insertAddsTopLevel)
        return;
    // Without a focused node, mode 3 makes the last top-level node.
    if (TreeNode *node = AddNodeTo(m_tree, 3))
        emit propertiesRequested(&m_tree, node);
}

void TreeView::openFirstSelected()
{
    // The first selected node is opened; with no selection the user is told instead.
    TreeNode *node = m_tree.firstSelected();
    if (!node) {
        m_prompter.inform(msgNoSelection());
        return;
    }
    emit propertiesRequested(&m_tree, node);
}

void TreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // While Ctrl is held only C, X and V are the notebook's.
        switch (event->key()) {
        case Qt::Key_C:
            // Copy and cut are called directly, while paste runs through runCommand.
            CopyNode(m_tree, m_clipboard);
            return;
        case Qt::Key_X:
            CutNode(m_tree, m_clipboard);
            return;
        case Qt::Key_V:
            runCommand([this] { PasteNode(m_tree, m_clipboard); });
            return;
        // Any other Ctrl key keeps Qt's own handling.
        default:
            QTreeView::keyPressEvent(event);
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        runCommand([this] { insertNode(); });
        return;
    case Qt::Key_Delete:
        runCommand([this] { DelNode(m_tree); });
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The right button never changes the selection.
        if (m_treeInfo.rightButtonOpens)
            openFirstSelected();
        // The event is accepted and the base handler is skipped, so no row is selected or made
        // current.
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event); // expands or collapses where the tree does that
    if (event->button() != Qt::LeftButton)
        return;
    // A left double click either asks for the link to be opened or opens the first selected node's
    // properties, as the tree's spec decides.
    if (m_treeInfo.doubleClickOpensLink)
        emit openLinkRequested(&m_tree);
    else
        openFirstSelected();
}

void TreeView::startDrag(Qt::DropActions)
{
    const std::vector<TreeNode *> nodes = m_tree.selectedTopmost();
    // Nothing is dragged without a selection.
    if (nodes.empty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(TreeClipboardData::createMimeData(m_tree, nodes, false));
    // The drop side does all the work; what exec returns changes nothing here.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

std::optional<AttachMode> TreeView::attachModeAt(const QPoint &pos, QModelIndex *target) const
{
    const QModelIndex index = indexAt(pos);
    // The target is always the row's column 0 index, and it is invalid when pos is outside every
    // row.
    if (target)
        *target = index.sibling(index.row(), 0);
    if (!index.isValid())
        return std::nullopt;
    const QRect row = visualRect(index);
    // Example: an 18-pixel row gives a margin of 18 / 4 = 4. Points in the top 4 pixels insert
    // before, points in the bottom 4 insert after, and points between add a child. Very short rows
    // still get a 2-pixel margin.
    const int margin = qMax(2, row.height() / 4);
    if (pos.y() < row.top() + margin)
        return AttachMode::InsertBefore;
    if (pos.y() > row.bottom() - margin)
        return AttachMode::InsertAfter;
    return AttachMode::AddChild;
}

Qt::DropAction TreeView::dropActionFor(const QMimeData *mime, Qt::KeyboardModifiers modifiers) const
{
    bool sameTree = false;
    // Data counts as coming from the same tree only if it decodes and carries this process's
    // session token and this tree's id; anything else is treated as coming from elsewhere.
    if (TreeClipboardData::hasTreeData(mime)) {
        const QByteArray bytes = mime->data(TreeClipboardData::mimeType());
        if (const auto contents = TreeClipboardData::decode(bytes))
            sameTree = contents->session == NodeTree::sessionToken() && contents->treeId == m_tree.id();
    }
    switch (dropEffectFor(modifiers, sameTree)) {
    case DropEffect::Copy: return Qt::CopyAction;
    case DropEffect::Link: return Qt::LinkAction;
    case DropEffect::Move: return Qt::MoveAction;
    }
    // The fallback covers a value outside the three named effects.
    return Qt::MoveAction;
}

void TreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag that passes over a tree is accepted; the drop decides what happens.
    event->setDropAction(dropActionFor(event->mimeData(), event->modifiers()));
    event->accept();
}

void TreeView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event); // auto-scroll and auto-expand
    const QPoint pos = event->position().toPoint();
    QModelIndex target;
    // The mode and target are kept for paintEvent; the persistent index follows the row if the
    // model changes during the drag.
    m_dropMode = attachModeAt(pos, &target);
    m_dropTarget = target;
    event->setDropAction(dropActionFor(event->mimeData(), event->modifiers()));
    event->accept();
    // The viewport is repainted so the drop mark follows the pointer.
    viewport()->update();
}

void TreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    m_dropMode.reset();
    m_dropTarget = QPersistentModelIndex();
    viewport()->update();
}

void TreeView::dropEvent(QDropEvent *event)
{
    // The mark is cleared before the drop runs, so it never outlives the drag.
    m_dropMode.reset();
    m_dropTarget = QPersistentModelIndex();
    viewport()->update();
    // The action is worked out before the nodes move, from the same mime data and modifiers the
    // drop uses.
    const Qt::DropAction action = dropActionFor(event->mimeData(), event->modifiers());
    dropTreeData(event->mimeData(), event->position().toPoint(), event->modifiers());
    // NOTE: the nodes are already where they belong; reporting a copy keeps the source
    // side from removing anything of its own accord.
    event->setDropAction(action == Qt::MoveAction ? Qt::CopyAction : action);
    event->accept();
    // The base dropEvent is not called, so the view ends the auto-scroll and drag state itself
    // here.
    stopAutoScroll();
    setState(NoState);
}

bool TreeView::dropTreeData(const QMimeData *mime, const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    // False means nothing was done: the format is foreign, undecodable or from another session,
    // the source tree is gone, or the point is outside every row.
    if (!TreeClipboardData::hasTreeData(mime))
        return false;
    const QByteArray bytes = mime->data(TreeClipboardData::mimeType());
    const auto contents = TreeClipboardData::decode(bytes);
    // Only nodes dragged from a tree of this process are acted on.
    if (!contents || contents->session != NodeTree::sessionToken())
        return false;
    // The source is looked up by id, and a tree that no longer exists gives null.
    NodeTree *source = NodeTree::byId(contents->treeId);
    if (!source)
        return false;
    QModelIndex target;
    const std::optional<AttachMode> mode = attachModeAt(pos, &target);
    if (!mode)
        return false;
    // The effect is chosen from the modifiers and whether the nodes come from this same tree.
    const DropEffect effect = dropEffectFor(modifiers, source == &m_tree);
    return runCommand([&] { dropNodes(m_tree, m_model->nodeAt(target), *mode, *source, effect); });
}

void TreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    // The mark is drawn only while a drag is over a row.
    if (!m_dropMode || !m_dropTarget.isValid())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 1));
    const QRect row = visualRect(m_dropTarget);
    // The mark spans from the row's left edge to the right edge of the viewport. Example: a row
    // starting at x 36 in a 300-pixel viewport gives a width of 263. One pixel is taken off so the
    // outline stays inside.
    const QRect full(row.left(), row.top(), viewport()->width() - row.left() - 1, row.height() - 1);
    switch (*m_dropMode) {
    case AttachMode::InsertBefore:
        painter.drawLine(full.topLeft(), full.topRight());
        break;
    case AttachMode::InsertAfter:
        painter.drawLine(full.bottomLeft(), full.bottomRight());
        break;
    case AttachMode::AddChild:
        painter.drawRect(full);
        break;
    }
}

void TreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const TreeNode *node = m_model->nodeAt(index);
    if (!node)
        return;
    const int indent = indentation();
    int depth = 0;
    // Top-level nodes have depth 0. Example: a grandchild of a top-level node counts its parent
    // and the top-level node, because each has a parent, and stops at the root, giving depth 2.
    for (const TreeNode *p = node->parent(); p && p->parent(); p = p->parent())
        ++depth;
    const int midY = rect.top() + rect.height() / 2;
    // Example: with an indentation of 18, level 0 is at left + 9 and level 2 at left + 45, the
    // middle of each indent step.
    auto levelX = [&](int level) { return rect.left() + level * indent + indent / 2; };
    auto hasNextSibling = [](const TreeNode *n) {
        return n->parent() && n->row() + 1 < n->parent()->childCount();
    };

    painter->save();
    QPen dotted(BranchLineColor, 1, Qt::CustomDashLine);
    dotted.setDashPattern({1, 1});
    painter->setPen(dotted);

    // The lines of the ancestors that have siblings below.
    int level = depth - 1;
    // Levels run from depth - 1 for the parent down to 0 for the top-level ancestor. Only
    // ancestors with a later sibling keep their vertical line running through this row.
    for (const TreeNode *a = node->parent(); a && a->parent(); a = a->parent(), --level) {
        if (hasNextSibling(a))
            painter->drawLine(levelX(level), rect.top(), levelX(level), rect.bottom());
    }
    // The node's own connector.
    const int x = levelX(depth);
    // A last child's line stops at mid-height, which forms an L instead of a T.
    painter->drawLine(x, rect.top(), x, hasNextSibling(node) ? rect.bottom() : midY);
    // The horizontal stub ends 2 pixels before the node's own content. Example: at depth 0 with an
    // indentation of 18, it runs from left + 9 to left + 16.
    painter->drawLine(x, midY, rect.left() + (depth + 1) * indent - 2, midY);

    if (node->childCount() > 0) {
        // An 8 x 8 box centred on the connector; the minus bar is always drawn, and the vertical
        // bar is added only while the node is collapsed, which makes a plus.
        const QRect box(x - 4, midY - 4, 8, 8);
        painter->setPen(QPen(BranchLineColor, 1));
        // The box is filled with the base colour so the dotted lines beneath it do not show
        // through.
        painter->setBrush(palette().color(QPalette::Base));
        painter->drawRect(box);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(x - 2, midY, x + 2, midY);
        if (!isExpanded(index))
            painter->drawLine(x, midY - 2, x, midY + 2);
    }
    painter->restore();
}
