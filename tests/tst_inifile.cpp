/*
 * Tests IniFile, which reads INI text into sections and keys, answers lookups without regard to
 * case, writes values back into the existing lines and saves to disk. Content comes in through
 * fromBytes or a path; the tests compare readString, hasKey and keys against data tables. They
 * also compare toBytes or the saved file byte for byte with expected output. Save must leave the
 * lines it did not write untouched, even bytes that are not UTF-8, and keep a .bak of the first
 * original in the cases the tests list. It must refuse to replace a file it could not read or that
 * passed the size limit.
 */
#include "testfiles.h"
#include "app/inifile.h"
#include "common/vexerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace {

// "[Меню]\r\nФайл=Файл и выход\r\n; комментарий\r\n" in Windows-1251.
const QByteArray kCp1251File = "[\xCC\xE5\xED\xFE]\r\n"
                               "\xD4\xE0\xE9\xEB=\xD4\xE0\xE9\xEB \xE8 \xE2\xFB\xF5\xEE\xE4\r\n"
                               "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n";


// The message of the FileError that save() throws; empty when it throws none.
QString saveFailure(const IniFile &ini)
{
    // Only a FileError is caught; any other exception leaves the helper and fails the test.
    try {
        ini.save();
    } catch (const FileError &e) {
        return e.message();
    }
    return {};
}

// A missing file reads as "<missing>", so that it never passes for an empty one.
QByteArray readOrMissing(const QString &path)
{
    // Uses readFile from the shared test helpers for files that exist.
    return QFile::exists(path) ? readFile(path) : QByteArray("<missing>");
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void write_data();
    void write();
    void lineBreakInValueStaysInItsLine();
    void rejectsNamesThatCannotBeWritten_data();
    void rejectsNamesThatCannotBeWritten();
    void keysInFileOrder();
    void saveKeepsTheBytesOfLinesItDoesNotWrite_data();
    void saveKeepsTheBytesOfLinesItDoesNotWrite();
    void laterSavesKeepTheFirstBackup();
    void writesInterleavedOverSectionsKeepFileOrder();
    void missingFileReadsEmptyAndSaveCreatesIt();
    void unreadableFileIsNeverOverwritten();
    void fileOverTheLimitIsNeitherReadNorReplaced();
    void saveIntoMissingFolderFails();
};

void TestIniFile::lookup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");

    const QByteArray general = "[General]\r\nOrderBy=3\r\n";
    QTest::newRow("exact") << general << "General" << "OrderBy" << true << "3";
    QTest::newRow("section and key in other case")
        << general << "gEnErAl" << "ORDERBY" << true << "3";
    QTest::newRow("blanks around names in the query")
        << general << " General " << " OrderBy\t" << true << "3";
    // Spaces and tabs around the key and around the value are dropped; the double blank inside the
    // value is kept.
    QTest::newRow("blanks around key and value dropped, inner kept")
        << QByteArray("[S]\r\n  \tkey  =  a  b \t\r\n") << "S" << "key" << true << "a  b";
    QTest::newRow("blanks inside the section header")
        << QByteArray("  [ Sec ]  \r\nk=1\r\n") << "sec" << "k" << true << "1";
    // The value is everything after the first "=", ";" included; a comment is only recognised at
    // the start of a line.
    QTest::newRow("value holds '=' and ';'")
        << QByteArray("[Inet]\r\nsEngine=https://x.org/?q=a;b\r\n") << "Inet" << "sEngine"
        << true << "https://x.org/?q=a;b";
    QTest::newRow("quotes are part of the value")
        << QByteArray("[S]\r\nk=\"quoted\"\r\n") << "S" << "k" << true << "\"quoted\"";
    QTest::newRow("empty value is present")
        << QByteArray("[S]\r\nk=\r\n") << "S" << "k" << true << "";
    QTest::newRow("comment line is no key")
        << QByteArray("[S]\r\n;k=1\r\n") << "S" << "k" << false << "";
    QTest::newRow("line without '=' is no key")
        << QByteArray("[S]\r\nk\r\n") << "S" << "k" << false << "";
    QTest::newRow("key of another section")
        << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n") << "B" << "k" << false << "";
    QTest::newRow("key before any section")
        << QByteArray("k=1\r\n[S]\r\n") << "S" << "k" << false << "";
    // Keys match without regard to case, and the first matching line wins.
    QTest::newRow("first of two equal keys")
        << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << "k" << true << "1";
    // A second header equal to the first but for case is not searched, so the key under it is not
    // found.
    QTest::newRow("only the first of two equal sections")
        << QByteArray("[S]\r\na=1\r\n[s]\r\nb=2\r\n") << "S" << "b" << false << "";
    QTest::newRow("bare LF line ends")
        << QByteArray("[S]\na=1\nb=2") << "S" << "b" << true << "2";
    QTest::newRow("UTF-8 byte order mark before the first section")
        << QByteArray("\xEF\xBB\xBF[S]\r\na=1\r\n") << "S" << "a" << true << "1";
    QTest::newRow("Cyrillic key, other case, UTF-8")
        << QByteArray("[Язык]\r\nИмя=Вексилор\r\n") << "ЯЗЫК" << "имя" << true << "Вексилор";
    // One line that is not UTF-8 does not stop the other lines from reading as UTF-8, so text is
    // decoded per line.
    QTest::newRow("UTF-8 value beside a line that is not UTF-8")
        << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n; caf\xE9\r\n") << "General"
        << "fromWhom" << true << "Пётр Иванов";
    // A single line in Windows-1251 decodes on its own while the section header around it is
    // UTF-8.
    QTest::newRow("Windows-1251 value in a UTF-8 section")
        << QByteArray("[Меню]\r\nname=\xCF\xB8\xF2\xF0\r\n") << "меню" << "name" << true
        << "Пётр";
    QTest::newRow("whole Windows-1251 file")
        << kCp1251File << "МЕНЮ" << "файл" << true << "Файл и выход";
    QTest::newRow("byte order mark in a file with a line that is not UTF-8")
        << QByteArray("\xEF\xBB\xBF[General]\r\n; caf\xE9\r\nk=1\r\n") << "General" << "k"
        << true << "1";
    // A header with no closing bracket starts no section, so the key after it still belongs to S.
    QTest::newRow("header without closing bracket is no section")
        << QByteArray("[S]\r\n[broken\r\na=1\r\n") << "S" << "a" << true << "1";
}

void TestIniFile::lookup()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);

    const IniFile ini = IniFile::fromBytes(content);
    QCOMPARE(ini.hasKey(section, key), found);
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")),
             found ? value : QStringLiteral("<default>"));
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Holds a leading comment, an odd line, an unknown key and a blank line between sections, all
    // of which a write must keep.
    const QByteArray handEdited = "; my settings\r\n"
                                  "[A]\r\n"
                                  "x=1\r\n"
                                  "; note about y\r\n"
                                  "odd line\r\n"
                                  "unknown=keep me\r\n"
                                  "\r\n"
                                  "[B]\r\n"
                                  "y=2\r\n";
    QTest::newRow("update in place keeps every other line")
        << handEdited << "a" << "X" << "5"
        << QByteArray("; my settings\r\n[A]\r\nx=5\r\n; note about y\r\nodd line\r\n"
                      "unknown=keep me\r\n\r\n[B]\r\ny=2\r\n");
    // The new key goes after the section's last non-blank line, so the blank line before [B] stays
    // where it was.
    QTest::newRow("new key goes after the section's last line, before the blank line")
        << handEdited << "A" << "z" << "3"
        << QByteArray("; my settings\r\n[A]\r\nx=1\r\n; note about y\r\nodd line\r\n"
                      "unknown=keep me\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
    QTest::newRow("new key into the last section")
        << handEdited << "B" << "w" << "4"
        << QByteArray("; my settings\r\n[A]\r\nx=1\r\n; note about y\r\nodd line\r\n"
                      "unknown=keep me\r\n\r\n[B]\r\ny=2\r\nw=4\r\n");
    // A new section is added at the end after one blank line, with CRLF line ends.
    QTest::newRow("new section goes to the end")
        << handEdited << "C" << "v" << "Ц"
        << QByteArray(handEdited + "\r\n[C]\r\nv=Ц\r\n");
    QTest::newRow("new key into an empty section")
        << QByteArray("[A]\r\n[B]\r\ny=2\r\n") << "A" << "k" << "1"
        << QByteArray("[A]\r\nk=1\r\n[B]\r\ny=2\r\n");
    // Only the text after "= " is replaced; the leading blanks, the key's spelling and the blanks
    // around "=" stay, while the old value's trailing blank goes with the old value.
    QTest::newRow("update keeps the key's spelling and spacing")
        << QByteArray("[S]\r\n  OrderBy = 3 \r\n") << "s" << "orderby" << "5"
        << QByteArray("[S]\r\n  OrderBy = 5\r\n");
    // The key ends at the first "="; every later "=" belongs to the old value and goes with it.
    QTest::newRow("update a value that ends in '='")
        << QByteArray("[Inet]\r\nsEngine=https://a.org/?q=\r\n") << "Inet" << "sEngine"
        << "https://b.org/?q=" << QByteArray("[Inet]\r\nsEngine=https://b.org/?q=\r\n");
    QTest::newRow("update a value with '=' inside, spacing kept")
        << QByteArray("[S]\r\nk = a=b \r\n") << "S" << "k" << "c"
        << QByteArray("[S]\r\nk = c\r\n");
    QTest::newRow("update an empty value")
        << QByteArray("[S]\r\nk=\r\n") << "S" << "k" << "1" << QByteArray("[S]\r\nk=1\r\n");
    // An empty file gains a header and a key without a blank line before them.
    QTest::newRow("empty file") << QByteArray() << "A" << "k" << "1"
                                << QByteArray("[A]\r\nk=1\r\n");
    QTest::newRow("LF file comes back with CRLF and a final line end")
        << QByteArray("[S]\nk=1") << "S" << "k" << "2" << QByteArray("[S]\r\nk=2\r\n");
    // The key goes to the end of the first S, and the second S keeps its own b unchanged.
    QTest::newRow("write goes to the first of two equal sections")
        << QByteArray("[S]\r\na=1\r\n[S]\r\nb=2\r\n") << "S" << "b" << "3"
        << QByteArray("[S]\r\na=1\r\nb=3\r\n[S]\r\nb=2\r\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    IniFile ini(path);
    // The value must read back from memory at once, before save, and again from disk after it.
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(ini.readString(section, key), value);
    QVERIFY_THROWS_NO_EXCEPTION(ini.save());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    QCOMPARE(IniFile(path).readString(section, key), value);
}

void TestIniFile::lineBreakInValueStaysInItsLine()
{
    // The value holds CR and LF characters; each one is written as a blank, giving two blanks for
    // CRLF and one for LF. No [B] section appears on re-reading.
    IniFile ini = IniFile::fromBytes("[A]\r\nx=1\r\n");
    QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("x"),
                            QStringLiteral("1\r\n[B]\ny=2")));
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    QVERIFY(!reread.hasSection(QStringLiteral("B")));
    QCOMPARE(reread.readString(QStringLiteral("A"), QStringLiteral("x")),
             QStringLiteral("1  [B] y=2"));
}

void TestIniFile::rejectsNamesThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty section") << "" << "k";
    QTest::newRow("blank key") << "S" << "  ";
    QTest::newRow("'=' in key") << "S" << "a=b";
    QTest::newRow("']' in section") << "S]x" << "k";
    QTest::newRow("line break in key") << "S" << "a\nb";
    QTest::newRow("line break in section") << "S\r\n[T" << "k";
    QTest::newRow("key that reads as a comment") << "S" << ";k";
}

void TestIniFile::rejectsNamesThatCannotBeWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);

    const QByteArray before = "[S]\r\nk=1\r\n";
    IniFile ini = IniFile::fromBytes(before);
    QVERIFY(!ini.writeString(section, key, QStringLiteral("v")));
    // A refused write leaves the content byte for byte as it was.
    QCOMPARE(ini.toBytes(), before);
}

void TestIniFile::keysInFileOrder()
{
    // The comment line gives no key; "B=3" is not listed because it repeats "b" but for case; keys
    // keep their spelling from the file.
    const IniFile ini = IniFile::fromBytes("[S]\r\nb=1\r\n;c=0\r\nA = 2\r\nB=3\r\n[T]\r\nd=4\r\n");
    QCOMPARE(ini.keys(QStringLiteral("s")), (QStringList{"b", "A"}));
    QVERIFY(ini.keys(QStringLiteral("none")).isEmpty());
}

void TestIniFile::saveKeepsTheBytesOfLinesItDoesNotWrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("backup");

    // Here the new key is appended, the stray byte's line is kept as it was, and a backup is made.
    QTest::newRow("one stray byte leaves the UTF-8 lines alone")
        << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n; caf\xE9\r\n") << "General"
        << "OrderBy" << "2"
        << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n; caf\xE9\r\nOrderBy=2\r\n")
        << true;
    QTest::newRow("whole Windows-1251 file: only the written line becomes UTF-8")
        << kCp1251File << "Меню" << "Файл" << "Выход"
        << QByteArray("[\xCC\xE5\xED\xFE]\r\n"
                      "Файл=Выход\r\n"
                      "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n")
        << true;
    // Line ends become CRLF, yet the unwritten value keeps its Windows-1251 bytes, and a new
    // section is added after a blank line.
    QTest::newRow("Windows-1251 value of a key not written, LF line ends")
        << QByteArray("[General]\nfromWhom=\xCF\xB8\xF2\xF0\n") << "Inet" << "sEngine" << "ё"
        << QByteArray("[General]\r\nfromWhom=\xCF\xB8\xF2\xF0\r\n\r\n[Inet]\r\nsEngine=ё\r\n")
        << true;
    QTest::newRow("all UTF-8: no backup")
        << QByteArray("[General]\r\nfromWhom=Пётр Иванов\r\n; café\r\n") << "General"
        << "fromWhom" << "Пётр"
        << QByteArray("[General]\r\nfromWhom=Пётр\r\n; café\r\n") << false;
    // NUL and other binary bytes after the keys are kept as they were and lead to a backup.
    QTest::newRow("bytes no text file holds")
        << QByteArray("[General]\r\nOrderBy=1\r\n") + QByteArray(3, '\0') + "PK\x03\x04\r\n"
        << "General" << "OrderBy" << "2"
        << QByteArray("[General]\r\nOrderBy=2\r\n") + QByteArray(3, '\0') + "PK\x03\x04\r\n"
        << true;
}

void TestIniFile::saveKeepsTheBytesOfLinesItDoesNotWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QFETCH(bool, backup);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vexilor.ini"));
    const QString backupPath = path + QStringLiteral(".bak");
    writeFile(path, before);
    IniFile ini(path);
    QVERIFY(ini.writeString(section, key, value));
    // writeString alone touches nothing on disk; the backup appears only through save.
    QVERIFY(!QFile::exists(backupPath)); // reading alone leaves no trace
    QVERIFY_THROWS_NO_EXCEPTION(ini.save());

    QCOMPARE(readOrMissing(path), after);
    QCOMPARE(IniFile(path).readString(section, key), value);
    // Whether a backup exists must match the row, and when it does, it holds the file as it was
    // before the write.
    QCOMPARE(QFile::exists(backupPath), backup);
    if (backup)
        QCOMPARE(readOrMissing(backupPath), before);
}

void TestIniFile::laterSavesKeepTheFirstBackup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vexilor.ini"));
    const QString backupPath = path + QStringLiteral(".bak");
    const QByteArray original = "[Inet]\r\nsEngine=\xCF\xB8\xF2\xF0\r\n; caf\xE9\r\n";
    writeFile(path, original);

    IniFile first(path);
    QCOMPARE(first.readString(QStringLiteral("Inet"), QStringLiteral("sEngine")),
             QStringLiteral("Пётр"));
    // Writing back the very text that was read still rewrites the line in UTF-8, as the next check
    // shows, while the comment keeps its byte.
    QVERIFY(first.writeString(QStringLiteral("Inet"), QStringLiteral("sEngine"),
                              QStringLiteral("Пётр")));
    QVERIFY_THROWS_NO_EXCEPTION(first.save());
    QCOMPARE(readOrMissing(path), QByteArray("[Inet]\r\nsEngine=Пётр\r\n; caf\xE9\r\n"));
    QCOMPARE(readOrMissing(backupPath), original);

    // The next run still finds the kept comment that is not UTF-8; the backup it would make
    // now would hold an already converted file, so the first one stays.
    IniFile second(path);
    QVERIFY(second.writeString(QStringLiteral("General"), QStringLiteral("OrderBy"),
                               QStringLiteral("2")));
    QVERIFY_THROWS_NO_EXCEPTION(second.save());
    QCOMPARE(readOrMissing(backupPath), original);
}

// New keys of several sections, written in turns with updates of keys added before: each
// lands at the end of its own section, in the order written, and reads back at once.
void TestIniFile::writesInterleavedOverSectionsKeepFileOrder()
{
    // [a] equals [A] but for case, so every write addressed to "a" goes into the first one, [A].
    IniFile ini = IniFile::fromBytes("; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=old\r\n");
    const QList<std::array<const char *, 3>> writes = {
        {"A", "z", "3"}, {"B", "w", "4"}, {"a", "v", "5"}, {"C", "u", "6"},
        {"A", "Z", "7"}, {"C", "t", "8"}, {"B", "y", "9"}, {"B", "s", "10"},
    };
    // Trace: z goes after x in [A], then v, addressed to "a", after z. The later "Z" updates z in
    // place, keeping its spelling, and y becomes 9. [C] is created at the end after a blank line.
    // s follows w in [B] before [a], and x=old is never touched.
    for (const auto &[section, key, value] : writes) {
        QVERIFY(ini.writeString(QLatin1String(section), QLatin1String(key), QLatin1String(value)));
        QCOMPARE(ini.readString(QLatin1String(section), QLatin1String(key)), QString::fromLatin1(value));
    }
    const QByteArray expected = "; top\r\n[A]\r\nx=1\r\nz=7\r\nv=5\r\n\r\n[B]\r\ny=9\r\nw=4\r\ns=10\r\n"
                                "[a]\r\nx=old\r\n\r\n[C]\r\nu=6\r\nt=8\r\n";
    QCOMPARE(ini.toBytes(), expected);
    QCOMPARE(ini.keys(QStringLiteral("A")), (QStringList{"x", "z", "v"}));
    QCOMPARE(ini.keys(QStringLiteral("c")), (QStringList{"u", "t"}));
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    QCOMPARE(reread.toBytes(), expected);
    // Reading z through "a" finds it in [A], the first of the two equal sections.
    QCOMPARE(reread.readString(QStringLiteral("a"), QStringLiteral("z")), QStringLiteral("7"));
}

void TestIniFile::missingFileReadsEmptyAndSaveCreatesIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("absent.ini"));
    IniFile ini(path);
    // A missing file is not an error; it reads as empty and gives back defaults.
    QVERIFY(ini.loadError().isEmpty());
    QVERIFY(!ini.hasSection(QStringLiteral("General")));
    QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("k"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY(ini.writeString(QStringLiteral("General"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY_THROWS_NO_EXCEPTION(ini.save());
    // save creates the file, and lookups in it ignore case.
    QCOMPARE(IniFile(path).readString(QStringLiteral("general"), QStringLiteral("K")),
             QStringLiteral("v"));
}

void TestIniFile::unreadableFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder where the file should be: it exists but cannot be read as a file.
    const QString path = dir.filePath(QStringLiteral("vexilor.ini"));
    // A folder at the file's path makes the load fail and sets loadError.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vexilor.ini")));
    IniFile ini(path);
    QVERIFY(!ini.loadError().isEmpty());
    // The write is allowed in memory; the check is that save then refuses with the path in its
    // message and leaves the folder in place.
    ini.writeString(QStringLiteral("General"), QStringLiteral("k"), QStringLiteral("v"));
    const QString error = saveFailure(ini);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QFileInfo(path).isDir());
}

// A file past the size limit is not read (not one key of it counts) and never replaced;
// within the limit it reads as ever.
void TestIniFile::fileOverTheLimitIsNeitherReadNorReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vexilor.ini"));
    const QByteArray content = "[General]\r\nOrderBy=3\r\n; " + QByteArray(200, 'x') + "\r\n";
    writeFile(path, content);

    // The second argument is the size limit in bytes. The content is 226 bytes (11 + 11 + 2 + 200
    // + 2), past 100, so nothing is read.
    IniFile ini(path, 100);
    QVERIFY(ini.tooLarge());
    QCOMPARE(ini.fileSize(), content.size());
    // The load error must mention MB, as the check requires.
    QVERIFY2(ini.loadError().contains(QStringLiteral("MB")), qPrintable(ini.loadError()));
    QVERIFY(!ini.hasKey(QStringLiteral("General"), QStringLiteral("OrderBy")));
    QVERIFY(ini.writeString(QStringLiteral("General"), QStringLiteral("OrderBy"), QStringLiteral("5")));
    const QString error = saveFailure(ini);
    QVERIFY2(error.contains(path), qPrintable(error));
    // The refused save leaves the file unchanged and makes no backup.
    QCOMPARE(readOrMissing(path), content);
    QVERIFY(!QFile::exists(ini.backupPath()));

    // A limit equal to the file's size counts as within it, so the limit is inclusive.
    const IniFile within(path, content.size());
    QVERIFY(!within.tooLarge());
    QCOMPARE(within.readString(QStringLiteral("General"), QStringLiteral("OrderBy")), QStringLiteral("3"));
}

void TestIniFile::saveIntoMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No folder on the path exists, and save must fail with a message naming the file's path.
    IniFile ini(dir.filePath(QStringLiteral("no/such/folder/x.ini")));
    ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    const QString error = saveFailure(ini);
    QVERIFY2(error.contains(ini.path()), qPrintable(error));
}

// Runs with a non-GUI application object, since none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
