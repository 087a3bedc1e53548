#include "platform/qt/sound/soundeffectplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QtEndian>

namespace {

// Walks the RIFF chunks up to the sound data: "RIFF" size "WAVE", then chunks of a four-byte
// id, a little-endian size and the data padded to an even length. The format chunk must come
// before the data and describe integer PCM of 8 or 16 bits, one or two channels: what
// QSoundEffect plays. Returns the reason the file cannot be played, or nothing.
// WORKAROUND: Qt 6.4's WAV decoder skips an odd-length chunk without its pad byte and then
// loses its way, so such a chunk before the data is refused here rather than failing later.
QString waveProblem(QFile &file)
{
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return QStringLiteral("it has no RIFF/WAVE header");
    bool hasFormat = false;
    for (;;) {
        const qint64 chunkStart = file.pos();
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return hasFormat ? QStringLiteral("it has no sound data")
                             : QStringLiteral("it has no format chunk");
        const QByteArray id = chunk.left(4);
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (id == "data") {
            if (!hasFormat)
                return QStringLiteral("its sound data comes before its format");
            return size == 0 ? QStringLiteral("it has no sound data") : QString();
        }
        if (id == "fmt ") {
            const QByteArray format = file.read(16);
            if (size < 16 || format.size() < 16)
                return QStringLiteral("its format chunk is too short");
            const auto encoding = qFromLittleEndian<quint16>(format.constData());
            const auto channels = qFromLittleEndian<quint16>(format.constData() + 2);
            const auto bits = qFromLittleEndian<quint16>(format.constData() + 14);
            if (encoding != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2)
                return QStringLiteral("it is not 8 or 16 bit PCM in one or two channels");
            hasFormat = true;
        }
        if (size % 2)
            return QStringLiteral("it has a chunk of odd length before its sound data");
        const qint64 next = chunkStart + 8 + qint64(size);
        if (next > file.size() || !file.seek(next))
            return QStringLiteral("it ends inside a chunk");
    }
}

} // namespace

SoundEffectPlayer::SoundEffectPlayer(QObject *parent) : QObject(parent)
{
}

SoundEffectPlayer::~SoundEffectPlayer()
{
    stop();
}

void SoundEffectPlayer::play(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    stop();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SoundError(FileNotReadable,
                         QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QString problem = waveProblem(file);
    if (!problem.isEmpty())
        throw SoundError(NotWaveFile, QStringLiteral("%1 cannot be played: %2").arg(path, problem));
    file.close();

    // A new effect for each sound: it takes the default device of this moment, and deleting
    // the one before is what stops it.
    m_effect = new QSoundEffect(this);
    // NOTE: QSoundEffect decodes on a thread of its own and reports through statusChanged
    // after play() has returned, when nobody is left to take an exception: a file that
    // passed the check above and still fails to decode goes to the log. A failing device is
    // reported only by Qt's own log lines.
    QSoundEffect *const effect = m_effect;
    connect(effect, &QSoundEffect::statusChanged, effect, [effect, path] {
        if (effect->status() == QSoundEffect::Error)
            qWarning("%s", qPrintable(SoundError(NotDecoded,
                                                 QStringLiteral("%1 could not be decoded").arg(path))
                                          .message()));
    });
    effect->setSource(QUrl::fromLocalFile(path));
    // Without an output device the effect stays silent; Qt's log says so.
    effect->play();
}

void SoundEffectPlayer::stop()
{
    delete m_effect;
    m_effect = nullptr;
}
