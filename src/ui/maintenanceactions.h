#pragma once

#include "taskops/bulk.h"

#include <QObject>

class Frame;
class Shell;
class QAction;
class QWidget;
class TaskActions;

// The list's upkeep, as menu items of "Tasks": the deletes of "Edit" (each asks first, in the
// interface language), "Expired Tasks", the day and time marks, and Do. Each runs through the
// task command path, so it can be undone; Do changes no row.
class MaintenanceActions : public QObject
{
    Q_OBJECT

public:
    MaintenanceActions(Frame &frame, TaskActions &tasks, Shell *shell, QWidget *owner);

    // "Edit": DeleteDayTasks1, DeleteDoneDayTasks1, DeleteDoneBefore1, DeleteDoneTasks1,
    // DeleteDayReminders1, and DeleteAllDayTasks1 (never shown, does nothing).
    QAction *const deleteDayTasks;
    QAction *const deleteDoneDayTasks;
    QAction *const deleteDoneBefore;
    QAction *const deleteDoneTasks;
    QAction *const deleteDayReminders;
    QAction *const deleteAllDayTasks;
    // "Expired Tasks": ShiftMutedFrom1, and the hidden MuteExpiredTasks1 (does nothing) and
    // ShiftYesterdayTasks1.
    QAction *const shiftMutedFrom;
    QAction *const muteExpiredTasks;
    QAction *const shiftYesterdayTasks;
    // mInsertDateMark and InsertTimeMarks1: the marks of the calendar's first day, when it has
    // none; Do1 (Ctrl+G): the Do of every selected row and the current one.
    QAction *const insertDateMark;
    QAction *const insertTimeMarks;
    QAction *const doTasks;

private:
    void connectMarks();
    // The frame of a menu command: the day from the current row (nothing without one), the
    // question, and on Yes the command.
    void runAsked(BulkCommand command, const QString &text);

    Frame &m_frame;
    TaskActions &m_tasks;
    Shell *m_shell;
};
