// Replacing a file in one step: the writer every file of the program folder is saved with,
// and the settings file and its backup, which are written through it.

#include "testfiles.h"
#include "filesizelimit.h"
#include "app/inifile.h"
#include "common/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {



// The file's inode number: a file replaced by a new one has a new number.
quint64 inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// One step of a writer: bytes appended (offset -1) or written over what is there.
struct WriteStep
{
    qint64 offset;
    QByteArray bytes;
};

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// What a failing save in failureKeepsTheOldFile goes through.
enum class Saver {
    Writer,        // writeFileAtomically itself
    Settings,      // IniFile::save writing the settings file
    SettingsBackup // IniFile::save keeping the original as vexilor.ini.bak first
};

} // namespace

Q_DECLARE_METATYPE(Saver)
Q_DECLARE_METATYPE(QList<WriteStep>)

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheWholeContent_data();
    void writesTheWholeContent();
    void sameContentLeavesTheOldFile_data();
    void sameContentLeavesTheOldFile();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void fileThatCannotBeCreated();
};

void TestAtomicFile::writesTheWholeContent_data()
{
    QTest::addColumn<QByteArray>("old"); // null: no file there yet
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << QByteArray() << QByteArray("[General]\r\nOrderBy=2\r\n");
    QTest::newRow("shorter than the old file")
        << QByteArray(5000, 'o') << QByteArray("short");
    QTest::newRow("empty") << QByteArray("old content") << QByteArray("");
    QByteArray large(3 * 1024 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 % 251);
    QTest::newRow("several megabytes") << QByteArray("old content") << large;
}

void TestAtomicFile::writesTheWholeContent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.dat"));
    if (!old.isNull())
        writeFile(path, old);
    QVERIFY_THROWS_NO_EXCEPTION(writeFileAtomically(path, bytes));
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(filesIn(dir), QStringList{"notes.dat"});
}

// A writer whose content turns out to be the old file's, byte for byte, leaves the old file
// where it is (same inode, nothing beside it); any difference anywhere, also one written over
// earlier matching bytes, replaces it.
void TestAtomicFile::sameContentLeavesTheOldFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QList<WriteStep>>("steps");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("replaced");

    QByteArray large(3 * 1024 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 % 251);
    QByteArray largeChanged = large;
    largeChanged[large.size() - 3] = char(largeChanged[large.size() - 3] + 1);

    QTest::newRow("same, in one piece") << QByteArray("abcdef") << QList<WriteStep>{{-1, "abcdef"}}
                                        << QByteArray("abcdef") << false;
    QTest::newRow("same, in pieces") << QByteArray("abcdef") << QList<WriteStep>{{-1, "ab"}, {-1, "cdef"}}
                                     << QByteArray("abcdef") << false;
    QTest::newRow("same after a count filled in") << QByteArray("5abc")
                                                  << QList<WriteStep>{{-1, "5abc"}, {0, "5"}}
                                                  << QByteArray("5abc") << false;
    QTest::newRow("same, several megabytes") << large << QList<WriteStep>{{-1, large}} << large << false;
    QTest::newRow("one byte differs") << QByteArray("abcdef") << QList<WriteStep>{{-1, "abcdeX"}}
                                      << QByteArray("abcdeX") << true;
    QTest::newRow("one byte differs, several megabytes") << large << QList<WriteStep>{{-1, largeChanged}}
                                                         << largeChanged << true;
    QTest::newRow("shorter") << QByteArray("abcdef") << QList<WriteStep>{{-1, "abc"}} << QByteArray("abc") << true;
    QTest::newRow("longer") << QByteArray("abc") << QList<WriteStep>{{-1, "abcdef"}} << QByteArray("abcdef") << true;
    QTest::newRow("nothing written over an empty file") << QByteArray("") << QList<WriteStep>{}
                                                        << QByteArray("") << false;
    QTest::newRow("matching, then written over") << QByteArray("abcd")
                                                 << QList<WriteStep>{{-1, "abcd"}, {1, "Z"}}
                                                 << QByteArray("aZcd") << true;
    QTest::newRow("placeholder, then filled in to match") << QByteArray("5abc")
                                                          << QList<WriteStep>{{-1, "0abc"}, {0, "5"}}
                                                          << QByteArray("5abc") << true;
}

void TestAtomicFile::sameContentLeavesTheOldFile()
{
    QFETCH(QByteArray, old);
    QFETCH(QList<WriteStep>, steps);
    QFETCH(QByteArray, result);
    QFETCH(bool, replaced);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.dat"));
    writeFile(path, old);
    const quint64 before = inodeOf(path);
    QVERIFY(before != 0);
    // A second name keeps the old inode in use, so a replacing file cannot get its number.
    const QByteArray keep = QFile::encodeName(dir.filePath(QStringLiteral("keep")));
    QCOMPARE(::link(QFile::encodeName(path).constData(), keep.constData()), 0);
    {
        AtomicFileWriter writer(path);
        for (const WriteStep &step : steps) {
            if (step.offset < 0)
                writer.write(step.bytes);
            else
                writer.overwrite(step.offset, step.bytes);
        }
        writer.commit();
    }
    QCOMPARE(readFile(path), result);
    QCOMPARE(inodeOf(path) != before, replaced);
    QStringList left = filesIn(dir);
    left.removeAll(QStringLiteral("keep"));
    QCOMPARE(left, QStringList{"notes.dat"});
}

void TestAtomicFile::failureKeepsTheOldFile_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<int>("size");  // about the bytes the save writes (or backs up)
    QTest::addColumn<int>("limit"); // the file size limit while it writes them

    // Contents smaller than a file device's write buffer, and much larger ones.
    QTest::newRow("writer, small") << Saver::Writer << 1000 << 600;
    QTest::newRow("writer, large") << Saver::Writer << 200000 << 16384;
    QTest::newRow("settings file, small") << Saver::Settings << 1000 << 600;
    QTest::newRow("settings file, large") << Saver::Settings << 80000 << 16384;
    QTest::newRow("settings backup, small") << Saver::SettingsBackup << 1000 << 600;
    QTest::newRow("settings backup, large") << Saver::SettingsBackup << 80000 << 16384;
}

void TestAtomicFile::failureKeepsTheOldFile()
{
    QFETCH(Saver, saver);
    QFETCH(int, size);
    QFETCH(int, limit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("vexilor.ini"));
    // The old file fits under the limit, except where its backup has to fail.
    const QByteArray old = saver == Saver::SettingsBackup
        ? "[General]\r\n; caf\xE9 " + QByteArray(size, 'y') + "\r\n"
        : QByteArray("[General]\r\nOrderBy=2\r\n");
    writeFile(path, old);
    QVERIFY(old.size() > limit || saver != Saver::SettingsBackup);

    IniFile ini(path);
    ini.writeString(QStringLiteral("General"), QStringLiteral("fromWhom"), QString(size, QLatin1Char('x')));

    QString message;
    QString reason;
    {
        FileSizeLimit fileSizeLimit{rlim_t(limit)};
        QVERIFY(fileSizeLimit.ok());
        try {
            if (saver == Saver::Writer)
                writeFileAtomically(path, QByteArray(size, 'n'));
            else
                ini.save();
        } catch (const AtomicWriteError &e) {
            message = e.message();
            reason = e.reason();
        } catch (const FileError &e) {
            message = e.message();
        }
    }

    const QString systemReason = QString::fromLocal8Bit(std::strerror(EFBIG));
    switch (saver) {
    case Saver::Writer:
        QCOMPARE(reason, systemReason);
        QCOMPARE(message, QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), systemReason));
        break;
    case Saver::Settings:
        QCOMPARE(message, QStringLiteral("Cannot write %1: %2").arg(path, systemReason));
        break;
    case Saver::SettingsBackup:
        QCOMPARE(message, QStringLiteral("Cannot keep the original of %1 as %2 (%3); it was left unchanged")
                              .arg(path, ini.backupPath(), systemReason));
        break;
    }
    QCOMPARE(readFile(path), old);
    // Neither a temporary file nor a cut-off backup is left behind.
    QCOMPARE(filesIn(dir), QStringList{"vexilor.ini"});
}

void TestAtomicFile::fileThatCannotBeCreated()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no/such/folder/notes.dat"));
    try {
        writeFileAtomically(path, "text");
        QFAIL("a file in a missing folder was written");
    } catch (const AtomicWriteError &e) {
        QVERIFY(!e.reason().isEmpty());
        QCOMPARE(e.message(), QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), e.reason()));
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
