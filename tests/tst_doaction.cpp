/*
 * Tests how doTask and doSelectedTasks turn a task record into requests to a shell: opened
 * targets, started programs with their arguments and folder, and a DoOutcome. RecordingShell
 * collects every request, so each case compares exactly what was asked, in order, in both Command
 * and Automatic mode. A temporary folder made once in initTestCase holds an executable and a plain
 * document, and the "%DIR%" placeholder in the data rows is swapped for its path before comparing.
 * The last test runs the Do command over rows of a StoreFixture and checks that it leaves the
 * rows, the cursor and the editing state as they were.
 */
#include "platformfakes.h"
#include "storefixture.h"

#include "store/refkey.h"
#include "taskops/doaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>
#include <QFileInfo>

namespace {

// The search prefix every web-search case expects in front of its encoded text.
const QString Engine = QStringLiteral("https://search.example/?q=");

// Only the type key, the task text and the comment are set; every other field keeps its default.
TaskRecord taskOf(const QString &typeKey, const QString &text, const QString &comment = {})
{
    TaskRecord task;
    task.typeKey = typeKey;
    task.task = text;
    task.comment = comment;
    return task;
}

// Writes a one-line shell script and then sets the permissions; false means the file could not be
// opened or the permissions not set.
bool writeFile(const QString &path, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n");
    file.close();
    return file.setPermissions(permissions);
}

} // namespace

class TestDoAction : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The text is taken by value, so the data row's own string keeps its placeholder.
    QString inDir(QString text) const { return text.replace(QLatin1String("%DIR%"), m_dir.path()); }

private slots:
    // The executable bit on "tool" alone makes the difference between starting a program and
    // opening a document in the data rows below.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("tool")), readWrite | QFileDevice::ExeOwner));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("notes.txt")), readWrite));
    }

    // What each type asks of the shell in each mode, exactly. %DIR% is a folder holding the
    // executable "tool" and the document "notes.txt".
    void actions_data()
    {
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("started"); // program, then its arguments, then its folder
        QTest::addColumn<int>("outcome");

        // Shared empty list for rows that expect no opened targets or no started program.
        const QStringList none;
        // Where the system finds a program by its bare name.
        const QFileInfo shell(QStandardPaths::findExecutable(QStringLiteral("sh")));
        // These rows expect the same outcome whether the Do comes from the user or from an
        // automatic run.
        for (const bool automatic : {false, true}) {
            const QByteArray mode = automatic ? " automatic" : " command";
            // Blanks, "&" and "?" are percent-encoded, so "cats & dogs?" is expected as
            // "cats%20%26%20dogs%3F" after the engine prefix.
            QTest::newRow("web search" + mode) << TypeKey::WebSearch << "cats & dogs?" << "" << automatic
                                               << QStringList{Engine + "cats%20%26%20dogs%3F"} << none << int(DoOutcome::Asked);
            QTest::newRow("web address" + mode) << TypeKey::WebAddress << "www.example.org/a?b=1" << "" << automatic
                                                << QStringList{"www.example.org/a?b=1"} << none << int(DoOutcome::Asked);
            QTest::newRow("e-mail" + mode) << TypeKey::Email << "ann@example.org" << "" << automatic
                                           << QStringList{"mailto:ann@example.org"} << none << int(DoOutcome::Asked);
            // A date mark, and a task with no type, ask nothing of the shell and report Nothing.
            QTest::newRow("date mark" + mode) << TypeKey::DateMark << "Mo 15.03.04" << "" << automatic
                                              << none << none << int(DoOutcome::Nothing);
            QTest::newRow("no type" + mode) << QString() << "www.example.org" << "" << automatic
                                            << none << none << int(DoOutcome::Nothing);
            QTest::newRow("web address with its scheme" + mode)
                << TypeKey::WebAddress << "https://example.org/x" << "" << automatic
                << QStringList{"https://example.org/x"} << none << int(DoOutcome::Asked);
            QTest::newRow("mailto address" + mode) << TypeKey::WebAddress << "MAILTO:ann@example.org" << "" << automatic
                                                   << QStringList{"MAILTO:ann@example.org"} << none << int(DoOutcome::Asked);
            // Text of blanks alone counts as empty and asks nothing.
            QTest::newRow("empty text" + mode) << TypeKey::WebSearch << "   " << "" << automatic
                                               << none << none << int(DoOutcome::Nothing);
        }
        // Unattended, only web pages and e-mail open: a file, a desktop entry, a program or
        // a document waits for the user's own Do.
        for (const bool automatic : {false, true}) {
            const QByteArray mode = automatic ? " automatic" : " command";
            // In Command mode these targets are opened and reported as Asked; in Automatic mode
            // nothing reaches the shell and the outcome is Held.
            const int held = int(automatic ? DoOutcome::Held : DoOutcome::Asked);
            const auto opened = [automatic](const QString &target) { return automatic ? QStringList() : QStringList{target}; };
            QTest::newRow("file address" + mode) << TypeKey::WebAddress << "file:///tmp/evil.desktop" << "" << automatic
                                                 << opened("file:///tmp/evil.desktop") << none << held;
            QTest::newRow("address without a scheme" + mode) << TypeKey::WebAddress << "example.org" << "" << automatic
                                                             << opened("example.org") << none << held;
            QTest::newRow("other scheme" + mode) << TypeKey::WebAddress << "smb://host/share" << "" << automatic
                                                 << opened("smb://host/share") << none << held;
            QTest::newRow("document" + mode) << TypeKey::RunProgram << "%DIR%/notes.txt" << "-x" << automatic
                                             << opened("%DIR%/notes.txt") << none << held;
            // A bare name is expected to be resolved on the search path, started with its comment
            // split into arguments, and run in the folder that holds it.
            QTest::newRow("program by its bare name" + mode) << TypeKey::RunProgram << "sh" << "-c true" << automatic
                << none
                << (automatic ? QStringList() : QStringList{shell.absoluteFilePath(), "-c", "true", shell.absolutePath()})
                << held;
            QTest::newRow("no such program" + mode) << TypeKey::RunProgram << "%DIR%/missing" << "" << automatic
                                                    << opened("%DIR%/missing") << none << held;
        }
        // Outgoing e-mail opens a mailto only on the user's own Do; the automatic run does nothing
        // with it.
        QTest::newRow("outgoing e-mail command") << TypeKey::OutgoingEmail << "bob@example.org" << "" << false
                                                 << QStringList{"mailto:bob@example.org"} << QStringList() << int(DoOutcome::Asked);
        QTest::newRow("outgoing e-mail automatic") << TypeKey::OutgoingEmail << "bob@example.org" << "" << true
                                                   << QStringList() << QStringList() << int(DoOutcome::Nothing);
        // Inside a mailto address the blank, "&", "?" and "=" are percent-encoded while "@" stays.
        QTest::newRow("mail address with blanks, & and ?")
            << TypeKey::Email << "a b&c?d=e@example.org" << "" << false
            << QStringList{"mailto:a%20b%26c%3Fd%3De@example.org"} << QStringList() << int(DoOutcome::Asked);
        // The comment is split like a command line: double quotes group "two words" and are
        // dropped, single quotes are kept as plain characters, and "|" and "rm" are ordinary
        // arguments, with %DIR% as the working folder.
        QTest::newRow("program command")
            << TypeKey::RunProgram << "%DIR%/tool" << "-v \"two words\" 'x;y' | rm" << false << QStringList()
            << QStringList{"%DIR%/tool", "-v", "two words", "'x;y'", "|", "rm", "%DIR%"} << int(DoOutcome::Asked);
        // actions() gives this row a file: engine instead of Engine; an automatic search through
        // it is held rather than opened.
        QTest::newRow("search engine that is not a web address")
            << TypeKey::WebSearch << "x" << "" << true << QStringList() << QStringList() << int(DoOutcome::Held);
        // The type key is given without the blanks around it and is still expected to pick the web
        // search.
        QTest::newRow("key without its blanks") << "16" << "x" << "" << false
                                                << QStringList{Engine + "x"} << QStringList() << int(DoOutcome::Asked);
        // Surrounding blanks are trimmed before the address is opened.
        QTest::newRow("text with blanks around") << TypeKey::WebAddress << "  www.example.org  " << "" << false
                                                 << QStringList{"www.example.org"} << QStringList() << int(DoOutcome::Asked);
    }
    void actions()
    {
        QFETCH(QString, typeKey);
        QFETCH(QString, text);
        QFETCH(QString, comment);
        QFETCH(bool, automatic);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, started);
        QFETCH(int, outcome);
        // The placeholder is replaced in the expected lists as well as in the task text.
        for (QString &target : opened)
            target = inDir(target);
        for (QString &part : started)
            part = inDir(part);

        // A shell that refuses everything changes nothing of what was asked.
        for (const bool accepts : {true, false}) {
            RecordingShell shell;
            shell.accepts = accepts;
            // Picked by the row's tag prefix, since no data column carries the engine.
            const bool badEngine = QByteArray(QTest::currentDataTag()).startsWith("search engine");
            const DoOutcome result = doTask(shell, taskOf(typeKey, inDir(text), comment),
                                            badEngine ? QStringLiteral("file:///tmp/s?q=") : Engine,
                                            automatic ? DoMode::Automatic : DoMode::Command);
            QCOMPARE(int(result), outcome);
            QCOMPARE(shell.opened, opened);
            // Each start is flattened to program, arguments, working folder so that it compares
            // with the "started" column.
            QStringList starts;
            for (const RecordingShell::Start &start : shell.started)
                starts << start.program << start.arguments << start.workingDirectory;
            QCOMPARE(starts, started);
        }
    }

    // The Do command works on the selected rows and the current row, in list order, and
    // changes no row; the cursor stays.
    void doOnSelectedRows()
    {
        StoreFixture f;
        QVERIFY(f.open());
        // Inserts a row for the fixture's fixed date and returns its rowid, read back as the
        // highest rowid.
        const auto add = [&f](const QString &time, const QString &text, const QString &typeKey) {
            f.store->runStatement(QStringLiteral("insert into tasks (DATE, TIME, TASK, TYPEKEY) "
                                                 "values ('2026-03-11', ?, ?, ?)"),
                                  {time, text, typeKey});
            return f.store->selectRows(QStringLiteral("select * from tasks order by rowid desc limit 1"))[0].rowid;
        };
        // The times give the list order: the search at 09:00 comes before the mail at 10:00, which
        // is why the search is opened first below.
        const qint64 mail = add(QStringLiteral("10:00"), QStringLiteral("bob@example.org"), TypeKey::OutgoingEmail);
        const qint64 mark = add(QStringLiteral("00:00"), QStringLiteral("We 11.03.26"), TypeKey::DateMark);
        const qint64 search = add(QStringLiteral("09:00"), QStringLiteral("weather"), TypeKey::WebSearch);
        add(QStringLiteral("11:00"), QStringLiteral("not selected"), TypeKey::WebSearch);
        // The cursor is set on the mail row; it must still be there after the Do commands.
        f.openAllTasks();
        QVERIFY(f.list().gotoBookmark(mail));
        const auto before = f.store->selectRows(QStringLiteral("select * from tasks order by rowid"));

        RecordingShell shell;
        // The current row is done although it is not among the selected ones, and only once
        // when it is.
        doSelectedTasks(*f.store, {{mail, search, mark}, mail, {}, {}}, shell, Engine);
        QCOMPARE(shell.opened, (QStringList{Engine + "weather", "mailto:bob@example.org"}));
        shell.opened.clear();
        // The current row is done here although the selection leaves it out.
        doSelectedTasks(*f.store, {{mark, search}, mail, {}, {}}, shell, Engine);
        QCOMPARE(shell.opened, (QStringList{Engine + "weather", "mailto:bob@example.org"}));
        QVERIFY(shell.started.isEmpty());

        // Every record is compared with its state before, so no Do may write to the store.
        const auto after = f.store->selectRows(QStringLiteral("select * from tasks order by rowid"));
        QCOMPARE(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            QVERIFY(after[i].record == before[i].record);
        QCOMPARE(f.list().bookmark(), mail);
        QVERIFY(!f.list().isEditing());

        // Nothing selected: the current row alone; no current row: nothing.
        shell.opened.clear();
        doSelectedTasks(*f.store, {{}, search, {}, {}}, shell, Engine);
        QCOMPARE(shell.opened, QStringList{Engine + "weather"});
        shell.opened.clear();
        // A default-built argument has no selection and no current row, so nothing is opened.
        doSelectedTasks(*f.store, {}, shell, Engine);
        QVERIFY(shell.opened.isEmpty());
    }
};

// The tests need no widgets, so no GUI application is made.
QTEST_GUILESS_MAIN(TestDoAction)
#include "tst_doaction.moc"
