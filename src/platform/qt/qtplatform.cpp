/*
 * Builds the Qt implementations of the platform's services: clipboard, sound through the module in
 * Modules/ of the program folder, notifier, shell and a hotkey backend chosen for the session at
 * run time. makeInstanceChannel() gives the channel between running instances, over the session
 * bus where the build has D-Bus and an unavailable channel otherwise.
 */
#include "platform/dummy/dummyhotkeybackend.h"
#include "platform/instancechannel.h"
#include "platform/platform.h"
#include "platform/qt/hotkeysession.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/qtshell.h"
#include "platform/qt/modulesoundplayer.h"

#include <QGuiApplication>

#ifdef VEX_PLATFORM_DBUS
#include "platform/qt/dbusinstancechannel.h"
#endif

#ifdef VEX_PLATFORM_X11
#include "platform/x11/x11hotkeybackend.h"
#endif
#ifdef VEX_PLATFORM_PORTAL
#include "platform/portal/portalhotkeybackend.h"
#endif
#ifdef VEX_PLATFORM_WIN
#include "platform/win/winhotkeybackend.h"
#endif

namespace {

// The hotkeys of the session the application runs in: chosen at run time, since one build
// runs on X11, on Wayland or offscreen.
std::unique_ptr<HotkeyBackend> makeHotkeyBackend()
{
#ifdef VEX_PLATFORM_WIN
    // On Windows the Windows backend is used, whatever the Qt platform.
    return std::make_unique<WinHotkeyBackend>();
#else
    switch (hotkeySessionOf(QGuiApplication::platformName(),
                            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))) {
    case HotkeySession::X11:
#ifdef VEX_PLATFORM_X11
        // A null backend falls through to the break and then to the dummy backend, as does an X11
        // session in a build without X11 support.
        if (std::unique_ptr<X11HotkeyBackend> x11 = X11HotkeyBackend::forApplication())
            return x11;
#endif
        break;
    case HotkeySession::Wayland:
#ifdef VEX_PLATFORM_PORTAL
        return PortalHotkeyBackend::forSessionBus();
#else
        // Unlike the silent dummy, this backend carries a message telling the user why hotkeys do
        // not work.
        return std::make_unique<UnavailableHotkeyBackend>(
            QStringLiteral("System-wide hotkeys are not available in a Wayland session."));
#endif
    case HotkeySession::None:
        break;
    }
    // Offscreen and the like: there is no desktop to take them, and nothing to say.
    return std::make_unique<DummyHotkeyBackend>();
#endif
}

} // namespace

Platform makePlatform()
{
    // The path has no system prefix or suffix; the module is loaded only at the first play().
    const QString soundModule = QCoreApplication::applicationDirPath() + QStringLiteral("/Modules/vexsound");
    return Platform{std::make_unique<QtClipboard>(), std::make_unique<ModuleSoundPlayer>(soundModule),
                    std::make_unique<QtNotifier>(), std::make_unique<QtShell>(),
                    makeHotkeyBackend()};
}

std::unique_ptr<InstanceChannel> makeInstanceChannel()
{
#ifdef VEX_PLATFORM_DBUS
    return std::make_unique<DBusInstanceChannel>(QDBusConnection::sessionBus());
#else
    return std::make_unique<UnavailableInstanceChannel>();
#endif
}
