#include "platform/qt/processsoundplayer.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {

// Walks the RIFF chunks up to the sound data: "RIFF" size "WAVE", then chunks of a four-byte
// id, a little-endian size and the data padded to an even length. A player needs the
// format chunk before the data. Returns the reason the file is no WAV file, or nothing.
QString waveProblem(QFile &file)
{
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return QStringLiteral("it has no RIFF/WAVE header");
    bool hasFormat = false;
    for (;;) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return hasFormat ? QStringLiteral("it has no sound data")
                             : QStringLiteral("it has no format chunk");
        const QByteArray id = chunk.left(4);
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (id == "data")
            return hasFormat ? QString() : QStringLiteral("its sound data comes before its format");
        if (id == "fmt ") {
            if (size < 16)
                return QStringLiteral("its format chunk is too short");
            hasFormat = true;
        }
        const qint64 next = file.pos() + qint64(size) + qint64(size % 2);
        if (next > file.size() || !file.seek(next))
            return QStringLiteral("it ends inside a chunk");
    }
}

void logLateFailure(QProcess &player, int exitCode)
{
    const QString said = QString::fromLocal8Bit(player.readAllStandardError().trimmed());
    const SoundError error(exitCode, player.program() + QLatin1String(": ") + said);
    qWarning("%s", qPrintable(error.message()));
}

} // namespace

ProcessSoundPlayer::ProcessSoundPlayer(const QString &program, const QStringList &arguments)
    : m_program(program), m_arguments(arguments)
{
}

ProcessSoundPlayer::~ProcessSoundPlayer()
{
    stop();
}

void ProcessSoundPlayer::play(const QString &path)
{
    stop();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SoundError(FileNotReadable,
                         QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QString problem = waveProblem(file);
    if (!problem.isEmpty())
        throw SoundError(NotWaveFile, QStringLiteral("%1 is not a WAV file: %2").arg(path, problem));
    file.close();

    auto player = std::make_unique<QProcess>();
    player->setProgram(m_program);
    player->setArguments(QStringList(m_arguments) << path);
    player->setStandardInputFile(QProcess::nullDevice());
    player->setStandardOutputFile(QProcess::nullDevice());
    // The device may fail after play() has returned, when nobody is left to take an
    // exception: the player's own message then goes to the log.
    QProcess *const started = player.get();
    QObject::connect(started, &QProcess::finished, started,
                     [started](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && exitCode != 0)
                             logLateFailure(*started, exitCode);
                     });
    player->start(QIODevice::ReadOnly);
    if (!player->waitForStarted())
        throw SoundError(PlayerNotStarted, QStringLiteral("The sound player %1 did not start: %2")
                                               .arg(m_program, player->errorString()));
    m_player = std::move(player);
}

void ProcessSoundPlayer::stop()
{
    if (!m_player)
        return;
    if (m_player->state() != QProcess::NotRunning) {
        // A stopped sound is no device failure.
        QObject::disconnect(m_player.get(), &QProcess::finished, nullptr, nullptr);
        m_player->kill();
        // Reaps the player at once, so no finished player is left behind as a zombie.
        m_player->waitForFinished(2000);
    }
    m_player.reset();
}
