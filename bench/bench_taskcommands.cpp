#include "benchdata.h"

#include "platform/clock.h"
#include "store/taskstore.h"
#include "taskops/createedit.h"
#include "taskops/taskcommands.h"
#include "tasklist/taskquery.h"

#include <benchmark/benchmark.h>

namespace {

// One task command and its undo over the twenty-years data set, each through the whole
// command frame: one transaction with its row images, then the list over every task
// reread and the cursor placed. The data set ends as it began.
void BM_InsertTaskAndUndo(benchmark::State &state)
{
    SystemClock clock;
    TaskStore store(clock);
    store.setProgramFolder(benchDataFolder());
    store.openStore();
    TaskList &list = store.tasksQ();
    list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
    list.open();
    list.last();
    TaskCommands commands(store);
    const TaskContext context{{}, list.bookmark(), BenchLastDay, BenchLastDay.addDays(1)};
    for (auto _ : state) {
        commands.run(QStringLiteral("Insert Task"), context, insertTask);
        commands.undo();
    }
    state.counters["rows"] = list.count();
}
BENCHMARK(BM_InsertTaskAndUndo)->Unit(benchmark::kMillisecond);

} // namespace
