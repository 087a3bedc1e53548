// The task properties window's editors and the time popups, over a frame of their own: the
// text fields take no more than their columns hold, typed dates and times land in the row (a
// finish before the start is refused), and a popup closed without a choice saves the row
// being edited.

#include "framefixture.h"

#include "store/dmydate.h"
#include "store/taskrecord.h"
#include "taskops/createedit.h"
#include "ui/appstyle.h"
#include "ui/datefield.h"
#include "ui/taskactions.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

struct Fixture
{
    Fixture()
    {
        frame = f.start();
        f.prompter.informs.clear(); // what the start said
        actions = new TaskActions(*frame, grid, &grid);
    }
    TaskList &list() const { return frame->store().tasksQ(); }
    // The one row of the table as stored.
    TaskRecord stored() const
    {
        const auto rows = frame->store().selectRows(QStringLiteral("select * from tasks"));
        return rows.size() == 1 ? rows.front().record : TaskRecord{};
    }
    // A stored task, current and not in edit.
    void addStoredTask(const QString &text)
    {
        f.addTask(*frame, text, QString());
    }
    QDialog *showProperties()
    {
        actions->showProperties();
        return grid.findChild<QDialog *>(QStringLiteral("taskPropsForm"));
    }
    // Types text over what the field held and finishes with Enter, as a user does.
    static void type(QDialog *window, const QString &editor, const QString &text)
    {
        auto *edit = window->findChild<QLineEdit *>(editor);
        QVERIFY2(edit, qPrintable(editor));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The note under the dates and times; empty while it is hidden.
    static QString note(QDialog *window)
    {
        auto *label = window->findChild<QLabel *>(QStringLiteral("MomentNote"));
        return label && label->isVisible() ? label->text() : QString();
    }

    FrameFixture f;
    std::unique_ptr<Frame> frame;
    QTableView grid;
    TaskActions *actions = nullptr;
};

// The text an editor shows, whichever kind it is.
QString shown(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    return QStringLiteral("<no editor>");
}

} // namespace

class TestTaskProps : public QObject
{
    Q_OBJECT

private slots:
    // Each text field of the window holds at most what its column stores: typing past the
    // end and pasting a longer text both leave exactly the column's width, and what is saved
    // is what the window showed.
    void editorsHoldTheirColumnsWidth_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("task") << "TaskMemo" << int(TaskField::Task) << 180;
        QTest::newRow("project") << "ProjectEdit" << int(TaskField::Project) << 20;
        QTest::newRow("doer") << "DoerEdit" << int(TaskField::DoerKey) << 20;
        QTest::newRow("comment") << "CommentMemo" << int(TaskField::Comment) << 60;
    }
    void editorsHoldTheirColumnsWidth()
    {
        QFETCH(QString, editor);
        QFETCH(int, field);
        QFETCH(int, width);
        QCOMPARE(columnDef(TaskField(field)).width, width);
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        QDialog *window = f.showProperties();
        QVERIFY(window);
        auto *edit = window->findChild<QWidget *>(editor);
        QVERIFY(edit);
        edit->setFocus();

        // Typed: the characters past the width are refused, not cut later.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QString typed;
        for (int i = 0; i < width + 5; ++i)
            typed += QChar(u'a' + i % 26);
        QTest::keyClicks(edit, typed);
        QCOMPARE(shown(edit), typed.left(width));
        QTest::keyClick(window, Qt::Key_Escape); // closing saves
        QCOMPARE(f.stored().value(TaskField(field)).toString(), typed.left(width));

        // Pasted over a selection: as much as fits goes in, the rest is dropped.
        f.showProperties();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("head "));
        QTest::keyClick(edit, Qt::Key_Left); // "head" then the blank selected and replaced
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QApplication::clipboard()->setText(QString(width, QLatin1Char('x')) + QStringLiteral("tail"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        const QString expected = QStringLiteral("head") + QString(width - 4, QLatin1Char('x'));
        QCOMPARE(shown(edit), expected);
        window->close();
        QCOMPARE(f.stored().value(TaskField(field)).toString(), expected);
    }

    // The memos count a pasted line break as the one character it becomes, and undo takes a
    // shortened paste back as one step.
    void memoPasteCountsLineBreaksAndUndoes()
    {
        Fixture f;
        f.addStoredTask(QString());
        QDialog *window = f.showProperties();
        QVERIFY(window);
        auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("CommentMemo"));
        QVERIFY(memo);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("ab"));
        QApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n") + QString(100, QLatin1Char('x')));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        const QString expected = QStringLiteral("ab1\n2\n3\n") + QString(52, QLatin1Char('x'));
        QCOMPARE(memo->toPlainText(), expected);
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), QStringLiteral("ab"));
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(memo->toPlainText(), expected);
        // Full: Enter adds no line either.
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), expected);
        // One place left: a character of two code units does not fit and is not split.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), expected.chopped(1));
        window->close();
        QCOMPARE(f.stored().comment, expected.chopped(1));
    }

    // Dates and times typed into the window land in the row in the table's forms, stay there
    // when the store is opened again, and arm the reminder as any save does. A text that is not
    // a date or a time is refused with a note and the row keeps its value. The task starts on
    // 11.03.26 at 14:30 and finishes on 12.03.26 at 14:30.
    void typedMomentsLand_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored"); // dates as ISO text
        QTest::addColumn<QString>("note");
        const int time = int(TaskField::Time), time2 = int(TaskField::Time2);
        const int date = int(TaskField::Date), date2 = int(TaskField::Date2);
        const QString badTime = QStringLiteral("Type the time as hh:mm, from 00:00 to 23:59, or leave it empty.");
        const QString badDate = QStringLiteral("Type the date as dd.mm.yy, for example 18.12.26.");
        QTest::newRow("06:15") << "TimeEdit" << "06:15" << time << "06:15" << "";
        QTest::newRow("10:07") << "TimeEdit" << "10:07" << time << "10:07" << "";
        QTest::newRow("23:30 finish") << "Time2Edit" << "23:30" << time2 << "23:30" << "";
        QTest::newRow("00:00") << "TimeEdit" << "00:00" << time << "00:00" << "";
        QTest::newRow("one-digit hour") << "TimeEdit" << "6:05" << time << "06:05" << "";
        QTest::newRow("emptied: no time") << "TimeEdit" << "" << time << "" << "";
        QTest::newRow("24:00") << "TimeEdit" << "24:00" << time << "14:30" << badTime;
        QTest::newRow("12:60") << "TimeEdit" << "12:60" << time << "14:30" << badTime;
        QTest::newRow("no colon") << "Time2Edit" << "1015" << time2 << "14:30" << badTime;
        QTest::newRow("words") << "TimeEdit" << "noon" << time << "14:30" << badTime;
        QTest::newRow("date") << "DateEdit" << "10.03.26" << date << "2026-03-10" << "";
        QTest::newRow("date, four-digit year") << "Date2Edit" << "16.12.2026" << date2 << "2026-12-16" << "";
        QTest::newRow("date, one-digit day") << "DateEdit" << "1.3.26" << date << "2026-03-01" << "";
        QTest::newRow("no such day") << "DateEdit" << "31.02.26" << date << "2026-03-11" << badDate;
        QTest::newRow("not a date") << "Date2Edit" << "tomorrow" << date2 << "2026-03-12" << badDate;
    }
    void typedMomentsLand()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, field);
        QFETCH(QString, stored);
        QFETCH(QString, note);
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        QCOMPARE(f.stored().time, QStringLiteral("14:30"));
        QDialog *window = f.showProperties();
        QVERIFY(window);

        Fixture::type(window, editor, typed);
        QCOMPARE(Fixture::note(window), note); // on the spot, before any save
        window->close(); // saves
        const auto asText = [field](const TaskRecord &r) {
            const QVariant v = r.value(TaskField(field));
            return v.typeId() == QMetaType::QDate ? DmyDate::toIso(v.toDate()) : v.toString().trimmed();
        };
        QCOMPARE(asText(f.stored()), stored);
        // The pre-save hook ran: a start other than the current minute arms the reminder.
        const bool armed = note.isEmpty() && TaskField(field) == TaskField::Time && stored != QStringLiteral("14:30");
        QCOMPARE(f.stored().remindFlag, QString(armed ? "+" : ""));

        f.frame->close();
        const std::unique_ptr<Frame> again = f.f.start();
        const auto rows = again->store().selectRows(QStringLiteral("select * from tasks"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(asText(rows.front().record), stored);
    }

    // A finish typed before the start is refused on the spot with a note, and the window does
    // not write it; a start typed past the finish takes the finish along, keeping the task's
    // length. Each step is an editor and its text; the task starts 11.03.26 14:30 and
    // finishes 12.03.26 14:30.
    void finishBeforeStartIsRefused_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("date2");
        QTest::addColumn<QString>("time2");
        QTest::addColumn<bool>("refused");
        QTest::newRow("final day before the day") << QStringList{"Date2Edit 10.03.26"} << "12.03.26" << "14:30" << true;
        QTest::newRow("same day, earlier final time")
            << QStringList{"Date2Edit 11.03.26", "Time2Edit 14:29"} << "11.03.26" << "14:30" << true;
        QTest::newRow("same day, same minute")
            << QStringList{"Date2Edit 11.03.26", "Time2Edit 14:30"} << "11.03.26" << "14:30" << false;
        QTest::newRow("earlier final time the next day")
            << QStringList{"Time2Edit 09:00"} << "12.03.26" << "09:00" << false;
        QTest::newRow("start day moved past the finish")
            << QStringList{"DateEdit 13.03.26"} << "14.03.26" << "14:30" << false;
        QTest::newRow("start time past a same-day finish")
            << QStringList{"Date2Edit 11.03.26", "Time2Edit 15:00", "TimeEdit 16:00"} << "11.03.26" << "16:30" << false;
        QTest::newRow("start day past the finish, without a time")
            << QStringList{"TimeEdit ", "DateEdit 13.03.26"} << "14.03.26" << "14:30" << false;
        QTest::newRow("without a start time only the days count")
            << QStringList{"TimeEdit ", "Date2Edit 11.03.26", "Time2Edit 00:05"} << "11.03.26" << "00:05" << false;
    }
    void finishBeforeStartIsRefused()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, date2);
        QFETCH(QString, time2);
        QFETCH(bool, refused);
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        QDialog *window = f.showProperties();
        QVERIFY(window);
        for (const QString &step : steps) {
            const qsizetype blank = step.indexOf(QLatin1Char(' '));
            Fixture::type(window, step.left(blank), step.mid(blank + 1));
        }
        QCOMPARE(Fixture::note(window), refused ? QStringLiteral("The finish lies before the start.") : QString());
        // The fields show what the row holds.
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("Date2Edit"))->text(), date2);
        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("Time2Edit"))->text(), time2);
        window->close();
        QCOMPARE(DmyDate::toText(f.stored().date2), date2);
        QCOMPARE(f.stored().time2.trimmed(), time2);
        QVERIFY(!f.stored().finishBeforeStart());
    }

    // Typed times are saved as one step: undo brings the old times and the reminder flag back.
    void undoBringsTheOldTimesBack()
    {
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        const TaskRecord old = f.stored();
        QDialog *window = f.showProperties();
        QVERIFY(window);
        Fixture::type(window, QStringLiteral("TimeEdit"), QStringLiteral("06:15"));
        Fixture::type(window, QStringLiteral("Date2Edit"), QStringLiteral("13.03.26"));
        Fixture::type(window, QStringLiteral("Time2Edit"), QStringLiteral("23:30"));
        window->close();
        QCOMPARE(f.stored().time, QStringLiteral("06:15"));
        QCOMPARE(f.stored().time2, QStringLiteral("23:30"));
        QCOMPARE(f.stored().date2, QDate(2026, 3, 13));
        QCOMPARE(f.stored().remindFlag, QStringLiteral("+"));

        f.actions->undo->trigger();
        QCOMPARE(f.stored(), old);
        f.actions->redo->trigger();
        QCOMPARE(f.stored().time, QStringLiteral("06:15"));
    }

    // A day picked in a date field's calendar lands like a typed one; the time menu opens from
    // the button beside the start time.
    void calendarAndTimeMenuStillPick()
    {
        Fixture f;
        f.addStoredTask(QStringLiteral("a task"));
        QDialog *window = f.showProperties();
        QVERIFY(window);
        auto *date2 = window->findChild<DateField *>(QStringLiteral("Date2Edit"));
        QVERIFY(date2);
        date2->setFocus();
        QTest::keyClick(date2, Qt::Key_F4);
        QCalendarWidget *calendar = date2->calendar();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 12)); // opens on the field's date
        QWidget *days = calendar->findChild<QAbstractItemView *>();
        QVERIFY(days);
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
        QVERIFY(!calendar->isVisible());
        QCOMPARE(date2->text(), QStringLiteral("13.03.26"));

        auto *menuButton = window->findChild<QToolButton *>(QStringLiteral("TimeMenuBtn"));
        QVERIFY(menuButton);
        menuButton->click();
        QTRY_VERIFY(f.actions->timeMenu->isVisible());
        f.actions->timeMenu->hide();
        QTRY_VERIFY(!f.list().isEditing()); // the menu closing saved the row
        QCOMPARE(f.stored().date2, QDate(2026, 3, 13));
    }

    // Set Time's time menu and Set Final Time's duration menu, closed with Esc without a
    // choice, save the new task or the edit in progress.
    void popupClosedWithoutChoiceSaves_data()
    {
        QTest::addColumn<bool>("durationMenu");
        QTest::addColumn<bool>("newTask");
        QTest::newRow("time menu, new task") << false << true;
        QTest::newRow("time menu, edit") << false << false;
        QTest::newRow("duration menu, new task") << true << true;
        QTest::newRow("duration menu, edit") << true << false;
    }
    void popupClosedWithoutChoiceSaves()
    {
        QFETCH(bool, durationMenu);
        QFETCH(bool, newTask);
        Fixture f;
        if (newTask) {
            QVERIFY(f.actions->runCommand(QStringLiteral("Insert Task"), insertTask));
        } else {
            f.addStoredTask(QStringLiteral("before"));
            f.list().edit();
        }
        QVERIFY(f.list().isEditing());
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        QVERIFY(f.stored().task != QStringLiteral("typed"));

        QMenu *menu = durationMenu ? f.actions->durationMenu : f.actions->timeMenu;
        (durationMenu ? f.actions->setFinalTimeItem : f.actions->setTime)->trigger();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_VERIFY(!f.list().isEditing());
        QCOMPARE(f.stored().task, QStringLiteral("typed"));
        QVERIFY(f.f.prompter.informs.isEmpty()); // no duration was chosen, none is shown
    }

    // A choice still does its work: the edit is saved and the entry's command runs once.
    void popupChoiceStillApplies()
    {
        Fixture f;
        f.addStoredTask(QStringLiteral("before"));
        f.list().edit();
        f.list().setText(TaskField::Task, QStringLiteral("typed"));
        QMenu *seven = f.actions->timeMenu->actions().first()->menu();
        QAction *five = seven->actions().at(1);
        QCOMPARE(five->text(), QStringLiteral("07:05"));
        f.actions->setTime->trigger();
        QTRY_VERIFY(f.actions->timeMenu->isVisible());
        // A chosen entry closes the menu first and then runs.
        f.actions->timeMenu->hide();
        five->trigger();
        QTest::qWait(20);
        QVERIFY(!f.list().isEditing());
        QCOMPARE(f.stored().task, QStringLiteral("typed"));
        QCOMPARE(f.stored().time, QStringLiteral("07:05"));
    }

    // The type drop-down shows about 15 of its entries at a time and scrolls, under the
    // program's style: a style that opens it as a menu over the box shows every task type
    // down the whole screen.
    void typeListShowsFifteenAtATime()
    {
        QApplication::setStyle(new AppStyle); // as the program runs; this test comes last
        Fixture fx;
        fx.addStoredTask(QStringLiteral("Buy milk"));
        QDialog *dialog = fx.showProperties();
        QVERIFY(dialog);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("TypeCombo"));
        QVERIFY(types);
        QVERIFY(types->count() > 30);
        types->showPopup();
        QAbstractItemView *list = types->view();
        QTRY_VERIFY(list->isVisible());
        int shownRows = 0;
        for (int i = 0; i < types->count(); ++i) {
            if (list->viewport()->rect().intersects(list->visualRect(list->model()->index(i, 0))))
                ++shownRows;
        }
        types->hidePopup();
        QVERIFY2(shownRows >= 10 && shownRows <= 15, qPrintable(QString::number(shownRows)));
    }
};

QTEST_MAIN(TestTaskProps)
#include "tst_taskprops.moc"
