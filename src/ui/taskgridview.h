#pragma once

#include <QTableView>

// The task grid's table view. A row is the grid's unit, so Home and End go to the first and
// the last row, as Ctrl+Home and Ctrl+End do, instead of to the first and the last column;
// the selection follows as with the arrow keys (Shift extends it).
class TaskGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};
