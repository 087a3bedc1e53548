#include "ui/taskgridview.h"

QModelIndex TaskGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Only the target changes: the key event's own modifiers still decide the selection, so
    // plain Home selects the first row instead of leaving the selection where it was, as
    // Ctrl+Home does.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}
