/*
 * Installs this build with `cmake --install` into a temporary prefix, then checks what landed
 * there: the binary and its marker, the data folders against the build's program folder, the
 * relative launcher link, the desktop entry, AppStream metadata, manual page and icon. The helpers
 * turn folders, child processes and desktop files into maps or pass/fail results that the slots
 * compare. Every slot reads `m_prefix`, which `initTestCase` sets, so all of them rely on that
 * install. The last slot makes the prefix read-only, starts the installed program with its own XDG
 * folders and requires the prefix snapshot to be unchanged; `cleanupTestCase` then gives the write
 * bits back.
 */
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <csignal>
#include <unistd.h>

// `cmake --install` of this build into a prefix of the test's own: the layout a Linux desktop
// finds, and the installed program started from that prefix, made read-only, keeping what it
// writes in the user's data folder ($XDG_DATA_HOME/VexilorPro).
// NOTE: tests may run as root, for whom the read-only prefix is still writable; the marker
// file vexilor.installed is what tells the program that it is installed.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The "prefix" folder inside m_root; it is empty until initTestCase sets it, so prefixed()
    // called earlier would give paths starting at "/".
    QString m_prefix;

    // Joins with exactly one slash, so `relative` must not begin with one: "bin/vexilor" becomes
    // "<root>/prefix/bin/vexilor".
    QString prefixed(const QString &relative) const { return m_prefix + QLatin1Char('/') + relative; }

    // VEX_PROGRAM_EXE is the built executable's path, defined by the build; its folder holds Lang,
    // Sounds and Help as built, the reference that programFilesAsBuilt compares against.
    static QString buildProgramFolder() { return QFileInfo(QStringLiteral(VEX_PROGRAM_EXE)).absolutePath(); }

    // Every entry under `folder` (links not followed) with what would change if it were written.
    static QMap<QString, QString> snapshot(const QString &folder)
    {
        // Keys are paths relative to `folder`, so two trees in different places compare equal when
        // their layouts match; QMap sorts the keys, so QCOMPARE does not depend on the order of
        // the walk.
        QMap<QString, QString> entries;
        // Hidden and System also pick up dot files and broken links, NoDotAndDotDot leaves out "."
        // and "..", and Subdirectories walks the whole tree; a folder that does not exist gives an
        // empty map.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            QString state;
            // Links are tested first because isDir() and size() look through them; a link to a
            // folder is recorded as a link, not as a folder.
            if (info.isSymLink())
                state = QStringLiteral("link to ") + info.symLinkTarget();
            else if (info.isDir())
                state = QStringLiteral("folder");
            else
                state = QStringLiteral("%1 bytes, changed %2")
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
            entries.insert(QDir(folder).relativeFilePath(info.filePath()), state);
        }
        return entries;
    }

    // Merged channels put stderr into `output` too, for the failure messages. Returns true only if
    // the process started, finished within 60 s, ended normally and returned 0; `output` is filled
    // in every case.
    static bool run(const QString &program, const QStringList &arguments, QByteArray *output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // If the start fails, the && skips waitForFinished altogether.
        const bool finished = process.waitForStarted() && process.waitForFinished(60000);
        *output = process.readAll();
        if (!finished) {
            // Kill and wait, so the QProcess is not destroyed while its child still runs.
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The [Desktop Entry] group of a desktop file as key -> value.
    static QMap<QString, QString> desktopEntry(const QString &path)
    {
        // A file that cannot be opened gives an empty map, so the callers fail on the missing keys
        // rather than here.
        QMap<QString, QString> keys;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return keys;
        bool inGroup = false;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            // Every group header switches the state, so keys of later groups such as actions are
            // not mixed in.
            if (line.startsWith(QLatin1Char('[')))
                inGroup = line == QLatin1String("[Desktop Entry]");
            else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
                keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(),
                            line.section(QLatin1Char('='), 1).trimmed());
        }
        return keys;
    }

private slots:
    // If this fails, QtTest skips every other slot, since all of them read the installed prefix;
    // cmake's output becomes the failure message.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_prefix = m_root.filePath(QStringLiteral("prefix"));
        QByteArray output;
        QVERIFY2(run(QStringLiteral(VEX_CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(VEX_BUILD_DIR),
                      QStringLiteral("--prefix"), m_prefix},
                     &output),
                 output.constData());
    }

    // Runs after failures too; the chmod's exit code is ignored.
    void cleanupTestCase()
    {
        // Give the write bits back, so that the temporary folder can be removed by anyone.
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_root.path()});
    }

    // The ELF magic shows that the installed program is a real binary, not a script. The marker
    // must exist and be empty, because its presence alone carries the meaning.
    void programFolder()
    {
        const QFileInfo exe(prefixed(QStringLiteral("lib/vexilorpro/vexilor")));
        QVERIFY(exe.isFile());
        QVERIFY(exe.isExecutable());
        QFile binary(exe.filePath());
        QVERIFY(binary.open(QIODevice::ReadOnly));
        // The first four bytes of an ELF file are 0x7f followed by "ELF".
        QCOMPARE(binary.read(4), QByteArray("\x7f" "ELF"));

        const QFileInfo marker(prefixed(QStringLiteral("lib/vexilorpro/vexilor.installed")));
        QVERIFY(marker.isFile());
        QCOMPARE(marker.size(), 0);
    }

    // Lang/, Sounds/ and Help/ are installed exactly as the build's program folder has them.
    void programFilesAsBuilt_data()
    {
        // Help has no named file, so for it only the tree comparison applies.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("oneOfThem");
        QTest::newRow("Lang") << "Lang" << "english.lng";
        QTest::newRow("Sounds") << "Sounds" << "ringing.wav";
        QTest::newRow("Help") << "Help" << "";
    }

    void programFilesAsBuilt()
    {
        QFETCH(QString, folder);
        QFETCH(QString, oneOfThem);
        const QString installed = prefixed(QStringLiteral("lib/vexilorpro/") + folder);
        QVERIFY2(QFileInfo(installed).isDir(), qPrintable(installed));
        const QMap<QString, QString> built = snapshot(buildProgramFolder() + QLatin1Char('/') + folder);
        QMap<QString, QString> got = snapshot(installed);
        // Sizes and kinds must match; times of a copy may differ.
        auto withoutTimes = [](QMap<QString, QString> entries) {
            for (QString &state : entries)
                state = state.section(QStringLiteral(", changed"), 0, 0);
            return entries;
        };
        // Any extra or missing entry, or a different size, fails here.
        QCOMPARE(withoutTimes(got), withoutTimes(built));
        // Also guards against both trees being empty, which would otherwise compare equal.
        if (!oneOfThem.isEmpty())
            QVERIFY(got.contains(oneOfThem));
    }

    void launcherLinksToTheProgram()
    {
        const QFileInfo launcher(prefixed(QStringLiteral("bin/vexilor")));
        QVERIFY(launcher.isSymLink());
        // Relative, so the prefix can move (DESTDIR, a package's staging folder).
        const QByteArray target = QFile::encodeName(launcher.filePath());
        // readlink does not end the string with a null, so only `length` bytes are used, and one
        // byte of the buffer is kept spare.
        char buffer[4096];
        const ssize_t length = ::readlink(target.constData(), buffer, sizeof buffer - 1);
        // readlink returns -1 on failure.
        QVERIFY(length > 0);
        // An absolute target would begin with '/', and the link's raw text is shown if it does.
        QVERIFY2(buffer[0] != '/', QByteArray(buffer, int(length)).constData());
        // Canonical paths follow the whole chain of links, so the link must end at the installed
        // program itself.
        QCOMPARE(launcher.canonicalFilePath(),
                 QFileInfo(prefixed(QStringLiteral("lib/vexilorpro/vexilor"))).canonicalFilePath());
    }

    void desktopEntryPointsAtWhatIsInstalled()
    {
        const QMap<QString, QString> entry =
            desktopEntry(prefixed(QStringLiteral("share/applications/vexilorpro.desktop")));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("VexilorPro"));
        QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        // A trailing ';' only adds an empty last element, which contains() ignores.
        const QStringList categories = entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
        for (const char *category : {"Office", "Calendar", "ProjectManagement"})
            QVERIFY2(categories.contains(QLatin1String(category)), category);
        // Exec names the launcher in bin/, Icon the icon in the hicolor theme.
        const QString exec = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(exec, QStringLiteral("vexilor"));
        // Exec gives a bare command, so it is looked up in the prefix's bin folder.
        QVERIFY(QFileInfo(prefixed(QStringLiteral("bin/") + exec)).isExecutable());
        const QString icon = entry.value(QStringLiteral("Icon"));
        QCOMPARE(icon, QStringLiteral("vexilorpro"));
        QVERIFY(QFileInfo::exists(prefixed(QStringLiteral("share/icons/hicolor/scalable/apps/") + icon
                                           + QStringLiteral(".svg"))));
    }

    void desktopEntryValidates()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing tool gives a skip, not a pass.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        QByteArray output;
        QVERIFY2(run(validator, {prefixed(QStringLiteral("share/applications/vexilorpro.desktop"))}, &output),
                 output.constData());
        // It exits with 0 on hints and warnings too; none are expected.
        QVERIFY2(output.trimmed().isEmpty(), output.constData());
    }

    // Software centres read the AppStream metadata beside the menu entry; the validator checks
    // it together with the entry and the icon it points at.
    void appStreamMetadataValidates()
    {
        const QString metainfo = QStringLiteral("org.vexilorpro.VexilorPro.metainfo.xml");
        // Checked before the skip, so a missing file fails even where appstreamcli is absent.
        QVERIFY(QFileInfo(prefixed(QStringLiteral("share/metainfo/") + metainfo)).isFile());
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (package appstream)");
        QByteArray output;
        // It ends with an error code on warnings too; notes on style are allowed.
        QVERIFY2(run(validator, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_prefix}, &output),
                 output.constData());
        // Without this, validate-tree could pass a tree in which it found nothing.
        QVERIFY2(output.contains(metainfo.toUtf8()), output.constData()); // it found the file
    }

    // The manual page names exactly the options that --help lists, and man reads it without
    // a complaint.
    void manualPageMatchesTheHelp()
    {
        QByteArray help;
        // Going through bin/vexilor also runs the program through its launcher link.
        QVERIFY2(run(prefixed(QStringLiteral("bin/vexilor")), {QStringLiteral("--help")}, &help), help.constData());
        QByteArray page;
        const QString pagePath = prefixed(QStringLiteral("share/man/man1/vexilor.1.gz"));
        QVERIFY2(run(QStringLiteral("gzip"), {QStringLiteral("-dc"), pagePath}, &page), page.constData());

        // Finds option words like "-v" or "--version". The look-behind keeps hyphens inside words
        // out, so "read-only" yields no "-only" and "--help" yields no extra "-help".
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        auto optionsIn = [](const QString &text) {
            QSet<QString> found;
            for (auto it = option.globalMatch(text); it.hasNext();)
                found.insert(it.next().captured());
            return found;
        };
        // --help: the option column of the lines under "Options:".
        QSet<QString> helpOptions;
        const QString helpText = QString::fromLocal8Bit(help);
        // Without an "Options:" heading, section() returns nothing and the check below fails. Only
        // lines beginning "  -" count, and cutting at the first double space keeps options named
        // in the descriptions out.
        for (const QString &line : helpText.section(QStringLiteral("Options:"), 1).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("  -")))
                helpOptions += optionsIn(line.trimmed().section(QStringLiteral("  "), 0, 0));
        }
        // Guards against both parses being empty and so comparing equal.
        QVERIFY2(helpOptions.contains(QStringLiteral("--help")), qPrintable(helpText));
        // The page: the tag lines after .TP in the OPTIONS section, "\-" read as "-".
        QSet<QString> pageOptions;
        const QStringList lines = QString::fromUtf8(page).split(QLatin1Char('\n'));
        bool inOptions = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Any .SH heading starts or ends the OPTIONS section.
            if (lines[i].startsWith(QStringLiteral(".SH")))
                inOptions = lines[i] == QStringLiteral(".SH OPTIONS");
            else if (inOptions && lines[i] == QStringLiteral(".TP") && i + 1 < lines.size())
                pageOptions += optionsIn(QString(lines[i + 1]).replace(QStringLiteral("\\-"), QStringLiteral("-")));
        }
        // Comparing the sets fails on an option missing from either side.
        QCOMPARE(pageOptions, helpOptions);

        const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
        if (man.isEmpty())
            QSKIP("man is not installed (package man-db)");
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A fixed width keeps line-breaking warnings the same whatever the terminal is.
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        reader.setProcessEnvironment(environment);
        // --warnings has groff report problems on stderr, -E sets the output encoding and -l reads
        // this file instead of searching the manual path; stderr stays separate from the page
        // text.
        reader.start(man, {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                           QStringLiteral("-l"), pagePath});
        QVERIFY(reader.waitForFinished(30000));
        const QByteArray complaints = reader.readAllStandardError();
        QVERIFY2(complaints.isEmpty(), complaints.constData());
        // The rendered text must name the program, so the page is not empty.
        QVERIFY(reader.readAllStandardOutput().contains("vexilor"));
    }

    void iconIsAnSvgPicture()
    {
        QFile file(prefixed(QStringLiteral("share/icons/hicolor/scalable/apps/vexilorpro.svg")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // The first start element is the root element.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("svg"));
        QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
        // A scalable icon is drawn on a square view box.
        const QStringList box = xml.attributes().value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
        QCOMPARE(box.size(), 4);
        QVERIFY(box[2].toDouble() > 0);
        QCOMPARE(box[2], box[3]);
        // Counts path and rect elements anywhere in the document.
        int shapes = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement
                && (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("rect")))
                ++shapes;
        }
        // Reading to the end also proves the whole file is well-formed XML.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(shapes >= 3);
    }

    // Started through bin/vexilor from a read-only prefix, the program creates its task tables
    // and settings in $XDG_DATA_HOME/VexilorPro, ends cleanly on SIGTERM and leaves the prefix
    // as it was installed.
    void installedProgramWritesIntoTheDataFolder()
    {
        // The before/after snapshot is the real check here, since it also catches writes that
        // permissions would not block.
        QVERIFY(QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a-w"), m_prefix})
                == 0);
        // Gives the write bits back however the slot returns, including after a failed QVERIFY.
        const auto writable = qScopeGuard([this] {
            QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_prefix});
        });
        const QMap<QString, QString> before = snapshot(m_prefix);

        // A fresh home for each run, so the database and settings can only come from this start.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString dataHome = home.filePath(QStringLiteral("data"));
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        // The XDG base directory rules require the runtime folder to be reachable by its owner
        // only, mode 0700.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // offscreen lets the GUI program start without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        const QString appData = dataHome + QStringLiteral("/VexilorPro/");
        const QString database = appData + QStringLiteral("Data/vexilor.db");
        const QString settings = appData + QStringLiteral("vexilor.ini");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        // Kills the program if the slot returns early, so no child outlives the test.
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });
        program.start(prefixed(QStringLiteral("bin/vexilor")), {});
        QVERIFY(program.waitForStarted());
        // vexilor.ini is written once the start-up steps are done.
        QElapsedTimer timer;
        timer.start();
        // Polls every 50 ms for up to 10 s and stops early if the program exits; qWait keeps
        // events running meanwhile.
        while (!(QFile::exists(database) && QFile::exists(settings)) && program.state() == QProcess::Running
               && timer.elapsed() < 10000)
            QTest::qWait(50);

        // Records whether the program was still alive; an earlier exit fails below, with its
        // output as the message.
        const bool wasRunning = program.state() == QProcess::Running;
        if (wasRunning) {
            ::kill(pid_t(program.processId()), SIGTERM);
            if (!program.waitForFinished(8000))
                QFAIL("the installed program did not end on SIGTERM");
        }
        const QByteArray said = program.readAll();
        QVERIFY2(wasRunning, said.constData());
        // A process ended by a signal it did not handle reports CrashExit, so the program must
        // catch SIGTERM and return normally.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, said.constData());

        QVERIFY2(QFileInfo(database).isFile(), said.constData());
        QVERIFY(QFileInfo(database).size() > 0);
        QVERIFY(QFileInfo(settings).isFile());
        // Times are part of the snapshot, so even a file touched without a change in size fails.
        QCOMPARE(snapshot(m_prefix), before);
    }
};

// A QCoreApplication is enough here, and it gives QTest::qWait an event loop.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
