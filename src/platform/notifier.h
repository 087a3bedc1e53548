#pragma once

#include <QString>

// Balloon notifications at the program's tray icon.
class Notifier
{
public:
    virtual ~Notifier() = default;
    // title and text as given (the caller cuts them to what the balloon shows).
    virtual void showBalloon(const QString &title, const QString &text, int milliseconds) = 0;
};
