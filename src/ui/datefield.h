#pragma once

#include <QDate>
#include <QLineEdit>

#include <functional>
#include <optional>

class QAction;
class QCalendarWidget;
class QFrame;

// A date field: the date is typed as the task list shows dates ("dd.mm.yy"; "d.m.yy" and
// four-digit years are read too), or picked from a month calendar that the button at the
// field's right end (or Alt+Down, F4) opens. It shows a date as "dd.mm.yy".
//
// Typing is free text, read when it is finished: a typed "16.12.26" is 16 December 2026, as
// the task list would show it, whatever was shown before.
class DateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // Shows date as "dd.mm.yy"; an invalid date empties the field.
    void setDate(const QDate &date);
    // The date the text names; an invalid QDate for an empty field; nothing for a text that
    // is not a date.
    std::optional<QDate> typedDate() const;

    // Where the calendar opens for an empty field (the program's today); the system's date
    // when not set.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The button that opens the calendar (object name "CalendarBtn").
    QAction *calendarAction() const { return m_calendarAction; }
    // The calendar, while it is open (object name "DateCalendar"); made on first use.
    QCalendarWidget *calendar() const { return m_calendar; }
    void showCalendar();

signals:
    // The user finished with the field: Enter, the focus moving on after a change, or a day
    // picked in the calendar.
    void committed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<QDate()> m_today;
    QAction *m_calendarAction = nullptr;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};
