#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDate>

class QTableView;

// The month calendar beside the message pad: week numbers, Monday first, and a selected
// range of days (the ActiveRange). A click selects one day; Shift+click, dragging with the
// mouse and Shift+arrow keys extend the range from the day first picked. Double-click does
// nothing more than its first click. The range never narrows the task list.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    static constexpr int FixedWidth = 185;

    explicit MonthCalendar(QWidget *parent = nullptr);

    // First and last day of the range (equal when one day is selected); start <= end.
    QDate rangeStart() const { return m_start; }
    QDate rangeEnd() const { return m_end; }

    // Selects start..end (swapped when end comes first; an invalid end means start alone),
    // shows start's month and repaints. Invalid start, or the range already selected: nothing
    // changes (the selection's anchor stays).
    void setRange(QDate start, QDate end);

    // Background of the day cells (the setting clMessagePad).
    void setMonthBackground(const QColor &colour);
    QColor monthBackground() const { return m_background; }

signals:
    // After every change of the range, by the user or by setRange().
    void rangeChanged(QDate start, QDate end);
    // The user clicked a day (without Shift), after the range took it.
    void dayClicked(QDate date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QDate dateAt(const QPoint &viewportPos) const;
    // Anchor stays, the moving end goes to `end`; the range is the two in order.
    void selectFromAnchor(QDate anchor, QDate end);
    void followSelectedDate(QDate date);
    bool handleKey(QKeyEvent *event);

    QTableView *m_view = nullptr;
    QDate m_anchor;  // the day the range grows from
    QDate m_moving;  // the other end, where the mouse or the keyboard is
    QDate m_start;
    QDate m_end;
    QColor m_background;
    bool m_dragging = false;
    bool m_syncing = false; // we are moving QCalendarWidget's own selected date
};
