#include "platform/dummy/dummyplatform.h"
#include "platform/platform.h"

#ifdef VEX_PLATFORM_QT
#include "platform/qt/processsoundplayer.h"
#include "platform/qt/qtclipboard.h"
#include "platform/qt/qtnotifier.h"
#include "platform/qt/qtshell.h"

#include <QSystemTrayIcon>
#endif

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>

namespace {

const QString NodeFormat = QStringLiteral("application/x-vexilor-node");

#ifdef VEX_PLATFORM_QT

QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    QByteArray result = id + size + body;
    if (body.size() % 2)
        result += '\0'; // chunks are padded to an even length
    return result;
}

QByteArray riff(const QByteArray &chunks)
{
    return chunk("RIFF", "WAVE" + chunks);
}

// 8 kHz, mono, 8 bit PCM.
QByteArray formatChunk()
{
    return chunk("fmt ", QByteArray::fromHex("0100" "0100" "401f0000" "401f0000" "0100" "0800"));
}

QByteArray soundData()
{
    return chunk("data", QByteArray(800, '\x80'));
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

qint64 pidIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// The process id the stand-in player left beside the sound, once it has started (0: never).
qint64 startedPlayer(const QString &sound)
{
    QDeadlineTimer deadline(10000);
    qint64 pid = 0;
    while ((pid = pidIn(sound + QStringLiteral(".pid"))) <= 0 && !deadline.hasExpired())
        QTest::qWait(10);
    return pid;
}

// Whether the process exists, a zombie included: a player that was stopped must be reaped.
bool processExists(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

#endif

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

public slots:
    // Stands in for the desktop's opener (QDesktopServices::setUrlHandler).
    void recordOpened(const QUrl &url) { m_opened << url; }

private:
    QList<QUrl> m_opened;

private slots:
    void dummyPlatformShowsNothing();
    void builtPlatformHasEveryPart();
#ifdef VEX_PLATFORM_QT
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
    void soundPlaysOneAtATime();
#endif
};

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
    QVERIFY(!clipboard.hasText());
    QCOMPARE(clipboard.mimeData()->data(NodeFormat), QByteArray("node bytes"));
    clipboard.clear();
    QVERIFY(!clipboard.mimeData());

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
    const Platform platform = makePlatform();
    QVERIFY(platform.clipboard);
    QVERIFY(platform.sound);
    QVERIFY(platform.notifier);
    QVERIFY(platform.shell);
    QVERIFY(platform.hotkeys);
}

#ifdef VEX_PLATFORM_QT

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
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, this, "recordOpened");
    const auto restore = qScopeGuard([&] {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    m_opened.clear();

    QtShell shell;
    QVERIFY(shell.open(target));
    QCOMPARE(m_opened, QList<QUrl>{opened});

    QVERIFY(!shell.open(QString()));
    QVERIFY(!shell.open(QStringLiteral("   ")));
    QCOMPARE(m_opened.size(), 1);
}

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
    QVERIFY(shell.startProgram(QStringLiteral("/usr/bin/touch"), names, dir.path()));
    for (const QString &name : names)
        QTRY_VERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), names.size());
    QCOMPARE(QDir::currentPath(), before);

    // Without a working directory the program starts in the program folder.
    const QString name = QStringLiteral("tst_platform-started-%1").arg(QCoreApplication::applicationPid());
    const QString inProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    const auto cleanUp = qScopeGuard([&] { QFile::remove(inProgramFolder); });
    QVERIFY(shell.startProgram(QStringLiteral("/usr/bin/touch"), {name}, QString()));
    QTRY_VERIFY(QFile::exists(inProgramFolder));
    QCOMPARE(QDir::currentPath(), before);
}

void TestPlatform::shellRefusesWhatCannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("workingDirectory");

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
    data->setData(NodeFormat, QByteArray("\x00\x01node", 6));
    data->setText(QStringLiteral("node"));
    writer.setMimeData(data);
    QVERIFY(reader.mimeData());
    QCOMPARE(reader.mimeData()->data(NodeFormat), QByteArray("\x00\x01node", 6));
    QCOMPARE(reader.text(), QStringLiteral("node"));

    writer.clear();
    QVERIFY(!reader.hasText());
    QVERIFY(!reader.mimeData() || !reader.mimeData()->hasFormat(NodeFormat));
}

void TestPlatform::notifierClickIsThePlainClick_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<int>("clicks");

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
    auto *tray = notifier.findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    emit tray->activated(reason);
    QCOMPARE(clicked.size(), clicks);
}

void TestPlatform::soundRefusesWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("code");

    const QString sh = QStringLiteral("/bin/sh");
    const QByteArray wave = riff(formatChunk() + soundData());
    QTest::newRow("missing file") << QByteArray() << sh << int(ProcessSoundPlayer::FileNotReadable);
    QTest::newRow("empty file") << QByteArray("") << sh << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("text file") << QByteArray("Attention! Yet another hour passed") << sh
                               << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("no sound data") << riff(formatChunk()) << sh << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("data before format") << riff(soundData() + formatChunk()) << sh
                                        << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("short format") << riff(chunk("fmt ", "0100") + soundData()) << sh
                                  << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("chunk past the end") << riff(chunk("LIST", QByteArray(20, 'x'))).left(30) << sh
                                        << int(ProcessSoundPlayer::NotWaveFile);
    QTest::newRow("no player program") << wave << QStringLiteral("/no/such/aplay")
                                       << int(ProcessSoundPlayer::PlayerNotStarted);
}

void TestPlatform::soundRefusesWhatItCannotPlay()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, program);
    QFETCH(int, code);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ringing.wav"));
    if (!content.isNull())
        QVERIFY(writeFile(path, content));

    // A stand-in player that only leaves its process id beside the sound.
    ProcessSoundPlayer player(program, {QStringLiteral("-c"),
                                        QStringLiteral("echo $$ > \"$0.pid\"; exec sleep 30")});
    try {
        player.play(path);
        QFAIL("play() accepted what it cannot play");
    } catch (const SoundError &error) {
        QCOMPARE(error.code(), code);
        QVERIFY2(error.message().startsWith(QStringLiteral("ErrorCode: %1\n").arg(code)),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(code == ProcessSoundPlayer::PlayerNotStarted ? program : path),
                 qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(path + QStringLiteral(".pid")));
}

void TestPlatform::soundPlaysOneAtATime()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("done.wav"));
    const QString second = dir.filePath(QStringLiteral("bigben.wav"));
    QVERIFY(writeFile(first, riff(formatChunk() + soundData())));
    // Chunks before and after the format, one of odd length, as editors write them.
    QVERIFY(writeFile(second, riff(chunk("LIST", "INFOx") + formatChunk() + chunk("fact", "abcd")
                                   + soundData())));

    auto player = std::make_unique<ProcessSoundPlayer>(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0.pid\"; exec sleep 30")});

    player->play(first);
    const qint64 firstPid = startedPlayer(first);
    QVERIFY(processExists(firstPid));

    player->play(second);
    QVERIFY(!processExists(firstPid));
    const qint64 secondPid = startedPlayer(second);
    QVERIFY(processExists(secondPid));

    player->stop();
    QVERIFY(!processExists(secondPid));
    player->stop();

    QFile::remove(first + QStringLiteral(".pid"));
    player->play(first);
    const qint64 againPid = startedPlayer(first);
    QVERIFY(processExists(againPid));
    player.reset();
    QVERIFY(!processExists(againPid));
}

#endif

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
