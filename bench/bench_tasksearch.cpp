// Search of the task file on the twenty-years data set (124,209 tasks).
//
// Typing into the search field above the grid: each keystroke sets the list's row filter to
// the rows the full-text index finds for the typed words, and the grid paints its first
// screen of them (BM_GridFilterKeystroke). Beside it SQLite alone answering the same query
// of the index (BM_FtsStepKeystroke), and the results window's task groups for the same
// words (BM_TaskGroupsKeystroke). Each is run for every keystroke of a few words the data
// set holds, frequent and rare, Latin and Cyrillic; the ...Word benchmarks type the whole
// word and report the median keystroke of it as their time (max_ms: the slowest one; cpu_ms:
// the median in processor time, the figure of a machine with nothing else to do).
//
// Building the index of an existing file (BM_TaskIndexBuild: the program's index next to a plain
// external-content index of SQLite over the same columns with the same options), and what
// the index and the archive add to the size of the file (BM_TaskFileGrowth, counters only).

#include "benchdata.h"
#include "sqliteapi.h"

#include "clock/nextreminder.h"
#include "common/searchtext.h"
#include "platform/clock.h"
#include "search/taskindex.h"
#include "store/schema.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "tasklist/taskquery.h"
#include "ui/taskgriddelegate.h"
#include "ui/tasktablemodel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <time.h>

namespace {

const QDateTime Now(BenchLastDay, QTime(13, 0));

class FixedClock final : public Clock
{
public:
    QDateTime now() const override { return Now; }
};

// What is typed, keystroke by keystroke: the most frequent word of the Latin tasks, a rare
// one, two words, the Cyrillic word of every birthday reminder, a Cyrillic word the tasks
// write with "ё" typed with "е", and a word of which only the first letters are found.
const char *const Typed[] = {"the", "Berlin", "call bank", "день", "отчет", "quorum"};

QString databasePath(const QString &folder)
{
    return folder + QStringLiteral("Data/vexilor.db");
}

// The grid's statement at start: Detail View, order mode 1.
QString gridStatement()
{
    return buildTaskQueryText(viewPreset(ViewMode::Detail), QString::fromLatin1(orderModeInfo(1).orderText));
}

// The data set as the program leaves it after its first start: with the search index and
// the archive (the generator writes the tasks only; the store adds both at its first open).
bool indexedDataSet()
{
    static const bool indexed = [] {
        FixedClock clock;
        TaskStore store(clock);
        store.setProgramFolder(benchDataFolder());
        try {
            store.openStore();
        } catch (const StoreError &) {
            return false;
        }
        const bool has = store.hasSearchIndex();
        store.closeStore();
        return has;
    }();
    return indexed;
}

// Opens the store of folder with the grid's list open on its last row; skips the benchmark
// with the reason when it cannot.
bool openStore(benchmark::State &state, TaskStore &store, const QString &folder)
{
    if (!indexedDataSet()) {
        state.SkipWithError("the data set has no search index");
        return false;
    }
    store.setProgramFolder(folder);
    try {
        store.openStore();
        TaskList &list = store.tasksQ();
        list.setStatement(gridStatement());
        list.open();
        list.last();
    } catch (const StoreError &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return false;
    }
    return true;
}

// Runs one statement to its end; false (and the benchmark skipped) when it fails.
bool runSql(benchmark::State &state, const Sqlite *sqlite, void *db, const QByteArray &sql)
{
    void *stmt = nullptr;
    if (sqlite->prepare(db, sql.constData(), -1, &stmt, nullptr) != 0) {
        state.SkipWithError((std::string("cannot prepare: ") + (sqlite->errmsg ? sqlite->errmsg(db) : sql.constData())).c_str());
        sqlite->finalize(stmt);
        return false;
    }
    int rc;
    while ((rc = sqlite->step(stmt)) == SqliteRow) {
    }
    sqlite->finalize(stmt);
    if (rc != SqliteDone) {
        state.SkipWithError((std::string("failed: ") + (sqlite->errmsg ? sqlite->errmsg(db) : sql.constData())).c_str());
        return false;
    }
    return true;
}

// A copy of the indexed data set's task file in a folder of its own, as a program folder.
struct FileCopy
{
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString path = databasePath(folder);

    bool make(benchmark::State &state)
    {
        if (!indexedDataSet()) {
            state.SkipWithError("the data set has no search index");
            return false;
        }
        QDir(folder).mkpath(QStringLiteral("Data"));
        const QString from = databasePath(benchDataFolder());
        // The write-ahead log too, should a connection have left one.
        const QString log = QStringLiteral("-wal");
        if (!QFile::copy(from, path) || (QFile::exists(from + log) && !QFile::copy(from + log, path + log))) {
            state.SkipWithError("cannot copy the data set");
            return false;
        }
        return true;
    }
};

double fastest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// --- What one keystroke does --------------------------------------------------------------
//
// Each kind of typing: open() once, before(typed) sets the state the keystroke starts from
// (what was typed before it; not measured), key(typed) is the keystroke, hits() what it found.

// The search field over the grid: as the field does on each change of its text, the list's
// row filter set to the index's rows for the words (the whole list back for none), the grid's
// current row following the list's, the tray's tooltip asking for the next reminder (the
// window does on every reset of the list), then the grid's first screen laid out and painted.
struct GridTyping
{
    FixedClock clock;
    TaskStore store{clock};
    std::unique_ptr<TaskTableModel> model;
    std::unique_ptr<QTableView> view;
    QImage image;

    bool open(benchmark::State &state)
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            state.SkipWithError("needs a QApplication");
            return false;
        }
        if (!openStore(state, store, benchDataFolder()))
            return false;
        TaskList &list = store.tasksQ();
        model = std::make_unique<TaskTableModel>(list);
        view = std::make_unique<QTableView>();
        setUpTaskGrid(*view, *model, clock);
        view->resize(1280, 800);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        // As the main window ties them: the grid's current row follows the list's.
        QObject::connect(&list, &TaskList::currentChanged, view.get(), [this](int row) {
            if (row >= 0 && row < model->rowCount() && view->currentIndex().row() != row)
                view->selectionModel()->setCurrentIndex(model->index(row, TaskTableModel::Task),
                                                        QItemSelectionModel::NoUpdate);
        });
        view->setCurrentIndex(model->index(list.count() - 1, TaskTableModel::Task));
        view->scrollToBottom();
        image = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        return true;
    }

    // Where the keystrokes' time went, summed over the measured ones: the index's answer,
    // the rest of setting the filter (the list, the model's reset, the grid following the
    // current row), the next reminder, the layout and the paint.
    struct Parts
    {
        double index = 0, list = 0, reminder = 0, paint = 0;
        int keys = 0;
    } parts;
    double indexSeconds = 0; // the index's answers during one keystroke

    ~GridTyping()
    {
        // The filter holds the store's connection; it goes before the store closes it.
        if (model)
            store.tasksQ().clearRowFilter();
    }

    void apply(const QString &typed, bool measured)
    {
        using Watch = std::chrono::steady_clock;
        const auto seconds = [](Watch::time_point from, Watch::time_point to) {
            return std::chrono::duration<double>(to - from).count();
        };
        TaskList &list = store.tasksQ();
        const QStringList words = SearchText::words(typed);
        indexSeconds = 0;
        const auto start = Watch::now();
        if (words.isEmpty()) {
            list.clearRowFilter();
        } else {
            const QSqlDatabase db = store.database();
            list.setRowFilter([db, words, this, seconds] {
                const auto asked = Watch::now();
                std::vector<qint64> rows = TaskIndex::matchingRowids(db, words);
                indexSeconds += seconds(asked, Watch::now());
                return rows;
            });
        }
        const auto filtered = Watch::now();
        const auto next = nextReminder(store, clock.today(), Now.time().toString(QStringLiteral("hh:mm")));
        benchmark::DoNotOptimize(next);
        const auto reminded = Watch::now();
        view->doItemsLayout(); // what the event loop does next, before it paints
        view->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        if (measured) {
            parts.index += indexSeconds;
            parts.list += seconds(start, filtered) - indexSeconds;
            parts.reminder += seconds(filtered, reminded);
            parts.paint += seconds(reminded, Watch::now());
            ++parts.keys;
        }
    }

    void addCounters(benchmark::State &state) const
    {
        if (parts.keys == 0)
            return;
        const double perKey = 1000.0 / parts.keys;
        state.counters["index_ms"] = parts.index * perKey;
        state.counters["list_ms"] = parts.list * perKey;
        state.counters["reminder_ms"] = parts.reminder * perKey;
        state.counters["paint_ms"] = parts.paint * perKey;
    }

    void before(const QString &typed)
    {
        apply(typed, false);
        if (typed.isEmpty())
            store.tasksQ().last(); // every first keystroke starts on the same row
    }
    void key(const QString &typed) { apply(typed, true); }
    int hits() { return store.tasksQ().count(); }
    bool wrong() { return store.tasksQ().count() > 0 && view->rowAt(0) < 0; }
};

// SQLite alone: the index's query for the same words prepared, bound and stepped through
// the C interface, on a connection of its own.
struct FtsTyping
{
    const Sqlite *sqlite = nullptr;
    void *db = nullptr;
    int rows = 0;

    ~FtsTyping()
    {
        if (db)
            sqlite->close(db);
    }

    bool open(benchmark::State &state)
    {
        sqlite = Sqlite::get();
        if (!sqlite || !sqlite->bindText) {
            state.SkipWithError("libsqlite3.so.0 not found");
            return false;
        }
        if (!indexedDataSet()) {
            state.SkipWithError("the data set has no search index");
            return false;
        }
        const QByteArray path = QFile::encodeName(databasePath(benchDataFolder()));
        if (sqlite->open(path.constData(), &db, SqliteOpenReadOnly, nullptr) != 0) {
            state.SkipWithError("cannot open the data set");
            return false;
        }
        return true;
    }

    void before(const QString &) {}
    void key(const QString &typed)
    {
        const QStringList words = SearchText::words(typed);
        rows = 0;
        if (words.isEmpty())
            return;
        const QByteArray query = SearchText::ftsQuery(words).toUtf8();
        void *stmt = nullptr;
        sqlite->prepare(db, "SELECT rowid FROM tasks_fts WHERE tasks_fts MATCH ?", -1, &stmt, nullptr);
        sqlite->bindText(stmt, 1, query.constData(), int(query.size()), SqliteTransient);
        int rc;
        while ((rc = sqlite->step(stmt)) == SqliteRow)
            ++rows;
        sqlite->finalize(stmt);
        if (rc != SqliteDone)
            rows = -1;
    }
    int hits() const { return rows; }
    bool wrong() const { return rows < 0; }
};

// The results window's groups of the task file for the words: tasks and archive, at most
// 200 hits each with their lines of context, each task marked when the list leaves it out.
struct TaskGroupsTyping
{
    FixedClock clock;
    TaskStore store{clock};
    int found = 0;

    bool open(benchmark::State &state) { return openStore(state, store, benchDataFolder()); }

    void before(const QString &) {}
    void key(const QString &typed)
    {
        const QList<SearchGroup> groups = TaskIndex::search(store, SearchText::words(typed), 200);
        found = 0;
        for (const SearchGroup &g : groups)
            found += int(g.hits.size());
    }
    int hits() const { return found; }
    bool wrong() const { return false; }
};

// One keystroke: the typed text's last character, typed after the others.
template <typename Typing>
void keystroke(benchmark::State &state, const QString &typed)
{
    Typing typing;
    if (!typing.open(state))
        return;
    const QString earlier = typed.chopped(1);
    for (auto _ : state) {
        state.PauseTiming();
        typing.before(earlier);
        state.ResumeTiming();
        typing.key(typed);
    }
    if (typing.wrong())
        state.SkipWithError("the keystroke failed");
    state.counters["hits"] = typing.hits();
    if constexpr (requires { typing.addCounters(state); })
        typing.addCounters(state);
}

// The whole word typed from an empty field, one keystroke after the other: the time reported
// is the median keystroke.
template <typename Typing>
void word(benchmark::State &state, const QString &typed)
{
    Typing typing;
    if (!typing.open(state))
        return;
    std::vector<double> slowest;
    std::vector<double> cpuMedians;
    for (auto _ : state) {
        typing.before({});
        std::vector<double> seconds;
        std::vector<double> cpuSeconds;
        for (int n = 1; n <= typed.size(); ++n) {
            const double cpuStart = threadCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            typing.key(typed.left(n));
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            cpuSeconds.push_back(threadCpuSeconds() - cpuStart);
        }
        state.SetIterationTime(median(seconds));
        slowest.push_back(*std::max_element(seconds.begin(), seconds.end()));
        cpuMedians.push_back(median(cpuSeconds));
    }
    if (typing.wrong())
        state.SkipWithError("the keystroke failed");
    state.counters["keystrokes"] = double(typed.size());
    state.counters["max_ms"] = median(slowest) * 1000.0;
    // The same median in the processor time of the thread: what the keystroke costs on a
    // machine with nothing else to do (all of it runs on this thread).
    state.counters["cpu_ms"] = median(cpuMedians) * 1000.0;
    state.counters["hits"] = typing.hits();
    if constexpr (requires { typing.addCounters(state); })
        typing.addCounters(state);
}

// Each kind's keystrokes of one typed text, then its word, so that they run close together
// on the same machine.
const bool keystrokesRegistered = [] {
    const auto quoted = [](const char *name, const QString &text) {
        return std::string(name) + "/\"" + text.toStdString() + '"';
    };
    for (const char *utf8 : Typed) {
        const QString typed = QString::fromUtf8(utf8);
        const auto add = [&](const char *keyName, const char *wordName, auto keyFn, auto wordFn) {
            for (int n = 1; n <= typed.size(); ++n) {
                const QString prefix = typed.left(n);
                benchmark::RegisterBenchmark(quoted(keyName, prefix).c_str(),
                                             [prefix, keyFn](benchmark::State &s) { keyFn(s, prefix); })
                    ->Unit(benchmark::kMillisecond)
                    ->ComputeStatistics("min", fastest);
            }
            benchmark::RegisterBenchmark(quoted(wordName, typed).c_str(),
                                         [typed, wordFn](benchmark::State &s) { wordFn(s, typed); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->ComputeStatistics("min", fastest);
        };
        add("BM_GridFilterKeystroke", "BM_GridFilterWord", keystroke<GridTyping>, word<GridTyping>);
        add("BM_FtsStepKeystroke", "BM_FtsStepWord", keystroke<FtsTyping>, word<FtsTyping>);
        add("BM_TaskGroupsKeystroke", "BM_TaskGroupsWord", keystroke<TaskGroupsTyping>, word<TaskGroupsTyping>);
    }
    return true;
}();

// --- Building the index -------------------------------------------------------------------

// The index of an existing file built from its rows, each round in one transaction, on a
// copy of the data set: 0, the program's (Schema::rebuildIndex, on the store's connection);
// 1, a plain external-content index of SQLite over `tasks` with the same columns and options
// rebuilt by its 'rebuild' command, on a connection set up as the store sets up its own; 2,
// the same with SQLite's default settings.
void BM_TaskIndexBuild(benchmark::State &state)
{
    const int kind = int(state.range(0));
    static const char *labels[] = {"program's index", "plain FTS5, store's settings", "plain FTS5, SQLite defaults"};
    state.SetLabel(labels[kind]);
    FileCopy copy;
    if (!copy.make(state))
        return;
    if (kind == 0) {
        FixedClock clock;
        TaskStore store(clock);
        store.setProgramFolder(copy.folder);
        try {
            store.openStore();
            QSqlDatabase db = store.database();
            for (auto _ : state)
                Schema::rebuildIndex(db);
        } catch (const StoreError &e) {
            state.SkipWithError(e.message().toStdString().c_str());
        }
        return;
    }
    const Sqlite *sqlite = Sqlite::get();
    if (!sqlite) {
        state.SkipWithError("libsqlite3.so.0 not found");
        return;
    }
    void *db = nullptr;
    const QByteArray path = QFile::encodeName(copy.path);
    if (sqlite->open(path.constData(), &db, SqliteOpenReadWrite, nullptr) != 0) {
        state.SkipWithError("cannot open the copy");
        return;
    }
    bool ok = runSql(state, sqlite, db,
                     "CREATE VIRTUAL TABLE plain_fts USING fts5(TASK, COMMENT, PROJECT, DOERKEY, content='tasks', "
                     "tokenize='unicode61 remove_diacritics 0', detail=none, columnsize=0)");
    if (ok && kind == 1) {
        for (const char *pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA cache_size = -512"})
            ok = ok && runSql(state, sqlite, db, pragma);
    }
    for (auto _ : state) {
        if (!ok || !runSql(state, sqlite, db, "BEGIN")
            || !runSql(state, sqlite, db, "INSERT INTO plain_fts (plain_fts) VALUES ('rebuild')")
            || !runSql(state, sqlite, db, "COMMIT"))
            break;
    }
    sqlite->close(db);
}
BENCHMARK(BM_TaskIndexBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// --- The file's size ----------------------------------------------------------------------

// The task file of the data set compacted (VACUUM) with the index and the archive, and
// compacted without them: their share of the file. The time is the compaction of the file
// with them.
void BM_TaskFileGrowth(benchmark::State &state)
{
    const Sqlite *sqlite = Sqlite::get();
    if (!sqlite) {
        state.SkipWithError("libsqlite3.so.0 not found");
        return;
    }
    FileCopy with;
    FileCopy without;
    if (!with.make(state) || !without.make(state))
        return;
    const auto compacted = [&](const FileCopy &copy, const QList<QByteArray> &first, bool measured) -> qint64 {
        void *db = nullptr;
        const QByteArray path = QFile::encodeName(copy.path);
        if (sqlite->open(path.constData(), &db, SqliteOpenReadWrite, nullptr) != 0) {
            state.SkipWithError("cannot open the copy");
            return -1;
        }
        // The file alone, without a write-ahead log beside it.
        bool ok = runSql(state, sqlite, db, "PRAGMA journal_mode = DELETE");
        for (const QByteArray &sql : first)
            ok = ok && runSql(state, sqlite, db, sql);
        if (measured) {
            for (auto _ : state) {
                if (!ok || !runSql(state, sqlite, db, "VACUUM"))
                    break;
            }
        } else {
            ok = ok && runSql(state, sqlite, db, "VACUUM");
        }
        sqlite->close(db);
        return ok ? QFileInfo(copy.path).size() : -1;
    };
    const qint64 plainSize = compacted(without,
                                       {"DROP TRIGGER tasks_fts_insert", "DROP TRIGGER tasks_fts_delete",
                                        "DROP TRIGGER tasks_fts_update", "DROP TABLE tasks_fts",
                                        "DROP VIEW tasks_fts_text", "DROP TABLE archive"},
                                       false);
    if (plainSize < 0)
        return;
    const qint64 fullSize = compacted(with, {}, true);
    if (fullSize < 0)
        return;
    state.counters["without_bytes"] = double(plainSize);
    state.counters["with_bytes"] = double(fullSize);
    state.counters["growth_bytes"] = double(fullSize - plainSize);
    state.counters["growth_pct"] = 100.0 * double(fullSize - plainSize) / double(plainSize);
}
BENCHMARK(BM_TaskFileGrowth)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
