#pragma once

#include "platform/hotkeybackend.h"

// A desktop that takes no system-wide hotkey: every combination is refused.
class DummyHotkeyBackend final : public HotkeyBackend
{
public:
    using HotkeyBackend::HotkeyBackend;

    bool registerHotkey(QKeyCombination) override { return false; }
    void unregisterAll() override {}
};
