#pragma once

#include "platform/notifier.h"

#include <QPointer>

#include <functional>

class DesktopNotifications;
class QDBusConnection;
class QSystemTrayIcon;
class ReminderWindow;

// How a notification is shown, given what the desktop offers.
enum class NotificationRoute
{
    DesktopService, // org.freedesktop.Notifications
    Balloon,        // at the tray icon; no actions
    ReminderWindow, // the program's own window (reminders only)
    Nothing,        // a chime on a desktop with neither service nor tray
};

// service, tray: whether the desktop offers them; way: what the user chose.
NotificationRoute notificationRoute(const Notification &notification, bool service, bool tray,
                                    NotifyBy way = NotifyBy::Automatic);

// The notification-area icon of QSystemTrayIcon (a plain click on it is clicked()), and
// notifications through the desktop's notification service where the build has Qt's D-Bus
// module and the session bus has the service, else through the routes above.
class QtNotifier final : public Notifier
{
    Q_OBJECT

public:
    // The session bus and the desktop's tray.
    explicit QtNotifier(QObject *parent = nullptr);
#ifdef VEX_PLATFORM_DBUS
    // The notification service on the given bus; trayAvailable says whether there is a tray.
    QtNotifier(const QDBusConnection &bus, std::function<bool()> trayAvailable,
               QObject *parent = nullptr);
#endif
    ~QtNotifier() override;

    bool isAvailable() const override;
    void showIcon(const QIcon &icon, const QString &toolTip) override;
    bool isIconVisible() const override;
    void setIconMenu(QMenu *menu) override;
    void setIconToolTip(const QString &toolTip) override;
    void showBalloon(const QString &title, const QString &text, int milliseconds) override;
    void notify(const Notification &notification) override;

    // The program's icon as a file the notification service can load, when one is installed
    // beside the program folder (P/share/icons/... for P/lib/vexilorpro) or in the system's
    // data folders; empty otherwise.
    static QString installedIconFile(const QString &programDir);

private:
    void init();
    // Shows the notification the first way the desktop offers; service: whether the
    // desktop's notification service may take it.
    void show(const Notification &notification, bool service);

    QSystemTrayIcon *m_tray;
    std::function<bool()> m_trayAvailable;
    DesktopNotifications *m_service = nullptr;
    QPointer<ReminderWindow> m_window;
};
