/*
 * Adapts one NodeTree to QAbstractItemModel. Each index carries its TreeNode as the internal
 * pointer, and the tree's root stands for the invalid index. The tree's about-to and done signals
 * are forwarded as Qt's begin and end calls, so the tree must emit them in pairs around each
 * change. Cell text, boldness and picture index come from the NotebookKindInfo of the tree's kind,
 * and the picture index is looked up in the image list given at construction.
 */
#include "ui/treemodel.h"

#include "notebooks/nodetree.h"
#include "notebooks/notebookkind.h"
#include "notebooks/treeclipboarddata.h"

#include <QCoreApplication>

TreeModel::TreeModel(NodeTree &tree, QList<QIcon> images, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree), m_info(NotebookKindInfo::of(tree.kind())),
      m_images(std::move(images))
{
    // Qt needs beginInsertRows before the nodes exist, so the about-to signal is used. indexOf
    // maps the root parent to the invalid index that top-level rows hang under.
    connect(&tree, &NodeTree::nodesAboutToBeInserted, this, [this](TreeNode *parent, int first, int last) {
        beginInsertRows(indexOf(parent), first, last);
    });
    connect(&tree, &NodeTree::nodesInserted, this, [this] { endInsertRows(); });
    connect(&tree, &NodeTree::nodesAboutToBeRemoved, this, [this](TreeNode *parent, int first, int last) {
        beginRemoveRows(indexOf(parent), first, last);
    });
    connect(&tree, &NodeTree::nodesRemoved, this, [this] { endRemoveRows(); });
    connect(&tree, &NodeTree::nodeAboutToBeMoved, this, [this](TreeNode *from, int row, TreeNode *to, int beforeRow) {
        beginMoveRows(indexOf(from), row, row, indexOf(to), beforeRow);
    });
    connect(&tree, &NodeTree::nodeMoved, this, [this] { endMoveRows(); });
    connect(&tree, &NodeTree::aboutToReset, this, [this] { beginResetModel(); });
    connect(&tree, &NodeTree::resetDone, this, [this] { endResetModel(); });
    connect(&tree, &NodeTree::payloadChanged, this, [this](TreeNode *node) {
        // A payload change repaints the whole row, from column 0 to the last column.
        emit dataChanged(indexOf(node, 0), indexOf(node, columnCount() - 1));
    });
}

TreeNode *TreeModel::nodeAt(const QModelIndex &index) const
{
    // The pointer was stored by createIndex in index or indexOf, so a valid index always names a
    // live node of this tree while the model is in step with it.
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::indexOf(const TreeNode *node, int column) const
{
    // The root and any node without a parent have no row of their own, so they map to the invalid
    // index.
    if (!node || node == m_tree.root() || !node->parent())
        return {};
    // The row is read from the node itself, so the index reflects the node's current position.
    return createIndex(node->row(), column, const_cast<TreeNode *>(node));
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const TreeNode *parentNode = parent.isValid() ? nodeAt(parent) : m_tree.root();
    // Rows past the parent's children and columns past the notebook's columns give an invalid
    // index rather than a bad child lookup.
    if (row < 0 || column < 0 || column >= columnCount() || row >= parentNode->childCount())
        return {};
    return createIndex(row, column, parentNode->child(row));
}

QModelIndex TreeModel::parent(const QModelIndex &child) const
{
    const TreeNode *node = nodeAt(child);
    if (!node)
        return {};
    return indexOf(node->parent());
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    // Following the Qt convention, only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const TreeNode *node = parent.isValid() ? nodeAt(parent) : m_tree.root();
    return node->childCount();
}

int TreeModel::columnCount(const QModelIndex &) const
{
    return int(m_info.columns().size());
}

bool TreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *node = nodeAt(index);
    // A node without a payload shows nothing in any role.
    if (!node || !node->payload())
        return {};
    const NodePayload &payload = *node->payload();
    switch (role) {
    case Qt::DisplayRole:
        return m_info.text(payload, index.column());
    case Qt::DecorationRole: {
        const int image = m_info.imageIndex(payload, index.column());
        // An index of -1 or one past the list gives no picture. The delegate then sees a null icon
        // and starts the text at the cell's left edge.
        if (image >= 0 && image < m_images.size())
            return m_images[image];
        return {};
    }
    case BoldRole:
        return m_info.isBold(payload);
    case ImageIndexRole:
        // This returns the raw index from the notebook, even when it is outside the image list.
        return m_info.imageIndex(payload, index.column());
    default:
        return {};
    }
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("Notebooks", m_info.columns()[size_t(section)].caption.toUtf8().constData());
    return {};
}

Qt::ItemFlags TreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions TreeModel::supportedDropActions() const
{
    // All three actions are offered, and the view chooses one per drag through dropActionFor.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions TreeModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

QStringList TreeModel::mimeTypes() const
{
    // Only the tree clipboard format is declared, and dropTreeData ignores anything else.
    return {TreeClipboardData::mimeType()};
}
