// The calendar notebook's page: the menu, the event dialog and what "Ok" stores, the date
// picker, and the fields the dialog does not show, which pass through it unchanged.

#include "modalwindow.h"
#include "notebookpagefixture.h"
#include "platformfakes.h"

#include "notebooks/calendarnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "ui/calendarpage.h"
#include "ui/treeview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Puts a calendar page on the fixture's frame and view, with the fixture's clock, clipboard and
// prompter. A new event's picker therefore shows f.clock's today.
struct PageFixture : NotebookPageFixture
{
    PageFixture()
        : NotebookPageFixture(TreeId::Calendar), page(frame, &view, f.clock, &clipboard, f.prompter, &owner)
    {
    }
    // Adds a node through AddNodeTo and gives it a copy of the event as payload. Tests then open
    // the dialog on the returned node with CalendarProps.
    TreeNode *add(const CalendarNode &event)
    {
        TreeNode *node = AddNodeTo(tree(), 0);
        setNodePayload(tree(), node, std::make_unique<CalendarNode>(event));
        return node;
    }
    // Returns a reference to the payload, so a test can read the node's fields after the dialog or
    // undo has changed them.
    static CalendarNode &of(TreeNode *node) { return payloadOf<CalendarNode>(node); }
    // Saves the calendar and reads it back into a set of its own.
    CalendarNode reloaded()
    {
        // The same PadLine value serves both the save and the load.
        NotebookSet::PadLine none;
        frame.notebooks().save(TreeId::Calendar, f.folder, none);
        NotebookSet again;
        again.load(TreeId::Calendar, f.folder, none);
        // Only the root's first child is read back, so this fits tests that hold a single event.
        return of(again.tree(TreeId::Calendar).root()->child(0));
    }
    CalendarPage page;
};

// Object names of the seven weekday check boxes, Monday first. Box i sets bit i of weekdays, so
// Monday and Sunday give 1 + 64 = 65.
const char *const DayBoxes[] = {"MonBox", "TueBox", "WedBox", "ThuBox", "FriBox", "SatBox", "SunBox"};

} // namespace

class TestCalendarPage : public QObject
{
    Q_OBJECT

private slots:
    void menuHasTheItemsInOrder();
    // Fills the way column that closeWithoutOk reads, one row per way of leaving the dialog.
    void closingWithoutOkChangesNothing_data() { addWaysWithoutOk(); }
    void closingWithoutOkChangesNothing();
    void newEventFilledAndSavedSurvivesReload();
    void newEventConfirmedStoresToday();
    void dialogClosedWithoutOkChangesNothing();
    void unshownFieldsPassThroughTheDialog();
    void storedDateSetsThePicker_data();
    void storedDateSetsThePicker();
};

void TestCalendarPage::menuHasTheItemsInOrder()
{
    PageFixture p;
    QMenu menu;
    p.page.fillMenu(&menu);
    QStringList items;
    for (QAction *action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"New Root Event", "New Child Event", "Insert Before Event", "Insert After Event",
                                 "-", "Cut Event", "Copy Event", "Paste Event", "Delete Event"}));
}

void TestCalendarPage::newEventFilledAndSavedSurvivesReload()
{
    PageFixture p;
    QString shownType;
    int checked = -1;
    QDate shownDate;
    QStringList dayCaptions;
    // The handler runs while the dialog is modal. It first records what a new event shows, then
    // fills every field and presses Ok.
    WhenModal dialog([&](QWidget &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Event"));
        shownType = child<QComboBox>(d, "TypeBox")->currentText();
        checked = 0;
        for (const char *box : DayBoxes) {
            checked += child<QCheckBox>(d, box)->isChecked();
            dayCaptions << child<QCheckBox>(d, box)->text();
        }
        shownDate = child<QDateEdit>(d, "EventDatePicker")->date();

        child<QPlainTextEdit>(d, "EventMemo")->setPlainText(QStringLiteral("Gym\nbring shoes"));
        child<QComboBox>(d, "TypeBox")->setCurrentIndex(2);
        child<QCheckBox>(d, "MonBox")->setChecked(true);
        child<QCheckBox>(d, "SunBox")->setChecked(true);
        child<QDateEdit>(d, "EventDatePicker")->setDate(QDate(2026, 4, 6));
        child<QLineEdit>(d, "TimeEdit")->setText(QStringLiteral("18:30"));
        child<QPlainTextEdit>(d, "NoteMemo")->setPlainText(QStringLiteral("the one on the corner"));
        child<QAbstractButton>(d, "OkBtn")->click();
    });
    p.page.nodes.newRoot->trigger();
    QVERIFY(dialog.seen);
    QCOMPARE(shownType, QStringLiteral("None"));
    QCOMPARE(checked, 0);
    QCOMPARE(shownDate, p.f.clock.today());
    QCOMPARE(dayCaptions, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    QCOMPARE(p.tree().history().count(), 2); // the add, then the edit as one step

    const CalendarNode e = p.reloaded();
    QCOMPARE(e.event, QStringLiteral("Gym\nbring shoes"));
    QCOMPARE(e.type, 2);
    QCOMPARE(e.weekdays, quint8(65)); // Monday and Sunday: bits 0 and 6
    // The picker's date, 6 April 2026, is stored as dd.mm.yy text.
    QCOMPARE(e.eventDate, QStringLiteral("06.04.26"));
    QCOMPARE(e.eventTime, QStringLiteral("18:30"));
    QCOMPARE(e.note, QStringLiteral("the one on the corner"));
    QCOMPARE(e.reserved1, 0);
    QCOMPARE(e.reserved2, 0);

    // Undo takes back only the edit step. The added node stays, with an empty event text.
    p.tree().undo();
    QCOMPARE(PageFixture::of(p.tree().root()->child(0)).event, QString());
}

void TestCalendarPage::newEventConfirmedStoresToday()
{
    PageFixture p;
    WhenModal dialog([](QWidget &d) { child<QAbstractButton>(d, "OkBtn")->click(); });
    // Even on an empty tree, Insert After adds a top-level event. Ok without changes stores the
    // clock's today and type 0.
    p.page.nodes.insertAfter->trigger();
    QVERIFY(dialog.seen);
    QCOMPARE(p.tree().topCount(), 1);
    QCOMPARE(PageFixture::of(p.tree().root()->child(0)).eventDate, QStringLiteral("11.03.26"));
    QCOMPARE(PageFixture::of(p.tree().root()->child(0)).type, 0);
}

void TestCalendarPage::dialogClosedWithoutOkChangesNothing()
{
    PageFixture p;
    WhenModal dialog([](QWidget &d) {
        child<QPlainTextEdit>(d, "EventMemo")->setPlainText(QStringLiteral("not kept"));
        child<QCheckBox>(d, "WedBox")->setChecked(true);
        d.close();
    });
    p.page.nodes.newChild->trigger();
    QVERIFY(dialog.seen);
    // The new event stays, with its empty payload.
    QCOMPARE(p.tree().topCount(), 1);
    const CalendarNode &e = PageFixture::of(p.tree().root()->child(0));
    QCOMPARE(e.event, QString());
    QCOMPARE(e.eventDate, QString());
    QCOMPARE(e.weekdays, quint8(0));
    // Only the add is in the history; closing without Ok adds no step.
    QCOMPARE(p.tree().history().count(), 1);
}

void TestCalendarPage::unshownFieldsPassThroughTheDialog()
{
    PageFixture p;
    CalendarNode stored;
    stored.event = QStringLiteral("Old file event");
    stored.eventDate = QStringLiteral("01.02.25");
    stored.type = 4;
    stored.reserved1 = 7;
    stored.reserved2 = -3;
    stored.weekdays = 0x80 | 0x01; // bit 7 as read from an old file, and Monday
    TreeNode *node = p.add(stored);

    WhenModal dialog([](QWidget &d) {
        child<QCheckBox>(d, "TueBox")->setChecked(true);
        child<QCheckBox>(d, "MonBox")->setChecked(false);
        child<QAbstractButton>(d, "OkBtn")->click();
    });
    QVERIFY(p.page.CalendarProps(node));
    QVERIFY(dialog.seen);
    const CalendarNode e = p.reloaded();
    // Only bits 0 and 1 changed. Bit 7, which no box shows, is kept alongside Tuesday.
    QCOMPARE(e.weekdays, quint8(0x80 | 0x02));
    QCOMPARE(e.reserved1, 7);
    QCOMPARE(e.reserved2, -3);
    QCOMPARE(e.type, 4);
    QCOMPARE(e.eventDate, QStringLiteral("01.02.25"));
}

void TestCalendarPage::storedDateSetsThePicker_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("padLines");
    // The picker parses dd.mm.yy text. Empty text shows today silently, while text that is not a
    // date shows today and emits padLine once.
    QTest::newRow("short date") << QStringLiteral("24.12.26") << QDate(2026, 12, 24) << 0;
    QTest::newRow("empty") << QString() << QDate(2026, 3, 11) << 0;
    QTest::newRow("not a date") << QStringLiteral("next week") << QDate(2026, 3, 11) << 1;
}

void TestCalendarPage::storedDateSetsThePicker()
{
    QFETCH(QString, stored);
    QFETCH(QDate, shown);
    QFETCH(int, padLines);
    PageFixture p;
    CalendarNode event;
    event.event = QStringLiteral("Party");
    event.eventDate = stored;
    TreeNode *node = p.add(event);
    QSignalSpy pad(&p.page, &CalendarPage::padLine);

    // Closed without "Ok" first: the stored text stays, whatever it is.
    QDate picker;
    WhenModal look([&](QWidget &d) {
        picker = child<QDateEdit>(d, "EventDatePicker")->date();
        d.close();
    });
    // CalendarProps returns false when the dialog closes without Ok.
    QVERIFY(!p.page.CalendarProps(node));
    QVERIFY(look.seen);
    QCOMPARE(picker, shown);
    QCOMPARE(pad.count(), padLines);
    QCOMPARE(PageFixture::of(node).eventDate, stored);

    // Confirmed: the picker's date is stored.
    WhenModal confirm([](QWidget &d) { child<QAbstractButton>(d, "OkBtn")->click(); });
    QVERIFY(p.page.CalendarProps(node));
    QVERIFY(confirm.seen);
    // On Ok the picker's date replaces the stored text, even text that was not a date.
    QCOMPARE(PageFixture::of(node).eventDate, shown.toString(QStringLiteral("dd.MM.yy")));
}

// Closed, cancelled or left with Esc, the dialog changes nothing and adds no step.
void TestCalendarPage::closingWithoutOkChangesNothing()
{
    QFETCH(QString, way);
    PageFixture p;
    CalendarNode event;
    event.event = QStringLiteral("Dentist");
    TreeNode *node = p.add(event);
    const int steps = p.tree().history().count();
    bool closed = false;
    WhenModal dialog([&](QWidget &d) {
        child<QPlainTextEdit>(d, "EventMemo")->setPlainText(QStringLiteral("typed, then dropped"));
        // closeWithoutOk reports whether the chosen way actually closed the dialog.
        closed = closeWithoutOk(d, way);
    });
    QVERIFY(!p.page.CalendarProps(node));
    QVERIFY(dialog.seen);
    QVERIFY(closed);
    QCOMPARE(PageFixture::of(node).event, QStringLiteral("Dentist"));
    QCOMPARE(p.tree().history().count(), steps);
}

QTEST_MAIN(TestCalendarPage)
#include "tst_calendarpage.moc"
