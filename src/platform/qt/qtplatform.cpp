#include "platform/dummy/dummyhotkeybackend.h"
#include "platform/platform.h"
#include "platform/qt/processsoundplayer.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/qtshell.h"

Platform makePlatform()
{
    // aplay (alsa-utils) plays through the desktop's default sound device, the sound server
    // included; "--" keeps a path starting with '-' a path.
    auto sound = std::make_unique<ProcessSoundPlayer>(
        QStringLiteral("aplay"), QStringList{QStringLiteral("-q"), QStringLiteral("--")});
    // NOTE: Qt offers no system-wide hotkeys; until a desktop backend exists every
    // combination is refused.
    return Platform{std::make_unique<QtClipboard>(), std::move(sound),
                    std::make_unique<QtNotifier>(), std::make_unique<QtShell>(),
                    std::make_unique<DummyHotkeyBackend>()};
}
