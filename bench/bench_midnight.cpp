// A program left running for a month: the frame on a copy of the twenty-years task file,
// through the last month of it, its clock running a thousand times as fast as the wall clock (each 2-second tick moves it on by
// 2,000 seconds), with every part of the midnight work switched on (time marks, yesterday's
// forgotten tasks delayed, open tasks of the last three days moved to today). The resident
// size and the heap in use after the second day and after the thirtieth tell whether
// anything grows by the day.

#include "benchdata.h"

#include "app/frame.h"
#include "app/frameview.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "taskops/taskcommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>

#include <malloc.h>
#include <unistd.h>

namespace {

class SettableClock final : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
};

// Answers every question with yes and shows nothing.
class SilentPrompter final : public Prompter
{
public:
    bool confirm(const QString &) override { return true; }
    void inform(const QString &) override {}
    void error(const QString &) override { ++errors; }
    int errors = 0;
};

// A main window with no widgets: the frame's own work is what is measured.
class NoView final : public FrameView
{
public:
    void maximizeWithCalendarOn(const QDate &) override {}
    void setBusyCursor(bool) override {}
    void assignShortcuts() override {}
    void applySettingsToMenus(const Settings &) override {}
    void restoreViewState(const IniFile &) override {}
    void showFirstNotebookPage() override {}
    void checkOrderItem(int) override {}
    void checkViewItem(ViewMode) override {}
    void checkHideItems(const HideFlags &) override {}
    void colourGrid(const Settings &) override {}
    void loadDayLog() override {}
    void registerHotkeys() override {}
    void showBottomPanel(bool) override {}
    void applyLanguage(int) override {}
    void startTimer() override {}
    void stopTimer() override {}
    void saveViewState(IniFile &) override {}
    void saveDayLog() override {}
    bool modalWindowOpen() const override { return false; }
    void showMissedReminders(const std::vector<MissedReminder> &) override {}
    bool openTask(qint64) override { return true; }
};

double residentMB()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_MonthOfMidnights(benchmark::State &state)
{
    constexpr int kDays = 30;
    constexpr int kTickSeconds = 2 * 1000; // the 2-second timer at a thousand times
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QDir(folder).mkpath(QStringLiteral("Data"));
        if (!QFile::copy(benchDataFolder() + QStringLiteral("Data/vexilor.db"),
                         folder + QStringLiteral("Data/vexilor.db"))) {
            state.SkipWithError("cannot copy the data set");
            return;
        }
        QFile ini(folder + QStringLiteral("vexilor.ini"));
        if (!ini.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write vexilor.ini");
            return;
        }
        ini.write("[General]\nfInsertTimeMarks=1\nfMuteExpiredTasks=1\nfShiftMutedTasks=1\n"
                  "[Interface]\nfTimeMark0900=1\nfTimeMark1200=1\nfTimeMark1500=1\nfTimeMark1800=1\n");
        ini.close();

        SettableClock clock;
        // The month runs through the data set's last month, whose days carry their tasks as
        // a planned month does: each midnight finds yesterday's forgotten tasks to delay and
        // move on, more of them every day.
        QDateTime now(BenchLastDay.addDays(-kDays), QTime(9, 0));
        clock.set(now);
        SilentPrompter prompter;
        NoView view;
        double afterDay2 = 0, heapAfterDay2 = 0;
        {
            Frame frame(folder, clock, prompter, view);
            frame.create();
            frame.firstShow();
            state.ResumeTiming();
            const QDate first = now.date();
            for (int day = 1; day <= kDays; ++day) {
                const QDateTime end(first.addDays(day), QTime(0, 0));
                // The day ends with its last tick before midnight.
                while (now.addSecs(kTickSeconds) < end) {
                    now = now.addSecs(kTickSeconds);
                    clock.set(now);
                    frame.tick();
                    QCoreApplication::processEvents();
                }
                if (qEnvironmentVariableIsSet("VEX_TRACE_DAYS"))
                    fprintf(stderr, "day %d rss %.2f heap %.2f steps %d rows %lld\n", day, residentMB(), heapMB(),
                            frame.taskCommands().history().count(), (long long)frame.taskCommands().historyRows());
                if (day == 2) {
                    afterDay2 = residentMB();
                    heapAfterDay2 = heapMB();
                }
            }
            state.PauseTiming();
            state.counters["rss_day2_MB"] = afterDay2;
            state.counters["rss_day30_MB"] = residentMB();
            state.counters["heap_day2_MB"] = heapAfterDay2;
            state.counters["heap_day30_MB"] = heapMB();
            state.counters["history_steps"] = frame.taskCommands().history().count();
            state.counters["tick_errors"] = prompter.errors;
            frame.close();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MonthOfMidnights)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
