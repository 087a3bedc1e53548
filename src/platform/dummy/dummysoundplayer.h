#pragma once

#include "platform/soundplayer.h"

// Plays nothing and never fails.
class DummySoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &) override {}
    void stop() override {}
};
