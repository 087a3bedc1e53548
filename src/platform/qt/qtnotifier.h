#pragma once

#include "platform/notifier.h"

class QSystemTrayIcon;

// The notification-area icon of QSystemTrayIcon; a plain click on it is clicked().
class QtNotifier final : public Notifier
{
    Q_OBJECT

public:
    explicit QtNotifier(QObject *parent = nullptr);

    bool isAvailable() const override;
    void showIcon(const QIcon &icon, const QString &toolTip) override;
    bool isIconVisible() const override;
    void showBalloon(const QString &title, const QString &text, int milliseconds) override;
    void notify(const Notification &notification) override;

private:
    QSystemTrayIcon *m_tray;
};
