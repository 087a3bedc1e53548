#pragma once

#include <QDate>
#include <QString>

#include <optional>

class TaskStore;

// The next reminder of a day: the minute ("hh:mm") and the task's text.
struct NextReminder
{
    QString minute;
    QString task;
};

// The armed, not Done task whose start or finish minute comes first from minute ("hh:mm") to
// the end of day; date and time marks are no reminders. Of two at the same minute, the one
// stored first. Throws StoreError when the store cannot answer.
std::optional<NextReminder> nextReminder(TaskStore &store, const QDate &day, const QString &minute);
