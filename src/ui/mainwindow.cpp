/*
 * Builds the main window around a Frame that holds the program's logic: on the left a button
 * column, the task grid with its search field and typed-task bar; on the right a tab widget of
 * notebook tree views and a textboard; at the bottom the message pad and a month calendar. The
 * constructor builds layout, menus and tray in that order and creates the 2-second timer without
 * starting it; once startTimer runs, each tick drives Frame::tick and refreshes the tray tooltip
 * when the minute changes. The Frame calls back into the step methods (maximizing, cursor, menu
 * checks, colours, view state, day logs, hotkeys, reminders), while window events and tray clicks
 * lead back to the frame. Grid and list current rows, the calendar and the ActiveRange, and the
 * message pad and its lines are kept in step through signal connections in both directions.
 */
#include "ui/mainwindow.h"

#include "ui/gridsearchfield.h"

#include "app/inifile.h"
#include "common/bgrcolor.h"
#include "clock/nextreminder.h"
#include "notebooks/hotkeyanswers.h"
#include "notes/daylog.h"
#include "platform/clock.h"
#include "store/storeerror.h"
#include "ui/commandpictures.h"
#include "ui/textboard.h"
#include "ui/gridlayoutstate.h"
#include "ui/languageloader.h"
#include "ui/missedreminderswindow.h"
#include "ui/monthcalendar.h"
#include "ui/optionsdialog.h"
#include "ui/taskactions.h"
#include "ui/taskgriddelegate.h"
#include "ui/taskgridview.h"
#include "ui/tasktablemodel.h"
#include "ui/treeset.h"
#include "ui/treeview.h"
#include "store/statement.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QSplitter>
#include <QTabWidget>
#include <QTextCursor>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The left button column, top to bottom: object name (which also names its picture), hint.
struct ColumnButton
{
    // Looked up in the command table of buildButtonColumn; a name without an entry there gives a
    // button with only its picture and hint.
    const char *name;
    const char *hint;
};

// Order here is the order on screen; PropsBtn has no command in buildButtonColumn's table and is
// wired by hand there.
constexpr ColumnButton kColumnButtons[] = {
    {"InsertBtn", "Insert new task"},
    {"SaveBtn", "Save task"},
    {"DeleteBtn", "Delete task"},
    {"CloneBtn", "Clone"},
    {"PropsBtn", "Properties"},
    {"PrepareBtn", "Prepare"},
    {"AtWorkBtn", "At work"},
    {"MuteBtn", "Mute"},
    {"DelayedBtn", "Delayed"},
    {"DoneBtn", "Done"},
    {"UndoneBtn", "Undone"},
    {"DelegatedBtn", "Delegated"},
    {"PrioHiBtn", "Highest priority"},
    {"Prio1Btn", "Priority #1"},
    {"Prio2Btn", "Priority #2"},
    {"Prio3Btn", "Priority #3"},
    {"PrioQBtn", "Q priority"},
    {"TimeBtn", "Time"},
    {"TodayBtn", "Today"},
    {"TimeMo1", "At the moment"},
    {"TimeFwBtn", "One hour forward"},
    {"TimeBkBtn", "One hour back"},
};

// The main splitter: the grid side on the left, the notebook pages on the right. The
// notebook pages keep the width they have (the starting one, or where the user dragged the
// handle) while the grid side has room for every column; in a narrower window they give
// way first, down to NotebookMinimumWidth, and take their width back as the window grows.
class PaneSplitter : public QSplitter
{
public:
    // A floor only while the kept width is above it: with a kept width of 150, resizeEvent
    // computes min(150, max(200, room)) and the pages stay at 150.
    static constexpr int NotebookMinimumWidth = 200;

    explicit PaneSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
    {
        // Only a drag of the handle emits splitterMoved, so the setSizes calls in resizeEvent
        // never overwrite the kept width. With fewer than two panes value(1) yields 0, which
        // switches the adjustment off.
        connect(this, &QSplitter::splitterMoved, this, [this] { m_notebookWidth = sizes().value(1); });
    }

    // The width the grid side needs to show all it has.
    void setGridSideNeeds(std::function<int()> needs) { m_gridSideNeeds = std::move(needs); }
    // The width the notebook pages keep while there is room (sizes set from outside).
    void keepNotebookWidth(int width) { m_notebookWidth = width; }

protected:
    // Worked example: total 1000, grid side needs 700, so room is 300 and the kept 400 shrinks to
    // 300, giving {700, 300}. At 1200, room is 500 and the pages get their 400 back. At 800, room
    // is 100, so the floor gives them 200 and the grid side gets 600, below its need.
    void resizeEvent(QResizeEvent *event) override
    {
        // The base handling runs first, so sizes() already holds the split of the new width.
        QSplitter::resizeEvent(event);
        const QList<int> now = sizes();
        // Nothing to adjust until both panes exist, a width has been kept and the needs function
        // has been set.
        if (now.size() != 2 || m_notebookWidth <= 0 || !m_gridSideNeeds)
            return;
        const int total = now[0] + now[1];
        const int room = total - m_gridSideNeeds();
        const int notebook = std::min(m_notebookWidth, std::max(NotebookMinimumWidth, room));
        // The first test avoids a needless setSizes; the second keeps the pages from taking the
        // whole splitter, e.g. a total of 150 against the 200 floor leaves the sizes as they are.
        if (notebook != now[1] && notebook < total)
            setSizes({total - notebook, notebook});
    }

private:
    // Set by buildLayout; until then resizeEvent does nothing.
    std::function<int()> m_gridSideNeeds;
    // Zero means nothing has been kept yet, which also disables resizeEvent.
    int m_notebookWidth = 0;
};

} // namespace

// The platform's sound, notifier and shell go to the frame before any building; the grid area is
// built first inside buildLayout because it creates m_taskActions, which the button column reads.
MainWindow::MainWindow(const QString &programFolder, const Clock &clock, Platform &platform,
                       QWidget *parent)
    : QMainWindow(parent), m_prompter(this),
      m_frame(std::make_unique<Frame>(programFolder, clock, m_prompter, *this)), m_clock(clock),
      m_platform(platform)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VexilorPro"));
    resize(800, 546);
    m_frame->setSoundPlayer(m_platform.sound.get());
    m_frame->setNotifier(m_platform.notifier.get());
    m_frame->setShell(m_platform.shell.get());
    buildLayout();
    buildMenus();
    buildTray();
    m_timer = new QTimer(this);
    // Two seconds between ticks; the timer only runs between startTimer and stopTimer.
    m_timer->setInterval(2000);
    // The clock ticks whatever window is open; over a modal one it opens no box of its own.
    connect(m_timer, &QTimer::timeout, m_frame.get(), &Frame::tick);
    // The tooltip is rebuilt only when the "hh:mm" text differs from the one updateTrayToolTip
    // last stored, e.g. ticks at 10:15:58 and 10:16:00 rebuild once, at the second.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_clock.now().time().toString(QStringLiteral("hh:mm")) != m_trayToolTipMinute)
            updateTrayToolTip();
    });
}

MainWindow::~MainWindow()
{
    // The frame is closed before any of the window's own parts are torn down.
    m_frame->close();
    // The tree views go before the frame's trees they show.
    delete m_trees;
    m_trees = nullptr;
    // setBusyCursor pushes at most one override cursor, so a single restore leaves none behind.
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void MainWindow::buildLayout()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *splitter = new PaneSplitter(central);
    // Kept as the splitter base type; restoreViewState casts it back, which holds because this is
    // the only place it is set.
    m_splitter = splitter;
    splitter->setObjectName(QStringLiteral("Splitter1"));
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    // The grid first: the task actions read their rows from it, and the buttons show them.
    QWidget *gridArea = buildGridArea(left);
    QWidget *buttonColumn = buildButtonColumn(left);
    leftLayout->addWidget(buttonColumn);
    leftLayout->addWidget(gridArea, 1);
    // The grid side needs its button column and the grid with every column shown.
    splitter->setGridSideNeeds([this, buttonColumn] {
        return buttonColumn->minimumWidth()
            + widthShowingEveryColumn(*m_grid, TaskTableModel::Task, TaskColumnMinimumWidth);
    });
    splitter->addWidget(left);
    splitter->addWidget(buildNotebookPages(splitter));
    // Extra width goes to the grid side first; PaneSplitter's resizeEvent then adjusts the
    // notebook side to its kept width.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // An even start with 400 kept; restoreViewState may later replace both from the ini file.
    splitter->setSizes({400, 400});
    splitter->keepNotebookWidth(400);
    outer->addWidget(splitter, 1);
    outer->addWidget(buildBottomPanel(central));
    setCentralWidget(central);
}

QWidget *MainWindow::buildButtonColumn(QWidget *parent)
{
    auto *buttonColumn = new QWidget(parent);
    buttonColumn->setObjectName(QStringLiteral("ButtonColumn"));
    // 25 wide to fit the 25-pixel buttons exactly; the grid side's needed width counts this
    // minimum.
    buttonColumn->setFixedWidth(25);
    auto *buttons = new QVBoxLayout(buttonColumn);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // The buttons that carry a command show that command's action.
    const TaskActions &a = *m_taskActions;
    // The states and priorities arrays are indexed by their enum values, so each button is tied to
    // one state or priority action.
    const QHash<QByteArray, QAction *> commands{
        {"InsertBtn", a.insert}, {"SaveBtn", a.save}, {"DeleteBtn", a.remove}, {"CloneBtn", a.clone},
        {"PrepareBtn", a.states[Prepare]}, {"AtWorkBtn", a.states[AtWork]}, {"MuteBtn", a.states[Mute]},
        {"DelayedBtn", a.states[Delayed]}, {"DoneBtn", a.states[Terminate]}, {"UndoneBtn", a.states[Undone]},
        {"DelegatedBtn", a.states[Delegated]}, {"PrioHiBtn", a.priorities[Highest]},
        {"Prio1Btn", a.priorities[Hi]}, {"Prio2Btn", a.priorities[Middle]},
        {"Prio3Btn", a.priorities[Low]}, {"PrioQBtn", a.priorities[QPrio]},
        {"TimeBtn", a.setTime}, {"TodayBtn", a.shiftToday}, {"TimeMo1", a.atTheMoment},
        {"TimeFwBtn", a.shiftHourForward}, {"TimeBkBtn", a.shiftHourBack}};
    for (const ColumnButton &b : kColumnButtons) {
        auto *button = new QToolButton(buttonColumn);
        const QIcon icon = commandPicture(b.name);
        // value() yields nullptr for a name without an entry, such as PropsBtn, and that button
        // gets no default action.
        if (QAction *action = commands.value(QByteArray(b.name))) {
            action->setIcon(icon);
            // The same action sits in menus; its picture is shown on the button only, not beside
            // the menu item.
            action->setIconVisibleInMenu(false);
            action->setToolTip(tr(b.hint));
            // With a default action the button follows the action's enabled state, shortcut and
            // trigger.
            button->setDefaultAction(action);
        }
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(icon);
        button->setToolTip(tr(b.hint));
        if (qstrcmp(b.name, "PropsBtn") == 0) // the menu item carries a check mark; the button does not
            connect(button, &QToolButton::clicked, m_taskActions, &TaskActions::showProperties);
        button->setFixedSize(25, 22);
        button->setAutoRaise(true);
        buttons->addWidget(button);
    }
    // The stretch keeps the buttons packed at the top of the column.
    buttons->addStretch(1);
    return buttonColumn;
}

QWidget *MainWindow::buildGridArea(QWidget *parent)
{
    auto *gridArea = new QWidget(parent);
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    auto *grid = new TaskGridView(gridArea);
    // Stored before setUpTaskGrid and TaskActions, which both work on it.
    m_grid = grid;
    m_grid->setObjectName(QStringLiteral("tasksDBGrid"));
    // The model shows the store's task list, the same list whose current row is synced below.
    m_model = new TaskTableModel(m_frame->store().tasksQ(), this);
    m_delegate = setUpTaskGrid(*m_grid, *m_model, m_clock);
    m_taskActions = new TaskActions(*m_frame, *m_grid, this);
    connect(grid, &TaskGridView::propertiesRequested, m_taskActions, &TaskActions::showProperties);
    // The grid's current row and the list's current row move together.
    TaskList &list = m_frame->store().tasksQ();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, &list](const QModelIndex &current, const QModelIndex &previous) {
                // The current row is drawn as selected, and the row indicator follows it.
                for (const QModelIndex &index : {previous, current}) {
                    // Both the row left and the row entered are repainted over the full viewport
                    // width, since the current row is drawn as selected.
                    if (index.isValid())
                        m_grid->viewport()->update(QRect(0, m_grid->rowViewportPosition(index.row()),
                                                         m_grid->viewport()->width(),
                                                         m_grid->rowHeight(index.row())));
                }
                // The vertical header is repainted too, as its row indicator moves with the
                // current row.
                m_grid->verticalHeader()->viewport()->update();
                // The row is passed to the list only when it differs, which stops the list's
                // currentChanged reply from echoing back here.
                if (current.isValid() && list.isOpen() && current.row() != list.currentIndex())
                    m_frame->guarded([&] { list.setCurrentIndex(current.row()); });
            });
    // Rows outside the model, including -1, are ignored; NoUpdate moves the current index without
    // touching the selection.
    connect(&list, &TaskList::currentChanged, this, [this](int row) {
        if (row >= 0 && row < m_model->rowCount() && m_grid->currentIndex().row() != row)
            m_grid->selectionModel()->setCurrentIndex(m_model->index(row, TaskTableModel::Task),
                                                      QItemSelectionModel::NoUpdate);
    });
    m_searchField = new GridSearchField(*m_frame, gridArea);
    connect(m_searchField, &GridSearchField::searchEverything, this, &MainWindow::openSearchWindow);
    // Leaving the field hands focus back to the grid.
    connect(m_searchField, &GridSearchField::leave, m_grid, qOverload<>(&QWidget::setFocus));
    // The list the field leaves (filtered, or whole again) is shown around its current row.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] {
        if (m_grid->currentIndex().isValid())
            m_grid->scrollTo(m_grid->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    auto *find = new QAction(tr("Search"), this);
    find->setObjectName(QStringLiteral("mSearch"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Window-wide, so Ctrl+F works from any widget of the main window.
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
    });
    // Added to the window itself, as the action sits in no menu and its shortcut needs a widget
    // that carries it.
    addAction(find);
    gridLayout->addWidget(m_searchField);
    gridLayout->addWidget(m_grid, 1);
    gridLayout->addWidget(buildTypedTaskBar(gridArea));
    return gridArea;
}

QWidget *MainWindow::buildTypedTaskBar(QWidget *parent)
{
    // Two rows of typed-task buttons; "|" is a separator, "" the one button without a command.
    static const char *const rows[2][16] = {
        {"DocBtn", "CallOutBtn", "EmailOutBtn", "TalkToBtn", "MeetingBtn", "PayBtn", "BuyBtn", "|",
         "IdeaBtn", "MemoryBtn", "InformBtn", "ThinkBtn", nullptr},
        {"ProblemBtn", "RepairBtn", "CheckBtn", "|", "CopyInfoBtn", "DownloadBtn", "", "FindBtn",
         "InstallBtn", "ProgramBtn", "|", "HealthBtn", "RelaxBtn", "|", "LogBtn", "CommentBtn"},
    };
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("TypedTaskBar"));
    auto *layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // typedButtons and m_taskActions->typed run in parallel: the index of a name in one picks the
    // action in the other.
    const auto &buttons = TaskActions::typedButtons();
    for (const auto &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(1);
        for (const char *name : row) {
            // The first nullptr ends the row; the slots after it are never read.
            if (!name)
                break;
            // A separator adds a 6-pixel gap and no button.
            if (qstrcmp(name, "|") == 0) {
                line->addSpacing(6);
                continue;
            }
            auto *button = new QToolButton(bar);
            button->setFixedSize(24, 22);
            button->setAutoRaise(true);
            const auto it = std::find_if(buttons.begin(), buttons.end(),
                                         [name](const TaskActions::TypedButton &b) { return qstrcmp(b.name, name) == 0; });
            if (it != buttons.end()) {
                // E.g. a name found at index 4 of typedButtons uses typed[4].
                QAction *action = m_taskActions->typed[size_t(it - buttons.begin())];
                action->setIcon(commandPicture(name));
                button->setDefaultAction(action);
                button->setObjectName(QString::fromLatin1(name));
            } else {
                // A name with no typed button still takes its place as a disabled button with no
                // picture, so the row keeps its spacing.
                button->setEnabled(false);
            }
            line->addWidget(button);
        }
        // The stretch keeps each row aligned to the left.
        line->addStretch(1);
        layout->addLayout(line);
    }
    return bar;
}

QWidget *MainWindow::buildNotebookPages(QWidget *parent)
{
    // Tab order: Goals, Links, Contacts, Calendar, Phrases, Textboard; TabSheetNum counts these
    // positions from 1.
    m_notebookPages = new QTabWidget(parent);
    m_notebookPages->setObjectName(QStringLiteral("NotebookPages"));
    m_notebookPages->setIconSize(QSize(30, 28));
    m_goalPages = new QTabWidget;
    m_goalPages->setObjectName(QStringLiteral("GoalPages"));
    const QSize tabPicture(30, 28);
    // Each goal page gets an empty margin-less layout that receives a goal tree view further down.
    for (const char *picture : {"GoalTab1", "GoalTab2", "GoalTab3"}) {
        auto *page = new QWidget;
        new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        m_goalPages->addTab(page, commandPicture(picture), QString());
    }
    m_notebookPages->addTab(m_goalPages, commandPicture("GoalsTab", tabPicture), QString());
    // Member pointers let one loop create each page and store it in its own member.
    const struct { QWidget **page; const char *name; const char *picture; } pages[] = {
        {&m_linksPage, "LinksPage", "LinksTab"},
        {&m_contactsPage, "ContactsPage", "ContactsTab"},
        {&m_calendarPage, "CalendarPage", "CalendarTab"},
        {&m_phrasesPage, "PhrasesPage", "PhrasesTab"},
        {&m_textboardPage, "TextboardPage", "TextboardTab"},
    };
    for (const auto &p : pages) {
        *p.page = new QWidget;
        (*p.page)->setObjectName(QString::fromLatin1(p.name));
        auto *layout = new QVBoxLayout(*p.page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_notebookPages->addTab(*p.page, commandPicture(p.picture, tabPicture), QString());
    }
    // The views of the frame's notebook trees.
    m_trees = new TreeSet(m_frame->notebooks(), m_frame->prompter(), *m_platform.clipboard, this);
    for (int tab = 0; tab < 3; ++tab)
        m_goalPages->widget(tab)->layout()->addWidget(m_trees->view(TreeId(int(TreeId::Goal) + tab)));
    m_linksPage->layout()->addWidget(m_trees->view(TreeId::Links));
    m_contactsPage->layout()->addWidget(m_trees->view(TreeId::Contacts));
    m_calendarPage->layout()->addWidget(m_trees->view(TreeId::Calendar));
    m_phrasesPage->layout()->addWidget(m_trees->view(TreeId::Phrases));
    m_textboard = new Textboard(m_textboardPage);
    m_textboard->setShell(m_platform.shell.get());
    m_textboard->setPdfFolder(m_frame->programFolder());
    m_textboard->setDayLogs(m_frame->programFolder(), &m_clock);
    // A print that fell back to a file is reported on the message pad with its path.
    connect(m_textboard, &Textboard::printedToFile, this, [this](const QString &path) {
        m_frame->pad().addLine(tr("No printer: the textboard was printed to \"%1\".").arg(QDir::toNativeSeparators(path)));
    });
    m_textboardPage->layout()->addWidget(m_textboard);
    return m_notebookPages;
}

QWidget *MainWindow::buildBottomPanel(QWidget *parent)
{
    m_bottomPanel = new QWidget(parent);
    m_bottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    // Fixed at 135 pixels; showBottomPanel hides it as a whole.
    m_bottomPanel->setFixedHeight(135);
    auto *bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_messagePad = new QPlainTextEdit(m_bottomPanel);
    m_messagePad->setObjectName(QStringLiteral("MessagePad"));
    // New lines go on top, and the pad shows its top.
    connect(&m_frame->pad(), &MessagePad::lineAdded, m_messagePad, [this](const QString &line) {
        QTextCursor cursor(m_messagePad->document());
        cursor.movePosition(QTextCursor::Start);
        // A newline is added only when the pad already holds text: with "b" shown, adding "a"
        // gives "a\nb", and the first line ever gets none.
        cursor.insertText(m_messagePad->document()->isEmpty() ? line : line + QLatin1Char('\n'));
        m_messagePad->moveCursor(QTextCursor::Start);
    });
    connect(&m_frame->pad(), &MessagePad::linesReset, m_messagePad, [this] {
        // setPlainText, like insertText above, emits textChanged, so takeText also receives every
        // text the program puts in.
        m_messagePad->setPlainText(m_frame->pad().lines().join(QLatin1Char('\n')));
        m_messagePad->moveCursor(QTextCursor::Start);
    });
    // What the user types into the pad is kept with its lines.
    connect(m_messagePad, &QPlainTextEdit::textChanged, this,
            [this] { m_frame->pad().takeText(m_messagePad->toPlainText()); });
    bottom->addWidget(m_messagePad, 1);
    m_calendarSlot = new QWidget(m_bottomPanel);
    m_calendarSlot->setObjectName(QStringLiteral("CalendarSlot"));
    m_calendarSlot->setFixedWidth(185);
    new QVBoxLayout(m_calendarSlot);
    m_calendarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    m_calendar = new MonthCalendar(m_calendarSlot);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendarSlot->layout()->addWidget(m_calendar);
    bottom->addWidget(m_calendarSlot);
    // The calendar's selection is the ActiveRange, both ways.
    ActiveRange &range = m_frame->store().activeRange();
    // The calendar starts on the current range before the two-way connections take over.
    m_calendar->setRange(range.start(), range.end());
    connect(&range, &ActiveRange::changed, m_calendar, &MonthCalendar::setRange);
    connect(m_calendar, &MonthCalendar::rangeChanged, &range, &ActiveRange::set);
    // A click on a day scrolls the grid to that day's first row without moving the current row.
    connect(m_calendar, &MonthCalendar::dayClicked, this, &MainWindow::showFirstRowOf);
    return m_bottomPanel;
}

void MainWindow::buildTray()
{
    Notifier &tray = *m_platform.notifier;
    connect(&tray, &Notifier::clicked, this, &MainWindow::trayIconClicked);
    // One 32-pixel picture serves as window icon and tray icon.
    const QIcon picture = commandPicture("AppIcon", QSize(32, 32));
    setWindowIcon(picture);
    tray.showIcon(picture, QStringLiteral("VexilorPro"));
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("TrayMenu"));
    connect(addMenuAction(m_trayMenu, QStringLiteral("mShow"), tr("Show")), &QAction::triggered, this,
            &MainWindow::restoreFromTray);
    connect(addMenuAction(m_trayMenu, QStringLiteral("mHide"), tr("Hide")), &QAction::triggered, this,
            &MainWindow::hideIntoTray);
    m_trayMenu->addSeparator();
    // A new task as Insert makes it, in the window brought back for it.
    connect(addMenuAction(m_trayMenu, QStringLiteral("TrayNewTask"), tr("New Task")), &QAction::triggered, this,
            [this] {
                // The window is restored first so the insert happens in a visible window.
                restoreFromTray();
                m_taskActions->insert->trigger();
            });
    m_trayMenu->addAction(m_showLastMessage);
    m_trayMenu->addSeparator();
    // Quit closes the window, so closeEvent closes the frame and queues the application's quit.
    connect(addMenuAction(m_trayMenu, QStringLiteral("TrayQuit"), tr("Quit")), &QAction::triggered, this,
            &QWidget::close);
    tray.setIconMenu(m_trayMenu);

    // The tooltip follows the tasks, and the clock once a minute.
    const TaskList *list = &m_frame->store().tasksQ();
    // Any change of the task rows can change the next reminder, so the tooltip is rebuilt on each.
    connect(list, &TaskList::reset, this, &MainWindow::updateTrayToolTip);
    for (auto changed : {&TaskList::rowInserted, &TaskList::rowRemoved, &TaskList::rowChanged})
        connect(list, changed, this, &MainWindow::updateTrayToolTip);
}

void MainWindow::updateTrayToolTip()
{
    const QString minute = m_clock.now().time().toString(QStringLiteral("hh:mm"));
    // Stored before the lookup, so the timer's minute test sees this minute even when the lookup
    // fails.
    m_trayToolTipMinute = minute;
    std::optional<NextReminder> next;
    bool known = false;
    // Three outcomes: a next reminder gives its minute and up to 60 characters of its task text; a
    // connected store with none says so for today; a disconnected store or a StoreError leaves
    // just the title.
    try {
        if (m_frame->store().isConnected()) {
            next = nextReminder(m_frame->store(), m_clock.today(), minute);
            known = true;
        }
    } catch (const StoreError &) {
        // The window says what the store cannot do; the tooltip just leaves the day out.
    }
    QString tip = QStringLiteral("VexilorPro");
    if (next)
        tip = tr("VexilorPro \u2014 next: %1 %2").arg(next->minute, next->task.left(60));
    else if (known)
        tip = tr("VexilorPro \u2014 no reminders today");
    m_platform.notifier->setIconToolTip(tip);
}

void MainWindow::create()
{
    // While this is set, bringToFront does not restore the window and requestShutdown leaves the
    // closing to this method.
    m_creating = true;
    m_frame->create();
    m_creating = false;
    // A shutdown asked for during the frame's creation is carried out here, once creation has
    // returned.
    if (m_shutdownRequested)
        m_frame->close(Frame::CloseMode::Unattended);
}

// --- Frame steps -----------------------------------------------------------------------

void MainWindow::maximizeWithCalendarOn(const QDate &today)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // Only the range start moves to today; the end stays as it was.
    m_frame->store().activeRange().set(today, m_frame->store().activeRange().end());
}

void MainWindow::setBusyCursor(bool busy)
{
    // Repeated calls with the same value do nothing, so override cursors never stack and each push
    // has one restore.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindow::assignShortcuts()
{
    m_taskActions->assignShortcuts();
}

void MainWindow::applySettingsToMenus(const Settings &settings)
{
    m_taskActions->properties->setChecked(settings.showProperties);
    m_messagePadItem->setChecked(settings.MessagePadVisible);
    // The family only: each keeps the size it has.
    for (QWidget *widget : {static_cast<QWidget *>(this), m_bottomPanel, static_cast<QWidget *>(m_messagePad)}) {
        QFont font = widget->font();
        font.setFamilies({settings.fontName});
        widget->setFont(font);
    }
}

void MainWindow::showFirstNotebookPage()
{
    // The page the last run ended on (TabSheetNum counts from 1), else the first.
    const int page = m_frame->settings().TabSheetNum - 1;
    // E.g. TabSheetNum 3 gives index 2, the Contacts tab; 0 or a number past the tab count falls
    // back to the Goals tab.
    m_notebookPages->setCurrentIndex(page >= 0 && page < m_notebookPages->count() ? page : 0);
}

void MainWindow::checkOrderItem(int mode)
{
    // Each order item holds its mode in its data; a mode that no item holds checks nothing.
    for (QAction *item : m_orderGroup->actions()) {
        if (item->data().toInt() == mode)
            item->setChecked(true);
    }
}

void MainWindow::checkViewItem(ViewMode view)
{
    // Any view mode other than these two leaves both items unchecked.
    m_detailView->setChecked(view == ViewMode::Detail);
    m_easyView->setChecked(view == ViewMode::Easy);
}

void MainWindow::checkHideItems(const HideFlags &flags)
{
    // Each entry pairs a menu item with a pointer to a HideFlags member; flags.*flag reads that
    // member.
    for (const auto &[item, flag] : m_hideItems)
        item->setChecked(flags.*flag);
}

void MainWindow::colourGrid(const Settings &settings)
{
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, colorFromBgr(settings.clTasksGrid));
    palette.setColor(QPalette::Text, colorFromBgr(settings.clTasksFore));
    m_grid->setPalette(palette);
    m_delegate->setColours({colorFromBgr(settings.clTasksFore), colorFromBgr(settings.clTasksGrid),
                            colorFromBgr(settings.MuteStateCol), colorFromBgr(settings.clDateMarkFore),
                            palette.color(QPalette::HighlightedText)});
    // The view draws both kinds of grid line or none; the delegate draws one kind alone.
    const bool both = settings.fTasksGridHLines && settings.fTasksGridVLines;
    // Horizontal and vertical lines both on: the view draws them and the delegate none; only one
    // kind on: the view draws none and the delegate draws that one; neither: no lines at all.
    m_grid->setShowGrid(both);
    m_delegate->setOwnGridLines(settings.fTasksGridHLines && !both, settings.fTasksGridVLines && !both);
    // The viewport is repainted so the new colours and lines show at once.
    m_grid->viewport()->update();
    m_calendar->setMonthBackground(colorFromBgr(settings.clMessagePad));
}

QString MainWindow::dayLogPath() const
{
    // The program folder is joined without a separator, so it is expected to end with one; the
    // file name comes from the clock's today.
    return m_frame->programFolder() + QStringLiteral("Logs/") + dayLogFileName(m_clock.today());
}

void MainWindow::loadDayLog()
{
    // loadDayLog returns its messages, which go to the pad line by line.
    for (const QString &line : m_textboard->loadDayLog(dayLogPath()))
        m_frame->pad().addLine(line);
}

void MainWindow::registerHotkeys()
{
    HotkeyBackend *hotkeys = m_platform.hotkeys.get();
    // Without a hotkey backend the program runs without global hotkeys and says nothing.
    if (!hotkeys)
        return;
    const QString unavailable = hotkeys->unavailableReason();
    // A backend that reports a reason is not used: the reason goes to the pad and nothing is
    // registered.
    if (!unavailable.isEmpty()) {
        m_frame->pad().addLine(unavailable);
        return;
    }
    connect(hotkeys, &HotkeyBackend::becameUnavailable, this,
            [this](const QString &reason) { m_frame->pad().addLine(reason); });
    // Refused combinations (held by another program) are left out without a word.
    for (const QKeyCombination combination : notebookHotkeys(m_frame->notebooks()))
        hotkeys->registerHotkey(combination);
    connect(hotkeys, &HotkeyBackend::pressed, this, [this](QKeyCombination combination) {
        // A press does nothing without both shell and clipboard, which the answer needs.
        if (!m_platform.shell || !m_platform.clipboard)
            return;
        m_frame->guarded([&] {
            answerHotkey(m_frame->notebooks(), combination, *m_platform.shell, *m_platform.clipboard,
                         m_frame->prompter(), m_frame->settings().sEngine, m_frame->programFolder());
        });
    });
}

void MainWindow::showBottomPanel(bool visible)
{
    m_bottomPanel->setVisible(visible);
    // The menu item's check follows the panel; the setting is written only by toggleMessagePad.
    m_messagePadItem->setChecked(visible);
}

void MainWindow::applyLanguage(int iLanguage)
{
    for (QAction *item : m_languageGroup->actions())
        item->setChecked(item->data().toInt() == (iLanguage == 1 || iLanguage == 2 ? iLanguage : 0));
    // The captions, hints and column titles of the main window and the properties window.
    QStringList notes;
    loadInterfaceTexts(m_frame->resourceFolder(), iLanguage);
    loadLanguage(*this, nullptr, m_frame->resourceFolder(), iLanguage, m_model, &notes);
    // Notes the loaders returned, if any, are shown on the pad.
    for (const QString &note : notes)
        m_frame->pad().addLine(note);
}

void MainWindow::startTimer()
{
    m_timer->start();
}

void MainWindow::stopTimer()
{
    m_timer->stop();
}

void MainWindow::restoreViewState(const IniFile &ini)
{
    // A file that could not be read reads as empty, and the settings have already said so.
    const QStringList notes = GridLayoutState::read(ini, QFileInfo(ini.path()).fileName(),
                                                    *m_grid->horizontalHeader(), *m_splitter);
    for (const QString &note : notes)
        m_frame->pad().addLine(note);
    if (const auto sizes = GridLayoutState::splitterSizes(ini))
        static_cast<PaneSplitter *>(m_splitter)->keepNotebookWidth(sizes->second);
    placeWindow();
}

void MainWindow::showFirstRowOf(const QDate &day)
{
    TaskList &list = m_frame->store().tasksQ();
    // A closed or empty list has no row to show.
    if (!list.isOpen() || list.isEmpty())
        return;
    int first = -1;
    m_frame->guarded([&] {
        // The day's rows through the date index, then their first place in the list's order.
        QSet<qint64> ofDay;
        // The day's rowids come from the database, then the list is scanned in its own order so
        // "first" means first on screen.
        QSqlQuery rows = Statement::run(m_frame->store().database(),
                                        QStringLiteral("select rowid from tasks where DATE = ?"), {day});
        while (Statement::next(rows))
            ofDay.insert(rows.value(0).toLongLong());
        // The scan stops at once when the day has no rows.
        for (int i = 0; i < list.count() && !ofDay.isEmpty(); ++i) {
            if (ofDay.contains(list.rowidAt(i))) {
                first = i;
                break;
            }
        }
    });
    if (first < 0)
        return;
    const QModelIndex index = m_model->index(first, TaskTableModel::Task);
    const QRect shown = m_grid->visualRect(index);
    // Only the vertical strip of the row is tested, so horizontal scrolling never causes a jump; a
    // row already fully in view is left where it is.
    if (!m_grid->viewport()->rect().contains(QRect(0, shown.top(), 1, shown.height())))
        m_grid->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void MainWindow::placeWindow()
{
    const Settings &s = m_frame->settings();
    QRect place(s.Left, s.Top, s.Width, s.Height);
    // The window is reachable when a strip along its top, where the desktop puts the title
    // bar, lies on a screen far enough to be grabbed.
    const QScreen *home = nullptr;
    for (const QScreen *screen : QGuiApplication::screens()) {
        // A 32-pixel strip along the window's top stands for the title bar; it must overlap a
        // screen by at least 64 by 16 pixels. E.g. a window at x = -1000, 1040 wide, left of a
        // screen starting at 0, overlaps 40 pixels and counts as lost.
        const QRect onScreen = screen->availableGeometry().intersected(QRect(place.topLeft(), QSize(place.width(), 32)));
        if (onScreen.width() >= 64 && onScreen.height() >= 16) {
            home = screen;
            break;
        }
    }
    const bool lost = !home;
    if (lost)
        home = QGuiApplication::primaryScreen();
    // With no primary screen either, the saved place is used unchanged.
    if (home) {
        // Never larger than its screen, as far as the window can be that small.
        const QRect screen = home->availableGeometry();
        // Bounded by the screen first, then raised to the window's minimum size hint, which wins
        // when the two conflict.
        place.setSize(place.size().boundedTo(screen.size()).expandedTo(minimumSizeHint()));
        if (lost) {
            m_frame->pad().addLine(tr("The window's place in vexilor.ini (%1, %2, %3 x %4) is on no screen; it is put in the middle of the screen.")
                                       .arg(s.Left).arg(s.Top).arg(s.Width).arg(s.Height));
            place.moveCenter(screen.center());
            // After centring, the top-left is pulled onto the screen, so a window taller or wider
            // than the screen keeps its title bar reachable.
            place.moveTopLeft(QPoint(std::max(place.left(), screen.left()), std::max(place.top(), screen.top())));
        }
    }
    // Maximizing is dropped before setGeometry so the place becomes the normal geometry, then
    // restored if the settings ask for it.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    setGeometry(place);
    if (s.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::saveViewState(IniFile &ini)
{
    GridLayoutState::write(ini, *m_grid->horizontalHeader(), *m_splitter);
    // The window's place and page go with the settings, which are written next.
    Settings &s = m_frame->settings();
    // The normal geometry keeps the restored place of a maximized window; geometry() is used when
    // it is not valid.
    const QRect place = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.Left = place.left();
    s.Top = place.top();
    s.Width = place.width();
    s.Height = place.height();
    s.Maximized = windowState().testFlag(Qt::WindowMaximized);
    // Stored plus one, matching the minus one in showFirstNotebookPage.
    s.TabSheetNum = m_notebookPages->currentIndex() + 1;
}

void MainWindow::saveDayLog()
{
    // The file of the day of this moment: a program that ran over midnight keeps the new
    // day's log. An unchanged board writes nothing, and a log it does not hold is kept.
    for (const QString &line : m_textboard->saveDayLog(dayLogPath()))
        m_frame->pad().addLine(line);
}

bool MainWindow::modalWindowOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void MainWindow::showMissedReminders(const std::vector<MissedReminder> &missed)
{
    // Created once and reused; further reminders are added to the same window.
    if (!m_missedWindow) {
        MissedRemindersWindow::Actions actions;
        actions.open = [this](qint64 rowid) { m_frame->openTask(rowid); };
        // Snooze and done report the result of guarded; open does not.
        actions.snooze = [this](qint64 rowid) { return m_frame->guarded([&] { m_frame->snoozeTask(rowid); }); };
        actions.done = [this](qint64 rowid) { return m_frame->guarded([&] { m_frame->terminateTask(rowid); }); };
        m_missedWindow = new MissedRemindersWindow(std::move(actions), this);
    }
    m_missedWindow->addReminders(missed);
    m_missedWindow->show();
    m_missedWindow->raise();
}

bool MainWindow::openTask(qint64 rowid)
{
    // A window in the tray, hidden or minimized is brought back before the task is shown.
    if (m_minimizedToTray || isHidden() || isMinimized())
        restoreFromTray();
    raise();
    activateWindow();
    TaskList &list = m_frame->store().tasksQ();
    bool shown = false;
    // gotoBookmark is only tried on an open list; focus moves to the grid only when the row was
    // found.
    m_frame->guarded([&] { shown = list.isOpen() && list.gotoBookmark(rowid); });
    if (shown)
        m_grid->setFocus();
    return shown;
}

// --- Window events ---------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Runs on every show event, including each restore from the tray.
    m_frame->firstShow();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_frame->close();
    // The prompter is silenced so nothing after the frame's close can open a box.
    m_prompter.setSilent(true);
    event->accept();
    // Queued, so the close event completes before the application quits.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only a minimize while the tray icon is visible hides the window; the hide is queued rather
    // than done inside the state-change event.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_platform.notifier->isIconVisible()
        && !m_minimizedToTray)
        QTimer::singleShot(0, this, &MainWindow::hideIntoTray);
}

void MainWindow::trayIconClicked()
{
    // A click toggles between hidden in the tray and shown.
    if (m_minimizedToTray)
        restoreFromTray();
    else
        hideIntoTray();
}

void MainWindow::bringToFront()
{
    // During creation the window is not brought back, but an open modal window is still raised.
    if (!m_creating)
        restoreFromTray();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void MainWindow::hideIntoTray()
{
    hide();
    m_minimizedToTray = true;
}

void MainWindow::restoreFromTray()
{
    // The minimized flag is cleared and the window asked to be active, then shown, raised and
    // given focus.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    m_minimizedToTray = false;
}

void MainWindow::requestShutdown()
{
    m_prompter.setSilent(true);
    // Close message boxes and dialogs first: each answers as if cancelled, which no command
    // takes as a Yes.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    m_shutdownRequested = true;
    if (m_creating)
        return; // create() closes the frame when its steps are done
    // Queued: the frame is closed unattended, then close() runs closeEvent, which closes the frame
    // again and queues a quit, and exit(0) ends the loop.
    QTimer::singleShot(0, this, [this] {
        m_frame->close(Frame::CloseMode::Unattended);
        close();
        QCoreApplication::exit(0);
    });
}

// --- Commands --------------------------------------------------------------------------

void MainWindow::toggleMessagePad()
{
    // The panel is toggled and its visibility kept in the settings.
    const bool visible = !m_bottomPanel->isVisible();
    showBottomPanel(visible);
    m_frame->settings().MessagePadVisible = visible;
}

void MainWindow::showOptions()
{
    OptionsDialog dialog(m_frame->settings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The values at the moment of OK: the clock may have changed others while it was open.
    Settings chosen = m_frame->settings();
    dialog.applyTo(chosen);
    // The language before the change, compared below so the switch runs only when it differed.
    const int language = m_frame->settings().iLanguage;
    // In force even when the file cannot be written, which the error box then says.
    m_frame->guarded([&] { m_frame->applySettings(chosen); });
    // Menus and colours follow the chosen values whether or not the guarded apply succeeded.
    applySettingsToMenus(chosen);
    colourGrid(chosen);
    if (chosen.iLanguage != language)
        setLanguage(chosen.iLanguage);
}

void MainWindow::setLanguage(int iLanguage)
{
    // All steps run inside guarded: the setting, the interface texts, the store's reference
    // language and tables, and a refresh of an open list so its rows show the new reference texts.
    m_frame->guarded([this, iLanguage] {
        m_frame->settings().iLanguage = iLanguage;
        applyLanguage(iLanguage);
        TaskStore &store = m_frame->store();
        store.setReferenceLanguage(iLanguage);
        store.switchReferenceTables();
        if (store.tasksQ().isOpen())
            store.tasksQ().refresh();
    });
}
