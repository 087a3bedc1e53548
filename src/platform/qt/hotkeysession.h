#pragma once

#include <QString>

// Where system-wide hotkeys come from, by the Qt platform the application runs on: X11 on
// xcb, the desktop's portal on Wayland (a "wayland..." platform, or any other platform but
// offscreen and minimal while WAYLAND_DISPLAY names a compositor), nowhere on offscreen,
// minimal and the rest.
enum class HotkeySession { X11, Wayland, None };

inline HotkeySession hotkeySessionOf(const QString &platformName, bool waylandDisplaySet)
{
    if (platformName == QLatin1String("xcb"))
        return HotkeySession::X11;
    if (platformName.startsWith(QLatin1String("wayland")))
        return HotkeySession::Wayland;
    if (platformName == QLatin1String("offscreen") || platformName.startsWith(QLatin1String("minimal")))
        return HotkeySession::None;
    return waylandDisplaySet ? HotkeySession::Wayland : HotkeySession::None;
}
