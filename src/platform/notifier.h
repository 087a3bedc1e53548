#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

// The program's icon in the desktop's notification area, with its balloon notifications.
// Where the desktop has no notification area, isAvailable() is false and nothing shows.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    // Shows the icon (when available) with its tooltip.
    virtual void showIcon(const QIcon &icon, const QString &toolTip) = 0;
    virtual bool isIconVisible() const = 0;
    // title and text as given (the caller cuts them to what the balloon shows).
    virtual void showBalloon(const QString &title, const QString &text, int milliseconds) = 0;

signals:
    // The icon was clicked (the plain click that restores or hides the main window).
    void clicked();
};
