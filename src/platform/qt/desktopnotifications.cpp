/*
 * Sends desktop notifications through the freedesktop Notifications service and turns their
 * buttons back into task answers. The constructor subscribes to ActionInvoked and
 * NotificationClosed and watches the service name. probe() then learns whether a server runs or
 * can be started and what it offers, moving the state from Probing to Present or Absent. send()
 * delivers at once when Present, queues while Probing and refuses when Absent; setState() empties
 * the queue once probing ends. Reminder ids returned by Notify map to task ids in m_tasks, and
 * signals that arrive before their Notify reply wait in m_early.
 */
#include "platform/qt/desktopnotifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QImage>

#include <utility>

const QString DesktopNotifications::ServiceName = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::ObjectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString DesktopNotifications::Interface = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::DesktopEntry = QStringLiteral("vexilorpro");

namespace {

const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");
const QString BusInterface = QStringLiteral("org.freedesktop.DBus");

// Ties each action to the key sent to the server and to the button label; the key comes back in
// ActionInvoked.
struct ActionKey
{
    NotificationAction action;
    QString key;
    QString label;
};

// The key/label pairs are appended to Notify's actions list in this order.
const ActionKey ActionKeys[] = {
    {NotificationAction::Open, QStringLiteral("open"), QStringLiteral("Open")},
    {NotificationAction::Snooze, QStringLiteral("snooze"), QStringLiteral("Snooze 10 min")},
    {NotificationAction::Done, QStringLiteral("done"), QStringLiteral("Done")},
};

// Builds a call to the bus daemon itself; an empty name adds no argument, since
// ListActivatableNames takes none.
QDBusMessage busCall(const QString &method, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(BusService, BusPath, BusInterface, method);
    if (!name.isEmpty())
        call << name;
    return call;
}

} // namespace

// Renders the icon at size by size into RGBA8888 bytes. A null icon or a failed render leaves
// width at 0, which notifyArguments() takes to mean no image. rowStride comes from the image
// because rows may be padded.
NotificationImage NotificationImage::fromIcon(const QIcon &icon, int size)
{
    NotificationImage image;
    if (icon.isNull())
        return image;
    const QImage picture = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull())
        return image;
    image.width = picture.width();
    image.height = picture.height();
    image.rowStride = int(picture.bytesPerLine());
    image.data = QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                            qsizetype(picture.sizeInBytes()));
    return image;
}

// Writes the fields as one D-Bus structure in a fixed order; operator>> reads them back in the
// same order.
QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha
        >> image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus)
{
    // The type must be registered before a hint can carry it inside a QVariant.
    qDBusRegisterMetaType<NotificationImage>();
    // Without a bus, no watcher or probe is set up, so the state stays Absent and send() always
    // returns false.
    if (!m_bus.isConnected()) {
        m_state = State::Absent;
        return;
    }
    // Signals are taken only from the current owner of the service name: the bus routes
    // them by that name, and each slot checks the sender again.
    m_bus.connect(ServiceName, ObjectPath, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(QDBusMessage)));
    m_bus.connect(ServiceName, ObjectPath, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(QDBusMessage)));
    auto *watcher = new QDBusServiceWatcher(ServiceName, m_bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // A server that went or was replaced takes its notifications with it.
                m_tasks.clear();
                m_early.clear();
                m_owner.clear();
                // An empty new owner means the name was released; otherwise the new server is
                // probed from the start.
                if (newOwner.isEmpty())
                    setState(State::Absent);
                else
                    probe();
            });
    // The first probe moves the state to Probing, so notifications sent before it ends wait in
    // m_waiting.
    probe();
}

void DesktopNotifications::setImage(const QIcon &icon)
{
    m_image = NotificationImage::fromIcon(icon);
}

template <typename Handler>
void DesktopNotifications::whenAnswered(const QDBusMessage &call, quint64 probe, Handler onReply)
{
    // A reply is dropped unless its probe number is still current, so a later probe() makes every
    // older answer stale. The watcher deletes itself once finished.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, probe, onReply](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                if (probe == m_probe)
                    onReply(finished->reply());
            });
}

// Is the name owned? Else can the bus start its service? Then: what does it offer?
void DesktopNotifications::probe()
{
    // Bumping m_probe invalidates every answer still pending from earlier probes.
    const quint64 probe = ++m_probe;
    setState(State::Probing);
    whenAnswered(busCall(QStringLiteral("GetNameOwner"), ServiceName), probe,
                 [this, probe](const QDBusMessage &reply) {
                     if (reply.type() == QDBusMessage::ReplyMessage) {
                         // The owner is kept now so that fromOwner() already filters signals while
                         // capabilities are being asked for.
                         m_owner = reply.arguments().value(0).toString();
                         askCapabilities();
                         return;
                     }
                     // When nobody owns the name, the service counts as there only if the bus can
                     // activate it.
                     whenAnswered(busCall(QStringLiteral("ListActivatableNames"), QString()), probe,
                                  [this](const QDBusMessage &names) {
                                      if (names.type() == QDBusMessage::ReplyMessage
                                          && names.arguments().value(0).toStringList().contains(
                                              ServiceName))
                                          askCapabilities(); // the call starts the service
                                      else
                                          setState(State::Absent);
                                  });
                 });
}

void DesktopNotifications::askCapabilities()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, Interface,
                                                             QStringLiteral("GetCapabilities"));
    whenAnswered(call, m_probe, [this](const QDBusMessage &reply) {
        // An error reply, or an answer that is not a string list, counts as no usable server.
        if (reply.type() != QDBusMessage::ReplyMessage
            || reply.signature() != QLatin1String("as")) {
            setState(State::Absent);
            return;
        }
        // The answer comes from the owner (for a started service, the first one).
        m_owner = reply.service();
        m_capabilities = reply.arguments().value(0).toStringList();
        setState(State::Present);
    });
}

void DesktopNotifications::setState(State state)
{
    // Setting the same state again does nothing, so the queue is flushed only on a real change.
    if (state == m_state)
        return;
    m_state = state;
    if (state == State::Absent)
        m_capabilities.clear();
    emit stateChanged(state);
    // While probing, queued notifications keep waiting.
    if (state == State::Probing)
        return;
    // The queue is emptied before the loop, so the member list is not changed while it is walked.
    const QList<Notification> waiting = std::exchange(m_waiting, {});
    for (const Notification &notification : waiting) {
        if (state == State::Present)
            deliver(notification);
        else
            emit undelivered(notification);
    }
}

// true means delivered or queued, not shown; a queued one later goes either to deliver() or to
// undelivered.
bool DesktopNotifications::send(const Notification &notification)
{
    switch (m_state) {
    case State::Absent:
        return false;
    case State::Probing:
        m_waiting.append(notification);
        return true;
    case State::Present:
        deliver(notification);
        return true;
    }
    return false;
}

QVariantList DesktopNotifications::notifyArguments(const Notification &notification) const
{
    // A nonzero taskId marks a reminder. Only reminders get buttons, and only when the server
    // lists the "actions" capability.
    const bool reminder = notification.taskId != 0;
    QStringList actions;
    if (reminder && m_capabilities.contains(QLatin1String("actions")))
        for (const ActionKey &action : ActionKeys)
            actions << action.key << action.label;
    QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.low ? 0 : 1))},
        {QStringLiteral("desktop-entry"), DesktopEntry},
        // The program plays its own sound for reminders and chimes.
        {QStringLiteral("suppress-sound"), true},
    };
    // The rendered image goes as a hint only when no icon name is set and an image was actually
    // made.
    if (m_appIcon.isEmpty() && m_image.width > 0)
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(m_image));
    // A server that parses markup would read &, < and > as tags, so the body is escaped only in
    // that case.
    const QString body = m_capabilities.contains(QLatin1String("body-markup"))
                             ? escapeMarkup(notification.body)
                             : notification.body;
    // A reminder stays until the user answers it; a chime goes after its time.
    const int timeout = reminder ? 0 : (notification.milliseconds > 0 ? notification.milliseconds : -1);
    // The arguments are in Notify's order: app name, replaces-id 0 (a new notification), icon,
    // summary, body, actions, hints and timeout.
    return {QStringLiteral("VexilorPro"), uint(0), m_appIcon, notification.title, body,
            actions, hints, timeout};
}

void DesktopNotifications::deliver(const Notification &notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, ObjectPath, Interface,
                                                       QStringLiteral("Notify"));
    call.setArguments(notifyArguments(notification));
    // This is the same test that notifyArguments() uses, so ids are tracked only when buttons were
    // offered.
    const bool withActions = notification.taskId != 0
                             && m_capabilities.contains(QLatin1String("actions"));
    // m_notifying counts Notify calls still waiting for their reply; keepEarly() stores signals
    // only while it is above zero.
    ++m_notifying;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notification, withActions](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                --m_notifying;
                const QDBusMessage reply = finished->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("u")) {
                    // With no other call pending, no later reply can claim the kept signals, so
                    // they are dropped.
                    if (m_notifying == 0)
                        m_early.clear();
                    emit undelivered(notification);
                    // The server may be gone or hung: ask again before sending more to it.
                    if (m_state == State::Present)
                        probe();
                    return;
                }
                const quint32 id = reply.arguments().value(0).toUInt();
                // Ids are recorded only from the current owner of the name; a reply from another
                // sender is not tracked.
                if (withActions && reply.service() == m_owner) {
                    m_tasks.insert(id, notification.taskId);
                    // Signals about it that overtook this reply count now, in their order.
                    const QList<EarlySignal> early = std::exchange(m_early, {});
                    for (const EarlySignal &signal : early) {
                        // Signals for other ids stay kept for their own replies. A close drops the
                        // new id, and an action answers it. For example, ActionInvoked for id 7
                        // arriving before Notify's reply 7 is answered here.
                        if (signal.id != id)
                            m_early.append(signal);
                        else if (signal.closed)
                            m_tasks.remove(id);
                        else
                            answer(id, signal.key);
                    }
                }
                if (m_notifying == 0)
                    m_early.clear();
            });
}

// Only &, < and > are replaced, each character on its own, so existing entities are escaped again:
// "a<b & c" becomes "a&lt;b &amp; c".
QString DesktopNotifications::escapeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// A key not in ActionKeys returns false and leaves *action untouched.
bool DesktopNotifications::actionOfKey(const QString &key, NotificationAction *action)
{
    for (const ActionKey &known : ActionKeys) {
        if (known.key == key) {
            *action = known.action;
            return true;
        }
    }
    return false;
}

// With no owner known, whether not yet learned or cleared after a change, every signal is
// rejected.
bool DesktopNotifications::fromOwner(const QDBusMessage &message) const
{
    return !m_owner.isEmpty() && message.service() == m_owner;
}

// A signal about an id not known yet is kept while Notify calls are under way: Qt may hand
// the program a server's signal before the reply to the Notify call that came first.
void DesktopNotifications::keepEarly(quint32 id, const QString &key, bool closed)
{
    // A signal is kept only while a Notify reply is still due, and at most MaxEarlySignals are
    // kept, so the list stays bounded.
    if (m_notifying > 0 && m_early.size() < MaxEarlySignals)
        m_early.append({id, key, closed});
}

void DesktopNotifications::onActionInvoked(const QDBusMessage &message)
{
    // Signals from another sender or with other argument types are ignored; the signature check
    // makes both at() calls below valid.
    if (!fromOwner(message) || message.signature() != QLatin1String("us"))
        return;
    const quint32 id = message.arguments().at(0).toUInt();
    const QString key = message.arguments().at(1).toString();
    // An unknown id may belong to a reminder whose Notify reply has not arrived yet.
    if (m_tasks.contains(id))
        answer(id, key);
    else
        keepEarly(id, key, false);
}

void DesktopNotifications::answer(quint32 id, const QString &key)
{
    NotificationAction action;
    const auto task = m_tasks.constFind(id);
    // An unknown key leaves the mapping in place, so a later known key can still answer the
    // reminder.
    if (task == m_tasks.cend() || !actionOfKey(key, &action))
        return;
    const qint64 taskId = task.value();
    // One answer per reminder: the notification has done its work.
    m_tasks.erase(task);
    QDBusMessage close = QDBusMessage::createMethodCall(ServiceName, ObjectPath, Interface,
                                                       QStringLiteral("CloseNotification"));
    // CloseNotification is sent without waiting for a reply; the NotificationClosed that follows
    // finds the id already removed.
    close << id;
    m_bus.send(close);
    emit actionInvoked(taskId, action);
}

void DesktopNotifications::onNotificationClosed(const QDBusMessage &message)
{
    if (!fromOwner(message) || message.signature() != QLatin1String("uu"))
        return;
    const quint32 id = message.arguments().at(0).toUInt();
    // A close for a tracked id just forgets it; an unknown id may belong to a reminder whose
    // Notify reply is still due.
    if (!m_tasks.remove(id))
        keepEarly(id, QString(), true);
}
