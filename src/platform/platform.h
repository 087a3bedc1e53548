#pragma once

#include "platform/hotkeybackend.h"
#include "platform/notifier.h"
#include "platform/shell.h"
#include "platform/soundplayer.h"
#include "platform/systemclipboard.h"

#include <memory>

// The outside world as the program sees it, one implementation of each interface. CMake
// picks the folder whose makePlatform() is built in: platform/qt (with platform/x11 for
// what Qt does not offer) or platform/dummy.
struct Platform
{
    std::unique_ptr<SystemClipboard> clipboard;
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<Notifier> notifier;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<HotkeyBackend> hotkeys;
};

Platform makePlatform();
