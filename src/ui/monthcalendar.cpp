#include "ui/monthcalendar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <utility>

MonthCalendar::MonthCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    setFixedWidth(FixedWidth);
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);

    // NOTE: QCalendarWidget keeps its day grid in a QTableView of its own; the range
    // selection needs that view's mouse and key events before the widget sees them.
    m_view = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!m_view)
        m_view = findChild<QTableView *>();
    Q_ASSERT(m_view);
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    // Eight columns (week number and seven days) must share 185 pixels; the header's default
    // minimum section size would push Sunday out of sight.
    m_view->horizontalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setMinimumSectionSize(1);

    const QDate today = selectedDate();
    m_anchor = m_moving = m_start = m_end = today;

    // The widget's own selected date changes by itself on Page Up/Down, Home/End, typed dates
    // and setSelectedDate() from outside: any such change selects that day alone.
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_syncing)
            selectFromAnchor(selectedDate(), selectedDate());
    });
}

void MonthCalendar::setRange(QDate start, QDate end)
{
    if (!start.isValid())
        return;
    if (!end.isValid())
        end = start;
    if (end < start)
        std::swap(start, end);
    // The ActiveRange hands every change of ours straight back: that echo must leave the
    // anchor of a drag or Shift+arrow selection where it is, and the page where it is.
    if (start == m_start && end == m_end)
        return;
    selectFromAnchor(start, end);
    followSelectedDate(start);
}

void MonthCalendar::setMonthBackground(const QColor &colour)
{
    m_background = colour;
    // The day cells take their background from the view's Base colour.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Base, colour);
    m_view->setPalette(pal);
    m_view->viewport()->update();
}

QDate MonthCalendar::dateAt(const QPoint &viewportPos) const
{
    const QModelIndex index = m_view->indexAt(viewportPos);
    if (!index.isValid())
        return {};
    const int row = index.row() - (horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1);
    const int column = index.column() - (verticalHeaderFormat() == NoVerticalHeader ? 0 : 1);
    if (row < 0 || column < 0)
        return {};
    bool ok = false;
    const int day = index.data(Qt::DisplayRole).toInt(&ok);
    if (!ok || day < 1)
        return {};
    // The six rows show the end of the month before in the first row and the start of the
    // month after in the last two; the day number tells which month a cell belongs to.
    QDate month(yearShown(), monthShown(), 1);
    if (row == 0 && day > 15)
        month = month.addMonths(-1);
    else if (row >= 4 && day < 15)
        month = month.addMonths(1);
    const QDate date(month.year(), month.month(), day);
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return {};
    return date;
}

void MonthCalendar::selectFromAnchor(QDate anchor, QDate end)
{
    m_anchor = anchor;
    m_moving = end;
    const QDate start = std::min(anchor, end);
    const QDate last = std::max(anchor, end);
    if (start == m_start && last == m_end)
        return;
    m_start = start;
    m_end = last;
    m_view->viewport()->update();
    emit rangeChanged(m_start, m_end);
}

void MonthCalendar::followSelectedDate(QDate date)
{
    // Keeps the widget's own selected date inside the range and its page on the moving end.
    m_syncing = true;
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
    m_syncing = false;
}

bool MonthCalendar::handleKey(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    default:
        return false;
    }
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (layoutDirection() == Qt::RightToLeft && (step == 1 || step == -1))
        step = -step;
    const QDate to = m_moving.addDays(step);
    if (to < minimumDate() || to > maximumDate())
        return true;
    if (event->modifiers() & Qt::ShiftModifier)
        selectFromAnchor(m_anchor, to);
    else
        selectFromAnchor(to, to);
    followSelectedDate(to);
    return true;
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent *>(event));
        return false;
    }
    if (watched != m_view->viewport())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QDate date = dateAt(mouse->position().toPoint());
        if (!date.isValid())
            return false;
        m_dragging = true;
        if (mouse->modifiers() & Qt::ShiftModifier) {
            selectFromAnchor(m_anchor, date);
        } else {
            selectFromAnchor(date, date);
            emit dayClicked(date);
        }
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            return false;
        const QDate date = dateAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (date.isValid() && date != m_moving)
            selectFromAnchor(m_anchor, date);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        followSelectedDate(m_moving);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The first click of the pair selected the day; the second one does nothing.
        return true;
    default:
        return false;
    }
}

void MonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (date >= m_start && date <= m_end) {
        painter->save();
        painter->fillRect(rect, palette().brush(QPalette::Highlight));
        painter->setPen(palette().color(QPalette::HighlightedText));
        painter->setFont(m_view->font());
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
        return;
    }
    QCalendarWidget::paintCell(painter, rect, date);
}
