#pragma once

#include "app/routedprompter.h"
#include "app/settings.h"
#include "clock/messagepad.h"
#include "clock/reminderclock.h"
#include "notebooks/notebookset.h"
#include "store/rowidprefetch.h"
#include "store/taskstore.h"
#include "taskops/taskcommands.h"
#include "tasklist/taskquery.h"

#include <QObject>

#include <functional>

class Clock;
struct AnalysisReport;
class FrameView;
class Notifier;
class Prompter;
class Shell;
class SoundPlayer;

// The program's frame: the order of the start-up steps and the setting that gates each,
// the daily first run, the two-second tick, and shut-down. Owns the settings and the task
// store; widget steps are delegated to a FrameView.
//
// The frame owns the program's state: settings, task store and task commands, notebooks,
// and the message pad's lines. Errors of the frame and of the parts it owns are shown
// through prompter(); lines for the message pad go to pad(). An error in one step is shown
// and ends that step only. When the task store cannot be opened, the steps that need it are
// skipped and the day is not recorded as prepared; the notebooks, the day log and the
// settings are still loaded and saved as usual.
class Frame : public QObject
{
    Q_OBJECT

public:
    Frame(const QString &programFolder, const Clock &clock, Prompter &prompter,
          FrameView &view, QObject *parent = nullptr);
    ~Frame() override;

    const QString &programFolder() const { return m_settings.programFolder; }
    // Where the files the program only reads are (Lang/, Sounds/, Help/): beside the
    // executable; the program folder unless told otherwise.
    const QString &resourceFolder() const { return m_resourceFolder.isEmpty() ? programFolder() : m_resourceFolder; }
    void setResourceFolder(const QString &folder) { m_resourceFolder = folder; }
    QString iniPath() const { return m_settings.programFolder + QStringLiteral("vexilor.ini"); }
    Settings &settings() { return m_settings; }
    TaskStore &store() { return m_store; }
    // The one path of every task command, with the task list's undo history.
    TaskCommands &taskCommands() { return m_taskCommands; }
    MessagePad &pad() { return m_pad; }
    // The seven notebook trees; loaded at start-up, saved at shut-down.
    NotebookSet &notebooks() { return m_notebooks; }
    // Where errors are reported; parts that report on their own use it too.
    Prompter &prompter() { return m_prompter; }
    bool storeOpen() const { return m_store.isConnected(); }

    // Main window creation, first show and closing. close() runs once; later calls return.
    // An unattended close (a signal, the end of the desktop session) shows no box: its
    // errors go to stderr and to Logs/shutdown-errors.txt, which the next start reports.
    enum class CloseMode { Attended, Unattended };
    void create();
    void firstShow();
    void close(CloseMode mode = CloseMode::Attended);
    bool isClosed() const { return m_closed; }

    // The settings window's OK: chosen becomes the settings in force. The frame applies what
    // it uses itself (automatic reminders, the way notifications are shown; the sounds and
    // the day's preparation read the settings when they run) and writes vexilor.ini at once,
    // as shut-down does, with the keys chosen differently from before; shut-down writes
    // those again. The window applies what it shows. Throws FileError when the file cannot
    // be written; the settings are in force all the same.
    void applySettings(const Settings &chosen);

    // Runs a step or a command; an error it raises is shown through prompter() and ends
    // it only. Returns whether it ran to its end.
    bool guarded(const std::function<void()> &step);

    // The outside world the frame reaches (the platform's); each may be left out: sounds
    // are then silent, balloons unseen, Do does nothing.
    void setSoundPlayer(SoundPlayer *player) { m_sound = player; }
    // The notifier's actions on a reminder (Open, Snooze 10 min, Done) run as task commands.
    void setNotifier(Notifier *notifier);
    void setShell(Shell *shell) { m_shell = shell; }
    // Plays Sounds/<file> of the program folder while the sound settings allow it. An empty
    // name plays nothing, a missing file neither (the player's contract). The first error
    // of the player in a run is shown; later ones are not, so a machine without a sound
    // device is not told so at every chime.
    void playSound(const QString &file);

    // Shows an announcement: a line at the top of the pad, a desktop notification.
    void announce(const Announcement &announcement);
    // The reminders a gap left unseen: a notification, a pad line for each, and the view's
    // window listing them. Their flags stay as they are.
    void reportMissed(const std::vector<MissedReminder> &missed);
    // What a reminder's notification or the missed reminders' window offers. Snooze and
    // Done are task commands (one undo step each); Open raises the window on the task.
    void openTask(qint64 rowid);
    void snoozeTask(qint64 rowid);
    void terminateTask(qint64 rowid);
    // "Show Last Message": the balloon of the latest announcement again.
    void showLastMessage();
    // "Clear MessagePad": asks first, in the interface language.
    void clearMessagePad();
    ReminderClock &reminders() { return m_reminders; }
    // The calendar's or the contacts' analysis on demand (the hidden service entries).
    void runAnalysis(bool calendar);

    // The two-second tick: the clock check, then the reminder check. It runs whatever window
    // is open, but opens no box over a modal one: its errors wait until none is open. An
    // error of a step is told once (pad line and box) until the step succeeds again. The
    // steps that need the task store are skipped while it is closed. A tick that comes while
    // another is still running does nothing.
    void tick();

    // The day-preparation sequence, at start-up or when the clock reaches midnight.
    void runDailyFirstRun(bool atMidnight);
    int dailyRunsThisSession() const { return m_dailyRuns; }

    // List order and view.
    void selectOrderMode(int mode);
    void applyView(ViewMode view);
    // One hide flag of the Filter menu, switched on or off: the list is rebuilt at once and
    // keeps its current row when the row is still shown (else the last row is current). The
    // next view chosen replaces the flags with its own.
    void setHideFlag(bool HideFlags::*flag, bool hidden);
    int orderMode() const { return m_settings.OrderBy; }
    const QString &orderText() const { return m_orderText; }
    const HideFlags &hideFlags() const { return m_hideFlags; }
    std::optional<ViewMode> checkedView() const { return m_checkedView; }

    // Steps carried out by other parts of the program, each called at its place in the
    // sequence under its setting's gate. A step that is not set does nothing.
    struct Steps
    {
        std::function<void()> preparePad;           // end of loading the settings
        std::function<void()> saveMessagePad;       // last step of writing the settings
        std::function<void()> purgeRecentDoneTasks; // every start, fAutoDeleteDoneTasks
        std::function<void()> insertDateMark;       // daily first run
        std::function<void()> insertTimeMarks;      // daily first run, fInsertTimeMarks
        std::function<void()> analyzeCalendar;      // daily first run, fAnalyzeCalendar
        std::function<void()> analyzeContacts;      // daily first run, fAnalyzeContacts
        std::function<void()> muteExpiredTasks;     // daily first run, fMuteExpiredTasks
        std::function<void()> shiftMutedTasks;      // daily first run, fShiftMutedTasks
        std::function<void()> chimes;               // each tick, after the midnight check
        std::function<void()> taskCheck;            // each tick: the reminder check
    };
    Steps &steps() { return m_steps; }

private:
    void runStep(const std::function<void()> &step);
    void buildTaskQuery(const QString &orderText);
    // Order and view without touching the list; rebuildList() runs the statement they make.
    void setOrderMode(int mode);
    void setView(ViewMode view);
    void rebuildList();
    void startListPrefetch();
    void timeCheck();
    // Runs one step of the tick; its error is told once until the step succeeds again.
    void tickStep(const QString &name, const std::function<void()> &step);
    void preparePad();
    void analyze(const QString &text, const std::function<AnalysisReport(TaskStore &)> &analysis);
    void saveMessagePad();
    // The one writer of vexilor.ini: the window's layout, the keys shut-down keeps (the
    // launch date as recorded) and the keys changed in the settings window.
    void saveSettingsFile(const QDate &recorded, const std::function<void()> &saveMessagePad);
    QString padPath() const { return programFolder() + QStringLiteral("msgpad.txt"); }
    void loadNotebooks(bool firstStart);
    // No settings file and no notebook file yet: the program's very first start here.
    bool isVeryFirstStart() const;
    void saveNotebooks();
    QString shutdownLogPath() const;
    void writeShutdownErrors(const QStringList &errors);
    void reportLastShutdownErrors();

    const Clock &m_clock;
    RoutedPrompter m_prompter;
    FrameView &m_view;
    MessagePad m_pad;
    NotebookSet m_notebooks;
    SoundPlayer *m_sound = nullptr;
    Notifier *m_notifier = nullptr;
    Shell *m_shell = nullptr;
    Settings m_settings;
    QStringList m_changedKeys; // keys the settings window changed in this run
    TaskStore m_store;
    RowidPrefetch m_listPrefetch; // the stored order and view's rows, read while the window is built
    TaskCommands m_taskCommands;
    ReminderClock m_reminders;
    Steps m_steps;

    QString m_resourceFolder;
    bool m_ticking = false;
    bool m_quietStart = false; // the store's notices are not put into the pad
    bool m_soundErrorShown = false;
    QStringList m_failingTickSteps; // told once, until they succeed again

    bool m_firstShow = true;
    bool m_closed = false;
    bool m_dayPrepared = false; // today has been prepared in this run
    int m_dailyRuns = 0;
    QString m_orderText;
    HideFlags m_hideFlags;
    std::optional<ViewMode> m_checkedView;
};
