#pragma once

#include "platform/notifier.h"

// A desktop without a notification area or service: no icon shows and nothing appears.
class DummyNotifier final : public Notifier
{
public:
    using Notifier::Notifier;

    bool isAvailable() const override { return false; }
    void showIcon(const QIcon &, const QString &) override {}
    bool isIconVisible() const override { return false; }
    void showBalloon(const QString &, const QString &, int) override {}
    void notify(const Notification &) override {}
};
