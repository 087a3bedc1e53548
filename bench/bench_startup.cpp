// Start-up: the main window built as the program builds it, shown, painted once, closed and
// destroyed, on the twenty-years task file and on an empty program folder, beside a bare
// QMainWindow in the same run.

#include "benchdata.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

// The program's files (sounds, language files, help) beside the program in the build tree.
QString resourceFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../VexilorPro"))
           + QLatin1Char('/');
}

// One start of the program on folder, to its first paint, and its end. False when it did not
// paint.
bool startAndEnd(const QString &folder)
{
    SystemClock clock;
    Platform platform = makePlatform();
    MainWindow window(folder, clock, platform);
    window.frame().setResourceFolder(resourceFolder());
    window.create();
    FirstPaintWatcher painted(window);
    window.show();
    const bool ok = painted.wait();
    window.frame().close();
    return ok;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// A program folder holding a copy of the twenty-years task file; started once before the
// measured starts, so that they are ordinary starts and not the first of a day.
void BM_StartUp(benchmark::State &state)
{
    const bool withData = state.range(0) == 1;
    state.SetLabel(withData ? "twenty-years data" : "empty program folder");
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (withData) {
        QDir(folder).mkpath(QStringLiteral("Data"));
        if (!QFile::copy(benchDataFolder() + QStringLiteral("Data/vexilor.db"),
                         folder + QStringLiteral("Data/vexilor.db"))) {
            state.SkipWithError("cannot copy the data set");
            return;
        }
    }
    startAndEnd(folder);
    if (!withData) {
        // Every measured start finds the folder as empty as the first did.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    size_t kept = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        if (!startAndEnd(folder)) {
            state.SkipWithError("the window was never painted");
            break;
        }
        kept = heapInUse() - before;
        if (!withData) {
            state.PauseTiming();
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            state.ResumeTiming();
        }
    }
    state.counters["heap_left_kB"] = double(kept) / 1024.0;
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: a bare QMainWindow shown, painted once and destroyed.
void BM_StartUpBareWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.resize(800, 546);
        FirstPaintWatcher painted(window);
        window.show();
        if (!painted.wait()) {
            state.SkipWithError("the window was never painted");
            break;
        }
    }
}
BENCHMARK(BM_StartUpBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole program as a user starts it: a new process, shown, painted once, ended as on
// SIGTERM (VEX_QUIT_WHEN_SHOWN), on the twenty-years data (1) or an empty folder (0), and the
// bare Qt program doing the same (2). The program runs from a folder of its own, which is
// its program folder.
void BM_ProcessStartUp(benchmark::State &state)
{
    const int kind = int(state.range(0));
    static const char *labels[] = {"program, empty program folder", "program, twenty-years data",
                                   "bare QMainWindow program"};
    state.SetLabel(labels[kind]);
    const QString built = QCoreApplication::applicationDirPath();
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QString program = built + QStringLiteral("/vexbarewindow");
    if (kind != 2) {
        program = folder + QStringLiteral("vexilor");
        const QByteArray from = QFile::encodeName(resourceFolder() + QStringLiteral("vexilor"));
        if (::link(from.constData(), QFile::encodeName(program).constData()) != 0
            && !QFile::copy(resourceFolder() + QStringLiteral("vexilor"), program)) {
            state.SkipWithError("cannot place the program");
            return;
        }
    }
    if (kind == 1) {
        QDir(folder).mkpath(QStringLiteral("Data"));
        if (!QFile::copy(benchDataFolder() + QStringLiteral("Data/vexilor.db"),
                         folder + QStringLiteral("Data/vexilor.db"))) {
            state.SkipWithError("cannot copy the data set");
            return;
        }
    }
    // Starts what (the program, or the peak size reporter running it) as a run is started and
    // waits for its end.
    const auto start = [&](QProcess &process, const QString &what, const QStringList &arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEX_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(what, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0;
    };
    const auto run = [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        return start(process, program, {});
    };
    // The largest resident size of one run, in MB (0 when unknown).
    const auto peakOfRun = [&] {
        QProcess process;
        if (!start(process, built + QStringLiteral("/vexpeakrss"), {program}))
            return 0.0;
        // The reporter's line is the last one (the program itself writes nothing there).
        return process.readAllStandardOutput().trimmed().split('\n').last().toDouble() / 1024.0;
    };
    const auto emptyFolder = [&] {
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (name != QLatin1String("vexilor") && !QFileInfo(folder + name).isDir())
                QFile::remove(folder + name);
            else if (name != QLatin1String("vexilor"))
                QDir(folder + name).removeRecursively();
        }
    };
    if (!run()) { // the day's first start is not what is measured
        state.SkipWithError("the program failed");
        return;
    }
    for (auto _ : state) {
        if (kind == 0) {
            state.PauseTiming();
            emptyFolder();
            state.ResumeTiming();
        }
        if (!run()) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    // The largest resident size of the process, the median of three runs outside the timing.
    std::vector<double> peaksMB;
    for (int i = 0; i < 3; ++i) {
        if (kind == 0)
            emptyFolder();
        peaksMB.push_back(peakOfRun());
    }
    std::sort(peaksMB.begin(), peaksMB.end());
    state.counters["peak_MB"] = peaksMB[1];
}
BENCHMARK(BM_ProcessStartUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
