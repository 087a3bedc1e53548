#include "fakes.h"
#include "modalwindow.h"
#include "platformfakes.h"
#include "privatebus.h"
#include "sqlitefile.h"
#include "storefixture.h"
#include "testfiles.h"

#include "app/inifile.h"
#include "clock/messagepad.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodecommands.h"
#include "platform/dummy/dummyplatform.h"
#include "ui/mainwindow.h"
#include "ui/missedreminderswindow.h"
#include "clock/reminderclock.h"
#include "ui/clipboardactions.h"
#include "ui/gridlayoutstate.h"
#include "ui/monthcalendar.h"
#include "ui/tasktablemodel.h"
#include "ui/wheeltokeys.h"

#ifdef VEX_PLATFORM_DBUS
#include "platform/qt/dbusinstancechannel.h"
#endif

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

#include <csignal>
#include <sys/syscall.h>

namespace {

// A main window over a program folder of its own, created as at start-up. Its sounds are
// recorded; the files named in soundFiles exist in Sounds/ (a missing one plays nothing).
// The language files of the build, as the program folder has them beside the program.
void copyLanguageFiles(const QString &folder)
{
    const QDir built(QFileInfo(QStringLiteral(VEX_PROGRAM_EXE)).absolutePath() + QStringLiteral("/Lang"));
    QDir(folder).mkpath(QStringLiteral("Lang"));
    for (const QString &file : built.entryList(QDir::Files))
        QFile::copy(built.filePath(file), folder + QStringLiteral("/Lang/") + file);
}

struct WindowFixture
{
    explicit WindowFixture(const QStringList &soundFiles = {})
        : platform(platformRecordingSound(dir, soundFiles)), window(folder(), clock, platform)
    {
        window.create();
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    static Platform platformRecordingSound(const QTemporaryDir &dir, const QStringList &soundFiles)
    {
        copyLanguageFiles(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("Sounds"));
        for (const QString &file : soundFiles)
            QFile(dir.path() + QStringLiteral("/Sounds/") + file).open(QIODevice::WriteOnly);
        Platform platform = makeDummyPlatform();
        platform.sound = std::make_unique<RecordingSoundPlayer>();
        return platform;
    }
    RecordingSoundPlayer &sound() { return static_cast<RecordingSoundPlayer &>(*platform.sound); }

    QTemporaryDir dir;
    FakeClock clock;
    Platform platform;
    MainWindow window;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A program folder of its own with a copy of the real executable in it.
    static QString programCopy(const QTemporaryDir &dir)
    {
        const QString exe = dir.path() + QStringLiteral("/vexilor");
        if (!QFile::copy(QStringLiteral(VEX_PROGRAM_EXE), exe))
            return {};
        return exe;
    }

    static bool waitForFile(const QString &path, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(path) && timer.elapsed() < ms)
            QTest::qWait(50);
        return QFile::exists(path);
    }

    // Whether the child's main thread sleeps in poll, where Qt's event loop waits for input.
    // Read from /proc (Linux).
    static bool sleepsInPoll(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray fields = stat.readAll();
        const qsizetype name = fields.lastIndexOf(')'); // "pid (name) state ..."
        if (name < 0 || fields.mid(name + 2, 1) != "S")
            return false;
        QFile call(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
        if (!call.open(QIODevice::ReadOnly))
            return false;
        bool ok = false;
        const long number = call.readAll().split(' ').value(0).toLong(&ok);
#ifdef SYS_poll
        if (ok && number == SYS_poll)
            return true;
#endif
        return ok && number == SYS_ppoll;
    }

    // Waits until the running child has nothing left to do but wait for input: the event
    // loop it is in has shown and painted its windows. Seen in a few readings in a row, so
    // a passing moment in poll does not count.
    static bool waitUntilIdle(const QProcess &program, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        int inARow = 0;
        while (program.state() == QProcess::Running && timer.elapsed() < ms) {
            inARow = sleepsInPoll(program.processId()) ? inARow + 1 : 0;
            if (inARow == 3)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void opensWithMenusAndClosesSaving()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 41)));
        copyLanguageFiles(folder);
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            // The built-in caption, before the language file is applied at the first show.
            QCOMPARE(window.findChild<QAction *>(QStringLiteral("PrivateInfo1"))->text(), QStringLiteral("Private Info"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));

            QStringList menus;
            for (QAction *a : window.menuBar()->actions())
                menus << a->text();
            QCOMPARE(menus, (QStringList{"File", "View", "Tasks", "Textboard", "Goals", "Links",
                                         "Contacts", "Calendar", "Phrases", "Service", "Help"}));
            QCOMPARE(window.findChild<QAction *>(QStringLiteral("mExit"))->text(), QStringLiteral("E&xit"));
            QVERIFY(window.findChild<QAction *>(QStringLiteral("DetailView1"))->isChecked());
            // Choosing the checked view again keeps it checked, and the other unchecked.
            window.findChild<QAction *>(QStringLiteral("DetailView1"))->trigger();
            QVERIFY(window.findChild<QAction *>(QStringLiteral("DetailView1"))->isChecked());
            QVERIFY(!window.findChild<QAction *>(QStringLiteral("EasyView1"))->isChecked());
            QVERIFY(window.findChild<QAction *>(QStringLiteral("mDateTimeProject"))->isChecked());
            QVERIFY(window.findChild<QAction *>(QStringLiteral("English1"))->isChecked());
            QVERIFY(window.findChild<QAction *>(QStringLiteral("MessagePad1"))->isChecked());
            const QStringList buttons{"InsertBtn", "SaveBtn", "DeleteBtn", "CloneBtn", "PropsBtn",
                                      "PrepareBtn", "AtWorkBtn", "MuteBtn", "DelayedBtn", "DoneBtn",
                                      "UndoneBtn", "DelegatedBtn", "PrioHiBtn", "Prio1Btn", "Prio2Btn",
                                      "Prio3Btn", "PrioQBtn", "TimeBtn", "TodayBtn", "TimeMo1",
                                      "TimeFwBtn", "TimeBkBtn"};
            int lastY = -1;
            for (const QString &name : buttons) {
                auto *button = window.findChild<QToolButton *>(name);
                QVERIFY2(button, qPrintable(name));
                QVERIFY2(button->y() > lastY, qPrintable(name)); // stacked in this order
                lastY = button->y();
            }
            QCOMPARE(window.calendar()->width(), 185);
            QCOMPARE(window.calendar()->rangeStart(), QDate(2026, 12, 15));
            QCOMPARE(window.calendar()->rangeEnd(), QDate(2026, 12, 16));

            // Insert through the menu: the row lands in the table and in the grid, and the
            // properties window opens over it modally.
            WhenModal properties([](QWidget &modal) { modal.close(); });
            window.findChild<QAction *>(QStringLiteral("Insert1"))->trigger();
            QVERIFY(properties.seen);
            QCOMPARE(window.grid()->model()->rowCount(), 1);
            QCOMPARE(window.grid()->model()->index(0, TaskTableModel::Time).data().toString(),
                     QStringLiteral("09:41"));
            QCOMPARE(window.grid()->model()->index(0, TaskTableModel::Date).data().toString(),
                     QStringLiteral("15.12.26"));

            // VEX_SCREENSHOT=file.png keeps a picture of the window for a person to look at.
            if (qEnvironmentVariableIsSet("VEX_SCREENSHOT")) {
                window.resize(1280, 800);
                QVERIFY(window.grab().save(qEnvironmentVariable("VEX_SCREENSHOT")));
            }
            window.findChild<QAction *>(QStringLiteral("mExit"))->trigger();
            QVERIFY(window.frame().isClosed());
        }
        IniFile ini(folder + QStringLiteral("vexilor.ini"));
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("lastLaunchDate")),
                 QStringLiteral("15.12.26"));
        QCOMPARE(ini.readString(QStringLiteral("MainWindow"), QStringLiteral("MessagePadVisible")),
                 QStringLiteral("1"));
    }

    // The button, the menu item and the keys run one action; Ctrl+Z and Ctrl+Shift+Z undo
    // and redo the task list only while the grid has the focus.
    void taskActionsAndUndoInTheGrid()
    {
        WindowFixture f;
        MainWindow &window = f.window;
        QVERIFY(f.show());
        TaskList &list = window.frame().store().tasksQ();

        auto *edit = window.findChild<QMenu *>(QStringLiteral("mEdit"));
        QVERIFY(edit);
        QCOMPARE(edit->actions().value(0)->objectName(), QStringLiteral("mUndo"));
        QCOMPARE(edit->actions().value(1)->objectName(), QStringLiteral("mRedo"));
        QAction *undo = edit->actions()[0];
        QVERIFY(!undo->isEnabled());

        auto *insertButton = window.findChild<QToolButton *>(QStringLiteral("InsertBtn"));
        QCOMPARE(insertButton->defaultAction(), window.findChild<QAction *>(QStringLiteral("Insert1")));
        WhenModal properties([](QWidget &modal) { modal.close(); }); // closed unchanged
        QTest::mouseClick(insertButton, Qt::LeftButton);
        QVERIFY(properties.seen);
        QTRY_VERIFY(window.isActiveWindow()); // the window system hands activation back
        QCOMPARE(list.count(), 1);
        QCOMPARE(window.frame().taskCommands().history().count(), 1);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("Undo Insert Task"));

        // Elsewhere the keys are not the task list's.
        auto *pad = window.findChild<QPlainTextEdit *>(QStringLiteral("MessagePad"));
        pad->setFocus();
        QTest::keyClick(pad, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(list.count(), 1);

        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(list.count(), 0);
        QCOMPARE(window.grid()->model()->rowCount(), 0);
        QVERIFY(!undo->isEnabled());
        QTest::keyClick(window.grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(list.count(), 1);
        QCOMPARE(window.grid()->model()->rowCount(), 1);
    }

    // Each notebook's menu starts with its tree's Undo and Redo (Goals: the goal tree shown);
    // a fresh notebook has nothing to undo.
    void notebookMenusStartWithUndoAndRedo()
    {
        WindowFixture f;
        auto *links = f.window.findChild<QMenu *>(QStringLiteral("mLinks"));
        QCOMPARE(links->actions().value(0)->objectName(), QStringLiteral("mUndoLinksTree"));
        QCOMPARE(links->actions().value(1)->objectName(), QStringLiteral("mRedoLinksTree"));
        QVERIFY(!links->actions()[0]->isEnabled());
        AddNodeTo(f.window.frame().notebooks().tree(TreeId::Links), 0);
        QVERIFY(links->actions()[0]->isEnabled());
        QCOMPARE(links->actions()[0]->text(), QStringLiteral("Undo Add Node"));

        auto *goals = f.window.findChild<QMenu *>(QStringLiteral("mGoals"));
        f.window.findChild<QTabWidget *>(QStringLiteral("GoalPages"))->setCurrentIndex(1);
        QMetaObject::invokeMethod(goals, "aboutToShow");
        QCOMPARE(goals->actions()[0]->objectName(), QStringLiteral("mUndoGoal2Tree"));
        QCOMPARE(goals->actions()[1]->objectName(), QStringLiteral("mRedoGoal2Tree"));
    }

    // The state buttons are the state actions: Terminate on three selected rows plays its
    // sound once, before it keys the rows; the priority items key them too.
    void stateButtonsPlayOneSoundAndKeyTheSelection()
    {
        WindowFixture f({QStringLiteral("done.wav")});
        MainWindow &window = f.window;
        RecordingSoundPlayer *sound = &f.sound();
        const QString folder = f.folder();
        TaskList &list = window.frame().store().tasksQ();
        for (int i = 0; i < 3; ++i) {
            list.insert();
            list.post();
        }
        window.grid()->selectAll();
        QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("DoneBtn")), Qt::LeftButton);
        QCOMPARE(sound->played, QStringList{folder + QStringLiteral("Sounds/done.wav")});
        QCOMPARE(window.frame().store().selectRows(QStringLiteral("select * from tasks where STATEKEY = '         1'")).size(),
                 size_t(3));
        QVERIFY(window.grid()->selectionModel()->selectedRows().isEmpty());
        window.findChild<QAction *>(QStringLiteral("Highest1"))->trigger();
        QCOMPARE(list.recordAt(list.currentIndex()).priorKey, PriorKey::Highest);
        QCOMPARE(sound->played.size(), 1); // priorities are silent

        // Save Task (Ctrl+S) saves the current row and leaves the selection as it was.
        window.grid()->selectAll();
        list.edit();
        list.setText(TaskField::Task, QStringLiteral("saved"));
        window.findChild<QAction *>(QStringLiteral("SaveTask1"))->trigger();
        QCOMPARE(window.grid()->selectionModel()->selectedRows().size(), 3);
        QCOMPARE(window.frame().store().selectRows(QStringLiteral("select * from tasks where TASK = 'saved'")).size(),
                 size_t(1));
    }

    // Ctrl+Delete in the grid deletes the selected rows with one recycle sound and no
    // question; a typed-task button inserts a row of its type.
    void deleteKeyAndTypedButtons()
    {
        WindowFixture f({QStringLiteral("recycle.wav")});
        MainWindow &window = f.window;
        RecordingSoundPlayer *sound = &f.sound();
        const QString folder = f.folder();
        QVERIFY(f.show());
        TaskList &list = window.frame().store().tasksQ();
        const auto typedInsert = [&window](const char *button) {
            WhenModal properties([](QWidget &modal) { modal.close(); });
            QTest::mouseClick(window.findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
            return properties.seen;
        };
        QVERIFY(typedInsert("CallOutBtn"));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.recordAt(0).typeKey, QStringLiteral("         2"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(typedInsert("LogBtn"));
        QCOMPARE(list.count(), 3);
        QTRY_VERIFY(window.isActiveWindow());
        window.grid()->setFocus();
        window.grid()->selectAll();
        QTest::keyClick(window.grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(list.count(), 0);
        QCOMPARE(sound->played, QStringList{folder + QStringLiteral("Sounds/recycle.wav")});
    }

    // The time menu: sixteen hours of twelve plain times with a separator after every third;
    // an entry sets the time, the hour buttons shift it.
    void timeMenuAndHourButtons()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        QWidget *grid = f.window.grid();
        grid->setFocus();
        WhenModal properties([](QWidget &modal) { modal.close(); });
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(properties.seen);
        QTRY_VERIFY(f.window.isActiveWindow());
        auto *menu = f.window.findChild<QMenu *>(QStringLiteral("TimeMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 16);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("07:00"));
        QMenu *seven = menu->actions().first()->menu();
        QStringList shown;
        for (QAction *entry : seven->actions())
            shown << (entry->isSeparator() ? QStringLiteral("|") : entry->text());
        QCOMPARE(shown.join(QLatin1Char(' ')),
                 QStringLiteral("07:00 07:05 07:10 | 07:15 07:20 07:25 | 07:30 07:35 07:40 | 07:45 07:50 07:55"));
        // Ctrl+T pops the menu up; the keys pick an entry.
        QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Down);  // on 07:00
        QTest::keyClick(menu, Qt::Key_Right); // its entries open, on 07:00
        QTRY_VERIFY(seven->isVisible());
        QTest::keyClick(seven, Qt::Key_Down);
        QTest::keyClick(seven, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(list.text(TaskField::Time), QStringLiteral("07:05"));
        QTest::mouseClick(f.window.findChild<QToolButton *>(QStringLiteral("TimeFwBtn")), Qt::LeftButton);
        QCOMPARE(list.text(TaskField::Time), QStringLiteral("08:05"));
        QTest::mouseClick(f.window.findChild<QToolButton *>(QStringLiteral("TimeBkBtn")), Qt::LeftButton);
        QTest::mouseClick(f.window.findChild<QToolButton *>(QStringLiteral("TimeBkBtn")), Qt::LeftButton);
        QCOMPARE(list.text(TaskField::Time), QStringLiteral("06:05"));
    }

    // The grid's context menu holds the same actions as the menus.
    void gridContextMenu()
    {
        WindowFixture f;
        auto *menu = f.window.findChild<QMenu *>(QStringLiteral("TasksGridMenu"));
        QVERIFY(menu);
        QStringList names;
        for (QAction *item : menu->actions())
            names << item->objectName();
        QCOMPARE(names, (QStringList{"Insert1", "Mute1", "Terminate1", "mDelete", "mClone"}));
        QCOMPARE(menu->actions()[3]->text(), QStringLiteral("Delete"));
        QVERIFY(menu->actions().last()->isEnabled());
        QCOMPARE(f.window.grid()->contextMenuPolicy(), Qt::CustomContextMenu);
        WhenModal properties([](QWidget &modal) { modal.close(); });
        menu->actions()[0]->trigger();
        QVERIFY(properties.seen);
        menu->actions()[2]->trigger();
        TaskList &list = f.window.frame().store().tasksQ();
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.recordAt(0).stateKey, StateKey::Done);
        // "Delete" deletes, here and in the edit menu, where it follows Paste.
        menu->actions()[3]->trigger();
        QCOMPARE(list.count(), 0);
        const QList<QAction *> edit = f.window.findChild<QMenu *>(QStringLiteral("mEdit"))->actions();
        QCOMPARE(edit.value(edit.indexOf(f.window.findChild<QAction *>(QStringLiteral("mPaste"))) + 1),
                 menu->actions()[3]);
    }

    // A box opens over the properties window, which stays on top of the main window, and
    // takes the focus: under it, it would hold the program with nothing to click.
    void boxesOpenOverThePropertiesWindow()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        list.insert();
        list.post();
        f.window.findChild<QAction *>(QStringLiteral("mTaskProps"))->trigger();
        auto *properties = f.window.findChild<QDialog *>(QStringLiteral("taskPropsForm"));
        QVERIFY(properties && properties->isVisible());
        QVERIFY(properties->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        bool onTop = false;
        bool focused = false;
        WhenModal box([&](QWidget &modal) {
            onTop = modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            focused = QTest::qWaitFor([&] { return modal.isActiveWindow(); }, 2000);
            qobject_cast<QMessageBox *>(&modal)->button(QMessageBox::No)->click();
        });
        f.window.findChild<QAction *>(QStringLiteral("DeleteDoneTasks1"))->trigger();
        QVERIFY(box.seen);
        QVERIFY(onTop);
        QVERIFY(focused);
        properties->close();
    }

    // The check mark of "Properties..." is a setting: the command leaves it as it is, and
    // the settings file gets it at the end as PropertyPanel.
    void propertiesMarkIsKept()
    {
        WindowFixture f;
        QVERIFY(f.show());
        QAction *item = f.window.findChild<QAction *>(QStringLiteral("mTaskProps"));
        QVERIFY(!item->isChecked()); // showProperties is off by default
        item->trigger();
        QVERIFY(!item->isChecked());
        item->setChecked(true);
        item->trigger();
        item->trigger();
        QVERIFY(item->isChecked());
        f.window.findChild<QDialog *>(QStringLiteral("taskPropsForm"))->close();
        f.window.findChild<QAction *>(QStringLiteral("mExit"))->trigger();
        QVERIFY(f.window.frame().isClosed());
        const IniFile ini(f.folder() + QStringLiteral("vexilor.ini"));
        QCOMPARE(ini.readString(QStringLiteral("MainWindow"), QStringLiteral("PropertyPanel")), QStringLiteral("1"));
        QCOMPARE(ini.readString(QStringLiteral("MainWindow"), QStringLiteral("showProperties")), QStringLiteral("0"));
    }

    // F11 writes to the selected contact from anywhere in the window, as F9 opens a link.
    void f11WritesToTheContactFromAnywhere()
    {
        QTemporaryDir dir;
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        auto owned = std::make_unique<RecordingShell>();
        RecordingShell &shell = *owned;
        platform.shell = std::move(owned);
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NodeTree &contacts = window.frame().notebooks().tree(TreeId::Contacts);
        TreeNode *node = AddNodeTo(contacts, 0);
        auto contact = std::make_unique<ContactNode>();
        contact->eMail = QStringLiteral("ana@example.org");
        setNodePayload(contacts, node, std::move(contact));
        contacts.setSelected(node, true);
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_F11);
        QCOMPARE(shell.opened.size(), 1);
        QVERIFY(shell.opened[0].startsWith(QStringLiteral("mailto:ana@example.org")));
    }

    // The Filter menu: each item hides its kind of row at once and keeps the current row
    // where it can; a view choice replaces the flags and the marks follow.
    void filterItemsHideAtOnce_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("shown");
        const int state = int(TaskField::StateKey), prio = int(TaskField::PriorKey), type = int(TaskField::TypeKey);
        QTest::newRow("Done") << "HideDone1" << state << StateKey::Done << QString();
        QTest::newRow("Undone") << "HideUndone1" << state << StateKey::Undone << StateKey::Done;
        QTest::newRow("Mute") << "HideMute1" << state << StateKey::Mute << QString();
        QTest::newRow("Normal State") << "HideNormalState1" << state << QString() << StateKey::Mute;
        QTest::newRow("Low") << "HideLow1" << prio << RefKey::fromNumber(2) << QString();
        QTest::newRow("Normal") << "HideNormal1" << prio << QString() << RefKey::fromNumber(2);
        QTest::newRow("High") << "HideHigh1" << prio << RefKey::fromNumber(1) << QString();
        QTest::newRow("Extra") << "HideExtra1" << prio << RefKey::fromNumber(3) << QString();
        QTest::newRow("Time Marks") << "HideTimeMarks1" << type << RefKey::fromNumber(6) << QString();
        QTest::newRow("Jokes") << "HideJokes1" << type << RefKey::fromNumber(15) << QString();
        QTest::newRow("Reminders") << "HideReminders1" << type << RefKey::fromNumber(1) << QString();
        QTest::newRow("Tips") << "HideTips1" << type << RefKey::fromNumber(18) << QString();
    }
    void filterItemsHideAtOnce()
    {
        QFETCH(QString, item);
        QFETCH(int, field);
        QFETCH(QString, hidden);
        QFETCH(QString, shown);
        WindowFixture f;
        TaskList &list = f.window.frame().store().tasksQ();
        qint64 kept = 0;
        for (const QString &key : {shown, hidden, shown}) {
            list.insert();
            list.setText(TaskField(field), key);
            list.post();
            if (!kept)
                kept = list.bookmark();
        }
        const auto keyOf = [&](int index) { return list.recordAt(index).value(TaskField(field)).toString(); };
        int hiddenRows = 0; // the day's marks count too
        for (int i = 0; i < list.count(); ++i)
            hiddenRows += keyOf(i) == hidden;
        QVERIFY(hiddenRows > 0);
        QVERIFY(list.gotoBookmark(kept));
        const int before = list.count();
        QAction *hide = f.window.findChild<QAction *>(item);
        QVERIFY(hide && hide->isCheckable() && !hide->isChecked());
        hide->trigger();
        QVERIFY(hide->isChecked());
        QCOMPARE(list.count(), before - hiddenRows);
        QCOMPARE(list.bookmark(), kept);
        for (int i = 0; i < list.count(); ++i)
            QVERIFY(keyOf(i) != hidden);
        hide->trigger();
        QVERIFY(!hide->isChecked());
        QCOMPARE(list.count(), before);

        hide->trigger();
        f.window.findChild<QAction *>(QStringLiteral("EasyView1"))->trigger();
        f.window.findChild<QAction *>(QStringLiteral("DetailView1"))->trigger();
        QVERIFY(!hide->isChecked());
        QCOMPARE(list.count(), before);
    }

    // Insert opens the properties window modally over the new row, with the focus in the
    // Task memo; typing there and Esc saves the row (one undo step after the insert) and
    // closes it. Shown by Properties it is not modal; its State clear button clears state
    // and percent.
    void propertiesWindowEditsTheCurrentRow()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        QDialog *dialog = nullptr;
        WhenModal typing([&](QWidget &modal) {
            dialog = qobject_cast<QDialog *>(&modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("taskPropsForm"));
            QVERIFY(list.isEditing());
            auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("TaskMemo"));
            QCOMPARE(dialog->focusWidget(), memo);
            QTest::keyClicks(memo, QStringLiteral("Call "));
            memo->insertPlainText(QStringLiteral("Пётр")); // typed through the input method
            QTest::keyClick(memo, Qt::Key_Escape);
        });
        QTest::mouseClick(f.window.findChild<QToolButton *>(QStringLiteral("InsertBtn")), Qt::LeftButton);
        QVERIFY(typing.seen);
        QVERIFY(dialog && !dialog->isVisible());
        QVERIFY(!list.isEditing());
        const auto saved = f.window.frame().store().selectRows(QStringLiteral("select * from tasks"));
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved[0].record.task, QStringLiteral("Call Пётр"));
        const QUndoStack &history = f.window.frame().taskCommands().history();
        QCOMPARE(history.count(), 2);
        QCOMPARE(history.text(0), QStringLiteral("Insert Task"));
        QCOMPARE(history.undoText(), QStringLiteral("Save Task"));

        // Shown by Properties (Ctrl+Enter), the window is not modal, and an insert from the
        // main window moves it to the new row without a second window.
        QTRY_VERIFY(f.window.isActiveWindow());
        QWidget *grid = f.window.grid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F8); // Terminate
        QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal() && !QApplication::activeModalWidget());
        f.window.findChild<QAction *>(QStringLiteral("mTaskProps"))->trigger();
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("StateCombo"))->currentData().toString(), StateKey::Done);
        QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("StateClearBtn")), Qt::LeftButton);
        const TaskRecord cleared = f.window.frame().store().selectRows(QStringLiteral("select * from tasks"))[0].record;
        QCOMPARE(cleared.stateKey, QString());
        QCOMPARE(cleared.procent, std::optional<double>(0.0));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("StateCombo"))->currentIndex(), 0);

        f.window.findChild<QAction *>(QStringLiteral("Insert1"))->trigger();
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(list.count(), 2);
        QVERIFY(list.isEditing());
        auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("TaskMemo"));
        QCOMPARE(memo->toPlainText(), QString());
        QTest::keyClicks(memo, QStringLiteral("Second"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("PropsSaveBtn")), Qt::LeftButton);
        QVERIFY(!list.isEditing());
        QCOMPARE(f.window.frame().store().selectRows(QStringLiteral("select * from tasks where TASK = 'Second'")).size(),
                 size_t(1));
        dialog->close();
    }

    // A reminder falls due while the properties window of a new task (Ctrl+N, modal) is
    // open: it is announced on its minute under the window, the typing goes on undisturbed,
    // and what was typed is saved when the window closes.
    void reminderUnderTheNewTaskWindow()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskStore &store = f.window.frame().store();
        QSqlQuery arm(store.database());
        QVERIFY(arm.exec(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK, REMINDFLAG) values "
                                        "('2026-03-11', '14:31', '2026-03-11', '15:00', 'Call the bank', '+')")));
        const auto announced = [&f] {
            return f.window.frame().pad().lines().filter(QStringLiteral("Start todo Call the bank")).size();
        };
        qsizetype underTheWindow = -1;
        QString memoText;
        WhenModal typing([&](QWidget &properties) {
            QWidget *memo = properties.focusWidget();
            QTest::keyClicks(memo, QStringLiteral("Buy milk"));
            f.clock.set(QDate(2026, 3, 11), QTime(14, 31, 0));
            QTRY_VERIFY_WITH_TIMEOUT(announced() > 0, 6000); // the next tick, under the window
            QTest::keyClicks(memo, QStringLiteral(" and bread"));
            underTheWindow = announced();
            memoText = static_cast<QPlainTextEdit *>(memo)->toPlainText();
            QCOMPARE(QApplication::activeModalWidget(), &properties);
            QCOMPARE(properties.focusWidget(), memo);
            QTest::keyClick(memo, Qt::Key_Escape); // closes and saves
        });
        f.window.grid()->setFocus();
        QTest::keyClick(f.window.grid(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(typing.seen);
        QCOMPARE(underTheWindow, 1);
        QCOMPARE(memoText, QStringLiteral("Buy milk and bread"));
        QCOMPARE(store.selectRows(QStringLiteral("select * from tasks where TASK = 'Buy milk and bread'")).size(), size_t(1));
        QCOMPARE(store.selectRows(QStringLiteral("select * from tasks where TASK = 'Call the bank'"))[0].record.remindFlag,
                 QStringLiteral("!"));
        QCOMPARE(announced(), 1);
    }

    // The missed reminders' window lists each once; Done and Snooze change the task (and
    // take its line away), Open puts the grid on it.
    void missedRemindersWindow()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskStore &store = f.window.frame().store();
        QSqlQuery add(store.database());
        std::vector<MissedReminder> missed;
        for (const char *text : {"Pay rent", "Water plants", "Call mum"}) {
            QVERIFY(add.exec(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK, REMINDFLAG) values "
                                            "('2026-03-11', '09:00', '2026-03-11', '18:00', '%1', '+')").arg(QLatin1String(text))));
            MissedReminder m;
            m.rowid = add.lastInsertId().toLongLong();
            m.record.task = QLatin1String(text);
            m.dueDate = QDate(2026, 3, 11);
            m.dueTime = QTime(9, 0);
            missed.push_back(m);
        }
        store.tasksQ().refresh();
        f.window.showMissedReminders(missed);
        f.window.showMissedReminders({missed[0]}); // a later report of the same task adds no line
        auto *window = f.window.findChild<MissedRemindersWindow *>(QStringLiteral("MissedWindow"));
        QVERIFY(window && window->isVisible() && !window->isModal());
        QCOMPARE(window->count(), 3);
        auto *list = window->findChild<QTreeWidget *>(QStringLiteral("MissedList"));
        const auto click = [window](const char *button) {
            QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        };
        const auto row = [&store](qint64 rowid) {
            return store.selectRows(QStringLiteral("select * from tasks where rowid = ?"), {rowid})[0].record;
        };
        list->setCurrentItem(list->topLevelItem(0));
        click("MissedDoneBtn");
        QCOMPARE(row(missed[0].rowid).stateKey, StateKey::Done);
        QCOMPARE(window->count(), 2);
        list->setCurrentItem(list->topLevelItem(0));
        click("MissedSnoozeBtn");
        QCOMPARE(row(missed[1].rowid).time, QStringLiteral("14:40"));
        QCOMPARE(row(missed[1].rowid).remindFlag, QStringLiteral("+"));
        list->setCurrentItem(list->topLevelItem(0));
        click("MissedOpenBtn");
        QCOMPARE(store.tasksQ().bookmark(), missed[2].rowid);
        QCOMPARE(window->count(), 1);
        click("MissedCloseBtn");
        QVERIFY(!window->isVisible());
    }

    // A day run with the keyboard alone: Ctrl+N and typing, F8 (Terminate), Ctrl+Shift+F (an
    // hour forward), Ctrl+Alt+F (a day forward), Ctrl+Z in the grid takes the last back.
    void keyboardAlone()
    {
        WindowFixture f;
        QVERIFY(f.show());
        MainWindow &window = f.window;
        QWidget *grid = window.grid();
        WhenModal typing([](QWidget &properties) {
            QTest::keyClicks(properties.focusWidget(), QStringLiteral("Call Anna"));
            QTest::keyClick(properties.focusWidget(), Qt::Key_Escape);
        });
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(typing.seen);
        QTRY_VERIFY(window.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), grid);
        const auto row = [&f] {
            const auto rows = f.window.frame().store().selectRows(QStringLiteral("select * from tasks"));
            return rows.size() == 1 ? rows[0].record : TaskRecord{};
        };
        QCOMPARE(row().task, QStringLiteral("Call Anna"));
        QCOMPARE(row().time, QStringLiteral("14:30"));
        QTest::keyClick(grid, Qt::Key_F8);
        QCOMPARE(row().stateKey, StateKey::Done);
        QCOMPARE(row().procent, std::optional<double>(100.0));
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(row().time, QStringLiteral("15:30"));
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(row().date, QDate(2026, 3, 12));
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(row().date, QDate(2026, 3, 11));
        QCOMPARE(row().time, QStringLiteral("15:30"));
        // The number pad's rotations: one press, one step.
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(row().stateKey, StateKey::Undone); // Done, then Undone
        QTest::keyClick(grid, Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(row().priorKey, PriorKey::Highest);
    }

    // "Delete Day Tasks" asks first, in a box; Yes deletes every row of the current row's
    // day, No nothing, and Ctrl+Z in the grid brings them back.
    void deleteDayTasksAsksFirst()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        const int before = list.count(); // the day's marks
        for (int i = 0; i < 3; ++i) {
            list.insert();
            list.post();
        }
        QAction *item = f.window.findChild<QAction *>(QStringLiteral("DeleteDayTasks1"));
        QVERIFY(item);
        const auto answer = [](QMessageBox::StandardButton button) {
            return [button](QWidget &modal) {
                auto *box = qobject_cast<QMessageBox *>(&modal);
                QVERIFY(box);
                QCOMPARE(box->text(), QStringLiteral("Are you sure to delete 11.03.26 day tasks?"));
                box->button(button)->click();
            };
        };
        {
            WhenModal no(answer(QMessageBox::No));
            item->trigger();
            QVERIFY(no.seen);
        }
        QCOMPARE(list.count(), before + 3);
        {
            WhenModal yes(answer(QMessageBox::Yes));
            item->trigger();
            QVERIFY(yes.seen);
        }
        QCOMPARE(list.count(), 0);
        f.window.activateWindow(); // the offscreen platform hands nothing back after a box
        QTRY_VERIFY(f.window.isActiveWindow());
        f.window.grid()->setFocus();
        QTest::keyClick(f.window.grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(list.count(), before + 3);
    }

    // The clock ticks while a box is open: a reminder due then is announced under it, and
    // the box stays the one open.
    void clockTicksWhileABoxIsOpen()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        list.insert();
        list.setText(TaskField::Task, QStringLiteral("Due now"));
        list.post();
        QSqlQuery arm(f.window.frame().store().database());
        QVERIFY(arm.exec(QStringLiteral("update tasks set TIME = '14:30', REMINDFLAG = '+' where TASK = 'Due now'")));
        list.refresh();
        const auto announced = [&f] {
            return f.window.frame().pad().lines().filter(QStringLiteral("Due now")).size();
        };
        QMessageBox box(QMessageBox::Information, QStringLiteral("VexilorPro"), QStringLiteral("a box"),
                        QMessageBox::Ok, &f.window);
        // The window's clock: its two-second timer.
        QTimer *clock = nullptr;
        for (QTimer *timer : f.window.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
            if (timer->interval() == 2000)
                clock = timer;
        }
        QVERIFY(clock && clock->isActive());
        qsizetype underTheBox = -1;
        WhenModal waiting([&](QWidget &modal) {
            QSignalSpy ticks(clock, &QTimer::timeout);
            QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 10000); // a tick came under the box
            underTheBox = announced();
            QCOMPARE(QApplication::activeModalWidget(), &modal);
            modal.close();
        });
        box.exec();
        QVERIFY(waiting.seen);
        QCOMPARE(underTheBox, 1);
        QCOMPARE(announced(), 1);
    }

    // F5 clones the current task; Store Task writes into Tasks/ whatever folder the dialog
    // was in, Load Task reads it back, a cancelled Load does nothing, and a Tasks folder
    // that is gone is told in a box with nothing written.
    void cloneStoreAndLoad()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        const int marks = list.count();
        list.insert();
        list.setText(TaskField::Task, QStringLiteral("Plan the trip"));
        list.post();
        f.window.grid()->setFocus();
        QTest::keyClick(f.window.grid(), Qt::Key_F5);
        QCOMPARE(list.count(), marks + 2);
        // The button of the left column is the same command.
        auto *cloneButton = f.window.findChild<QToolButton *>(QStringLiteral("CloneBtn"));
        QVERIFY(cloneButton && cloneButton->isEnabled());
        QTest::mouseClick(cloneButton, Qt::LeftButton);
        QCOMPARE(list.count(), marks + 3);

        auto *files = f.window.findChild<ClipboardActions *>();
        QVERIFY(files);
        QString answer = QStringLiteral("/somewhere/else/trip.ini");
        files->chooseTaskFile = [&answer](bool, const QString &) { return answer; };
        QTest::keyClick(f.window.grid(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        const QString stored = f.folder() + QStringLiteral("Tasks/trip.ini");
        QVERIFY(readFile(stored).contains("Task=Plan the trip\r\n"));
        answer.clear();
        QTest::keyClick(f.window.grid(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(list.count(), marks + 3);
        answer = QStringLiteral("trip.ini");
        QTest::keyClick(f.window.grid(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(list.count(), marks + 4);

        QVERIFY(QDir(f.folder() + QStringLiteral("Tasks")).removeRecursively());
        answer = QStringLiteral("lost.ini");
        QString told;
        WhenModal box([&told](QWidget &modal) {
            if (auto *message = qobject_cast<QMessageBox *>(&modal))
                told = message->text();
            modal.close();
        });
        files->storeTask->trigger();
        QVERIFY(box.seen);
        QVERIFY2(told.contains(QStringLiteral("lost.ini")), qPrintable(told));
        QVERIFY(!QFile::exists(f.folder() + QStringLiteral("Tasks/lost.ini")));
    }

    // A session without system-wide hotkeys is told once in the pad, whether the desktop
    // says so before the registration or only after it.
    void hotkeysUnavailableAreToldOnce_data()
    {
        QTest::addColumn<bool>("knownAtStart");
        QTest::newRow("known at start") << true;
        QTest::newRow("told later") << false;
    }
    void hotkeysUnavailableAreToldOnce()
    {
        QFETCH(bool, knownAtStart);
        const QString reason = QStringLiteral("System-wide hotkeys are not available in this session: test.");
        QTemporaryDir dir;
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        auto backend = std::make_unique<FakeHotkeyBackend>();
        FakeHotkeyBackend &hotkeys = *backend;
        platform.hotkeys = std::move(backend);
        if (knownAtStart)
            hotkeys.unavailable = reason;
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        if (!knownAtStart) {
            QVERIFY(window.frame().pad().lines().filter(reason).isEmpty());
            hotkeys.refuseAllLater(reason);
        }
        QCOMPARE(window.frame().pad().lines().filter(reason).size(), 1);
        window.frame().close();
    }

    // The textboard is the day's log: what is written is in Logs/110326.log after closing
    // and back at the next start that day; a log that cannot be written is told in a box,
    // and closing still ends.
    void textboardKeepsTheDayLog()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock;
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            auto *memo = window.findChild<QTextEdit *>(QStringLiteral("Memo1"));
            QVERIFY(memo);
            QTest::keyClicks(memo, QStringLiteral("Meeting notes: "));
            memo->insertPlainText(QStringLiteral("Пётр")); // typed through the input method
            window.frame().close();
        }
        QVERIFY(readFile(folder + QStringLiteral("Logs/110326.log")).startsWith("{\\rtf1"));
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            auto *memo = window.findChild<QTextEdit *>(QStringLiteral("Memo1"));
            QCOMPARE(memo->toPlainText(), QStringLiteral("Meeting notes: Пётр"));
            QTest::keyClicks(memo, QStringLiteral(" more"));
            QVERIFY(QDir(folder + QStringLiteral("Logs")).removeRecursively());
            writeFile(folder + QStringLiteral("Logs"), "a file where the folder was");
            QString told;
            WhenModal box([&told](QWidget &modal) {
                if (auto *message = qobject_cast<QMessageBox *>(&modal))
                    told = message->text();
                modal.close();
            });
            window.frame().close();
            QVERIFY(box.seen);
            QVERIFY2(told.contains(QStringLiteral("110326.log")), qPrintable(told));
            QVERIFY(window.frame().isClosed());
        }
    }

    // The clock put back a day: the board of 01.03 runs over midnight into 02.03, whose log
    // an earlier run wrote. A board left as it was writes nothing; a changed one is saved
    // under the new day's name, and the earlier log is kept first and named in the pad.
    void dayLogWrittenByAnotherRunIsKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("board left as it was") << QString();
        QTest::newRow("board changed") << QStringLiteral("late notes");
    }
    void dayLogWrittenByAnotherRunIsKept()
    {
        QFETCH(QString, typed);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString log = folder + QStringLiteral("Logs/020326.log");
        FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            QTest::keyClicks(window.findChild<QTextEdit *>(QStringLiteral("Memo1")), QStringLiteral("morning notes"));
            window.frame().close();
        }
        const QByteArray morning = readFile(log);
        QVERIFY(morning.contains("morning notes"));

        clock.set(QDate(2026, 3, 1), QTime(23, 59, 50));
        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        window.create();
        auto *memo = window.findChild<QTextEdit *>(QStringLiteral("Memo1"));
        QCOMPARE(memo->toPlainText(), QString());
        QTest::keyClicks(memo, typed);
        clock.set(QDate(2026, 3, 2), QTime(0, 0, 10));
        window.frame().close();

        const QString kept = log + QStringLiteral(".orig");
        const QStringList told = window.frame().pad().lines().filter(QStringLiteral("020326.log"));
        if (typed.isEmpty()) {
            QCOMPARE(readFile(log), morning);
            QVERIFY(!QFile::exists(kept));
            QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
        } else {
            QCOMPARE(readFile(kept), morning);
            QVERIFY(readFile(log).contains("late notes"));
            QCOMPARE(told.size(), 1);
            QVERIFY2(told[0].contains(QDir::toNativeSeparators(kept)), qPrintable(told[0]));
            // Said at shut-down, the line is in the pad's file for the next start.
            QVERIFY(QString::fromUtf8(readFile(folder + QStringLiteral("msgpad.txt"))).contains(told[0]));
        }
        QVERIFY(!QFile::exists(folder + QStringLiteral("Logs/010326.log")));
    }

    // A log the textboard could not read completely (a word processor's picture, table and
    // link; a file cut short) is said in the pad and left as it is while the board is not
    // changed; a changed board keeps the original as <name>.orig before replacing it.
    void dayLogNotReadCompletelyIsKept_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("typed");
        const QByteArray wordPad =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
            "{\\colortbl ;\\red5\\green99\\blue193;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
            "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Plan\\par\r\n"
            "{\\pict{\\*\\picprop}\\wmetafile8\\picw529\\pich529 0100090000035000}\\par\r\n"
            "\\trowd\\trgaph108\\cellx1800\\cellx3600 \\pard\\intbl A1\\cell B1\\cell\\row \\pard\r\n"
            "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/page\"}}{\\fldrslt{\\ul\\cf1\\ul site}}}\\par\r\n}\r\n";
        const QByteArray cutShort = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\pard\\f0\\fs20 Plan\\par {\\b half";
        QTest::newRow("word processor's log, left as it was") << wordPad << QString();
        QTest::newRow("word processor's log, changed") << wordPad << QStringLiteral(" added");
        QTest::newRow("log cut short, left as it was") << cutShort << QString();
        QTest::newRow("log cut short, changed") << cutShort << QStringLiteral(" added");
    }
    void dayLogNotReadCompletelyIsKept()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(QDir(folder).mkpath(QStringLiteral("Logs")));
        const QString log = folder + QStringLiteral("Logs/110326.log");
        writeFile(log, original);
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        window.create();
        const QStringList atStart = window.frame().pad().lines().filter(QStringLiteral("110326.log"));
        QCOMPARE(atStart.size(), 1);
        QVERIFY2(atStart[0].contains(QStringLiteral("not read completely")), qPrintable(atStart[0]));
        auto *memo = window.findChild<QTextEdit *>(QStringLiteral("Memo1"));
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("Plan")));
        QTest::keyClicks(memo, typed);
        window.frame().close();

        const QString kept = log + QStringLiteral(".orig");
        const QStringList told = window.frame().pad().lines().filter(QStringLiteral("110326.log"));
        if (typed.isEmpty()) {
            QCOMPARE(readFile(log), original);
            QVERIFY(!QFile::exists(kept));
            QCOMPARE(told.size(), 1);
        } else {
            QCOMPARE(readFile(kept), original);
            const QByteArray saved = readFile(log);
            QVERIFY2(saved.contains("Plan") && saved.contains("added"), saved.constData());
            QCOMPARE(told.size(), 2); // the newest first
            QVERIFY2(told[0].contains(QDir::toNativeSeparators(kept)), qPrintable(told[0]));
        }
    }

    // "Service" > "Language": Russian switches the state names in the list and the captions
    // at once; Macedonian reads its own file with the English tables; the choice is kept.
    void languageSwitchesAtOnce()
    {
        WindowFixture f;
        QVERIFY(f.show());
        TaskList &list = f.window.frame().store().tasksQ();
        list.insert();
        list.setText(TaskField::StateKey, StateKey::Done);
        list.post();
        const int row = list.currentIndex();
        const auto stateShown = [&f, row] {
            return f.window.grid()->model()->index(row, TaskTableModel::StateName).data().toString();
        };
        const QString english = stateShown();
        QVERIFY(!english.isEmpty());
        QAction *insert = f.window.findChild<QAction *>(QStringLiteral("Insert1"));
        const QString englishInsert = insert->text();

        f.window.findChild<QAction *>(QStringLiteral("Russian1"))->trigger();
        QCOMPARE(stateShown(), f.window.frame().store().stateKeyQ().name(StateKey::Done));
        QVERIFY(stateShown() != english);
        QVERIFY(insert->text() != englishInsert);
        QVERIFY(f.window.findChild<QAction *>(QStringLiteral("Russian1"))->isChecked());

        f.window.findChild<QAction *>(QStringLiteral("Macedonian1"))->trigger();
        QCOMPARE(stateShown(), english);
        QCOMPARE(insert->text(), IniFile(f.folder() + QStringLiteral("Lang/macedonian.lng"))
                                     .readString(QStringLiteral("Form1"), QStringLiteral("Insert1.c"), {}));
        f.window.frame().close();
        QCOMPARE(IniFile(f.folder() + QStringLiteral("vexilor.ini")).readString(QStringLiteral("General"),
                                                                               QStringLiteral("iLanguage"), {}),
                 QStringLiteral("2"));
    }

    void modelFollowsTheList()
    {
        WindowFixture f;
        MainWindow &window = f.window;
        QAbstractItemModelTester tester(window.grid()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        TaskList &list = window.frame().store().tasksQ();
        for (int i = 0; i < 5; ++i) {
            list.insert();
            list.setText(TaskField::Task, QStringLiteral("task %1").arg(i));
            list.post();
        }
        QCOMPARE(window.grid()->model()->rowCount(), 5);
        list.remove();
        list.refresh();
        window.frame().applyView(ViewMode::Easy);
        QCOMPARE(window.grid()->model()->rowCount(), 4);
        QCOMPARE(window.grid()->model()->index(3, TaskTableModel::Task).data().toString(),
                 list.recordAt(3).task);
    }

    void wheelNotchIsOneArrowKey()
    {
        WindowFixture f;
        MainWindow &window = f.window;
        TaskList &list = window.frame().store().tasksQ();
        for (int i = 0; i < 4; ++i) {
            list.insert();
            list.post();
        }
        WheelToKeys wheel;
        qApp->installEventFilter(&wheel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *grid = window.grid();
        grid->setFocus();
        QApplication::setActiveWindow(&window);
        grid->setCurrentIndex(grid->model()->index(2, TaskTableModel::Task));
        QCOMPARE(list.currentIndex(), 2);

        const auto turn = [&](int delta) {
            QWheelEvent event(QPointF(20, 20), grid->mapToGlobal(QPointF(20, 20)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &event);
        };
        turn(120); // one notch away from the user: Up
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(list.currentIndex(), 1);
        turn(-60); // half a notch towards the user: nothing yet
        QCOMPARE(grid->currentIndex().row(), 1);
        turn(-60);
        QCOMPARE(grid->currentIndex().row(), 2);
        qApp->removeEventFilter(&wheel);
    }

    // Home and End move the grid's current row, and the list's current row follows.
    void homeAndEndMoveTheListsCurrentRow()
    {
        WindowFixture f;
        QVERIFY(f.show());
        QTableView *grid = f.window.grid();
        grid->setFocus();
        // An empty grid has no row to go to.
        QTest::keyClick(grid, Qt::Key_End);
        QTest::keyClick(grid, Qt::Key_Home);
        QVERIFY(!grid->currentIndex().isValid());
        TaskList &list = f.window.frame().store().tasksQ();
        for (int i = 0; i < 4; ++i) {
            list.insert();
            list.post();
        }
        grid->setCurrentIndex(grid->model()->index(1, TaskTableModel::Task));
        QCOMPARE(list.currentIndex(), 1);
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(list.currentIndex(), 3);
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(list.currentIndex(), 0);
    }

    // Column widths and the splitter the user dragged come back in the next session, from
    // the settings file's own section; the settings' keys are written as before.
    void gridLayoutSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 41)));
        const auto open = [&](MainWindow &window) {
            window.create();
            window.setWindowState(Qt::WindowNoState);
            window.resize(1600, 900);
            window.show();
            return QTest::qWaitForWindowExposed(&window);
        };
        QList<int> dragged;
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            QVERIFY(open(window));
            QHeaderView *header = window.grid()->horizontalHeader();
            header->resizeSection(TaskTableModel::Comment, 250);
            header->resizeSection(TaskTableModel::Project, 120);
            auto *splitter = window.findChild<QSplitter *>(QStringLiteral("Splitter1"));
            QVERIFY(splitter);
            const QList<int> before = splitter->sizes();
            splitter->setSizes({before[0] + before[1] - 300, 300});
            dragged = splitter->sizes();
            QCOMPARE(dragged.value(1), 300);
            window.findChild<QAction *>(QStringLiteral("mExit"))->trigger();
        }
        const IniFile ini(folder + QStringLiteral("vexilor.ini"));
        const QString section = GridLayoutState::Section;
        QCOMPARE(ini.readString(section, QStringLiteral("COMMENT")), QStringLiteral("250"));
        QCOMPARE(ini.readString(section, QStringLiteral("PROJECT")), QStringLiteral("120"));
        QCOMPARE(ini.readString(section, QStringLiteral("DATE")), QStringLiteral("64"));
        QCOMPARE(ini.readString(section, QStringLiteral("Splitter1")),
                 QStringLiteral("%1,%2").arg(dragged[0]).arg(dragged[1]));
        QVERIFY(!ini.hasKey(section, QStringLiteral("TASK")));
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("lastLaunchDate")),
                 QStringLiteral("15.12.26"));
        QCOMPARE(ini.readString(QStringLiteral("MainWindow"), QStringLiteral("MessagePadVisible")),
                 QStringLiteral("1"));

        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        QVERIFY(open(window));
        QCOMPARE(window.grid()->columnWidth(TaskTableModel::Comment), 250);
        QCOMPARE(window.grid()->columnWidth(TaskTableModel::Project), 120);
        QCOMPARE(window.grid()->columnWidth(TaskTableModel::Date), 64);
        QCOMPARE(window.findChild<QSplitter *>(QStringLiteral("Splitter1"))->sizes(), dragged);
        QVERIFY(window.frame().pad().lines().filter(section).isEmpty());
    }

    // The window at the sizes people use: at 1000 pixels the grid shows every column whole
    // (the notebook pages give way first), at 800 at least the time, the task and the date,
    // and at 1600 the notebook pages keep their starting width. TASK stays readable.
    void gridColumnsAtRealWindowSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("whole");
        QList<int> every;
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c) {
            if (c != TaskTableModel::TypeName)
                every << c;
        }
        QTest::newRow("1600") << 1600 << every;
        QTest::newRow("1000") << 1000 << every;
        QTest::newRow("800") << 800 << QList<int>{TaskTableModel::Time, TaskTableModel::Task, TaskTableModel::Date};
    }
    void gridColumnsAtRealWindowSizes()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, whole);
        WindowFixture f;
        f.window.setWindowState(Qt::WindowNoState);
        f.window.resize(width, 700);
        QVERIFY(f.show());
        QTRY_COMPARE(f.window.width(), width);
        QTableView *grid = f.window.grid();
        const int viewport = grid->viewport()->width();
        for (int c : whole) {
            const int left = grid->columnViewportPosition(c);
            QVERIFY2(left >= 0 && left + grid->columnWidth(c) <= viewport,
                     qPrintable(QStringLiteral("column %1 at %2..%3 of %4").arg(c).arg(left)
                                    .arg(left + grid->columnWidth(c)).arg(viewport)));
        }
        QVERIFY2(grid->columnWidth(TaskTableModel::Task) >= 150,
                 qPrintable(QString::number(grid->columnWidth(TaskTableModel::Task))));
        const int notebook = f.window.findChild<QTabWidget *>(QStringLiteral("NotebookPages"))->width();
        if (width >= 1600)
            QCOMPARE(notebook, 400);
        else
            QVERIFY2(notebook >= 200, qPrintable(QString::number(notebook)));
    }

    // The window's place, size, maximized state and notebook page are where the last run
    // left them.
    void windowPlaceAndPageSurviveARestart()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 41)));
        QRect place(30, 40, 700, 500);
        const auto pages = [](MainWindow &window) {
            return window.findChild<QTabWidget *>(QStringLiteral("NotebookPages"));
        };
        for (const bool maximized : {false, true}) {
            {
                Platform platform = makeDummyPlatform();
                MainWindow window(folder, clock, platform);
                window.create();
                window.setWindowState(Qt::WindowNoState);
                // As tall as the window can be, on a small screen too.
                place.setHeight(std::max(place.height(), window.minimumSizeHint().height()));
                window.setGeometry(place);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                if (maximized)
                    window.setWindowState(Qt::WindowMaximized);
                pages(window)->setCurrentIndex(maximized ? 4 : 3);
                window.findChild<QAction *>(QStringLiteral("mExit"))->trigger();
            }
            const IniFile ini(folder + QStringLiteral("vexilor.ini"));
            const auto value = [&ini](const char *key) {
                return ini.readString(QStringLiteral("MainWindow"), QLatin1String(key));
            };
            QCOMPARE(value("Left"), QStringLiteral("30"));
            QCOMPARE(value("Top"), QStringLiteral("40"));
            QCOMPARE(value("Width"), QStringLiteral("700"));
            QCOMPARE(value("Height"), QString::number(place.height()));
            QCOMPARE(value("Maximized"), maximized ? QStringLiteral("1") : QStringLiteral("0"));
            QCOMPARE(value("TabSheetNum"), maximized ? QStringLiteral("5") : QStringLiteral("4"));

            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            QCOMPARE(window.isMaximized(), maximized);
            QCOMPARE(window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry(), place);
            QCOMPARE(pages(window)->currentIndex(), maximized ? 4 : 3);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (!maximized)
                QCOMPARE(window.geometry(), place);
            QVERIFY(window.frame().pad().lines().filter(QStringLiteral("screen")).isEmpty());
        }
    }

    // A place that is on no screen puts the window in the middle of the screen, and the pad
    // says so; a size no screen has is cut to the screen.
    void windowOffEveryScreenComesBack_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("told");
        QTest::newRow("far right and down") << 30000 << 20000 << 700 << true;
        QTest::newRow("far left and up") << -9000 << -9000 << 700 << true;
        QTest::newRow("above the screen") << 10 << -600 << 700 << true;
        QTest::newRow("wider than the screen") << 0 << 0 << 20000 << false;
    }
    void windowOffEveryScreenComesBack()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(bool, told);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock;
        {
            IniFile ini(folder + QStringLiteral("vexilor.ini"));
            const QString section = QStringLiteral("MainWindow");
            ini.writeString(section, QStringLiteral("Left"), QString::number(left));
            ini.writeString(section, QStringLiteral("Top"), QString::number(top));
            ini.writeString(section, QStringLiteral("Width"), QString::number(width));
            ini.writeString(section, QStringLiteral("Height"), QStringLiteral("400"));
            ini.writeString(section, QStringLiteral("Maximized"), QStringLiteral("0"));
            QVERIFY_THROWS_NO_EXCEPTION(ini.save());
        }
        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        window.create();
        QVERIFY(!window.isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect place = window.geometry();
        QVERIFY2(screen.contains(place.topLeft()) && place.width() <= screen.width(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
        if (told)
            QCOMPARE(place.center().x(), screen.center().x());
        QCOMPARE(window.frame().pad().lines().filter(QStringLiteral("is on no screen")).size(), told ? 1 : 0);
    }

    // A hand-edited value that is no usable width is told in the message pad and leaves the
    // starting width; the other keys of the section still count, and the close writes a
    // valid value back.
    void unusableLayoutValuesFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("word") << "COMMENT" << "wide";
        QTest::newRow("zero") << "COMMENT" << "0";
        QTest::newRow("negative") << "COMMENT" << "-40";
        QTest::newRow("absurd") << "COMMENT" << "99999";
        QTest::newRow("unit") << "COMMENT" << "200px";
        QTest::newRow("empty") << "COMMENT" << "";
        QTest::newRow("splitter one size") << "Splitter1" << "900";
        QTest::newRow("splitter three sizes") << "Splitter1" << "500,300,200";
        QTest::newRow("splitter zero") << "Splitter1" << "900,0";
        QTest::newRow("splitter word") << "Splitter1" << "900,wide";
    }
    void unusableLayoutValuesFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir reference;
        FakeClock clock;
        Platform referencePlatform = makeDummyPlatform();
        MainWindow plain(reference.path() + QLatin1Char('/'), clock, referencePlatform);
        plain.create();
        const QList<int> startingSizes = plain.findChild<QSplitter *>(QStringLiteral("Splitter1"))->sizes();

        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        {
            IniFile ini(folder + QStringLiteral("vexilor.ini"));
            ini.writeString(GridLayoutState::Section, QStringLiteral("PROJECT"), QStringLiteral("100"));
            ini.writeString(GridLayoutState::Section, key, value);
            // A second start of the day: the pad's file is read back, and the note still
            // reaches the pad.
            ini.writeString(QStringLiteral("General"), QStringLiteral("lastLaunchDate"), DmyDate::toText(clock.today()));
            QVERIFY_THROWS_NO_EXCEPTION(ini.save());
            QFile pad(folder + QStringLiteral("msgpad.txt"));
            QVERIFY(pad.open(QIODevice::WriteOnly));
            pad.write("an earlier line\n");
        }
        {
            Platform platform = makeDummyPlatform();
            MainWindow window(folder, clock, platform);
            window.create();
            QCOMPARE(window.grid()->columnWidth(TaskTableModel::Project), 100);
            QCOMPARE(window.grid()->columnWidth(TaskTableModel::Comment), 180);
            QCOMPARE(window.findChild<QSplitter *>(QStringLiteral("Splitter1"))->sizes(), startingSizes);
            const QStringList notes =
                window.frame().pad().lines().filter(QStringLiteral("[TasksGrid] %1=").arg(key));
            QCOMPARE(notes.size(), 1);
            QVERIFY2(notes[0].startsWith(QLatin1String("vexilor.ini:")), qPrintable(notes[0]));
            QVERIFY(window.frame().pad().lines().contains(QStringLiteral("an earlier line")));
        }
        const IniFile saved(folder + QStringLiteral("vexilor.ini"));
        const QString written = saved.readString(GridLayoutState::Section, key);
        if (key == QLatin1String("COMMENT")) {
            QCOMPARE(written, QStringLiteral("180"));
        } else {
            const QStringList sizes = written.split(QLatin1Char(','));
            QCOMPARE(sizes.size(), 2);
            QVERIFY2(sizes[0].toInt() > 0 && sizes[1].toInt() > 0, qPrintable(written));
        }
    }

    // A click on the tray icon hides the window into the tray, the next brings it back;
    // minimized while its icon shows, the window goes into the tray too.
    void trayClickHidesAndRestores()
    {
        QTemporaryDir dir;
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        auto owned = std::make_unique<RecordingNotifier>();
        RecordingNotifier &tray = *owned;
        platform.notifier = std::move(owned);
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(tray.iconShown);
        tray.click();
        QVERIFY(window.minimizedToTray());
        QVERIFY(!window.isVisible());
        tray.click();
        QVERIFY(!window.minimizedToTray());
        QVERIFY(window.isVisible());

        window.showMinimized();
        QTRY_VERIFY(window.minimizedToTray());
        QVERIFY(!window.isVisible());
        tray.click();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());

        // The icon's menu: Show and Hide, a new task and the last message, Quit.
        QVERIFY(tray.iconMenu);
        QStringList items;
        for (QAction *item : tray.iconMenu->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
        QCOMPARE(items, (QStringList{"mShow", "mHide", "-", "TrayNewTask", "ShowLastMessage1", "-", "TrayQuit"}));
        tray.iconMenu->actions()[1]->trigger();
        QVERIFY(window.minimizedToTray());
        QVERIFY(!window.isVisible());
        tray.iconMenu->actions()[0]->trigger();
        QVERIFY(!window.minimizedToTray());
        QVERIFY(window.isVisible());
    }

    // The tray icon's tooltip names the day's next reminder, start or finish, and follows the
    // clock and the tasks; its menu makes a new task in the window brought back for it, shows
    // the last message and quits as closing the window does.
    void trayToolTipAndMenuCommands()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock(QDateTime(QDate(2026, 3, 11), QTime(14, 30, 5)));
        Platform platform = makeDummyPlatform();
        auto owned = std::make_unique<RecordingNotifier>();
        RecordingNotifier &tray = *owned;
        platform.notifier = std::move(owned);
        MainWindow window(folder, clock, platform);
        window.create();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString none = QStringLiteral("VexilorPro \u2014 no reminders today");
        QCOMPARE(tray.iconToolTip, none);

        TaskStore &store = window.frame().store();
        QSqlQuery add(store.database());
        // Of these only the finish of the report and the two calls are still to come today and armed.
        QVERIFY(add.exec(QStringLiteral(
            "insert into tasks (DATE, TIME, DATE2, TIME2, TASK, REMINDFLAG, STATEKEY, TYPEKEY) values "
            "('2026-03-11', '16:00', '2026-03-11', '16:30', 'Call Anna', '+', '', ''),"
            "('2026-03-11', '17:00', '2026-03-11', '17:00', 'Call Boris', '+', '', ''),"
            "('2026-03-10', '09:00', '2026-03-11', '15:30', 'Finish the report', '+', '', ''),"
            "('2026-03-11', '10:00', '2026-03-11', '10:00', 'Missed this morning', '+', '', ''),"
            "('2026-03-11', '15:00', '2026-03-11', '15:00', 'Done already', '+', '         1', ''),"
            "('2026-03-11', '15:05', '2026-03-11', '15:05', 'Not armed', '!', '', ''),"
            "('2026-03-11', '15:10', '2026-03-11', '15:10', 'A time mark', '+', '', '         6'),"
            "('2026-03-12', '08:00', '2026-03-12', '08:00', 'Tomorrow', '+', '', '')")));
        store.tasksQ().refresh();
        QCOMPARE(tray.iconToolTip, QStringLiteral("VexilorPro \u2014 next: 15:30 Finish the report"));
        // Time passes: the next tick of a new minute looks again.
        clock.set(QDate(2026, 3, 11), QTime(15, 31));
        QTRY_COMPARE_WITH_TIMEOUT(tray.iconToolTip, QStringLiteral("VexilorPro \u2014 next: 16:00 Call Anna"), 6000);
        clock.set(QDate(2026, 3, 11), QTime(16, 1));
        QTRY_COMPARE_WITH_TIMEOUT(tray.iconToolTip, QStringLiteral("VexilorPro \u2014 next: 16:30 Call Anna"), 6000);
        // A task done is no reminder any more.
        const auto anna = store.selectRows(QStringLiteral("select * from tasks where TASK = 'Call Anna'"));
        QCOMPARE(anna.size(), size_t(1));
        window.frame().terminateTask(anna[0].rowid);
        QCOMPARE(tray.iconToolTip, QStringLiteral("VexilorPro \u2014 next: 17:00 Call Boris"));
        clock.set(QDate(2026, 3, 11), QTime(17, 1));
        QTRY_COMPARE_WITH_TIMEOUT(tray.iconToolTip, none, 6000);

        const auto item = [&tray](const char *name) -> QAction * {
            for (QAction *action : tray.iconMenu->actions()) {
                if (action->objectName() == QLatin1String(name))
                    return action;
            }
            return nullptr;
        };
        QCOMPARE(item("ShowLastMessage1"), window.findChild<QAction *>(QStringLiteral("ShowLastMessage1")));
        tray.click();
        QVERIFY(window.minimizedToTray());
        const auto rows = [&store] { return store.selectRows(QStringLiteral("select * from tasks")).size(); };
        const size_t before = rows();
        bool shownUnder = false;
        WhenModal properties([&](QWidget &modal) {
            shownUnder = window.isVisible() && !window.minimizedToTray();
            modal.close();
        });
        item("TrayNewTask")->trigger();
        QVERIFY(properties.seen);
        QVERIFY(shownUnder);
        QCOMPARE(rows(), before + 1);

        tray.click();
        QVERIFY(!window.isVisible());
        item("TrayQuit")->trigger();
        QVERIFY(window.frame().isClosed());
        QVERIFY(QFile::exists(folder + QStringLiteral("vexilor.ini")));
    }

    // A second start's request brings the window back from the tray, or from the taskbar where
    // there is no tray: shown, not minimized, raised. It reaches only the window of its folder.
    void raiseRequestBringsTheWindowBack_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("hidden into the tray") << true;
        QTest::newRow("minimized without a tray") << false;
    }
    void raiseRequestBringsTheWindowBack()
    {
#ifndef VEX_PLATFORM_DBUS
        QSKIP("built without Qt's D-Bus module");
#else
        QFETCH(bool, tray);
        PrivateBus bus;
        QString error;
        if (!bus.start(&error))
            QSKIP(qPrintable(error));
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        auto owned = std::make_unique<RecordingNotifier>();
        owned->available = tray;
        RecordingNotifier &icon = *owned;
        platform.notifier = std::move(owned);
        MainWindow window(folder, clock, platform);
        // Connections of their own, named for the row: a name already in use is the old bus.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        DBusInstanceChannel running(QDBusConnection::connectToBus(bus.address, QStringLiteral("running ") + tag));
        connect(&running, &InstanceChannel::raiseRequested, &window, &MainWindow::bringToFront);
        QVERIFY(running.listen(folder));
        window.create();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (tray)
            icon.click();
        else
            window.showMinimized();
        QTRY_VERIFY(!window.isVisible() || window.isMinimized());
        QCOMPARE(window.minimizedToTray(), tray);

        DBusInstanceChannel starting(QDBusConnection::connectToBus(bus.address, QStringLiteral("starting ") + tag));
        QVERIFY(!starting.askToRaise(dir.path() + QStringLiteral("/other/"), 5000));
        QVERIFY(!window.isVisible() || window.isMinimized());
        QVERIFY(starting.askToRaise(folder, 5000));
        QTRY_VERIFY(window.isVisible() && !window.isMinimized());
        QVERIFY(!window.minimizedToTray());
#endif
    }

    // Enter on a row of the grid opens the properties window, as a double-click does.
    void enterOpensTheProperties_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterOpensTheProperties()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WindowFixture f;
        QVERIFY(f.show());
        QSqlQuery add(f.window.frame().store().database());
        QVERIFY(add.exec(QStringLiteral("insert into tasks (DATE, TIME, TASK) values ('2026-03-11', '16:00', 'Call Anna')")));
        f.window.frame().store().tasksQ().refresh();
        QTableView *grid = f.window.grid();
        QVERIFY(grid->model()->rowCount() > 0);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, TaskTableModel::Task));
        QVERIFY(!f.window.findChild<QDialog *>(QStringLiteral("taskPropsForm")));
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        auto *properties = f.window.findChild<QDialog *>(QStringLiteral("taskPropsForm"));
        QVERIFY(properties);
        QVERIFY(properties->isVisible());
        QVERIFY(!properties->isModal());
        properties->close();
    }

    // fontName is the font of the window, of the bottom panel and of the message pad.
    void fontNameIsTheWindowsFont()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        IniFile ini(folder + QStringLiteral("vexilor.ini"));
        ini.writeString(QStringLiteral("MainWindow"), QStringLiteral("fontName"), QStringLiteral("DejaVu Serif"));
        ini.save();
        FakeClock clock;
        Platform platform = makeDummyPlatform();
        MainWindow window(folder, clock, platform);
        window.create();
        for (const char *name : {"BottomPanel", "MessagePad"})
            QCOMPARE(window.findChild<QWidget *>(QString::fromLatin1(name))->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(window.font().family(), QStringLiteral("DejaVu Serif"));
    }

    // The real program: SIGTERM while a start-up message box is open still saves everything.
    void sigtermDuringMessageBoxShutsDownCleanly()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        QFile db(dir.path() + QStringLiteral("/Data/vexilor.db"));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(2048, 'z')); // not a database: start-up shows an error box
        db.close();
        QProcess program;
        program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        // Start-up makes its folders before it opens the task file; the first wait for
        // input after that is the error box's.
        QVERIFY(waitForFile(dir.path() + QStringLiteral("/Logs"), 15000));
        QVERIFY(waitUntilIdle(program, 15000));
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/vexilor.ini"))); // not before the shut-down
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/vexilor.ini")));
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), QByteArray(2048, 'z'));
    }

    // The real program over a task file with today's rows damaged: it paints them, runs on
    // and closes cleanly on SIGTERM, and the rows that could be read are still there.
    void damagedTaskFileDoesNotEndTheProgram_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("column dropped") << "column";
        QTest::newRow("page zeroed") << "page";
    }
    void damagedTaskFileDoesNotEndTheProgram()
    {
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        const QString path = dir.path() + QStringLiteral("/Data/vexilor.db");
        {
            FakeClock clock;
            TaskStore store(clock);
            store.setProgramFolder(dir.path() + QLatin1Char('/'));
            QVERIFY_THROWS_NO_EXCEPTION(store.openStore());
        }
        QVERIFY(SqliteFile::addTasks(path, damage == QLatin1String("page") ? 600 : 1, QDate::currentDate()));
        if (damage == QLatin1String("page"))
            QVERIFY(SqliteFile::damageLeafPage(path, QStringLiteral("tasks"), 1));
        else
            QVERIFY(SqliteFile::dropColumn(path, QStringLiteral("tasks"), QStringLiteral("PROJECT")));

        QProcess program;
        program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        QVERIFY(waitForFile(dir.path() + QStringLiteral("/vexilor.ini"), 15000));
        QVERIFY(waitUntilIdle(program, 15000)); // shown and painted
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        int readable = 0;
        QVERIFY(SqliteFile::with(path, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            // Row by row, so that a damaged page costs only its own rows.
            for (int rowid = 1; rowid <= 600; ++rowid) {
                if (q.exec(QStringLiteral("select TASK from tasks where rowid = %1").arg(rowid)) && q.next()
                    && q.value(0).toString() == QStringLiteral("task %1").arg(rowid - 1))
                    ++readable;
            }
            return true;
        }));
        QVERIFY2(readable >= (damage == QLatin1String("page") ? 580 : 1), qPrintable(QString::number(readable)));
    }

    // The real program on the real clock: started the day after its last run, it prepares
    // the day, numbers its start in the pad, and keeps both when it is ended by SIGTERM.
    void realProgramPreparesTheDay()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        const QDate startDay = QDate::currentDate();
        QFile ini(dir.path() + QStringLiteral("/vexilor.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\r\nlastLaunchDate=" + DmyDate::toText(startDay.addDays(-1)).toLatin1() + "\r\n");
        ini.close();
        QFile pad(dir.path() + QStringLiteral("/msgpad.txt"));
        QVERIFY(pad.open(QIODevice::WriteOnly));
        pad.write("a line of yesterday\r\n");
        pad.close();

        QProcess program;
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        QVERIFY(waitForFile(dir.path() + QStringLiteral("/Data/vexilor.db"), 15000));
        QVERIFY(waitUntilIdle(program, 15000)); // shown, its clock started
        QTest::qWait(2500); // a tick of the clock (2 s) with the day already prepared
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitCode(), 0);
        const QDate endDay = QDate::currentDate();

        const QString launched = IniFile(dir.path() + QStringLiteral("/vexilor.ini"))
                                     .readString(QStringLiteral("General"), QStringLiteral("lastLaunchDate"), {});
        QVERIFY2(launched == DmyDate::toText(startDay) || launched == DmyDate::toText(endDay), qPrintable(launched));
        const QStringList lines = MessagePad::readFile(dir.path() + QStringLiteral("/msgpad.txt"));
        const QStringList headers = lines.filter(QStringLiteral("...->"));
        QCOMPARE(headers.size(), 1);
        QVERIFY2(headers.first().startsWith(QStringLiteral("...-> #0 [ ") + launched + QStringLiteral(" :: ")),
                 qPrintable(headers.first()));
        QVERIFY(!lines.contains(QStringLiteral("a line of yesterday")));
        int marks = 0;
        QVERIFY(SqliteFile::with(dir.path() + QStringLiteral("/Data/vexilor.db"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("select count(*) from tasks where TYPEKEY = '         5' and TIME = '00:00' and DATE = '%1'")
                       .arg(DmyDate::fromText(launched).toString(Qt::ISODate)));
            marks = q.next() ? q.value(0).toInt() : -1;
            return true;
        }));
        QCOMPARE(marks, 1);
    }

    // Without a session bus to reach the first instance by, a second start is refused.
    void secondInstanceIsRefused()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
        noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
        QProcess first;
        first.setProcessEnvironment(noBus);
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // The first start records its launch date once its creation steps are done.
        QVERIFY(waitForFile(dir.path() + QStringLiteral("/vexilor.ini"), 15000));
        QProcess second;
        second.setProcessEnvironment(noBus);
        second.setReadChannel(QProcess::StandardError);
        second.start(exe, {});
        QVERIFY(second.waitForStarted());
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (!said.contains("already running") && timer.elapsed() < 15000) {
            second.waitForReadyRead(200);
            said += second.readAllStandardError();
        }
        QVERIFY2(said.contains("already running"), said.constData());
        second.kill();
        second.waitForFinished();
        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitCode(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
