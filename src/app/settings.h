#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>

class IniFile;

// The values of vexilor.ini in memory. Field names are the key names of the file; colours
// are 0x00BBGGRR values (see common/bgrcolor.h). The initialisers are the defaults in force
// when a key is missing, except DayFolderBase, which defaultSettings() fills per platform.
struct Settings
{
    // Derived at start-up, not read from keys of their own.
    QString programFolder;
    // The day last prepared; long past until loadSettings() says otherwise, so a day with
    // no record is prepared.
    QDate lastLaunchDate = QDate(1900, 1, 1);

    // [MainWindow]
    QString fontName = QStringLiteral("Tahoma");

    // [Colors]
    quint32 clTasksGrid = 0x00FFFFFF;
    quint32 clTasksFore = 0x00000000;
    quint32 clContactsGrid = 0x00FFFFFF;
    quint32 clLinksGrid = 0x00FFFFFF;
    quint32 clCalendarGrid = 0x00FFFFFF;
    quint32 clQuickie = 0x00FFFFFF;
    quint32 clMessagePad = 0x00FFFFFF;
    quint32 clTypeMarkBack = 0x00FFFFFF;
    quint32 clTypeMarkFore = 0x00000000;
    quint32 clReminderBack = 0x00FFFFFF;
    quint32 clReminderFore = 0x00000000;
    quint32 clDateMarkBack = 0x00FFFFFF;
    quint32 clDateMarkFore = 0x00000000;
    quint32 clActiveDateMarkFore = 0x00000000;
    quint32 FirstPriorCol = 0x00CC0000;
    quint32 HiPriorCol = 0x00CC0000;
    quint32 LowPriorCol = 0x00CC0000;
    quint32 DoneStateCol = 0x00FFFFFF;
    quint32 MuteStateCol = 0x00FFFFFF;
    quint32 UndoneStateCol = 0x00FFFFFF;

    // [Sounds]; every sound plays only while both fEnableSounds and fStartUpSnd hold.
    bool fEnableSounds = true;
    bool fStartUpSnd = true;
    bool fRemindSnd = true;
    bool fTickSnd00 = true;
    bool fTickSnd15 = false;
    bool fTickSnd30 = false;
    bool fTickSnd45 = false;

    // [General] daily first run
    bool fAnalyzeCalendar = true;
    bool fAnalyzeContacts = true;

    // [Filter]
    bool fHideDone = true;
    bool fHideUndone = true;
    bool fHideMute = false;
    bool fHideNormalState = false;
    bool fHideJokes = true;
    bool fHideReminders = true;
    bool fHideTips = true;
    bool fHideLow = true;

    // [General]
    bool fClearBlockNoteOnStartUp = false;
    bool fClearMessagePadOnStartUp = true;
    bool fShiftMutedTasks = false;
    bool fMuteExpiredTasks = false;
    bool fEasyMode = false;
    bool fInsertTimeMarks = false;
    QString fromWhom;

    // [MainWindow]; showProperties is written back as read (a value that did not convert as
    // its default, like every fallback). TabSheetNum is the notebook page shown, counted from
    // 1, written from the window at shut-down.
    bool showProperties = false;
    int TabSheetNum = 1;
    bool MessagePadVisible = true;
    // [MainWindow] the window's place and size when it is not maximized (its inside, without
    // the desktop's frame), and whether it is maximized; written from the window at
    // shut-down. The window checks that the place is on a screen.
    int Left = 0;
    int Top = 0;
    int Width = 800;
    int Height = 546;
    bool Maximized = true;

    // [General] 0 English, 1 Russian, 2 Macedonian; any other value falls back to English
    // and is saved as 0.
    int iLanguage = 0;
    // [Inet] put before a search phrase
    QString sEngine = QStringLiteral("https://duckduckgo.com/?q=");
    // [General]
    QString DayFolderBase;
    int OrderBy = 1; // 1..7; any other value falls back to 1
    bool fAutoRemind = true;
    bool fAutoDeleteDoneTasks = true;

    // [Interface]
    bool fTasksGridHLines = true;
    bool fTasksGridVLines = true;
    // fTimeMark[h] is key fTimeMarkHH00: whether hour h gets a time mark.
    std::array<bool, 24> fTimeMark = {false, false, false, false, false, false, false, false,
                                      true,  true,  true,  true,  true,  true,  true,  true,
                                      true,  true,  true,  false, false, false, false, false};

    // [General] starts on the current day; the message pad reads it here and writes it.
    // Never negative: a negative value falls back to 0.
    int runCount = 0;

    // [MainWindow] never read: the check mark of "Properties...", set from showProperties
    // when loading and written back by SaveSetup.
    bool PropertyPanel = false;

    // [General] how reminders and chimes are shown (see NotifyBy in platform/notifier.h):
    // 0 the best way the desktop offers, 1 desktop notifications, 2 a tray balloon, 3 the
    // program's own window. Any other value falls back to 0.
    int NotifyBy = 0;

    // [General] how many days the archive keeps the task rows that left the list (0 keeps
    // none); 0 to 36500. Written only when the settings window changes it.
    int ArchiveDays = 365;

    // Keys whose hand-edited values did not convert or were out of their range and were
    // replaced by their defaults during the last loadSettings(), by key name in reading order.
    QStringList fallbacks;
    // What the last loadSettings() has to tell the user, one line each, for the message pad
    // to show once at start-up: first a line about the file as a whole when it could not be
    // read, was not text or had lines that were not UTF-8 (naming the .bak that keeps its
    // original), then one line per fallback in reading order naming the file, the key, the
    // value as written and what is used instead, e.g.
    // "vexilor.ini: OrderBy=abc is not a number; 1 is used". Empty when all was well.
    QStringList loadNotes;

    friend bool operator==(const Settings &, const Settings &) = default;
};

// The settings in force before the file is read.
Settings defaultSettings(const QString &programFolder);

// Reads every key of iniPath into s, each with its default when missing, not convertible
// or out of its range (such keys are listed in s.fallbacks and explained in s.loadNotes).
// lastLaunchDate: a missing key gives today, an empty value keeps the long-past date so the
// day is prepared, a value that is not a date is a fallback to that long-past date too.
// s.programFolder is kept.
void loadSettings(Settings &s, const QString &iniPath, const QDate &today);
// The same from a file already read (which the caller may read other sections of).
void loadSettings(Settings &s, const IniFile &ini, const QDate &today);

// Writes the settings that shut-down keeps back into iniPath (other lines of the file stay
// as they are), with lastLaunchDate := today, then calls saveMessagePad (when set), also
// when writing the file failed. Throws FileError when the file could not be written. A file
// too large to be read (IniFile::tooLarge(), which loadSettings notes) is left as it is;
// so do writeLastLaunchDate and writeRunCount.
//
// alsoWrite names keys that shut-down alone does not write (the keys the user changed in
// the settings window, see changedKeys): they are written too, after the others. Names that
// are no key of the file are ignored.
void SaveSetup(const Settings &s, const QString &iniPath, const QDate &today,
               const std::function<void()> &saveMessagePad, const QStringList &alsoWrite = {});
// The same into a file already read, which may carry other sections the caller wrote.
void SaveSetup(const Settings &s, IniFile &ini, const QDate &today,
               const std::function<void()> &saveMessagePad, const QStringList &alsoWrite = {});

// The names of the keys whose values, as the file writes them, differ between before and
// after, in reading order. lastLaunchDate, which the program keeps by itself, is left out.
QStringList changedKeys(const Settings &before, const Settings &after);

// Writes lastLaunchDate := today into iniPath and into s (into s also when the file cannot
// be written, so the day is not prepared twice in one run). Throws FileError when the file
// could not be written.
void writeLastLaunchDate(Settings &s, const QString &iniPath, const QDate &today);

// Writes runCount of s into iniPath (the message pad counts the starts of a day). Throws
// FileError when the file could not be written.
void writeRunCount(const Settings &s, const QString &iniPath);

// Whether today still has to be prepared.
bool needsDailyFirstRun(const Settings &s, const QDate &today);
