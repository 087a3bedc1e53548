#pragma once

#include <QDialog>

#include <functional>
#include <vector>

struct MissedReminder;
class QPushButton;
class QTreeWidget;

// "Missed while away": the reminders that passed while the program was not running (or the
// machine slept), one line each, from which each can be opened, done, or moved to now + 10
// minutes. Not modal: the clock and the main window go on behind it. A later gap adds its
// lines to the ones still listed.
class MissedRemindersWindow : public QDialog
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void(qint64 rowid)> open;
        // Each returns whether the task was changed; the line then leaves the list.
        std::function<bool(qint64 rowid)> snooze;
        std::function<bool(qint64 rowid)> done;
    };

    MissedRemindersWindow(Actions actions, QWidget *parent = nullptr);

    void addReminders(const std::vector<MissedReminder> &missed);
    int count() const;

private:
    qint64 currentTask() const;
    void act(const std::function<bool(qint64)> &action);
    void updateButtons();

    Actions m_actions;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_snooze = nullptr;
};
