/*
 * Date and time commands on task rows, plus text helpers for hours and the time menu. Each command
 * chooses its rows: either TaskContext::rows, or the selection plus the current row through
 * currentAndSelection. It hands forRows a lambda that rewrites fields of the row in edit, and the
 * last row reached becomes the cursor. The hour helpers only change text that begins with two
 * digits and leave any other text as it was.
 */
#include "taskops/timedate.h"

#include "store/dmydate.h"
#include "store/taskstore.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The selected rows and the current row (last, when it is not selected itself).
std::vector<qint64> currentAndSelection(const TaskContext &context)
{
    std::vector<qint64> rows = context.selected;
    // The current row is appended only when it is not already selected, so no row is edited twice.
    if (context.current != 0 && std::find(rows.begin(), rows.end(), context.current) == rows.end())
        rows.push_back(context.current);
    return rows;
}

// Edits each row in turn and posts it; returns the last row processed.
qint64 forRows(TaskStore &store, const std::vector<qint64> &rows, const std::function<void(TaskList &)> &change)
{
    TaskList &list = store.tasksQ();
    qint64 last = 0;
    for (const qint64 rowid : rows) {
        // A skipped row does not update last. When no row is found, 0 is returned and the cursor
        // stays where it was.
        if (!list.gotoBookmark(rowid))
            continue; // no longer in the list
        list.edit();
        change(list);
        list.post();
        last = rowid;
    }
    return last;
}

QString shiftedHour(const QString &time, int by)
{
    // Only text starting with two digits is shifted; "" or "9:30" comes back unchanged.
    if (time.size() < 2 || !time.at(0).isDigit() || !time.at(1).isDigit())
        return time;
    // Adding 24 keeps the result non-negative. Going back from "00:15" gives (0 - 1 + 24) % 24 =
    // 23, so "23:15"; forward from "23:15" gives "00:15". The date is not touched.
    const int hour = (time.left(2).toInt() + by + 24) % 24;
    // mid(2, 3) keeps ":mm" and drops anything past the fifth character.
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + time.mid(2, 3);
}

} // namespace

SelectionAfter shiftDays(TaskStore &store, const TaskContext &context, DayShift shift)
{
    const QDate today = store.today();
    const qint64 last = forRows(store, context.rows(), [&](TaskList &list) {
        // Both dates are read before the switch, so Back and Forward shift the row's original
        // values.
        const QDate date = list.value(TaskField::Date).toDate();
        const QDate date2 = list.value(TaskField::Date2).toDate();
        switch (shift) {
        case DayShift::Today:
            list.setValue(TaskField::Date, today);
            // Today spans two days: DATE is today and DATE2 is tomorrow; Tomorrow is the same span
            // one day later.
            list.setValue(TaskField::Date2, today.addDays(1));
            break;
        case DayShift::Tomorrow:
            list.setValue(TaskField::Date, today.addDays(1));
            list.setValue(TaskField::Date2, today.addDays(2));
            break;
        case DayShift::Back:
        case DayShift::Forward: {
            const int by = shift == DayShift::Back ? -1 : 1;
            // NOTE: an empty date stays empty; there is no day to move it from.
            list.setValue(TaskField::Date, date.isValid() ? date.addDays(by) : date);
            list.setValue(TaskField::Date2, date2.isValid() ? date2.addDays(by) : date2);
            break;
        }
        case DayShift::ToRange:
            // ToRange uses the range handed in with the context, not the store's current range.
            list.setValue(TaskField::Date, context.rangeStart);
            list.setValue(TaskField::Date2, context.rangeEnd);
            break;
        }
    });
    // The range is reset even when no row was moved.
    store.activeRange().set(today, today.addDays(1));
    return {{}, last};
}

SelectionAfter setFinalDate(TaskStore &store, const TaskContext &context)
{
    TaskList &list = store.tasksQ();
    // The date comes only from the current row. If that row cannot be found, an empty date is
    // written to DATE2 of every row.
    const QDate date = list.gotoBookmark(context.current) ? list.value(TaskField::Date).toDate() : QDate();
    const qint64 last = forRows(store, currentAndSelection(context), [&](TaskList &row) {
        row.setValue(TaskField::Date2, date);
    });
    return {context.selected, last};
}

SelectionAfter setTaskTime(TaskStore &store, const TaskContext &context, const QString &time)
{
    const qint64 last = forRows(store, currentAndSelection(context), [&](TaskList &list) {
        list.setText(TaskField::Time, time);
    });
    return {context.selected, last};
}

SelectionAfter shiftHour(TaskStore &store, const TaskContext &context, bool forward)
{
    const qint64 last = forRows(store, currentAndSelection(context), [&](TaskList &list) {
        const auto shift = forward ? hourForward : hourBack;
        list.setText(TaskField::Time, shift(list.text(TaskField::Time)));
        list.setText(TaskField::Time2, shift(list.text(TaskField::Time2)));
    });
    return {{}, last};
}

SelectionAfter shiftAtTheMoment(TaskStore &store, const TaskContext &context)
{
    const QDate today = store.today();
    // The time is read once, so every row gets the same moment.
    const QString now = store.getTime();
    const qint64 last = forRows(store, currentAndSelection(context), [&](TaskList &list) {
        list.setText(TaskField::Time, now);
        list.setValue(TaskField::Date, today);
    });
    return {context.selected, last};
}

SelectionAfter setFinalTime(TaskStore &store, const TaskContext &context, int minutes)
{
    SelectionAfter after;
    after.current = forRows(store, context.rows(), [&](TaskList &list) {
        const QDate date = list.value(TaskField::Date).toDate();
        const QTime time = QTime::fromString(list.text(TaskField::Time).left(5), QStringLiteral("hh:mm"));
        if (!date.isValid() || !time.isValid())
            return; // no start moment: the row is left as it is
        // Minutes on the date and time as written: no time zone, so the nights the clocks
        // change are counted like any other (01:30 + 1 hour is 02:30 on such a day too).
        const QDateTime moment = QDateTime(date, time, Qt::UTC).addSecs(qint64(minutes) * 60);
        list.setText(TaskField::Time2, moment.toString(QStringLiteral("hh:mm")));
        list.setValue(TaskField::Date2, moment.date());
        // One message per row that was changed; rows without a start moment add none.
        after.messages << moment.toString(QStringLiteral("hh:mm")) + QLatin1Char(' ') + DmyDate::toText(moment.date());
    });
    return after;
}

QString hourBack(const QString &time)
{
    return shiftedHour(time, -1);
}

QString hourForward(const QString &time)
{
    return shiftedHour(time, 1);
}

QStringList timeMenuEntries(int hour)
{
    QStringList entries;
    // Twelve entries in 5-minute steps: hour 9 gives "09:00" through "09:55".
    for (int minute = 0; minute < 60; minute += 5)
        entries << QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
    return entries;
}

std::optional<QString> typedTime(const QString &text)
{
    const QString t = text.trimmed();
    // Empty input yields an empty time, which clears the field. This differs from nullopt, which
    // means the text was rejected.
    if (t.isEmpty())
        return QString();
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    // "7:05" is accepted and padded to "07:05"; "24:00" and "12:60" are rejected.
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}
