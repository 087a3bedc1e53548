#include "benchdata.h"

#include "platform/clock.h"
#include "store/taskstore.h"
#include "taskops/clipboardfiles.h"
#include "taskops/createedit.h"
#include "taskops/stateprio.h"
#include "taskops/timedate.h"
#include "taskops/taskcommands.h"
#include "tasklist/taskquery.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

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

// Loading a task file of N tasks over the twenty-years data set: the file read, every task
// inserted in one command (one transaction, one undo step), then undone (not timed).
void BM_LoadTaskFile(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bulk.ini"));
    {
        QByteArray bytes = "[Head]\r\nNum=" + QByteArray::number(tasks) + "\r\n";
        for (int i = 1; i <= tasks; ++i)
            bytes += "[Task" + QByteArray::number(i) + "]\r\nTask=Loaded task " + QByteArray::number(i)
                     + "\r\nTime=09:30\r\nStatekey=3\r\nTypekey=2\r\nPrior_key=1\r\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the task file");
            return;
        }
    }
    SystemClock clock;
    TaskStore store(clock);
    TaskList &list = openDetailList(store);
    TaskCommands commands(store);
    const TaskContext context{{}, list.bookmark(), BenchLastDay, BenchLastDay.addDays(1)};
    for (auto _ : state) {
        const TaskFileContents file = readTaskFile(path);
        commands.run(QStringLiteral("Load Task"), context, [&file](TaskStore &s, const TaskContext &c) {
            return loadTasks(s, c, file.entries);
        });
        state.PauseTiming();
        commands.undo();
        state.ResumeTiming();
    }
    state.counters["tasks/s"] = benchmark::Counter(double(tasks) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadTaskFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
