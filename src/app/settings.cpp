#include "app/settings.h"

#include "app/inifile.h"
#include "common/vexerror.h"
#include "store/dmydate.h"
#include "tasklist/taskquery.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

const QString kMainWindow = QStringLiteral("MainWindow");
const QString kColors = QStringLiteral("Colors");
const QString kSounds = QStringLiteral("Sounds");
const QString kGeneral = QStringLiteral("General");
const QString kFilter = QStringLiteral("Filter");
const QString kInet = QStringLiteral("Inet");
const QString kInterface = QStringLiteral("Interface");
const QString kLastLaunchDate = QStringLiteral("lastLaunchDate");

// iLanguage: 0 English, 1 Russian, 2 Macedonian.
constexpr int kLastLanguage = 2;
// The notebook pages: goals, links, contacts, calendar, phrases, textboard.
constexpr int kNotebookPages = 6;
// The window's place and size: a side longer than any desktop has is no size a user left,
// and a window smaller than this shows nothing usable.
constexpr int kMaxWindowSide = 32767;
constexpr int kMinWindowWidth = 200;
constexpr int kMinWindowHeight = 150;
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Integers as the file may hold them: decimal with an optional sign, or hexadecimal after
// "$" (the form colours are written in) or "0x". Nothing else, not even inner blanks.
std::optional<qint64> parseInteger(const QString &text)
{
    QStringView rest(text);
    bool negative = false;
    if (!rest.isEmpty() && (rest.front() == u'-' || rest.front() == u'+')) {
        negative = rest.front() == u'-';
        rest = rest.sliced(1);
    }
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest = rest.sliced(1);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.sliced(2);
    }
    if (rest.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// A colour as the file writes it: "$00BBGGRR".
QString colourText(quint32 bgr)
{
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

// Reads keys with their defaults; a value present but not usable gives the default and is
// noted, both by key name and as a line for the user naming the value and what replaced it,
// so start-up goes on and the user learns which hand-edited values were ignored.
class Reader
{
public:
    Reader(const IniFile &ini, QString fileName, Settings &s)
        : m_ini(ini), m_fileName(std::move(fileName)), m_fallbacks(s.fallbacks),
          m_notes(s.loadNotes)
    {}

    QString text(const QString &section, const QString &key, const QString &def) const
    {
        return m_ini.readString(section, key, def);
    }

    bool boolean(const QString &section, const QString &key, bool def) const
    {
        if (!m_ini.hasKey(section, key))
            return def;
        const QString written = m_ini.readString(section, key);
        if (const auto value = parseInteger(written))
            return *value != 0;
        fallback(key, written, QStringLiteral("is not a boolean (0 or 1)"), used(boolText(def)));
        return def;
    }

    // A value outside min..max is one the program cannot use: it falls back like a value
    // that is no number, so the default, not the bad value, is what a save writes back.
    int integer(const QString &section, const QString &key, int def, int min = kIntMin,
                int max = kIntMax) const
    {
        if (!m_ini.hasKey(section, key))
            return def;
        const QString written = m_ini.readString(section, key);
        const auto value = parseInteger(written);
        if (!value) {
            fallback(key, written, QStringLiteral("is not a number"), used(QString::number(def)));
        } else if (*value < min || *value > max) {
            fallback(key, written, QStringLiteral("is out of range (%1 to %2)").arg(min).arg(max),
                     used(QString::number(def)));
        } else {
            return int(*value);
        }
        return def;
    }

    quint32 colour(const QString &section, const QString &key, quint32 def) const
    {
        if (!m_ini.hasKey(section, key))
            return def;
        const QString written = m_ini.readString(section, key);
        const auto value = parseInteger(written);
        // Only plain 0x00BBGGRR values; anything with a high byte would not be a colour.
        if (value && *value >= 0 && *value <= 0x00FFFFFF)
            return quint32(*value);
        fallback(key, written, QStringLiteral("is not a colour"), used(colourText(def)));
        return def;
    }

    // Notes key as a fallback: "<file>: <key>=<value as written> <problem>; <outcome>".
    void fallback(const QString &key, const QString &written, const QString &problem,
                  const QString &outcome) const
    {
        m_fallbacks << key;
        m_notes << QStringLiteral("%1: %2=%3 %4; %5")
                       .arg(m_fileName, key, written, problem, outcome);
    }

private:
    static QString used(const QString &value) { return value + QLatin1String(" is used"); }

    const IniFile &m_ini;
    const QString m_fileName;
    QStringList &m_fallbacks;
    QStringList &m_notes;
};

// The line for the user about the file as a whole: it could not be read, or some of it
// had to be read as something other than UTF-8 text.
QString fileNote(const IniFile &ini, const QString &fileName)
{
    if (ini.tooLarge()) {
        return QStringLiteral("%1: not read, %2; the defaults are used, and the file is left "
                              "as it is (what this run changes in the settings is not kept)")
            .arg(fileName, ini.loadError());
    }
    if (!ini.loadError().isEmpty()) {
        return QStringLiteral("%1: cannot be read (%2); the defaults are used and the file is "
                              "left as it is")
            .arg(fileName, ini.loadError());
    }
    if (!ini.backupNeeded())
        return {};
    const QString backupName = QFileInfo(ini.backupPath()).fileName();
    // The file keeps an existing backup; see IniFile.
    const QString kept = QFileInfo::exists(ini.backupPath())
                             ? QStringLiteral("%1 already holds an earlier original and is kept")
                                   .arg(backupName)
                             : QStringLiteral("the original file is kept as %1 at the first save")
                                   .arg(backupName);
    if (!ini.isText())
        return QStringLiteral("%1: the file holds control bytes that no text file has; %2")
            .arg(fileName, kept);
    const int lines = ini.nonUtf8Lines();
    const QString read = lines == 1
        ? QStringLiteral("1 line is not UTF-8 and was read as Windows-1251")
        : QStringLiteral("%1 lines are not UTF-8 and were read as Windows-1251").arg(lines);
    return QStringLiteral("%1: %2; %3").arg(fileName, read, kept);
}

QString timeMarkKey(int hour)
{
    return QStringLiteral("fTimeMark%1").arg(hour, 2, 10, QLatin1Char('0')) + QLatin1String("00");
}

// What a key holds and where in Settings it goes. The default of every key is the member's
// value in defaultSettings().
struct TextValue { QString Settings::*member; };
struct BoolValue { bool Settings::*member; };
struct IntValue { int Settings::*member; int min = kIntMin; int max = kIntMax; };
struct ColourValue { quint32 Settings::*member; };
struct TimeMarkValue { int hour; }; // fTimeMark[hour]
// lastLaunchDate: read by its own rule (see loadSettings), written as the day given.
struct LaunchDateValue {};
using KeyValue =
    std::variant<TextValue, BoolValue, IntValue, ColourValue, TimeMarkValue, LaunchDateValue>;

enum class Reading { Read, NotRead };

// One key of the file. loadSettings and SaveSetup both walk the one table of these, so a key
// cannot be read and then forgotten by the save, or the reverse.
struct SettingsKey
{
    QString section;
    QString name;
    KeyValue value;
    int saveOrder = 0; // place among the keys SaveSetup writes, from 1; 0: not written at shut-down
    Reading reading = Reading::Read; // NotRead: only written, from memory
};

// In the order loadSettings reads the keys, which is also the order of the notes about
// values it had to replace. SaveSetup writes in saveOrder: a key the file lacks is added at
// the end of its section and a missing section at the end of the file, so that order is
// what a new file looks like.
const std::vector<SettingsKey> &keyTable()
{
    static const std::vector<SettingsKey> table = [] {
        using S = Settings;
        std::vector<SettingsKey> keys = {
            {kMainWindow, QStringLiteral("fontName"), TextValue{&S::fontName}},

            {kColors, QStringLiteral("clTasksGrid"), ColourValue{&S::clTasksGrid}},
            {kColors, QStringLiteral("clTasksFore"), ColourValue{&S::clTasksFore}},
            {kColors, QStringLiteral("clContactsGrid"), ColourValue{&S::clContactsGrid}},
            {kColors, QStringLiteral("clLinksGrid"), ColourValue{&S::clLinksGrid}},
            {kColors, QStringLiteral("clCalendarGrid"), ColourValue{&S::clCalendarGrid}},
            {kColors, QStringLiteral("clQuickie"), ColourValue{&S::clQuickie}},
            {kColors, QStringLiteral("clMessagePad"), ColourValue{&S::clMessagePad}},
            {kColors, QStringLiteral("clTypeMarkBack"), ColourValue{&S::clTypeMarkBack}},
            {kColors, QStringLiteral("clTypeMarkFore"), ColourValue{&S::clTypeMarkFore}},
            {kColors, QStringLiteral("clReminderBack"), ColourValue{&S::clReminderBack}},
            {kColors, QStringLiteral("clReminderFore"), ColourValue{&S::clReminderFore}},
            {kColors, QStringLiteral("clDateMarkBack"), ColourValue{&S::clDateMarkBack}},
            {kColors, QStringLiteral("clDateMarkFore"), ColourValue{&S::clDateMarkFore}},
            {kColors, QStringLiteral("clActiveDateMarkFore"), ColourValue{&S::clActiveDateMarkFore}},
            {kColors, QStringLiteral("FirstPriorCol"), ColourValue{&S::FirstPriorCol}},
            {kColors, QStringLiteral("HiPriorCol"), ColourValue{&S::HiPriorCol}},
            {kColors, QStringLiteral("LowPriorCol"), ColourValue{&S::LowPriorCol}},
            {kColors, QStringLiteral("DoneStateCol"), ColourValue{&S::DoneStateCol}},
            {kColors, QStringLiteral("MuteStateCol"), ColourValue{&S::MuteStateCol}},
            {kColors, QStringLiteral("UndoneStateCol"), ColourValue{&S::UndoneStateCol}},

            {kSounds, QStringLiteral("fEnableSounds"), BoolValue{&S::fEnableSounds}, 3},
            {kSounds, QStringLiteral("fStartUpSnd"), BoolValue{&S::fStartUpSnd}, 4},
            {kSounds, QStringLiteral("fRemindSnd"), BoolValue{&S::fRemindSnd}, 5},
            {kSounds, QStringLiteral("fTickSnd00"), BoolValue{&S::fTickSnd00}, 6},
            {kSounds, QStringLiteral("fTickSnd15"), BoolValue{&S::fTickSnd15}, 7},
            {kSounds, QStringLiteral("fTickSnd30"), BoolValue{&S::fTickSnd30}, 8},
            {kSounds, QStringLiteral("fTickSnd45"), BoolValue{&S::fTickSnd45}, 9},

            {kGeneral, QStringLiteral("fAnalyzeCalendar"), BoolValue{&S::fAnalyzeCalendar}},
            {kGeneral, QStringLiteral("fAnalyzeContacts"), BoolValue{&S::fAnalyzeContacts}},

            {kFilter, QStringLiteral("fHideDone"), BoolValue{&S::fHideDone}, 10},
            {kFilter, QStringLiteral("fHideUndone"), BoolValue{&S::fHideUndone}, 11},
            {kFilter, QStringLiteral("fHideMute"), BoolValue{&S::fHideMute}, 12},
            {kFilter, QStringLiteral("fHideNormalState"), BoolValue{&S::fHideNormalState}, 13},
            {kFilter, QStringLiteral("fHideJokes"), BoolValue{&S::fHideJokes}, 14},
            {kFilter, QStringLiteral("fHideReminders"), BoolValue{&S::fHideReminders}, 15},
            {kFilter, QStringLiteral("fHideTips"), BoolValue{&S::fHideTips}, 16},
            {kFilter, QStringLiteral("fHideLow"), BoolValue{&S::fHideLow}, 20},

            {kGeneral, QStringLiteral("fClearBlockNoteOnStartUp"), BoolValue{&S::fClearBlockNoteOnStartUp}, 17},
            {kGeneral, QStringLiteral("fClearMessagePadOnStartUp"), BoolValue{&S::fClearMessagePadOnStartUp}, 18},
            {kGeneral, QStringLiteral("fShiftMutedTasks"), BoolValue{&S::fShiftMutedTasks}},
            {kGeneral, QStringLiteral("fMuteExpiredTasks"), BoolValue{&S::fMuteExpiredTasks}},
            {kGeneral, QStringLiteral("fEasyMode"), BoolValue{&S::fEasyMode}, 19},
            {kGeneral, QStringLiteral("fInsertTimeMarks"), BoolValue{&S::fInsertTimeMarks}},
            {kGeneral, QStringLiteral("fromWhom"), TextValue{&S::fromWhom}},

            // showProperties goes back as read (or as it fell back).
            {kMainWindow, QStringLiteral("showProperties"), BoolValue{&S::showProperties}, 1},
            {kMainWindow, QStringLiteral("TabSheetNum"), IntValue{&S::TabSheetNum, 1, kNotebookPages}, 2},
            {kMainWindow, QStringLiteral("MessagePadVisible"), BoolValue{&S::MessagePadVisible}, 26},
            {kMainWindow, QStringLiteral("Left"), IntValue{&S::Left, -kMaxWindowSide, kMaxWindowSide}, 29},
            {kMainWindow, QStringLiteral("Top"), IntValue{&S::Top, -kMaxWindowSide, kMaxWindowSide}, 30},
            {kMainWindow, QStringLiteral("Width"), IntValue{&S::Width, kMinWindowWidth, kMaxWindowSide}, 31},
            {kMainWindow, QStringLiteral("Height"), IntValue{&S::Height, kMinWindowHeight, kMaxWindowSide}, 32},
            {kMainWindow, QStringLiteral("Maximized"), BoolValue{&S::Maximized}, 33},

            {kGeneral, QStringLiteral("iLanguage"), IntValue{&S::iLanguage, 0, kLastLanguage}, 21},
            {kInet, QStringLiteral("sEngine"), TextValue{&S::sEngine}, 23},
            {kGeneral, QStringLiteral("DayFolderBase"), TextValue{&S::DayFolderBase}},
            {kGeneral, QStringLiteral("OrderBy"), IntValue{&S::OrderBy, 1, int(OrderModes.size())}, 22},
            {kGeneral, QStringLiteral("fAutoRemind"), BoolValue{&S::fAutoRemind}},
            {kGeneral, QStringLiteral("fAutoDeleteDoneTasks"), BoolValue{&S::fAutoDeleteDoneTasks}},

            {kInterface, QStringLiteral("fTasksGridHLines"), BoolValue{&S::fTasksGridHLines}, 27},
            {kInterface, QStringLiteral("fTasksGridVLines"), BoolValue{&S::fTasksGridVLines}, 28},

            {kGeneral, kLastLaunchDate, LaunchDateValue{}, 24},
        };
        for (int hour = 0; hour < 24; ++hour)
            keys.push_back({kInterface, timeMarkKey(hour), TimeMarkValue{hour}});
        // Not written at shut-down: the message pad keeps runCount up to date.
        keys.push_back({kGeneral, QStringLiteral("runCount"), IntValue{&S::runCount, 0}});
        // The check mark of "Properties...", which starts from showProperties.
        keys.push_back({kMainWindow, QStringLiteral("PropertyPanel"), BoolValue{&S::PropertyPanel}, 25, Reading::NotRead});
        // Written only when the settings window changes it.
        keys.push_back({kGeneral, QStringLiteral("NotifyBy"), IntValue{&S::NotifyBy, 0, 3}});
        keys.push_back({kGeneral, QStringLiteral("ArchiveDays"), IntValue{&S::ArchiveDays, 0, 36500}});
        return keys;
    }();
    return table;
}

// The keys SaveSetup writes, in the order it writes them.
const std::vector<const SettingsKey *> &keysSavedAtShutdown()
{
    static const std::vector<const SettingsKey *> saved = [] {
        std::vector<const SettingsKey *> keys;
        for (const SettingsKey &key : keyTable()) {
            if (key.saveOrder > 0)
                keys.push_back(&key);
        }
        std::sort(keys.begin(), keys.end(), [](const SettingsKey *a, const SettingsKey *b) {
            return a->saveOrder < b->saveOrder;
        });
        for (size_t i = 0; i < keys.size(); ++i)
            Q_ASSERT(keys[i]->saveOrder == int(i) + 1); // every place taken once
        return keys;
    }();
    return saved;
}

// lastLaunchDate: a missing key means "prepared today", so a file without the key does not
// trigger the daily first run. An empty value keeps the long-past date, which does.
void readLaunchDate(const IniFile &ini, const Reader &r, const QString &section,
                    const QString &key, const QDate &today, Settings &s, const Settings &d)
{
    s.lastLaunchDate = d.lastLaunchDate;
    if (!ini.hasKey(section, key)) {
        s.lastLaunchDate = today;
    } else if (const QString text = ini.readString(section, key); !text.isEmpty()) {
        const QDate date = DmyDate::fromText(text);
        if (date.isValid()) {
            s.lastLaunchDate = date;
        } else {
            r.fallback(key, text, QStringLiteral("is not a date (dd.mm.yy)"),
                       QStringLiteral("today is prepared as a new day"));
        }
    }
}

// The text SaveSetup writes for key.
QString savedText(const SettingsKey &key, const Settings &s, const QDate &today)
{
    return std::visit(
        [&](const auto &value) -> QString {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, TextValue>)
                return s.*value.member;
            else if constexpr (std::is_same_v<V, BoolValue>)
                return boolText(s.*value.member);
            else if constexpr (std::is_same_v<V, IntValue>)
                return QString::number(s.*value.member);
            else if constexpr (std::is_same_v<V, ColourValue>)
                return colourText(s.*value.member);
            else if constexpr (std::is_same_v<V, TimeMarkValue>)
                return boolText(s.fTimeMark[size_t(value.hour)]);
            else
                return DmyDate::toText(today);
        },
        key.value);
}

} // namespace

Settings defaultSettings(const QString &programFolder)
{
    Settings s;
    s.programFolder = programFolder;
#ifdef Q_OS_WIN
    s.DayFolderBase = QStringLiteral("C:\\");
#else
    // NOTE: there is no C: drive here; the user's home folder is the nearest equivalent.
    s.DayFolderBase = QDir::homePath();
#endif
    return s;
}

void loadSettings(Settings &s, const QString &iniPath, const QDate &today)
{
    loadSettings(s, IniFile(iniPath), today);
}

void loadSettings(Settings &s, const IniFile &ini, const QDate &today)
{
    const Settings d = defaultSettings(s.programFolder);
    const QString fileName = QFileInfo(ini.path()).fileName();
    s.fallbacks.clear();
    s.loadNotes.clear();
    if (const QString note = fileNote(ini, fileName); !note.isEmpty())
        s.loadNotes << note;
    const Reader r(ini, fileName, s);

    for (const SettingsKey &key : keyTable()) {
        if (key.reading == Reading::NotRead)
            continue;
        const QString &sec = key.section;
        const QString &name = key.name;
        std::visit(
            [&](const auto &value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, TextValue>)
                    s.*value.member = r.text(sec, name, d.*value.member);
                else if constexpr (std::is_same_v<V, BoolValue>)
                    s.*value.member = r.boolean(sec, name, d.*value.member);
                else if constexpr (std::is_same_v<V, IntValue>)
                    s.*value.member = r.integer(sec, name, d.*value.member, value.min, value.max);
                else if constexpr (std::is_same_v<V, ColourValue>)
                    s.*value.member = r.colour(sec, name, d.*value.member);
                else if constexpr (std::is_same_v<V, TimeMarkValue>)
                    s.fTimeMark[size_t(value.hour)] =
                        r.boolean(sec, name, d.fTimeMark[size_t(value.hour)]);
                else
                    readLaunchDate(ini, r, sec, name, today, s, d);
            },
            key.value);
    }

    // The check mark of "Properties..." starts from the value read.
    s.PropertyPanel = s.showProperties;
}

void SaveSetup(const Settings &s, const QString &iniPath, const QDate &today,
               const std::function<void()> &saveMessagePad, const QStringList &alsoWrite)
{
    IniFile ini(iniPath);
    SaveSetup(s, ini, today, saveMessagePad, alsoWrite);
}

void SaveSetup(const Settings &s, IniFile &ini, const QDate &today,
               const std::function<void()> &saveMessagePad, const QStringList &alsoWrite)
{
    // A file too large to be read was left as it is at start-up, which said so; it stays so.
    if (ini.tooLarge()) {
        if (saveMessagePad)
            saveMessagePad();
        return;
    }
    for (const SettingsKey *key : keysSavedAtShutdown())
        ini.writeString(key->section, key->name, savedText(*key, s, today));
    // The keys a user changed in the program; the others keep what the file holds, also a
    // hand-edited value the program could not use.
    for (const SettingsKey &key : keyTable()) {
        if (key.saveOrder == 0 && alsoWrite.contains(key.name)
            && !std::holds_alternative<LaunchDateValue>(key.value))
            ini.writeString(key.section, key.name, savedText(key, s, today));
    }

    try {
        ini.save();
    } catch (const FileError &) {
        // The message pad is saved even when the settings could not be: its lines are not
        // to be lost over a settings file.
        if (saveMessagePad)
            saveMessagePad();
        throw;
    }
    if (saveMessagePad)
        saveMessagePad();
}

void writeLastLaunchDate(Settings &s, const QString &iniPath, const QDate &today)
{
    s.lastLaunchDate = today;
    IniFile ini(iniPath);
    if (ini.tooLarge())
        return;
    ini.writeString(kGeneral, kLastLaunchDate, DmyDate::toText(today));
    ini.save();
}

void writeRunCount(const Settings &s, const QString &iniPath)
{
    IniFile ini(iniPath);
    if (ini.tooLarge())
        return;
    ini.writeString(kGeneral, QStringLiteral("runCount"), QString::number(s.runCount));
    ini.save();
}

QStringList changedKeys(const Settings &before, const Settings &after)
{
    QStringList changed;
    const QDate anyDay;
    for (const SettingsKey &key : keyTable()) {
        if (std::holds_alternative<LaunchDateValue>(key.value))
            continue;
        if (savedText(key, before, anyDay) != savedText(key, after, anyDay))
            changed << key.name;
    }
    return changed;
}

bool needsDailyFirstRun(const Settings &s, const QDate &today)
{
    return today != s.lastLaunchDate;
}
