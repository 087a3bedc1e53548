#pragma once

#include "tasklist/cellstyle.h"

#include <QAbstractTableModel>

class TaskList;

// The task grid's model: an adapter over the live task list. It holds no rows of its own;
// each cell is read from the list (rows are fetched by the list a page at a time), and the
// list's change signals become the model's.
class TaskTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Grid columns, left to right; the same order as GridColumn.
    enum Column { Time, TypeName, Project, PriorityName, StateName, TypeMark, Task, Doer,
                  Date, Procent, Comment, ColumnCount };

    enum Role {
        // The row's values the painter reads, as a CellRow (the same for every column).
        CellRowRole = Qt::UserRole + 1,
    };

    explicit TaskTableModel(TaskList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Column titles that the language file sets.
    void setColumnTitle(Column column, const QString &title);
    // The horizontal alignment of a column's text.
    static Qt::Alignment columnAlignment(int column);
    // False for the columns drawn as pictures (priority, state, type mark, percent).
    static bool drawsText(int column);

private:
    TaskList &m_list;
    int m_rows = 0; // the row count the views were last told
    QString m_titles[ColumnCount];
};

static_assert(int(GridColumn::Comment) == TaskTableModel::Comment
              && int(GridColumn::Date) == TaskTableModel::Date,
              "the model's columns and the painter's columns are the same list");
