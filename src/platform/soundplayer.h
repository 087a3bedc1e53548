#pragma once

#include "common/vexerror.h"

#include <QString>

// The device error of a sound player, with the player's own number and text.
class SoundError : public VexError
{
public:
    SoundError(int code, const QString &text)
        : VexError(QStringLiteral("ErrorCode: %1\n%2").arg(code).arg(text)), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// Plays WAV files. One sound at a time: playing a new one stops the one before. An empty
// path or a file that does not exist plays nothing and says nothing. play()
// returns at once while the sound goes on; it throws SoundError when the file cannot be
// played. A device that fails later, while the sound plays, is only logged: nobody is left
// to catch an error then.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &path) = 0;
    virtual void stop() = 0;
};
