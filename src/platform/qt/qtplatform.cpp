#include "platform/dummy/dummyhotkeybackend.h"
#include "platform/platform.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/qtshell.h"
#include "platform/qt/soundeffectplayer.h"

Platform makePlatform()
{
    // NOTE: Qt offers no system-wide hotkeys; until a desktop backend exists every
    // combination is refused.
    return Platform{std::make_unique<QtClipboard>(), std::make_unique<SoundEffectPlayer>(),
                    std::make_unique<QtNotifier>(), std::make_unique<QtShell>(),
                    std::make_unique<DummyHotkeyBackend>()};
}
