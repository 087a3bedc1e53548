#include "app/commandline.h"
#include "app/instancelock.h"
#include "app/programfolder.h"
#include "platform/clock.h"
#include "platform/fontwarmup.h"
#include "platform/instancechannel.h"
#include "platform/platform.h"
#include "platform/terminationsignals.h"
#include "ui/appstyle.h"
#include "ui/firstpaint.h"
#include "ui/mainwindow.h"
#include "ui/wheeltokeys.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Prints the answer to the command line; returns the exit code, or nothing when the program runs.
std::optional<int> answerCommandLine(const QStringList &arguments)
{
    const CommandLine::Answer answer = CommandLine::answer(arguments);
    if (answer.run)
        return std::nullopt;
    std::fputs(answer.out.toLocal8Bit().constData(), stdout);
    std::fputs(answer.err.toLocal8Bit().constData(), stderr);
    return answer.exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and the version are answered without a display.
    if (CommandLine::asksForText(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        return answerCommandLine(QCoreApplication::arguments()).value_or(0);
    }

    FontWarmUp fonts;
    QApplication app(argc, argv);
    // What is left once Qt has taken its own options.
    if (const std::optional<int> exitCode = answerCommandLine(QCoreApplication::arguments()))
        return *exitCode;
    QApplication::setApplicationName(QStringLiteral("VexilorPro"));
    QApplication::setApplicationDisplayName(QStringLiteral("VexilorPro"));
    // Docks and Wayland match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vexilorpro"));
    // The main window may sit hidden in the tray; the program ends only by closing it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new AppStyle); // the application owns it

    const QString executableFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString programFolder = programFolderFor(
        executableFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));

    // Signals are heard from the start, also while a start-up message box is open.
    TerminationSignals signals_;

    InstanceLock lock(programFolder);
    const std::unique_ptr<InstanceChannel> instances = makeInstanceChannel();
    if (lock.tryLock(200) != InstanceLock::Outcome::Locked) {
        // A second start on the folder brings the running window to the front, and that is all.
        if (lock.outcome() == InstanceLock::Outcome::AlreadyRunning
            && instances->askToRaise(programFolder, 10000))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(lock.message()));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("VexilorPro"), lock.message());
        QObject::connect(&signals_, &TerminationSignals::terminationRequested, &box,
                         &QMessageBox::reject);
        box.exec();
        return lock.exitCode();
    }

    WheelToKeys wheel;
    app.installEventFilter(&wheel);

    fonts.wait(); // the window's first text would load the configuration a second time
    SystemClock clock;
    Platform platform = makePlatform();
    MainWindow window(programFolder, clock, platform);
    window.frame().setResourceFolder(executableFolder);
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &window,
                     &MainWindow::requestShutdown);
    // Without a way in (no session bus) a second start is refused with a message instead.
    QObject::connect(instances.get(), &InstanceChannel::raiseRequested, &window, &MainWindow::bringToFront);
    instances->listen(programFolder);
    window.create();
    if (window.shutdownRequested())
        return 0;

    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.frame().close(Frame::CloseMode::Unattended); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.frame().close(); });

    // For measuring start-up: with VEX_QUIT_WHEN_SHOWN set the program ends, as on SIGTERM,
    // as soon as its window has been painted once.
    std::unique_ptr<FirstPaintWatcher> quitWhenShown;
    if (qEnvironmentVariableIsSet("VEX_QUIT_WHEN_SHOWN"))
        quitWhenShown = std::make_unique<FirstPaintWatcher>(window, [&window] { window.requestShutdown(); });
    window.show();
    return app.exec();
}
