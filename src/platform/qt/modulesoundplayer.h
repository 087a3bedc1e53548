#pragma once

#include "platform/soundplayer.h"

#include <QLibrary>

#include <memory>

// Plays through the player of the sound module (in Modules/ of the program folder), loaded at
// the first play(): a program that plays nothing never maps the media libraries. A module that
// cannot be loaded fails that play() and every later one with a SoundError naming the module.
class ModuleSoundPlayer final : public SoundPlayer
{
public:
    // The module's path without the system's prefix and suffix ("<folder>/vexsound").
    explicit ModuleSoundPlayer(const QString &modulePath);
    ~ModuleSoundPlayer() override;

    void play(const QString &path) override;
    void stop() override;

    // The number of SoundError when the module cannot be loaded.
    static constexpr int ModuleNotLoaded = 4;

private:
    QLibrary m_module;
    std::unique_ptr<SoundPlayer> m_player;
    QString m_failure;
};
