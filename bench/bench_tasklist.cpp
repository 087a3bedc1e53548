// The task list on the twenty-years data set: rebuilding it in every order mode and view
// (statement, open, cursor on the last row, the screen of rows around it read as the grid
// paints them), painting one full screen of the grid, and beside them what SQLite itself
// needs for the same statement: stepping it through the C interface, and the sqlite3 shell
// printing it to /dev/null.
//
#include "benchdata.h"
#include "sqliteapi.h"

#include "platform/clock.h"
#include "store/rowio.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "tasklist/taskquery.h"
#include "ui/taskgriddelegate.h"
#include "ui/tasktablemodel.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/resource.h>

namespace {

// The grid shows the tasks up to the last day of the data set; "now" is its afternoon, so
// the past-time rule runs on the last screen.
const QDateTime Now(BenchLastDay, QTime(13, 0));

class FixedClock final : public Clock
{
public:
    QDateTime now() const override { return Now; }
};

QString databasePath()
{
    return benchDataFolder() + QStringLiteral("Data/vexilor.db");
}

QString statementFor(int mode, int view)
{
    return buildTaskQueryText(viewPreset(view == 0 ? ViewMode::Detail : ViewMode::Easy),
                              QString::fromLatin1(orderModeInfo(mode).orderText));
}

void nameRun(benchmark::State &state)
{
    state.SetLabel(QStringLiteral("mode %1 %2")
                       .arg(state.range(0))
                       .arg(state.range(1) == 0 ? QStringLiteral("Detail") : QStringLiteral("Easy"))
                       .toStdString());
}

// Bytes the heap holds for the program right now.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The grid's visible columns and the rows of one 800-pixel screen.
constexpr int ScreenRows = 40;

// Reads the rows as the grid does for one paint: every visible cell's text and the painter's
// row values.
void readScreen(const TaskTableModel &model, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < TaskTableModel::ColumnCount; ++column) {
            if (column == TaskTableModel::TypeName)
                continue;
            const QModelIndex index = model.index(row, column);
            benchmark::DoNotOptimize(index.data(Qt::DisplayRole));
            benchmark::DoNotOptimize(index.data(TaskTableModel::CellRowRole));
        }
    }
}


// --- The task list ----------------------------------------------------------------------

// Rebuild: the statement, open, cursor on the last row, the screen above it read as the
// grid paints it. One list is rebuilt again and again, as the program rebuilds its one list.
void BM_RebuildList(benchmark::State &state)
{
    const int mode = int(state.range(0));
    const int view = int(state.range(1));
    nameRun(state);
    FixedClock clock;
    TaskStore store(clock);
    store.setProgramFolder(benchDataFolder());
    try {
        store.openStore();
    } catch (const StoreError &) {
        state.SkipWithError("store not open");
        return;
    }
    const QString sql = statementFor(mode, view);
    const auto rebuild = [&](TaskList &list, const TaskTableModel &model) {
        list.close(); // a reopen of an unchanged file would keep the rows read before
        list.setStatement(sql);
        list.open();
        list.last();
        readScreen(model, std::max(0, list.count() - ScreenRows), list.count() - 1);
    };
    const auto prepare = [&](TaskList &list) {
        list.setDatabase(store.database());
        list.setLookups(&store.typeKeyQ(), &store.stateKeyQ(), &store.priorityKeyQ());
    };
    const Sqlite *sqlite = Sqlite::get();
    if (sqlite && sqlite->highwater)
        sqlite->highwater(1);
    // What one list keeps once built: measured on a list of its own.
    size_t kept = 0;
    {
        const size_t before = heapInUse();
        TaskList list;
        prepare(list);
        TaskTableModel model(list);
        rebuild(list, model);
        kept = heapInUse() - before;
    }
    TaskList list;
    prepare(list);
    TaskTableModel model(list);
    for (auto _ : state)
        rebuild(list, model);
    state.counters["rows"] = list.count();
    state.counters["kept_kB"] = double(kept) / 1024.0;
    if (sqlite && sqlite->highwater)
        state.counters["sqlite_peak_kB"] = double(sqlite->highwater(0)) / 1024.0;
}

// SQLite alone: the list's own statement (the rowids in the list's order) prepared and
// stepped to its end.
void BM_SqliteStep(benchmark::State &state)
{
    nameRun(state);
    const Sqlite *sqlite = Sqlite::get();
    if (!sqlite) {
        state.SkipWithError("libsqlite3.so.0 not found");
        return;
    }
    const QByteArray path = QFile::encodeName(databasePath());
    const QByteArray sql = RowIo::withColumns(statementFor(int(state.range(0)), int(state.range(1))),
                                              QStringLiteral("rowid"))
                               .toUtf8();
    void *db = nullptr;
    if (sqlite->open(path.constData(), &db, SqliteOpenReadOnly, nullptr) != 0) {
        state.SkipWithError("cannot open the data set");
        return;
    }
    int rows = 0;
    if (sqlite->highwater)
        sqlite->highwater(1);
    for (auto _ : state) {
        void *stmt = nullptr;
        sqlite->prepare(db, sql.constData(), -1, &stmt, nullptr);
        rows = 0;
        int rc;
        while ((rc = sqlite->step(stmt)) == SqliteRow)
            ++rows;
        sqlite->finalize(stmt);
        if (rc != SqliteDone) {
            state.SkipWithError("statement failed");
            break;
        }
    }
    state.counters["rows"] = rows;
    if (sqlite->highwater)
        state.counters["sqlite_peak_kB"] = double(sqlite->highwater(0)) / 1024.0;
    sqlite->close(db);
}

// The sqlite3 shell printing the statement's rows to /dev/null, a new process each time.
void BM_Sqlite3Shell(benchmark::State &state)
{
    nameRun(state);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("sqlite3 shell not installed");
        return;
    }
    const QStringList arguments{databasePath(), statementFor(int(state.range(0)), int(state.range(1)))};
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(shell, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
    // The largest resident size of any shell run so far in this process: exact for the first
    // statement measured (mode 1, Detail View), an upper bound for the others.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["shell_maxrss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// With --benchmark_repetitions, the fastest repetition is the figure least disturbed by
// other work on the machine.
double fastest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// For each view and order mode the list and the two SQLite figures run one after the
// other, so that all three see the same machine.
const bool orderModesAndViews = [] {
    for (int view = 0; view < 2; ++view) {
        for (int mode = 1; mode <= 7; ++mode) {
            const auto add = [&](const char *name, void (*fn)(benchmark::State &)) {
                return benchmark::RegisterBenchmark(name, fn)
                    ->ArgNames({"mode", "view"})
                    ->Args({mode, view})
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->ComputeStatistics("min", fastest);
            };
            add("BM_RebuildList", BM_RebuildList);
            add("BM_SqliteStep", BM_SqliteStep);
            add("BM_Sqlite3Shell", BM_Sqlite3Shell)->Iterations(5);
        }
    }
    return true;
}();

// --- Painting -----------------------------------------------------------------------------

// A 1280 x 800 grid set up as the main window sets it up, over the list in Detail View,
// mode 1, scrolled to the last row.
struct ScreenGrid
{
    FixedClock clock;
    TaskStore store{clock};
    std::unique_ptr<TaskTableModel> model;
    std::unique_ptr<QTableView> view;

    // Skips the benchmark with the reason when the grid cannot be built.
    bool open(benchmark::State &state)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            state.SkipWithError("needs a QApplication");
            return false;
        }
        store.setProgramFolder(benchDataFolder());
        try {
            store.openStore();
        } catch (const StoreError &) {
            state.SkipWithError("store not open");
            return false;
        }
        TaskList &list = store.tasksQ();
        list.setStatement(statementFor(1, 0));
        list.open();
        list.last();
        model = std::make_unique<TaskTableModel>(list);
        view = std::make_unique<QTableView>();
        setUpTaskGrid(*view, *model, clock);
        view->setColumnWidth(TaskTableModel::Task, 400);
        view->resize(1280, 800);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->setCurrentIndex(model->index(list.count() - 1, TaskTableModel::Task));
        view->scrollToBottom();
        return true;
    }

    int visibleRows() const
    {
        const int top = view->rowAt(0);
        const int bottom = view->rowAt(view->viewport()->height() - 1);
        return (bottom < 0 ? model->rowCount() - 1 : bottom) - top + 1;
    }
};

// One full screen of cells: the grid's viewport rendered as on screen.
void BM_PaintScreen(benchmark::State &state)
{
    ScreenGrid grid;
    if (!grid.open(state))
        return;
    QWidget *viewport = grid.view->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = grid.visibleRows();
    state.counters["cells"] = grid.visibleRows() * (TaskTableModel::ColumnCount - 1);
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// Rebuild in Detail View, mode 1, and paint the first screen: what the user waits for after
// choosing an order.
void BM_RebuildAndPaintScreen(benchmark::State &state)
{
    ScreenGrid grid;
    if (!grid.open(state))
        return;
    TaskList &list = grid.store.tasksQ();
    const QString sql = statementFor(1, 0);
    QWidget *viewport = grid.view->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.setStatement(sql);
        list.open();
        list.last();
        grid.view->setCurrentIndex(grid.model->index(list.count() - 1, TaskTableModel::Task));
        grid.view->scrollToBottom();
        viewport->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RebuildAndPaintScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest);

} // namespace
