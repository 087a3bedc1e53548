#include "filesizelimit.h"
#include "privatebus.h"

#include "app/instancelock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <unistd.h>

// The single-instance lock: a folder the program cannot write in is not a second instance.
// NOTE: tests may run as root, which ignores folder permissions; the read-only folder is then
// tried by a child running as the unprivileged user "nobody".
class TestInstanceLock : public QObject
{
    Q_OBJECT

private:
    struct Refusal
    {
        int exitCode = -1;
        QByteArray said;
    };

    // A program folder of its own with a copy of the real executable in it.
    static QString programCopy(const QTemporaryDir &dir)
    {
        const QString exe = dir.path() + QStringLiteral("/vexilor");
        if (!QFile::copy(QStringLiteral(VEX_PROGRAM_EXE), exe))
            return {};
        return exe;
    }

    // Starts the program, waits for its refusal on stderr, then ends it with SIGTERM while
    // its message box is open (the box closes; the exit code stays the refusal's).
    static Refusal startRefused(const QString &program, const QStringList &arguments,
                                const QByteArray &expected,
                                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        Refusal result;
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setReadChannel(QProcess::StandardError);
        child.start(program, arguments);
        if (!child.waitForStarted())
            return result;
        QElapsedTimer timer;
        timer.start();
        while (!result.said.contains(expected) && child.state() == QProcess::Running
               && timer.elapsed() < 20000) {
            child.waitForReadyRead(200);
            result.said += child.readAllStandardError();
        }
        if (child.state() == QProcess::Running) {
            ::kill(pid_t(child.processId()), SIGTERM);
            if (!child.waitForFinished(15000)) {
                child.kill();
                child.waitForFinished();
                return result;
            }
        }
        result.said += child.readAllStandardError();
        if (child.exitStatus() == QProcess::NormalExit)
            result.exitCode = child.exitCode();
        return result;
    }

private slots:
    void outcomeInProcess_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");

        QTest::newRow("free folder") << "free" << int(InstanceLock::Outcome::Locked) << "";
        QTest::newRow("held by another instance")
            << "held" << int(InstanceLock::Outcome::AlreadyRunning) << "already running";
        QTest::newRow("vexilor.lock is a folder")
            << "lockdir" << int(InstanceLock::Outcome::CannotWrite) << "vexilor.lock is a folder";
        QTest::newRow("folder below a regular file")
            << "underfile" << int(InstanceLock::Outcome::CannotWrite) << "Not a directory";
        QTest::newRow("folder missing")
            << "missing" << int(InstanceLock::Outcome::CannotWrite) << "No such file";
        // A disk with no room: files can be made, nothing can be written into them.
        QTest::newRow("no room to write")
            << "full" << int(InstanceLock::Outcome::CannotWrite) << "File too large";
    }

    void outcomeInProcess()
    {
        QFETCH(QString, layout);
        QFETCH(int, outcome);
        QFETCH(QString, reason);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString folder = dir.path() + QLatin1Char('/');
        std::unique_ptr<InstanceLock> holder;
        if (layout == QLatin1String("held")) {
            holder = std::make_unique<InstanceLock>(folder);
            QCOMPARE(holder->tryLock(0), InstanceLock::Outcome::Locked);
        } else if (layout == QLatin1String("lockdir")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("vexilor.lock")));
        } else if (layout == QLatin1String("underfile")) {
            QFile file(folder + QStringLiteral("plain"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            folder += QStringLiteral("plain/");
        } else if (layout == QLatin1String("missing")) {
            folder += QStringLiteral("gone/");
        }

        InstanceLock lock(folder);
        std::optional<FileSizeLimit> full;
        if (layout == QLatin1String("full")) {
            full.emplace(0);
            QVERIFY(full->ok());
        }
        const auto got = lock.tryLock(100);
        full.reset();
        QCOMPARE(int(got), outcome);
        QCOMPARE(int(lock.outcome()), outcome);
        switch (got) {
        case InstanceLock::Outcome::Locked:
            QVERIFY(lock.message().isEmpty());
            QCOMPARE(lock.exitCode(), 0);
            QVERIFY(QFile::exists(folder + QStringLiteral("vexilor.lock")));
            break;
        case InstanceLock::Outcome::AlreadyRunning:
            QCOMPARE(lock.message(), QStringLiteral("VexilorPro is already running from ") + folder);
            QCOMPARE(lock.exitCode(), InstanceLock::AlreadyRunningExitCode);
            break;
        case InstanceLock::Outcome::CannotWrite:
            QVERIFY2(lock.message().startsWith(QStringLiteral("VexilorPro cannot write in ")
                                               + folder + QStringLiteral(": ")),
                     qPrintable(lock.message()));
            QVERIFY2(lock.message().contains(reason), qPrintable(lock.message()));
            QVERIFY(!lock.message().contains(QStringLiteral("already running")));
            QCOMPARE(lock.exitCode(), InstanceLock::CannotWriteExitCode);
            // Nothing was left behind in the folder.
            if (layout == QLatin1String("lockdir"))
                QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                         QStringList{QStringLiteral("vexilor.lock")});
            break;
        }
    }

    // Once the holder lets go, the next start takes the lock.
    void releasedLockIsTakenAgain()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        {
            InstanceLock first(folder);
            QCOMPARE(first.tryLock(0), InstanceLock::Outcome::Locked);
        }
        InstanceLock second(folder);
        QCOMPARE(second.tryLock(0), InstanceLock::Outcome::Locked);
    }

    // The real program beside which nothing can be written keeps its files in the user's data
    // folder; when that cannot be written either, it says so and ends.
    void programInReadOnlyFolderSaysSo()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QString program = exe;
        QStringList arguments;
        if (::geteuid() == 0) {
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("running as root without setpriv: no way to run the program unprivileged");
            program = setpriv;
            arguments = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                         QStringLiteral("--clear-groups"), exe};
        }
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QTemporaryDir home;
        QVERIFY(QFile::setPermissions(dir.path(), readOnly));
        QVERIFY(QFile::setPermissions(home.path(), readOnly));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        const QString folder = home.path() + QStringLiteral("/VexilorPro/");
        const Refusal refusal =
            startRefused(program, arguments, "VexilorPro cannot write in " + folder.toUtf8(), environment);
        QFile::setPermissions(dir.path(), readOnly | QFile::WriteOwner);
        QFile::setPermissions(home.path(), readOnly | QFile::WriteOwner);

        QVERIFY2(refusal.said.contains("VexilorPro cannot write in " + folder.toUtf8() + ": "),
                 refusal.said.constData());
        QVERIFY(!refusal.said.contains("already running"));
        QCOMPARE(refusal.exitCode, InstanceLock::CannotWriteExitCode);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Data")));
        QVERIFY(!QFile::exists(folder));
    }

    void programWithLockFolderSaysSo()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("vexilor.lock")));
        const QString folder = dir.path() + QLatin1Char('/');
        const Refusal refusal = startRefused(exe, {}, "VexilorPro cannot write in");

        QVERIFY2(refusal.said.contains("VexilorPro cannot write in " + folder.toUtf8()
                                       + ": vexilor.lock is a folder"),
                 refusal.said.constData());
        QVERIFY(!refusal.said.contains("already running"));
        QCOMPARE(refusal.exitCode, InstanceLock::CannotWriteExitCode);
    }

    // A real second instance, on a desktop without a session bus to reach the first one by, is
    // still refused as one.
    void secondInstanceSaysAlreadyRunning()
    {
        QTemporaryDir dir;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
        noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
        QProcess first;
        first.setProcessEnvironment(noBus);
        // A failed check must not leave the first instance running.
        const auto stopFirst = qScopeGuard([&first] {
            if (first.state() != QProcess::NotRunning) {
                first.kill();
                first.waitForFinished();
            }
        });
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // The first start writes vexilor.ini once its creation steps are done.
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(dir.path() + QStringLiteral("/vexilor.ini")) && timer.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/vexilor.ini")));

        const QString folder = dir.path() + QLatin1Char('/');
        const Refusal refusal = startRefused(exe, {}, "already running", noBus);
        QVERIFY2(refusal.said.contains("VexilorPro is already running from " + folder.toUtf8()),
                 refusal.said.constData());
        QVERIFY(!refusal.said.contains("cannot write"));
        QCOMPARE(refusal.exitCode, InstanceLock::AlreadyRunningExitCode);

        ::kill(pid_t(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitCode(), 0);
    }

    // A second start on the same program folder brings the running window to the front over
    // the session bus and ends at once, saying nothing; the first runs on. A start on another
    // folder is not taken for a second one.
    void secondStartBringsTheFirstToTheFront()
    {
        PrivateBus bus;
        QString error;
        if (!bus.start(&error))
            QSKIP(qPrintable(error));
        QTemporaryDir dir, other, runtime;
        const QString exe = programCopy(dir);
        QVERIFY(!exe.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        // Without it Qt itself would warn on stderr.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess first;
        first.setProcessEnvironment(environment);
        const auto stopFirst = qScopeGuard([&first] {
            if (first.state() != QProcess::NotRunning) {
                first.kill();
                first.waitForFinished();
            }
        });
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(dir.path() + QStringLiteral("/vexilor.ini")) && timer.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/vexilor.ini")));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(exe, {});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(first.state(), QProcess::Running);

        // Another folder's copy starts for itself: it is ended by SIGTERM like any instance.
        const QString otherExe = programCopy(other);
        QVERIFY(!otherExe.isEmpty());
        QProcess third;
        third.setProcessEnvironment(environment);
        third.start(otherExe, {});
        QVERIFY(third.waitForStarted());
        timer.restart();
        while (!QFile::exists(other.path() + QStringLiteral("/vexilor.ini")) && timer.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY(QFile::exists(other.path() + QStringLiteral("/vexilor.ini")));
        for (QProcess *running : {&third, &first}) {
            QCOMPARE(running->state(), QProcess::Running);
            ::kill(pid_t(running->processId()), SIGTERM);
            QVERIFY(running->waitForFinished(15000));
            QCOMPARE(running->exitCode(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
