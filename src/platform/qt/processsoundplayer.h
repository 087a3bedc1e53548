#pragma once

#include "platform/soundplayer.h"

#include <QStringList>

#include <memory>

class QProcess;

// Plays a WAV file with a player program (aplay on Linux): the file is checked here, so a file
// that cannot be opened or is no WAV file fails at once, then the program plays it while
// the program goes on. Stopping ends the player program.
class ProcessSoundPlayer final : public SoundPlayer
{
public:
    // The numbers of SoundError.
    enum ErrorCode {
        FileNotReadable = 1,
        NotWaveFile = 2,
        PlayerNotStarted = 3,
    };

    // The player runs as: program arguments... path
    ProcessSoundPlayer(const QString &program, const QStringList &arguments);
    ~ProcessSoundPlayer() override;

    void play(const QString &path) override;
    void stop() override;

private:
    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_player;
};
