#include "framefixture.h"
#include "mainwindowfixture.h"
#include "modalwindow.h"
#include "platformfakes.h"

#include "app/inifile.h"
#include "clock/messagepad.h"
#include "store/dmydate.h"
#include "ui/optionsdialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Presses Tab in the dialog until the named editor has the focus; false when it never does.
bool tabTo(QWidget &dialog, const QString &name)
{
    for (int press = 0; press < 80; ++press) {
        QWidget *focus = dialog.focusWidget();
        if (focus && focus->objectName() == name)
            return true;
        QTest::keyClick(focus ? focus : &dialog, Qt::Key_Tab);
    }
    return false;
}

// Keys to the editor that has the focus.
void press(QWidget &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, key, modifiers);
}

void nextPage(QWidget &dialog)
{
    press(dialog, Qt::Key_Tab, Qt::ControlModifier);
}

// Opens "Options..." with its shortcut and runs act on the window once it is up.
bool withOptions(MainWindow &window, const std::function<void(QWidget &)> &act)
{
    WhenModal modal([&act](QWidget &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        act(dialog);
    });
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    return modal.seen;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An X server of the test's own on a display number it picks itself (-displayfd).
class Xvfb
{
public:
    ~Xvfb()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool start()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const QByteArray writeFd = QByteArray::number(fds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char *argv[] = {"Xvfb", "-displayfd", writeFd.constData(), "-screen", "0",
                              "1280x900x24", "-nolisten", "tcp", nullptr};
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            pid = -1;
            ::close(fds[0]);
            return false;
        }
        QByteArray number;
        pollfd pfd{fds[0], POLLIN, 0};
        while (!number.endsWith('\n') && ::poll(&pfd, 1, 20000) == 1) {
            char c;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        ::close(fds[0]);
        display = ':' + number.trimmed();
        return number.endsWith('\n');
    }

    pid_t pid = -1;
    QByteArray display;
};

// xdotool on the display: its output, or nothing when it failed or took too long.
std::optional<QByteArray> xdotool(const QByteArray &display, const QStringList &arguments, int ms = 20000)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(ms)) {
        tool.kill();
        tool.waitForFinished();
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput().trimmed();
}

// The program's visible windows (class VexilorPro), waiting up to ms for one other than
// those in `known` to show; the first new one, or an empty text.
QString newWindow(const QByteArray &display, const QStringList &known, int ms = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        if (const auto found = xdotool(display, {"search", "--onlyvisible", "--class", "VexilorPro"}, 5000)) {
            for (const QByteArray &id : found->split('\n')) {
                const QString window = QString::fromLatin1(id.trimmed());
                if (!window.isEmpty() && !known.contains(window))
                    return window;
            }
        }
        QTest::qWait(200);
    }
    return {};
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // OK (Return) applies every change at once and writes vexilor.ini, also the keys that
    // shut-down does not write.
    void okAppliesAndWrites()
    {
        MainWindowFixture f;
        QVERIFY(f.window.findChild<QAction *>(QStringLiteral("mOptions"))->isVisible());
        f.window.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const QString iniPath = f.folder() + QStringLiteral("vexilor.ini");
        QString font;
        const QString dayFolders = f.folder() + QStringLiteral("days");
        const bool opened = withOptions(f.window, [&](QWidget &dialog) {
            QVERIFY(tabTo(dialog, QStringLiteral("iLanguageCombo")));
            press(dialog, Qt::Key_Down); // Russian
            QVERIFY(tabTo(dialog, QStringLiteral("fontNameCombo")));
            press(dialog, Qt::Key_Down);
            font = dialog.findChild<QFontComboBox *>(QStringLiteral("fontNameCombo"))->currentFont().family();
            QVERIFY(tabTo(dialog, QStringLiteral("fromWhomEdit")));
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("Anna Petrova"));

            nextPage(dialog); // Tasks
            QVERIFY(tabTo(dialog, QStringLiteral("fAutoRemindBox")));
            press(dialog, Qt::Key_Space);
            QVERIFY(tabTo(dialog, QStringLiteral("fTasksGridVLinesBox")));
            press(dialog, Qt::Key_Space);

            nextPage(dialog); // Reminders and sounds
            QVERIFY(tabTo(dialog, QStringLiteral("NotifyByCombo")));
            for (int i = 0; i < 3; ++i)
                press(dialog, Qt::Key_Down); // the program's own window
            QVERIFY(tabTo(dialog, QStringLiteral("fRemindSndBox")));
            press(dialog, Qt::Key_Space);
            QVERIFY(tabTo(dialog, QStringLiteral("fTickSnd30Box")));
            press(dialog, Qt::Key_Space);

            nextPage(dialog); // Day start
            QVERIFY(tabTo(dialog, QStringLiteral("fClearMessagePadOnStartUpBox")));
            press(dialog, Qt::Key_Space);
            QVERIFY(tabTo(dialog, QStringLiteral("fInsertTimeMarksBox")));
            press(dialog, Qt::Key_Space);
            QVERIFY(tabTo(dialog, QStringLiteral("fTimeMark0600Box")));
            press(dialog, Qt::Key_Space);

            nextPage(dialog); // Notebooks
            QVERIFY(tabTo(dialog, QStringLiteral("sEngineEdit")));
            press(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.focusWidget(), QStringLiteral("https://search.example/?q="));
            QVERIFY(tabTo(dialog, QStringLiteral("DayFolderBaseEdit")));
            press(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.focusWidget(), dayFolders);
            press(dialog, Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(opened);

        // In force at once.
        const Settings &s = f.window.frame().settings();
        QCOMPARE(s.iLanguage, 1);
        QVERIFY(f.window.findChild<QAction *>(QStringLiteral("Russian1"))->isChecked());
        QCOMPARE(s.fontName, font);
        QCOMPARE(f.window.font().family(), font);
        QCOMPARE(f.platform.notifier->notifyBy(), NotifyBy::Window);
        QVERIFY(!f.window.grid()->showGrid()); // the vertical lines are off
        QVERIFY(!s.fAutoRemind);
        QVERIFY(!s.fRemindSnd);
        QVERIFY(s.fTickSnd30);
        QVERIFY(s.fTimeMark[6]);
        QCOMPARE(s.sEngine, QStringLiteral("https://search.example/?q="));
        QCOMPARE(s.DayFolderBase, dayFolders);

        // Written at once, before any shut-down.
        const IniFile ini(iniPath);
        const auto value = [&ini](const char *section, const char *key) {
            return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
        };
        QCOMPARE(value("General", "iLanguage"), QStringLiteral("1"));
        QCOMPARE(value("MainWindow", "fontName"), font);
        QCOMPARE(value("General", "fromWhom"), QStringLiteral("Anna Petrova"));
        QCOMPARE(value("General", "fAutoRemind"), QStringLiteral("0"));
        QCOMPARE(value("Interface", "fTasksGridVLines"), QStringLiteral("0"));
        QCOMPARE(value("General", "NotifyBy"), QStringLiteral("3"));
        QCOMPARE(value("Sounds", "fRemindSnd"), QStringLiteral("0"));
        QCOMPARE(value("Sounds", "fTickSnd30"), QStringLiteral("1"));
        QCOMPARE(value("General", "fClearMessagePadOnStartUp"), QStringLiteral("0"));
        QCOMPARE(value("General", "fInsertTimeMarks"), QStringLiteral("1"));
        QCOMPARE(value("Interface", "fTimeMark0600"), QStringLiteral("1"));
        QCOMPARE(value("Inet", "sEngine"), QStringLiteral("https://search.example/?q="));
        QCOMPARE(value("General", "DayFolderBase"), dayFolders);
        // Keys left alone are not added to the file.
        QCOMPARE(value("General", "fAnalyzeCalendar"), QStringLiteral("<none>"));
        QCOMPARE(value("Interface", "fTimeMark0700"), QStringLiteral("<none>"));

        // Shut-down writes them again, as they are in force.
        f.window.frame().close();
        const IniFile closed(iniPath);
        QCOMPARE(closed.readString(QStringLiteral("General"), QStringLiteral("fAutoRemind")), QStringLiteral("0"));
        QCOMPARE(closed.readString(QStringLiteral("General"), QStringLiteral("NotifyBy")), QStringLiteral("3"));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Esc") << "escape";
        QTest::newRow("Cancel button") << "cancel";
    }
    // Esc or the Cancel button, after changes on several pages: nothing applied, nothing written.
    void cancelChangesNothing()
    {
        QFETCH(QString, way);
        MainWindowFixture f;
        f.window.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const QString iniPath = f.folder() + QStringLiteral("vexilor.ini");
        const QByteArray before = fileBytes(iniPath);
        const Settings settings = f.window.frame().settings();
        const bool grid = f.window.grid()->showGrid();
        const QFont font = f.window.font();
        const bool opened = withOptions(f.window, [&](QWidget &dialog) {
            auto *pages = dialog.findChild<QTabWidget *>(QStringLiteral("OptionsPages"));
            press(dialog, Qt::Key_Down); // the language
            // Ctrl+Tab goes to the next page from any editor, a list too, and back with
            // Ctrl+Shift+Tab.
            nextPage(dialog);
            QCOMPARE(pages->currentIndex(), 1);
            press(dialog, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(pages->currentIndex(), 0);
            QVERIFY(tabTo(dialog, QStringLiteral("fontNameCombo")));
            press(dialog, Qt::Key_Down);
            nextPage(dialog);
            QCOMPARE(pages->currentIndex(), 1);
            QVERIFY(tabTo(dialog, QStringLiteral("fTasksGridHLinesBox")));
            press(dialog, Qt::Key_Space);
            nextPage(dialog);
            QVERIFY(tabTo(dialog, QStringLiteral("NotifyByCombo")));
            press(dialog, Qt::Key_Down);
            QVERIFY(tabTo(dialog, QStringLiteral("fEnableSoundsBox")));
            press(dialog, Qt::Key_Space);
            if (way == QLatin1String("escape")) {
                press(dialog, Qt::Key_Escape);
            } else {
                QVERIFY(tabTo(dialog, QStringLiteral("OptionsCancelBtn")));
                press(dialog, Qt::Key_Space);
            }
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(opened);
        QCOMPARE(f.window.frame().settings(), settings);
        QCOMPARE(fileBytes(iniPath), before);
        QCOMPARE(f.window.grid()->showGrid(), grid);
        QCOMPARE(f.window.font(), font);
        QCOMPARE(f.platform.notifier->notifyBy(), NotifyBy::Automatic);
        QVERIFY(f.window.findChild<QAction *>(QStringLiteral("English1"))->isChecked());
    }

    // What the window shows comes from the settings, and OK with nothing changed changes
    // nothing: a font the desktop lacks keeps its name, both sound keys keep theirs.
    void untouchedWindowKeepsEveryValue()
    {
        Settings s = defaultSettings(QStringLiteral("/nowhere/"));
        s.fontName = QStringLiteral("No Such Font Family");
        s.fEnableSounds = true;
        s.fStartUpSnd = false; // sounds gated off by the second key alone
        s.NotifyBy = 2;
        s.fTimeMark[3] = true;
        s.DayFolderBase = QStringLiteral("/data/days/");
        OptionsDialog dialog(s);
        QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("fEnableSoundsBox"))->isChecked());
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("NotifyByCombo"))->currentIndex(), 2);
        Settings after = s;
        dialog.applyTo(after);
        QCOMPARE(after, s);
        QVERIFY(changedKeys(s, after).isEmpty());

        // Sounds switched on sets both keys.
        dialog.findChild<QCheckBox *>(QStringLiteral("fEnableSoundsBox"))->setChecked(true);
        dialog.applyTo(after);
        QVERIFY(after.fEnableSounds && after.fStartUpSnd);
        QCOMPARE(changedKeys(s, after), QStringList{"fStartUpSnd"});
    }

    void notifyByIsReadAtStart_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<NotifyBy>("way");
        QTest::newRow("none") << QByteArray() << NotifyBy::Automatic;
        QTest::newRow("desktop") << QByteArray("NotifyBy=1") << NotifyBy::Desktop;
        QTest::newRow("tray") << QByteArray("NotifyBy=2") << NotifyBy::Tray;
        QTest::newRow("own window") << QByteArray("NotifyBy=3") << NotifyBy::Window;
        QTest::newRow("out of range") << QByteArray("NotifyBy=7") << NotifyBy::Automatic;
        QTest::newRow("not a number") << QByteArray("NotifyBy=tray") << NotifyBy::Automatic;
    }
    // The notification choice is read at start-up and given to the notifier; a hand-edited
    // value that is none of the four is automatic, said once in the pad, and kept in the file.
    void notifyByIsReadAtStart()
    {
        QFETCH(QByteArray, line);
        QFETCH(NotifyBy, way);
        FrameFixture f;
        f.writeIni("[General]\r\n" + line + "\r\n");
        RecordingNotifier notifier;
        auto frame = f.start([&](Frame &fr) { fr.setNotifier(&notifier); });
        QCOMPARE(notifier.notifyBy(), way);
        const bool bad = line.endsWith('7') || line.endsWith("tray");
        QCOMPARE(frame->pad().lines().filter(QStringLiteral("NotifyBy=")).size(), bad ? 1 : 0);
        frame->close();
        QCOMPARE(f.iniValue(QStringLiteral("General"), QStringLiteral("NotifyBy")),
                 line.isEmpty() ? QStringLiteral("<missing>") : QString::fromLatin1(line.mid(9)));
    }

    // Clearing at start-up: the message pad on a day's first start unless the user keeps it,
    // the textboard at each start when the user asks for it.
    void clearingAtStartUp_data()
    {
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<bool>("padKept");
        QTest::addColumn<bool>("boardLoaded");
        QTest::newRow("as a new file has it") << QByteArray() << false << true;
        QTest::newRow("pad kept") << QByteArray("fClearMessagePadOnStartUp=0") << true << true;
        QTest::newRow("board cleared") << QByteArray("fClearBlockNoteOnStartUp=1") << false << false;
    }
    void clearingAtStartUp()
    {
        QFETCH(QByteArray, general);
        QFETCH(bool, padKept);
        QFETCH(bool, boardLoaded);
        FrameFixture f;
        const QDate yesterday = f.clock.today().addDays(-1);
        f.writeIni("[General]\r\nlastLaunchDate=" + DmyDate::toText(yesterday).toLatin1() + "\r\n" + general + "\r\n");
        QFile pad(f.folder + QStringLiteral("msgpad.txt"));
        QVERIFY(pad.open(QIODevice::WriteOnly));
        pad.write("a line of yesterday\r\n");
        pad.close();
        auto frame = f.start();
        QCOMPARE(frame->pad().lines().contains(QStringLiteral("a line of yesterday")), padKept);
        QCOMPARE(frame->pad().lines().filter(QStringLiteral("...-> #0 [ ")).size(), 1);
        QCOMPARE(f.view.steps.contains(QStringLiteral("loadDayLog")), boardLoaded);
    }

    // The real program under an X server: Ctrl+, opens the window, keys change settings,
    // Return applies them; after SIGTERM vexilor.ini holds them.
    void realProgram()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed (scripts/setup.sh installs it)");
        Xvfb x;
        QVERIFY2(x.start(), "Xvfb cannot be started");
        QTemporaryDir dir;
        const QString exe = dir.path() + QStringLiteral("/vexilor");
        QVERIFY(QFile::copy(QStringLiteral(VEX_PROGRAM_EXE), exe));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x.display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(env);
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        const auto cleanup = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        // A sanitizer build of the program takes many times as long to show its window.
        const QString mainId = newWindow(x.display, {}, 90000);
        QVERIFY2(!mainId.isEmpty(), "the main window did not show");
        QTest::qWait(500); // its clock started, the window painted
        QVERIFY(xdotool(x.display, {"windowfocus", "--sync", mainId}));
        QVERIFY(xdotool(x.display, {"key", "ctrl+comma"}));
        const QString optionsId = newWindow(x.display, {mainId});
        QVERIFY2(!optionsId.isEmpty(), "the settings window did not show");
        QVERIFY(xdotool(x.display, {"getwindowname", optionsId})->startsWith("Options"));
        QVERIFY(xdotool(x.display, {"windowfocus", "--sync", optionsId}));
        // General: the language list has the focus; the font, then the name.
        QVERIFY(xdotool(x.display, {"key", "--delay", "80", "Tab", "Tab"}));
        QVERIFY(xdotool(x.display, {"type", "--delay", "30", "Real User"}));
        // Reminders and sounds: the focus goes to its first setting, the way reminders show
        // (two down: the tray balloon); then "Play sounds" and the reminder's ringing.
        QVERIFY(xdotool(x.display, {"key", "--delay", "80", "ctrl+Tab", "ctrl+Tab", "Down", "Down",
                                    "Tab", "Tab", "space", "Return"}));
        // Closed by OK: no window of the program's but the main one.
        QVERIFY(newWindow(x.display, {mainId}, 1000).isEmpty());

        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        const IniFile ini(dir.path() + QStringLiteral("/vexilor.ini"));
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("fromWhom")), QStringLiteral("Real User"));
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("NotifyBy")), QStringLiteral("2"));
        QCOMPARE(ini.readString(QStringLiteral("Sounds"), QStringLiteral("fRemindSnd")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
