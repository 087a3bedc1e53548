#include "app/settings.h"

#include "app/inifile.h"
#include "store/dmydate.h"
#include "tasklist/taskquery.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <optional>

namespace {

const QString kMainWindow = QStringLiteral("MainWindow");
const QString kColors = QStringLiteral("Colors");
const QString kSounds = QStringLiteral("Sounds");
const QString kGeneral = QStringLiteral("General");
const QString kFilter = QStringLiteral("Filter");
const QString kInet = QStringLiteral("Inet");
const QString kInterface = QStringLiteral("Interface");

// iLanguage: 0 English, 1 Russian, 2 Macedonian.
constexpr int kLastLanguage = 2;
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
        fallback(key, written, QStringLiteral("is not a colour"),
                 used(QStringLiteral("$%1").arg(def, 8, 16, QLatin1Char('0')).toUpper()));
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
    const Settings d = defaultSettings(s.programFolder);
    const IniFile ini(iniPath);
    const QString fileName = QFileInfo(iniPath).fileName();
    s.fallbacks.clear();
    s.loadNotes.clear();
    if (const QString note = fileNote(ini, fileName); !note.isEmpty())
        s.loadNotes << note;
    const Reader r(ini, fileName, s);

    // In the order of the file's table of keys.
    s.fontName = r.text(kMainWindow, QStringLiteral("fontName"), d.fontName);

    s.clTasksGrid = r.colour(kColors, QStringLiteral("clTasksGrid"), d.clTasksGrid);
    s.clTasksFore = r.colour(kColors, QStringLiteral("clTasksFore"), d.clTasksFore);
    s.clContactsGrid = r.colour(kColors, QStringLiteral("clContactsGrid"), d.clContactsGrid);
    s.clLinksGrid = r.colour(kColors, QStringLiteral("clLinksGrid"), d.clLinksGrid);
    s.clCalendarGrid = r.colour(kColors, QStringLiteral("clCalendarGrid"), d.clCalendarGrid);
    s.clQuickie = r.colour(kColors, QStringLiteral("clQuickie"), d.clQuickie);
    s.clMessagePad = r.colour(kColors, QStringLiteral("clMessagePad"), d.clMessagePad);
    s.clTypeMarkBack = r.colour(kColors, QStringLiteral("clTypeMarkBack"), d.clTypeMarkBack);
    s.clTypeMarkFore = r.colour(kColors, QStringLiteral("clTypeMarkFore"), d.clTypeMarkFore);
    s.clReminderBack = r.colour(kColors, QStringLiteral("clReminderBack"), d.clReminderBack);
    s.clReminderFore = r.colour(kColors, QStringLiteral("clReminderFore"), d.clReminderFore);
    s.clDateMarkBack = r.colour(kColors, QStringLiteral("clDateMarkBack"), d.clDateMarkBack);
    s.clDateMarkFore = r.colour(kColors, QStringLiteral("clDateMarkFore"), d.clDateMarkFore);
    s.clActiveDateMarkFore =
        r.colour(kColors, QStringLiteral("clActiveDateMarkFore"), d.clActiveDateMarkFore);
    s.FirstPriorCol = r.colour(kColors, QStringLiteral("FirstPriorCol"), d.FirstPriorCol);
    s.HiPriorCol = r.colour(kColors, QStringLiteral("HiPriorCol"), d.HiPriorCol);
    s.LowPriorCol = r.colour(kColors, QStringLiteral("LowPriorCol"), d.LowPriorCol);
    s.DoneStateCol = r.colour(kColors, QStringLiteral("DoneStateCol"), d.DoneStateCol);
    s.MuteStateCol = r.colour(kColors, QStringLiteral("MuteStateCol"), d.MuteStateCol);
    s.UndoneStateCol = r.colour(kColors, QStringLiteral("UndoneStateCol"), d.UndoneStateCol);

    s.fEnableSounds = r.boolean(kSounds, QStringLiteral("fEnableSounds"), d.fEnableSounds);
    s.fStartUpSnd = r.boolean(kSounds, QStringLiteral("fStartUpSnd"), d.fStartUpSnd);
    s.fRemindSnd = r.boolean(kSounds, QStringLiteral("fRemindSnd"), d.fRemindSnd);
    s.fTickSnd00 = r.boolean(kSounds, QStringLiteral("fTickSnd00"), d.fTickSnd00);
    s.fTickSnd15 = r.boolean(kSounds, QStringLiteral("fTickSnd15"), d.fTickSnd15);
    s.fTickSnd30 = r.boolean(kSounds, QStringLiteral("fTickSnd30"), d.fTickSnd30);
    s.fTickSnd45 = r.boolean(kSounds, QStringLiteral("fTickSnd45"), d.fTickSnd45);

    s.fAnalyzeCalendar = r.boolean(kGeneral, QStringLiteral("fAnalyzeCalendar"), d.fAnalyzeCalendar);
    s.fAnalyzeContacts = r.boolean(kGeneral, QStringLiteral("fAnalyzeContacts"), d.fAnalyzeContacts);

    s.fHideDone = r.boolean(kFilter, QStringLiteral("fHideDone"), d.fHideDone);
    s.fHideUndone = r.boolean(kFilter, QStringLiteral("fHideUndone"), d.fHideUndone);
    s.fHideMute = r.boolean(kFilter, QStringLiteral("fHideMute"), d.fHideMute);
    s.fHideNormalState = r.boolean(kFilter, QStringLiteral("fHideNormalState"), d.fHideNormalState);
    s.fHideJokes = r.boolean(kFilter, QStringLiteral("fHideJokes"), d.fHideJokes);
    s.fHideReminders = r.boolean(kFilter, QStringLiteral("fHideReminders"), d.fHideReminders);
    s.fHideTips = r.boolean(kFilter, QStringLiteral("fHideTips"), d.fHideTips);
    s.fHideLow = r.boolean(kFilter, QStringLiteral("fHideLow"), d.fHideLow);

    s.fClearBlockNoteOnStartUp =
        r.boolean(kGeneral, QStringLiteral("fClearBlockNoteOnStartUp"), d.fClearBlockNoteOnStartUp);
    s.fClearMessagePadOnStartUp = r.boolean(kGeneral, QStringLiteral("fClearMessagePadOnStartUp"),
                                            d.fClearMessagePadOnStartUp);
    s.fShiftMutedTasks = r.boolean(kGeneral, QStringLiteral("fShiftMutedTasks"), d.fShiftMutedTasks);
    s.fMuteExpiredTasks =
        r.boolean(kGeneral, QStringLiteral("fMuteExpiredTasks"), d.fMuteExpiredTasks);
    s.fEasyMode = r.boolean(kGeneral, QStringLiteral("fEasyMode"), d.fEasyMode);
    s.fInsertTimeMarks = r.boolean(kGeneral, QStringLiteral("fInsertTimeMarks"), d.fInsertTimeMarks);
    s.fromWhom = r.text(kGeneral, QStringLiteral("fromWhom"), d.fromWhom);

    s.showProperties = r.boolean(kMainWindow, QStringLiteral("showProperties"), d.showProperties);
    s.TabSheetNum = r.integer(kMainWindow, QStringLiteral("TabSheetNum"), d.TabSheetNum);
    s.MessagePadVisible =
        r.boolean(kMainWindow, QStringLiteral("MessagePadVisible"), d.MessagePadVisible);

    s.iLanguage = r.integer(kGeneral, QStringLiteral("iLanguage"), d.iLanguage, 0, kLastLanguage);
    s.sEngine = r.text(kInet, QStringLiteral("sEngine"), d.sEngine);
    s.DayFolderBase = r.text(kGeneral, QStringLiteral("DayFolderBase"), d.DayFolderBase);
    s.OrderBy = r.integer(kGeneral, QStringLiteral("OrderBy"), d.OrderBy, 1, int(OrderModes.size()));
    s.fAutoRemind = r.boolean(kGeneral, QStringLiteral("fAutoRemind"), d.fAutoRemind);
    s.fAutoDeleteDoneTasks =
        r.boolean(kGeneral, QStringLiteral("fAutoDeleteDoneTasks"), d.fAutoDeleteDoneTasks);

    s.fTasksGridHLines = r.boolean(kInterface, QStringLiteral("fTasksGridHLines"), d.fTasksGridHLines);
    s.fTasksGridVLines = r.boolean(kInterface, QStringLiteral("fTasksGridVLines"), d.fTasksGridVLines);

    // A missing key means "prepared today": a file without the key does not trigger the
    // daily first run. An empty value keeps the long-past date, which does.
    const QString lastLaunchKey = QStringLiteral("lastLaunchDate");
    s.lastLaunchDate = d.lastLaunchDate;
    if (!ini.hasKey(kGeneral, lastLaunchKey)) {
        s.lastLaunchDate = today;
    } else if (const QString text = ini.readString(kGeneral, lastLaunchKey); !text.isEmpty()) {
        const QDate date = DmyDate::fromText(text);
        if (date.isValid()) {
            s.lastLaunchDate = date;
        } else {
            r.fallback(lastLaunchKey, text, QStringLiteral("is not a date (dd.mm.yy)"),
                       QStringLiteral("today is prepared as a new day"));
        }
    }

    for (int hour = 0; hour < 24; ++hour)
        s.fTimeMark[hour] = r.boolean(kInterface, timeMarkKey(hour), d.fTimeMark[hour]);

    s.runCount = r.integer(kGeneral, QStringLiteral("runCount"), d.runCount, 0);

    // The check mark of "Properties..." starts from the value read.
    s.PropertyPanel = s.showProperties;
}

bool SaveSetup(const Settings &s, const QString &iniPath, const QDate &today,
               const std::function<void()> &saveMessagePad, QString *error)
{
    IniFile ini(iniPath);
    auto writeBool = [&ini](const QString &section, const QString &key, bool value) {
        ini.writeString(section, key, boolText(value));
    };
    auto writeInt = [&ini](const QString &section, const QString &key, int value) {
        ini.writeString(section, key, QString::number(value));
    };

    writeBool(kMainWindow, QStringLiteral("showProperties"), s.showProperties);
    writeInt(kMainWindow, QStringLiteral("TabSheetNum"), s.TabSheetNum);

    writeBool(kSounds, QStringLiteral("fEnableSounds"), s.fEnableSounds);
    writeBool(kSounds, QStringLiteral("fStartUpSnd"), s.fStartUpSnd);
    writeBool(kSounds, QStringLiteral("fRemindSnd"), s.fRemindSnd);
    writeBool(kSounds, QStringLiteral("fTickSnd00"), s.fTickSnd00);
    writeBool(kSounds, QStringLiteral("fTickSnd15"), s.fTickSnd15);
    writeBool(kSounds, QStringLiteral("fTickSnd30"), s.fTickSnd30);
    writeBool(kSounds, QStringLiteral("fTickSnd45"), s.fTickSnd45);

    writeBool(kFilter, QStringLiteral("fHideDone"), s.fHideDone);
    writeBool(kFilter, QStringLiteral("fHideUndone"), s.fHideUndone);
    writeBool(kFilter, QStringLiteral("fHideMute"), s.fHideMute);
    writeBool(kFilter, QStringLiteral("fHideNormalState"), s.fHideNormalState);
    writeBool(kFilter, QStringLiteral("fHideJokes"), s.fHideJokes);
    writeBool(kFilter, QStringLiteral("fHideReminders"), s.fHideReminders);
    writeBool(kFilter, QStringLiteral("fHideTips"), s.fHideTips);

    writeBool(kGeneral, QStringLiteral("fClearBlockNoteOnStartUp"), s.fClearBlockNoteOnStartUp);
    writeBool(kGeneral, QStringLiteral("fClearMessagePadOnStartUp"), s.fClearMessagePadOnStartUp);
    writeBool(kGeneral, QStringLiteral("fEasyMode"), s.fEasyMode);

    writeBool(kFilter, QStringLiteral("fHideLow"), s.fHideLow);

    writeInt(kGeneral, QStringLiteral("iLanguage"), s.iLanguage);
    writeInt(kGeneral, QStringLiteral("OrderBy"), s.OrderBy);

    ini.writeString(kInet, QStringLiteral("sEngine"), s.sEngine);

    ini.writeString(kGeneral, QStringLiteral("lastLaunchDate"), DmyDate::toText(today));

    writeBool(kMainWindow, QStringLiteral("PropertyPanel"), s.PropertyPanel);
    writeBool(kMainWindow, QStringLiteral("MessagePadVisible"), s.MessagePadVisible);

    writeBool(kInterface, QStringLiteral("fTasksGridHLines"), s.fTasksGridHLines);
    writeBool(kInterface, QStringLiteral("fTasksGridVLines"), s.fTasksGridVLines);

    const bool saved = ini.save(error);
    // The message pad is saved even when the settings could not be: its lines are not
    // to be lost over a settings file.
    if (saveMessagePad)
        saveMessagePad();
    return saved;
}

bool writeLastLaunchDate(Settings &s, const QString &iniPath, const QDate &today, QString *error)
{
    s.lastLaunchDate = today;
    IniFile ini(iniPath);
    ini.writeString(kGeneral, QStringLiteral("lastLaunchDate"), DmyDate::toText(today));
    return ini.save(error);
}

bool needsDailyFirstRun(const Settings &s, const QDate &today)
{
    return today != s.lastLaunchDate;
}
