// The search over notebooks, day logs and the message pad, on twenty years of them: a
// 100,000-node links notebook beside goals, contacts, calendar events and phrases of a few
// thousand nodes, 7,300 day logs of about 2 KB of RTF each and a full message pad (2,000
// lines).
//
// The results window searches on every keystroke (BM_OtherSearchKeystroke: every group, at
// most 200 hits each, contexts made); the indexes are built at the first search
// (BM_NotebookIndexBuild, BM_DayLogsFirstRead) and kept up to date afterwards
// (BM_DayLogsRefreshUnchanged when the window opens, BM_NodeEditThenSearch after a node
// changed). Counters: hits found, and the bytes each index keeps.

#include "searchdata.h"

#include "clock/messagepad.h"
#include "common/searchtext.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "search/daylogindex.h"
#include "search/othersearch.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int LinkNodes = 100000;
constexpr int DayLogs = 7300;
constexpr int PadLines = 2000;

struct SearchWorld
{
    SearchWorld()
    {
        program = dir.path() + QLatin1Char('/');
        fillSearchNotebook(set.tree(TreeId::Links), LinkNodes, 1);
        fillSearchNotebook(set.tree(TreeId::Goal), 3000, 2);
        fillSearchNotebook(set.tree(TreeId::Goal2), 1000, 3);
        fillSearchNotebook(set.tree(TreeId::Goal3), 500, 4);
        fillSearchNotebook(set.tree(TreeId::Contacts), 2000, 5);
        fillSearchNotebook(set.tree(TreeId::Calendar), 3000, 6);
        fillSearchNotebook(set.tree(TreeId::Phrases), 1000, 7);
        writeSearchDayLogs(logs(), QDate(2026, 12, 15), DayLogs, 8);
        pad.setLines(searchPadLines(PadLines, 9));
    }
    QString logs() const { return program + QStringLiteral("Logs/"); }

    QTemporaryDir dir;
    QString program;
    NotebookSet set;
    MessagePad pad;
};

SearchWorld &world()
{
    static SearchWorld w;
    return w;
}

// The search the main window keeps, built by a first search.
OtherSearch &search()
{
    static const std::unique_ptr<OtherSearch> s = [] {
        auto made = std::make_unique<OtherSearch>(world().set, world().program, world().pad);
        made->search(SearchText::words(QStringLiteral("a")));
        return made;
    }();
    return *s;
}

// What is typed: one letter (the most hits), a frequent word, a rare word, two words, a
// Cyrillic prefix with "е" for "ё", and a word no text holds.
QString typed(int which)
{
    switch (which) {
    case 0: return QStringLiteral("p");
    case 1: return searchWord(0);
    case 2: return searchWord(4000);
    case 3: return searchWord(1) + QLatin1Char(' ') + searchWord(30).left(3);
    case 4: return QStringLiteral("отчет");
    default: return QStringLiteral("zzqx");
    }
}

void BM_OtherSearchKeystroke(benchmark::State &state)
{
    OtherSearch &s = search();
    const QStringList words = SearchText::words(typed(int(state.range(0))));
    int hits = 0;
    bool truncated = false;
    for (auto _ : state) {
        const QList<SearchGroup> groups = s.search(words);
        hits = 0;
        truncated = false;
        for (const SearchGroup &group : groups) {
            hits += int(group.hits.size());
            truncated = truncated || group.truncated;
        }
        benchmark::DoNotOptimize(groups.constData());
    }
    state.SetLabel(typed(int(state.range(0))).toStdString());
    state.counters["hits_shown"] = hits;
    state.counters["truncated"] = truncated;
}
BENCHMARK(BM_OtherSearchKeystroke)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// A search of the links notebook alone, every hit counted (no limit), beside the shown one.
void BM_LinksSearchAllHits(benchmark::State &state)
{
    NotebookIndex &index = search().notebooks();
    const QStringList words = SearchText::words(typed(int(state.range(0))));
    qsizetype hits = 0;
    for (auto _ : state)
        hits = index.search(TreeId::Links, words, LinkNodes + 10, nullptr).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_LinksSearchAllHits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first search of the notebooks: every tree's index built.
void BM_NotebookIndexBuild(benchmark::State &state)
{
    SearchWorld &w = world();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto index = std::make_unique<NotebookIndex>(w.set);
        for (const TreeSpec &tree : TreeSpec::all())
            index->search(tree.id, SearchText::words(QStringLiteral("a")), 1, nullptr);
        bytes = index->memoryBytes();
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    state.counters["index_bytes"] = double(bytes);
    state.counters["bytes_per_node"] = double(bytes) / (LinkNodes + 10500);
}
BENCHMARK(BM_NotebookIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every log read and indexed, as the first search of a run does.
void BM_DayLogsFirstRead(benchmark::State &state)
{
    SearchWorld &w = world();
    std::size_t bytes = 0;
    for (auto _ : state) {
        DayLogIndex index(w.logs());
        if (index.refresh() != DayLogs)
            state.SkipWithError("not every log was read");
        bytes = index.memoryBytes();
    }
    state.counters["index_bytes"] = double(bytes);
    state.counters["logs"] = DayLogs;
}
BENCHMARK(BM_DayLogsFirstRead)->Unit(benchmark::kMillisecond)->Iterations(2);

// A refresh that finds nothing changed, as when the results window opens.
void BM_DayLogsRefreshUnchanged(benchmark::State &state)
{
    DayLogIndex &index = search().dayLogs();
    for (auto _ : state) {
        if (index.refresh() != 0)
            state.SkipWithError("a log was read again");
    }
}
BENCHMARK(BM_DayLogsRefreshUnchanged)->Unit(benchmark::kMillisecond);

// A node of the links notebook changed, then a keystroke's search: the index follows the
// change and merges its parts now and then.
void BM_NodeEditThenSearch(benchmark::State &state)
{
    OtherSearch &s = search();
    NodeTree &links = world().set.tree(TreeId::Links);
    const std::vector<TreeNode *> nodes = links.allNodes();
    std::mt19937 rng(11);
    const QStringList words = SearchText::words(typed(3));
    int n = 0;
    for (auto _ : state) {
        TreeNode *node = nodes[rng() % nodes.size()];
        auto payload = std::make_unique<LinkNode>(*node->payloadAs<LinkNode>());
        payload->name = searchWord(int(rng() % 6000)) + QStringLiteral(" edited ") + QString::number(++n);
        setNodePayload(links, node, std::move(payload));
        benchmark::DoNotOptimize(s.search(words).constData());
    }
    links.clearHistory();
}
BENCHMARK(BM_NodeEditThenSearch)->Unit(benchmark::kMillisecond);

} // namespace
