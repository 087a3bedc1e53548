#include "benchdata.h"

#include "platform/clock.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "tasklist/taskquery.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenRows = 40;

// Open the store and build the task list in the default order (Detail View, mode 1), cursor
// on the last row, the last screen of rows read as the grid would paint them.
void BM_OpenStoreAndBuildList(benchmark::State &state)
{
    const QString folder = benchDataFolder();
    SystemClock clock;
    int rows = 0;
    for (auto _ : state) {
        TaskStore store(clock);
        store.setProgramFolder(folder);
        store.openStore();
        TaskList &list = store.tasksQ();
        list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
        list.open();
        list.last();
        for (int i = std::max(0, list.count() - kScreenRows); i < list.count(); ++i)
            benchmark::DoNotOptimize(list.recordAt(i));
        rows = list.count();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenStoreAndBuildList)->Unit(benchmark::kMillisecond);

// For contrast: the same statement read the ordinary Qt way, every column of every row
// turned into values (what a list that copies all rows up front would pay).
void BM_QtSqlReadsEveryColumn(benchmark::State &state)
{
    const QString folder = benchDataFolder();
    SystemClock clock;
    TaskStore store(clock);
    store.setProgramFolder(folder);
    store.openStore();
    const QString sql = buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time"));
    for (auto _ : state) {
        QSqlQuery q(store.database());
        q.setForwardOnly(true);
        q.exec(sql);
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_QtSqlReadsEveryColumn)->Unit(benchmark::kMillisecond);

} // namespace
