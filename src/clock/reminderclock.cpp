#include "clock/reminderclock.h"

#include "platform/clock.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <QSqlError>

std::optional<Chime> chimeAt(const QString &minute, const QDate &today)
{
    struct Kind { const char *mm; const char *suffix; const char *text; const char *sound; };
    static constexpr Kind kinds[] = {
        {"00", " Hour check", "Attention! Yet another hour passed", "bigben.wav"},
        {"30", " Halfhour check", "First half-hour passed", "Time.wav"},
        {"15", " 15min check", "In this hour - 15 mins passed", "Time.wav"},
        {"45", " 45min check", "In this hour - 45 mins passed", "Time.wav"},
    };
    const QString mm = minute.mid(3, 2);
    for (const Kind &kind : kinds) {
        if (mm != QLatin1String(kind.mm))
            continue;
        Chime chime;
        chime.announcement.header = minute + QLatin1Char(' ') + DmyDate::toText(today)
                                    + QLatin1String(kind.suffix);
        chime.announcement.text = QLatin1String(kind.text);
        chime.announcement.toPad = false;
        chime.announcement.toBalloon = true;
        chime.sound = QLatin1String(kind.sound);
        return chime;
    }
    return std::nullopt;
}

const QString &ReminderClock::dueStatement()
{
    static const QString statement = QStringLiteral(
        "select * from tasks where RemindFlag = '+' and ((date = :d1 and time = :d2) or "
        "(date2 = :d3 and time2 = :d4)) and statekey<>'         1'");
    return statement;
}

void ReminderClock::chimes()
{
    const QString now = m_store.getTime();
    if (now == m_lastHandledMinute)
        return;
    m_lastHandledMinute = now;
    const std::optional<Chime> chime = chimeAt(now, m_clock.today());
    if (!chime)
        return;
    m_lastMessage = chime->announcement;
    if (m_hooks.announce)
        m_hooks.announce(chime->announcement);
    if (m_hooks.playSound)
        m_hooks.playSound(chime->sound);
}

int ReminderClock::taskCheck()
{
    const QDate today = m_clock.today();
    const QString minute = m_store.getTime();
    std::vector<StoredTask> due = m_store.selectRows(dueStatement(), {today, minute, today, minute});
    if (due.empty())
        return 0;
    if (m_hooks.postPendingEdit)
        m_hooks.postPendingEdit();

    // Announced first, then written: a row whose write fails stays armed and is announced
    // again by the next check of the same minute rather than lost.
    for (StoredTask &row : due) {
        const TaskRecord &task = row.record;
        if (task.typeKey != TypeKey::TimeMark && task.typeKey != TypeKey::DateMark) {
            Announcement announcement;
            const QString suffix = task.date != today ? QStringLiteral(" Finish todo")
                                                      : QStringLiteral(" Start todo");
            announcement.header = QLatin1Char('[') + minute + QLatin1Char(' ') + DmyDate::toText(today)
                                  + QLatin1Char(']') + suffix;
            announcement.text = task.task;
            announcement.toPad = task.typeKey != TypeKey::Reminder;
            announcement.toBalloon = true;
            m_lastMessage = announcement;
            if (m_hooks.announce)
                m_hooks.announce(announcement);
            if (m_hooks.playSound)
                m_hooks.playSound(QStringLiteral("ringing.wav"));
        }
        if (!task.doFlag.isEmpty()) {
            if (m_hooks.doDueTask)
                m_hooks.doDueTask(task);
            row.record.doFlag = QStringLiteral("!");
        }
        row.record.remindFlag = QStringLiteral("!");
    }

    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        throw StoreError(db.lastError().text());
    try {
        for (const StoredTask &row : due)
            m_store.postRow(QStringLiteral("tasks"), row);
        if (!db.commit())
            throw StoreError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
    TaskList &list = m_store.tasksQ();
    if (list.isOpen() && !list.isEditing()) {
        ControlsSuspender suspended(list);
        list.refresh();
    }
    return int(due.size());
}
