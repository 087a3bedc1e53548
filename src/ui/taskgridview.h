#pragma once

#include <QTableView>

class QHeaderView;

// The task grid's table view. A row is the grid's unit, so Home and End go to the first and
// the last row, as Ctrl+Home and Ctrl+End do, instead of to the first and the last column;
// the selection follows as with the arrow keys (Shift extends it). The cells are read-only:
// Enter on a row asks for its properties, as a double-click does.
class TaskGridView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

signals:
    void propertiesRequested();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Keeps a column of view exactly as wide as the viewport's width that the other shown
// columns leave, but never narrower than minimumWidth: then the view scrolls sideways. The
// column follows the viewport's size and the widths the user drags the others to; the
// user does not drag it.
void keepColumnFilling(QTableView &view, int column, int minimumWidth);

// The width view needs to show every shown column whole, with the filling column at
// minimumWidth: its frame, its row header, a vertical scroll bar and the columns.
int widthShowingEveryColumn(const QTableView &view, int column, int minimumWidth);
