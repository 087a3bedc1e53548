#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

#include <utility>

// System-wide hotkeys: a key combination registered here is reported by pressed() while any
// program has the focus, until the program ends or unregisterAll().
class HotkeyBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Whether the desktop took the combination (false: refused, e.g. held by another program).
    virtual bool registerHotkey(QKeyCombination combination) = 0;
    virtual void unregisterAll() = 0;
    // Why this session takes no system-wide hotkey at all, in a sentence the program can show
    // once; empty when hotkeys work or when nothing needs saying.
    virtual QString unavailableReason() const { return {}; }

signals:
    void pressed(QKeyCombination combination);
    // A backend that learns only after registering that the session takes no hotkey (the
    // desktop answers later) says so here, at most once; unavailableReason() gives the same
    // sentence from then on.
    void becameUnavailable(const QString &reason);
};

// A session that takes no system-wide hotkey, for the reason it gives.
class UnavailableHotkeyBackend final : public HotkeyBackend
{
    Q_OBJECT

public:
    explicit UnavailableHotkeyBackend(QString reason, QObject *parent = nullptr)
        : HotkeyBackend(parent), reason(std::move(reason))
    {
    }

    bool registerHotkey(QKeyCombination) override { return false; }
    void unregisterAll() override {}
    QString unavailableReason() const override { return reason; }

private:
    QString reason;
};
