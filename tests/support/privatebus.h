#pragma once

// A D-Bus daemon of a test's own, for tests that play a desktop service on it.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A bus of the test's own, reached at address. Its configuration offers no service to start on
// demand, so no real service of the machine (a portal, a notification server) can answer in
// place of the test's fake one.
class PrivateBus
{
public:
    ~PrivateBus()
    {
        daemon.terminate();
        if (!daemon.waitForFinished(5000)) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    bool start(QString *error)
    {
        const QString config = dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("no folder for the bus");
            return false;
        }
        file.write(QStringLiteral("<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:dir=%1</listen>\n"
                                  "  <auth>EXTERNAL</auth>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(dir.path())
                       .toUtf8());
        file.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address"),
                      QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
        while (!daemon.canReadLine() && daemon.waitForReadyRead(10000)) {
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        if (address.isEmpty()) {
            *error = QStringLiteral("dbus-daemon did not start: ") + daemon.readAllStandardError();
            return false;
        }
        return true;
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
};
