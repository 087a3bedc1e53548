/*
 * Tests where the program keeps its files and which files and targets it hands to the desktop. The
 * program folder depends on a marker file beside the executable, and day folders, info files and
 * help targets are paths built from a base folder, a day or a language index. Each test works in
 * its own temporary folder and checks both the path returned and what was created or left alone on
 * disk.
 */
#include "app/programfolder.h"
#include "common/vexerror.h"
#include "notes/sidetools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The folders and files the program hands to the desktop, and where it keeps its own.
class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    // A portable copy keeps its files beside the executable; an installed one in the
    // user's data folder, made when missing.
    void programFolder()
    {
        QTemporaryDir dir;
        const QString executable = dir.path() + QStringLiteral("/bin");
        const QString data = dir.path() + QStringLiteral("/home/.local/share/VexilorPro");
        QVERIFY(QDir().mkpath(executable));
        // Without the marker the executable's folder is the program folder, with a trailing slash
        // added.
        QCOMPARE(programFolderFor(executable, data), executable + QLatin1Char('/'));
        QVERIFY(QFile(executable + QStringLiteral("/vexilor.installed")).open(QIODevice::WriteOnly));
        // With the marker the data folder is used and created; the executable path is given with a
        // trailing slash here, so both forms are accepted.
        QCOMPARE(programFolderFor(executable + QLatin1Char('/'), data), data + QLatin1Char('/'));
        QVERIFY(QFileInfo(data).isDir());
        QVERIFY(QDir(executable).entryList(QDir::Files | QDir::Hidden).size() == 1); // the probe is gone
    }

    // Created once; the second time nothing is said; a missing base is told with the path.
    void dayFolder()
    {
        QTemporaryDir dir;
        const QDate day(2004, 3, 15);
        const QString path = dayFolderPath(dir.path(), day);
        // The day is written as day-month-two-digit-year, so 15 March 2004 becomes "15-03-04".
        QCOMPARE(path, dir.path() + QDir::separator() + QStringLiteral("15-03-04"));
        QVERIFY(!isFolder(path));
        createDayFolder(dir.path(), day);
        QVERIFY(isFolder(path));
        // A second call on an existing folder must not throw.
        createDayFolder(dir.path(), day);
        const QString missing = dir.path() + QStringLiteral("/no such base");
        try {
            createDayFolder(missing, day);
            QFAIL("a missing base was not told");
        } catch (const FileError &e) {
            // The message carries the full day path in native separators, not only the base.
            QCOMPARE(e.message(), QStringLiteral("Cannot create ") + QDir::toNativeSeparators(dayFolderPath(missing, day)));
        }
        // The missing base itself is not created on the way.
        QVERIFY(!QFileInfo::exists(missing));
    }

    void infoFilesAreMadeEmptyOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = prepareInfoFile(folder, InfoFile::Private);
        QCOMPARE(path, folder + QStringLiteral("persdata.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("my own");
        file.close();
        // An existing info file keeps its content; only the path is returned.
        QCOMPARE(prepareInfoFile(folder, InfoFile::Private), path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("my own"));
        QCOMPARE(prepareInfoFile(folder, InfoFile::Useful), folder + QStringLiteral("useful.txt"));
    }

    void helpByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("chm");
        QTest::addColumn<QString>("target");
        QTest::newRow("English guide") << 0 << false << "Help/en/index.html";
        QTest::newRow("Russian guide") << 1 << false << "Help/ru/index.html";
        QTest::newRow("Macedonian reads Russian") << 2 << false << "Help/ru/index.html";
        // An index with no guide of its own falls back to English.
        QTest::newRow("unknown language, English") << 3 << false << "Help/en/index.html";
        QTest::newRow("English help file") << 0 << true << "Help/en.chm";
        QTest::newRow("Macedonian help file") << 2 << true << "Help/ru.chm";
    }
    void helpByLanguage()
    {
        QFETCH(int, language);
        QFETCH(bool, chm);
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QDir(folder).mkpath(QStringLiteral("Help"));
        // Help files are made only in the chm rows, so their existence alone decides between the
        // help file and the HTML guide.
        if (chm) {
            for (const char *name : {"en.chm", "ru.chm"})
                QFile(folder + QStringLiteral("Help/") + QLatin1String(name)).open(QIODevice::WriteOnly);
        }
        QCOMPARE(helpTarget(folder, language), folder + target);
    }

    void supportEmailIsEncoded()
    {
        const QUrl url(supportEmailTarget());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // The subject's blank must come percent-encoded in the mailto target.
        QVERIFY(supportEmailTarget().endsWith(QStringLiteral("?subject=Support%20request")));
        QVERIFY(aboutText().startsWith(QStringLiteral("Vexilor ")));
        // The about text must hold exactly two blank-line breaks.
        QCOMPARE(aboutText().count(QStringLiteral("\n\n")), 2);
    }
};

QTEST_MAIN(TestFolders)
#include "tst_folders.moc"
