#pragma once

#include "platform/hotkeybackend.h"

#include <memory>

struct xcb_connection_t;

// System-wide hotkeys of an X11 session: each combination is a passive key grab on the root
// window of every screen, taken on the application's own connection and reported through a
// native event filter. A combination is grabbed once for every state of the lock keys
// (NumLock, CapsLock, ScrollLock), so it works whatever they are; the grabs follow changes of
// the keyboard mapping.
class X11HotkeyBackend final : public HotkeyBackend
{
    Q_OBJECT

public:
    // The backend of the running application, or nullptr when it does not run on X11 (for
    // example on the offscreen or a Wayland platform).
    static std::unique_ptr<X11HotkeyBackend> forApplication();

    // connection: the application's connection, whose events reach the application's native
    // event filters.
    explicit X11HotkeyBackend(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11HotkeyBackend() override;

    // False when the key has no key code in the current mapping, the combination is already
    // registered here, or another client holds any of its grabs (then none is kept).
    bool registerHotkey(QKeyCombination combination) override;
    void unregisterAll() override;

private:
    class Filter;
    std::unique_ptr<Filter> d;
};
