#include "benchdata.h"

#include "platform/clock.h"
#include "store/taskstore.h"
#include "taskops/createedit.h"
#include "taskops/stateprio.h"
#include "taskops/timedate.h"
#include "taskops/taskcommands.h"
#include "tasklist/taskquery.h"

#include <benchmark/benchmark.h>

namespace {

// The store over the data set, its list in Detail View and the default order, cursor on the
// last row.
TaskList &openDetailList(TaskStore &store)
{
    store.setProgramFolder(benchDataFolder());
    store.openStore();
    TaskList &list = store.tasksQ();
    list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
    list.open();
    list.last();
    return list;
}

// One task command and its undo over the twenty-years data set, each through the whole
// command frame: one transaction with its row images, then the list over every task
// reread and the cursor placed. The data set ends as it began.
void BM_InsertTaskAndUndo(benchmark::State &state)
{
    SystemClock clock;
    TaskStore store(clock);
    TaskList &list = openDetailList(store);
    TaskCommands commands(store);
    const TaskContext context{{}, list.bookmark(), BenchLastDay, BenchLastDay.addDays(1)};
    for (auto _ : state) {
        commands.run(QStringLiteral("Insert Task"), context, insertTask);
        commands.undo();
    }
    state.counters["rows"] = list.count();
}
BENCHMARK(BM_InsertTaskAndUndo)->Unit(benchmark::kMillisecond);

// A state command on 1 or 100 selected rows, and an hour shift of 100 selected rows, each
// with its undo, beside one rebuild of the same list: the frame posts every row inside one
// transaction and rebuilds the list once (compare BM_RebuildList/mode:1/view:0).
void BM_CommandOnSelectedRows(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool hourShift = state.range(1) != 0;
    SystemClock clock;
    TaskStore store(clock);
    TaskList &list = openDetailList(store);
    TaskContext context{{}, list.bookmark(), BenchLastDay, BenchLastDay.addDays(1)};
    for (int i = list.count() - rows; i < list.count(); ++i)
        context.selected.push_back(list.rowidAt(i));
    TaskCommands commands(store);
    for (auto _ : state) {
        if (hourShift)
            commands.run(QStringLiteral("Hour"), context, [](TaskStore &s, const TaskContext &c) { return shiftHour(s, c, true); });
        else
            commands.run(QStringLiteral("Mute"), context, [](TaskStore &s, const TaskContext &c) { return setTaskState(s, c, Mute); });
        state.PauseTiming();
        commands.undo();
        state.ResumeTiming();
    }
    state.SetLabel(hourShift ? "hour shift" : "state");
    state.counters["list"] = list.count();
}
BENCHMARK(BM_CommandOnSelectedRows)->Args({1, 0})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);


} // namespace
