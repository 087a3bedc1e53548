// The results window's own share of a keystroke: taking the groups a search over everything
// gives at most (nine places, each cut at 200 hits) as its lines, and painting the window
// with the lines in view. The searches themselves are measured beside their indexes.

#include "ui/searchwindow.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int Places = 9;
constexpr int HitsPerPlace = 200;

// Hits of the size the places give: a context line of about a hundred characters with two
// matched words, a moment, now and then a task the list leaves out.
QList<SearchGroup> fullGroups()
{
    QList<SearchGroup> groups;
    const QDateTime start(QDate(2006, 1, 1), QTime(8, 0));
    for (int g = 0; g < Places; ++g) {
        SearchGroup group;
        group.title = QStringLiteral("Place %1").arg(g + 1);
        group.truncated = true;
        for (int h = 0; h < HitsPerPlace; ++h) {
            SearchHit hit;
            hit.kind = g == 0 ? SearchHit::Kind::Task : SearchHit::Kind::Node;
            hit.context = QStringLiteral("...the quarterly report for the board, with the figures of %1 and "
                                         "the notes of the last meeting, is due ...").arg(h);
            hit.spans = {{15, 6}, {79, 5}};
            hit.when = start.addDays((h * 37) % 7300);
            hit.hiddenInList = g == 0 && h % 5 == 0;
            group.hits.append(hit);
        }
        groups.append(group);
    }
    return groups;
}

void BM_SearchWindowKeystroke(benchmark::State &state)
{
    const QList<SearchGroup> groups = fullGroups();
    SearchWindow window([&groups](const QStringList &) { return groups; });
    window.resize(640, 420);
    window.show();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    bool longer = false;
    for (auto _ : state) {
        window.setTyped(longer ? QStringLiteral("quarterly rep") : QStringLiteral("quarterly re"));
        longer = !longer;
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = double(Places * (HitsPerPlace + 1));
}
BENCHMARK(BM_SearchWindowKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
