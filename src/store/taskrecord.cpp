/*
 * Describes the sixteen task columns and moves a TaskRecord's fields to and from QVariant by
 * field. The kColumns table is indexed by the TaskField value, so columnDef, taskFieldByName and
 * cutToWidths all rely on its order. Numbers travel as optional doubles: an empty or unparsable
 * input becomes nullopt, and nullopt comes out as an invalid QVariant. The start and finish checks
 * read only the first five characters of a time text as "hh:mm" and compare moments without a time
 * zone.
 */
#include "store/taskrecord.h"

#include <QDateTime>

namespace {

// Entries must stay in TaskField order, because fields and indexes are converted by plain casts;
// only Text entries carry a width.
constexpr std::array<ColumnDef, TaskFieldCount> kColumns{{
    {"DATE", ColumnKind::Date, 0},
    {"TIME", ColumnKind::Text, 8},
    {"DATE2", ColumnKind::Date, 0},
    {"TIME2", ColumnKind::Text, 8},
    {"DURATION", ColumnKind::Number, 0},
    {"TASK", ColumnKind::Text, 180},
    {"PROCENT", ColumnKind::Number, 0},
    {"REMINDFLAG", ColumnKind::Text, 1},
    {"DOFLAG", ColumnKind::Text, 1},
    {"PROJECT", ColumnKind::Text, 20},
    {"COMMENT", ColumnKind::Text, 60},
    {"COST", ColumnKind::Number, 0},
    {"DOERKEY", ColumnKind::Text, 20},
    {"STATEKEY", ColumnKind::Text, 10},
    {"PRIOR_KEY", ColumnKind::Text, 10},
    {"TYPEKEY", ColumnKind::Text, 10},
}};

QVariant numberValue(const std::optional<double> &n)
{
    return n ? QVariant(*n) : QVariant();
}

std::optional<double> toNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

const std::array<ColumnDef, TaskFieldCount> &taskColumns()
{
    return kColumns;
}

const ColumnDef &columnDef(TaskField field)
{
    return kColumns[static_cast<size_t>(field)];
}

// Linear search over the sixteen names; an unknown name gives nullopt.
std::optional<TaskField> taskFieldByName(const QString &name)
{
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (name.compare(QLatin1String(kColumns[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<TaskField>(i);
    }
    return std::nullopt;
}

QVariant TaskRecord::value(TaskField field) const
{
    switch (field) {
    case TaskField::Date: return date;
    case TaskField::Time: return time;
    case TaskField::Date2: return date2;
    case TaskField::Time2: return time2;
    case TaskField::Duration: return numberValue(duration);
    case TaskField::Task: return task;
    case TaskField::Procent: return numberValue(procent);
    case TaskField::RemindFlag: return remindFlag;
    case TaskField::DoFlag: return doFlag;
    case TaskField::Project: return project;
    case TaskField::Comment: return comment;
    case TaskField::Cost: return numberValue(cost);
    case TaskField::DoerKey: return doerKey;
    case TaskField::StateKey: return stateKey;
    case TaskField::PriorKey: return priorKey;
    case TaskField::TypeKey: return typeKey;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

void TaskRecord::setValue(TaskField field, const QVariant &v)
{
    switch (field) {
    case TaskField::Date: date = v.toDate(); return;
    case TaskField::Time: time = v.toString(); return;
    case TaskField::Date2: date2 = v.toDate(); return;
    case TaskField::Time2: time2 = v.toString(); return;
    case TaskField::Duration: duration = toNumber(v); return;
    case TaskField::Task: task = v.toString(); return;
    case TaskField::Procent: procent = toNumber(v); return;
    case TaskField::RemindFlag: remindFlag = v.toString(); return;
    case TaskField::DoFlag: doFlag = v.toString(); return;
    case TaskField::Project: project = v.toString(); return;
    case TaskField::Comment: comment = v.toString(); return;
    case TaskField::Cost: cost = toNumber(v); return;
    case TaskField::DoerKey: doerKey = v.toString(); return;
    case TaskField::StateKey: stateKey = v.toString(); return;
    case TaskField::PriorKey: priorKey = v.toString(); return;
    case TaskField::TypeKey: typeKey = v.toString(); return;
    }
}

// Goes through value() and setValue(), so the text fields are the only ones touched. For example,
// a 25-character PROJECT keeps its first 20 characters.
void TaskRecord::cutToWidths()
{
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i].kind != ColumnKind::Text)
            continue;
        const auto field = static_cast<TaskField>(i);
        const QString text = value(field).toString();
        if (text.size() > kColumns[i].width)
            setValue(field, text.left(kColumns[i].width));
    }
}

namespace {

// A time such as "09:30:15" is read as "09:30". A shorter or malformed time, or an invalid date,
// gives an invalid QDateTime.
QDateTime momentOf(const QDate &date, const QString &time)
{
    const QTime t = QTime::fromString(time.left(5), QStringLiteral("hh:mm"));
    // Minutes as written: no time zone, so a night the clocks change counts like any other.
    return date.isValid() && t.isValid() ? QDateTime(date, t, Qt::UTC) : QDateTime();
}

} // namespace

// For example, start 10:00 and finish 09:00 on one day, where the stored row ran 10:00–11:30. That
// gives 5400 seconds, so the finish becomes 11:30. Without a stored row, or with one that had no
// valid order, the duration is 0 and the finish equals the start.
bool TaskRecord::keepFinishAfterStart(const TaskRecord *before)
{
    const QDateTime start = momentOf(date, time);
    const QDateTime finish = momentOf(date2, time2);
    if (!start.isValid() || !finish.isValid() || finish >= start)
        return false;
    qint64 duration = 0;
    if (before) {
        const QDateTime oldStart = momentOf(before->date, before->time);
        const QDateTime oldFinish = momentOf(before->date2, before->time2);
        if (oldStart.isValid() && oldFinish.isValid() && oldFinish >= oldStart)
            duration = oldStart.secsTo(oldFinish);
    }
    const QDateTime moved = start.addSecs(duration);
    date2 = moved.date();
    // Characters after the fifth of the old TIME2 text, such as padding blanks, are kept behind
    // the new "hh:mm".
    time2 = moved.time().toString(QStringLiteral("hh:mm")) + time2.mid(5);
    return true;
}

bool TaskRecord::finishBeforeStart() const
{
    if (!date.isValid() || !date2.isValid())
        return false;
    // When the dates differ they decide alone, so the times need not be readable.
    if (date2 != date)
        return date2 < date;
    const QDateTime start = momentOf(date, time);
    const QDateTime finish = momentOf(date2, time2);
    // On the same day, an unreadable time on either side counts as no order broken.
    return start.isValid() && finish.isValid() && finish < start;
}
