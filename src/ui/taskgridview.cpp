#include "ui/taskgridview.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

QModelIndex TaskGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Only the target changes: the key event's own modifiers still decide the selection, so
    // plain Home selects the first row instead of leaving the selection where it was, as
    // Ctrl+Home does.
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

void TaskGridView::keyPressEvent(QKeyEvent *event)
{
    // Plain Enter only: Ctrl+Enter is the Properties item's own shortcut.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentIndex().isValid()) {
        event->accept();
        emit propertiesRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}

namespace {

// Watches the viewport's size and the other columns' widths of one view.
class ColumnFiller : public QObject
{
public:
    ColumnFiller(QTableView &view, int column, int minimumWidth)
        : QObject(&view), m_viewport(view.viewport()), m_header(view.horizontalHeader()), m_column(column),
          m_minimumWidth(minimumWidth)
    {
        m_header->setSectionResizeMode(column, QHeaderView::Fixed);
        // The header is laid out over the viewport's width whenever the viewport's margins
        // change (the row indicator, the scroll bars); the viewport alone may be resized
        // before it is shown without telling.
        m_viewport->installEventFilter(this);
        m_header->installEventFilter(this);
        connect(m_header, &QHeaderView::sectionResized, this, [this](int logical) {
            if (logical != m_column)
                fit();
        });
        fit();
    }

    // Only the viewport and the header are looked at: the filter also sees their events while
    // the view around them is being destroyed, when the view is no longer a table view.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == m_viewport || watched == m_header) && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        int others = 0;
        for (int c = 0; c < m_header->count(); ++c) {
            if (c != m_column && !m_header->isSectionHidden(c))
                others += m_header->sectionSize(c);
        }
        const int width = std::max(m_minimumWidth, m_viewport->width() - others);
        if (m_header->sectionSize(m_column) != width)
            m_header->resizeSection(m_column, width);
    }

    QWidget *const m_viewport;
    QHeaderView *const m_header;
    const int m_column;
    const int m_minimumWidth;
};

} // namespace

void keepColumnFilling(QTableView &view, int column, int minimumWidth)
{
    new ColumnFiller(view, column, minimumWidth);
}

int widthShowingEveryColumn(const QTableView &view, int column, int minimumWidth)
{
    const QHeaderView *header = view.horizontalHeader();
    int width = minimumWidth;
    for (int c = 0; c < header->count(); ++c) {
        if (c != column && !header->isSectionHidden(c))
            width += header->sectionSize(c);
    }
    const int rowHeader = !view.verticalHeader()->isHidden() ? view.verticalHeader()->width() : 0;
    const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    return width + rowHeader + scrollBar + 2 * view.frameWidth();
}
