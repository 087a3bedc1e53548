// Notebook trees: loading, saving and freeing a 100,000-node notebook, each beside its
// floor in the same run (the same file read into memory with one QFile::readAll or into a
// buffer that stays, the same bytes written with one write, as many bare nodes freed one by
// one), and copy+paste of a 10,000-node subtree through a clipboard in memory.

#include "common/atomicfile.h"
#include "common/vexerror.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/treefile.h"
#include "notebooks/treefilereader.h"
#include "notebooks/treefilewriter.h"
#include "platform/dummy/dummyclipboard.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int NotebookNodes = 100000;
constexpr int SubtreeNodes = 10000;
constexpr int MaxDepth = 8;

// Texts of the length and mix a links notebook has: short names (some Cyrillic), web
// addresses, now and then a hotkey, parameters, a folder, a date and a note of a line or
// two.
void fillLink(LinkNode &link, std::mt19937 &rng, int n)
{
    static const char *const words[] = {"project", "report", "budget", "travel", "news", "docs",
                                        "server", "backup", "photos", "music", "mail", "tickets"};
    static const char16_t *const cyrillic[] = {u"\u041f\u0440\u043e\u0435\u043a\u0442", u"\u041e\u0442\u0447\u0451\u0442",
                                               u"\u041f\u043e\u0447\u0442\u0430", u"\u041d\u043e\u0432\u043e\u0441\u0442\u0438"};
    auto word = [&] { return QString::fromLatin1(words[rng() % 12]); };
    link.name = (rng() % 5 == 0 ? QString::fromUtf16(cyrillic[rng() % 4]) : word()) + QLatin1Char(' ') + word()
                + QLatin1Char(' ') + QString::number(n);
    link.url = QStringLiteral("https://www.%1.example.org/%2/%3?id=%4").arg(word(), word(), word()).arg(n);
    if (rng() % 10 == 0)
        link.hotKey = QStringLiteral("Ctrl+Alt+%1").arg(QChar(u'A' + char16_t(rng() % 26)));
    if (rng() % 4 == 0)
        link.params = QStringLiteral("--open %1").arg(word());
    if (rng() % 4 == 0)
        link.dir = QStringLiteral("/home/user/%1/%2").arg(word(), word());
    link.type = int(rng() % 7);
    link.accessDate = QStringLiteral("%1.%2.25").arg(1 + rng() % 28, 2, 10, QLatin1Char('0')).arg(1 + rng() % 12, 2, 10, QLatin1Char('0'));
    if (rng() % 2 == 0)
        link.note = QStringLiteral("Checked for the %1 %2 list.\r\nAsk about the %3.").arg(word(), word(), word());
}

// A links notebook of count nodes, no deeper than MaxDepth levels.
void buildNotebook(NodeTree &tree, int count, unsigned variant)
{
    std::mt19937 rng(variant);
    std::vector<std::pair<TreeNode *, int>> parents; // node, depth
    for (int n = 0; n < count; ++n) {
        TreeNode *parent = nullptr;
        int depth = 1;
        // Mostly near the last nodes made, sometimes a new top-level group.
        if (!parents.empty() && rng() % 20 != 0) {
            const size_t window = std::min<size_t>(parents.size(), 50);
            const auto &[p, d] = parents[parents.size() - 1 - rng() % window];
            parent = p;
            depth = d + 1;
        }
        tree.setFocusedNode(parent);
        TreeNode *node = AddNodeTo(tree, parent ? 3 : 0);
        fillLink(*node->payloadAs<LinkNode>(), rng, n);
        if (rng() % 3 == 0)
            node->setState(NodeState::Expanded, true);
        if (depth < MaxDepth)
            parents.emplace_back(node, depth);
    }
    tree.setFocusedNode(nullptr);
}

struct NotebookFile
{
    NotebookFile()
    {
        NodeTree tree(NotebookKind::Link);
        buildNotebook(tree, NotebookNodes, 4);
        path = dir.filePath(QStringLiteral("bookmarks.go"));
        try {
            TreeFile::save(tree, path);
        } catch (const FileError &e) {
            qFatal("%s", qPrintable(e.message()));
        }
        bytes = TreeFileWriter::writeTree(*tree.root());
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};

NotebookFile &notebookFile()
{
    static NotebookFile file;
    return file;
}

void BM_TreeLoadFile(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    NodeTree tree(NotebookKind::Link);
    int nodes = 0;
    for (auto _ : state) {
        const TreeFile::LoadResult result = TreeFile::load(tree, file.path);
        if (result.status != TreeFile::LoadStatus::Loaded)
            state.SkipWithError("load failed");
        // At start-up the tree holds one blank node: freeing the last load's nodes is
        // not part of a load.
        state.PauseTiming();
        nodes = tree.nodeCount();
        tree.replaceContent({});
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["bytes"] = double(file.bytes.size());
}
BENCHMARK(BM_TreeLoadFile)->Unit(benchmark::kMillisecond);

void BM_TreeSaveFile(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    NodeTree tree(NotebookKind::Link);
    TreeFile::load(tree, file.path);
    const QString path = file.dir.filePath(QStringLiteral("saved.go"));
    for (auto _ : state) {
        // A save over the same bytes keeps the old file (BM_TreeSaveUnchanged): here each
        // save writes a file anew.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        try {
            TreeFile::save(tree, path);
        } catch (const FileError &) {
            state.SkipWithError("save failed");
        }
    }
    state.counters["nodes"] = tree.nodeCount();
}
BENCHMARK(BM_TreeSaveFile)->Unit(benchmark::kMillisecond);

// Saving a notebook that has not changed since it was loaded, as the end of a run does: the
// bytes are written and compared with the file's, and the file is kept.
void BM_TreeSaveUnchanged(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    NodeTree tree(NotebookKind::Link);
    TreeFile::load(tree, file.path);
    for (auto _ : state) {
        try {
            TreeFile::save(tree, file.path);
        } catch (const FileError &) {
            state.SkipWithError("save failed");
        }
    }
}
BENCHMARK(BM_TreeSaveUnchanged)->Unit(benchmark::kMillisecond);

// The parts without the file system: parsing and building nodes, and writing the bytes.
//
// NOTE: everything a parse made is freed while the timing is paused, the result vector
// included: freeing its buffer inside the timing made glibc merge all the small blocks the
// paused free had left in its fast bins, and so charged the reading with most of a free.
void BM_TreeReadBytes(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    for (auto _ : state) {
        auto result = std::make_unique<TreeFileReader::Result>(TreeFileReader::readTree(file.bytes, NotebookKind::Link));
        benchmark::DoNotOptimize(result->nodes.data());
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TreeReadBytes)->Unit(benchmark::kMillisecond);

// Freeing a loaded 100,000-node notebook as a load does (what a load replaces, and the end
// of the run), beside its floor: freeing as many bare nodes (no payload, no children) one
// by one.
void BM_TreeFree(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    NodeTree tree(NotebookKind::Link);
    for (auto _ : state) {
        state.PauseTiming();
        TreeFile::load(tree, file.path);
        state.ResumeTiming();
        tree.replaceContent({});
    }
}
BENCHMARK(BM_TreeFree)->Unit(benchmark::kMillisecond);

void BM_TreeFreeFloor(benchmark::State &state)
{
    std::vector<std::unique_ptr<TreeNode>> nodes(NotebookNodes);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto &node : nodes)
            node = std::make_unique<TreeNode>(nullptr);
        state.ResumeTiming();
        for (auto &node : nodes)
            node.reset();
    }
}
BENCHMARK(BM_TreeFreeFloor)->Unit(benchmark::kMillisecond);

// Writing the bytes as a save does, into a sink that only counts them.
void BM_TreeWriteBytes(benchmark::State &state)
{
    struct CountingSink final : TreeFileSink
    {
        void write(QByteArrayView bytes) override { written += bytes.size(); }
        void overwrite(qint64, QByteArrayView) override { ++overwrites; }
        qint64 written = 0;
        int overwrites = 0;
    };
    NotebookFile &file = notebookFile();
    NodeTree tree(NotebookKind::Link);
    TreeFile::load(tree, file.path);
    CountingSink sink;
    for (auto _ : state) {
        sink.written = 0;
        sink.overwrites = 0;
        TreeFileWriter::writeTree(*tree.root(), sink, TreeFileReader::MaxDepth);
        if (sink.written != file.bytes.size())
            state.SkipWithError("wrong size");
    }
    state.counters["overwrites"] = sink.overwrites;
}
BENCHMARK(BM_TreeWriteBytes)->Unit(benchmark::kMillisecond);

// The floors: the same file into memory with one read, and the same bytes written to a
// file with one write, replacing it as a save does (with its sync to disk).
void BM_TreeFileReadAll(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    for (auto _ : state) {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        const QByteArray bytes = in.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_TreeFileReadAll)->Unit(benchmark::kMillisecond);

// The copy alone: the same file read into a buffer that stays, so that no new memory is
// touched. (A readAll of 19 MB gets fresh pages from the system whenever the C library
// serves it by mmap(), which depends on what the process freed before.)
void BM_TreeFileReadInto(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    QByteArray buffer(file.bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || in.read(buffer.data(), buffer.size()) != buffer.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_TreeFileReadInto)->Unit(benchmark::kMillisecond);

void BM_TreeFileWriteAll(benchmark::State &state)
{
    NotebookFile &file = notebookFile();
    const QString path = file.dir.filePath(QStringLiteral("written.go"));
    for (auto _ : state) {
        try {
            writeFileAtomically(path, file.bytes);
        } catch (const FileError &) {
            state.SkipWithError("write failed");
        }
    }
}
BENCHMARK(BM_TreeFileWriteAll)->Unit(benchmark::kMillisecond);

// Copy (Ctrl+C) of a 10,000-node subtree and paste (Ctrl+V) under another node, through
// a clipboard in memory; the pasted copy is deleted again outside the timing, and the
// history that keeps it for undo is forgotten.
void BM_TreeCopyPasteSubtree(benchmark::State &state)
{
    NodeTree tree(NotebookKind::Link);
    buildNotebook(tree, SubtreeNodes, 7);
    // Gather the 10,000 nodes under one group node: the subtree to copy.
    for (const auto &top : tree.root()->children())
        top->setState(NodeState::Selected, true);
    TreeNode *root = AddNodeTo(tree, 1);
    dropNodes(tree, root, AttachMode::AddChild, tree, DropEffect::Move);
    TreeNode *target = AddNodeTo(tree, 0);
    tree.clearSelection();
    root->setState(NodeState::Selected, true);

    DummyClipboard clipboard;
    for (auto _ : state) {
        CopyNode(tree, clipboard);
        tree.setFocusedNode(target);
        try {
            PasteNode(tree, clipboard);
        } catch (const VexError &) {
            state.SkipWithError("paste failed");
        }
        state.PauseTiming();
        tree.clearSelection();
        target->child(0)->setState(NodeState::Selected, true);
        DelNode(tree);
        tree.clearHistory();
        root->setState(NodeState::Selected, true);
        state.ResumeTiming();
    }
    state.counters["subtree_nodes"] = 1 + SubtreeNodes;
}
BENCHMARK(BM_TreeCopyPasteSubtree)->Unit(benchmark::kMillisecond);

} // namespace
