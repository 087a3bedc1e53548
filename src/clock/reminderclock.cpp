#include "clock/reminderclock.h"

#include "platform/clock.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/rowio.h"
#include "store/sqliterows.h"
#include "store/statement.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <QCoreApplication>
#include <QSqlError>

#include <algorithm>

namespace {

const QString kMinuteFormat = QStringLiteral("yyyy-MM-ddTHH:mm");
const QString kCheckedMinuteName = QStringLiteral("checkedMinute");

QDateTime minuteOf(const QDateTime &moment)
{
    const QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute()));
}

// A task's start or finish as a number of minutes; -1 when its date or time is not one.
qint64 minuteNumber(const QDate &date, const QString &time)
{
    const auto digit = [&time](int i) { return time.size() > i && time.at(i).isDigit() ? time.at(i).digitValue() : -1; };
    const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (!date.isValid() || h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0 || time.at(2) != QLatin1Char(':'))
        return -1;
    return date.toJulianDay() * 1440 + (h1 * 10 + h2) * 60 + m1 * 10 + m2;
}

} // namespace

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
        chime.minute = mm.toInt();
        return chime;
    }
    return std::nullopt;
}

const QString &ReminderClock::dueStatement()
{
    // Both halves are ranges over an index: (DATE, TIME) and (DATE2, TIME2). A time that is
    // not "hh:mm" is no minute; a finish before its start spends no reminder.
    static const QString statement = QStringLiteral(
        "select * from tasks where RemindFlag = '+' and statekey<>'         1' and ("
        "((date, time) >= (:d1, :t1) and (date, time) <= (:d2, :t2)"
        " and time glob '[0-2][0-9]:[0-5][0-9]*') or "
        "((date2, time2) >= (:d3, :t3) and (date2, time2) <= (:d4, :t4)"
        " and time2 glob '[0-2][0-9]:[0-5][0-9]*' and (date2, time2) >= (date, time)))");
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
        m_hooks.playSound({chime->sound, chime->minute});
}

void ReminderClock::ensureStateTable()
{
    // Made once for each connection of the store (a reopened store may be another file).
    if (m_stateTableConnection == m_store.connectionNumber())
        return;
    m_store.runStatement(QStringLiteral("create table if not exists progstate (NAME TEXT PRIMARY KEY, VALUE TEXT)"));
    m_stateTableConnection = m_store.connectionNumber();
}

QDateTime ReminderClock::readCheckedMinute()
{
    ensureStateTable();
    QSqlQuery q = Statement::run(m_store.database(), QStringLiteral("select VALUE from progstate where NAME = ?"),
                                 {kCheckedMinuteName});
    if (!Statement::next(q))
        return {};
    // A hand-edited value that is no minute reads as none.
    return QDateTime::fromString(q.value(0).toString(), kMinuteFormat);
}

void ReminderClock::writeCheckedMinute(const QDateTime &minute)
{
    m_store.runStatement(QStringLiteral("insert or replace into progstate (NAME, VALUE) values (?, ?)"),
                       {kCheckedMinuteName, minute.toString(kMinuteFormat)});
}

void ReminderClock::start()
{
    const QDateTime now = minuteOf(m_clock.now());
    m_checkedFrom = now;
    m_pendingGap.reset();
    m_unwritten.clear();
    m_storedMinute = readCheckedMinute();
    if (!m_storedMinute.isValid())
        return; // a first start: nothing was missed
    const QDateTime from = std::max(m_storedMinute.addSecs(60), now.addDays(-kMissedDays));
    const QDateTime to = now.addSecs(-60);
    if (from <= to)
        m_pendingGap = std::make_pair(from, to);
}

std::vector<MissedReminder> ReminderClock::armedBetween(const QDateTime &from, const QDateTime &to)
{
    const QString t1 = from.time().toString(QStringLiteral("hh:mm"));
    const QString t2 = to.time().toString(QStringLiteral("hh:mm"));
    const QVariantList params{from.date(), t1, to.date(), t2, from.date(), t1, to.date(), t2};
    std::vector<StoredTask> rows;
    if (from.secsTo(to) <= kGapMinutes * 60) {
        // A tick's few minutes: the store keeps the statement prepared between ticks.
        rows = m_store.selectRows(dueStatement(), params);
    } else {
        // A gap of up to a week: stepped on the connection itself, without the copy of each
        // value into Qt's result cache, which costs more than the search over that many rows.
        if (!m_store.isConnected())
            throw StoreError(QStringLiteral("The task store is not open."));
        static const QByteArray sql =
            RowIo::withColumns(dueStatement(), QStringLiteral("rowid, ") + RowIo::columnList()).toUtf8();
        SqliteRows stepped(sqliteHandleOf(m_store.database()), sql, params);
        while (stepped.next())
            rows.push_back({stepped.int64(0), RowIo::readRecord(stepped, 1)});
    }
    // Compared as minute numbers: a QDateTime in local time asks the time zone at every
    // comparison.
    const qint64 first = minuteNumber(from.date(), t1);
    const qint64 last = minuteNumber(to.date(), t2);
    std::vector<std::pair<qint64, MissedReminder>> keyed;
    keyed.reserve(rows.size());
    for (StoredTask &row : rows) {
        MissedReminder missed;
        const qint64 start = minuteNumber(row.record.date, row.record.time);
        missed.finish = !(start >= first && start <= last);
        const qint64 due = missed.finish ? minuteNumber(row.record.date2, row.record.time2) : start;
        missed.dueDate = QDate::fromJulianDay(due / 1440);
        missed.dueTime = QTime(int(due % 1440 / 60), int(due % 60));
        missed.rowid = row.rowid;
        missed.record = std::move(row.record);
        keyed.emplace_back(due, std::move(missed));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<MissedReminder> due;
    due.reserve(keyed.size());
    for (auto &entry : keyed)
        due.push_back(std::move(entry.second));
    return due;
}

void ReminderClock::reportGap(const QDateTime &from, const QDateTime &to)
{
    std::vector<MissedReminder> missed = armedBetween(from, to);
    // Date and time marks are no reminders.
    std::erase_if(missed, [](const MissedReminder &m) {
        return m.record.typeKey == TypeKey::TimeMark || m.record.typeKey == TypeKey::DateMark;
    });
    if (!missed.empty() && m_hooks.reportMissed)
        m_hooks.reportMissed(missed);
}

int ReminderClock::taskCheck()
{
    if (!m_checkedFrom.isValid())
        start();
    const QDateTime now = minuteOf(m_clock.now());
    const QDate today = m_clock.today();
    const QString minute = m_store.getTime();

    QDateTime from = m_checkedFrom;
    if (now < from) // the clock went back: check from now on
        from = now;
    if (from.secsTo(now) > kGapMinutes * 60) {
        // A tick after a sleep, a stopped process or a jump forward: the gap is not on time.
        m_pendingGap = std::make_pair(std::max(from, now.addDays(-kMissedDays)), now.addSecs(-60));
        from = now;
    }
    if (m_pendingGap) {
        const auto gap = *std::exchange(m_pendingGap, std::nullopt);
        reportGap(gap.first, gap.second);
    }

    int handled = 0;
    for (const MissedReminder &row : armedBetween(from, now)) {
        // Announced already; its flags are still to be written.
        if (m_unwritten.contains(row.rowid))
            continue;
        const TaskRecord &task = row.record;
        if (task.typeKey != TypeKey::TimeMark && task.typeKey != TypeKey::DateMark) {
            Announcement announcement;
            const QString suffix = QLatin1Char(' ')
                                   + (task.date != today ? QCoreApplication::translate("Vexilor", "Finish todo")
                                                         : QCoreApplication::translate("Vexilor", "Start todo"));
            announcement.header = QLatin1Char('[') + minute + QLatin1Char(' ') + DmyDate::toText(today)
                                  + QLatin1Char(']') + suffix;
            announcement.text = task.task;
            announcement.toPad = task.typeKey != TypeKey::Reminder;
            announcement.toBalloon = true;
            announcement.taskId = row.rowid;
            m_lastMessage = announcement;
            if (m_hooks.announce)
                m_hooks.announce(announcement);
            if (m_hooks.playSound)
                m_hooks.playSound({QStringLiteral("ringing.wav"), ClockSound::Ringing});
        }
        Flags flags{QStringLiteral("!"), QString()};
        if (!task.doFlag.isEmpty()) {
            if (m_hooks.doDueTask)
                m_hooks.doDueTask(task);
            flags.doFlag = QStringLiteral("!");
        }
        m_unwritten.insert(row.rowid, flags);
        ++handled;
    }
    // Announced first, then written: what was announced is not announced again, whether or
    // not the write succeeds now.
    m_checkedFrom = now;
    writeFlags(now);
    return handled;
}

void ReminderClock::writeFlags(const QDateTime &checked)
{
    if (m_unwritten.isEmpty() && checked == m_storedMinute)
        return;
    // Outside the transaction: a rollback must not take the table back with the flags.
    ensureStateTable();
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        throw StoreError(db.lastError().text());
    try {
        for (auto it = m_unwritten.cbegin(); it != m_unwritten.cend(); ++it) {
            if (it->doFlag.isEmpty())
                m_store.runStatement(QStringLiteral("update tasks set REMINDFLAG = ? where rowid = ?"),
                                     {it->remind, it.key()});
            else
                m_store.runStatement(QStringLiteral("update tasks set REMINDFLAG = ?, DOFLAG = ? where rowid = ?"),
                                     {it->remind, it->doFlag, it.key()});
        }
        writeCheckedMinute(checked);
        if (!db.commit())
            throw StoreError(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
    m_storedMinute = checked;
    const QHash<qint64, Flags> written = std::exchange(m_unwritten, {});
    if (m_hooks.flagsWritten) {
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            m_hooks.flagsWritten(it.key(), it->remind, it->doFlag);
    }
}

void ReminderClock::saveCheckedMinute()
{
    if (!m_checkedFrom.isValid())
        return;
    writeFlags(m_checkedFrom);
}
