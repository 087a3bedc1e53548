#pragma once

#include "platform/hotkeybackend.h"

#include <memory>

// System-wide hotkeys of a Windows session: RegisterHotKey for the program's thread, each
// combination under its own id, and WM_HOTKEY read through a native event filter.
class WinHotkeyBackend final : public HotkeyBackend
{
    Q_OBJECT

public:
    explicit WinHotkeyBackend(QObject *parent = nullptr);
    ~WinHotkeyBackend() override;

    // False when the key has no virtual-key code here or Windows refuses the combination
    // (already registered by this or another program).
    bool registerHotkey(QKeyCombination combination) override;
    void unregisterAll() override;

private:
    class Filter;
    std::unique_ptr<Filter> d;
};
