#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;

// What the user can do with a reminder from its notification.
enum class NotificationAction
{
    Open,   // raise the main window on the task
    Snooze, // re-arm the task for now + 10 minutes
    Done,   // terminate the task
};

// How the user wants notifications shown (the setting NotifyBy, whose values these are).
// Automatic takes the best way the desktop offers; any other choice takes that way, and where
// the desktop lacks it, a reminder goes to the program's own window (it is never lost) and
// anything else shows nothing.
enum class NotifyBy
{
    Automatic = 0,
    Desktop = 1, // the desktop's notification service
    Tray = 2,    // a balloon at the tray icon
    Window = 3,  // the program's own reminder window
};

// One notification: a reminder (about a task, urgency normal, with the actions above) or a
// chime (urgency low, no task, no actions).
struct Notification
{
    QString title;
    QString body;
    bool low = false;   // urgency "low" (chimes) instead of "normal" (reminders)
    qint64 taskId = 0;  // the task a reminder is about (its rowid); 0: no actions
    int milliseconds = 10000; // how long a balloon stays
};

// The program's icon in the desktop's notification area, and its notifications.
//
// notify() shows a notification the best way the desktop offers: the desktop's notification
// service (org.freedesktop.Notifications), else a balloon at the tray icon, else, for a
// reminder, a small window of the program that stays on top until dismissed (a chime then
// shows nothing); or the way the user chose (setNotifyBy). A notification the service fails to take goes the next way. Where the user
// picks one of a reminder's actions, actionInvoked() says which, for which task; balloons have
// no actions. On the service, a reminder stays until answered or dismissed, a chime for its
// milliseconds.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the desktop has a notification area for the icon.
    virtual bool isAvailable() const = 0;
    // Shows the icon (when available) with its tooltip.
    virtual void showIcon(const QIcon &icon, const QString &toolTip) = 0;
    virtual bool isIconVisible() const = 0;
    // The icon's tooltip, changed while the icon shows.
    virtual void setIconToolTip(const QString &toolTip) { Q_UNUSED(toolTip); }
    // The menu of the icon's other mouse button (the icon does not own it).
    virtual void setIconMenu(QMenu *menu) { Q_UNUSED(menu); }
    // A balloon at the icon: title and text as given (the caller cuts them to what the
    // balloon shows).
    virtual void showBalloon(const QString &title, const QString &text, int milliseconds) = 0;
    // A notification through whatever the desktop offers (see above).
    virtual void notify(const Notification &notification) = 0;
    // The way notify() takes; Automatic until the user chooses another.
    void setNotifyBy(NotifyBy way) { m_notifyBy = way; }
    NotifyBy notifyBy() const { return m_notifyBy; }

signals:
    // The icon was clicked (the plain click that restores or hides the main window).
    void clicked();
    // The user chose an action of the reminder about taskId.
    void actionInvoked(qint64 taskId, NotificationAction action);

private:
    NotifyBy m_notifyBy = NotifyBy::Automatic;
};
