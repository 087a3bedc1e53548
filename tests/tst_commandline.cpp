#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program's command line: help and the version come on the terminal without a
// display; an argument the program does not take is refused before anything is written.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersOnTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display"); // an offscreen display; otherwise none at all
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // a pattern stdout matches
        QTest::addColumn<QString>("err"); // a pattern stderr matches

        const QString help = QStringLiteral("^Usage: \\S*vexilor \\[options\\]\\n.*organiser.*--help.*--version");
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << help << "^$";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << help << "^$";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "^VexilorPro \\d+\\.\\d+\\n$" << "^$";
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << "^VexilorPro \\d+\\.\\d+\\n$" << "^$";
        QTest::newRow("help wins over an unknown option")
            << QStringList{"--bogus", "--help"} << false << 0 << help << "^$";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << true << 64 << "^$"
                                        << "Unknown option 'bogus'\\. Try 'vexilor --help'\\.\\n$";
        QTest::newRow("an argument") << QStringList{"notes.txt"} << true << 64 << "^$"
                                     << "Unexpected argument 'notes.txt'\\. Try 'vexilor --help'\\.\\n$";
    }

    void answersOnTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QTemporaryDir dir;
        const QString exe = dir.path() + QStringLiteral("/vexilor");
        QVERIFY(QFile::copy(QStringLiteral(VEX_PROGRAM_EXE), exe));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without a display a QApplication cannot start: the program would end with an error.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (display)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(exe, arguments);
        QVERIFY(program.waitForFinished(15000));
        const QString said = QString::fromUtf8(program.readAllStandardOutput());
        const QString complained = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == exitCode, qPrintable(complained));
        const auto matches = [](const QString &pattern, const QString &text) {
            return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch();
        };
        QVERIFY2(matches(out, said), qPrintable(said));
        QVERIFY2(matches(err, complained), qPrintable(complained));
        // Nothing was made beside the program: no lock, no settings, no folders.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("vexilor")});
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
