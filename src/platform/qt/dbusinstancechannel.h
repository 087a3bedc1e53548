#pragma once

#include "platform/instancechannel.h"

#include <QDBusConnection>

// Instances reach each other over the session bus: the running instance owns a bus name made
// from its program folder and answers the method Raise on it. A second start calls that method;
// a bus name nobody owns answers at once that there is no such service.
class DBusInstanceChannel final : public InstanceChannel
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vexilorpro.Instance")

public:
    explicit DBusInstanceChannel(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DBusInstanceChannel() override;

    bool listen(const QString &programFolder) override;
    bool askToRaise(const QString &programFolder, int timeoutMs) override;

    // The bus name of the instance running on programFolder.
    static QString serviceName(const QString &programFolder);

public slots:
    Q_SCRIPTABLE void Raise();

private:
    QDBusConnection m_bus;
    QString m_service; // owned while listening
};
