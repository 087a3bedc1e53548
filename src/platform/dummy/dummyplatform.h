#pragma once

#include "platform/dummy/dummyclipboard.h"
#include "platform/dummy/dummyhotkeybackend.h"
#include "platform/dummy/dummynotifier.h"
#include "platform/dummy/dummyshell.h"
#include "platform/dummy/dummysoundplayer.h"
#include "platform/platform.h"

// The dummy platform, whichever platform the build picked. The dummy classes live in headers
// only, so any platform folder can use one of them for what its desktop does not offer.
inline Platform makeDummyPlatform()
{
    return Platform{std::make_unique<DummyClipboard>(), std::make_unique<DummySoundPlayer>(),
                    std::make_unique<DummyNotifier>(), std::make_unique<DummyShell>(),
                    std::make_unique<DummyHotkeyBackend>()};
}
