#include "platform/qt/qtnotifier.h"

#include <QSystemTrayIcon>

QtNotifier::QtNotifier(QObject *parent) : Notifier(parent), m_tray(new QSystemTrayIcon(this))
{
    // Only the plain click. A double click arrives as a click followed by DoubleClick, so
    // taking both would hide and restore the window at once; a context-menu click is not
    // a request to hide the window.
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    emit clicked();
            });
}

bool QtNotifier::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtNotifier::showIcon(const QIcon &icon, const QString &toolTip)
{
    m_tray->setIcon(icon);
    m_tray->setToolTip(toolTip);
    if (isAvailable())
        m_tray->show();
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
    if (isAvailable())
        showBalloon(notification.title, notification.body, notification.milliseconds);
}
