/*
 * Checks the platform layer the program uses to talk to the desktop: the dummy platform that does
 * nothing visible, the built platform with all five parts, and the Qt parts one at a time. The Qt
 * tests drive each part from outside and stand in for the desktop where they can. A URL handler
 * records what the shell opens, the tray icon's own signal plays a click, and the helpers below
 * build sound files in memory from RIFF chunks. Sound players are watched through the QSoundEffect
 * children they keep, so a test can see whether a file was taken without hearing it. Tests inside
 * VEX_PLATFORM_QT exist only in builds with the Qt platform.
 */
#include "platform/dummy/dummyplatform.h"
#include "platform/platform.h"

#ifdef VEX_PLATFORM_QT
#include "platform/qt/hotkeysession.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/qtshell.h"
#include "platform/qt/modulesoundplayer.h"
#include "platform/qt/sound/soundeffectplayer.h"
#include "sounds/programsounds.h"
#include "sounds/wavfile.h"

#include <QSoundEffect>
#include <QSystemTrayIcon>
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>


namespace {

// Clipboard format for a copied node; the clipboard tests check that its bytes come back
// unchanged, zero bytes included.
const QString NodeFormat = QStringLiteral("application/x-vexilor-node");

#ifdef VEX_PLATFORM_QT

// Builds one RIFF chunk: a four-byte id, the body size as a little-endian 32-bit number, the body,
// and a zero pad byte when the size is odd. The size leaves out the pad, so chunk("LIST", "INFOx")
// gives 8 + 5 + 1 = 14 bytes with a size field of 5.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    QByteArray result = id + size + body;
    if (body.size() % 2)
        result += '\0'; // chunks are padded to an even length
    return result;
}

// Wraps chunks in the outer RIFF chunk, whose body starts with "WAVE"; its size counts those four
// bytes plus every inner chunk with its padding.
QByteArray riff(const QByteArray &chunks)
{
    return chunk("RIFF", "WAVE" + chunks);
}

// 8 kHz PCM: by default mono, 8 bit.
QByteArray formatChunk(const char *encoding = "0100", const char *channels = "0100",
                       const char *bits = "0800")
{
    // The hex text is decoded into the 16-byte fmt body, little-endian, in WAV field order: format
    // tag, channels, sample rate, byte rate, block align and bits per sample. Callers vary only
    // the tag, channels and bits, so the other fields stay as for 8-bit mono.
    return chunk("fmt ", QByteArray::fromHex(QByteArray(encoding) + channels + "401f0000"
                                             + "401f0000" + "0100" + bits));
}

QByteArray soundData()
{
    // 800 samples of 0x80, the midpoint of unsigned 8-bit PCM: a tenth of a second of silence at 8
    // kHz mono.
    return chunk("data", QByteArray(800, '\x80'));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // False when the file cannot be opened or when fewer bytes are written than given.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One of the program's own sounds as the build writes it.
QByteArray programSoundFile(const QString &fileName)
{
    // Takes the samples from the program's own sound table, so the test plays exactly what the
    // program ships; an unknown name gives an empty array and therefore an empty file.
    for (const ProgramSound &sound : programSounds()) {
        if (sound.fileName == fileName)
            return waveFile(sound.samples, ProgramSoundRate);
    }
    return {};
}

QList<QSoundEffect *> effectsOf(const SoundEffectPlayer &player)
{
    // Lists the QSoundEffect objects the player holds as children; the sound tests read the
    // player's state only from this list, so they depend on the player parenting each effect to
    // itself and removing it on stop.
    return player.findChildren<QSoundEffect *>();
}

#endif

} // namespace

// Each private slot is one test; a slot with a _data partner runs once per row of that table.
class TestPlatform : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's opener (QDesktopServices::setUrlHandler).
    void recordOpened(const QUrl &url) { m_opened << url; }

private:
    // URLs recordOpened received, in order; cleared at the start of each shell-open row, since all
    // rows share this object.
    QList<QUrl> m_opened;

private slots:
    void dummyPlatformShowsNothing();
    void builtPlatformHasEveryPart();
#ifdef VEX_PLATFORM_QT
    void hotkeysFollowTheSession_data();
    void hotkeysFollowTheSession();
    void shellOpensWithTheDesktopOpener_data();
    void shellOpensWithTheDesktopOpener();
    void shellStartsProgramsWithoutInterpreter();
    void shellRefusesWhatCannotStart_data();
    void shellRefusesWhatCannotStart();
    void clipboardIsTheDesktopClipboard();
    void notifierClickIsThePlainClick_data();
    void notifierClickIsThePlainClick();
    void soundRefusesWhatItCannotPlay_data();
    void soundRefusesWhatItCannotPlay();
    void soundIgnoresMissingFiles();
    void soundPlaysOneAtATime();
    void soundModuleLoadsAtTheFirstSound();
#endif
};

// The dummy platform must hand out every part and keep each one inert: its clipboard holds data in
// memory, while sound, notifier, shell and hotkeys accept calls and report that nothing happened.
void TestPlatform::dummyPlatformShowsNothing()
{
    Platform platform = makeDummyPlatform();
    QVERIFY(platform.clipboard && platform.sound && platform.notifier && platform.shell
            && platform.hotkeys);

    SystemClipboard &clipboard = *platform.clipboard;
    QVERIFY(!clipboard.hasText());
    QVERIFY(!clipboard.mimeData());
    clipboard.setText(QStringLiteral("a task"));
    QVERIFY(clipboard.hasText());
    QCOMPARE(clipboard.text(), QStringLiteral("a task"));
    auto *data = new QMimeData;
    data->setData(NodeFormat, "node bytes");
    clipboard.setMimeData(data);
    // Setting mime data that has no text replaces the earlier text, so hasText turns false.
    QVERIFY(!clipboard.hasText());
    QCOMPARE(clipboard.mimeData()->data(NodeFormat), QByteArray("node bytes"));
    clipboard.clear();
    QVERIFY(!clipboard.mimeData());

    // play of a missing file and stop must return quietly; a SoundError thrown here would fail the
    // test.
    platform.sound->play(QStringLiteral("/no/such/sound.wav"));
    platform.sound->stop();

    QVERIFY(!platform.notifier->isAvailable());
    platform.notifier->showIcon(QIcon(), QStringLiteral("Vexilor"));
    QVERIFY(!platform.notifier->isIconVisible());

    QVERIFY(!platform.shell->open(QStringLiteral("https://example.org")));
    QVERIFY(!platform.shell->startProgram(QStringLiteral("/usr/bin/true"), {}, QDir::tempPath()));

    QVERIFY(!platform.hotkeys->registerHotkey(Qt::CTRL | Qt::ALT | Qt::Key_V));
}

void TestPlatform::builtPlatformHasEveryPart()
{
    // Whatever backend this build selects, none of the five parts may be null.
    const Platform platform = makePlatform();
    QVERIFY(platform.clipboard);
    QVERIFY(platform.sound);
    QVERIFY(platform.notifier);
    QVERIFY(platform.shell);
    QVERIFY(platform.hotkeys);
}

#ifdef VEX_PLATFORM_QT

// Rows map a Qt platform plugin name, plus whether a Wayland display is present, to the hotkey
// session. xcb means X11 even under XWayland. wayland and wayland-egl mean Wayland with or without
// the display. Other plugins mean Wayland only inside a compositor, except offscreen, minimal and
// minimalegl, which give None even there.
void TestPlatform::hotkeysFollowTheSession_data()
{
    QTest::addColumn<QString>("platformName");
    QTest::addColumn<bool>("waylandDisplay");
    QTest::addColumn<HotkeySession>("session");

    QTest::newRow("xcb") << "xcb" << false << HotkeySession::X11;
    QTest::newRow("xcb under a compositor (XWayland)") << "xcb" << true << HotkeySession::X11;
    QTest::newRow("wayland") << "wayland" << true << HotkeySession::Wayland;
    QTest::newRow("wayland-egl") << "wayland-egl" << false << HotkeySession::Wayland;
    QTest::newRow("other platform in a compositor") << "eglfs" << true << HotkeySession::Wayland;
    QTest::newRow("other platform without one") << "eglfs" << false << HotkeySession::None;
    QTest::newRow("offscreen in a compositor") << "offscreen" << true << HotkeySession::None;
    QTest::newRow("minimal in a compositor") << "minimal" << true << HotkeySession::None;
    QTest::newRow("minimalegl in a compositor") << "minimalegl" << true << HotkeySession::None;
}

void TestPlatform::hotkeysFollowTheSession()
{
    QFETCH(QString, platformName);
    QFETCH(bool, waylandDisplay);
    QFETCH(HotkeySession, session);

    QCOMPARE(hotkeySessionOf(platformName, waylandDisplay), session);
}

// Targets with a scheme pass through as written, percent escapes included, and a bare host gets
// http with its port kept. Anything else is a local path, where blanks and # stay part of the file
// name instead of starting a fragment. A relative path is resolved against the current directory,
// so Tasks/today.txt becomes a file URL for <cwd>/Tasks/today.txt.
void TestPlatform::shellOpensWithTheDesktopOpener_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("opened");

    const QString here = QDir::currentPath();
    QTest::newRow("web address") << QStringLiteral("https://example.org/find?q=a%20b")
                                 << QUrl(QStringLiteral("https://example.org/find?q=a%20b"));
    QTest::newRow("mail, encoded by the caller")
        << QStringLiteral("mailto:a@example.org?subject=Call%20back")
        << QUrl(QStringLiteral("mailto:a@example.org?subject=Call%20back"));
    QTest::newRow("host without scheme") << QStringLiteral("www.example.org/page")
                                         << QUrl(QStringLiteral("http://www.example.org/page"));
    QTest::newRow("host with port") << QStringLiteral("www.example.org:8080/page")
                                    << QUrl(QStringLiteral("http://www.example.org:8080/page"));
    QTest::newRow("file url") << QStringLiteral("file:///tmp/a.txt")
                              << QUrl(QStringLiteral("file:///tmp/a.txt"));
    QTest::newRow("path with blanks and #") << QStringLiteral("/tmp/my notes #1.txt")
                                            << QUrl::fromLocalFile(QStringLiteral("/tmp/my notes #1.txt"));
    QTest::newRow("relative path") << QStringLiteral("Tasks/today.txt")
                                   << QUrl::fromLocalFile(here + QStringLiteral("/Tasks/today.txt"));
    QTest::newRow("folder") << QStringLiteral("/tmp/") << QUrl::fromLocalFile(QStringLiteral("/tmp/"));
}

void TestPlatform::shellOpensWithTheDesktopOpener()
{
    QFETCH(QString, target);
    QFETCH(QUrl, opened);

    const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                              QStringLiteral("mailto"), QStringLiteral("file")};
    // Routes QDesktopServices::openUrl for these schemes to recordOpened, so nothing real is
    // launched and the check holds only while QtShell opens through QDesktopServices.
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "recordOpened");
    // URL handlers are process-wide; the guard removes them even when a QVERIFY below returns
    // early, so later tests meet the real opener again.
    const auto restore = qScopeGuard([&] {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    m_opened.clear();

    QtShell shell;
    QVERIFY(shell.open(target));
    QCOMPARE(m_opened, QList<QUrl>{opened});

    // Empty and blank targets are refused before they reach the opener, so the list still holds
    // only the first URL.
    QVERIFY(!shell.open(QString()));
    QVERIFY(!shell.open(QStringLiteral("   ")));
    QCOMPARE(m_opened.size(), 1);
}

// Each name would go wrong if a shell parsed the command line: blanks split it, quotes vanish, ;
// and $() and backticks run a second touch, * expands to files, and a backslash escapes the next
// character.
void TestPlatform::shellStartsProgramsWithoutInterpreter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    // Each argument must arrive as one file name, exactly as written.
    const QStringList names{QStringLiteral("two words.txt"),
                            QStringLiteral("it's \"quoted\".txt"),
                            QStringLiteral("a; touch injected"),
                            QStringLiteral("$(touch injected)"),
                            QStringLiteral("`touch injected`"),
                            QStringLiteral("*"),
                            QStringLiteral("back\\slash")};

    QtShell shell;
    // touch runs apart from this process, so each file is awaited with QTRY_VERIFY2 instead of
    // checked at once.
    QVERIFY(shell.startProgram(QStringLiteral("/usr/bin/touch"), names, dir.path()));
    for (const QString &name : names)
        QTRY_VERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    // Exactly one file per name: an extra file such as injected, or a glob expansion, would raise
    // the count.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), names.size());
    // The working directory goes to the started program only; the test's own current directory
    // must stay as it was.
    QCOMPARE(QDir::currentPath(), before);

    // Without a working directory the program starts in the program folder.
    const QString name = QStringLiteral("tst_platform-started-%1").arg(QCoreApplication::applicationPid());
    // The name carries the process id, so parallel test runs do not share a file in the common
    // program folder.
    const QString inProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    // Removes the file even when a check below fails, since it lands beside the test binary and
    // not in a temporary folder.
    const auto cleanUp = qScopeGuard([&] { QFile::remove(inProgramFolder); });
    QVERIFY(shell.startProgram(QStringLiteral("/usr/bin/touch"), {name}, QString()));
    QTRY_VERIFY(QFile::exists(inProgramFolder));
    QCOMPARE(QDir::currentPath(), before);
}

void TestPlatform::shellRefusesWhatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDirectory");

    // Each row must make startProgram return false: no program, a program that does not exist, or
    // a missing working directory for a program that does exist.
    QTest::newRow("no program") << QString() << QDir::tempPath();
    QTest::newRow("missing program") << QStringLiteral("/no/such/program") << QDir::tempPath();
    QTest::newRow("missing working directory") << QStringLiteral("/usr/bin/true")
                                               << QStringLiteral("/no/such/folder");
}

void TestPlatform::shellRefusesWhatCannotStart()
{
    QFETCH(QString, program);
    QFETCH(QString, workingDirectory);

    QtShell shell;
    QVERIFY(!shell.startProgram(program, {}, workingDirectory));
}

void TestPlatform::clipboardIsTheDesktopClipboard()
{
    // Two instances share the desktop's clipboard: what one sets, the other reads.
    QtClipboard writer;
    QtClipboard reader;

    writer.setText(QStringLiteral("Call Anna ☎"));
    QVERIFY(reader.hasText());
    QCOMPARE(reader.text(), QStringLiteral("Call Anna ☎"));

    auto *data = new QMimeData;
    // The explicit length keeps the two leading zero bytes that a plain C string would stop at, so
    // the check covers binary node data.
    data->setData(NodeFormat, QByteArray("\x00\x01node", 6));
    data->setText(QStringLiteral("node"));
    writer.setMimeData(data);
    QVERIFY(reader.mimeData());
    QCOMPARE(reader.mimeData()->data(NodeFormat), QByteArray("\x00\x01node", 6));
    // Text and the custom format share one QMimeData, and both come back.
    QCOMPARE(reader.text(), QStringLiteral("node"));

    writer.clear();
    QVERIFY(!reader.hasText());
    // After clear, the desktop may report no data at all or data without the node format; either
    // one passes.
    QVERIFY(!reader.mimeData() || !reader.mimeData()->hasFormat(NodeFormat));
}

void TestPlatform::notifierClickIsThePlainClick_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<int>("clicks");

    // Only Trigger, the single plain click, counts; double, context and middle clicks emit
    // nothing.
    QTest::newRow("click") << QSystemTrayIcon::Trigger << 1;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << 0;
    QTest::newRow("context menu") << QSystemTrayIcon::Context << 0;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << 0;
}

void TestPlatform::notifierClickIsThePlainClick()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(int, clicks);

    QtNotifier notifier;
    QSignalSpy clicked(&notifier, &Notifier::clicked);
    // The notifier keeps a QSystemTrayIcon child; emitting that child's activated signal directly
    // plays the desktop's part, so no visible tray is needed.
    auto *tray = notifier.findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    emit tray->activated(reason);
    QCOMPARE(clicked.size(), clicks);
}

// Each row is a file the player must reject as a wave file it cannot play; the other sound tests
// accept 8-bit mono and 16-bit stereo PCM.
void TestPlatform::soundRefusesWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("text file") << QByteArray("Attention! Yet another hour passed");
    QTest::newRow("no sound data") << riff(formatChunk());
    QTest::newRow("empty sound data") << riff(formatChunk() + chunk("data", ""));
    // A data chunk met before any fmt chunk is refused, so chunk order matters to the reader.
    QTest::newRow("data before format") << riff(soundData() + formatChunk());
    // This body is the four ASCII characters themselves, not hex, so the fmt chunk holds 4 bytes
    // where a PCM format needs 16.
    QTest::newRow("short format") << riff(chunk("fmt ", "0100") + soundData());
    // The LIST body is 5 bytes, so chunk() adds a pad byte; the player must still refuse this
    // file.
    QTest::newRow("odd chunk before the data")
        << riff(chunk("LIST", "INFOx") + formatChunk() + soundData());
    // The whole file is 8 + 4 + 8 + 20 = 40 bytes; left(30) cuts it so the LIST chunk claims 20
    // body bytes while only 10 remain.
    QTest::newRow("chunk past the end") << riff(chunk("LIST", QByteArray(20, 'x'))).left(30);
    // Bits field 0x20, that is 32, with the PCM tag; the float row uses tag 3, and the six-channel
    // row uses 16 bits.
    QTest::newRow("32 bit") << riff(formatChunk("0100", "0100", "2000") + soundData());
    QTest::newRow("float") << riff(formatChunk("0300", "0100", "2000") + soundData());
    QTest::newRow("compressed") << riff(formatChunk("5500", "0100", "0000") + soundData());
    QTest::newRow("six channels") << riff(formatChunk("0100", "0600", "1000") + soundData());
}

void TestPlatform::soundRefusesWhatItCannotPlay()
{
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ringing.wav"));
    QVERIFY(writeFile(path, content));

    // play must throw a SoundError with the NotWaveFile code and a message that opens with the
    // ErrorCode line and names the path.
    SoundEffectPlayer player;
    try {
        player.play(path);
        QFAIL("play() accepted what it cannot play");
    } catch (const SoundError &error) {
        QCOMPARE(error.code(), int(SoundEffectPlayer::NotWaveFile));
        QVERIFY2(error.message().startsWith(QStringLiteral("ErrorCode: 2\n")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
    // A refused file leaves no QSoundEffect behind.
    QVERIFY(effectsOf(player).isEmpty());
}

void TestPlatform::soundIgnoresMissingFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString done = dir.filePath(QStringLiteral("done.wav"));
    QVERIFY(writeFile(done, programSoundFile(QStringLiteral("done.wav"))));

    SoundEffectPlayer player;
    // An empty path, a missing file and a folder are all skipped without throwing and without
    // creating an effect.
    player.play(QString());
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    player.play(dir.path()); // a folder is no sound file either
    QVERIFY(effectsOf(player).isEmpty());

    // Nor does a missing file stop the sound before it.
    player.play(done);
    // A missing file after done.wav leaves done.wav's effect in place, while a playable second
    // file replaces it, as the next test shows.
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    player.play(QString());
    const QList<QSoundEffect *> effects = effectsOf(player);
    QCOMPARE(effects.size(), 1);
    QCOMPARE(effects.first()->source(), QUrl::fromLocalFile(done));
}

void TestPlatform::soundPlaysOneAtATime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("bigben.wav"));
    // The second file puts an 8-byte LIST chunk before the fmt chunk and a fact chunk after it, as
    // 16-bit stereo, so the player must skip unknown chunks on both sides.
    const QString second = dir.filePath(QStringLiteral("stereo.wav"));
    QVERIFY(writeFile(first, programSoundFile(QStringLiteral("bigben.wav"))));
    // Chunks before and after the format, as editors write them.
    QVERIFY(writeFile(second, riff(chunk("LIST", "INFOname") + formatChunk("0100", "0200", "1000")
                                   + chunk("fact", "abcd") + soundData())));

    // NOTE: with no audio device (the offscreen test run) the effect still decodes the file,
    // so what is checked is that the decoder takes it; whether it is heard is not.
    SoundEffectPlayer player;
    player.play(first);
    QCOMPARE(effectsOf(player).size(), 1);
    // Polled with QTRY because the effect loads after play has returned.
    QTRY_COMPARE(effectsOf(player).first()->status(), QSoundEffect::Ready);

    // A second play replaces the first effect instead of adding one: still a single child, now
    // with the second source.
    player.play(second);
    QList<QSoundEffect *> effects = effectsOf(player);
    QCOMPARE(effects.size(), 1);
    QCOMPARE(effects.first()->source(), QUrl::fromLocalFile(second));
    QTRY_COMPARE(effects.first()->status(), QSoundEffect::Ready);

    player.stop();
    // stop drops the effect, a second stop with nothing playing must be harmless, and a later play
    // creates a new effect.
    QVERIFY(effectsOf(player).isEmpty());
    player.stop();

    player.play(first);
    QCOMPARE(effectsOf(player).size(), 1);
}

// The program's player loads the sound module beside the program at its first sound; one
// that is not there fails each play with the module's name, and nothing else.
void TestPlatform::soundModuleLoadsAtTheFirstSound()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString done = dir.filePath(QStringLiteral("done.wav"));
    QVERIFY(writeFile(done, programSoundFile(QStringLiteral("done.wav"))));

    const QString missingModule = dir.filePath(QStringLiteral("vexsound"));
    ModuleSoundPlayer lost(missingModule);
    lost.play(dir.filePath(QStringLiteral("missing.wav"))); // nothing to play: nothing loaded
    lost.stop();
    // Two rounds show that the error repeats on every play, not only on the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            lost.play(done);
            QFAIL("a sound played without its module");
        } catch (const SoundError &error) {
            QCOMPARE(error.code(), int(ModuleSoundPlayer::ModuleNotLoaded));
            QVERIFY2(error.message().contains(missingModule), qPrintable(error.message()));
        }
    }

#ifdef Q_OS_LINUX
    // Whether the process has the module mapped.
    const auto mapped = [](const char *name) {
        // /proc/self/maps lists every file mapped into this process, so a substring match tells
        // whether the library is loaded.
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
    };
    // VEX_PROGRAM_EXE is the built program's path, given to the test at build time; its Modules
    // folder holds the real sound module.
    const QString builtModule = QFileInfo(QStringLiteral(VEX_PROGRAM_EXE)).absolutePath() + QStringLiteral("/Modules/vexsound");
    ModuleSoundPlayer player(builtModule);
    // stop before any sound must not load the module; only the first play maps it.
    player.stop();
    QVERIFY(!mapped("libvexsound"));
    player.play(done);
    QVERIFY(mapped("libvexsound"));
    player.stop();
#endif
}

#endif

// Creates the application object and runs every private slot; the moc output for this file's
// Q_OBJECT class is included below.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
