#include "filesizelimit.h"
#include "framefixture.h"
#include "platformfakes.h"
#include "testfiles.h"

#include "clock/reminderclock.h"
#include "common/vexerror.h"
#include "store/dmydate.h"
#include "store/refkey.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QDate kToday(2026, 3, 11);

// A frame started at `now`, with recording sound, balloons and shell, and the sound files.
struct ClockFixture
{
    explicit ClockFixture(const QTime &now, const QByteArray &ini = {})
    {
        f.clock.set(kToday, now);
        QDir(f.folder).mkpath(QStringLiteral("Sounds"));
        for (const char *file : {"ringing.wav", "bigben.wav", "Time.wav"})
            QFile(f.folder + QStringLiteral("Sounds/") + QLatin1String(file)).open(QIODevice::WriteOnly);
        if (!ini.isEmpty())
            f.writeIni(ini);
        start();
    }
    void start()
    {
        frame = f.start([this](Frame &fr) {
            fr.setNotifier(&notifier);
            fr.setSoundPlayer(&sound);
            fr.setShell(&shell);
        });
    }
    // A row written straight into the table (no hook), as the other parts of the program
    // and earlier runs leave them.
    qint64 add(const QDate &date, const QString &time, const QDate &date2, const QString &time2,
               const QString &task, const QString &type = {}, const QString &state = {},
               const QString &remind = QStringLiteral("+"), const QString &doFlag = {})
    {
        QSqlQuery q(frame->store().database());
        q.prepare(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK, TYPEKEY, STATEKEY, "
                                 "REMINDFLAG, DOFLAG) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QString &value : {date.toString(Qt::ISODate), time, date2.toString(Qt::ISODate),
                                     time2, task, type, state, remind, doFlag})
            q.addBindValue(value.isNull() ? QStringLiteral("") : value); // the columns are NOT NULL
        if (!q.exec())
            qWarning("%s", qPrintable(q.lastError().text()));
        frame->store().tasksQ().refresh();
        return q.lastInsertId().toLongLong();
    }
    QString column(qint64 rowid, const char *name)
    {
        QSqlQuery q(frame->store().database());
        q.exec(QStringLiteral("select %1 from tasks where rowid = %2").arg(QLatin1String(name)).arg(rowid));
        return q.next() ? q.value(0).toString() : QStringLiteral("<gone>");
    }
    int count(const QString &where)
    {
        QSqlQuery q(frame->store().database());
        q.exec(QStringLiteral("select count(*) from tasks where ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }
    void tickAt(const QDate &date, const QTime &time)
    {
        f.clock.set(date, time);
        frame->tick();
    }
    QStringList balloonsWithText(const QString &text) const
    {
        QStringList titles;
        for (const auto &balloon : notifier.balloons) {
            if (balloon.text == text)
                titles << balloon.title;
        }
        return titles;
    }
    QString soundPath(const char *file) const { return f.folder + QStringLiteral("Sounds/") + QLatin1String(file); }
    // Every write to the task table fails from now on (as on a full disk), or works again.
    void failWrites(bool fail)
    {
        QSqlQuery q(frame->store().database());
        QVERIFY(q.exec(fail ? QStringLiteral("create temp trigger refuse before update on tasks "
                                             "begin select raise(abort, 'database or disk is full'); end")
                            : QStringLiteral("drop trigger temp.refuse")));
    }
    QStringList missedTexts() const
    {
        QStringList texts;
        for (const auto &report : f.view.missed) {
            for (const MissedReminder &m : report)
                texts << m.record.task;
            texts << QStringLiteral("|");
        }
        return texts;
    }

    FrameFixture f;
    RecordingNotifier notifier;
    RecordingSoundPlayer sound;
    RecordingShell shell;
    std::unique_ptr<Frame> frame;
};

} // namespace

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    // Announced in the first tick of its minute and never again that minute; a minute that
    // passed before the program started stays armed and is not announced later.
    void reminderIsAnnouncedOnceInItsMinute()
    {
        ClockFixture c(QTime(14, 29, 50));
        const qint64 due = c.add(kToday, QStringLiteral("14:30"), kToday, QStringLiteral("18:00"), QStringLiteral("Call Anna"));
        const qint64 missed = c.add(kToday, QStringLiteral("14:28"), kToday, QStringLiteral("18:00"), QStringLiteral("Missed"));
        c.tickAt(kToday, QTime(14, 30, 1));
        c.tickAt(kToday, QTime(14, 30, 3));
        c.tickAt(kToday, QTime(14, 31, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Call Anna")), QStringList{"[14:30 11.03.26] Start todo"});
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("!"));
        QCOMPARE(c.column(missed, "REMINDFLAG"), QStringLiteral("+"));
        QVERIFY(c.balloonsWithText(QStringLiteral("Missed")).isEmpty());
        QCOMPARE(c.frame->pad().lines().first(), QStringLiteral("[14:30 11.03.26] Start todo Call Anna"));
        QCOMPARE(c.sound.played.count(c.soundPath("ringing.wav")), 1);
        QCOMPARE(c.frame->reminders().lastMessage().text, QStringLiteral("Call Anna"));
    }

    void whatIsAnnounced_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("time2");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("balloon"); // empty: none
        QTest::addColumn<bool>("padLine");
        const QDate yesterday = kToday.addDays(-1);
        QTest::newRow("finishing today") << yesterday << "10:00" << "16:00" << "" << "" << "[16:00 11.03.26] Finish todo" << true;
        QTest::newRow("starting today") << kToday << "16:00" << "18:00" << "" << "" << "[16:00 11.03.26] Start todo" << true;
        QTest::newRow("finish minute of today's task") << kToday << "09:00" << "16:00" << "" << "" << "[16:00 11.03.26] Start todo" << true;
        QTest::newRow("reminder row") << kToday << "16:00" << "18:00" << "         1" << "" << "[16:00 11.03.26] Start todo" << false;
        QTest::newRow("done") << kToday << "16:00" << "18:00" << "" << "         1" << "" << false;
        QTest::newRow("undone") << kToday << "16:00" << "18:00" << "" << "         3" << "[16:00 11.03.26] Start todo" << true;
        QTest::newRow("date mark") << kToday << "16:00" << "18:00" << "         5" << "" << "" << false;
        QTest::newRow("time mark") << kToday << "16:00" << "16:00" << "         6" << "" << "" << false;
    }
    // Which rows are announced, with which header, and which write a pad line; every row
    // of the check but a Done one is disarmed.
    void whatIsAnnounced()
    {
        QFETCH(QDate, date);
        QFETCH(QString, time);
        QFETCH(QString, time2);
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, balloon);
        QFETCH(bool, padLine);
        ClockFixture c(QTime(15, 59, 0));
        const qint64 row = c.add(date, time, kToday, time2, QStringLiteral("The task"), type, state);
        const int padBefore = int(c.frame->pad().lines().size());
        c.tickAt(kToday, QTime(16, 0, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("The task")), balloon.isEmpty() ? QStringList() : QStringList{balloon});
        QCOMPARE(c.frame->pad().lines().size() - padBefore, padLine ? 1 : 0);
        QCOMPARE(c.column(row, "REMINDFLAG"), state == StateKey::Done ? QStringLiteral("+") : QStringLiteral("!"));
    }

    // A due row whose do flag is set has its Do carried out: an e-mail opens a new mail, an
    // outgoing e-mail does nothing by itself; either way the flag becomes "!".
    void dueRowsDoTheirDo()
    {
        ClockFixture c(QTime(9, 59, 0));
        const qint64 mail = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"),
                                  QStringLiteral("anna@example.org"), TypeKey::Email, {}, QStringLiteral("+"), QStringLiteral("+"));
        const qint64 out = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"),
                                 QStringLiteral("boss@example.org"), QStringLiteral("        28"), {},
                                 QStringLiteral("+"), QStringLiteral("+"));
        c.tickAt(kToday, QTime(10, 0, 1));
        QCOMPARE(c.shell.opened, QStringList{"mailto:anna@example.org"});
        QCOMPARE(c.column(mail, "DOFLAG"), QStringLiteral("!"));
        QCOMPARE(c.column(out, "DOFLAG"), QStringLiteral("!"));
        QCOMPARE(c.column(out, "REMINDFLAG"), QStringLiteral("!"));
    }

    // A tick that comes while a command runs (a long load lets events in) leaves the rows to
    // it; the next tick announces what fell due meanwhile.
    void tickWaitsForARunningCommand()
    {
        ClockFixture c(QTime(9, 59, 0));
        c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"), QStringLiteral("Call Anna"));
        const auto announced = [&c] {
            return std::count_if(c.notifier.notifications.cbegin(), c.notifier.notifications.cend(),
                                 [](const Notification &n) { return n.body.contains(QStringLiteral("Call Anna")); });
        };
        qsizetype duringCommand = -1;
        c.frame->taskCommands().run(QStringLiteral("Load Task"), {}, [&](TaskStore &, const TaskContext &) {
            c.tickAt(kToday, QTime(10, 0, 1));
            duringCommand = announced();
            return SelectionAfter{};
        });
        QCOMPARE(duringCommand, 0);
        c.tickAt(kToday, QTime(10, 0, 3));
        QCOMPARE(announced(), 1);
    }

    // Unattended, the Do opens web pages only: a file address or a program waits for the
    // user's own Do, and the pad says so.
    void dueDoOpensOnlyWebPagesUnattended()
    {
        ClockFixture c(QTime(9, 59, 0));
        for (const auto &[text, type] : {std::pair{QStringLiteral("https://example.org/news"), TypeKey::WebAddress},
                                         std::pair{QStringLiteral("file:///tmp/evil.desktop"), TypeKey::WebAddress},
                                         std::pair{QStringLiteral("/usr/bin/xterm"), TypeKey::RunProgram}})
            c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"), text, type, {},
                  QStringLiteral("+"), QStringLiteral("+"));
        c.tickAt(kToday, QTime(10, 0, 1));
        QCOMPARE(c.shell.opened, QStringList{"https://example.org/news"});
        QVERIFY(c.shell.started.isEmpty());
        const QStringList lines = c.frame->pad().lines();
        for (const QString &held : {QStringLiteral("file:///tmp/evil.desktop"), QStringLiteral("/usr/bin/xterm")})
            QCOMPARE(lines.filter(QStringLiteral("Not done without you: ") + held).size(), 1);
    }

    // The check writes only its flags: a row in edit, due or not, stays in edit with what
    // the user typed, and takes the new flag into its buffer, so saving it later writes
    // neither the old flag nor the old text.
    void editingSurvivesTheCheck_data()
    {
        QTest::addColumn<bool>("editTheDueRow");
        QTest::newRow("another row in edit") << false;
        QTest::newRow("the due row in edit") << true;
    }
    void editingSurvivesTheCheck()
    {
        QFETCH(bool, editTheDueRow);
        ClockFixture c(QTime(9, 59, 0));
        const qint64 due = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"), QStringLiteral("Due"));
        const qint64 other = c.add(kToday, QStringLiteral("12:00"), kToday, QStringLiteral("12:00"),
                                   QStringLiteral("Being edited"));
        const qint64 editedRow = editTheDueRow ? due : other;
        TaskList &list = c.frame->store().tasksQ();
        QVERIFY(list.gotoBookmark(editedRow));
        list.edit();
        list.setText(TaskField::Task, QStringLiteral("plus typed words"));
        c.tickAt(kToday, QTime(10, 0, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Due")).size(), 1);
        QVERIFY(list.isEditing());
        QCOMPARE(list.bookmark(), editedRow);
        QCOMPARE(list.text(TaskField::Task), QStringLiteral("plus typed words"));
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("!"));
        c.tickAt(kToday, QTime(10, 1, 1));
        list.post(); // saved at another minute: the due row's fired reminder stays fired
        QCOMPARE(c.column(editedRow, "TASK"), QStringLiteral("plus typed words"));
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("!"));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Due")).size(), 1);
    }

    void chimes_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sound");
        QTest::newRow("hour") << QTime(12, 0, 1) << "12:00 11.03.26 Hour check" << "Attention! Yet another hour passed" << "bigben.wav";
        QTest::newRow("quarter") << QTime(12, 15, 1) << "12:15 11.03.26 15min check" << "In this hour - 15 mins passed" << "Time.wav";
        QTest::newRow("half") << QTime(12, 30, 1) << "12:30 11.03.26 Halfhour check" << "First half-hour passed" << "Time.wav";
        QTest::newRow("three quarters") << QTime(12, 45, 1) << "12:45 11.03.26 45min check" << "In this hour - 45 mins passed" << "Time.wav";
        QTest::newRow("other minute") << QTime(12, 7, 1) << "" << "" << "";
    }
    // Each chime once in its minute, as a balloon with its sound (every chime's sound on) and
    // no pad line.
    void chimes()
    {
        QFETCH(QTime, time);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, sound);
        ClockFixture c(QTime(11, 50), "[Sounds]\r\nfTickSnd00=1\r\nfTickSnd15=1\r\nfTickSnd30=1\r\nfTickSnd45=1\r\n");
        const QStringList pad = c.frame->pad().lines();
        c.tickAt(kToday, time);
        c.tickAt(kToday, time.addSecs(2));
        QCOMPARE(c.frame->pad().lines(), pad);
        if (title.isEmpty()) {
            QVERIFY(c.notifier.balloons.isEmpty());
            QVERIFY(c.sound.played.isEmpty());
            return;
        }
        QCOMPARE(c.notifier.balloons.size(), 1);
        QCOMPARE(c.notifier.balloons[0].title, title);
        QCOMPARE(c.notifier.balloons[0].text, text);
        QCOMPARE(c.notifier.balloons[0].milliseconds, 10000);
        QCOMPARE(c.sound.played, QStringList{c.soundPath(qPrintable(sound))});
    }

    void soundsFollowTheirKeys_data()
    {
        QTest::addColumn<QByteArray>("sounds"); // the [Sounds] section's lines
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("played"); // empty: nothing
        const QTime reminder(16, 0, 1); // the fixture's task is due then; 16:00 also chimes
        QTest::newRow("hour, as a new file has it") << QByteArray() << QTime(12, 0, 1) << "bigben.wav";
        QTest::newRow("quarter, as a new file has it") << QByteArray() << QTime(12, 15, 1) << "";
        QTest::newRow("half, as a new file has it") << QByteArray() << QTime(12, 30, 1) << "";
        QTest::newRow("hour off") << QByteArray("fTickSnd00=0") << QTime(12, 0, 1) << "";
        QTest::newRow("quarter on") << QByteArray("fTickSnd15=1") << QTime(12, 15, 1) << "Time.wav";
        QTest::newRow("half on") << QByteArray("fTickSnd30=1") << QTime(12, 30, 1) << "Time.wav";
        QTest::newRow("three quarters on") << QByteArray("fTickSnd45=1") << QTime(12, 45, 1) << "Time.wav";
        QTest::newRow("three quarters on, others off")
            << QByteArray("fTickSnd00=0\r\nfTickSnd15=0\r\nfTickSnd30=0\r\nfTickSnd45=1") << QTime(12, 30, 1) << "";
        QTest::newRow("quarter on, sounds off") << QByteArray("fEnableSounds=0\r\nfTickSnd15=1") << QTime(12, 15, 1) << "";
        QTest::newRow("reminder") << QByteArray("fTickSnd00=0") << reminder << "ringing.wav";
        QTest::newRow("reminder's ringing off") << QByteArray("fTickSnd00=0\r\nfRemindSnd=0") << reminder << "";
        QTest::newRow("ringing off, hour on") << QByteArray("fRemindSnd=0") << reminder << "bigben.wav";
    }
    // The ringing of a reminder plays only while fRemindSnd is set, the chime of a quarter
    // hour only while its fTickSnd key is; the announcement itself is made either way.
    void soundsFollowTheirKeys()
    {
        QFETCH(QByteArray, sounds);
        QFETCH(QTime, time);
        QFETCH(QString, played);
        ClockFixture c(time.addSecs(-60), "[Sounds]\r\n" + sounds + "\r\n");
        c.add(kToday, QStringLiteral("16:00"), kToday, QStringLiteral("17:00"), QStringLiteral("Tea"));
        c.tickAt(kToday, time);
        QCOMPARE(c.sound.played, played.isEmpty() ? QStringList() : QStringList{c.soundPath(qPrintable(played))});
        QCOMPARE(c.notifier.notifications.size(), time.minute() % 15 == 0 ? 1 + (time.hour() == 16) : 0);
    }

    // Every reminder goes to the notifier (which picks what the desktop offers) as well as to
    // the pad; chimes are low-urgency notifications without a task. A device error is shown
    // once in a run.
    void notificationsAndABrokenDevice()
    {
        ClockFixture c(QTime(11, 59));
        c.sound.failure = 263;
        const qint64 lunch = c.add(kToday, QStringLiteral("12:00"), kToday, QStringLiteral("13:00"), QStringLiteral("Lunch"));
        c.tickAt(kToday, QTime(12, 0, 1));
        c.tickAt(kToday, QTime(12, 15, 1));
        QCOMPARE(c.notifier.notifications.size(), 3);
        const Notification &reminder = c.notifier.notifications[1];
        QCOMPARE(reminder.body, QStringLiteral("Lunch"));
        QCOMPARE(reminder.taskId, lunch);
        QVERIFY(!reminder.low);
        for (int chime : {0, 2}) {
            QVERIFY(c.notifier.notifications[chime].low);
            QCOMPARE(c.notifier.notifications[chime].taskId, 0);
        }
        QCOMPARE(c.frame->pad().lines().first(), QStringLiteral("[12:00 11.03.26] Start todo Lunch"));
        QCOMPARE(c.f.prompter.errors, QStringList{"ErrorCode: 263\ndevice failure"});
    }

    // The clock ticks over a modal window, announcing on time, but opens no box over it: a
    // write that fails (a full disk) is told once, in the pad at once and in a box when no
    // modal window is open; the reminder is announced once, its flag written by the first
    // tick that can write again, and the pad says so.
    void failingWriteUnderAModalWindow()
    {
        ClockFixture c(QTime(9, 59, 0));
        const qint64 due = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("11:00"), QStringLiteral("Standup"));
        const qint64 later = c.add(kToday, QStringLiteral("10:02"), kToday, QStringLiteral("11:00"), QStringLiteral("Later"));
        c.failWrites(true);
        c.f.view.modalOpen = true;
        c.tickAt(kToday, QTime(10, 0, 1));
        c.tickAt(kToday, QTime(10, 0, 3));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Standup")).size(), 1);
        QVERIFY(c.f.prompter.errors.isEmpty());
        QCOMPARE(c.frame->pad().lines().filter(QStringLiteral("disk is full")).size(), 1);
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("+"));
        c.f.view.modalOpen = false;
        c.tickAt(kToday, QTime(10, 1, 1));
        c.tickAt(kToday, QTime(10, 1, 3));
        QCOMPARE(c.f.prompter.errors.size(), 1);
        QVERIFY(c.f.prompter.errors[0].contains(QStringLiteral("disk is full")));
        c.failWrites(false);
        c.tickAt(kToday, QTime(10, 2, 1));
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("!"));
        QCOMPARE(c.column(later, "REMINDFLAG"), QStringLiteral("!"));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Standup")).size(), 1);
        QCOMPARE(c.balloonsWithText(QStringLiteral("Later")).size(), 1);
        QCOMPARE(c.f.prompter.errors.size(), 1);
        QCOMPARE(c.frame->pad().lines().filter(QStringLiteral("works again")).size(), 1);
    }

    // A disarm the store refuses is taken back whole: the next tick of the same minute
    // writes the flag without announcing the reminder a second time, and the task commands,
    // which need a transaction of their own, work on.
    void refusedDisarmIsTakenBack()
    {
        ClockFixture c(QTime(15, 59, 0));
        const qint64 due = c.add(kToday, QStringLiteral("16:00"), kToday, QStringLiteral("18:00"), QStringLiteral("Standup"));
        c.failWrites(true);
        c.tickAt(kToday, QTime(16, 0, 1));
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("+"));
        QCOMPARE(c.f.prompter.errors.size(), 1);
        c.failWrites(false);
        c.tickAt(kToday, QTime(16, 0, 3));
        QCOMPARE(c.column(due, "REMINDFLAG"), QStringLiteral("!"));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Standup")), QStringList{"[16:00 11.03.26] Start todo"});
        QCOMPARE(c.frame->pad().lines().filter(QStringLiteral("The reminder check works again")).size(), 1);
        QCOMPARE(c.frame->reminders().unwrittenCount(), 0);

        TaskList &list = c.frame->store().tasksQ();
        QVERIFY(list.gotoBookmark(due));
        c.frame->taskCommands().run(QStringLiteral("Rename"), {}, [](TaskStore &s, const TaskContext &) {
            s.tasksQ().edit();
            s.tasksQ().setText(TaskField::Task, QStringLiteral("Standup moved"));
            s.tasksQ().post();
            return SelectionAfter{};
        });
        QCOMPARE(c.column(due, "TASK"), QStringLiteral("Standup moved"));
        QCOMPARE(c.frame->taskCommands().history().undoText(), QStringLiteral("Rename"));
        QCOMPARE(c.f.prompter.errors.size(), 1);
    }

    // A task file that cannot be opened is told once, with what to do; the ticks after it
    // skip the reminder check instead of saying so every two seconds.
    void closedStoreIsToldOnce()
    {
        FrameFixture f;
        QDir(f.folder).mkpath(QStringLiteral("Data"));
        QFile db(f.folder + QStringLiteral("Data/vexilor.db"));
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(8192, '\x5a'));
        db.close();
        auto frame = f.start();
        QVERIFY(!frame->storeOpen());
        for (int second = 1; second < 12; second += 2) {
            f.clock.set(QDate(2026, 3, 11), QTime(14, 31, second));
            frame->tick();
        }
        QCOMPARE(f.prompter.errors.size(), 1);
        QVERIFY(f.prompter.errors[0].contains(QStringLiteral("vexilor.db")));
        QVERIFY(f.prompter.errors[0].contains(QStringLiteral("left untouched")));
        frame->close();
        QFile kept(f.folder + QStringLiteral("Data/vexilor.db"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(8192, '\x5a'));
    }

    // A finish before its start spends no reminder: the start still rings. And the hook
    // never lets a save leave a finish before the start: it moves with the start, keeping
    // the duration the task had.
    void finishBeforeStart()
    {
        ClockFixture c(QTime(6, 10, 0));
        const qint64 odd = c.add(kToday, QStringLiteral("09:30"), kToday, QStringLiteral("06:11"), QStringLiteral("Odd"));
        c.tickAt(kToday, QTime(6, 11, 1));
        QVERIFY(c.balloonsWithText(QStringLiteral("Odd")).isEmpty());
        QCOMPARE(c.column(odd, "REMINDFLAG"), QStringLiteral("+"));

        TaskList &list = c.frame->store().tasksQ();
        list.insert(); // today 06:10 .. tomorrow 06:10
        list.setText(TaskField::Task, QStringLiteral("New"));
        list.post();
        const qint64 made = list.bookmark();
        list.edit();
        list.setValue(TaskField::Date, kToday.addDays(1));
        list.setText(TaskField::Time, QStringLiteral("09:30"));
        list.post();
        QCOMPARE(c.column(made, "DATE2"), kToday.addDays(2).toString(Qt::ISODate));
        QCOMPARE(c.column(made, "TIME2"), QStringLiteral("09:30"));
        QCOMPARE(c.column(made, "REMINDFLAG"), QStringLiteral("+"));
        c.tickAt(kToday.addDays(1), QTime(9, 30, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("New")), QStringList{"[09:30 12.03.26] Start todo"});
        QCOMPARE(c.balloonsWithText(QStringLiteral("Odd")), QStringList{});
    }

    // A reminder made at start-up for the start's minute (the contacts' analysis stamps the
    // current minute) is announced by the first tick, even when that tick falls in the next
    // minute; a tick that comes late by less than the gap still announces on time.
    void startMinuteAndLateTicks()
    {
        ClockFixture c(QTime(9, 0, 59));
        c.add(kToday, QStringLiteral("09:00"), kToday, QStringLiteral("09:00"), QStringLiteral("Anna's birthday"),
              TypeKey::Reminder);
        c.add(kToday, QStringLiteral("09:02"), kToday, QStringLiteral("10:00"), QStringLiteral("Skipped minute"));
        c.tickAt(kToday, QTime(9, 1, 1));
        c.tickAt(kToday, QTime(9, 3, 0)); // two minutes late: 09:02 was never ticked
        QCOMPARE(c.balloonsWithText(QStringLiteral("Anna's birthday")).size(), 1);
        QCOMPARE(c.balloonsWithText(QStringLiteral("Skipped minute")).size(), 1);
        QVERIFY(c.f.view.missed.empty());
    }

    // The armed tasks whose minute passed while the program was not running are reported
    // once at the next start (a notification, a pad line each, the window), and stay armed;
    // what lies before the last check, or is Done, or a mark, is not reported; a first start
    // and a second start report nothing more.
    void missedWhileNotRunning()
    {
        ClockFixture c(QTime(9, 0, 0));
        QVERIFY(c.f.view.missed.empty()); // a first start: nothing stored, nothing reported
        c.tickAt(kToday, QTime(9, 5, 0));
        const qint64 gap = c.add(kToday, QStringLiteral("09:30"), kToday, QStringLiteral("18:00"), QStringLiteral("In the gap"));
        c.add(kToday, QStringLiteral("09:04"), kToday, QStringLiteral("18:00"), QStringLiteral("Before the last check"));
        c.add(kToday, QStringLiteral("08:00"), kToday, QStringLiteral("10:15"), QStringLiteral("Finish in the gap"));
        c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("18:00"), QStringLiteral("Done one"), {}, StateKey::Done);
        c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("10:00"), QStringLiteral("-- 10:00 --"), TypeKey::TimeMark);
        c.add(kToday, QStringLiteral("12:00"), kToday, QStringLiteral("18:00"), QStringLiteral("After"));
        c.frame->close();

        c.f.clock.set(kToday, QTime(11, 30, 20));
        c.start();
        c.tickAt(kToday, QTime(11, 30, 22));
        QCOMPARE(c.missedTexts(), (QStringList{"In the gap", "Finish in the gap", "|"}));
        QCOMPARE(c.f.view.missed[0][1].finish, true);
        QCOMPARE(c.frame->pad().lines().mid(0, 2),
                 (QStringList{"[10:15 11.03.26] Missed while away: Finish in the gap",
                              "[09:30 11.03.26] Missed while away: In the gap"}));
        QCOMPARE(c.balloonsWithText(QStringLiteral("2 reminders passed while VexilorPro was not running")),
                 QStringList{"Missed while away"});
        QCOMPARE(c.column(gap, "REMINDFLAG"), QStringLiteral("+"));
        QVERIFY(c.balloonsWithText(QStringLiteral("In the gap")).isEmpty());
        c.frame->close();

        c.f.clock.set(kToday, QTime(11, 40, 0));
        c.start();
        c.tickAt(kToday, QTime(11, 40, 2));
        QCOMPARE(c.f.view.missed.size(), std::size_t(1));
        c.tickAt(kToday, QTime(12, 0, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("After")).size(), 1);
    }

    // A sleep (or a stopped process, or the clock jumped forward) between two ticks: the
    // gap's tasks are reported as missed, not announced, and the current minute rings as
    // usual. A gap longer than seven days reports its last seven days only.
    void missedWhileAsleep()
    {
        ClockFixture c(QTime(10, 0, 0));
        c.tickAt(kToday, QTime(10, 0, 1));
        c.add(kToday, QStringLiteral("10:10"), kToday, QStringLiteral("18:00"), QStringLiteral("Slept through"));
        c.add(kToday, QStringLiteral("10:20"), kToday, QStringLiteral("18:00"), QStringLiteral("Now"));
        c.add(kToday.addDays(2), QStringLiteral("10:00"), kToday.addDays(2), QStringLiteral("18:00"), QStringLiteral("Two days on"));
        c.add(kToday.addDays(9), QStringLiteral("10:00"), kToday.addDays(9), QStringLiteral("18:00"), QStringLiteral("Nine days on"));
        c.tickAt(kToday, QTime(10, 20, 1));
        QCOMPARE(c.missedTexts(), (QStringList{"Slept through", "|"}));
        QVERIFY(c.balloonsWithText(QStringLiteral("Slept through")).isEmpty());
        QCOMPARE(c.balloonsWithText(QStringLiteral("Now")).size(), 1);

        c.tickAt(kToday.addDays(10), QTime(9, 0, 1));
        QCOMPARE(c.missedTexts(), (QStringList{"Slept through", "|", "Nine days on", "|"}));
    }

    // A reminder's notification offers Open, Snooze 10 min and Done: each a task command on
    // that task (Snooze and Done one undo step each), whether the list shows it or not.
    void notificationActions()
    {
        ClockFixture c(QTime(9, 59, 0));
        const qint64 task = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("10:05"), QStringLiteral("Call"));
        const qint64 reminder = c.add(kToday, QStringLiteral("10:00"), kToday, QStringLiteral("10:00"),
                                      QStringLiteral("Birthday"), TypeKey::Reminder);
        c.tickAt(kToday, QTime(10, 0, 1));
        QCOMPARE(c.column(task, "REMINDFLAG"), QStringLiteral("!"));
        for (const qint64 rowid : {task, reminder}) {
            c.notifier.invoke(rowid, NotificationAction::Snooze);
            QCOMPARE(c.column(rowid, "TIME"), QStringLiteral("10:10"));
            QCOMPARE(c.column(rowid, "REMINDFLAG"), QStringLiteral("+"));
            QVERIFY(c.column(rowid, "TIME2") >= QStringLiteral("10:10")); // the finish moved along
            QCOMPARE(c.frame->taskCommands().history().undoText(), QStringLiteral("Snooze 10 min"));
        }
        c.tickAt(kToday, QTime(10, 10, 1));
        QCOMPARE(c.balloonsWithText(QStringLiteral("Call")).size(), 2);
        c.notifier.invoke(task, NotificationAction::Done);
        QCOMPARE(c.column(task, "STATEKEY"), StateKey::Done);
        QCOMPARE(c.column(task, "PROCENT"), QStringLiteral("100"));
        QCOMPARE(c.sound.played.count(c.soundPath("done.wav")), 0); // no such file here: nothing played
        c.notifier.invoke(reminder, NotificationAction::Open);
        QCOMPARE(c.f.view.opened, QList<qint64>{reminder});
        QVERIFY(c.f.prompter.errors.isEmpty());
    }

    // The pad numbers the starts of a day, newest on top, and the first start of a new
    // day clears it; without its file there is no header and no count is written.
    void padCountsTheStartsOfADay()
    {
        ClockFixture c(QTime(8, 0));
        QVERIFY(!c.frame->pad().lines().join(QLatin1Char('|')).contains(QStringLiteral("...->")));
        QCOMPARE(c.f.iniValue(QStringLiteral("General"), QStringLiteral("runCount")), QStringLiteral("<missing>"));
        c.frame->close();
        QFile::remove(c.f.folder + QStringLiteral("msgpad.txt"));
        { QFile pad(c.f.folder + QStringLiteral("msgpad.txt")); QVERIFY(pad.open(QIODevice::WriteOnly)); }
        for (int start = 0; start < 3; ++start) {
            c.f.clock.set(kToday.addDays(1), QTime(9 + start, 5));
            c.start();
            c.frame->pad().addLine(QStringLiteral("typed in run %1").arg(start));
            c.frame->close();
        }
        const QStringList lines = MessagePad::readFile(c.f.folder + QStringLiteral("msgpad.txt"));
        QCOMPARE(lines, (QStringList{"typed in run 2", "...-> #2 [ 12.03.26 :: 11:05 ]",
                                     "typed in run 1", "...-> #1 [ 12.03.26 :: 10:05 ]",
                                     "typed in run 0", "...-> #0 [ 12.03.26 :: 09:05 ]"}));
        QCOMPARE(c.f.iniValue(QStringLiteral("General"), QStringLiteral("runCount")), QStringLiteral("2"));

        c.f.clock.set(kToday.addDays(2), QTime(8, 0));
        c.start();
        QCOMPARE(c.frame->pad().lines().filter(QStringLiteral("...->")), QStringList{"...-> #0 [ 13.03.26 :: 08:00 ]"});
        QVERIFY(c.frame->pad().lines().filter(QStringLiteral("typed")).isEmpty());
        QCOMPARE(c.f.iniValue(QStringLiteral("General"), QStringLiteral("runCount")), QStringLiteral("0"));
    }

    // A large pad file: the pad shows only its newest part (the file is newest first) and
    // says what it left out; every save writes the rest back below the pad's lines, byte for
    // byte, start after start, until the user clears the pad.
    void largePadFileKeepsWhatThePadDoesNotShow_data()
    {
        QTest::addColumn<QByteArray>("shown");  // the lines the pad takes
        QTest::addColumn<QByteArray>("older");  // what it leaves in the file

        QByteArray lines;
        for (int i = 0; i < MessagePad::kMaxLoadedLines + 1000; ++i)
            lines += "line " + QByteArray::number(i) + "\r\n";
        const qsizetype firstLeft = lines.indexOf("line " + QByteArray::number(MessagePad::kMaxLoadedLines) + "\r\n");
        QTest::newRow("more lines than the pad takes") << lines.left(firstLeft) << lines.mid(firstLeft);

        QByteArray wide; // lines of 1000 bytes: the byte limit comes first
        while (wide.size() < 2 * MessagePad::kMaxLoadedBytes)
            wide += QByteArray::number(wide.size() / 1000).leftJustified(998, 'y') + "\r\n";
        const qsizetype fitting = MessagePad::kMaxLoadedBytes / 1000 * 1000;
        QTest::newRow("more bytes than the pad takes") << wide.left(fitting) << wide.mid(fitting);

        // Older lines in the Cyrillic code page with LF ends stay exactly as they were.
        QTest::newRow("a long line ends what is shown")
            << QByteArray("newest\r\nnext\r\n")
            << "\xcf\xf0\xe8\xe2\xe5\xf2 " + QByteArray(100 * 1024, 'x') + "\nolder \xcf\xf0\xe8\n";
        QTest::newRow("a first line of 50 KB without a line end")
            << QByteArray() << QByteArray(50 * 1024, 'z');
    }
    void largePadFileKeepsWhatThePadDoesNotShow()
    {
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, older);
        FrameFixture f;
        f.writeIni("[General]\r\nlastLaunchDate=11.03.26\r\n");
        const QString path = f.folder + QStringLiteral("msgpad.txt");
        writeFile(path, shown + older);
        QStringList fileLines = QString::fromUtf8(shown).split(QStringLiteral("\r\n"));
        fileLines.removeLast(); // after the last line end
        const auto bytesOf = [](const QStringList &lines) {
            return lines.isEmpty() ? QByteArray() : (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        };

        for (int start = 1; start <= 2; ++start) {
            auto frame = f.start();
            const QStringList lines = frame->pad().lines();
            // The header of the start, the note, then the newest lines of the file: on the
            // first start exactly those of `shown`, later as many of the file's as fit.
            const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("^\\.\\.\\.-> #%1 .*").arg(start)));
            QVERIFY(header >= 0);
            const QStringList loaded = lines.mid(header + 2);
            if (start == 1)
                QCOMPARE(loaded, fileLines);
            QVERIFY(loaded.size() <= MessagePad::kMaxLoadedLines);
            QCOMPARE(loaded, fileLines.first(loaded.size()));
            const QString note = lines[header + 1];
            QVERIFY2(note.startsWith(QStringLiteral("msgpad.txt: ")) && note.contains(QStringLiteral("until the pad is cleared")),
                     qPrintable(note));
            frame->pad().addLine(QStringLiteral("typed in start %1").arg(start));
            frame->close();
            const QStringList saved = frame->pad().lines();
            QVERIFY(readFile(path) == bytesOf(saved) + bytesOf(fileLines.mid(loaded.size())) + older);
            fileLines = saved + fileLines.mid(loaded.size());
        }

        // Clearing the pad lets the older part go as well.
        auto frame = f.start();
        f.prompter.answer = true;
        frame->clearMessagePad();
        frame->pad().addLine(QStringLiteral("after clearing"));
        frame->close();
        QCOMPARE(MessagePad::readFile(path), frame->pad().lines());
        QVERIFY(!readFile(path).contains(older.right(20)));
    }

    // A save that cannot be completed leaves the pad's file whole, the part not loaded too.
    void failedPadSaveLeavesTheFile()
    {
        QByteArray lines;
        for (int i = 0; i < MessagePad::kMaxLoadedLines + 1000; ++i)
            lines += "line " + QByteArray::number(i) + "\r\n";
        FrameFixture f;
        f.writeIni("[General]\r\nlastLaunchDate=11.03.26\r\n");
        const QString path = f.folder + QStringLiteral("msgpad.txt");
        writeFile(path, lines);
        auto frame = f.start();
        {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            QVERIFY_THROWS_EXCEPTION(FileError, frame->pad().save(path));
        }
        QVERIFY(readFile(path) == lines);
    }

    // A pad file from the older program (CR LF, Cyrillic code page) is read as written.
    void padFileOfTheOlderProgram()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/msgpad.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xcf\xf0\xe8\xe2\xe5\xf2\r\nsecond\r\n");
        file.close();
        QCOMPARE(MessagePad::readFile(path), (QStringList{"Привет", "second"}));
        MessagePad::writeFile(path, {QStringLiteral("Пётр"), QString(), QStringLiteral("x")});
        QCOMPARE(MessagePad::readFile(path), (QStringList{"Пётр", "", "x"}));
    }

    void clearMessagePadAsksFirst()
    {
        ClockFixture c(QTime(8, 0), "[General]\r\niLanguage=2\r\n");
        c.frame->pad().addLine(QStringLiteral("keep me"));
        c.f.prompter.answer = false;
        c.frame->clearMessagePad();
        QCOMPARE(c.f.prompter.confirms, QStringList{"Вы действительно хотите очистить MessagePad?"});
        QVERIFY(c.frame->pad().lines().contains(QStringLiteral("keep me")));
        c.f.prompter.answer = true;
        c.frame->clearMessagePad();
        QVERIFY(c.frame->pad().lines().isEmpty());
    }

    // A program running over midnight prepares the new day once, at the first tick of it.
    void midnightPreparesTheDayOnce()
    {
        ClockFixture c(QTime(23, 59, 50));
        const QDate tomorrow = kToday.addDays(1);
        const QString marksOfTomorrow = QStringLiteral("DATE = '%1' and TYPEKEY = '         5'").arg(tomorrow.toString(Qt::ISODate));
        c.tickAt(kToday, QTime(23, 59, 58));
        QCOMPARE(c.count(marksOfTomorrow), 0);
        const int runs = c.frame->dailyRunsThisSession();
        c.tickAt(tomorrow, QTime(0, 0, 0));
        c.tickAt(tomorrow, QTime(0, 0, 2));
        c.tickAt(tomorrow, QTime(0, 1, 0));
        QCOMPARE(c.count(marksOfTomorrow), 1);
        QCOMPARE(c.frame->dailyRunsThisSession(), runs + 1);
        QCOMPARE(c.f.iniValue(QStringLiteral("General"), QStringLiteral("lastLaunchDate")), QStringLiteral("12.03.26"));
        QCOMPARE(c.count(QStringLiteral("TASK = 'Th 12.03.26'")), 1); // 12 March 2026 is a Thursday
    }

    // The first start of a day with every gate on: one date mark, the time marks, yesterday's
    // stateless task delayed and, with the other open tasks of the last three days, moved to
    // today. A second start that day changes nothing.
    void firstStartOfADay()
    {
        const QByteArray gates = "[General]\r\nfInsertTimeMarks=1\r\nfMuteExpiredTasks=1\r\nfShiftMutedTasks=1\r\n"
                                 "lastLaunchDate=10.03.26\r\n";
        ClockFixture c(QTime(8, 0), "[General]\r\nlastLaunchDate=11.03.26\r\n");
        c.add(kToday.addDays(-1), QStringLiteral("10:00"), kToday.addDays(-1), QStringLiteral("10:00"), QStringLiteral("forgotten"));
        c.add(kToday.addDays(-2), QStringLiteral("10:00"), kToday.addDays(-2), QStringLiteral("10:00"), QStringLiteral("muted"),
              {}, StateKey::Mute);
        c.add(kToday.addDays(-4), QStringLiteral("10:00"), kToday.addDays(-4), QStringLiteral("10:00"), QStringLiteral("too old"),
              {}, StateKey::Mute);
        c.frame->close();
        c.f.writeIni(gates);
        c.start();
        const QString today = QStringLiteral("DATE = '%1'").arg(kToday.toString(Qt::ISODate));
        QCOMPARE(c.count(today + QStringLiteral(" and TYPEKEY = '         5'")), 1);
        QCOMPARE(c.count(today + QStringLiteral(" and TYPEKEY = '         6'")), 11); // 08:00 .. 18:00
        QCOMPARE(c.count(today + QStringLiteral(" and TASK = 'forgotten' and STATEKEY = '         5'")), 1);
        QCOMPARE(c.count(today + QStringLiteral(" and TASK = 'muted'")), 1);
        QCOMPARE(c.count(QStringLiteral("TASK = 'too old' and DATE = '2026-03-07'")), 1);
        const int rows = c.count(QStringLiteral("1"));

        c.frame->close();
        c.start();
        QCOMPARE(c.count(QStringLiteral("1")), rows);
        QCOMPARE(c.frame->dailyRunsThisSession(), 0);
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
