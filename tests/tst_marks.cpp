/*
 * Tests that the day mark and the time marks are inserted with the expected text, type keys, dates
 * and times, that rows already on the day block them, and that they undo and redo as commands.
 * MarksFixture opens the store, loads every task and builds a TaskCommands over that store.
 * markDay runs the two inserts as two separate commands. Each insert reads the store's active
 * range and leaves it at a fixed date the tests check, so every test sets the range again before
 * each insert.
 */
#include "storefixture.h"

#include "app/settings.h"
#include "store/refkey.h"
#include "taskops/marks.h"
#include "taskops/taskcommands.h"

#include <QTest>

namespace {

struct MarksFixture : StoreFixture
{
    MarksFixture()
    {
        QVERIFY(open());
        openAllTasks();
        // Built only after the store is open, since the commands work on that store.
        commands = std::make_unique<TaskCommands>(*store);
    }
    std::vector<StoredTask> rowsOfType(const QString &typeKey)
    {
        // Ordering by date and time lets tests index rows in hour order, e.g. 08:00 before 09:00.
        return store->selectRows(QStringLiteral("select * from tasks where typekey = ? order by date, time"),
                                 {typeKey});
    }
    void addRow(const QDate &date, const QString &time, const QString &typeKey)
    {
        store->runStatement(QStringLiteral("insert into tasks (DATE, DATE2, TIME, TIME2, TASK, TYPEKEY) "
                                           "values (?, ?, ?, ?, 'by hand', ?)"),
                            {date, date, time, time, typeKey});
        // Reloads the tasks so counts taken through tasksQ() include the hand-made row.
        openAllTasks();
    }
    // The daily first run's two steps, each an undoable command, on the given day.
    void markDay(const QDate &day, int language, const std::array<bool, 24> &hours)
    {
        const TaskContext context{{}, list().bookmark(), day, day.addDays(1)};
        // Set again before each command because the insert run before it has reset the range.
        store->activeRange().set(day, day.addDays(1));
        commands->run(QStringLiteral("Day Mark"), context, [language](TaskStore &s, const TaskContext &) {
            insertDayMark(s, language);
            // An empty SelectionAfter, so neither command asks for a selection afterwards.
            return SelectionAfter{};
        });
        store->activeRange().set(day, day.addDays(1));
        commands->run(QStringLiteral("Time Marks"), context, [&hours](TaskStore &s, const TaskContext &) {
            insertTimeMarks(s, hours);
            return SelectionAfter{};
        });
    }
    std::unique_ptr<TaskCommands> commands;
};

std::array<bool, 24> onlyHours(std::initializer_list<int> hours)
{
    // Each index is an hour of the day; onlyHours({8, 9}) switches on only on[8] and on[9].
    std::array<bool, 24> on{};
    for (const int h : hours)
        on[std::size_t(h)] = true;
    return on;
}

const QDate Monday(2004, 3, 15);

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void weekdayAbbreviations_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en Monday") << Monday << 0 << "Mo";
        QTest::newRow("en Saturday") << QDate(2004, 3, 20) << 0 << "Sa";
        QTest::newRow("en Sunday") << QDate(2004, 3, 21) << 0 << "Su";
        QTest::newRow("ru Monday") << Monday << 1 << "Пн";
        QTest::newRow("ru Wednesday") << QDate(2004, 3, 17) << 1 << "Ср";
        QTest::newRow("ru Sunday") << QDate(2004, 3, 14) << 1 << "Вс";
        QTest::newRow("mk Monday") << Monday << 2 << "Пн";
        QTest::newRow("mk Friday") << QDate(2004, 3, 19) << 2 << "Пт";
        // Languages 0, 1 and 2 have names; any other number, such as 7, yields an empty string.
        QTest::newRow("unknown language has none") << QDate(2004, 3, 18) << 7 << "";
    }
    void weekdayAbbreviations()
    {
        QFETCH(QDate, day);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QCOMPARE(weekdayAbbreviation(day, language), expected);
    }

    // The day mark takes the range as it was before the insert hooks reset it.
    void dayMarkRow_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << 0 << "Mo 15.03.04";
        QTest::newRow("Russian") << 1 << "Пн 15.03.04";
        QTest::newRow("Macedonian") << 2 << "Пн 15.03.04";
    }
    // With the range 15 to 18 March, the mark's text is the weekday abbreviation plus the start as
    // dd.MM.yy. Its dates span the whole range, and its type key, padded to ten characters, is
    // TypeKey::DateMark.
    void dayMarkRow()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        MarksFixture f;
        f.store->activeRange().set(Monday, QDate(2004, 3, 18));
        QVERIFY(insertDayMark(*f.store, language));
        const auto rows = f.rowsOfType(TypeKey::DateMark);
        QCOMPARE(rows.size(), std::size_t(1));
        const TaskRecord &mark = rows[0].record;
        QCOMPARE(mark.task, text);
        QCOMPARE(mark.date, Monday);
        QCOMPARE(mark.date2, QDate(2004, 3, 18));
        QCOMPARE(mark.time, QStringLiteral("00:00"));
        QCOMPARE(mark.time2, QStringLiteral("14:30")); // the insert hook's current time
        QCOMPARE(mark.typeKey, QStringLiteral("         5"));
        QCOMPARE(f.store->activeRange().start(), QDate(2026, 3, 11));
    }

    // Each switched-on hour gives one reminder row on the range's first day only, with the hour as
    // both start and end time. The range is reset afterwards, to 11 to 12 March 2026.
    void timeMarksOfTheHoursSwitchedOn()
    {
        MarksFixture f;
        f.store->activeRange().set(Monday, QDate(2004, 3, 18));
        QCOMPARE(insertTimeMarks(*f.store, onlyHours({8, 9})), 2);
        const auto rows = f.rowsOfType(TypeKey::TimeMark);
        QCOMPARE(rows.size(), std::size_t(2));
        const QStringList hours{QStringLiteral("08:00"), QStringLiteral("09:00")};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TaskRecord &mark = rows[i].record;
            QCOMPARE(mark.task, QStringLiteral("-- %1 --").arg(hours[int(i)]));
            QCOMPARE(mark.typeKey, QStringLiteral("         6"));
            QCOMPARE(mark.date, Monday);
            QCOMPARE(mark.date2, Monday);
            QCOMPARE(mark.time, hours[int(i)]);
            QCOMPARE(mark.time2, hours[int(i)]);
            QCOMPARE(mark.remindFlag, QStringLiteral("!"));
        }
        QCOMPARE(f.store->pendingTime(), QString());
        QCOMPARE(f.store->activeRange().start(), QDate(2026, 3, 11));
        QCOMPARE(f.store->activeRange().end(), QDate(2026, 3, 12));
    }

    void hoursAtTheEndsOfTheDay()
    {
        MarksFixture f;
        f.store->activeRange().set(Monday, Monday);
        // Hours 0 and 23 are the first and last indexes of the array; with no hour on, nothing is
        // made and the count is 0.
        QCOMPARE(insertTimeMarks(*f.store, onlyHours({0, 23})), 2);
        const auto rows = f.rowsOfType(TypeKey::TimeMark);
        QCOMPARE(rows[0].record.task, QStringLiteral("-- 00:00 --"));
        QCOMPARE(rows[1].record.task, QStringLiteral("-- 23:00 --"));
        QCOMPARE(insertTimeMarks(*f.store, onlyHours({})), 0);
    }

    void firstRunTwiceMarksTheDayOnce()
    {
        MarksFixture f;
        // The default hours are 08 to 18, so 11 time marks plus one day mark make the 12 tasks.
        const std::array<bool, 24> hours = Settings().fTimeMark; // 08 to 18
        f.markDay(Monday, 0, hours);
        f.markDay(Monday, 0, hours);
        QCOMPARE(f.rowsOfType(TypeKey::DateMark).size(), std::size_t(1));
        QCOMPARE(f.rowsOfType(TypeKey::TimeMark).size(), std::size_t(11));
        QCOMPARE(f.store->tasksQ().count(), 12);
        // The second run made nothing, so it left no undo step.
        QCOMPARE(f.commands->history().count(), 2);
    }

    // What already on the day keeps a mark from being made, and what does not.
    void existingRows_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<bool>("dayMarkMade");
        QTest::addColumn<int>("timeMarksMade");
        // Any time mark already on the day blocks all three time marks. Only a day-mark-typed row
        // at 00:00 on the same day blocks the day mark; another time, day or type does not.
        QTest::newRow("nothing") << QDate() << "" << "" << true << 3;
        QTest::newRow("hand-made 12:00 time mark") << Monday << "12:00" << TypeKey::TimeMark << true << 0;
        QTest::newRow("time mark of another day") << Monday.addDays(1) << "12:00" << TypeKey::TimeMark << true << 3;
        QTest::newRow("day mark") << Monday << "00:00" << TypeKey::DateMark << false << 3;
        QTest::newRow("day mark type at 09:00") << Monday << "09:00" << TypeKey::DateMark << true << 3;
        QTest::newRow("day mark of another day") << Monday.addDays(-1) << "00:00" << TypeKey::DateMark << true << 3;
        QTest::newRow("other type at 00:00") << Monday << "00:00" << TypeKey::Reminder << true << 3;
    }
    void existingRows()
    {
        QFETCH(QDate, date);
        QFETCH(QString, time);
        QFETCH(QString, typeKey);
        QFETCH(bool, dayMarkMade);
        QFETCH(int, timeMarksMade);
        MarksFixture f;
        // The invalid date of the "nothing" row means no row is added.
        if (date.isValid())
            f.addRow(date, time, typeKey);
        f.store->activeRange().set(Monday, Monday);
        QCOMPARE(insertDayMark(*f.store, 0), dayMarkMade);
        // The day mark insert reset the range, so it is set to Monday again before the time marks.
        f.store->activeRange().set(Monday, Monday);
        QCOMPARE(insertTimeMarks(*f.store, onlyHours({7, 12, 13})), timeMarksMade);
        QCOMPARE(f.store->activeRange().start(), QDate(2026, 3, 11)); // made or not
    }

    void undoRemovesTheMarks()
    {
        MarksFixture f;
        // This row has an empty type key and stays through both undos, so the count falls to 1 and
        // not 0.
        f.addRow(QDate(2004, 3, 1), QStringLiteral("10:00"), QString());
        f.markDay(Monday, 1, onlyHours({8, 9}));
        QCOMPARE(f.store->tasksQ().count(), 4);
        // Undo runs newest first, so the time marks go before the day mark.
        QCOMPARE(f.commands->history().undoText(), QStringLiteral("Time Marks"));
        f.commands->undo();
        QCOMPARE(f.rowsOfType(TypeKey::TimeMark).size(), std::size_t(0));
        QCOMPARE(f.rowsOfType(TypeKey::DateMark).size(), std::size_t(1));
        f.commands->undo();
        QCOMPARE(f.rowsOfType(TypeKey::DateMark).size(), std::size_t(0));
        QCOMPARE(f.store->tasksQ().count(), 1);
        // Redo brings back the day mark with the Russian text of language 1.
        f.commands->redo();
        QCOMPARE(f.rowsOfType(TypeKey::DateMark)[0].record.task, QStringLiteral("Пн 15.03.04"));
    }
};

// Runs the tests without a GUI application, since only the store and commands are used.
QTEST_GUILESS_MAIN(TestMarks)
#include "tst_marks.moc"
