#include "app/frame.h"

#include "app/frameview.h"
#include "app/guard.h"
#include "app/inifile.h"
#include "app/interfacetexts.h"
#include "common/builtintexts.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "platform/prompter.h"
#include "platform/soundplayer.h"
#include "store/dmydate.h"
#include "store/storeerror.h"
#include "analysis/dailyanalysis.h"
#include "taskops/bulk.h"
#include "taskops/doaction.h"
#include "taskops/marks.h"
#include "taskops/stateprio.h"
#include "taskops/reminderactions.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// The hide flags that the settings file keeps.
constexpr std::pair<bool HideFlags::*, bool Settings::*> kStoredHideFlags[] = {
    {&HideFlags::fHideDone, &Settings::fHideDone},
    {&HideFlags::fHideUndone, &Settings::fHideUndone},
    {&HideFlags::fHideMute, &Settings::fHideMute},
    {&HideFlags::fHideNormalState, &Settings::fHideNormalState},
    {&HideFlags::fHideLow, &Settings::fHideLow},
    {&HideFlags::fHideJokes, &Settings::fHideJokes},
    {&HideFlags::fHideReminders, &Settings::fHideReminders},
    {&HideFlags::fHideTips, &Settings::fHideTips},
};

// Whether the settings want this sound of the clock: the ringing of a reminder (fRemindSnd)
// or the chime of its quarter hour (fTickSnd00 ... fTickSnd45). playSound holds the gate
// over every sound besides.
bool clockSoundWanted(const Settings &s, const ClockSound &sound)
{
    switch (sound.chimeMinute) {
    case ClockSound::Ringing: return s.fRemindSnd;
    case 0: return s.fTickSnd00;
    case 15: return s.fTickSnd15;
    case 30: return s.fTickSnd30;
    case 45: return s.fTickSnd45;
    default: return false;
    }
}

} // namespace

Frame::Frame(const QString &programFolder, const Clock &clock, Prompter &prompter,
             FrameView &view, QObject *parent)
    : QObject(parent), m_clock(clock), m_prompter(prompter), m_view(view),
      m_settings(defaultSettings(programFolder)), m_store(clock),
      m_taskCommands(m_store), m_reminders(m_store, clock)
{
    m_store.setProgramFolder(programFolder);
    connect(&m_store, &TaskStore::notice, this, [this](const QString &line) {
        if (!m_quietStart)
            m_pad.addLine(line);
    });
    connect(&m_store, &TaskStore::readFailed, this, [this](const QString &message) {
        m_pad.addLine(message);
        // NOTE: the list meets a damaged row while the grid paints it; the box waits for
        // the event loop, since a modal loop inside a paint event would paint again.
        QMetaObject::invokeMethod(this, [this, message] { m_prompter.error(message); },
                                  Qt::QueuedConnection);
    });
    m_orderText = QString::fromLatin1(orderModeInfo(1).orderText);
    startListPrefetch();

    m_reminders.setHooks({
        [this](const Announcement &announcement) { announce(announcement); },
        [this](const ClockSound &sound) {
            if (clockSoundWanted(m_settings, sound))
                playSound(sound.file);
        },
        [this](const TaskRecord &task) {
            if (m_shell && doTask(*m_shell, task, m_settings.sEngine, DoMode::Automatic) == DoOutcome::Held)
                m_pad.addLine(tr("[%1] Not done without you: %2 (select it and press Ctrl+G)")
                                  .arg(m_clock.now().toString(QStringLiteral("hh:mm")), task.task.trimmed()));
        },
        // The list shows the new flags; a row in edit keeps what the user typed.
        [this](qint64 rowid, const QString &remindFlag, const QString &doFlag) {
            TaskList &list = m_store.tasksQ();
            list.takeStoredValue(rowid, TaskField::RemindFlag, remindFlag);
            if (!doFlag.isEmpty())
                list.takeStoredValue(rowid, TaskField::DoFlag, doFlag);
        },
        [this](const std::vector<MissedReminder> &missed) { reportMissed(missed); },
    });
    m_steps.preparePad = [this] { preparePad(); };
    m_steps.saveMessagePad = [this] { saveMessagePad(); };
    // The day's maintenance is made of task commands: each is one transaction, and the
    // user can take it back.
    const auto maintenance = [this](const QString &text, void (*work)(TaskStore &)) {
        return [this, text, work] {
            m_taskCommands.run(text, {}, [work](TaskStore &store, const TaskContext &) {
                work(store);
                return SelectionAfter{};
            });
        };
    };
    m_steps.purgeRecentDoneTasks = maintenance(tr("Delete Done Tasks"), [](TaskStore &store) {
        const QDate today = store.today();
        deleteDoneBefore(store, addDays(-1, today), addDays(-3, today));
    });
    m_steps.insertDateMark = [this] {
        m_taskCommands.run(tr("Insert Date Mark"), {}, [this](TaskStore &store, const TaskContext &) {
            insertDayMark(store, m_settings.iLanguage);
            return SelectionAfter{};
        });
    };
    m_steps.insertTimeMarks = [this] {
        m_taskCommands.run(tr("Insert Time Marks"), {}, [this](TaskStore &store, const TaskContext &) {
            insertTimeMarks(store, m_settings.fTimeMark);
            return SelectionAfter{};
        });
    };
    m_steps.analyzeCalendar = [this] { analyze(tr("Analyze Calendar"), [this](TaskStore &store) {
        return analyzeCalendar(store, m_notebooks.tree(TreeId::Calendar));
    }); };
    m_steps.analyzeContacts = [this] { analyze(tr("Analyze Contacts"), [this](TaskStore &store) {
        return analyzeContacts(store, m_notebooks.tree(TreeId::Contacts), m_settings.iLanguage);
    }); };
    m_steps.muteExpiredTasks = maintenance(tr("Delay Yesterday Tasks"), delayYesterdayTasks);
    m_steps.shiftMutedTasks = maintenance(tr("Shift Yesterday Tasks"), shiftRecentOpenTasks);
    m_steps.chimes = [this] { m_reminders.chimes(); };
    m_steps.taskCheck = [this] { m_reminders.taskCheck(); };
}

void Frame::setNotifier(Notifier *notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (!m_notifier)
        return;
    m_notifier->setNotifyBy(NotifyBy(m_settings.NotifyBy));
    connect(m_notifier, &Notifier::actionInvoked, this, [this](qint64 taskId, NotificationAction action) {
        switch (action) {
        case NotificationAction::Open:
            openTask(taskId);
            break;
        case NotificationAction::Snooze:
            guarded([&] { snoozeTask(taskId); });
            break;
        case NotificationAction::Done:
            guarded([&] { terminateTask(taskId); });
            break;
        }
    });
}

Frame::~Frame() = default;

void Frame::startListPrefetch()
{
    // The statement create() will run for the stored order and view, read from the settings
    // file as create() reads it.
    Settings stored = defaultSettings(programFolder());
    loadSettings(stored, iniPath(), m_clock.today());
    const HideFlags flags = viewPreset(stored.fEasyMode ? ViewMode::Easy : ViewMode::Detail);
    const char *order = orderModeInfo(normalizedOrderMode(stored.OrderBy)).orderText;
    m_listPrefetch.start(m_store.databasePath(),
                         TaskList::rowidStatementFor(buildTaskQueryText(flags, QString::fromLatin1(order))));
}

bool Frame::guarded(const std::function<void()> &step)
{
    return runGuarded(m_prompter, step);
}

void Frame::runStep(const std::function<void()> &step)
{
    if (step)
        guarded(step);
}

void Frame::create()
{
    const QDate today = m_clock.today();
    const bool firstStart = isVeryFirstStart();
    m_view.maximizeWithCalendarOn(today);
    for (const char *folder : {"Data", "Logs", "Tasks"})
        QDir(programFolder()).mkpath(QString::fromLatin1(folder));
    m_view.setBusyCursor(true);
    m_view.assignShortcuts();

    std::optional<IniFile> ini;
    guarded([&] {
        ini.emplace(iniPath());
        loadSettings(m_settings, *ini, today);
        m_hideFlags = HideFlags{};
        for (const auto &[flag, setting] : kStoredHideFlags)
            m_hideFlags.*flag = m_settings.*setting;
        m_store.setAutoRemind(m_settings.fAutoRemind);
        m_store.setArchiveDays(m_settings.ArchiveDays);
        if (m_notifier)
            m_notifier->setNotifyBy(NotifyBy(m_settings.NotifyBy));
        m_store.setReferenceLanguage(m_settings.iLanguage);
        // Before anything writes to the pad, so that its lines come in the user's language.
        InterfaceTexts::instance().loadFor(resourceFolder(), m_settings.iLanguage);
        m_view.applySettingsToMenus(m_settings);
    });
    runStep(m_steps.preparePad);
    // After the pad is prepared, so that what the layout has to replace reaches it.
    if (ini)
        guarded([&] { m_view.restoreViewState(*ini); });
    // What loading the settings had to replace is told once, first line on top.
    for (auto note = m_settings.loadNotes.crbegin(); note != m_settings.loadNotes.crend(); ++note)
        m_pad.addLine(*note);
    reportLastShutdownErrors();
    if (firstStart)
        m_pad.addLine(tr("Welcome to VexilorPro. Press F1 (Help > Vexilor Help) for a guide to the task list, "
                         "reminders, notebooks and hotkeys."));

    m_store.activeRange().set(today, addDays(1, today));
    // On the very first start a new task file is no news.
    m_quietStart = firstStart && !QFile::exists(m_store.databasePath());
    // The rows read ahead are taken before this connection opens the file, which it may
    // write to; the list uses them only if the file is still as they were read.
    std::optional<PrefetchedRowids> rowsAhead = m_listPrefetch.take();
    guarded([&] { m_store.openStore(); });
    m_quietStart = false;
    m_view.showFirstNotebookPage();

    if (storeOpen()) {
        // The stored order and view make one statement, read once.
        guarded([&] {
            setOrderMode(m_settings.OrderBy);
            setView(m_settings.fEasyMode ? ViewMode::Easy : ViewMode::Detail);
            if (rowsAhead)
                m_store.tasksQ().offerRowids(*std::exchange(rowsAhead, std::nullopt));
            rebuildList();
        });
    }

    // Checking starts from here: what the day's first run makes for this minute is
    // announced by the first tick, and the minutes since the last run are the gap it reports.
    if (storeOpen())
        guarded([&] { m_reminders.start(); });

    {
        ControlsSuspender suspended(m_store.tasksQ());
        loadNotebooks(firstStart);
        if (storeOpen() && m_settings.fAutoDeleteDoneTasks)
            runStep(m_steps.purgeRecentDoneTasks);
        if (storeOpen())
            guarded([&] { m_store.trimArchive(); });
        if (storeOpen() && needsDailyFirstRun(m_settings, today))
            runDailyFirstRun(false);
    }

    if (storeOpen()) {
        m_dayPrepared = true;
        guarded([&] { writeLastLaunchDate(m_settings, iniPath(), today); });
    }

    m_view.colourGrid(m_settings);
    // A textboard cleared at start-up begins empty; the day's log stays in its file, which
    // a save keeps as a copy before it writes the board over it.
    if (!m_settings.fClearBlockNoteOnStartUp)
        guarded([&] { m_view.loadDayLog(); });
    guarded([&] { m_view.registerHotkeys(); });
}

void Frame::firstShow()
{
    if (!m_firstShow)
        return;
    m_view.showBottomPanel(m_settings.MessagePadVisible);
    m_view.applyLanguage(m_settings.iLanguage);
    m_view.startTimer();
    m_view.setBusyCursor(false);
    m_firstShow = false;
}

void Frame::close(CloseMode mode)
{
    if (m_closed)
        return;
    m_closed = true;
    if (mode == CloseMode::Unattended)
        m_prompter.setCollecting(true);
    m_view.stopTimer();
    if (m_sound)
        m_sound->stop();
    // The minute checked up to, so that the next start reports only what it did not see.
    if (storeOpen())
        guarded([&] { m_reminders.saveCheckedMinute(); });
    guarded([&] { m_store.closeStore(); });
    m_store.disconnect();

    // A day the store could not prepare is not recorded as prepared.
    const QDate today = m_clock.today();
    const QDate recorded = m_dayPrepared ? today : m_settings.lastLaunchDate;
    // The window's layout (its own section) and the settings' keys go into the file in one
    // write. A message pad that cannot be saved is told on its own: it neither hides the
    // settings file's failure nor ends the shut-down.
    QStringList padSaved;
    guarded([&] {
        saveSettingsFile(recorded, [&] {
            padSaved = m_pad.lines();
            runStep(m_steps.saveMessagePad);
        });
    });
    if (m_dayPrepared)
        guarded([&] { writeLastLaunchDate(m_settings, iniPath(), today); });

    saveNotebooks();
    guarded([&] { m_view.saveDayLog(); });
    // What the saves after the settings had to say (a notebook file kept as damaged, say)
    // reaches the pad's file too.
    if (m_pad.lines() != padSaved)
        runStep(m_steps.saveMessagePad);
    if (m_prompter.collecting())
        writeShutdownErrors(m_prompter.takeCollected());
}

void Frame::saveSettingsFile(const QDate &recorded, const std::function<void()> &saveMessagePad)
{
    for (const auto &[flag, setting] : kStoredHideFlags)
        m_settings.*setting = m_hideFlags.*flag;
    IniFile ini(iniPath());
    m_view.saveViewState(ini);
    SaveSetup(m_settings, ini, recorded, saveMessagePad, m_changedKeys);
}

void Frame::applySettings(const Settings &chosen)
{
    for (const QString &key : changedKeys(m_settings, chosen)) {
        if (!m_changedKeys.contains(key))
            m_changedKeys << key;
    }
    m_settings = chosen;
    m_store.setAutoRemind(m_settings.fAutoRemind);
    guarded([&] { m_store.setArchiveDays(m_settings.ArchiveDays); });
    if (m_notifier)
        m_notifier->setNotifyBy(NotifyBy(m_settings.NotifyBy));
    // The day last prepared, not today: a day still waiting for its preparation is not
    // recorded as prepared by a change of settings.
    saveSettingsFile(m_settings.lastLaunchDate, {});
}

void Frame::playSound(const QString &file)
{
    if (!m_sound || file.isEmpty() || !m_settings.fEnableSounds || !m_settings.fStartUpSnd)
        return;
    // A missing file is the player's to ignore.
    try {
        m_sound->play(resourceFolder() + QStringLiteral("Sounds/") + file);
    } catch (const SoundError &e) {
        if (!m_soundErrorShown) {
            m_soundErrorShown = true;
            m_prompter.error(e.message());
        } else {
            qWarning("%s", qPrintable(e.message()));
        }
    }
}

namespace {

Notification notificationOf(const Announcement &announcement)
{
    Notification notification;
    notification.title = announcement.header.left(63);
    notification.body = announcement.text.left(255);
    notification.low = announcement.taskId == 0;
    notification.taskId = announcement.taskId;
    return notification;
}

} // namespace

void Frame::announce(const Announcement &announcement)
{
    if (announcement.toPad)
        m_pad.addLine(announcement.header + QLatin1Char(' ') + announcement.text);
    // The notifier shows it the best way the desktop offers: its notification service, a
    // balloon at the tray icon, or the program's own window.
    if (announcement.toBalloon && m_notifier)
        m_notifier->notify(notificationOf(announcement));
}

void Frame::showLastMessage()
{
    if (m_notifier)
        m_notifier->notify(notificationOf(m_reminders.lastMessage()));
}

void Frame::reportMissed(const std::vector<MissedReminder> &missed)
{
    if (missed.empty())
        return;
    // Oldest first, so the newest line is on top of the pad.
    for (const MissedReminder &m : missed)
        m_pad.addLine(tr("[%1 %2] Missed while away: %3")
                          .arg(m.dueTime.toString(QStringLiteral("hh:mm")), DmyDate::toText(m.dueDate),
                               m.record.task));
    if (m_notifier) {
        Notification notification;
        notification.title = tr("Missed while away");
        notification.body = missed.size() == 1
                                ? tr("1 reminder passed while VexilorPro was not running")
                                : tr("%1 reminders passed while VexilorPro was not running").arg(missed.size());
        m_notifier->notify(notification);
    }
    m_view.showMissedReminders(missed);
}

void Frame::openTask(qint64 rowid)
{
    if (!m_view.openTask(rowid))
        m_pad.addLine(tr("The task is not in the list as it is shown now: choose a view that shows it."));
}

void Frame::snoozeTask(qint64 rowid)
{
    const QDateTime later = m_clock.now().addSecs(10 * 60);
    m_taskCommands.run(tr("Snooze 10 min"), {}, [rowid, later](TaskStore &store, const TaskContext &) {
        snoozeTaskTo(store, rowid, later);
        return SelectionAfter{};
    });
}

void Frame::terminateTask(qint64 rowid)
{
    playSound(stateSound(Terminate));
    m_taskCommands.run(tr("Terminate"), {}, [rowid](TaskStore &store, const TaskContext &) {
        terminateStoredTask(store, rowid);
        return SelectionAfter{};
    });
}

void Frame::clearMessagePad()
{
    if (m_prompter.confirm(builtinText(BuiltinText::ConfirmClearMessagePad, m_settings.iLanguage)))
        m_pad.clear();
}

void Frame::analyze(const QString &text, const std::function<AnalysisReport(TaskStore &)> &analysis)
{
    // One task command: the reminders of an analysis are one step, taken back whole.
    AnalysisReport report;
    m_taskCommands.run(text, {}, [&](TaskStore &store, const TaskContext &) {
        report = analysis(store);
        return SelectionAfter{};
    });
    for (const QString &line : report.messages)
        m_pad.addLine(line);
}

void Frame::runAnalysis(bool calendar)
{
    guarded([&] { (calendar ? m_steps.analyzeCalendar : m_steps.analyzeContacts)(); });
}

void Frame::preparePad()
{
    // Without the pad's file the pad keeps no count of the day's starts.
    if (!QFile::exists(padPath()))
        return;
    const QDate today = m_clock.today();
    // The pad loads the newest part of a large file; the rest stays in the file.
    QString leftInFile;
    if (today != m_settings.lastLaunchDate) {
        // Unless the user keeps the pad over the days, a day starts with an empty one.
        if (m_settings.fClearMessagePadOnStartUp)
            m_pad.clear();
        else
            leftInFile = m_pad.load(padPath());
        m_settings.runCount = 0;
    } else {
        leftInFile = m_pad.load(padPath());
        ++m_settings.runCount;
    }
    if (!leftInFile.isEmpty())
        m_pad.addLine(leftInFile);
    m_pad.addLine(QStringLiteral("...-> #%1 [ %2 :: %3 ]")
                      .arg(m_settings.runCount)
                      .arg(DmyDate::toText(today), m_store.getTime()));
    writeRunCount(m_settings, iniPath());
}

void Frame::saveMessagePad()
{
    m_pad.save(padPath());
}

void Frame::loadNotebooks(bool firstStart)
{
    // Each tree on its own: a file that fails is shown, and the next one is loaded. On the
    // very first start there is nothing to load, and nothing to say about it.
    const auto padLine = [this, firstStart](const QString &line) {
        if (!firstStart)
            m_pad.addLine(line);
    };
    for (const TreeSpec &treeInfo : TreeSpec::all())
        guarded([&] { m_notebooks.load(treeInfo.id, programFolder(), padLine); });
}

bool Frame::isVeryFirstStart() const
{
    if (QFile::exists(iniPath()))
        return false;
    for (const TreeSpec &treeInfo : TreeSpec::all()) {
        if (QFile::exists(NotebookSet::filePath(programFolder(), treeInfo.id)))
            return false;
    }
    return true;
}

void Frame::saveNotebooks()
{
    m_view.setBusyCursor(true);
    for (const TreeSpec &treeInfo : TreeSpec::all())
        guarded([&] { m_notebooks.save(treeInfo.id, programFolder(), [this](const QString &line) { m_pad.addLine(line); }); });
    m_view.setBusyCursor(false);
}

QString Frame::shutdownLogPath() const
{
    return programFolder() + QStringLiteral("Logs/shutdown-errors.txt");
}

void Frame::writeShutdownErrors(const QStringList &errors)
{
    if (errors.isEmpty())
        return;
    const QString header = tr("[%1] Errors at shut-down:")
                               .arg(m_clock.now().toString(QStringLiteral("dd.MM.yy hh:mm:ss")));
    QByteArray text = header.toUtf8() + '\n';
    for (const QString &error : errors)
        text += error.toUtf8() + '\n';
    // stderr has had each error as it came (RoutedPrompter). Appended, so the errors of
    // several unattended shut-downs in a row are all kept.
    QDir(programFolder()).mkpath(QStringLiteral("Logs"));
    QFile log(shutdownLogPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(text) != text.size()
        || !log.flush())
        std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(QDir::toNativeSeparators(log.fileName())),
                     qPrintable(log.errorString()));
}

void Frame::reportLastShutdownErrors()
{
    // The errors are told once: the log moves to shutdown-errors.seen.txt, which keeps
    // every log told so far.
    QFile log(shutdownLogPath());
    if (!log.exists() || !log.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = log.readAll();
    log.close();
    const QString seenPath = programFolder() + QStringLiteral("Logs/shutdown-errors.seen.txt");
    QFile seen(seenPath);
    const bool kept = seen.open(QIODevice::WriteOnly | QIODevice::Append) && seen.write(text) == text.size()
                   && seen.flush();
    seen.close();
    if (kept)
        log.remove();
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        m_pad.addLine(*line);
    m_pad.addLine(tr("The last shut-down could not save everything; its errors follow and are kept in \"%1\".")
                      .arg(QDir::toNativeSeparators(kept ? seenPath : shutdownLogPath())));
}

void Frame::tick()
{
    // A command that shows its progress lets the timer in: its rows are its own until it
    // ends, and the next tick checks the minutes this one leaves.
    if (m_ticking || m_closed || m_taskCommands.isRunning())
        return;
    m_ticking = true;
    // Over a box or a modal window the tick opens no box of its own: what it has to say
    // waits for a tick with none open.
    const bool modal = m_view.modalWindowOpen();
    const bool wasDeferring = m_prompter.deferring();
    if (!modal && m_prompter.hasDeferred())
        m_prompter.showDeferred();
    m_prompter.setDeferring(modal || wasDeferring);
    const auto done = qScopeGuard([this, wasDeferring] {
        m_prompter.setDeferring(wasDeferring);
        m_ticking = false;
    });
    tickStep(tr("The clock check"), [&] { timeCheck(); });
    // Without a task store there is nothing to check; opening it said so once.
    if (storeOpen() && m_steps.taskCheck)
        tickStep(tr("The reminder check"), m_steps.taskCheck);
}

void Frame::tickStep(const QString &name, const std::function<void()> &step)
{
    const std::optional<QString> failure = guardedError(step);
    const bool told = m_failingTickSteps.contains(name);
    if (!failure) {
        if (told) {
            m_failingTickSteps.removeAll(name);
            m_pad.addLine(tr("%1 works again.").arg(name));
        }
        return;
    }
    if (told) {
        qWarning("%s", qPrintable(*failure));
        return;
    }
    m_failingTickSteps << name;
    const QString message = tr("%1 failed: %2\nThe clock goes on, and says this only once.")
                                .arg(name, *failure);
    m_pad.addLine(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_prompter.error(message);
}

void Frame::timeCheck()
{
    // NOTE: the new day is prepared by the first check that finds the date changed, which in
    // a running program is the first tick at 00:00. A machine asleep over midnight still gets
    // its day prepared when it comes back. While the user works in a box, a modal window or
    // a row in edit, the preparation waits: its commands would save the row under the
    // user's hands.
    const QDate today = m_clock.today();
    if (storeOpen() && needsDailyFirstRun(m_settings, today) && !m_view.modalWindowOpen()
        && !m_store.tasksQ().isEditing())
        runDailyFirstRun(true);
    runStep(m_steps.chimes);
}

void Frame::runDailyFirstRun(bool atMidnight)
{
    const QDate today = m_clock.today();
    ++m_dailyRuns;
    if (atMidnight) {
        ActiveRange &range = m_store.activeRange();
        range.set(today, std::max(range.end(), today));
    }
    runStep(m_steps.insertDateMark);
    if (m_settings.fInsertTimeMarks)
        runStep(m_steps.insertTimeMarks);
    if (m_settings.fAnalyzeCalendar)
        runStep(m_steps.analyzeCalendar);
    if (m_settings.fAnalyzeContacts)
        runStep(m_steps.analyzeContacts);
    if (m_settings.fMuteExpiredTasks)
        runStep(m_steps.muteExpiredTasks);
    if (m_settings.fShiftMutedTasks)
        runStep(m_steps.shiftMutedTasks);
    if (atMidnight) {
        m_dayPrepared = true;
        guarded([&] { writeLastLaunchDate(m_settings, iniPath(), today); });
    }
}

void Frame::selectOrderMode(int mode)
{
    setOrderMode(mode);
    rebuildList();
}

void Frame::applyView(ViewMode view)
{
    if (m_checkedView == view)
        return;
    setView(view);
    rebuildList();
}

void Frame::setHideFlag(bool HideFlags::*flag, bool hidden)
{
    if (m_hideFlags.*flag == hidden)
        return;
    m_hideFlags.*flag = hidden;
    m_view.checkHideItems(m_hideFlags);
    TaskList &list = m_store.tasksQ();
    const qint64 current = list.bookmark();
    buildTaskQuery(m_orderText);
    if (!current || !list.gotoBookmark(current))
        list.last();
}

void Frame::setOrderMode(int mode)
{
    mode = normalizedOrderMode(mode);
    m_orderText = QString::fromLatin1(orderModeInfo(mode).orderText);
    m_view.checkOrderItem(mode);
    m_settings.OrderBy = mode;
}

void Frame::setView(ViewMode view)
{
    m_settings.fEasyMode = view == ViewMode::Easy;
    m_checkedView = view;
    m_view.checkViewItem(view);
    m_hideFlags = viewPreset(view);
    m_view.checkHideItems(m_hideFlags);
}

void Frame::rebuildList()
{
    buildTaskQuery(m_orderText);
    m_store.tasksQ().last();
}

void Frame::buildTaskQuery(const QString &orderText)
{
    TaskList &list = m_store.tasksQ();
    ControlsSuspender suspended(list);
    if (list.isEditing())
        list.post();
    list.setStatement(buildTaskQueryText(m_hideFlags, orderText));
    list.open();
}
