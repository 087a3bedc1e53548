// The daily analysis: a 5,000-event calendar and a 5,000-contact notebook, built in memory,
// analysed against the twenty-years task file with the task list open in Detail View: as
// the first run of a day does it (one task command each), and the analysis alone. The
// reminders one run inserts are taken out again between the runs, outside the timing.

#include "benchdata.h"

#include "analysis/dailyanalysis.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/nodetree.h"
#include "platform/clock.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "taskops/taskcommands.h"
#include "tasklist/taskquery.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>

namespace {

constexpr int NotebookNodes = 5000;

class DayClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime(BenchLastDay, QTime(6, 45)); }
};

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yy"));
}

// A random day within the years before and after the data set's last day.
QDate randomDay(std::mt19937 &rng, int spanYears)
{
    return BenchLastDay.addDays(int(rng() % unsigned(365 * spanYears)) - 365 * spanYears / 2);
}

// Nodes in groups of up to twenty children under a group node, the rest top-level.
TreeNode *addNode(NodeTree &tree, std::mt19937 &rng, TreeNode *&group, int &groupLeft,
                  const std::function<void(TreeNode *)> &makeGroup)
{
    if (groupLeft == 0 && rng() % 10 == 0) {
        tree.setFocusedNode(nullptr);
        group = AddNodeTo(tree, 0);
        makeGroup(group);
        groupLeft = 1 + int(rng() % 20);
    }
    TreeNode *parent = groupLeft > 0 ? group : nullptr;
    if (groupLeft > 0)
        --groupLeft;
    tree.setFocusedNode(parent);
    return AddNodeTo(tree, parent ? 3 : 0);
}

// Events of every type in the mix a used calendar has; one in two hundred carries a date
// that is no date.
void buildCalendar(NodeTree &tree)
{
    std::mt19937 rng(7);
    TreeNode *group = nullptr;
    int groupLeft = 0;
    const auto makeGroup = [&](TreeNode *node) {
        auto *e = node->payloadAs<CalendarNode>();
        e->type = 1;
        e->event = QStringLiteral("Group %1").arg(rng() % 1000);
        e->eventDate = dateText(randomDay(rng, 2));
    };
    for (int n = 0; n < NotebookNodes; ++n) {
        TreeNode *node = addNode(tree, rng, group, groupLeft, makeGroup);
        auto *e = node->payloadAs<CalendarNode>();
        const unsigned pick = rng() % 100;
        e->type = pick < 20 ? 2 : pick < 50 ? 3 : pick < 75 ? 4 : pick < 92 ? 5 : pick < 96 ? 6 : 7;
        e->weekdays = quint8(rng() % 128);
        e->eventDate = rng() % 200 == 0 ? QStringLiteral("31.02.26") : dateText(randomDay(rng, 10));
        e->eventTime = rng() % 4 == 0 ? QString()
                                      : QStringLiteral("%1:%2").arg(rng() % 24, 2, 10, QLatin1Char('0'))
                                            .arg(rng() % 4 * 15, 2, 10, QLatin1Char('0'));
        e->event = QStringLiteral("Event %1: meeting about the quarterly report").arg(n);
        e->note = QStringLiteral("Room 4, bring the papers.");
    }
    tree.setFocusedNode(nullptr);
}

// Contacts with a birthday each (some years ago), a name day for one in three and a special
// day for one in ten.
void buildContacts(NodeTree &tree)
{
    std::mt19937 rng(11);
    TreeNode *group = nullptr;
    int groupLeft = 0;
    const auto makeGroup = [&](TreeNode *node) {
        auto *c = node->payloadAs<ContactNode>();
        c->type = 4;
        c->official = QStringLiteral("Company %1").arg(rng() % 1000);
    };
    for (int n = 0; n < NotebookNodes; ++n) {
        TreeNode *node = addNode(tree, rng, group, groupLeft, makeGroup);
        auto *c = node->payloadAs<ContactNode>();
        c->type = int(rng() % 4);
        c->official = QStringLiteral("Contact %1 Petrova-Smith").arg(n);
        c->phone1 = QStringLiteral("+389 2 %1").arg(rng() % 1000000);
        c->birthday = rng() % 200 == 0 ? QStringLiteral("30.02.80")
                                       : dateText(BenchLastDay.addDays(-int(rng() % (365 * 60))));
        if (rng() % 3 == 0)
            c->nameDay = dateText(randomDay(rng, 2));
        if (rng() % 10 == 0)
            c->specialDay = dateText(randomDay(rng, 20));
    }
    tree.setFocusedNode(nullptr);
}

// Runs analysis on the twenty years once per iteration: with frame 1 as the task command
// of the first run (one transaction with the row journal, then the list reread); with
// frame 0 the analysis alone inside a plain transaction that is rolled back untimed.
void runAnalysis(benchmark::State &state, const std::function<AnalysisReport(TaskStore &)> &analysis)
{
    DayClock clock;
    TaskStore store(clock);
    store.setProgramFolder(benchDataFolder());
    try {
        store.openStore();
    } catch (const StoreError &e) {
        state.SkipWithError(qPrintable(e.message()));
        return;
    }
    TaskList &list = store.tasksQ();
    list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
    list.open();
    list.last();
    TaskCommands commands(store);
    const qint64 lastRow = store.selectRows(QStringLiteral("select * from tasks order by rowid desc limit 1"))
                               .front().rowid;
    const bool frame = state.range(0) != 0;

    AnalysisReport report;
    for (auto _ : state) {
        store.activeRange().set(BenchLastDay, BenchLastDay.addDays(1));
        if (frame) {
            commands.run(QStringLiteral("Analysis"), {}, [&](TaskStore &s, const TaskContext &) {
                report = analysis(s);
                return SelectionAfter{};
            });
            state.PauseTiming();
            store.runStatement(QStringLiteral("delete from tasks where rowid > %1").arg(lastRow));
            commands.clearHistory();
        } else {
            store.database().transaction();
            report = analysis(store);
            state.PauseTiming();
            store.database().rollback();
        }
        list.refresh();
        state.ResumeTiming();
    }
    state.counters["reminders"] = report.reminders;
    state.counters["skipped"] = report.skippedDates;
    state.counters["rows"] = list.count();
}

void BM_AnalyzeCalendar(benchmark::State &state)
{
    NodeTree calendar(NotebookKind::Calendar);
    buildCalendar(calendar);
    runAnalysis(state, [&calendar](TaskStore &store) { return analyzeCalendar(store, calendar); });
}
BENCHMARK(BM_AnalyzeCalendar)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AnalyzeContacts(benchmark::State &state)
{
    NodeTree contacts(NotebookKind::Contact);
    buildContacts(contacts);
    runAnalysis(state, [&contacts](TaskStore &store) { return analyzeContacts(store, contacts, 1); });
}
BENCHMARK(BM_AnalyzeContacts)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
