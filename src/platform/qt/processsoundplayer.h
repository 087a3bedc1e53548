#pragma once

#include "platform/soundplayer.h"

#include <QStringList>

#include <memory>

class QProcess;

// Plays a WAV file with a player program (aplay on Linux) started as a child process. The
// file is checked here first, so one that cannot be opened or is no WAV file fails at once;
// a failure of the device after play() returned goes to the log. Stopping ends the child.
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
