#include "platform/clock.h"
#include "platform/terminationsignals.h"
#include "ui/mainwindow.h"
#include "ui/wheeltokeys.h"

#include <QApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VexilorPro"));
    QApplication::setApplicationDisplayName(QStringLiteral("VexilorPro"));
    // The main window may sit hidden in the tray; the program ends only by closing it.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    // One instance per program folder: two would save over each other's notebooks.
    QLockFile lock(programFolder + QStringLiteral("vexilor.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(200)) {
        std::fprintf(stderr, "VexilorPro is already running from %s\n", qPrintable(programFolder));
        QMessageBox::warning(nullptr, QStringLiteral("VexilorPro"),
                             QStringLiteral("VexilorPro is already running from %1").arg(programFolder));
        return 1;
    }

    WheelToKeys wheel;
    app.installEventFilter(&wheel);

    SystemClock clock;
    MainWindow window(programFolder, clock);
    // Signals are heard from the start, also while a start-up message box is open.
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::terminationRequested, &window,
                     &MainWindow::requestShutdown);
    window.create();
    if (window.shutdownRequested())
        return 0;

    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { window.frame().close(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { window.frame().close(); });

    window.show();
    return app.exec();
}
