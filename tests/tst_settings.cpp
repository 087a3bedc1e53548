/*
 * Tests how the program's INI settings file is loaded and saved, with a new temporary directory
 * for each test. Most tests write raw bytes with writeIni, start from defaultSettings, and run
 * loadSettings with a fixed day. They then check fields through field(), the fallbacks list of
 * keys whose values were rejected, and the loadNotes messages. Save tests call SaveSetup or
 * writeLastLaunchDate and read the result back as bytes or through IniFile. Many then load the
 * file again to show that the saved values survive a round trip.
 */
#include "app/inifile.h"
#include "app/settings.h"
#include "common/vexerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Fixed day passed as "today" to every load, save and daily check in place of the clock. This lets
// written lastLaunchDate strings be compared as literal dd.mm.yy text.
const QDate kToday(2026, 3, 11);
// The value lastLaunchDate is expected to hold after a date that cannot be parsed, so that today
// counts as a new day.
const QDate kLongPast(1900, 1, 1);

// The fields the tables below look at, by key name.
QVariant field(const Settings &s, const QString &name)
{
// Builds one name-to-getter pair: #f makes the key string equal the member name.
// QVariant::fromValue keeps the member's own type, so colours compare against the quint32 variants
// from colour().
#define VEX_FIELD(f) {QStringLiteral(#f), [](const Settings &v) { return QVariant::fromValue(v.f); }}
    // Static, so the table is built once for all rows. fTimeMark is an array and cannot go through
    // the macro, so its two entries index it by hour, and the key's hhmm suffix gives that hour.
    static const QHash<QString, std::function<QVariant(const Settings &)>> getters = {
        VEX_FIELD(fontName), VEX_FIELD(clTasksGrid), VEX_FIELD(clTasksFore),
        VEX_FIELD(clMessagePad), VEX_FIELD(clQuickie), VEX_FIELD(clDateMarkFore),
        VEX_FIELD(fEnableSounds), VEX_FIELD(fStartUpSnd), VEX_FIELD(fTickSnd30),
        VEX_FIELD(fHideDone), VEX_FIELD(fHideMute), VEX_FIELD(showProperties),
        VEX_FIELD(TabSheetNum), VEX_FIELD(PropertyPanel), VEX_FIELD(iLanguage),
        VEX_FIELD(sEngine), VEX_FIELD(DayFolderBase), VEX_FIELD(OrderBy),
        VEX_FIELD(fAutoRemind), VEX_FIELD(runCount), VEX_FIELD(lastLaunchDate),
        VEX_FIELD(Width), VEX_FIELD(Height),
        {QStringLiteral("fTimeMark0700"), [](const Settings &v) { return QVariant(v.fTimeMark[7]); }},
        {QStringLiteral("fTimeMark1200"), [](const Settings &v) { return QVariant(v.fTimeMark[12]); }},
    };
#undef VEX_FIELD
    const auto getter = getters.constFind(name);
    // An unknown name gives an invalid QVariant, which never equals the valid expected values in
    // the tables, so a misspelt name fails the row instead of passing.
    return getter == getters.cend() ? QVariant() : (*getter)(s);
}

// Wraps a colour as a quint32 variant. Its hex digits are written as in the file's $00BBGGRR form,
// so the $00DDEEDD entry expects 0x00DDEEDD.
QVariant colour(quint32 bgr)
{
    return QVariant::fromValue(bgr);
}

// The message of the FileError that save throws; empty when it throws none.
QString failure(const std::function<void()> &save)
{
    // Only FileError is caught; any other exception leaves the lambda and fails the test. An empty
    // result therefore means save returned normally.
    try {
        save();
    } catch (const FileError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// QTest runs each private slot as a test function; a slot named X_data supplies the rows for slot
// X.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and before each of its data rows, so every row starts with an
    // empty directory and no settings file.
    void init();
    void missingFileGivesTheDefaults();
    void readsValues_data();
    void readsValues();
    void badValueFallsBackAndLoadingGoesOn_data();
    void badValueFallsBackAndLoadingGoesOn();
    void fileNotes_data();
    void fileNotes();
    void unreadableFileIsNoted();
    void valueOutOfRangeIsNotWrittenBack_data();
    void valueOutOfRangeIsNotWrittenBack();
    void saveSetupWritesItsKeysInOrder();
    void writtenFieldsComeBackAsSaved();
    void saveSetupKeepsWhatItDoesNotWrite();
    void changedKeysAreWrittenToo();
    void dailyFirstRun_data();
    void dailyFirstRun();
    void failedSavesAreReported();

private:
    // Writes bytes unchanged, with no text-mode conversion, so CRLF endings and non-UTF-8 bytes
    // reach the loader as given.
    void writeIni(const QByteArray &content);
    // Gives empty bytes when the file cannot be opened, for example when it does not exist or the
    // path is a directory.
    QByteArray readIni() const;

    // Held by pointer so init can replace it; destroying the previous QTemporaryDir removes that
    // directory and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The settings file path inside the temporary directory. init does not create the file; it
    // exists only after a write or a save.
    QString m_path;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY here makes the current test fail before it touches any file.
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("vexilor.ini"));
}

void TestSettings::writeIni(const QByteArray &content)
{
    QFile file(m_path);
    // A QVERIFY or QCOMPARE failure in a void helper only returns from the helper. The test is
    // marked failed, but the caller's remaining lines still run.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray TestSettings::readIni() const
{
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With no file at the path, loading changes nothing in the defaults except lastLaunchDate, which
// becomes today, and records no fallbacks.
void TestSettings::missingFileGivesTheDefaults()
{
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);

    Settings expected = defaultSettings(m_dir->path());
    expected.lastLaunchDate = kToday;
    QCOMPARE(s, expected);
    QVERIFY(s.fallbacks.isEmpty());
    // Time marks from 08:00 to 18:00.
    for (int hour = 0; hour < 24; ++hour)
        QCOMPARE(s.fTimeMark[hour], hour >= 8 && hour <= 18);
#ifndef Q_OS_WIN
    // Only on non-Windows systems is the day-folder default checked to be the home directory.
    QCOMPARE(s.DayFolderBase, QDir::homePath());
#endif
}

// Each row gives a file content, a field name for field() and the value that field must hold.
// Every row must also load without a fallback, so the value was truly accepted.
void TestSettings::readsValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // The file has other sections but no [Sounds], so the sound switches must keep their defaults
    // of on.
    const QByteArray noSounds = "[General]\r\nOrderBy=3\r\n[Filter]\r\nfHideDone=0\r\n";
    QTest::newRow("no Sounds section: fEnableSounds on")
        << noSounds << "fEnableSounds" << QVariant(true);
    QTest::newRow("no Sounds section: fStartUpSnd on")
        << noSounds << "fStartUpSnd" << QVariant(true);
    QTest::newRow("sounds off") << QByteArray("[Sounds]\r\nfEnableSounds=0\r\n")
                                << "fEnableSounds" << QVariant(false);
    QTest::newRow("30-minute slot") << QByteArray("[Sounds]\r\nfTickSnd30=1\r\n")
                                    << "fTickSnd30" << QVariant(true);
    QTest::newRow("boolean 0") << QByteArray("[Filter]\r\nfHideDone=0\r\n") << "fHideDone"
                               << QVariant(false);
    // Any nonzero integer reads as true, negative ones too, as the next row shows.
    QTest::newRow("boolean 7 is true") << QByteArray("[Filter]\r\nfHideMute=7\r\n")
                                       << "fHideMute" << QVariant(true);
    QTest::newRow("boolean -1 is true") << QByteArray("[Filter]\r\nfHideMute=-1\r\n")
                                        << "fHideMute" << QVariant(true);
    // Colours are read in $ hex of either case, in plain decimal and with a 0x prefix. Decimal 255
    // gives 0x000000FF.
    QTest::newRow("colour $00BBGGRR")
        << QByteArray("[Colors]\r\nclTasksGrid=$00DDEEDD\r\n") << "clTasksGrid"
        << colour(0x00DDEEDD);
    QTest::newRow("colour lower-case hex")
        << QByteArray("[Colors]\r\nclMessagePad=$00ccbbaa\r\n") << "clMessagePad"
        << colour(0x00CCBBAA);
    QTest::newRow("colour decimal") << QByteArray("[Colors]\r\nclTasksFore=255\r\n")
                                    << "clTasksFore" << colour(0x000000FF);
    QTest::newRow("colour 0x") << QByteArray("[Colors]\r\nclDateMarkFore=0x0000FF00\r\n")
                               << "clDateMarkFore" << colour(0x0000FF00);
    // Blanks around a value are trimmed before it is parsed as a number.
    QTest::newRow("integer with blanks") << QByteArray("[MainWindow]\r\nTabSheetNum= 3 \r\n")
                                         << "TabSheetNum" << QVariant(3);
    // Section and key names are matched without regard to case, so [general] and orderby reach
    // OrderBy.
    QTest::newRow("section and key in other case") << QByteArray("[general]\r\norderby=4\r\n")
                                                   << "OrderBy" << QVariant(4);
    QTest::newRow("language") << QByteArray("[General]\r\niLanguage=2\r\n") << "iLanguage"
                              << QVariant(2);
    // Only the first '=' splits key from value, so a value may itself end in '='.
    QTest::newRow("search prefix keeps its '='")
        << QByteArray("[Inet]\r\nsEngine=https://www.google.com/search?q=\r\n") << "sEngine"
        << QVariant(QStringLiteral("https://www.google.com/search?q="));
    QTest::newRow("day folder base") << QByteArray("[General]\r\nDayFolderBase=D:\\Work\r\n")
                                     << "DayFolderBase" << QVariant(QStringLiteral("D:\\Work"));
    QTest::newRow("font") << QByteArray("[MainWindow]\r\nfontName=Segoe UI\r\n") << "fontName"
                          << QVariant(QStringLiteral("Segoe UI"));
    QTest::newRow("time mark on") << QByteArray("[Interface]\r\nfTimeMark0700=1\r\n")
                                  << "fTimeMark0700" << QVariant(true);
    QTest::newRow("time mark off") << QByteArray("[Interface]\r\nfTimeMark1200=0\r\n")
                                   << "fTimeMark1200" << QVariant(false);
    QTest::newRow("run count") << QByteArray("[General]\r\nrunCount=2\r\n") << "runCount"
                               << QVariant(2);
    QTest::newRow("hand-set fAutoRemind") << QByteArray("[General]\r\nfAutoRemind=0\r\n")
                                          << "fAutoRemind" << QVariant(false);
    // Both two-digit and four-digit years give the same day.
    QTest::newRow("last launch dd.mm.yy")
        << QByteArray("[General]\r\nlastLaunchDate=10.03.26\r\n") << "lastLaunchDate"
        << QVariant(QDate(2026, 3, 10));
    QTest::newRow("last launch with four-digit year")
        << QByteArray("[General]\r\nlastLaunchDate=10.03.2026\r\n") << "lastLaunchDate"
        << QVariant(QDate(2026, 3, 10));
    // PropertyPanel takes its loaded value from showProperties; a PropertyPanel key in the file is
    // ignored and the field keeps its default of false.
    QTest::newRow("Properties... check mark follows showProperties")
        << QByteArray("[MainWindow]\r\nshowProperties=1\r\n") << "PropertyPanel"
        << QVariant(true);
    QTest::newRow("PropertyPanel itself is not read")
        << QByteArray("[MainWindow]\r\nPropertyPanel=1\r\n") << "PropertyPanel"
        << QVariant(false);
}

void TestSettings::readsValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    writeIni(content);
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    QCOMPARE(field(s, name), expected);
    QVERIFY(s.fallbacks.isEmpty());
}

// The note column is the exact loadNotes text: file name, key=raw value as written, the reason,
// and the value used instead.
void TestSettings::badValueFallsBackAndLoadingGoesOn_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("note");

    // A colour name is not accepted, and clTasksGrid falls back to its default $00FFFFFF.
    QTest::newRow("colour name") << QByteArray("[Colors]\r\nclTasksGrid=clWhite\r\n")
                                 << "clTasksGrid" << colour(0x00FFFFFF)
                                 << "vexilor.ini: clTasksGrid=clWhite is not a colour; $00FFFFFF is used";
    // A colour with a nonzero high byte is rejected; clTasksFore's default is 0.
    QTest::newRow("system colour with a high byte")
        << QByteArray("[Colors]\r\nclTasksFore=$FF000005\r\n") << "clTasksFore"
        << colour(0x00000000)
        << "vexilor.ini: clTasksFore=$FF000005 is not a colour; $00000000 is used";
    // Negative decimal colours are rejected like names.
    QTest::newRow("negative colour")
        << QByteArray("[Colors]\r\nclMessagePad=-16777211\r\n") << "clMessagePad"
        << colour(0x00FFFFFF)
        << "vexilor.ini: clMessagePad=-16777211 is not a colour; $00FFFFFF is used";
    QTest::newRow("'$' alone") << QByteArray("[Colors]\r\nclQuickie=$\r\n") << "clQuickie"
                               << colour(0x00FFFFFF)
                               << "vexilor.ini: clQuickie=$ is not a colour; $00FFFFFF is used";
    QTest::newRow("integer that is a word") << QByteArray("[General]\r\nOrderBy=abc\r\n")
                                            << "OrderBy" << QVariant(1)
                                            << "vexilor.ini: OrderBy=abc is not a number; 1 is used";
    QTest::newRow("integer with a fraction")
        << QByteArray("[General]\r\niLanguage=1.5\r\n") << "iLanguage" << QVariant(0)
        << "vexilor.ini: iLanguage=1.5 is not a number; 0 is used";
    // A number too big for an int counts as out of range and is reported with the field's limits,
    // not as "not a number".
    QTest::newRow("integer beyond what an int holds")
        << QByteArray("[General]\r\nrunCount=99999999999\r\n") << "runCount"
        << QVariant(0)
        << "vexilor.ini: runCount=99999999999 is out of range (0 to 2147483647); "
           "0 is used";
    // Each integer field has its own limits, which the note states, for example 1 to 6 for
    // TabSheetNum.
    QTest::newRow("notebook page beyond the pages")
        << QByteArray("[MainWindow]\r\nTabSheetNum=7\r\n") << "TabSheetNum" << QVariant(1)
        << "vexilor.ini: TabSheetNum=7 is out of range (1 to 6); 1 is used";
    // Width and Height have their own lower limits, 200 and 150, and each falls back to its
    // default size.
    QTest::newRow("window width no screen has")
        << QByteArray("[MainWindow]\r\nWidth=99999\r\n") << "Width" << QVariant(800)
        << "vexilor.ini: Width=99999 is out of range (200 to 32767); 800 is used";
    QTest::newRow("window height too small to use")
        << QByteArray("[MainWindow]\r\nHeight=12\r\n") << "Height" << QVariant(546)
        << "vexilor.ini: Height=12 is out of range (150 to 32767); 546 is used";
    // An empty value is "not a number", not a range error.
    QTest::newRow("integer empty") << QByteArray("[General]\r\nrunCount=\r\n") << "runCount"
                                   << QVariant(0)
                                   << "vexilor.ini: runCount= is not a number; 0 is used";
    QTest::newRow("language below its range")
        << QByteArray("[General]\r\niLanguage=-7\r\n") << "iLanguage" << QVariant(0)
        << "vexilor.ini: iLanguage=-7 is out of range (0 to 2); 0 is used";
    QTest::newRow("language above its range")
        << QByteArray("[General]\r\niLanguage=3\r\n") << "iLanguage" << QVariant(0)
        << "vexilor.ini: iLanguage=3 is out of range (0 to 2); 0 is used";
    QTest::newRow("order above its range")
        << QByteArray("[General]\r\nOrderBy=8\r\n") << "OrderBy" << QVariant(1)
        << "vexilor.ini: OrderBy=8 is out of range (1 to 7); 1 is used";
    QTest::newRow("order 0") << QByteArray("[General]\r\nOrderBy=0\r\n") << "OrderBy"
                             << QVariant(1)
                             << "vexilor.ini: OrderBy=0 is out of range (1 to 7); 1 is used";
    QTest::newRow("negative run count")
        << QByteArray("[General]\r\nrunCount=-1\r\n") << "runCount" << QVariant(0)
        << "vexilor.ini: runCount=-1 is out of range (0 to 2147483647); 0 is used";
    // Boolean keys accept only 0 or 1 here. A word falls back to the field's own default, which
    // the note shows as 1 or 0.
    QTest::newRow("boolean word, default on")
        << QByteArray("[Filter]\r\nfHideDone=no\r\n") << "fHideDone" << QVariant(true)
        << "vexilor.ini: fHideDone=no is not a boolean (0 or 1); 1 is used";
    QTest::newRow("boolean word, default off")
        << QByteArray("[Filter]\r\nfHideMute=true\r\n") << "fHideMute" << QVariant(false)
        << "vexilor.ini: fHideMute=true is not a boolean (0 or 1); 0 is used";
    QTest::newRow("boolean empty")
        << QByteArray("[Sounds]\r\nfEnableSounds=\r\n") << "fEnableSounds" << QVariant(true)
        << "vexilor.ini: fEnableSounds= is not a boolean (0 or 1); 1 is used";
    // A date that cannot be parsed or does not exist falls back to kLongPast, and the note says
    // today will be prepared as a new day.
    QTest::newRow("last launch not a date")
        << QByteArray("[General]\r\nlastLaunchDate=yesterday\r\n") << "lastLaunchDate"
        << QVariant(kLongPast)
        << "vexilor.ini: lastLaunchDate=yesterday is not a date (dd.mm.yy); "
           "today is prepared as a new day";
    QTest::newRow("last launch impossible date")
        << QByteArray("[General]\r\nlastLaunchDate=31.02.26\r\n") << "lastLaunchDate"
        << QVariant(kLongPast)
        << "vexilor.ini: lastLaunchDate=31.02.26 is not a date (dd.mm.yy); "
           "today is prepared as a new day";
}

void TestSettings::badValueFallsBackAndLoadingGoesOn()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QFETCH(QString, note);

    // A key read near the very end shows that loading went on after the bad one.
    writeIni(content + "[Interface]\r\nfTimeMark2300=1\r\n");
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    // Only the bad key may fall back: exactly one entry in fallbacks and exactly one note.
    QCOMPARE(field(s, name), expected);
    QCOMPARE(s.fallbacks, QStringList{name});
    QCOMPARE(s.loadNotes, QStringList{note});
    QVERIFY(s.fTimeMark[23]);
}

// File-level notes, about encoding and content, come before any per-value notes in loadNotes.
void TestSettings::fileNotes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("backupThere");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("all UTF-8") << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n") << false
                               << QStringList();
    // One line holds a byte that is not valid UTF-8. The note counts such lines and promises a
    // .bak copy at the first save; the bad OrderBy value adds its own note after it.
    QTest::newRow("a line that is not UTF-8, with a bad value")
        << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n; caf\xE9\r\nOrderBy=x\r\n")
        << false
        << QStringList{"vexilor.ini: 1 line is not UTF-8 and was read as Windows-1251; the "
                       "original file is kept as vexilor.ini.bak at the first save",
                       "vexilor.ini: OrderBy=x is not a number; 1 is used"};
    // Two such lines give the plural wording. Because a .bak already exists, the note says it is
    // kept instead of promising a new backup.
    QTest::newRow("two such lines, a backup already there")
        << QByteArray("[General]\r\nfromWhom=\xCF\xB8\xF2\xF0\r\n; caf\xE9\r\n") << true
        << QStringList{"vexilor.ini: 2 lines are not UTF-8 and were read as Windows-1251; "
                       "vexilor.ini.bak already holds an earlier original and is kept"};
    // NUL bytes in the file give the control-byte note in place of the encoding note.
    QTest::newRow("not a text file")
        << QByteArray("[General]\r\nOrderBy=2\r\n") + QByteArray(4, '\0') + "\xFF\xFE\r\n"
        << false
        << QStringList{"vexilor.ini: the file holds control bytes that no text file has; the "
                       "original file is kept as vexilor.ini.bak at the first save"};
}

void TestSettings::fileNotes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, backupThere);
    QFETCH(QStringList, notes);

    writeIni(content);
    // The backup's content does not matter; it only has to exist. The QFile closes when it leaves
    // this block, before loading starts.
    if (backupThere) {
        QFile backup(m_path + QStringLiteral(".bak"));
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write("[General]\r\n");
    }
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    QCOMPARE(s.loadNotes, notes);
}

void TestSettings::unreadableFileIsNoted()
{
    // A directory at the settings path makes the file present but unreadable.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("vexilor.ini")));
    // The reason comes from IniFile itself, so the note can be matched exactly whatever message
    // the platform gives.
    const QString reason = IniFile(m_path).loadError();
    QVERIFY(!reason.isEmpty());
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    QCOMPARE(s.loadNotes,
             QStringList{QStringLiteral("vexilor.ini: cannot be read (%1); the defaults are used "
                                        "and the file is left as it is")
                             .arg(reason)});
}

// Rows whose loaded value is rejected; saved is the default that SaveSetup must write in its
// place.
void TestSettings::valueOutOfRangeIsNotWrittenBack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("saved");

    QTest::newRow("language -7") << QByteArray("[General]\r\niLanguage=-7\r\n") << "General"
                                 << "iLanguage" << "0";
    QTest::newRow("language 5") << QByteArray("[General]\r\niLanguage=5\r\n") << "General"
                                << "iLanguage" << "0";
    QTest::newRow("order 9") << QByteArray("[General]\r\nOrderBy=9\r\n") << "General"
                             << "OrderBy" << "1";
    QTest::newRow("tab sheet beyond an int")
        << QByteArray("[MainWindow]\r\nTabSheetNum=99999999999\r\n") << "MainWindow"
        << "TabSheetNum" << "1";
}

void TestSettings::valueOutOfRangeIsNotWrittenBack()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, saved);

    writeIni(content);
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    // saved.toInt() turns the text into the int the field must hold.
    QCOMPARE(field(s, key), QVariant(saved.toInt()));
    QCOMPARE(s.fallbacks, QStringList{key});
    // An empty hook function must be accepted; SaveSetup then saves the settings alone.
    QVERIFY_THROWS_NO_EXCEPTION(SaveSetup(s, m_path, kToday, {}));
    QCOMPARE(IniFile(m_path).readString(section, key), saved);

    Settings next = defaultSettings(m_dir->path());
    loadSettings(next, m_path, kToday);
    // After the save, the rejected value no longer appears on the next load, so it gives neither a
    // fallback nor a note.
    QVERIFY(next.fallbacks.isEmpty());
    QVERIFY(next.loadNotes.isEmpty());
}

// Saving defaults with no file present must give exactly these bytes. Sections and keys come in a
// fixed order, lines end in CRLF, sections are separated by one blank line, and nothing follows
// the last key.
void TestSettings::saveSetupWritesItsKeysInOrder()
{
    const Settings s = defaultSettings(m_dir->path());
    // Keys that are not listed, such as colours, runCount, fAutoRemind and time marks, are not
    // written by a save from defaults. lastLaunchDate is written as kToday in dd.mm.yy form.
    const QByteArray expected = "[MainWindow]\r\n"
                                "showProperties=0\r\n"
                                "TabSheetNum=1\r\n"
                                "PropertyPanel=0\r\n"
                                "MessagePadVisible=1\r\n"
                                "Left=0\r\n"
                                "Top=0\r\n"
                                "Width=800\r\n"
                                "Height=546\r\n"
                                "Maximized=1\r\n"
                                "\r\n"
                                "[Sounds]\r\n"
                                "fEnableSounds=1\r\n"
                                "fStartUpSnd=1\r\n"
                                "fRemindSnd=1\r\n"
                                "fTickSnd00=1\r\n"
                                "fTickSnd15=0\r\n"
                                "fTickSnd30=0\r\n"
                                "fTickSnd45=0\r\n"
                                "\r\n"
                                "[Filter]\r\n"
                                "fHideDone=1\r\n"
                                "fHideUndone=1\r\n"
                                "fHideMute=0\r\n"
                                "fHideNormalState=0\r\n"
                                "fHideJokes=1\r\n"
                                "fHideReminders=1\r\n"
                                "fHideTips=1\r\n"
                                "fHideLow=1\r\n"
                                "\r\n"
                                "[General]\r\n"
                                "fClearBlockNoteOnStartUp=0\r\n"
                                "fClearMessagePadOnStartUp=1\r\n"
                                "fEasyMode=0\r\n"
                                "iLanguage=0\r\n"
                                "OrderBy=1\r\n"
                                "lastLaunchDate=11.03.26\r\n"
                                "\r\n"
                                "[Inet]\r\n"
                                "sEngine=https://duckduckgo.com/?q=\r\n"
                                "\r\n"
                                "[Interface]\r\n"
                                "fTasksGridHLines=1\r\n"
                                "fTasksGridVLines=1\r\n";
    int hookCalls = 0;
    QByteArray fileWhenHookRan;
    // The hook records each call and takes a copy of the file's bytes at the moment it runs.
    QVERIFY_THROWS_NO_EXCEPTION(SaveSetup(s, m_path, kToday, [&] {
        ++hookCalls;
        fileWhenHookRan = readIni();
    }));
    QCOMPARE(readIni(), expected);
    // The message pad is saved last, after the settings file is complete.
    QCOMPARE(hookCalls, 1);
    QCOMPARE(fileWhenHookRan, expected);
}

// Changing every written field from its default shows that no two keys are swapped or lost on the
// way out and back.
void TestSettings::writtenFieldsComeBackAsSaved()
{
    // Every key SaveSetup writes, changed from its default: reading the file back must give
    // each value to the field it came from.
    Settings s = defaultSettings(m_dir->path());
    s.showProperties = true;
    s.PropertyPanel = true;
    s.TabSheetNum = 4;
    s.fEnableSounds = false;
    s.fStartUpSnd = false;
    s.fRemindSnd = false;
    s.fTickSnd00 = false;
    s.fTickSnd15 = true;
    s.fTickSnd30 = true;
    s.fTickSnd45 = true;
    s.fHideDone = false;
    s.fHideUndone = false;
    s.fHideMute = true;
    s.fHideNormalState = true;
    s.fHideJokes = false;
    s.fHideReminders = false;
    s.fHideTips = false;
    s.fHideLow = false;
    s.fClearBlockNoteOnStartUp = true;
    s.fClearMessagePadOnStartUp = false;
    s.fEasyMode = true;
    s.iLanguage = 1;
    s.OrderBy = 6;
    s.sEngine = QStringLiteral("https://example.org/find?w=");
    s.MessagePadVisible = false;
    s.fTasksGridHLines = false;
    s.fTasksGridVLines = false;
    // A negative Left and a large Top survive the round trip unchanged.
    s.Left = -20;
    s.Top = 1100;
    s.Width = 1000;
    s.Height = 700;
    s.Maximized = false;
    QVERIFY_THROWS_NO_EXCEPTION(SaveSetup(s, m_path, kToday, {}));

    Settings loaded = defaultSettings(m_dir->path());
    loadSettings(loaded, m_path, kToday);
    // Loading sets lastLaunchDate to today, so that is the only field expected to differ from what
    // was saved.
    Settings expected = s;
    expected.lastLaunchDate = kToday;
    QCOMPARE(loaded, expected);
}

void TestSettings::saveSetupKeepsWhatItDoesNotWrite()
{
    // A hand-written file with a comment, an unknown key and two bad values: OrderBy is among the
    // keys SaveSetup writes, and clTasksGrid is not.
    writeIni("; written by hand\r\n"
             "[General]\r\n"
             "fAutoRemind=0\r\n"
             "OrderBy=abc\r\n"
             "iLanguage=0\r\n"
             "runCount=2\r\n"
             "lastLaunchDate=10.03.26\r\n"
             "MyOwnKey=keep\r\n"
             "[Colors]\r\n"
             "clTasksGrid=clWhite\r\n"
             "[Sounds]\r\n"
             "fTickSnd30=1\r\n"
             "[MainWindow]\r\n"
             "showProperties=1\r\n"
             "TabSheetNum=3\r\n");
    Settings s = defaultSettings(m_dir->path());
    loadSettings(s, m_path, kToday);
    // Fallbacks follow the loader's key order, not the file's: clTasksGrid comes first although
    // its line comes after OrderBy.
    QCOMPARE(s.fallbacks, (QStringList{"clTasksGrid", "OrderBy"}));
    s.iLanguage = 1; // the user switched to Russian

    QVERIFY_THROWS_NO_EXCEPTION(SaveSetup(s, m_path, kToday, {}));
    // The comment and the first keys stay in place, so the save updates the existing file instead
    // of rebuilding it from its own key list.
    QVERIFY(readIni().startsWith("; written by hand\r\n[General]\r\nfAutoRemind=0\r\n"));
    const IniFile ini(m_path);
    const auto value = [&ini](const char *section, const char *key) {
        return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    };
    QCOMPARE(value("General", "fAutoRemind"), QStringLiteral("0"));
    QCOMPARE(value("General", "iLanguage"), QStringLiteral("1"));
    QCOMPARE(value("General", "runCount"), QStringLiteral("2"));
    QCOMPARE(value("General", "MyOwnKey"), QStringLiteral("keep"));
    // lastLaunchDate is always rewritten with the day passed to SaveSetup.
    QCOMPARE(value("General", "lastLaunchDate"), QStringLiteral("11.03.26"));
    // A written key whose value fell back gets the value in memory, the default; a bad
    // value of a key that is never written stays as the user left it.
    QCOMPARE(value("General", "OrderBy"), QStringLiteral("1"));
    QCOMPARE(value("Colors", "clTasksGrid"), QStringLiteral("clWhite"));
    QCOMPARE(value("Sounds", "fTickSnd30"), QStringLiteral("1"));
    QCOMPARE(value("MainWindow", "showProperties"), QStringLiteral("1"));
    QCOMPARE(value("MainWindow", "TabSheetNum"), QStringLiteral("3"));
    // PropertyPanel is written as 1 because loading copied showProperties into it.
    QCOMPARE(value("MainWindow", "PropertyPanel"), QStringLiteral("1"));

    Settings next = defaultSettings(m_dir->path());
    loadSettings(next, m_path, kToday);
    QVERIFY(!next.fAutoRemind);
    QVERIFY(next.fTickSnd30);
    QCOMPARE(next.iLanguage, 1);
    // Only OrderBy was repaired by the save; clTasksGrid, never written, still falls back.
    QCOMPARE(next.fallbacks, QStringList{"clTasksGrid"});
}

// The keys the user changed in the program are written with the others; the ones left alone
// keep what the file holds, a hand-edited value the program could not use too.
void TestSettings::changedKeysAreWrittenToo()
{
    // NotifyBy=9 and clTasksGrid=clWhite are both rejected on load, while DayFolderBase and
    // fAutoRemind are read normally.
    writeIni("[General]\r\n"
             "fAutoRemind=1\r\n"
             "DayFolderBase=/home/me\r\n"
             "NotifyBy=9\r\n"
             "[Colors]\r\n"
             "clTasksGrid=clWhite\r\n");
    Settings before = defaultSettings(m_dir->path());
    loadSettings(before, m_path, kToday);
    QCOMPARE(before.fallbacks, (QStringList{"clTasksGrid", "NotifyBy"}));
    Settings s = before;
    s.fAutoRemind = false;
    s.fTimeMark[6] = true;
    s.fromWhom = QStringLiteral("Anna");
    s.NotifyBy = 2;
    // changedKeys compares two settings and names the keys whose values differ, in its own order;
    // a time-mark change is named by its hour as fTimeMark0600.
    const QStringList changed = changedKeys(before, s);
    QCOMPARE(changed, (QStringList{"fromWhom", "fAutoRemind", "fTimeMark0600", "NotifyBy"}));

    // Extra names are allowed: lastLaunchDate is written anyway, and an unknown name like
    // noSuchKey is ignored and never appears in the file.
    QVERIFY_THROWS_NO_EXCEPTION(SaveSetup(s, m_path, kToday, {}, changed + QStringList{"lastLaunchDate", "noSuchKey"}));
    const IniFile ini(m_path);
    const auto value = [&ini](const char *section, const char *key) {
        return ini.readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    };
    QCOMPARE(value("General", "fAutoRemind"), QStringLiteral("0"));
    QCOMPARE(value("General", "fromWhom"), QStringLiteral("Anna"));
    QCOMPARE(value("Interface", "fTimeMark0600"), QStringLiteral("1"));
    QCOMPARE(value("General", "NotifyBy"), QStringLiteral("2"));
    QCOMPARE(value("General", "lastLaunchDate"), QStringLiteral("11.03.26"));
    // DayFolderBase and clTasksGrid were not in the list, so their lines keep what the file held.
    QCOMPARE(value("General", "DayFolderBase"), QStringLiteral("/home/me"));
    QCOMPARE(value("Colors", "clTasksGrid"), QStringLiteral("clWhite"));
    // Only the changed hour's time mark is written; the others stay absent.
    QCOMPARE(value("Interface", "fTimeMark0700"), QStringLiteral("<none>"));
    QCOMPARE(value("General", "noSuchKey"), QStringLiteral("<none>"));

    Settings next = defaultSettings(m_dir->path());
    loadSettings(next, m_path, kToday);
    Settings expected = s;
    expected.lastLaunchDate = kToday;
    // clTasksGrid still falls back on the next load. loadNotes is copied from the result so that
    // the comparison checks values only.
    expected.fallbacks = QStringList{"clTasksGrid"};
    expected.loadNotes = next.loadNotes;
    QCOMPARE(next, expected);
}

// runsOnFirstStart is what needsDailyFirstRun must answer right after the first load. A missing
// file or key gives false because loading then sets lastLaunchDate to today. An empty, blank or
// unparsable value, or an earlier day, gives true.
void TestSettings::dailyFirstRun_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("lastLaunchLine");
    QTest::addColumn<bool>("runsOnFirstStart");

    QTest::newRow("no settings file") << false << QByteArray() << false;
    QTest::newRow("key missing") << true << QByteArray() << false;
    QTest::newRow("empty value") << true << QByteArray("lastLaunchDate=\r\n") << true;
    QTest::newRow("blank value") << true << QByteArray("lastLaunchDate=   \r\n") << true;
    QTest::newRow("yesterday") << true << QByteArray("lastLaunchDate=10.03.26\r\n") << true;
    QTest::newRow("days ago") << true << QByteArray("lastLaunchDate=01.01.26\r\n") << true;
    QTest::newRow("today") << true << QByteArray("lastLaunchDate=11.03.26\r\n") << false;
    QTest::newRow("not a date") << true << QByteArray("lastLaunchDate=soon\r\n") << true;
}

void TestSettings::dailyFirstRun()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, lastLaunchLine);
    QFETCH(bool, runsOnFirstStart);

    // OrderBy and fAutoRemind surround the date line so the test can check that writing the date
    // leaves them alone.
    if (fileExists)
        writeIni("[General]\r\nOrderBy=2\r\n" + lastLaunchLine + "fAutoRemind=0\r\n");

    // First start of the day: decide, then record the day as prepared.
    Settings first = defaultSettings(m_dir->path());
    loadSettings(first, m_path, kToday);
    QCOMPARE(needsDailyFirstRun(first, kToday), runsOnFirstStart);
    // writeLastLaunchDate records the day both in memory and in the file, where it writes only
    // that key.
    QVERIFY_THROWS_NO_EXCEPTION(writeLastLaunchDate(first, m_path, kToday));
    QCOMPARE(first.lastLaunchDate, kToday);
    const IniFile ini(m_path);
    QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("lastLaunchDate")),
             QStringLiteral("11.03.26"));
    if (fileExists) {
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("OrderBy")),
                 QStringLiteral("2"));
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("fAutoRemind")),
                 QStringLiteral("0"));
    }

    // A second start on the same day does not prepare it again.
    Settings second = defaultSettings(m_dir->path());
    loadSettings(second, m_path, kToday);
    QVERIFY(!needsDailyFirstRun(second, kToday));

    // Still running at midnight: the new day is prepared once.
    const QDate tomorrow = kToday.addDays(1);
    // second holds kToday, so the next day needs preparing.
    QVERIFY(needsDailyFirstRun(second, tomorrow));
    QVERIFY_THROWS_NO_EXCEPTION(writeLastLaunchDate(second, m_path, tomorrow));
    // The in-memory update alone makes a second check on the same day false, without reloading.
    QVERIFY(!needsDailyFirstRun(second, tomorrow));
    Settings third = defaultSettings(m_dir->path());
    loadSettings(third, m_path, tomorrow);
    QVERIFY(!needsDailyFirstRun(third, tomorrow));
}

void TestSettings::failedSavesAreReported()
{
    // The parent folders do not exist, so every write to this path fails.
    const QString nowhere = m_dir->filePath(QStringLiteral("missing/folder/vexilor.ini"));
    Settings s = defaultSettings(m_dir->path());
    bool padSaved = false;
    // The hook still runs when the settings file cannot be written.
    const QString saveError = failure([&] { SaveSetup(s, nowhere, kToday, [&padSaved] { padSaved = true; }); });
    // The message starts with "Cannot write <path>: " followed by a reason; QVERIFY2 prints the
    // actual message when the check fails.
    QVERIFY2(saveError.startsWith(QStringLiteral("Cannot write %1: ").arg(nowhere)), qPrintable(saveError));
    QVERIFY(padSaved); // the message pad is not lost with the settings

    const QString dateError = failure([&] { writeLastLaunchDate(s, nowhere, kToday); });
    QVERIFY2(dateError.startsWith(QStringLiteral("Cannot write %1: ").arg(nowhere)), qPrintable(dateError));
    // Even after a failed write, the day is marked as prepared in memory.
    QCOMPARE(s.lastLaunchDate, kToday); // the running program still knows the day is done

    // A settings file that cannot be read is never replaced by one holding only the
    // written keys.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("vexilor.ini")));
    const QString unreadable = QStringLiteral("Cannot read %1 (").arg(m_path);
    // Both save functions refuse to write over a file they could not read, throw a "Cannot read"
    // error, and leave the directory in place.
    QVERIFY(failure([&] { SaveSetup(s, m_path, kToday, {}); }).startsWith(unreadable));
    QVERIFY(failure([&] { writeLastLaunchDate(s, m_path, kToday); }).startsWith(unreadable));
    QVERIFY(QFileInfo(m_path).isDir());
}

// Generates main with a QCoreApplication and no GUI. The .moc include that follows is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
