#include "benchdata.h"
#include "datagen.h"
#include "sqliteapi.h"

#include "clock/reminderclock.h"
#include "platform/clock.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "tasklist/taskquery.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A minute of the data set's last day at which nothing is due.
const QDateTime QuietMinute(BenchLastDay, QTime(3, 17));

class MinuteClock final : public Clock
{
public:
    QDateTime now() const override { return QuietMinute; }
};

// The program folder of a data set: the twenty years, or two months (about 1,000 rows) made
// once per run.
QString folderOf(int dataSet)
{
    if (dataSet == 0)
        return benchDataFolder();
    static QTemporaryDir small;
    static const bool made = [] {
        generateTwentyYears(small.path() + QLatin1Char('/'), BenchLastDay, 60);
        return true;
    }();
    (void)made;
    return small.path() + QLatin1Char('/');
}

// The store and its list in Detail View, as the running program has them.
bool openStore(TaskStore &store, int dataSet, benchmark::State &state)
{
    store.setProgramFolder(folderOf(dataSet));
    try {
        store.openStore();
    } catch (const StoreError &e) {
        state.SkipWithError(qPrintable(e.message()));
        return false;
    }
    TaskList &list = store.tasksQ();
    list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
    list.open();
    list.last();
    return true;
}

// The check's statement with its values written in: the range [from, to].
QString statementLiteral(const QDateTime &from, const QDateTime &to)
{
    QString sql = ReminderClock::dueStatement();
    const auto quoted = [](const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); };
    const QString d1 = quoted(from.date().toString(Qt::ISODate));
    const QString d2 = quoted(to.date().toString(Qt::ISODate));
    const QString t1 = quoted(from.time().toString(QStringLiteral("hh:mm")));
    const QString t2 = quoted(to.time().toString(QStringLiteral("hh:mm")));
    return sql.replace(QLatin1String(":d1"), d1).replace(QLatin1String(":d3"), d1)
              .replace(QLatin1String(":d2"), d2).replace(QLatin1String(":d4"), d2)
              .replace(QLatin1String(":t1"), t1).replace(QLatin1String(":t3"), t1)
              .replace(QLatin1String(":t2"), t2).replace(QLatin1String(":t4"), t2);
}

QString quietStatementLiteral()
{
    return statementLiteral(QuietMinute, QuietMinute);
}

// The seven days before the quiet minute: the longest gap the missed report covers.
QDateTime weekBefore()
{
    return QuietMinute.addDays(-ReminderClock::kMissedDays);
}

// The data set's file opened read-only by SQLite itself; nullptr (the benchmark skipped)
// when that cannot be done.
void *openBare(const Sqlite *sqlite, int dataSet, benchmark::State &state)
{
    if (!sqlite) {
        state.SkipWithError("libsqlite3.so.0 not found");
        return nullptr;
    }
    void *db = nullptr;
    const QByteArray path = (folderOf(dataSet) + QStringLiteral("Data/vexilor.db")).toLocal8Bit();
    if (sqlite->open(path.constData(), &db, SqliteOpenReadOnly, nullptr) != 0) {
        state.SkipWithError("cannot open the data set");
        return nullptr;
    }
    return db;
}

// One tick of the clock (the chimes, then the reminder check) at a minute with nothing due,
// on the twenty years (0) and on two months (1): the check must cost the same on both.
void BM_TickNothingDue(benchmark::State &state)
{
    MinuteClock clock;
    TaskStore store(clock);
    if (!openStore(store, int(state.range(0)), state))
        return;
    ReminderClock reminders(store, clock);
    for (auto _ : state) {
        reminders.chimes();
        benchmark::DoNotOptimize(reminders.taskCheck());
    }
    state.counters["rows"] = store.tasksQ().count();
}
BENCHMARK(BM_TickNothingDue)->ArgName("dataSet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One tick with ten tasks due at its minute: each announced, disarmed in one transaction,
// and the list reread. The ten are armed again between the ticks, outside the timing.
void BM_TickTenDue(benchmark::State &state)
{
    MinuteClock clock;
    TaskStore store(clock);
    if (!openStore(store, 0, state))
        return;
    QSqlQuery q(store.database());
    std::vector<qint64> added;
    for (int i = 0; i < 10; ++i) {
        q.prepare(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK, REMINDFLAG) "
                                 "values (?, '03:17', ?, '04:00', 'due', '+')"));
        q.addBindValue(BenchLastDay.toString(Qt::ISODate));
        q.addBindValue(BenchLastDay.toString(Qt::ISODate));
        q.exec();
        added.push_back(q.lastInsertId().toLongLong());
    }
    store.tasksQ().refresh();
    ReminderClock reminders(store, clock);
    int announced = 0;
    ReminderClock::Hooks hooks;
    hooks.announce = [&announced](const Announcement &) { ++announced; };
    reminders.setHooks(hooks);
    for (auto _ : state) {
        reminders.chimes();
        benchmark::DoNotOptimize(reminders.taskCheck());
        state.PauseTiming();
        q.exec(QStringLiteral("update tasks set REMINDFLAG = '+' where TASK = 'due' and TIME = '03:17'"));
        state.ResumeTiming();
    }
    q.exec(QStringLiteral("delete from tasks where TASK = 'due' and TIME = '03:17'"));
    state.counters["announced_per_tick"] = double(announced) / double(state.iterations());
}
BENCHMARK(BM_TickTenDue)->Unit(benchmark::kMicrosecond);

// The reminder statement alone, prepared and stepped by SQLite on the same file, as the
// sqlite3 shell runs it.
void BM_DueStatementBare(benchmark::State &state)
{
    const Sqlite *sqlite = Sqlite::get();
    void *db = openBare(sqlite, int(state.range(0)), state);
    if (!db)
        return;
    const QByteArray sql = quietStatementLiteral().toUtf8();
    for (auto _ : state) {
        void *statement = nullptr;
        sqlite->prepare(db, sql.constData(), -1, &statement, nullptr);
        int rows = 0;
        while (sqlite->step(statement) == SqliteRow)
            ++rows;
        sqlite->finalize(statement);
        benchmark::DoNotOptimize(rows);
    }
    sqlite->close(db);
}
BENCHMARK(BM_DueStatementBare)->ArgName("dataSet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arms every task of the week before the quiet minute (as after a week away with the
// program closed, every one of them would be), and puts the flags back afterwards.
class ArmedWeek
{
public:
    explicit ArmedWeek(TaskStore &store) : m_db(store.database())
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("create temp table armed_week as select rowid as id, REMINDFLAG as flag from tasks "
                              "where DATE between '%1' and '%2'")
                   .arg(weekBefore().date().toString(Qt::ISODate), QuietMinute.date().toString(Qt::ISODate)));
        q.exec(QStringLiteral("update tasks set REMINDFLAG = '+' where rowid in (select id from armed_week)"));
    }
    ~ArmedWeek()
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("update tasks set REMINDFLAG = (select flag from armed_week where id = tasks.rowid) "
                              "where rowid in (select id from armed_week)"));
        q.exec(QStringLiteral("drop table temp.armed_week"));
    }

private:
    QSqlDatabase m_db;
};

// The missed-while-away report after a seven-day gap: the armed tasks of the week, read as
// the report reads them (every column of each row), on the twenty years.
void BM_MissedWeek(benchmark::State &state)
{
    MinuteClock clock;
    TaskStore store(clock);
    if (!openStore(store, 0, state))
        return;
    ArmedWeek armed(store);
    ReminderClock reminders(store, clock);
    size_t rows = 0;
    for (auto _ : state) {
        rows = reminders.armedBetween(weekBefore(), QuietMinute.addSecs(-60)).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_MissedWeek)->Unit(benchmark::kMicrosecond);

// The same statement, prepared and stepped by SQLite alone, every column of each row read.
void BM_MissedWeekBare(benchmark::State &state)
{
    MinuteClock clock;
    TaskStore store(clock);
    if (!openStore(store, 0, state))
        return;
    ArmedWeek armed(store);
    const Sqlite *sqlite = Sqlite::get();
    void *db = openBare(sqlite, 0, state);
    if (!db)
        return;
    const QByteArray sql = statementLiteral(weekBefore(), QuietMinute.addSecs(-60)).toUtf8();
    int rows = 0;
    for (auto _ : state) {
        void *statement = nullptr;
        sqlite->prepare(db, sql.constData(), -1, &statement, nullptr);
        rows = 0;
        while (sqlite->step(statement) == SqliteRow) {
            for (int column = 0; column < 16; ++column)
                benchmark::DoNotOptimize(sqlite->columnText(statement, column));
            ++rows;
        }
        sqlite->finalize(statement);
    }
    state.counters["rows"] = rows;
    sqlite->close(db);
}
BENCHMARK(BM_MissedWeekBare)->Unit(benchmark::kMicrosecond);

} // namespace
