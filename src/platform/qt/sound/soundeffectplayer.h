#pragma once

#include "platform/soundplayer.h"

#include <QObject>

class QSoundEffect;

// Plays WAV files through Qt Multimedia's QSoundEffect, which decodes them itself and needs
// no media framework. A file that exists is checked here first, so one this player cannot
// play fails at once with a SoundError; what goes wrong after play() returned goes to the
// log. A missing file or an empty path plays nothing and leaves the sound before it alone;
// without an audio device nothing is heard and nothing is said. The sound playing is the
// player's one QSoundEffect child.
class SoundEffectPlayer final : public QObject, public SoundPlayer
{
public:
    // The numbers of SoundError.
    enum ErrorCode {
        FileNotReadable = 1,
        NotWaveFile = 2,
        NotDecoded = 3, // only ever logged: the decoder answers after play() returned
    };

    explicit SoundEffectPlayer(QObject *parent = nullptr);
    ~SoundEffectPlayer() override;

    void play(const QString &path) override;
    void stop() override;

private:
    QSoundEffect *m_effect = nullptr; // a child; the sound of the last play(), if any
};
