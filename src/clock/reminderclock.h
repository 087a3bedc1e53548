#pragma once

#include "store/taskrecord.h"

#include <QString>

#include <functional>
#include <optional>

class Clock;
class TaskStore;

// An announcement: the header and text of a balloon, and of the pad line when it gets one.
struct Announcement
{
    QString header;
    QString text;
    bool toPad = false;
    bool toBalloon = true;
};

// The chime of a minute ("hh:mm"): the hour at :00, the quarters at :15, :30 and :45; none for
// any other minute. The header is the minute, a blank, the day as "dd.mm.yy" and the kind.
struct Chime
{
    Announcement announcement;
    QString sound; // the file under Sounds/
};
std::optional<Chime> chimeAt(const QString &minute, const QDate &today);

// The clock's two checks, run by the two-second tick: the chimes of each new minute and the
// reminder check, which announces the armed tasks whose minute has come and disarms them.
// What the checks do to the world goes through the hooks, so they can be watched.
class ReminderClock
{
public:
    struct Hooks
    {
        std::function<void(const Announcement &)> announce;
        std::function<void(const QString &file)> playSound;
        // The automatic Do of a due row whose do flag is set.
        std::function<void(const TaskRecord &)> doDueTask;
        // Saves the row the user is editing, before the check writes rows.
        std::function<void()> postPendingEdit;
    };

    ReminderClock(TaskStore &store, const Clock &clock) : m_store(store), m_clock(clock) {}
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The chimes: once for each new minute the clock reads (the first check of a minute).
    void chimes();
    // The reminder check: every armed task that is not Done and whose start (DATE, TIME) or
    // finish (DATE2, TIME2) is this minute is announced (date and time marks are disarmed
    // without a word; reminder rows get a balloon but no pad line), its automatic Do runs
    // when its do flag is set, and it is disarmed (REMINDFLAG "!", DOFLAG "!" after a Do),
    // all written in one transaction. A minute that passed while the program was not
    // running is not announced later. Returns the number of rows handled; throws StoreError
    // (nothing is written then, and the next check tries again).
    int taskCheck();

    // The latest announcement, shown again by "Show Last Message".
    const Announcement &lastMessage() const { return m_lastMessage; }
    const QString &lastHandledMinute() const { return m_lastHandledMinute; }

    // The reminder check's statement, with its four parameters (today, the minute, today,
    // the minute).
    static const QString &dueStatement();

private:
    TaskStore &m_store;
    const Clock &m_clock;
    Hooks m_hooks;
    QString m_lastHandledMinute;
    Announcement m_lastMessage;
};
