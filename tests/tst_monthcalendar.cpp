#include "ui/appstyle.h"
#include "ui/monthcalendar.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

// March 2026 starts on a Sunday, so its first row also shows the last days of February and
// its last rows the first days of April.
class TestMonthCalendar : public QObject
{
    Q_OBJECT

private:
    MonthCalendar *m_calendar = nullptr;
    QTableView *m_view = nullptr;

    // The view's cell that shows `day`; `thisMonth` picks the shown month's day rather than
    // a grey one of the month before (first row) or after (last rows).
    QModelIndex cell(int day, bool thisMonth = true) const
    {
        QAbstractItemModel *model = m_view->model();
        QModelIndexList found;
        for (int row = 1; row < model->rowCount(); ++row) {
            for (int col = 1; col < model->columnCount(); ++col) {
                const QModelIndex index = model->index(row, col);
                if (index.data(Qt::DisplayRole).toInt() == day)
                    found << index;
            }
        }
        if (found.isEmpty())
            return {};
        // Days up to 15 show first in this month; later ones show last in this month.
        if (thisMonth)
            return day <= 15 ? found.first() : found.last();
        return day <= 15 ? found.last() : found.first();
    }
    QPoint at(int day, bool thisMonth = true) const { return m_view->visualRect(cell(day, thisMonth)).center(); }

    void click(int day, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool thisMonth = true)
    {
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, modifiers, at(day, thisMonth));
    }
    void moveTo(int day)
    {
        const QPoint pos = at(day);
        QMouseEvent move(QEvent::MouseMove, pos, m_view->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_view, k, modifiers);
    }
    static QDate march(int day) { return QDate(2026, 3, day); }
    void range(QDate start, QDate end)
    {
        QCOMPARE(m_calendar->rangeStart(), start);
        QCOMPARE(m_calendar->rangeEnd(), end);
    }

    // Whether an image format plugin is mapped into this process.
    static bool imagePluginLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    }

private slots:
    // The program's style draws the pictures a calendar and a tool bar ask for while they
    // are built; the desktop style would read PNG files, which loads every image format
    // plugin. The other tests then run with the program's style.
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        QVERIFY(!imagePluginLoaded());
        {
            MonthCalendar calendar;
            QToolBar bar;
            bar.addAction(QStringLiteral("x"));
        }
        QVERIFY(!imagePluginLoaded());
        for (QStyle::StandardPixmap picture :
             {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton}) {
            QVERIFY(!QApplication::style()->standardIcon(picture).pixmap(16, 16).toImage().isNull());
        }
    }
    void init()
    {
        m_calendar = new MonthCalendar;
        m_calendar->setRange(march(11), march(12));
        m_calendar->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_calendar));
        m_view = m_calendar->findChild<QTableView *>();
        QVERIFY(m_view);
        m_view->setFocus();
    }
    void cleanup()
    {
        delete m_calendar;
        m_calendar = nullptr;
    }

    void layout()
    {
        QCOMPARE(m_calendar->width(), 185);
        QCOMPARE(m_calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(m_calendar->monthShown(), 3);
        // 1 March 2026 is a Sunday: the last day column of ISO week 9.
        const QModelIndex first = cell(1);
        QCOMPARE(first.column(), 7);
        QCOMPARE(m_view->model()->index(first.row(), 0).data().toInt(), 9);
        range(march(11), march(12));
    }

    void clickSelectsOneDay()
    {
        QSignalSpy changed(m_calendar, &MonthCalendar::rangeChanged);
        click(5);
        range(march(5), march(5));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first(), QVariantList({march(5), march(5)}));
        click(5);
        QCOMPARE(changed.size(), 1); // the same day again changes nothing
    }

    void shiftClickExtendsFromFirstDay()
    {
        click(5);
        click(9, Qt::ShiftModifier);
        range(march(5), march(9));
        click(2, Qt::ShiftModifier);
        range(march(2), march(5));
        click(20);
        range(march(20), march(20));
    }

    void dragSelectsRange()
    {
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at(10));
        moveTo(14);
        range(march(10), march(14));
        moveTo(18);
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at(18));
        range(march(10), march(18));

        QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at(25));
        moveTo(16);
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at(16));
        range(march(16), march(25));
        // Moving without a pressed button selects nothing.
        moveTo(3);
        range(march(16), march(25));
    }

    void doubleClickDoesNothingMore()
    {
        QSignalSpy activated(m_calendar, &QCalendarWidget::activated);
        QSignalSpy changed(m_calendar, &MonthCalendar::rangeChanged);
        click(5);
        click(9, Qt::ShiftModifier);
        // The double-click event itself selects nothing.
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at(20));
        range(march(5), march(9));
        // What a user's double click delivers: press, release, press, double-click, release.
        QWidget *viewport = m_view->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(20));
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(20));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at(20));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(20));
        range(march(20), march(20));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(activated.size(), 0);
    }

    void keyboard()
    {
        click(10);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Right, Qt::ShiftModifier);
        range(march(10), march(13));
        key(Qt::Key_Down, Qt::ShiftModifier);
        range(march(10), march(20));
        key(Qt::Key_Up, Qt::ShiftModifier);
        key(Qt::Key_Up, Qt::ShiftModifier);
        range(march(6), march(10));
        key(Qt::Key_Right);
        range(march(7), march(7));
        // Across the month's end the page follows.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Down, Qt::ShiftModifier);
        range(march(28), QDate(2026, 4, 4));
        QCOMPARE(m_calendar->monthShown(), 4);
    }

    void greyDayOfNextMonth()
    {
        click(2, Qt::NoModifier, false);
        range(QDate(2026, 4, 2), QDate(2026, 4, 2));
        QCOMPARE(m_calendar->monthShown(), 4);
        // The first row of April shows 30 March in grey; Shift+click spans the months.
        click(30, Qt::ShiftModifier, false);
        range(march(30), QDate(2026, 4, 2));
    }

    void rangeAcrossPages()
    {
        click(28);
        m_calendar->showNextMonth();
        QCOMPARE(m_calendar->monthShown(), 4);
        click(3, Qt::ShiftModifier);
        range(march(28), QDate(2026, 4, 3));
    }

    void setRangeFromOutside()
    {
        QSignalSpy changed(m_calendar, &MonthCalendar::rangeChanged);
        m_calendar->showNextMonth();
        m_calendar->setRange(QDate(2026, 7, 9), QDate(2026, 7, 2));
        range(QDate(2026, 7, 2), QDate(2026, 7, 9));
        QCOMPARE(m_calendar->monthShown(), 7);
        QCOMPARE(changed.size(), 1);
        m_calendar->setRange(march(11), QDate());
        range(march(11), march(11));
        QCOMPARE(m_calendar->monthShown(), 3);
        m_calendar->setRange(QDate(), march(20));
        range(march(11), march(11));
        // The widget's own single-date setter selects that day alone.
        m_calendar->setSelectedDate(march(15));
        range(march(15), march(15));
    }

    void painting()
    {
        const QColor pad(255, 250, 205);
        m_calendar->setMonthBackground(pad);
        click(10);
        click(12, Qt::ShiftModifier);
        const QImage image = m_view->viewport()->grab().toImage();
        const auto corner = [&](int day) {
            const QRect r = m_view->visualRect(cell(day));
            return image.pixelColor(r.left() + 2, r.top() + 2).name();
        };
        const QString highlight = m_calendar->palette().color(QPalette::Highlight).name();
        QCOMPARE(corner(10), highlight);
        QCOMPARE(corner(11), highlight);
        QCOMPARE(corner(12), highlight);
        QCOMPARE(corner(9), pad.name());
        QCOMPARE(corner(13), pad.name());
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
