#pragma once

#include "notebooks/nodepayload.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

class NodeTree;
class NotebookKindInfo;
class TreeNode;

// The Qt model over one notebook tree: rows are nodes, columns the notebook's columns. It
// only wraps the nodes; every change comes from the NodeTree's signals.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        BoldRole = Qt::UserRole + 1, // bool: the node is drawn bold
        ImageIndexRole,              // int: picture of the column, -1 for none
    };

    // images: the notebook's image list, by index.
    TreeModel(NodeTree &tree, QList<QIcon> images, QObject *parent = nullptr);

    NodeTree &tree() const { return m_tree; }
    TreeNode *nodeAt(const QModelIndex &index) const;
    QModelIndex indexOf(const TreeNode *node, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;

private:
    NodeTree &m_tree;
    const NotebookKindInfo &m_info;
    QList<QIcon> m_images;
};
