#pragma once

#include "store/taskrecord.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class TaskStore;

// An announcement: the header and text of a balloon, and of the pad line when it gets one.
struct Announcement
{
    QString header;
    QString text;
    bool toPad = false;
    bool toBalloon = true;
    qint64 taskId = 0; // the task a reminder is about; 0 for a chime
};

// The chime of a minute ("hh:mm"): the hour at :00, the quarters at :15, :30 and :45; none for
// any other minute. The header is the minute, a blank, the day as "dd.mm.yy" and the kind.
struct Chime
{
    Announcement announcement;
    QString sound; // the file under Sounds/
    int minute = 0; // 0, 15, 30 or 45
};
std::optional<Chime> chimeAt(const QString &minute, const QDate &today);

// A sound the clock is about to play: a reminder's ringing or the chime of a quarter hour.
// Which of them sound is the settings' affair (the hook that plays them decides).
struct ClockSound
{
    static constexpr int Ringing = -1;
    QString file;               // under Sounds/
    int chimeMinute = Ringing;  // 0, 15, 30 or 45 for a chime
};

// An armed task whose start or finish minute passed while nobody was checking: the program
// was not running, the machine slept, or the clock jumped.
struct MissedReminder
{
    qint64 rowid = 0;
    TaskRecord record;
    QDate dueDate; // the start or finish minute that fell in the gap
    QTime dueTime;
    bool finish = false;
};

// The clock's two checks, run by the two-second tick: the chimes of each new minute and the
// reminder check, which announces the armed tasks whose minute has come and disarms them.
// What the checks do to the world goes through the hooks, so they can be watched.
//
// The reminder check keeps the minute up to which it has checked, in memory and in the task
// file (table `progstate`, written with the flags it changes). Each check covers every
// minute from the last one it checked to now, so a tick that comes late, or a reminder made
// for the current minute just before the first tick, is still announced on time. A gap of
// more than two minutes (the program was not running, the machine slept, the clock jumped)
// is not announced as if on time: its armed tasks are reported once as missed and stay armed.
class ReminderClock
{
public:
    struct Hooks
    {
        std::function<void(const Announcement &)> announce;
        std::function<void(const ClockSound &)> playSound;
        // The automatic Do of a due row whose do flag is set.
        std::function<void(const TaskRecord &)> doDueTask;
        // The check wrote new flags to a row (for the live list to show them).
        std::function<void(qint64 rowid, const QString &remindFlag, const QString &doFlag)> flagsWritten;
        // The armed tasks of a gap, reported once.
        std::function<void(const std::vector<MissedReminder> &)> reportMissed;
    };

    // A gap longer than this is reported for its last seven days only.
    static constexpr int kMissedDays = 7;
    // Ticks further apart than this leave a gap.
    static constexpr int kGapMinutes = 2;

    ReminderClock(TaskStore &store, const Clock &clock) : m_store(store), m_clock(clock) {}
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The chimes: once for each new minute the clock reads (the first check of a minute).
    void chimes();

    // Where checking starts, once the store is open: the minute stored by the last run (none
    // on a first start) up to the minute before now is the gap the first check reports.
    // Throws StoreError when the stored minute cannot be read (checking then starts now).
    void start();

    // The reminder check: every armed task that is not Done and whose start (DATE, TIME) or
    // finish (DATE2, TIME2, never one before its start) falls in the minutes since the last
    // check is announced (date and time marks are disarmed without a word; reminder rows get
    // a balloon but no pad line), its automatic Do runs when its do flag is set, and it is
    // disarmed: REMINDFLAG "!", DOFLAG "!" after a Do. Only these two columns are written,
    // in one transaction with the checked minute; a row being edited keeps what the user
    // typed. A gap is reported first (see above).
    //
    // When the write fails, StoreError is thrown; what was announced is not announced again,
    // and the next check writes it. Returns the number of rows announced or disarmed.
    int taskCheck();

    // Writes the checked minute (at shut-down). Throws StoreError.
    void saveCheckedMinute();

    // The latest announcement, shown again by "Show Last Message".
    const Announcement &lastMessage() const { return m_lastMessage; }
    const QString &lastHandledMinute() const { return m_lastHandledMinute; }
    // The first minute the next check covers.
    const QDateTime &checkedFrom() const { return m_checkedFrom; }
    // Rows announced whose flags are still to be written.
    int unwrittenCount() const { return int(m_unwritten.size()); }

    // The armed, not Done tasks whose start or finish minute lies in [from, to], in the
    // order of those minutes (the statement the check and the missed report run).
    std::vector<MissedReminder> armedBetween(const QDateTime &from, const QDateTime &to);
    static const QString &dueStatement();

private:
    // The stored checked minute (table `progstate`); invalid when none is stored.
    QDateTime readCheckedMinute();
    void writeCheckedMinute(const QDateTime &minute);
    void ensureStateTable();

    struct Flags
    {
        QString remind;
        QString doFlag; // empty: unchanged
    };
    void reportGap(const QDateTime &from, const QDateTime &to);
    void writeFlags(const QDateTime &checked);

    TaskStore &m_store;
    const Clock &m_clock;
    Hooks m_hooks;
    QString m_lastHandledMinute;
    Announcement m_lastMessage;
    QDateTime m_checkedFrom;      // the first minute not yet wholly checked
    QDateTime m_storedMinute;     // the checked minute as last written
    std::optional<std::pair<QDateTime, QDateTime>> m_pendingGap; // reported by the next check
    QHash<qint64, Flags> m_unwritten; // announced, flags not yet written
    int m_stateTableConnection = 0;   // the store's connection the state table is known on
};
