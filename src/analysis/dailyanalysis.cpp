/*
 * Turns calendar events and contact days into reminder tasks dated today. Both analyses go through
 * ReminderWriter, which looks for an identical reminder already dated today, calls addReminderTask
 * only when there is none, and counts into the caller's AnalysisReport. addReminderTask posts any
 * open edit, sets the store's pending time, fills a new row and posts it. On a StoreError,
 * takeBackUnfinished clears the pending time and removes a row that was already written, and the
 * error is then rethrown. Each analysis takes today once from the writer and stops at the first
 * write that fails.
 */
#include "analysis/dailyanalysis.h"

#include "common/builtintexts.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodetree.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <QCoreApplication>

#include <array>

namespace {

// The event types, in the order of the event dialog's type list.
enum EventType : qint32 {
    TypeNone = 0,
    TypeGroup = 1,
    TypeDailyWeekly = 2,
    TypeMonthly = 3,
    TypeYearly = 4,
    TypeOnce = 5,
    TypeLastMonthDay = 6,
    TypeFirstMonthDay = 7,
};

// The fixed first day of a month the month-day types compare with (only its day counts).
const QDate FirstOfAMonth(2003, 1, 1);

// Uses the DailyAnalysis context, the same one the QT_TRANSLATE_NOOP texts are marked in, so
// tr(m_failureText) and tr(day.name) find their translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("DailyAnalysis", text);
}

// Whitespace-only text counts as empty, so a date of spaces is passed over silently instead of
// being reported as an invalid date.
bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The row inserted by the reminder that failed, taken back so that no half-written reminder
// stays in the list. Nothing here throws: the store's first error is the one reported.
void takeBackUnfinished(TaskStore &store, TaskList &list)
{
    // Cleared before anything here can throw, so a later insert never starts from this failed
    // reminder's time.
    store.setPendingTime(QString());
    try {
        // When the failure came before insert put the list in edit, there is no row to take back.
        if (!list.isEditing())
            return;
        // The insert hook has already written the row when the list is back in edit.
        const bool written = list.state() == TaskList::State::Edit;
        // The edit is cancelled in every case, but the row exists in the store only when written
        // is true, so remove runs only then.
        list.cancel();
        if (written)
            list.remove();
    } catch (const StoreError &e) {
        qWarning("An unfinished reminder was not taken back: %s", qPrintable(e.message()));
    }
}

// Inserts the reminders of one analysis and keeps its report.
class ReminderWriter
{
public:
    // failureText is an untranslated source text with one %1 for the store's message; it is
    // translated only when a write fails.
    ReminderWriter(TaskStore &store, AnalysisReport &report, const char *failureText)
        : m_store(store), m_report(report), m_failureText(failureText) {}

    // False once a reminder could not be written: the analysis ends there. A reminder the
    // day already has (the same text; a run cut short by a kill, or a day prepared again
    // after the clock went back and forth) is not made twice.
    bool add(const QString &text, const QString &time)
    {
        try {
            TaskRecord stored;
            stored.task = text;
            // Cut to the stored field widths before the lookup, so an overlong text is compared
            // with the cut copy an earlier run actually stored.
            stored.cutToWidths();
            // The type key is placed into the statement text, while the date and the task are
            // bound values. Any row found counts as success but does not add to reminders.
            if (!m_store.selectRows(QStringLiteral("select * from tasks where date = ? and typekey = '%1' and task = ?")
                                        .arg(reminderTypeKey()),
                                    {m_today, stored.task})
                     .empty())
                return true;
            // Analysis reminders are always inserted with remind set, so their REMINDFLAG is "+".
            addReminderTask(m_store, text, time, m_today, true);
            ++m_report.reminders;
            return true;
        } catch (const StoreError &e) {
            // Sets stopped and the message here; the callers see false and leave their loops.
            m_report.stopped = true;
            m_report.messages << tr(m_failureText).arg(e.message());
            return false;
        }
    }
    // An invalid date is only counted and logged; unlike a failed write, it does not end the
    // analysis.
    void skip(const QString &message)
    {
        ++m_report.skippedDates;
        m_report.messages << message;
    }
    const QDate &today() const { return m_today; }

private:
    TaskStore &m_store;
    AnalysisReport &m_report;
    const char *m_failureText;
    // Initialised from m_store, which is declared earlier and so already bound. It stays fixed for
    // the writer's life, so a run that crosses midnight still dates every reminder the same day.
    const QDate m_today = m_store.today();
};

} // namespace

QString reminderTypeKey()
{
    return TypeKey::Reminder;
}

void addReminderTask(TaskStore &store, const QString &text, const QString &time, const QDate &date,
                     bool remind)
{
    // The list the header requires to be open; each reminder is inserted through it so that its
    // hooks run.
    TaskList &list = store.tasksQ();
    // An edit in progress is the user's, not part of this reminder.
    if (list.isEditing())
        list.post();
    // Set before insert, because the insert hook reads it when it creates the row.
    store.setPendingTime(time);
    try {
        list.insert();
        list.setText(TaskField::Task, text);
        list.setText(TaskField::TypeKey, reminderTypeKey());
        list.setValue(TaskField::Date, date);
        list.setText(TaskField::Time, time);
        list.setText(TaskField::RemindFlag, remind ? QStringLiteral("+") : QString());
        list.post();
    } catch (const StoreError &) {
        // Taken back before the rethrow, so the caller's catch finds the list out of edit and no
        // partial row left.
        takeBackUnfinished(store, list);
        throw;
    }
}

AnalysisReport analyzeCalendar(TaskStore &store, const NodeTree &calendar)
{
    AnalysisReport report;
    // The text is only marked for translation here; ReminderWriter translates it if a write fails.
    ReminderWriter writer(store, report, QT_TRANSLATE_NOOP("DailyAnalysis",
        "The calendar analysis stopped: a reminder could not be saved. %1"));
    const QDate today = writer.today();
    const QString todayText = DmyDate::toText(today);
    // dayOfWeek runs 1..7 from Monday, so Monday is bit 0. A Wednesday gives 1 << 2 = 4, which is
    // tested against the event's weekdays mask.
    const int todayBit = 1 << (today.dayOfWeek() - 1);
    // Only the day of the month is compared, so this is true when tomorrow's day is 1. For
    // example, 31 Jan gives 1 Feb, so "Last month day" fires on the last day of any month length.
    const bool tomorrowIsFirst = matchDayWindow(DayPattern::Day, DayWindow::Tomorrow, FirstOfAMonth, today);
    const bool todayIsFirst = matchDayWindow(DayPattern::Day, DayWindow::Today, FirstOfAMonth, today);

    for (const TreeNode *node : calendar.allNodes()) {
        const auto *event = node->payloadAs<CalendarNode>();
        // Unknown or negative types are dropped here, so the switch below sees only types 2 to 7.
        if (!event || event->type == TypeNone || event->type == TypeGroup || event->type < 0
            || event->type > TypeFirstMonthDay || isBlank(event->eventDate))
            continue;
        // Types that ignore the stored date, such as daily/weekly and the month-day types, still
        // need a valid one or they are left out with a message.
        const QDate date = DmyDate::fromText(event->eventDate);
        if (!date.isValid()) {
            writer.skip(tr("Calendar event \"%1\" was left out of today's reminders: its date \"%2\" "
                           "is not a valid date.").arg(event->event, event->eventDate));
            continue;
        }

        bool matched = false;
        // Defaults to the stored date text; the types that fire on any matching day replace it
        // with today's text.
        QString datePart = event->eventDate;
        switch (event->type) {
        case TypeDailyWeekly:
            matched = event->weekdays & todayBit;
            datePart = todayText;
            break;
        case TypeMonthly:
            // Only days are compared. For example, today 29 Apr checks the days 28, 29, 30, 1 and
            // 2, so an event on the 31st never matches in a 30-day month.
            matched = matchDayWindow(DayPattern::Day, DayWindow::Around, date, today);
            break;
        case TypeYearly:
            matched = matchDayWindow(DayPattern::DayMonth, DayWindow::Around, date, today);
            break;
        case TypeOnce:
            matched = matchDayWindow(DayPattern::DayMonthYear, DayWindow::Around, date, today);
            break;
        case TypeLastMonthDay:
            matched = tomorrowIsFirst;
            datePart = todayText;
            break;
        case TypeFirstMonthDay:
            matched = todayIsFirst;
            datePart = todayText;
            break;
        default:
            break;
        }
        if (!matched)
            continue;
        // EventTime goes into the text as stored, empty included, and is also passed as the
        // reminder's TIME.
        const QString text = QStringLiteral("[ ") + datePart + QStringLiteral(" :: ") + event->eventTime
                             + QStringLiteral(" ] ") + event->event;
        // A failed write ends the whole walk; the reminders posted before it stay.
        if (!writer.add(text, event->eventTime))
            break;
    }
    return report;
}

AnalysisReport analyzeContacts(TaskStore &store, const NodeTree &contacts, int iLanguage)
{
    AnalysisReport report;
    ReminderWriter writer(store, report, QT_TRANSLATE_NOOP("DailyAnalysis",
        "The contacts analysis stopped: a reminder could not be saved. %1"));
    const QDate today = writer.today();
    // One time is read before the loop and used for every contact reminder of the run.
    const QString now = store.getTime();

    struct Day
    {
        // A pointer to member, so one loop body can read all three date fields.
        QString ContactNode::*field;
        QString marker;
        const char *name;
    };
    // The order of this array is the order of each contact's reminders.
    const std::array<Day, 3> days{{
        {&ContactNode::birthday, builtinText(BuiltinText::BirthDayMarker, iLanguage),
         QT_TRANSLATE_NOOP("DailyAnalysis", "birthday")},
        {&ContactNode::nameDay, builtinText(BuiltinText::NameDayMarker, iLanguage),
         QT_TRANSLATE_NOOP("DailyAnalysis", "name day")},
        {&ContactNode::specialDay, builtinText(BuiltinText::SpecialDayMarker, iLanguage),
         QT_TRANSLATE_NOOP("DailyAnalysis", "special day")},
    }};

    for (const TreeNode *node : contacts.allNodes()) {
        const auto *contact = node->payloadAs<ContactNode>();
        if (!contact)
            continue;
        for (const Day &day : days) {
            const QString &dateText = contact->*day.field;
            if (isBlank(dateText))
                continue;
            const QDate date = DmyDate::fromText(dateText);
            if (!date.isValid()) {
                writer.skip(tr("The %1 of contact \"%2\" was left out of today's reminders: its date "
                               "\"%3\" is not a valid date.").arg(tr(day.name), contact->official, dateText));
                continue;
            }
            // The year is ignored, so the window wraps the year end. A date of 02.01.1990 matches
            // on 31 Dec, because today + 2 is 2 Jan.
            if (!matchDayWindow(DayPattern::DayMonth, DayWindow::Around, date, today))
                continue;
            // The marker is appended right after the stored date text, with no separator added
            // here.
            const QString text = QStringLiteral("[ ") + dateText + day.marker + QStringLiteral(" ] ")
                                 + contact->official;
            // Return rather than break, so that a failed write leaves both loops at once.
            if (!writer.add(text, now))
                return report;
        }
    }
    return report;
}
