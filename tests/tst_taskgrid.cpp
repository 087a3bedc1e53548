/*
 * Qt Test suite for the task grid. It checks how the delegate paints cell backgrounds, text styles
 * and pictures, how rows are selected and navigated with mouse and keys, what the table model
 * reports, which index the default list order reads, and how the grid and the month calendar
 * behave inside the main window. Most tests build a Grid: a StoreFixture in a temporary folder
 * holds the six FixtureRows dated Today with the fake clock at 10:30, a TaskTableModel wraps its
 * list, and setUpTaskGrid configures the view. Tests then grab the viewport and check pixel
 * colours and grey levels. Window tests build a MainWindow over a dummy platform instead, and
 * every test makes its own fixture, so nothing carries from one test to the next.
 */
#include "fakes.h"
#include "modalwindow.h"

#include "common/bgrcolor.h"
#include "store/dmydate.h"
#include "store/refkey.h"
#include "store/schema.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "tasklist/cellstyle.h"
#include "tasklist/taskicons.h"
#include "tasklist/taskquery.h"
#include "platform/dummy/dummyplatform.h"
#include "ui/mainwindow.h"
#include "ui/monthcalendar.h"
#include "ui/taskgriddelegate.h"
#include "ui/taskgridview.h"
#include "ui/tasktablemodel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <optional>

namespace {

// The fake clock stands at 10:30 on this date, so fixture rows before 10:30 count as past and rows
// after it do not.
const QDate Today(2026, 3, 11);
const QColor White(Qt::white);
const QColor Black(Qt::black);
// These two colours are handed to the delegate by setColours in Grid::build, beside Black and
// White, so the painted colours do not depend on any settings.
const QColor MuteBg(200, 200, 255);
const QColor DateMarkFore(128, 0, 64);
// The expected backgrounds come from the CellColour constants through colorFromBgr, and the tests
// compare grabbed pixels against them with near().
const QColor PastTime = colorFromBgr(CellColour::PastTime);
const QColor Lavender = colorFromBgr(CellColour::DateMark);
const QColor DarkGreen = colorFromBgr(CellColour::Selected);

// One fixture task as it is written through TaskList. Empty strings leave state, priority and type
// blank, and an empty procent posts a null QVariant.
struct Row
{
    QString time;
    QString task;
    QString state = {};
    QString prior = {};
    QString type = {};
    std::optional<double> procent = {};
};

// The rows of the grid fixture, in list order (Date, Time): all of them today.
enum FixtureRow { PastRow, DateMarkRow, DoneRow, AtWorkRow, LaterRow, LastRow, RowCount };

// The order here must match the FixtureRow enum, because the enum values are used as grid row
// numbers. The times rise, so a list ordered by Date, Time keeps this order. 09:00 lies before the
// clock's 10:30, and 15:00 and 16:00 lie after it.
const Row FixtureRows[RowCount] = {
    {"09:00", "Past task"},
    {"11:00", "We 11.03.26", {}, {}, TypeKey::DateMark},
    {"12:00", "Done job", StateKey::Done, PriorKey::Highest, {}, 100.0},
    {"13:00", "Working on it", StateKey::AtWork, {}, TypeKey::Memory, 35.0},
    {"15:00", "Later task"},
    {"16:00", "Last task"},
};

// A store in a temporary program folder with the fixture rows, its list open in mode 1.
struct StoreFixture
{
    // The temporary folder holds the store files and is removed when the fixture is destroyed.
    QTemporaryDir dir;
    // The clock is declared before the store because the store is built from it, and members are
    // initialised in declaration order.
    FakeClock clock{QDateTime(Today, QTime(10, 30))};
    TaskStore store{clock};

    // Returns false instead of letting a StoreError escape, so callers can QVERIFY the result. The
    // program folder is given a trailing slash, and the list is opened with the Detail view preset
    // ordered by Date, Time.
    bool open()
    {
        store.setProgramFolder(dir.path() + QLatin1Char('/'));
        try {
            store.openStore();
        } catch (const StoreError &) {
            return false;
        }
        TaskList &list = store.tasksQ();
        list.setStatement(buildTaskQueryText(viewPreset(ViewMode::Detail), QStringLiteral("Date, Time")));
        list.open();
        return true;
    }

    // Each call inserts one row, fills every field and posts it. Date2 is set to the same day as
    // Date, so each task spans a single day.
    void add(const Row &row, const QDate &date = Today)
    {
        TaskList &list = store.tasksQ();
        list.insert();
        list.setValue(TaskField::Date, date);
        list.setValue(TaskField::Date2, date);
        list.setText(TaskField::Time, row.time);
        list.setText(TaskField::Task, row.task);
        list.setText(TaskField::StateKey, row.state);
        list.setText(TaskField::PriorKey, row.prior);
        list.setText(TaskField::TypeKey, row.type);
        list.setValue(TaskField::Procent, row.procent ? QVariant(*row.procent) : QVariant());
        list.post();
    }

    // Refreshes once after all posts, so the list reads the rows back in its statement's order,
    // which is the order of the FixtureRow enum.
    void addFixtureRows()
    {
        for (const Row &row : FixtureRows)
            add(row);
        store.tasksQ().refresh();
    }
};

// Compares each channel on its own and ignores alpha. Example: (200, 200, 255) and (201, 198, 255)
// differ by at most 2, so they are near with the default tolerance.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Formats a colour for failure messages in QVERIFY2.
QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The darkest grey level inside a rectangle of the image.
int darkest(const QImage &image, const QRect &rect)
{
    // Starting at 255 means an empty rectangle reports white. QRect's right() and bottom() are
    // inclusive, so the loops cover every pixel of the rectangle.
    int level = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    }
    return level;
}

// The mirror of darkest: it starts at 0 and keeps the highest grey level, so an empty rectangle
// reports black.
int lightest(const QImage &image, const QRect &rect)
{
    int level = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            level = std::max(level, qGray(image.pixel(x, y)));
    }
    return level;
}

// The longest horizontal run of pixels that differ from the background: a strike-out or an
// underline crosses a whole word, letters alone leave gaps.
int longestRun(const QImage &image, const QRect &rect, const QColor &background)
{
    // A pixel within 40 of the background on every channel resets the run. Example: a 50-pixel
    // line through a word gives 50, while letters separated by background columns give only short
    // runs.
    int best = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int run = 0;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            run = near(image.pixelColor(x, y), background, 40) ? 0 : run + 1;
            best = std::max(best, run);
        }
    }
    return best;
}

} // namespace

// Test class whose private slots QTest runs as test functions. Functions ending in _data feed rows
// to the function of the same name.
class TestTaskGrid : public QObject
{
    Q_OBJECT

private:
    // The grid as the main window sets it up, over the fixture store.
    struct Grid
    {
        // The view is declared after the fixture, so it is destroyed first. The model is a child
        // of the view and goes with it, before the store it reads.
        StoreFixture fixture;
        TaskTableModel *model = nullptr;
        TaskGridView view;
        TaskGridDelegate *delegate = nullptr;

        // Builds the grid step by step: store, rows, model, grid setup, fixed colours, fixed
        // column widths, a white base palette, then show. Returns whether the window was exposed,
        // since grabs before exposure would be empty.
        bool build()
        {
            if (!fixture.open())
                return false;
            fixture.addFixtureRows();
            model = new TaskTableModel(fixture.store.tasksQ(), &view);
            delegate = setUpTaskGrid(view, *model, fixture.clock);
            delegate->setColours({Black, White, MuteBg, DateMarkFore, White});
            // The Task column is 120 pixels and every other column 64, so cell positions and text
            // cutting do not depend on the platform.
            for (int c = 0; c < TaskTableModel::ColumnCount; ++c)
                view.setColumnWidth(c, c == TaskTableModel::Task ? 120 : 64);
            QPalette palette = view.palette();
            // A white Base makes any cell without a rule-driven background paint white, which is
            // what the tests compare against.
            palette.setColor(QPalette::Base, White);
            view.setPalette(palette);
            view.resize(900, 200);
            view.show();
            return QTest::qWaitForWindowExposed(&view);
        }

        // visualRect is in viewport coordinates, the same coordinates as the image shot() grabs
        // from the viewport.
        QRect cell(int row, int column) const { return view.visualRect(model->index(row, column)); }
        QImage shot() { return view.viewport()->grab().toImage(); }
        // A pixel just inside the cell's top left corner: never covered by text or a picture.
        QColor corner(const QImage &image, int row, int column) const
        {
            // The offset of one pixel steps past the grid line drawn along the cell edge.
            return image.pixelColor(cell(row, column).topLeft() + QPoint(1, 1));
        }
        QList<int> selectedRows() const
        {
            QList<int> rows;
            for (const QModelIndex &index : view.selectionModel()->selectedRows())
                rows << index.row();
            // Sorted because the selection model lists rows in the order they were selected, not
            // in row order.
            std::sort(rows.begin(), rows.end());
            return rows;
        }
        // The tooltip the grid shows when the mouse rests on the cell; empty for none.
        QString toolTipAt(int row, int column)
        {
            QToolTip::hideText();
            QTest::qWait(400); // a tooltip that is being hidden still tells its text
            const QPoint at = cell(row, column).center();
            // A synthetic tooltip help event at the cell centre makes the view ask the delegate
            // for a tooltip without real mouse hover.
            QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
            QApplication::sendEvent(view.viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        }
        void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            // Clicks the Project cell, a plain text column. Because the grid selects whole rows,
            // the column clicked does not matter for selection.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers,
                              cell(row, TaskTableModel::Project).center());
        }
    };

    // Every column except TypeName, the column the main window keeps hidden.
    static QList<int> visibleColumns()
    {
        QList<int> columns;
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c) {
            if (c != TaskTableModel::TypeName)
                columns << c;
        }
        return columns;
    }

    // The calendar's day cell for a day of the month it shows.
    static QPoint dayCell(QTableView *days, int day)
    {
        // Rows and columns are searched from 1, so row 0 and column 0 are skipped. The matched
        // cells are collected in row order.
        QAbstractItemModel *model = days->model();
        QModelIndexList found;
        for (int row = 1; row < model->rowCount(); ++row) {
            for (int col = 1; col < model->columnCount(); ++col) {
                if (model->index(row, col).data().toInt() == day)
                    found << model->index(row, col);
            }
        }
        if (found.isEmpty())
            return {};
        // A day number can appear twice when days of the neighbouring months are shown. Days up to
        // 15 take the first match and later days the last, so for the 28th the days of the month
        // before, shown at the top, are passed over.
        return days->visualRect(day <= 15 ? found.first() : found.last()).center();
    }

private slots:
    // --- Painting: the delegate draws what the painter rules return ---------------------

    void paintsBackgroundsByTheRules()
    {
        // Each test that grabs colours first clears the current index, because the current row is
        // painted as selected and would hide the rule colours.
        Grid grid;
        QVERIFY(grid.build());
        grid.view.selectionModel()->clearCurrentIndex();
        const QImage image = grid.shot();

        // Past-time highlight: today's 09:00 at 10:30 only in the TIME cell; 15:00 has none.
        QVERIFY2(near(grid.corner(image, PastRow, TaskTableModel::Time), PastTime),
                 qPrintable(describe(grid.corner(image, PastRow, TaskTableModel::Time))));
        QVERIFY(near(grid.corner(image, PastRow, TaskTableModel::Task), White));
        QVERIFY(near(grid.corner(image, LaterRow, TaskTableModel::Time), White));
        // Black text on the pale green.
        QVERIFY(darkest(image, grid.cell(PastRow, TaskTableModel::Time)) < 60);

        // The date-mark row is lavender in every column, behind the pictures too.
        for (int column : visibleColumns()) {
            // Every visible column of the mark row is checked, including the picture columns,
            // whose background lies behind the icon.
            const QColor seen = grid.corner(image, DateMarkRow, column);
            QVERIFY2(near(seen, Lavender), qPrintable(QStringLiteral("column %1: %2").arg(column).arg(describe(seen))));
        }
        // At Work: light pink behind the task text only.
        QVERIFY(near(grid.corner(image, AtWorkRow, TaskTableModel::Task), colorFromBgr(CellColour::AtWork)));
        // The Project cell of the same row stays white, which shows the At Work colour is limited
        // to the task cell.
        QVERIFY(near(grid.corner(image, AtWorkRow, TaskTableModel::Project), White));
    }

    void paintsTextColourAndStyle()
    {
        Grid grid;
        QVERIFY(grid.build());
        grid.view.selectionModel()->clearCurrentIndex();
        const QImage image = grid.shot();
        // Shrinks the cell by 1 at the top and left and by 2 at the bottom and right, so the grid
        // lines are not counted as text.
        const auto inner = [&](int row, int column) { return grid.cell(row, column).adjusted(1, 1, -2, -2); };

        // Done: grey text, struck out across the words.
        const QRect done = inner(DoneRow, TaskTableModel::Task);
        // A darkest level between 115 and 140 means the text is a mid grey: neither black nor
        // absent. A white run of 40 or more shows a line drawn across the words.
        const int doneDarkest = darkest(image, done);
        QVERIFY2(doneDarkest >= 115 && doneDarkest <= 140, qPrintable(QString::number(doneDarkest)));
        QVERIFY(longestRun(image, done, White) >= 40);
        // A plain task: black text and no line through it.
        const QRect plain = inner(LaterRow, TaskTableModel::Task);
        QVERIFY(darkest(image, plain) < 60);
        // Black letters without a strike-out leave only runs shorter than 20 between their gaps.
        QVERIFY(longestRun(image, plain, White) < 20);
        // At Work: underlined across the words.
        QVERIFY(longestRun(image, inner(AtWorkRow, TaskTableModel::Task), colorFromBgr(CellColour::AtWork)) >= 40);
    }

    // Each case names a row and column, the icon set expected there, and the index of the picture
    // within that set.
    void paintsPicturesAtTheirPlace_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("picture");
        QTest::newRow("priority !!!") << int(DoneRow) << int(TaskTableModel::PriorityName)
                                      << int(IconSet::Priority) << int(PriorityIcon::Highest);
        QTest::newRow("state Done") << int(DoneRow) << int(TaskTableModel::StateName)
                                    << int(IconSet::State) << int(StateIcon::Done);
        QTest::newRow("state AtWork") << int(AtWorkRow) << int(TaskTableModel::StateName)
                                      << int(IconSet::State) << int(StateIcon::AtWork);
        QTest::newRow("type i:=") << int(AtWorkRow) << int(TaskTableModel::TypeMark)
                                  << int(IconSet::Type) << int(TypeIcon::Memory);
        QTest::newRow("progress 100") << int(DoneRow) << int(TaskTableModel::Procent)
                                      << int(IconSet::Progress) << 9;
        QTest::newRow("progress 35") << int(AtWorkRow) << int(TaskTableModel::Procent)
                                     << int(IconSet::Progress) << 3;
    }

    // Rebuilds the expected picture on white and compares it, pixel by pixel with tolerance 3,
    // with the square at IconLeftOffset from the cell's left edge and at its top.
    void paintsPicturesAtTheirPlace()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, set);
        QFETCH(int, picture);
        Grid grid;
        QVERIFY(grid.build());
        grid.view.selectionModel()->clearCurrentIndex();
        const QImage image = grid.shot();
        const QRect rect = grid.cell(row, column);

        // What the picture looks like on the white cell, 4 pixels from the left, at the top.
        QImage expected(TaskIconSize, TaskIconSize, QImage::Format_RGB32);
        expected.fill(White);
        // The temporary QPainter ends with the statement, so the pixmap is fully drawn before
        // expected is read.
        QPainter(&expected).drawPixmap(0, 0, iconSet(IconSet(set))[picture]);
        const QPoint origin = rect.topLeft() + QPoint(IconLeftOffset, 0);
        for (int y = 0; y < TaskIconSize; ++y) {
            for (int x = 0; x < TaskIconSize; ++x) {
                QVERIFY2(near(image.pixelColor(origin + QPoint(x, y)), expected.pixelColor(x, y), 3),
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        }
        // Nothing else is drawn in the cell: left of the picture and below it is background.
        QVERIFY(near(image.pixelColor(rect.left() + 1, rect.top() + 8), White));
        // One pixel past the picture's right edge must also be background.
        QVERIFY(near(image.pixelColor(origin.x() + TaskIconSize + 1, rect.top() + 8), White));
    }

    void emptyPictureCellsShowOnlyTheBackground()
    {
        Grid grid;
        QVERIFY(grid.build());
        grid.view.selectionModel()->clearCurrentIndex();
        const QImage image = grid.shot();
        // The plain row has no priority, state, type or progress: no picture and no text.
        for (int column : {TaskTableModel::PriorityName, TaskTableModel::StateName,
                           TaskTableModel::TypeMark, TaskTableModel::Procent}) {
            // The shrunken rectangle keeps the right and bottom grid lines out, so every remaining
            // pixel must be pure white (255).
            QCOMPARE(darkest(image, grid.cell(LaterRow, column).adjusted(0, 0, -2, -2)), 255);
        }
    }

    // --- Selection ---------------------------------------------------------------------

    void selectedAndCurrentRowsAreDarkGreen()
    {
        // The first click selects one row and the Ctrl+click adds a second without dropping the
        // first.
        Grid grid;
        QVERIFY(grid.build());
        grid.view.setFocus();
        grid.click(PastRow);
        grid.click(DateMarkRow, Qt::ControlModifier);
        QCOMPARE(grid.selectedRows(), (QList<int>{PastRow, DateMarkRow}));
        QImage image = grid.shot();
        for (int column : visibleColumns()) {
            QVERIFY(near(grid.corner(image, PastRow, column), DarkGreen));
            QVERIFY(near(grid.corner(image, DateMarkRow, column), DarkGreen)); // over the lavender
            QVERIFY(near(grid.corner(image, LaterRow, column), White));
        }
        // Selected text is drawn in the highlighted-text colour (white here).
        QVERIFY(lightest(image, grid.cell(PastRow, TaskTableModel::Task).adjusted(1, 1, -2, -2)) > 240);

        // Ctrl+click on a selected row takes it out of the selection, but it stays the
        // current row, which is drawn as selected too.
        grid.click(DateMarkRow, Qt::ControlModifier);
        // After Ctrl+click on a selected row, only PastRow stays selected, while the current index
        // remains on DateMarkRow.
        QCOMPARE(grid.selectedRows(), (QList<int>{PastRow}));
        QCOMPARE(grid.view.currentIndex().row(), int(DateMarkRow));
        image = grid.shot();
        QVERIFY(near(grid.corner(image, DateMarkRow, TaskTableModel::Task), DarkGreen));

        // Moving the current row away repaints the old row in its own colours.
        grid.view.selectionModel()->setCurrentIndex(grid.model->index(LastRow, TaskTableModel::Task),
                                                     QItemSelectionModel::NoUpdate);
        image = grid.shot();
        // The mark row, no longer current and not selected, shows its lavender again, and the new
        // current row takes the dark green.
        QVERIFY(near(grid.corner(image, DateMarkRow, TaskTableModel::Task), Lavender));
        QVERIFY(near(grid.corner(image, LastRow, TaskTableModel::Task), DarkGreen));
    }

    // On a selected row the pictures keep the plate they have on the row unselected (the
    // dark selection would swallow their dark strokes); beside them the cell is the
    // selection's.
    void selectedRowsKeepTheirPicturesVisible_data()
    {
        // Each case is a cell that shows a picture on the fixture row.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("priority") << int(DoneRow) << int(TaskTableModel::PriorityName);
        QTest::newRow("state") << int(DoneRow) << int(TaskTableModel::StateName);
        QTest::newRow("type mark") << int(AtWorkRow) << int(TaskTableModel::TypeMark);
        QTest::newRow("progress") << int(AtWorkRow) << int(TaskTableModel::Procent);
    }
    // The grab taken before any selection is the reference. LaterRow is clicked, the tested row is
    // Ctrl-added, and then the current index goes back to LaterRow, so the tested row is selected
    // but not current.
    void selectedRowsKeepTheirPicturesVisible()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        Grid grid;
        QVERIFY(grid.build());
        grid.view.selectionModel()->clearCurrentIndex();
        const QImage plain = grid.shot();
        grid.view.setFocus();
        grid.click(LaterRow);
        grid.click(row, Qt::ControlModifier);
        grid.view.selectionModel()->setCurrentIndex(grid.model->index(LaterRow, TaskTableModel::Task),
                                                     QItemSelectionModel::NoUpdate);
        QVERIFY(grid.selectedRows().contains(row));
        const QImage selected = grid.shot();
        const QRect cell = grid.cell(row, column);
        const QPoint origin = cell.topLeft() + QPoint(IconLeftOffset, 0);
        for (int y = 0; y < TaskIconSize; ++y) {
            for (int x = 0; x < TaskIconSize; ++x) {
                QVERIFY2(near(selected.pixelColor(origin + QPoint(x, y)), plain.pixelColor(origin + QPoint(x, y)), 3),
                         qPrintable(QStringLiteral("at %1,%2: %3").arg(x).arg(y).arg(describe(selected.pixelColor(origin + QPoint(x, y))))));
            }
        }
        // Left of the picture, and 3 pixels past its right edge, the selection's dark green must
        // show.
        QVERIFY(near(selected.pixelColor(cell.left() + 1, cell.top() + 8), DarkGreen));
        QVERIFY(near(selected.pixelColor(origin.x() + TaskIconSize + 3, cell.top() + 8), DarkGreen));
    }

    void selectsWholeRowsWithMouseAndKeys()
    {
        Grid grid;
        QVERIFY(grid.build());
        grid.view.setFocus();
        // A single click selects every index of the row, so the count equals ColumnCount.
        grid.click(DoneRow);
        QCOMPARE(grid.view.selectionModel()->selectedIndexes().size(),
                 TaskTableModel::ColumnCount); // the whole row, hidden column included
        // Shift-click extends from the anchor at DoneRow through AtWorkRow to LaterRow, and the
        // Ctrl-click then adds PastRow on its own.
        grid.click(LaterRow, Qt::ShiftModifier);
        QCOMPARE(grid.selectedRows(), (QList<int>{DoneRow, AtWorkRow, LaterRow}));
        grid.click(PastRow, Qt::ControlModifier);
        QCOMPARE(grid.selectedRows(), (QList<int>{PastRow, DoneRow, AtWorkRow, LaterRow}));
        // A plain click resets the selection to AtWorkRow. Two Shift+Down presses extend it to
        // LastRow, and a plain Up then moves to LaterRow and selects only that row.
        grid.click(AtWorkRow);
        QTest::keyClick(&grid.view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&grid.view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid.selectedRows(), (QList<int>{AtWorkRow, LaterRow, LastRow}));
        QTest::keyClick(&grid.view, Qt::Key_Up);
        QCOMPARE(grid.selectedRows(), (QList<int>{LaterRow}));
    }

    void neverEditsInPlace()
    {
        Grid grid;
        QVERIFY(grid.build());
        grid.view.setFocus();
        grid.click(LaterRow);
        const QPoint at = grid.cell(LaterRow, TaskTableModel::Task).center();
        // A double click, F2 and typed letters would each start an editor if editing were allowed.
        // The test checks that no QLineEdit appears, that the Editable flag is off, and that the
        // stored task text is unchanged.
        QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(&grid.view, Qt::Key_F2);
        QTest::keyClicks(&grid.view, QStringLiteral("abc"));
        QVERIFY(grid.view.findChildren<QLineEdit *>().isEmpty());
        QVERIFY(!grid.model->flags(grid.model->index(LaterRow, TaskTableModel::Task)).testFlag(Qt::ItemIsEditable));
        QCOMPARE(grid.fixture.store.tasksQ().recordAt(LaterRow).task, QStringLiteral("Later task"));
    }

    // A row is the grid's unit: Home and End go to the first and the last row and select it,
    // Shift extends the selection, and Ctrl+Home and Ctrl+End still move the current row.
    void homeAndEndGoToTheFirstAndLastRow()
    {
        // The selection starts at AtWorkRow, so End and Home each have to move away from it.
        Grid grid;
        QVERIFY(grid.build());
        grid.view.setFocus();
        grid.click(AtWorkRow);
        QTest::keyClick(&grid.view, Qt::Key_End);
        QCOMPARE(grid.view.currentIndex().row(), int(LastRow));
        QCOMPARE(grid.selectedRows(), (QList<int>{LastRow}));
        QTest::keyClick(&grid.view, Qt::Key_Home);
        QCOMPARE(grid.view.currentIndex().row(), int(PastRow));
        QCOMPARE(grid.selectedRows(), (QList<int>{PastRow}));
        grid.click(DoneRow);
        // Shift+End keeps the anchor at DoneRow and selects through LastRow.
        QTest::keyClick(&grid.view, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(grid.selectedRows(), (QList<int>{DoneRow, AtWorkRow, LaterRow, LastRow}));
        // Ctrl+Home and Ctrl+End move the current index to the first and last row.
        QTest::keyClick(&grid.view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid.view.currentIndex().row(), int(PastRow));
        QTest::keyClick(&grid.view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.view.currentIndex().row(), int(LastRow));
    }

    // A cell that cuts its text shows the whole text as its tooltip; a cell shown whole and
    // the picture columns show none.
    void cutCellsTellTheirWholeText()
    {
        Grid grid;
        QVERIFY(grid.build());
        TaskList &list = grid.fixture.store.tasksQ();
        // Four copies of the phrase, with the trailing space trimmed, far exceed the 120-pixel
        // Task column. The width check below confirms the cell is narrower than 400 pixels.
        const QString longText = QStringLiteral("Check the quarterly report, ").repeated(4).trimmed();
        list.setCurrentIndex(LaterRow);
        list.edit();
        list.setText(TaskField::Task, longText);
        list.setText(TaskField::Comment, QStringLiteral("short"));
        list.post();
        QCOMPARE(grid.model->index(LaterRow, TaskTableModel::Task).data().toString(), longText);
        QVERIFY(grid.cell(LaterRow, TaskTableModel::Task).width() < 400);

        // Only the cut task cell gives a tooltip. A short task, the short comment in its 64-pixel
        // column and a picture cell give an empty string.
        QCOMPARE(grid.toolTipAt(LaterRow, TaskTableModel::Task), longText);
        QCOMPARE(grid.toolTipAt(PastRow, TaskTableModel::Task), QString());
        QCOMPARE(grid.toolTipAt(LaterRow, TaskTableModel::Comment), QString());
        QCOMPARE(grid.toolTipAt(DoneRow, TaskTableModel::PriorityName), QString());
        // The same cell made narrower than its text is cut.
        const int advance = QFontMetrics(grid.delegate->cellFont()).horizontalAdvance(QStringLiteral("short"));
        grid.view.setColumnWidth(TaskTableModel::Comment, advance / 2);
        QCOMPARE(grid.toolTipAt(LaterRow, TaskTableModel::Comment), QStringLiteral("short"));
    }

    void rowIndicatorMarksTheCurrentRow()
    {
        Grid grid;
        QVERIFY(grid.build());
        QHeaderView *header = grid.view.verticalHeader();
        // Takes 255 minus the darkest grey in the row's header section, so a dark marker scores
        // high and an empty section scores near 0. Example: a black marker pixel gives 255, and a
        // section that stays white gives 0.
        const auto markerPixels = [&](int row) {
            const QImage image = header->viewport()->grab().toImage();
            const QRect section(0, header->sectionViewportPosition(row), header->width(), header->sectionSize(row));
            return 255 - darkest(image, section.adjusted(1, 1, -2, -2));
        };
        grid.view.selectionModel()->setCurrentIndex(grid.model->index(DoneRow, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(markerPixels(DoneRow) > 150);
        QVERIFY(markerPixels(PastRow) < 100);
        grid.view.selectionModel()->setCurrentIndex(grid.model->index(PastRow, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(markerPixels(PastRow) > 150);
        QVERIFY(markerPixels(DoneRow) < 100);
    }

    // --- The model ---------------------------------------------------------------------

    void modelPassesTheTesterThroughListChanges()
    {
        StoreFixture fixture;
        QVERIFY(fixture.open());
        TaskList &list = fixture.store.tasksQ();
        // The model and the tester are created before any row exists, so every insert, change,
        // remove and reset below passes the tester's checks.
        TaskTableModel model(list);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fixture.addFixtureRows();
        QCOMPARE(model.rowCount(), int(RowCount));
        list.setCurrentIndex(DoneRow);
        list.edit();
        list.setText(TaskField::Task, QStringLiteral("edited"));
        // An edit in progress already shows in the model before any post, and cancel drops it.
        QCOMPARE(model.index(DoneRow, TaskTableModel::Task).data().toString(), QStringLiteral("edited"));
        list.cancel();
        // remove deletes the current row, which leaves one fewer row.
        list.remove();
        QCOMPARE(model.rowCount(), int(RowCount) - 1);
        list.insert(); // the store writes a new row at once
        list.cancel();
        // The count is back to RowCount, one more than after the remove, even though the insert
        // was cancelled.
        QCOMPARE(model.rowCount(), int(RowCount));
        {
            // While the suspender lives, the list tells the model nothing. When it leaves scope,
            // the model catches up with the new row.
            ControlsSuspender quiet(list);
            fixture.add({"17:00", "quiet"});
            QCOMPARE(model.rowCount(), int(RowCount)); // told nothing while suspended
        }
        QCOMPARE(model.rowCount(), int(RowCount) + 1);
        // Closing the list empties the model, and reopening it reads all the rows back.
        list.close();
        QCOMPARE(model.rowCount(), 0);
        list.open();
        QCOMPARE(model.rowCount(), int(RowCount) + 1);
    }

    void modelGivesThePainterItsRow()
    {
        StoreFixture fixture;
        QVERIFY(fixture.open());
        fixture.addFixtureRows();
        TaskTableModel model(fixture.store.tasksQ());

        // CellRowRole returns a whole CellRow for the row, whichever column is asked. Here it is
        // asked on Date, and on Task for the mark row.
        const CellRow done = model.index(DoneRow, TaskTableModel::Date).data(TaskTableModel::CellRowRole).value<CellRow>();
        QCOMPARE(done.stateKey, StateKey::Done);
        QCOMPARE(done.stateName, QStringLiteral("Done"));
        QCOMPARE(done.priorityName, QStringLiteral("!!!"));
        QCOMPARE(done.typeMark, QString());
        QCOMPARE(done.date, Today);
        QCOMPARE(done.time, QStringLiteral("12:00"));
        QCOMPARE(done.procent, std::optional<double>(100.0));

        const CellRow mark = model.index(DateMarkRow, TaskTableModel::Task).data(TaskTableModel::CellRowRole).value<CellRow>();
        QCOMPARE(mark.typeKey, TypeKey::DateMark);
        QCOMPARE(mark.typeMark, QStringLiteral(" ]["));
        QCOMPARE(mark.procent, std::optional<double>());

        // The date displays as day.month.two-digit year: 11 March 2026 gives "11.03.26".
        QCOMPARE(model.index(DoneRow, TaskTableModel::Date).data().toString(), QStringLiteral("11.03.26"));
        QCOMPARE(model.index(DoneRow, TaskTableModel::PriorityName).data().toString(), QStringLiteral("!!!"));
        QCOMPARE(model.index(AtWorkRow, TaskTableModel::TypeMark).data().toString(), QStringLiteral("i:="));

        // The titles are listed in column order, so the position of each title must match the
        // TaskTableModel column values.
        const QStringList titles{"TIME", "typeName", "PROJECT", "!", "@", "::", "TASK", "Doer", "DATE", "%", "COMMENT"};
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titles[c]);
        // setColumnTitle replaces a column's display title.
        model.setColumnTitle(TaskTableModel::Task, QStringLiteral("Задача"));
        QCOMPARE(model.headerData(TaskTableModel::Task, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Задача"));

        const auto alignment = [&](int column) {
            // Only the horizontal part is compared, because the role's value may also carry a
            // vertical flag.
            return Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        for (int c : {TaskTableModel::Time, TaskTableModel::TypeMark, TaskTableModel::Doer, TaskTableModel::Date})
            QCOMPARE(alignment(c), Qt::Alignment(Qt::AlignHCenter));
        for (int c : {TaskTableModel::Project, TaskTableModel::Task, TaskTableModel::Comment})
            QCOMPARE(alignment(c), Qt::Alignment(Qt::AlignLeft));
    }

    // The picture columns' titles are single marks: their tooltips say what they show.
    void pictureColumnTitlesExplainThemselves()
    {
        StoreFixture fixture;
        QVERIFY(fixture.open());
        TaskTableModel model(fixture.store.tasksQ());
        // Only the four picture columns (priority, state, type mark and percent) have header
        // tooltips, and every other column gives an empty string.
        const QString tips[TaskTableModel::ColumnCount] = {
            {}, {}, {}, QStringLiteral("Priority"), QStringLiteral("State"), QStringLiteral("Type mark"),
            {}, {}, {}, QStringLiteral("Percent done"), {}};
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), tips[c]);
        // A column past the end and any vertical header return no value at all.
        QVERIFY(!model.headerData(TaskTableModel::ColumnCount, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
    }

    // The list in its default order is read from an index alone, in both views, also in a
    // file made before that index existed.
    void defaultOrderIsReadFromAnIndex_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("new file") << false;
        QTest::newRow("file with only the (DATE, TIME) index") << true;
    }

    void defaultOrderIsReadFromAnIndex()
    {
        QFETCH(bool, olderFile);
        StoreFixture fixture;
        // For the older-file case, the database is made by hand before the store opens it. It has
        // the schema's tasks table, only the (DATE, TIME) index and one row, so opening it must
        // keep the row and supply the list-order index.
        if (olderFile) {
            QVERIFY(QDir(fixture.dir.path()).mkpath(QStringLiteral("Data")));
            const QString connection = QStringLiteral("older-file");
            {
                // The connection lives in its own scope, so its QSqlDatabase handle is gone before
                // removeDatabase. Otherwise Qt reports that the connection is still in use.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(fixture.dir.path() + QStringLiteral("/Data/vexilor.db"));
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(Schema::createStatement(QStringLiteral("tasks"))));
                QVERIFY(q.exec(QStringLiteral("CREATE INDEX tasks_date_time ON tasks (DATE, TIME)")));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO tasks (DATE, TIME, TASK) VALUES ('2026-03-11', '09:00', 'kept')")));
            }
            QSqlDatabase::removeDatabase(connection);
        }
        QVERIFY(fixture.open());
        if (olderFile)
            QCOMPARE(fixture.store.tasksQ().recordAt(0).task, QStringLiteral("kept"));
        for (ViewMode view : {ViewMode::Detail, ViewMode::Easy}) {
            const QString sql = buildTaskQueryText(viewPreset(view), QStringLiteral("Date, Time"));
            QSqlQuery plan(fixture.store.database());
            // What the list runs: the rowids in the statement's order.
            QVERIFY(plan.exec(QStringLiteral("explain query plan select rowid")
                              + sql.mid(sql.indexOf(QStringLiteral(" from ")))));
            QStringList steps;
            // Column 3 of SQLite's EXPLAIN QUERY PLAN output holds the step's detail text.
            while (plan.next())
                steps << plan.value(3).toString();
            // A single step that scans the covering index means no extra sort step and no table
            // lookup for either view.
            QCOMPARE(steps, QStringList{QStringLiteral("SCAN tasks USING COVERING INDEX tasks_list_order")});
        }
    }

    // --- The grid in the main window ----------------------------------------------------

    void mainWindowGridLayout()
    {
        QTemporaryDir dir;
        FakeClock clock(QDateTime(Today, QTime(10, 30)));
        Platform platform = makeDummyPlatform();
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        QTableView *grid = window.grid();
        QCOMPARE(grid->objectName(), QStringLiteral("tasksDBGrid"));
        auto *delegate = qobject_cast<TaskGridDelegate *>(grid->itemDelegate());
        QVERIFY(delegate);
        QVERIFY(qobject_cast<TaskGridRowIndicator *>(grid->verticalHeader()));
        // The row indicator header must stay narrow: at most 14 pixels.
        QVERIFY(grid->verticalHeader()->width() <= 14);
        QVERIFY(grid->isColumnHidden(TaskTableModel::TypeName));
        // A picture column is the icon width plus IconLeftOffset on both sides. Entries of -1 are
        // not checked, because those widths depend on fonts or on the window.
        const int picture = TaskIconSize + 2 * IconLeftOffset;
        const int widths[] = {-1, -1, 64, picture, picture, picture, -1, 80, 64, picture, 180};
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c) {
            if (widths[c] > 0)
                QCOMPARE(grid->columnWidth(c), widths[c]);
        }
        // TIME fits five digits of the cell font.
        QVERIFY(grid->columnWidth(TaskTableModel::Time)
                >= QFontMetrics(delegate->cellFont()).horizontalAdvance(QStringLiteral("00:00")));
        // TASK fills what the others leave; the user resizes the others.
        for (int c = 0; c < TaskTableModel::ColumnCount; ++c)
            QCOMPARE(grid->horizontalHeader()->sectionResizeMode(c),
                     c == TaskTableModel::Task ? QHeaderView::Fixed : QHeaderView::Interactive);
        // The grid shows lines, selects whole rows, allows extended selection and never edits in
        // place.
        QVERIFY(grid->showGrid());
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Cells 9 point bold, the DATE column and the titles 8 point regular, all in Tahoma
        // or, without it, a sans-serif font.
        const auto check = [](const QFont &font, int points, bool bold) {
            QCOMPARE(font.pointSize(), points);
            QCOMPARE(font.bold(), bold);
            const QString family = QFontInfo(font).family();
            if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
                QCOMPARE(family, QStringLiteral("Tahoma"));
            else
                QVERIFY2(!family.contains(QLatin1String("Serif")) && !QFontDatabase::isFixedPitch(family),
                         qPrintable(family));
        };
        check(delegate->cellFont(), 9, true);
        check(delegate->dateFont(), 8, false);
        check(grid->horizontalHeader()->font(), 8, false);

        // The colours come from the settings (the defaults: white grid, black text).
        const Settings &settings = window.frame().settings();
        // Each delegate colour is the settings value converted from BGR, and the grid's Base
        // colour follows the grid background setting.
        QCOMPARE(delegate->colours().tasksGrid, colorFromBgr(settings.clTasksGrid));
        QCOMPARE(delegate->colours().tasksFore, colorFromBgr(settings.clTasksFore));
        QCOMPARE(delegate->colours().muteState, colorFromBgr(settings.MuteStateCol));
        QCOMPARE(delegate->colours().dateMarkFore, colorFromBgr(settings.clDateMarkFore));
        QCOMPARE(grid->palette().color(QPalette::Base), colorFromBgr(settings.clTasksGrid));
    }

    // On a wide screen TASK takes all the width the other columns leave: no blank space to
    // the right of the last column, and the other columns keep their widths. A column dragged
    // wider takes its width from TASK.
    void taskColumnTakesTheWidthLeft()
    {
        QTemporaryDir dir;
        FakeClock clock(QDateTime(Today, QTime(10, 30)));
        Platform platform = makeDummyPlatform();
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        // Sets the normal window state first, then asks for 1600 by 900. QTRY_VERIFY waits until
        // the new width has applied.
        window.setWindowState(Qt::WindowNoState);
        window.resize(1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *grid = window.grid();
        QHeaderView *header = grid->horizontalHeader();
        QTRY_VERIFY(window.width() == 1600);
        // Comment is the last column, so its right edge is the right edge of all the columns and
        // must meet the viewport's width.
        const auto rightEdge = [&] {
            return header->sectionViewportPosition(TaskTableModel::Comment)
                + header->sectionSize(TaskTableModel::Comment);
        };
        QVERIFY2(grid->columnWidth(TaskTableModel::Task) > 300,
                 qPrintable(QString::number(grid->columnWidth(TaskTableModel::Task))));
        QCOMPARE(rightEdge(), grid->viewport()->width());
        QCOMPARE(grid->columnWidth(TaskTableModel::Comment), 180);
        QCOMPARE(grid->columnWidth(TaskTableModel::Project), 64);

        // Widening Comment by 100 pixels (180 to 280) must shrink Task by the same 100, so the
        // right edge still meets the viewport.
        const int task = grid->columnWidth(TaskTableModel::Task);
        header->resizeSection(TaskTableModel::Comment, 280);
        QCOMPARE(grid->columnWidth(TaskTableModel::Comment), 280);
        QCOMPARE(grid->columnWidth(TaskTableModel::Task), task - 100);
        QCOMPARE(rightEdge(), grid->viewport()->width());
    }

    // A click on a day brings the day's first row into view when the list is longer than
    // the grid shows; the rows and the current row stay as they are.
    void calendarClickShowsTheDaysFirstRow()
    {
        QTemporaryDir dir;
        FakeClock clock(QDateTime(Today, QTime(10, 30)));
        Platform platform = makeDummyPlatform();
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        TaskStore &store = window.frame().store();
        {
            // 31 days of 8 hourly tasks, 248 rows, go straight into the table in one transaction.
            // The list sees them only after the refresh below.
            QSqlDatabase db = store.database();
            QVERIFY(db.transaction());
            QSqlQuery insert(db);
            QVERIFY(insert.prepare(QStringLiteral("insert into tasks (DATE, TIME, DATE2, TIME2, TASK) values (?, ?, ?, ?, ?)")));
            for (int day = 1; day <= 31; ++day) {
                for (int hour = 8; hour < 16; ++hour) {
                    // ISO dates and zero-padded hours, for example 2026-03-05 and 08:00.
                    const QString date = QDate(2026, 3, day).toString(Qt::ISODate);
                    const QString time = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
                    const QStringList values{date, time, date, time, QStringLiteral("task %1 %2").arg(day).arg(hour)};
                    for (int i = 0; i < values.size(); ++i)
                        insert.bindValue(i, values[i]);
                    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
                }
            }
            QVERIFY(db.commit());
        }
        TaskList &list = store.tasksQ();
        list.refresh();
        // The current row moves to the last task, and the test later checks that the calendar
        // clicks left it there.
        list.last();
        window.setWindowState(Qt::WindowNoState);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *grid = window.grid();
        QTableView *days = window.calendar()->findChild<QTableView *>();
        QVERIFY(days);
        const auto firstRowOf = [&list](const QDate &day) {
            for (int i = 0; i < list.count(); ++i) {
                if (list.recordAt(i).date == day)
                    return i;
            }
            return -1;
        };
        // A row counts as in view only if its whole task cell lies inside the viewport.
        const auto inView = [grid](int row) {
            const QRect rect = grid->visualRect(grid->model()->index(row, TaskTableModel::Task));
            return rect.top() >= 0 && rect.bottom() < grid->viewport()->height();
        };
        const int current = list.currentIndex();
        // The days go forward, then back, then to the middle, so the grid has to scroll both ways.
        for (int day : {5, 28, 12}) {
            const int first = firstRowOf(QDate(2026, 3, day));
            QVERIFY(first >= 0);
            QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, dayCell(days, day));
            // Each click makes the clicked day the start of the active range before the view is
            // checked.
            QCOMPARE(store.activeRange().start(), QDate(2026, 3, day));
            QVERIFY2(inView(first), qPrintable(QStringLiteral("the 1st row of the %1th, row %2").arg(day).arg(first)));
        }
        QCOMPARE(list.currentIndex(), current);
        QCOMPARE(list.count(), 31 * 8);
    }

    // The month calendar driven with the mouse inside the main window: the selection is the
    // ActiveRange, and picking dates never requeries the task list.
    void calendarSelectionIsTheActiveRange()
    {
        QTemporaryDir dir;
        FakeClock clock(QDateTime(Today, QTime(10, 30)));
        Platform platform = makeDummyPlatform();
        MainWindow window(dir.path() + QLatin1Char('/'), clock, platform);
        window.create();
        TaskStore &store = window.frame().store();
        TaskList &list = store.tasksQ();
        // Three tasks give the list rows, so the reset checks below are meaningful.
        for (int i = 0; i < 3; ++i) {
            list.insert();
            list.setText(TaskField::Task, QStringLiteral("task %1").arg(i));
            list.post();
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView *days = window.calendar()->findChild<QTableView *>();
        QVERIFY(days);
        QWidget *viewport = days->viewport();
        const ActiveRange &range = store.activeRange();
        QCOMPARE(range.start(), Today);
        QCOMPARE(range.end(), Today.addDays(1));

        // The spies count list and model resets, which must stay at zero while dates are picked.
        QSignalSpy aboutToReset(&list, &TaskList::aboutToReset);
        QSignalSpy reset(&list, &TaskList::reset);
        QSignalSpy modelReset(window.grid()->model(), &QAbstractItemModel::modelReset);
        const int rows = list.count();
        const int current = list.currentIndex();
        const auto march = [](int day) { return QDate(2026, 3, day); };

        // A plain click sets both ends to the 5th, and the Shift-click moves the end to the 9th.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, dayCell(days, 5));
        QCOMPARE(range.start(), march(5));
        QCOMPARE(range.end(), march(5));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, dayCell(days, 9));
        QCOMPARE(range.start(), march(5));
        QCOMPARE(range.end(), march(9));
        // Dragging from the 20th back to the 14th, then forth to the 16th: the range grows
        // from the day first pressed.
        const auto dragTo = [&](int day) {
            const QPoint to = dayCell(days, day);
            // The button is NoButton and the held buttons are LeftButton, which is how a move
            // during a drag is reported.
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        };
        // The press on the 20th fixes that end. Dragging to the 14th gives 14–20, and dragging on
        // to the 16th gives 16–20.
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, dayCell(days, 20));
        dragTo(14);
        QCOMPARE(range.start(), march(14));
        QCOMPARE(range.end(), march(20));
        dragTo(16);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, dayCell(days, 16));
        QCOMPARE(range.start(), march(16));
        QCOMPARE(range.end(), march(20));
        // The keyboard moves the free end.
        days->setFocus();
        // The free end is the start at the 16th, so Shift+Right moves it to the 17th.
        QTest::keyClick(days, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(range.start(), march(17));
        QCOMPARE(range.end(), march(20));

        // None of the picks reset the list or the model, and the row count and current row are
        // unchanged.
        QCOMPARE(aboutToReset.size(), 0);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(modelReset.size(), 0);
        QCOMPARE(list.count(), rows);
        QCOMPARE(list.currentIndex(), current);

        // A range picked with the mouse gives a new task its dates; Ctrl+N opens the
        // properties window, what is typed there is saved by Esc, and the post sets the
        // calendar back to today and tomorrow.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, dayCell(days, 3));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, dayCell(days, 7));
        QCOMPARE(range.start(), march(3));
        QCOMPARE(range.end(), march(7));
        // The callback checks that the properties window focuses the widget named TaskMemo, types
        // the text there and presses Esc. typing.seen shows it ran.
        WhenModal typing([](QWidget &properties) {
            QWidget *memo = properties.focusWidget();
            QVERIFY(memo);
            QCOMPARE(memo->objectName(), QStringLiteral("TaskMemo"));
            QTest::keyClicks(memo, QStringLiteral("Plan the week"));
            QTest::keyClick(memo, Qt::Key_Escape);
        });
        window.grid()->setFocus();
        QTest::keyClick(window.grid(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(typing.seen);
        QVERIFY(!list.isEditing());
        // The saved task is read from the table itself. There must be exactly one, dated with the
        // picked range 3–7 March, with Time equal to Time2 and in hh:mm form.
        const auto stored = store.selectRows(QStringLiteral("select * from tasks where TASK = 'Plan the week'"));
        QCOMPARE(stored.size(), size_t(1));
        const TaskRecord inserted = stored[0].record;
        QCOMPARE(inserted.date, march(3));
        QCOMPARE(inserted.date2, march(7));
        QCOMPARE(inserted.time, inserted.time2);
        QVERIFY(QTime::fromString(inserted.time, QStringLiteral("hh:mm")).isValid());
        QCOMPARE(list.current().task, QStringLiteral("Plan the week"));
        // After the post, the store's range and the calendar's own range are both back to today
        // and tomorrow.
        QCOMPARE(range.start(), Today);
        QCOMPARE(range.end(), Today.addDays(1));
        QCOMPARE(window.calendar()->rangeStart(), Today);
        QCOMPARE(window.calendar()->rangeEnd(), Today.addDays(1));
    }
};

// QTEST_MAIN creates the application object and runs each private slot. The moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestTaskGrid)
#include "tst_taskgrid.moc"
