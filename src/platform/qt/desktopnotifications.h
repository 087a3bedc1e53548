#pragma once

#include "platform/notifier.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusArgument;
class QDBusMessage;
class QDBusPendingCallWatcher;

// A picture sent inside a notification (the "image-data" hint, D-Bus type (iiibiiay)): rows of
// RGBA bytes, 8 bits a sample.
struct NotificationImage
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;

    // The icon drawn at size x size; empty (width 0) for a null icon.
    static NotificationImage fromIcon(const QIcon &icon, int size = 64);
};
Q_DECLARE_METATYPE(NotificationImage)

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image);

// The desktop's notification service, org.freedesktop.Notifications on a D-Bus connection
// (the session bus in the program).
//
// At construction, and whenever the service's owner changes, it finds out whether the service
// is there (the name has an owner, or the bus can start it) and asks for its capabilities; all
// calls are asynchronous with short time limits, so a hung server never holds the caller up.
// Notifications sent while that is under way wait for its answer.
//
// A reminder (taskId != 0) gets the actions open/snooze/done when the server offers actions;
// when the server then reports one of them for a notification this object sent, and the
// report comes from the owner of the service name, actionInvoked() names the task. A
// notification that cannot be delivered (no service, a failed call) comes back through
// undelivered(), for the caller to show another way.
class DesktopNotifications final : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Probing, // asking whether the service is there and what it offers
        Present,
        Absent,
    };

    static const QString ServiceName;
    static const QString ObjectPath;
    static const QString Interface;
    // The name of the program's menu entry, packaging/vexilorpro.desktop.
    static const QString DesktopEntry;
    // How long a call to the service may take before it counts as failed.
    static constexpr int CallTimeoutMs = 3000;

    explicit DesktopNotifications(const QDBusConnection &bus, QObject *parent = nullptr);

    State state() const { return m_state; }
    QStringList capabilities() const { return m_capabilities; }

    // The program's icon as an icon name or a file URI the server can load; when empty, the
    // picture set by setImage() goes along as image data.
    void setAppIcon(const QString &nameOrUri) { m_appIcon = nameOrUri; }
    void setImage(const QIcon &icon);

    // Sends the notification, or keeps it until the service has answered whether it is
    // there. False when the service is known to be absent: nothing was sent, the caller
    // shows the notification another way.
    bool send(const Notification &notification);

    // The Notify arguments for a notification to a server with these capabilities.
    QVariantList notifyArguments(const Notification &notification) const;
    // The body as markup that shows it as written: & < > escaped.
    static QString escapeMarkup(const QString &text);
    // The action of a key the program sends; false for any other key.
    static bool actionOfKey(const QString &key, NotificationAction *action);

signals:
    void actionInvoked(qint64 taskId, NotificationAction action);
    // The notification was not delivered: the service vanished or the call failed.
    void undelivered(const Notification &notification);
    void stateChanged(DesktopNotifications::State state);

private slots:
    void onActionInvoked(const QDBusMessage &message);
    void onNotificationClosed(const QDBusMessage &message);

private:
    void probe();
    void askCapabilities();
    void setState(State state);
    void deliver(const Notification &notification);
    bool fromOwner(const QDBusMessage &message) const;
    void answer(quint32 id, const QString &key);
    void keepEarly(quint32 id, const QString &key, bool closed);
    // Runs onReply with the finished call unless a newer probe has started since.
    template <typename Handler>
    void whenAnswered(const QDBusMessage &call, quint64 probe, Handler onReply);

    QDBusConnection m_bus;
    State m_state = State::Probing;
    quint64 m_probe = 0;     // counts probes: answers to an older one are ignored
    QString m_owner;         // unique bus name of the service's owner
    QStringList m_capabilities;
    QString m_appIcon;
    NotificationImage m_image;
    QList<Notification> m_waiting;  // sent while probing
    QHash<quint32, qint64> m_tasks; // notification id -> task, for reminders with actions
    // Signals of the owner about ids not known yet, kept while Notify calls are under way.
    struct EarlySignal
    {
        quint32 id;
        QString key;
        bool closed; // NotificationClosed; else ActionInvoked with key
    };
    static constexpr qsizetype MaxEarlySignals = 64;
    QList<EarlySignal> m_early;
    int m_notifying = 0; // Notify calls under way
};
