/*
 * Checks with Qt Test that waveFile writes a 44-byte RIFF/WAVE header for 16-bit mono PCM,
 * followed by the samples in little-endian order. It also checks that programSounds yields the ten
 * named sounds, each audible, unclipped, click-free, unlike the others and the same on a second
 * call.
 */
#include "sounds/programsounds.h"
#include "sounds/wavfile.h"

#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

// Reads without a bounds check, so waveFileHeader compares the file size before any field is read.
quint16 word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

class TestSounds : public QObject
{
    Q_OBJECT

private slots:
    void waveFileHeader_data();
    void waveFileHeader();
    void programSoundsAreDistinctAndAudible();
};

void TestSounds::waveFileHeader_data()
{
    QTest::addColumn<QList<qint16>>("samples");
    QTest::addColumn<int>("rate");

    QTest::newRow("full scale both ways") << QList<qint16>{0, 1, -1, 32767, -32768} << 22050;
    // An empty list must still give a full 44-byte header with a data size of zero.
    QTest::newRow("no samples") << QList<qint16>{} << 8000;
}

void TestSounds::waveFileHeader()
{
    QFETCH(QList<qint16>, samples);
    QFETCH(int, rate);

    const QByteArray file = waveFile(samples, rate);
    // Two bytes per sample: five samples give 10 data bytes and a 54-byte file.
    const int dataSize = int(samples.size()) * 2;
    QCOMPARE(file.size(), 44 + dataSize);
    QCOMPARE(file.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own tag and size field: 54 - 8 = 46 for the first row.
    QCOMPARE(dword(file, 4), quint32(file.size() - 8));
    QCOMPARE(file.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(file.mid(12, 4), QByteArray("fmt "));
    QCOMPARE(dword(file, 16), 16u);
    QCOMPARE(word(file, 20), quint16(1)); // PCM
    QCOMPARE(word(file, 22), quint16(1)); // mono
    QCOMPARE(dword(file, 24), quint32(rate));
    // At 22050 Hz this is 44100.
    QCOMPARE(dword(file, 28), quint32(rate * 2)); // bytes a second
    QCOMPARE(word(file, 32), quint16(2));         // bytes a sample
    QCOMPARE(word(file, 34), quint16(16));        // bits a sample
    QCOMPARE(file.mid(36, 4), QByteArray("data"));
    QCOMPARE(dword(file, 40), quint32(dataSize));
    // Casting back to qint16 checks that -1 and -32768 come through the unsigned read unchanged.
    for (int i = 0; i < samples.size(); ++i)
        QCOMPARE(qint16(word(file, 44 + 2 * i)), samples[i]);
}

void TestSounds::programSoundsAreDistinctAndAudible()
{
    const QList<ProgramSound> sounds = programSounds();
    QSet<QString> names;
    for (const ProgramSound &sound : sounds)
        names.insert(sound.fileName);
    QCOMPARE(names, (QSet<QString>{"ringing.wav", "bigben.wav", "Time.wav", "done.wav",
                                   "undone.wav", "mute.wav", "atwork.wav", "prepare.wav",
                                   "delegated.wav", "recycle.wav"}));
    // The set would be smaller than the list if any file name repeated.
    QCOMPARE(sounds.size(), names.size());

    const QSet<QString> longOnes{"ringing.wav", "bigben.wav"};
    for (const ProgramSound &sound : sounds) {
        const QByteArray name = sound.fileName.toUtf8();
        // The check below fails on an empty sound before minmax_element could return end
        // iterators.
        const double seconds = double(sound.samples.size()) / ProgramSoundRate;
        QVERIFY2(seconds >= 0.2 && seconds <= (longOnes.contains(sound.fileName) ? 2.0 : 1.0),
                 name.constData());
        const auto [low, high] = std::minmax_element(sound.samples.cbegin(), sound.samples.cend());
        // Loud enough to hear, and clear of full scale, where a sample would clip.
        QVERIFY2(*high > 8000 && *low < -8000, name.constData());
        QVERIFY2(*high < 32000 && *low > -32000, name.constData());
        // A sound that starts or stops away from silence clicks.
        QVERIFY2(std::abs(sound.samples.first()) < 100 && std::abs(sound.samples.last()) < 100,
                 name.constData());
        for (const ProgramSound &other : sounds) {
            // Comparing addresses skips the sound itself, yet two equal sample lists under
            // different names still fail.
            if (&other != &sound)
                QVERIFY2(other.samples != sound.samples, name.constData());
        }
    }
    // The same samples on every run: the build's files do not change from build to build.
    const QList<ProgramSound> again = programSounds();
    // Compares by index, so the order must also be the same on each call.
    for (int i = 0; i < sounds.size(); ++i)
        QCOMPARE(again[i].samples, sounds[i].samples);
}

QTEST_GUILESS_MAIN(TestSounds)
#include "tst_sounds.moc"
