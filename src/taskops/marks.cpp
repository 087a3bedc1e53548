/*
 * Builds the daily frame rows of the task list: one heading row for the active range's first day,
 * and hourly divider rows for that day. Each row is inserted through the store's task list, so its
 * insert and post hooks fill the fields not set here. Both functions first query the stored rows
 * for an existing mark of their type and insert nothing when they find one. insertTimeMarks then
 * resets the active range to today..tomorrow whether or not it inserted anything.
 */
#include "taskops/marks.h"

#include "common/builtintexts.h"
#include "store/refkey.h"
#include "store/taskstore.h"

namespace {

// The time a day mark is both written with and looked up by, so a day mark stored at any other
// time would not be found and a second one would be made.
const QString DayMarkTime = QStringLiteral("00:00");

// "hh:00" for hour h, the hour with two digits.
QString hourText(int hour)
{
    // Width 2 with a '0' fill: hour 8 gives "08:00" and hour 13 gives "13:00".
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

} // namespace

QString weekdayAbbreviation(const QDate &day, int language)
{
    return builtinWeekday(day, language);
}

bool insertDayMark(TaskStore &store, int language)
{
    // The post hooks reset the ActiveRange: read it before anything is inserted.
    const QDate start = store.activeRange().start();
    const QDate end = store.activeRange().end();
    // Only a DateMark row at exactly 00:00 on the start day counts as existing.
    const auto existing = store.selectRows(
        QStringLiteral("select * from tasks where date = :d1 and time = :d2 and typekey = '%1'")
            .arg(TypeKey::DateMark),
        {start, DayMarkTime});
    if (!existing.empty())
        return false;

    // The "dd.MM.yy" form keeps a two-digit year. For a language with no abbreviation, the text
    // starts with a lone space.
    const QString text = weekdayAbbreviation(start, language) + QLatin1Char(' ')
                         + start.toString(QStringLiteral("dd.MM.yy"));
    TaskList &list = store.tasksQ();
    list.insert();
    list.setValue(TaskField::Date, start);
    list.setValue(TaskField::Date2, end);
    list.setText(TaskField::Time, DayMarkTime);
    list.setText(TaskField::TypeKey, TypeKey::DateMark);
    list.setText(TaskField::Task, text);
    list.post();
    return true;
}

int insertTimeMarks(TaskStore &store, const std::array<bool, 24> &hours)
{
    const QDate day = store.activeRange().start();
    // Unlike the day mark, any TimeMark on that day blocks all of them, so a day that already has
    // some marks never gets the missing hours added.
    const auto existing = store.selectRows(
        QStringLiteral("select * from tasks where date = :d1 and typekey = '%1'").arg(TypeKey::TimeMark),
        {day});
    int made = 0;
    if (existing.empty()) {
        TaskList &list = store.tasksQ();
        for (int hour = 0; hour < 24; ++hour) {
            // An all-false hours array inserts nothing but still resets the range below.
            if (!hours[std::size_t(hour)])
                continue;
            const QString time = hourText(hour);
            // The insert hook writes the pending time into TIME and TIME2.
            store.setPendingTime(time);
            list.insert();
            list.setValue(TaskField::Date, day);
            list.setValue(TaskField::Date2, day);
            list.setText(TaskField::TypeKey, TypeKey::TimeMark);
            list.setText(TaskField::Task, QStringLiteral("-- ") + time + QStringLiteral(" --"));
            list.setText(TaskField::Time, time);
            // Set after the insert hook armed the row: the reminder check never raises a mark.
            list.setText(TaskField::RemindFlag, QStringLiteral("!"));
            list.post();
            ++made;
        }
    }
    // The new range is built from the store's today, not from the day that was marked.
    const QDate today = store.today();
    store.activeRange().set(today, today.addDays(1));
    return made;
}
