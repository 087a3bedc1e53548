/*
 * Picks one route for each notification from what the desktop offers and what the user chose, and
 * shows it there: the D-Bus notification service where the build has it, the tray balloon, or the
 * program's own ReminderWindow for reminders. The service takes notifications unless it is known
 * to be absent; what it cannot deliver comes back through undelivered() and is routed again with
 * the service ruled out. Actions from the service and from the window both come out as
 * Notifier::actionInvoked. The tray icon exists from construction but is shown only where a tray
 * is available.
 */
#include "platform/qt/qtnotifier.h"

#include "platform/qt/reminderwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QUrl>

#ifdef VEX_PLATFORM_DBUS
#include "platform/qt/desktopnotifications.h"

#include <QDBusConnection>
#endif

// Example: service false, tray true, way Desktop: neither of the first two cases holds (Desktop is
// not Tray), so a reminder with taskId 7 goes to ReminderWindow and a chime with taskId 0 to
// Nothing.
NotificationRoute notificationRoute(const Notification &notification, bool service, bool tray,
                                    NotifyBy way)
{
    if (service && (way == NotifyBy::Automatic || way == NotifyBy::Desktop))
        return NotificationRoute::DesktopService;
    if (tray && (way == NotifyBy::Automatic || way == NotifyBy::Tray))
        return NotificationRoute::Balloon;
    // The own window is always there: a reminder is never lost to a way the desktop lacks.
    return notification.taskId != 0 ? NotificationRoute::ReminderWindow : NotificationRoute::Nothing;
}

QtNotifier::QtNotifier(QObject *parent)
    : Notifier(parent), m_tray(new QSystemTrayIcon(this)),
      m_trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
{
#ifdef VEX_PLATFORM_DBUS
    m_service = new DesktopNotifications(QDBusConnection::sessionBus(), this);
#endif
    init();
}

#ifdef VEX_PLATFORM_DBUS
// Same as the plain constructor, but the bus and the tray check come from the caller instead of
// the session bus and the system tray.
QtNotifier::QtNotifier(const QDBusConnection &bus, std::function<bool()> trayAvailable,
                       QObject *parent)
    : Notifier(parent), m_tray(new QSystemTrayIcon(this)), m_trayAvailable(std::move(trayAvailable)),
      m_service(new DesktopNotifications(bus, this))
{
    init();
}
#endif

void QtNotifier::init()
{
    // Only the plain click. A double click arrives as a click followed by DoubleClick, so
    // taking both would hide and restore the window at once; a context-menu click is not
    // a request to hide the window.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
#ifdef VEX_PLATFORM_DBUS
    // A file URI the server can load; when none is installed, the app icon stays empty and the
    // picture set in showIcon() goes along as image data.
    const QString icon = installedIconFile(QCoreApplication::applicationDirPath());
    if (!icon.isEmpty())
        m_service->setAppIcon(QUrl::fromLocalFile(icon).toString());
    connect(m_service, &DesktopNotifications::actionInvoked, this, &Notifier::actionInvoked);
    // Shown again with the service ruled out, so the route cannot pick the service a second time
    // and the notification falls to the balloon or the window.
    connect(m_service, &DesktopNotifications::undelivered, this,
            [this](const Notification &notification) { show(notification, false); });
#endif
}

QtNotifier::~QtNotifier()
{
    // The window is made without a parent, so nothing else deletes it; the QPointer is null when
    // it is already gone, and deleting null does nothing.
    delete m_window.data();
}

QString QtNotifier::installedIconFile(const QString &programDir)
{
    const QString name = QStringLiteral("icons/hicolor/scalable/apps/vexilorpro.svg");
    // Example: programDir "/opt/v/lib/vexilorpro" gives
    // "/opt/v/lib/vexilorpro/../../share/icons/...", which the canonical path turns into
    // "/opt/v/share/icons/...". An empty programDir would make the path relative to the working
    // directory, hence the check.
    const QString beside = QDir(programDir).filePath(QStringLiteral("../../share/") + name);
    if (!programDir.isEmpty() && QFileInfo(beside).isFile())
        return QFileInfo(beside).canonicalFilePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
}

bool QtNotifier::isAvailable() const
{
    return m_trayAvailable();
}

void QtNotifier::showIcon(const QIcon &icon, const QString &toolTip)
{
    m_tray->setIcon(icon);
    m_tray->setToolTip(toolTip);
#ifdef VEX_PLATFORM_DBUS
    m_service->setImage(icon);
#endif
    // Icon, tool tip and image are kept either way; the icon only shows where there is a tray.
    if (isAvailable())
        m_tray->show();
}

void QtNotifier::setIconMenu(QMenu *menu)
{
    m_tray->setContextMenu(menu);
}

void QtNotifier::setIconToolTip(const QString &toolTip)
{
    m_tray->setToolTip(toolTip);
}

bool QtNotifier::isIconVisible() const
{
    return m_tray->isVisible();
}

void QtNotifier::showBalloon(const QString &title, const QString &text, int milliseconds)
{
    m_tray->showMessage(title, text, QSystemTrayIcon::Information, milliseconds);
}

void QtNotifier::notify(const Notification &notification)
{
    bool service = false;
#ifdef VEX_PLATFORM_DBUS
    // The service takes notifications unless it is known to be absent (while it is being
    // asked, it keeps them); what it then cannot deliver comes back through undelivered().
    service = m_service->state() != DesktopNotifications::State::Absent;
#endif
    show(notification, service);
}

void QtNotifier::show(const Notification &notification, bool service)
{
    switch (notificationRoute(notification, service, isAvailable(), notifyBy())) {
    case NotificationRoute::DesktopService:
#ifdef VEX_PLATFORM_DBUS
        if (m_service->send(notification))
            break;
#endif
        // The service is absent after all, or the build has no D-Bus: routed again without the
        // service, which cannot pick DesktopService, so this goes at most one level deep.
        show(notification, false);
        break;
    case NotificationRoute::Balloon:
        showBalloon(notification.title, notification.body, notification.milliseconds);
        break;
    case NotificationRoute::ReminderWindow:
        // Made at the first reminder and reused after, so the connection is made only once.
        if (!m_window) {
            m_window = new ReminderWindow;
            connect(m_window, &ReminderWindow::actionInvoked, this, &Notifier::actionInvoked);
        }
        // A task already listed has its row replaced, not doubled.
        m_window->add(notification.taskId, notification.title, notification.body);
        break;
    case NotificationRoute::Nothing:
        break;
    }
}
