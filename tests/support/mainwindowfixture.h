#pragma once

#include "fakes.h"
#include "platformfakes.h"

#include "platform/dummy/dummyplatform.h"
#include "ui/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <memory>

// A main window over a program folder of its own, created as at start-up, with the build's
// language files and help pages beside it. The desktop's shell records what it is asked and
// accepts or refuses it as the test sets `shell().accepts`.
struct MainWindowFixture
{
    MainWindowFixture() : platform(makePlatform(dir)), window(folder(), clock, platform) { window.create(); }

    QString folder() const { return dir.path() + QLatin1Char('/'); }
    RecordingShell &shell() { return static_cast<RecordingShell &>(*platform.shell); }

    // The folder the build puts beside the program (Lang, Help, ...).
    static QString builtFolder(const QString &name)
    {
        return QFileInfo(QStringLiteral(VEX_PROGRAM_EXE)).absolutePath() + QLatin1Char('/') + name;
    }
    static bool copyFolder(const QString &from, const QString &to)
    {
        if (!QDir().mkpath(to))
            return false;
        const QDir source(from);
        for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
                return false;
        }
        return true;
    }
    static Platform makePlatform(const QTemporaryDir &dir)
    {
        copyFolder(builtFolder(QStringLiteral("Lang")), dir.path() + QStringLiteral("/Lang"));
        copyFolder(builtFolder(QStringLiteral("Help")), dir.path() + QStringLiteral("/Help"));
        Platform platform = makeDummyPlatform();
        platform.shell = std::make_unique<RecordingShell>();
        return platform;
    }

    QTemporaryDir dir;
    FakeClock clock;
    Platform platform;
    MainWindow window;
};

// The text of the message box a modal step showed, closing it; empty when none came.
inline QString messageBoxText(QWidget &modal)
{
    auto *box = qobject_cast<QMessageBox *>(&modal);
    const QString text = box ? box->text() : QString();
    modal.close();
    return text;
}
