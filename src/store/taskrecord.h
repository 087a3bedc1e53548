#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The sixteen columns of a task row, in the order of table `tasks`.
enum class TaskField {
    Date, Time, Date2, Time2, Duration, Task, Procent, RemindFlag,
    DoFlag, Project, Comment, Cost, DoerKey, StateKey, PriorKey, TypeKey,
};
inline constexpr int TaskFieldCount = 16;

enum class ColumnKind { Date, Text, Number };

struct ColumnDef
{
    const char *name; // as in the table, upper case
    ColumnKind kind;
    int width;        // characters for text columns, 0 otherwise
};

// Column names, kinds and widths of table `tasks` (and of the task part of `clipbrd`).
const std::array<ColumnDef, TaskFieldCount> &taskColumns();
const ColumnDef &columnDef(TaskField field);
// The field of a column name, compared case-insensitively ("Date", "date", "DATE").
std::optional<TaskField> taskFieldByName(const QString &name);

// One task row. Texts hold what is stored (blanks included); an empty number is nullopt and
// an empty date an invalid QDate.
struct TaskRecord
{
    QDate date;
    QString time;
    QDate date2;
    QString time2;
    std::optional<double> duration;
    QString task;
    std::optional<double> procent;
    QString remindFlag;
    QString doFlag;
    QString project;
    QString comment;
    std::optional<double> cost;
    QString doerKey;
    QString stateKey;
    QString priorKey;
    QString typeKey;

    // Generic access by field: dates as QDate, texts as QString, numbers as double or an
    // invalid QVariant when empty.
    QVariant value(TaskField field) const;
    void setValue(TaskField field, const QVariant &value);

    // Every text cut to its column width, as the engine stores it.
    void cutToWidths();

    // A finish (DATE2, TIME2) that lies before the start (DATE, TIME) moves with the start:
    // it keeps the duration the row had before (`before`, when its finish was not before
    // its start either), else it becomes the start. Rows whose start or finish is not a
    // date and an "hh:mm" time are left as they are. Returns whether the finish moved.
    bool keepFinishAfterStart(const TaskRecord *before);
    // Whether the finish lies before the start: a final date before the date, or on the
    // same day a final time before the time (when both are "hh:mm" times). A row without
    // one of the two dates has no order to break.
    bool finishBeforeStart() const;

    bool operator==(const TaskRecord &) const = default;
};
