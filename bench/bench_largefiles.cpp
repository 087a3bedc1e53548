// Start-up with oversized files in the program folder, beside a start-up with ordinary ones:
// a settings file of 300,000 sections (4 MB, past the limit, so left unread), one just under
// the limit (1.9 MB, read and written back), and a message pad of 100 MB of ordinary lines.
// Each start runs on the twenty-years task file; the time measured is the main window built,
// shown and painted once; its shut-down is timed on its own (counter close_ms), and its
// writes are flushed to the disk before the next start.

#include "benchdata.h"

#include "app/settings.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/dmydate.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include <malloc.h>
#include <unistd.h>

namespace {

enum FolderKind { Ordinary, HugeSettings, SettingsNearLimit, HugePad };

QString resourceFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../VexilorPro"))
           + QLatin1Char('/');
}

// A settings file whose own keys come first, then `sections` sections of one empty key each
// ("[000017]", "k="), as a file that grew by itself would look.
QByteArray settingsWithSections(int sections)
{
    QByteArray bytes = "[General]\r\nlastLaunchDate=" + DmyDate::toText(QDate::currentDate()).toLatin1()
                       + "\r\nOrderBy=1\r\n";
    bytes.reserve(bytes.size() + qsizetype(sections) * 14);
    char line[32];
    for (int i = 0; i < sections; ++i)
        bytes.append(line, std::snprintf(line, sizeof line, "[%06d]\r\nk=\r\n", i));
    return bytes;
}

// Ordinary pad lines, newest first, up to bytes.
QByteArray padOf(qint64 bytes)
{
    QByteArray pad;
    pad.reserve(bytes + 100);
    char line[128];
    for (int i = 0; pad.size() < bytes; ++i)
        pad.append(line, std::snprintf(line, sizeof line,
                                       "[%02d:%02d 11.03.26] Start todo Call the dentist about "
                                       "the appointment %d\r\n",
                                       i / 60 % 24, i % 60, i));
    return pad;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void BM_StartUpWithLargeFiles(benchmark::State &state)
{
    const auto kind = FolderKind(state.range(0));
    static const char *labels[] = {"ordinary vexilor.ini and msgpad.txt",
                                   "vexilor.ini of 300,000 sections (4 MB, not read)",
                                   "vexilor.ini of 140,000 sections (1.9 MB, read)",
                                   "msgpad.txt of 100 MB"};
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QDir(folder).mkpath(QStringLiteral("Data"));
    if (!QFile::copy(benchDataFolder() + QStringLiteral("Data/vexilor.db"),
                     folder + QStringLiteral("Data/vexilor.db"))) {
        state.SkipWithError("cannot copy the data set");
        return;
    }
    const QByteArray ini = kind == HugeSettings ? settingsWithSections(300000)
                         : kind == SettingsNearLimit ? settingsWithSections(140000)
                                                     : settingsWithSections(0);
    const QByteArray pad = kind == HugePad ? padOf(100LL * 1024 * 1024) : padOf(2000);
    if (!writeBytes(folder + QStringLiteral("vexilor.ini"), ini)
        || !writeBytes(folder + QStringLiteral("msgpad.txt"), pad)) {
        state.SkipWithError("cannot write the files");
        return;
    }
    state.SetLabel(QStringLiteral("%1; ini %2 bytes, pad %3 bytes")
                       .arg(QLatin1String(labels[kind]))
                       .arg(ini.size())
                       .arg(pad.size())
                       .toStdString());

    double closeSeconds = 0;
    size_t heapShown = 0; // heap in use once the window is shown, the largest of the runs
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        SystemClock clock;
        Platform platform = makePlatform();
        MainWindow window(folder, clock, platform);
        window.frame().setResourceFolder(resourceFolder());
        window.create();
        FirstPaintWatcher painted(window);
        window.show();
        if (!painted.wait()) {
            state.SkipWithError("the window was never painted");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        heapShown = std::max(heapShown, mallinfo2().uordblks);
        state.counters["pad_lines"] = double(window.frame().pad().lines().size());
        timer.restart();
        window.frame().close();
        closeSeconds += double(timer.nsecsElapsed()) / 1e9;
        ++runs;
        // What the shut-down wrote goes to the disk before the next start, as it has long
        // gone when a user starts the program again; the next start does not wait for it.
        ::sync();
    }
    if (runs > 0)
        state.counters["close_ms"] = closeSeconds * 1000 / runs;
    state.counters["heap_MB"] = double(heapShown) / (1024 * 1024);
    // What the runs left: the settings file as it was when it was too large to be read, and
    // the pad's file still holding the 100 MB it started with.
    QFile iniAfter(folder + QStringLiteral("vexilor.ini"));
    if (kind == HugeSettings && (!iniAfter.open(QIODevice::ReadOnly) || iniAfter.readAll() != ini))
        state.SkipWithError("the settings file was changed");
    if (QFileInfo(folder + QStringLiteral("msgpad.txt")).size() < pad.size())
        state.SkipWithError("the pad's file lost lines");
}
BENCHMARK(BM_StartUpWithLargeFiles)
    ->DenseRange(Ordinary, HugePad)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The settings file alone, as start-up and shut-down use it: read into the settings, then
// the shut-down's keys written back into the file, for files of 10,000 to 140,000 sections
// (0.14 to 1.9 MB). The time per section stays the same: both are linear in the file's size.
void BM_SettingsFileRoundTrip(benchmark::State &state)
{
    const int sections = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/vexilor.ini");
    const QByteArray ini = settingsWithSections(sections);
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeBytes(path, ini)) {
            state.SkipWithError("cannot write the file");
            break;
        }
        state.ResumeTiming();
        Settings settings = defaultSettings(dir.path() + QLatin1Char('/'));
        loadSettings(settings, path, today);
        SaveSetup(settings, path, today, {});
    }
    state.SetItemsProcessed(state.iterations() * sections);
    state.SetBytesProcessed(state.iterations() * ini.size());
}
BENCHMARK(BM_SettingsFileRoundTrip)->Arg(10000)->Arg(40000)->Arg(140000)->Unit(benchmark::kMillisecond);

} // namespace
