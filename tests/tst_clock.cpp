#include "framefixture.h"
#include "platformfakes.h"

#include "clock/reminderclock.h"
#include "store/dmydate.h"
#include "store/refkey.h"

#include <QDir>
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
    // Each chime once in its minute, as a balloon with its sound and no pad line.
    void chimes()
    {
        QFETCH(QTime, time);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, sound);
        ClockFixture c(QTime(11, 50));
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
        QCOMPARE(c.count(QStringLiteral("TASK = 'We 12.03.26' or TASK = 'Th 12.03.26'")), 1);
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
