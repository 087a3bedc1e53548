/*
 * Tests the daily calendar and contacts analysis, which turns notebook events and contact days
 * into reminder rows of the task table. AnalysisFixture opens a store on a temporary folder with
 * the task list open on all tasks, keeps two notebook trees in memory that addEvent and addContact
 * fill, and runs each analysis inside one TaskCommands step after moving the fake clock and the
 * active range to the day under test. Tests read the rows back in rowid order and compare their
 * texts, times, flags and dates. daysWithReminders sweeps a span of days and checks, day by day,
 * each report's count against the rows that run added.
 */
#include "storefixture.h"

#include "analysis/dailyanalysis.h"
#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/nodetree.h"
#include "store/refkey.h"
#include "taskops/taskcommands.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Event type numbers as CalendarNode::type holds them; the tests pass them as plain ints, and 8
// serves as a type outside this set.
enum EventType { None = 0, Group = 1, DailyWeekly = 2, Monthly = 3, Yearly = 4, Once = 5,
                 LastMonthDay = 6, FirstMonthDay = 7 };
// Weekday bits for CalendarNode::weekdays, Monday the lowest, so 127 sets all seven days and 0
// sets none.
enum Weekday : quint8 { Mon = 1, Tue = 2, Wed = 4, Thu = 8, Fri = 16, Sat = 32, Sun = 64 };

// 15 March 2004 is a Monday; the weekly rows reach other weekdays from it, +4 being Friday the
// 19th and +6 Sunday the 21st.
const QDate Monday(2004, 3, 15);

// A node of tree: the last top-level node, or the last child of parent.
TreeNode *addNode(NodeTree &tree, TreeNode *parent)
{
    // AddNodeTo places the new node relative to the focused node, so the parent (or null for top
    // level) is focused first; its second argument is 3 under a parent and 0 at top level.
    tree.setFocusedNode(parent);
    return AddNodeTo(tree, parent ? 3 : 0);
}

// Fills the new node's CalendarNode payload. The date is text of the form dd.MM.yy or dd.MM.yyyy,
// read by the analysis; the note gets a text that no expected reminder contains, so a reminder
// that carried the note would fail the comparisons.
TreeNode *addEvent(NodeTree &calendar, int type, const QString &date, const QString &time,
                   const QString &text, quint8 weekdays = 0, TreeNode *parent = nullptr)
{
    TreeNode *node = addNode(calendar, parent);
    auto *event = node->payloadAs<CalendarNode>();
    event->type = type;
    event->eventDate = date;
    event->eventTime = time;
    event->event = text;
    event->weekdays = weekdays;
    event->note = QStringLiteral("notes play no part");
    return node;
}

// Fills a ContactNode; any of the three days may be empty. type defaults to 1, and
// contactsInTreeOrder passes 2, 3 and 4.
TreeNode *addContact(NodeTree &contacts, const QString &official, const QString &birthday,
                     const QString &nameDay = {}, const QString &specialDay = {}, int type = 1,
                     TreeNode *parent = nullptr)
{
    TreeNode *node = addNode(contacts, parent);
    auto *contact = node->payloadAs<ContactNode>();
    contact->official = official;
    contact->birthday = birthday;
    contact->nameDay = nameDay;
    contact->specialDay = specialDay;
    contact->type = type;
    return node;
}

// A store on a temporary folder with the task list open, and the two notebooks in memory.
// Each analysis runs as the frame runs it: on a day whose ActiveRange the first run has set,
// as one task command.
struct AnalysisFixture : StoreFixture
{
    AnalysisFixture()
    {
        // QVERIFY returns from the constructor on failure, leaving commands null; the list can
        // only be opened on a store that opened.
        QVERIFY(open());
        openAllTasks();
        commands = std::make_unique<TaskCommands>(*store);
    }

    AnalysisReport run(const QDate &day, const std::function<AnalysisReport(TaskStore &)> &analysis)
    {
        // Only the date moves; the time set earlier stays, so a test that set 09:17:40 gets that
        // minute in its contact reminders.
        clock.set(day, clock.now().time());
        // The active range is one day long, from day up to the next day.
        store->activeRange().set(day, day.addDays(1));
        AnalysisReport report;
        // Running the analysis as one named command makes all its rows a single undoable step, as
        // calendarWorkedExample undoes; the report is captured by reference and the empty
        // SelectionAfter asks for no new selection.
        commands->run(QStringLiteral("Analysis"), {}, [&](TaskStore &s, const TaskContext &) {
            report = analysis(s);
            return SelectionAfter{};
        });
        return report;
    }
    AnalysisReport runCalendar(const QDate &day)
    {
        return run(day, [this](TaskStore &s) { return analyzeCalendar(s, calendar); });
    }
    AnalysisReport runContacts(const QDate &day, int language = 0)
    {
        return run(day, [this, language](TaskStore &s) { return analyzeContacts(s, contacts, language); });
    }

    // Every task in the order it was inserted.
    std::vector<StoredTask> allRows() { return store->selectRows(QStringLiteral("select * from tasks order by rowid")); }
    // Task texts in insertion order, which is the order the analysis wrote them.
    QStringList texts()
    {
        QStringList t;
        for (const StoredTask &row : allRows())
            t << row.record.task;
        return t;
    }
    // Filters on the row's date, which is the day of the run and not the event's own date.
    QStringList textsOn(const QDate &day)
    {
        QStringList t;
        for (const StoredTask &row : allRows())
            if (row.record.date == day)
                t << row.record.task;
        return t;
    }

    // The days from first to last on which the analysis inserted reminders; each run's
    // count must be what it wrote into the table.
    QList<QDate> daysWithReminders(const QDate &first, const QDate &last,
                                   const std::function<AnalysisReport(AnalysisFixture &, const QDate &)> &analyse)
    {
        QList<QDate> days;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            // The count is a difference of unsigned sizes, so it holds only while an analysis adds
            // rows and never removes any.
            const std::size_t before = allRows().size();
            const AnalysisReport report = analyse(*this, day);
            const std::size_t made = allRows().size() - before;
            const QByteArray counted = QStringLiteral("%1: the report says %2 reminders, the table got %3")
                                           .arg(day.toString(Qt::ISODate)).arg(report.reminders).arg(made).toUtf8();
            // qVerify is called directly so that the failure message names the day and both
            // counts; on failure the empty list returned also fails the caller's comparison.
            if (!QTest::qVerify(std::size_t(report.reminders) == made, "report.reminders == made",
                                counted.constData(), __FILE__, __LINE__))
                return {};
            // A day counts once however many reminders it got.
            if (made > 0)
                days << day;
        }
        return days;
    }
    QList<QDate> calendarDays(const QDate &first, const QDate &last)
    {
        return daysWithReminders(first, last, [](AnalysisFixture &f, const QDate &d) { return f.runCalendar(d); });
    }
    QList<QDate> contactDays(const QDate &first, const QDate &last)
    {
        return daysWithReminders(first, last, [](AnalysisFixture &f, const QDate &d) { return f.runContacts(d); });
    }

    // Both notebooks live only in memory; the analysis is handed them directly rather than reading
    // them from the store.
    NodeTree calendar{NotebookKind::Calendar};
    NodeTree contacts{NotebookKind::Contact};
    std::unique_ptr<TaskCommands> commands;
};

// Lets an expected date list be written as a brace list inside QCOMPARE.
QList<QDate> datesOf(std::initializer_list<QDate> dates) { return QList<QDate>(dates); }

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // Rows for matchDayWindow. Read together, the Around rows match an event day from yesterday to
    // three days ahead: 1 January matches on 29 December (today+3), 31 December (today+1) and 2
    // January (yesterday), but not on 28 December (today+4) or 3 January (two days back).
    void dayWindow_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("window");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("match");
        // Enum values go into the table as ints and are cast back in dayWindow.
        const int day = int(DayPattern::Day), dayMonth = int(DayPattern::DayMonth),
                  full = int(DayPattern::DayMonthYear);
        const int today = int(DayWindow::Today), tomorrow = int(DayWindow::Tomorrow),
                  around = int(DayWindow::Around);
        // With DayMonth the year 1960 plays no part; only day and month are compared.
        const QDate newYear(1960, 1, 1);
        QTest::newRow("1 Jan on 28 Dec") << dayMonth << around << newYear << QDate(2025, 12, 28) << false;
        QTest::newRow("1 Jan on 29 Dec") << dayMonth << around << newYear << QDate(2025, 12, 29) << true;
        QTest::newRow("1 Jan on 31 Dec") << dayMonth << around << newYear << QDate(2025, 12, 31) << true;
        QTest::newRow("1 Jan on 2 Jan") << dayMonth << around << newYear << QDate(2026, 1, 2) << true;
        QTest::newRow("1 Jan on 3 Jan") << dayMonth << around << newYear << QDate(2026, 1, 3) << false;
        // Day only: the 15th is today+2 on 13 May whatever the month, while DayMonth also needs
        // March.
        QTest::newRow("day only: 15 Mar on 13 May") << day << around << QDate(2004, 3, 15) << QDate(2004, 5, 13) << true;
        QTest::newRow("day and month: 15 Mar on 13 May") << dayMonth << around << QDate(2004, 3, 15) << QDate(2004, 5, 13) << false;
        // A full date matches only in its own year: 15 March 2004 is tomorrow on 14 March 2004 but
        // not on 14 March 2005.
        QTest::newRow("full date, other year") << full << around << QDate(2004, 3, 15) << QDate(2005, 3, 14) << false;
        QTest::newRow("full date, same year") << full << around << QDate(2004, 3, 15) << QDate(2004, 3, 14) << true;
        // The Today window takes the day itself only: the 1st does not match on 31 March but does
        // on 1 April.
        QTest::newRow("today window is today only") << day << today << QDate(2003, 1, 1) << QDate(2004, 3, 31) << false;
        QTest::newRow("today window, 1st") << day << today << QDate(2003, 1, 1) << QDate(2004, 4, 1) << true;
        // The Tomorrow window: 29 February 2004 is the day before the 1st, so it matches, and the
        // 1st itself does not.
        QTest::newRow("tomorrow window, last day") << day << tomorrow << QDate(2003, 1, 1) << QDate(2004, 2, 29) << true;
        QTest::newRow("tomorrow window, 1st itself") << day << tomorrow << QDate(2003, 1, 1) << QDate(2004, 3, 1) << false;
        // On 1 April the 31st was yesterday and matches; 1 May follows 30 April, which has no
        // 31st, and 28 April would need a day that April lacks.
        QTest::newRow("31st on 1 Apr, after 31 Mar") << day << around << QDate(2004, 1, 31) << QDate(2004, 4, 1) << true;
        QTest::newRow("31st not on 1 May, after 30 Apr") << day << around << QDate(2004, 1, 31) << QDate(2004, 5, 1) << false;
        QTest::newRow("31st not in April") << day << around << QDate(2004, 1, 31) << QDate(2004, 4, 28) << false;
        // A null QDate never matches.
        QTest::newRow("invalid date") << day << around << QDate() << QDate(2004, 3, 1) << false;
    }
    void dayWindow()
    {
        QFETCH(int, pattern);
        QFETCH(int, window);
        QFETCH(QDate, date);
        QFETCH(QDate, today);
        QFETCH(bool, match);
        QCOMPARE(matchDayWindow(DayPattern(pattern), DayWindow(window), date, today), match);
    }

    // One event on one day: the reminder text it gives, or none.
    void calendarEvent_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weekdays");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected"); // empty: no reminder
        // Weekly events go by their weekday bits, yet the empty and blank date rows show that they
        // still need some date text to give a reminder.
        const QString any = QStringLiteral("01.06.99");
        QTest::newRow("weekly Mon+Fri on Monday") << int(DailyWeekly) << any << int(Mon | Fri) << Monday
                                                  << "[ 15.03.04 :: 09:00 ] Gym";
        QTest::newRow("weekly Mon+Fri on Friday") << int(DailyWeekly) << any << int(Mon | Fri) << Monday.addDays(4)
                                                  << "[ 19.03.04 :: 09:00 ] Gym";
        QTest::newRow("weekly Mon+Fri on Tuesday") << int(DailyWeekly) << any << int(Mon | Fri) << Monday.addDays(1) << "";
        QTest::newRow("weekly Mon+Fri on Sunday") << int(DailyWeekly) << any << int(Mon | Fri) << Monday.addDays(6) << "";
        QTest::newRow("weekly Sunday bit on Sunday") << int(DailyWeekly) << any << int(Sun) << Monday.addDays(6)
                                                     << "[ 21.03.04 :: 09:00 ] Gym";
        QTest::newRow("weekly no bits") << int(DailyWeekly) << any << 0 << Monday << "";
        QTest::newRow("weekly every day, empty date") << int(DailyWeekly) << "" << 127 << Monday << "";
        QTest::newRow("weekly, blank date") << int(DailyWeekly) << "        " << 127 << Monday << "";
        QTest::newRow("monthly, empty date") << int(Monthly) << "" << 0 << Monday << "";
        // Monthly, analysed on Monday the 15th: the 14th is yesterday and the 18th today+3, both
        // inside the window; the 19th, today+4, is out. The reminder keeps the event's own date
        // text.
        QTest::newRow("monthly yesterday") << int(Monthly) << "14.01.99" << 0 << Monday << "[ 14.01.99 :: 09:00 ] Gym";
        QTest::newRow("monthly in 3 days") << int(Monthly) << "18.01.99" << 0 << Monday << "[ 18.01.99 :: 09:00 ] Gym";
        QTest::newRow("monthly in 4 days") << int(Monthly) << "19.01.99" << 0 << Monday << "";
        QTest::newRow("yearly, other month") << int(Yearly) << "15.04.99" << 0 << Monday << "";
        QTest::newRow("yearly, its day") << int(Yearly) << "15.03.99" << 0 << Monday << "[ 15.03.99 :: 09:00 ] Gym";
        // Once needs the same year: 2005 never matches in 2004, while 16.03.2004 with a four-digit
        // year is tomorrow.
        QTest::newRow("once, other year") << int(Once) << "15.03.05" << 0 << Monday << "";
        QTest::newRow("once, four-digit year") << int(Once) << "16.03.2004" << 0 << Monday << "[ 16.03.2004 :: 09:00 ] Gym";
        // None and Group types give no reminder even on today's date with every weekday bit set.
        QTest::newRow("none, today's date") << int(None) << "15.03.04" << 127 << Monday << "";
        QTest::newRow("group, today's date") << int(Group) << "15.03.04" << 127 << Monday << "";
        QTest::newRow("unknown type") << 8 << "15.03.04" << 127 << Monday << "";
    }
    void calendarEvent()
    {
        QFETCH(int, type);
        QFETCH(QString, date);
        QFETCH(int, weekdays);
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        AnalysisFixture f;
        // Each row's event is at 09:00 and named Gym, so only type, date and weekdays vary.
        addEvent(f.calendar, type, date, QStringLiteral("09:00"), QStringLiteral("Gym"), quint8(weekdays));
        const AnalysisReport report = f.runCalendar(today);
        // One event makes at most one reminder, or none.
        QCOMPARE(f.texts(), expected.isEmpty() ? QStringList() : QStringList{expected});
        QCOMPARE(report.reminders, int(f.texts().size()));
        QCOMPARE(report.skippedDates, 0);
        QVERIFY(report.messages.isEmpty());
    }

    // Pay rent, monthly on the 15th, analysed on 13 May: the 15th is today + 2.
    void calendarWorkedExample()
    {
        AnalysisFixture f;
        // The clock's time is set before the run, yet the reminder's times come from the event's
        // 10:00, not from 07:41.
        f.clock.set(QDate(2004, 5, 13), QTime(7, 41, 12));
        addEvent(f.calendar, Monthly, QStringLiteral("15.03.04"), QStringLiteral("10:00"), QStringLiteral("Pay rent"));
        // 15 March is monthly on the 15th; on 13 May the 15th is today+2, inside the window.
        QCOMPARE(f.runCalendar(QDate(2004, 5, 13)).reminders, 1);
        const auto rows = f.allRows();
        QCOMPARE(rows.size(), std::size_t(1));
        const TaskRecord &r = rows[0].record;
        // The reminder text is the event date and time in brackets, then the event text; typeKey
        // is 1 right-aligned in ten characters, date is the day of the run and date2 the day
        // after.
        QCOMPARE(r.task, QStringLiteral("[ 15.03.04 :: 10:00 ] Pay rent"));
        QCOMPARE(r.time, QStringLiteral("10:00"));
        QCOMPARE(r.time2, QStringLiteral("10:00"));
        QCOMPARE(r.typeKey, QStringLiteral("         1"));
        QCOMPARE(r.remindFlag, QStringLiteral("+"));
        QCOMPARE(r.date, QDate(2004, 5, 13));
        QCOMPARE(r.date2, QDate(2004, 5, 14));
        // No pending time and a list in browse show the insert was finished, not left open.
        QVERIFY(f.store->pendingTime().isEmpty());
        QVERIFY(!f.list().isEditing());
        // One undoable step takes it back.
        QVERIFY(f.commands->history().canUndo());
        // Undo of the one command removes the row again.
        f.commands->undo();
        QVERIFY(f.allRows().empty());
    }

    void emptyEventTimeTakesTheTimeOfTheAnalysis()
    {
        AnalysisFixture f;
        // Seconds are set so that the check below shows they are dropped: 08:05:59 becomes 08:05.
        f.clock.set(Monday, QTime(8, 5, 59));
        addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QString(), QStringLiteral("Dentist"));
        f.runCalendar(Monday);
        const auto rows = f.allRows();
        QCOMPARE(rows.size(), std::size_t(1));
        // An empty event time leaves the bracket with nothing between the two colons and the
        // closing bracket, and a blank TIME, while TIME2 takes the clock minute.
        QCOMPARE(rows[0].record.task, QStringLiteral("[ 15.03.04 ::  ] Dentist"));
        QCOMPARE(rows[0].record.time.trimmed(), QString());
        QCOMPARE(rows[0].record.time2, QStringLiteral("08:05"));
        QCOMPARE(rows[0].record.remindFlag, QStringLiteral("+"));
    }

    // A monthly event on the 31st: the 28th to the 31st of the 31-day months, and the 1st
    // of the month after each.
    void monthlyOnThe31st()
    {
        AnalysisFixture f;
        addEvent(f.calendar, Monthly, QStringLiteral("31.01.04"), QStringLiteral("12:00"), QStringLiteral("Report"));
        QList<QDate> expected;
        // The 28th to the 31st are today+3 down to the event day itself, and the 1st follows a
        // 31st; in a 30-day month, or in February 2004, nothing matches. The 1 January start
        // counts because December 2003 has 31 days.
        for (QDate day(2004, 1, 1); day <= QDate(2004, 12, 31); day = day.addDays(1)) {
            const bool longMonth = day.daysInMonth() == 31;
            const bool afterLongMonth = day.addMonths(-1).daysInMonth() == 31;
            if ((longMonth && day.day() >= 28) || (day.day() == 1 && afterLongMonth))
                expected << day;
        }
        QCOMPARE(f.calendarDays(QDate(2004, 1, 1), QDate(2004, 12, 31)), expected);
        // The reminder carries the event's own date, whatever the month.
        QCOMPARE(f.textsOn(QDate(2004, 4, 1)), QStringList{"[ 31.01.04 :: 12:00 ] Report"});
        QVERIFY(f.textsOn(QDate(2004, 5, 1)).isEmpty());
        QVERIFY(f.textsOn(QDate(2004, 4, 28)).isEmpty());
    }

    void yearlyOn29February()
    {
        AnalysisFixture f;
        addEvent(f.calendar, Yearly, QStringLiteral("29.02.04"), QStringLiteral("08:00"), QStringLiteral("Leap"));
        // In 2004 the window runs from 26 February (today+3) to 1 March (yesterday was the 29th);
        // 2005 has no 29 February, so no day matches and nothing moves to the 28th or the 1st; in
        // 2008 the 26th is today+3 again.
        QCOMPARE(f.calendarDays(QDate(2004, 2, 15), QDate(2004, 3, 15)),
                 datesOf({QDate(2004, 2, 26), QDate(2004, 2, 27), QDate(2004, 2, 28), QDate(2004, 2, 29),
                          QDate(2004, 3, 1)}));
        QCOMPARE(f.calendarDays(QDate(2005, 2, 15), QDate(2005, 3, 15)), QList<QDate>());
        QCOMPARE(f.calendarDays(QDate(2008, 2, 26), QDate(2008, 2, 26)), datesOf({QDate(2008, 2, 26)}));
    }

    void onceOnlyAroundItsDate()
    {
        AnalysisFixture f;
        addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("10:30"), QStringLiteral("Exam"));
        // Once matches from three days ahead to the day after, 12 to 16 March 2004, and never in
        // another year.
        QCOMPARE(f.calendarDays(QDate(2004, 3, 1), QDate(2004, 3, 31)),
                 datesOf({QDate(2004, 3, 12), QDate(2004, 3, 13), QDate(2004, 3, 14), QDate(2004, 3, 15),
                          QDate(2004, 3, 16)}));
        QCOMPARE(f.calendarDays(QDate(2005, 3, 10), QDate(2005, 3, 20)), QList<QDate>());
        QCOMPARE(f.textsOn(QDate(2004, 3, 12)), QStringList{"[ 15.03.04 :: 10:30 ] Exam"});
    }

    void lastAndFirstMonthDay()
    {
        AnalysisFixture f;
        // The event's date plays no part: every month's last day gets one, 29 February in 2004 and
        // 28 February in 2005, and the text shows the day analysed.
        addEvent(f.calendar, LastMonthDay, QStringLiteral("01.01.03"), QStringLiteral("18:00"), QStringLiteral("Close"));
        QList<QDate> lastDays;
        for (int month = 1; month <= 12; ++month)
            lastDays << QDate(2004, month, QDate(2004, month, 1).daysInMonth());
        QCOMPARE(f.calendarDays(QDate(2004, 1, 1), QDate(2004, 12, 31)), lastDays);
        QCOMPARE(f.calendarDays(QDate(2005, 2, 27), QDate(2005, 3, 1)), datesOf({QDate(2005, 2, 28)}));
        QCOMPARE(f.textsOn(QDate(2004, 2, 29)), QStringList{"[ 29.02.04 :: 18:00 ] Close"});

        // A second fixture so the first month day event has a calendar of its own.
        AnalysisFixture g;
        addEvent(g.calendar, FirstMonthDay, QStringLiteral("20.07.10"), QStringLiteral("07:00"), QStringLiteral("Open"));
        QList<QDate> firstDays;
        for (int month = 1; month <= 12; ++month)
            firstDays << QDate(2004, month, 1);
        QCOMPARE(g.calendarDays(QDate(2004, 1, 1), QDate(2004, 12, 31)), firstDays);
        QCOMPARE(g.textsOn(QDate(2004, 4, 1)), QStringList{"[ 01.04.04 :: 07:00 ] Open"});
    }

    // The whole tree in tree order: a group's children, also under a collapsed group, then
    // the group's next sibling.
    void groupChildrenInTreeOrder()
    {
        AnalysisFixture f;
        TreeNode *group = addEvent(f.calendar, Group, QStringLiteral("15.03.04"), QString(), QStringLiteral("Trip"));
        // The group is collapsed before its children are added, so the walk must visit the
        // children of a collapsed group.
        f.calendar.setExpanded(group, false);
        addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("06:00"), QStringLiteral("Taxi"), 0, group);
        TreeNode *flight = addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("08:00"),
                                    QStringLiteral("Flight"), 0, group);
        addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("13:00"), QStringLiteral("Hotel"), 0, group);
        // Meeting is a child of Flight, so it comes after Flight and before Hotel; it is tomorrow.
        // The group node itself gives nothing, and Rent, monthly on the 17th, is today+2 on
        // Monday, making five.
        addEvent(f.calendar, Once, QStringLiteral("16.03.04"), QStringLiteral("09:00"), QStringLiteral("Meeting"), 0, flight);
        addEvent(f.calendar, Monthly, QStringLiteral("17.12.03"), QStringLiteral("10:00"), QStringLiteral("Rent"));
        QCOMPARE(f.runCalendar(Monday).reminders, 5);
        QCOMPARE(f.texts(), (QStringList{"[ 15.03.04 :: 06:00 ] Taxi", "[ 15.03.04 :: 08:00 ] Flight",
                                         "[ 16.03.04 :: 09:00 ] Meeting", "[ 15.03.04 :: 13:00 ] Hotel",
                                         "[ 17.12.03 :: 10:00 ] Rent"}));
    }

    // An event whose date is no date is left out and said; the events after it still count.
    void invalidEventDateIsSkipped()
    {
        AnalysisFixture f;
        // 31.02.04 is no date, and soon is none even for a weekly event with every bit set; both
        // are skipped and named in a message each, in tree order, while Fine still gets its
        // reminder.
        addEvent(f.calendar, Monthly, QStringLiteral("31.02.04"), QStringLiteral("10:00"), QStringLiteral("Broken"));
        addEvent(f.calendar, DailyWeekly, QStringLiteral("soon"), QStringLiteral("10:00"), QStringLiteral("Garbled"), 127);
        addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("11:00"), QStringLiteral("Fine"));
        const AnalysisReport report = f.runCalendar(Monday);
        QCOMPARE(f.texts(), QStringList{"[ 15.03.04 :: 11:00 ] Fine"});
        QCOMPARE(report.reminders, 1);
        QCOMPARE(report.skippedDates, 2);
        QVERIFY(!report.stopped);
        QCOMPARE(report.messages.size(), 2);
        QVERIFY(report.messages[0].contains(QLatin1String("Broken")));
        QVERIFY(report.messages[0].contains(QLatin1String("31.02.04")));
        QVERIFY(report.messages[1].contains(QLatin1String("Garbled")));
    }

    // Anna's birthday, 15 March, analysed on 12 March in English: today + 3.
    void contactsWorkedExample()
    {
        AnalysisFixture f;
        // Contacts have no time of their own, so both times take the clock minute, 09:17; 15 March
        // is today+3 on 12 March 2026.
        f.clock.set(QDate(2026, 3, 12), QTime(9, 17, 40));
        addContact(f.contacts, QStringLiteral("Anna"), QStringLiteral("15.03.60"));
        QCOMPARE(f.runContacts(QDate(2026, 3, 12)).reminders, 1);
        const auto rows = f.allRows();
        QCOMPARE(rows.size(), std::size_t(1));
        const TaskRecord &r = rows[0].record;
        // Contact reminders put the day and a kind word in the bracket, then the official name.
        QCOMPARE(r.task, QStringLiteral("[ 15.03.60 - BirthDay ] Anna"));
        QCOMPARE(r.time, QStringLiteral("09:17"));
        QCOMPARE(r.time2, QStringLiteral("09:17"));
        QCOMPARE(r.typeKey, QStringLiteral("         1"));
        QCOMPARE(r.remindFlag, QStringLiteral("+"));
        QCOMPARE(r.date, QDate(2026, 3, 12));
        QCOMPARE(r.date2, QDate(2026, 3, 13));
    }

    // The day's first run repeated over the same day (a kill before it was recorded, the
    // clock set back and forward): each reminder is made once, the contacts' at whatever
    // minute the second run comes.
    void repeatedRunMakesEachReminderOnce()
    {
        AnalysisFixture f;
        const QDate day(2026, 3, 12);
        f.clock.set(day, QTime(9, 17, 40));
        addContact(f.contacts, QStringLiteral("Anna"), QStringLiteral("15.03.60"));
        addEvent(f.calendar, Once, QStringLiteral("12.03.26"), QStringLiteral("10:30"), QStringLiteral("Dentist"));
        QCOMPARE(f.runContacts(day).reminders, 1);
        QCOMPARE(f.runCalendar(day).reminders, 1);
        // Moving two minutes on shows that the second run is recognised as the same day's, not as
        // a new minute's.
        f.clock.set(day, QTime(9, 19, 0));
        QCOMPARE(f.runContacts(day).reminders, 0);
        QCOMPARE(f.runCalendar(day).reminders, 0);
        QCOMPARE(f.texts(), (QStringList{"[ 15.03.60 - BirthDay ] Anna", "[ 12.03.26 :: 10:30 ] Dentist"}));
        // Another day gets its own.
        QCOMPARE(f.runContacts(day.addDays(1)).reminders, 1);
    }

    void contactKindWords_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // Analysed on Monday the 15th: 14 March is yesterday, 16 March tomorrow, 17 March today+2,
        // so all three days count, birthday first, then name day, then special day.
        QTest::newRow("English") << 0 << QStringList{"[ 14.03.71 - BirthDay ] Ivan", "[ 16.03.90 - NameDay ] Ivan",
                                                     "[ 17.03.01 - Special Day ] Ivan"};
        const QStringList russian{"[ 14.03.71 - День Рождения ] Ivan", "[ 16.03.90 - Именины ] Ivan",
                                  "[ 17.03.01 - СпецДень ] Ivan"};
        QTest::newRow("Russian") << 1 << russian;
        // Language 2 gets the same words as language 1.
        QTest::newRow("Macedonian takes the Russian words") << 2 << russian;
    }
    void contactKindWords()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        AnalysisFixture f;
        addContact(f.contacts, QStringLiteral("Ivan"), QStringLiteral("14.03.71"), QStringLiteral("16.03.90"),
                   QStringLiteral("17.03.01"));
        QCOMPARE(f.runContacts(Monday, language).reminders, 3);
        QCOMPARE(f.texts(), expected);
    }

    // Every contact, groups and their children included, in tree order; per contact the
    // birthday first; empty and out-of-window days give nothing.
    void contactsInTreeOrder()
    {
        AnalysisFixture f;
        // Nobody has no days; Later's 20 and 25 March are today+5 and today+10, out of the window.
        addContact(f.contacts, QStringLiteral("Nobody"), QString(), QString(), QString());
        addContact(f.contacts, QStringLiteral("Later"), QStringLiteral("20.03.80"), QStringLiteral("25.03.80"));
        // Team, type 4, is Olga's parent and gets its own special-day reminder, 14 March,
        // yesterday, before its child's.
        TreeNode *team = addContact(f.contacts, QStringLiteral("Team"), QString(), QString(),
                                    QStringLiteral("14.03.10"), 4);
        // Olga's birthday, 18 March, is today+3 and comes before her name day, today, though the
        // name day is sooner.
        addContact(f.contacts, QStringLiteral("Olga"), QStringLiteral("18.03.85"), QStringLiteral("15.03.85"),
                   QString(), 2, team);
        addContact(f.contacts, QStringLiteral("Acme"), QString(), QString(), QStringLiteral("16.03.99"), 3);
        QCOMPARE(f.runContacts(Monday).reminders, 4);
        QCOMPARE(f.texts(), (QStringList{"[ 14.03.10 - Special Day ] Team", "[ 18.03.85 - BirthDay ] Olga",
                                         "[ 15.03.85 - NameDay ] Olga", "[ 16.03.99 - Special Day ] Acme"}));
    }

    void contactOnNewYearsDay()
    {
        AnalysisFixture f;
        addContact(f.contacts, QStringLiteral("Jan"), QStringLiteral("01.01.75"));
        // The window crosses the year: 1 January matches from 29 December to 2 January.
        QCOMPARE(f.contactDays(QDate(2025, 12, 20), QDate(2026, 1, 10)),
                 datesOf({QDate(2025, 12, 29), QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 1, 1),
                          QDate(2026, 1, 2)}));
        QCOMPARE(f.textsOn(QDate(2025, 12, 29)), QStringList{"[ 01.01.75 - BirthDay ] Jan"});
    }

    void contactOn29February()
    {
        AnalysisFixture f;
        addContact(f.contacts, QStringLiteral("Leo"), QStringLiteral("29.02.84"));
        // In leap year 2028 the 29 February birthday matches from the 26th to 1 March; in 2027 no
        // day does, so it is not moved to the 28th.
        QCOMPARE(f.contactDays(QDate(2028, 2, 20), QDate(2028, 3, 5)),
                 datesOf({QDate(2028, 2, 26), QDate(2028, 2, 27), QDate(2028, 2, 28), QDate(2028, 2, 29),
                          QDate(2028, 3, 1)}));
        QCOMPARE(f.contactDays(QDate(2027, 2, 20), QDate(2027, 3, 5)), QList<QDate>());
    }

    void invalidContactDayIsSkipped()
    {
        AnalysisFixture f;
        // 31.04.80 is no date, since April has 30 days, and 15.03 has no year; both are skipped,
        // and each message names the kind of day together with the date or the contact, while the
        // name day, today, still counts.
        addContact(f.contacts, QStringLiteral("Pat"), QStringLiteral("31.04.80"), QStringLiteral("15.03.80"),
                   QStringLiteral("15.03"));
        const AnalysisReport report = f.runContacts(Monday);
        QCOMPARE(f.texts(), QStringList{"[ 15.03.80 - NameDay ] Pat"});
        QCOMPARE(report.skippedDates, 2);
        QCOMPARE(report.messages.size(), 2);
        QVERIFY(report.messages[0].contains(QLatin1String("birthday")));
        QVERIFY(report.messages[0].contains(QLatin1String("31.04.80")));
        QVERIFY(report.messages[1].contains(QLatin1String("special day")));
        QVERIFY(report.messages[1].contains(QLatin1String("Pat")));
    }

    // The store refuses the third reminder, before its row is written or while it is
    // completed: the analysis ends there, the two before it stay, no half-made row is left,
    // and the list is back in browse.
    void refusedReminderEndsTheAnalysis_data()
    {
        QTest::addColumn<QString>("trigger");
        // The first trigger aborts any insert once the table holds two rows; the second lets the
        // row be inserted and aborts the update that writes a TASK text containing Third. Temp
        // triggers live on the connection that made them.
        QTest::newRow("refused insert")
            << "create temp trigger refuse before insert on tasks "
               "when (select count(*) from tasks) >= 2 begin select raise(abort, 'disk is full'); end";
        QTest::newRow("refused completion")
            << "create temp trigger refuse before update of TASK on tasks "
               "when new.TASK like '%Third%' begin select raise(abort, 'disk is full'); end";
    }
    void refusedReminderEndsTheAnalysis()
    {
        QFETCH(QString, trigger);
        AnalysisFixture f;
        // Four events all dated today, so each would give a reminder; Fourth is never reached.
        for (const char *name : {"First", "Second", "Third", "Fourth"})
            addEvent(f.calendar, Once, QStringLiteral("15.03.04"), QStringLiteral("10:00"), QString::fromLatin1(name));
        // The trigger is made on the store's own connection so that the store's writes meet it.
        QSqlQuery q(f.store->database());
        QVERIFY2(q.exec(trigger), qPrintable(q.lastError().text()));
        const AnalysisReport report = f.runCalendar(Monday);
        QVERIFY(report.stopped);
        QCOMPARE(report.reminders, 2);
        QCOMPARE(report.messages.size(), 1);
        QVERIFY(report.messages[0].contains(QLatin1String("disk is full")));
        QCOMPARE(f.texts(), (QStringList{"[ 15.03.04 :: 10:00 ] First", "[ 15.03.04 :: 10:00 ] Second"}));
        QVERIFY(!f.list().isEditing());
        // Two rows both in the table and in the list show that the refused third left no half-made
        // row.
        QCOMPARE(f.list().count(), 2);
        QVERIFY(f.store->pendingTime().isEmpty());
    }

    // The contacts analysis ends at a refused reminder too: the contacts after it get none.
    void refusedReminderEndsTheContactsAnalysis()
    {
        AnalysisFixture f;
        f.clock.set(QDate(2026, 3, 12), QTime(9, 0));
        for (const char *name : {"Anna", "Boris", "Clara"})
            addContact(f.contacts, QString::fromLatin1(name), QStringLiteral("13.03.80"));
        QSqlQuery q(f.store->database());
        // Boris is refused as his reminder's text is written, so Anna's stays and Clara, after him
        // in tree order, gets none.
        QVERIFY2(q.exec(QStringLiteral("create temp trigger refuse before update of TASK on tasks "
                                       "when new.TASK like '%Boris%' begin select raise(abort, 'disk is full'); end")),
                 qPrintable(q.lastError().text()));
        const AnalysisReport report = f.runContacts(QDate(2026, 3, 12));
        QVERIFY(report.stopped);
        QCOMPARE(report.reminders, 1);
        QCOMPARE(report.messages.size(), 1);
        QVERIFY(report.messages[0].contains(QLatin1String("contacts analysis stopped")));
        QVERIFY(report.messages[0].contains(QLatin1String("disk is full")));
        QCOMPARE(f.texts(), QStringList{"[ 13.03.80 - BirthDay ] Anna"});
        QVERIFY(!f.list().isEditing());
    }

    // Without an open task list nothing can be inserted: said, not thrown.
    void closedListIsReported()
    {
        AnalysisFixture f;
        f.clock.set(QDate(2026, 3, 12), QTime(9, 0));
        addContact(f.contacts, QStringLiteral("Anna"), QStringLiteral("15.03.60"));
        // analyzeContacts is called directly, outside a command, on a closed list; it must report
        // and stop rather than throw.
        f.list().close();
        const AnalysisReport report = analyzeContacts(*f.store, f.contacts, 0);
        QVERIFY(report.stopped);
        QCOMPARE(report.reminders, 0);
        QCOMPARE(report.messages.size(), 1);
        QVERIFY(f.allRows().empty());
    }
};

// A console application suffices: the tests build no widgets.
QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
