#pragma once

#include "app/frame.h"
#include "app/frameview.h"
#include "platform/platform.h"
#include "ui/messageboxprompter.h"

#include <QMainWindow>

class QActionGroup;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class MissedRemindersWindow;
class MonthCalendar;
class GridSearchField;
class OtherSearch;
class SearchWindow;
struct SearchGroup;
struct SearchHit;
class TreeSet;
class ClipboardActions;
class MaintenanceActions;
class TaskActions;
class Textboard;
class TaskGridDelegate;
class TaskTableModel;

// The main window: menus, the left button column, the task grid, the notebook pages, the
// bottom panel with the message pad and the month calendar, and the tray icon. It carries
// out the widget steps of the frame's start-up and shut-down sequence.
class MainWindow : public QMainWindow, public FrameView
{
    Q_OBJECT

public:
    // platform: the outside world (clipboard, tray icon, shell, sound, hotkeys).
    MainWindow(const QString &programFolder, const Clock &clock, Platform &platform,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    Frame &frame() { return *m_frame; }
    // Runs the creation steps, then brings back the grid's column widths and the splitter's
    // sizes of the last session; call once, before the window is first shown.
    void create();
    // Shut-down asked for from outside (a signal, the end of the desktop session): closes
    // open message boxes and dialogs, then closes the window through the normal steps.
    // During create() it waits for the creation steps to end.
    void requestShutdown();
    bool shutdownRequested() const { return m_shutdownRequested; }

    TaskActions &taskActions() const { return *m_taskActions; }
    QTableView *grid() const { return m_grid; }
    // The search field above the grid (Ctrl+F).
    GridSearchField *searchField() const { return m_searchField; }
    MonthCalendar *calendar() const { return m_calendar; }
    bool minimizedToTray() const { return m_minimizedToTray; }
    void trayIconClicked();
    // What a second start of the program asks: the window shown, not minimized, raised and
    // active. During the creation steps the window is not up yet; a box they show is raised.
    void bringToFront();
    // The tray icon's tooltip: the program and the day's next reminder (see nextReminder).
    void updateTrayToolTip();
    // "Search": the results of a search over everything, made on first use, brought up with
    // typed in its field. Choosing a result there takes the user to it (goToSearchHit).
    void openSearchWindow(const QString &typed);
    SearchWindow *searchWindow() const { return m_searchWindow; }

    // FrameView
    void maximizeWithCalendarOn(const QDate &today) override;
    void setBusyCursor(bool busy) override;
    void assignShortcuts() override;
    void applySettingsToMenus(const Settings &settings) override;
    void showFirstNotebookPage() override;
    void checkOrderItem(int mode) override;
    void checkViewItem(ViewMode view) override;
    void checkHideItems(const HideFlags &flags) override;
    void colourGrid(const Settings &settings) override;
    void loadDayLog() override;
    void registerHotkeys() override;
    void showBottomPanel(bool visible) override;
    void applyLanguage(int iLanguage) override;
    void startTimer() override;
    void stopTimer() override;
    void restoreViewState(const IniFile &ini) override;
    void saveViewState(IniFile &ini) override;
    void saveDayLog() override;
    bool modalWindowOpen() const override;
    void showMissedReminders(const std::vector<MissedReminder> &missed) override;
    bool openTask(qint64 rowid) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildLayout();
    QWidget *buildButtonColumn(QWidget *parent);
    QWidget *buildGridArea(QWidget *parent);
    QWidget *buildTypedTaskBar(QWidget *parent);
    QWidget *buildNotebookPages(QWidget *parent);
    QWidget *buildBottomPanel(QWidget *parent);
    void buildTray();
    QAction *addMenuAction(QMenu *menu, const QString &objectName, const QString &caption);
    QMenu *addTopMenu(const QString &objectName, const QString &caption);
    QMenu *addSubmenu(QMenu *menu, const QString &objectName, const QString &caption);
    void hideIntoTray();
    void restoreFromTray();
    // Puts the window where the settings say, or on the primary screen when that place is
    // on no screen, and maximizes it when it was.
    void placeWindow();
    // Scrolls the grid so that the first row of day in the list's order is in view.
    void showFirstRowOf(const QDate &day);

    void toggleMessagePad();
    // Hands a file, folder or address to the desktop's opener.
    void openWithShell(const QString &target);
    QString dayLogPath() const;
    // The five notebooks' pages: their menus, dialogs and commands.
    // View > Filter: the hide items, in three submenus.
    void buildFilterMenu(QMenu *filter);
    void buildNotebookMenus(QMenu *goals, QMenu *links, QMenu *contacts, QMenu *calendar, QMenu *phrases);
    void setLanguage(int iLanguage);
    // "Options...": the settings window; OK applies what it holds at once and writes the
    // settings file, Cancel changes nothing.
    void showOptions();
    // The search window's results for words, every place that keeps text.
    QList<SearchGroup> searchGroups(const QStringList &words);
    // Takes the user to a result chosen in the search window: a task or an archived row
    // (showTaskHit), a node on its notebook page, a day log in its window, a pad line.
    void goToSearchHit(const SearchHit &hit);
    void showTaskHit(const SearchHit &hit);
    void showNodeHit(const SearchHit &hit);
    void showPadHit(const SearchHit &hit);

    MessageBoxPrompter m_prompter;
    std::unique_ptr<Frame> m_frame;
    TaskActions *m_taskActions = nullptr;
    MaintenanceActions *m_maintenance = nullptr;
    ClipboardActions *m_clipboardActions = nullptr;
    QAction *m_detailView = nullptr;  // DetailView1
    QAction *m_easyView = nullptr;    // EasyView1
    QAction *m_messagePadItem = nullptr; // MessagePad1
    QActionGroup *m_orderGroup = nullptr;
    // The Filter menu's check items, each with the hide flag it switches.
    std::vector<std::pair<QAction *, bool HideFlags::*>> m_hideItems;
    QMenu *m_trayMenu = nullptr; // the tray icon's menu: mShow, mHide, a new task, the last message, quit
    QAction *m_showLastMessage = nullptr; // ShowLastMessage1
    QString m_trayToolTipMinute; // the minute ("hh:mm") the tray tooltip was last made for
    QActionGroup *m_languageGroup = nullptr;

    QSplitter *m_splitter = nullptr; // Splitter1: the grid side and the notebook pages
    QTableView *m_grid = nullptr;
    GridSearchField *m_searchField = nullptr;
    TaskTableModel *m_model = nullptr;
    TaskGridDelegate *m_delegate = nullptr;
    const Clock &m_clock;
    QWidget *m_bottomPanel = nullptr;
    QPlainTextEdit *m_messagePad = nullptr;
    QWidget *m_calendarSlot = nullptr;
    MonthCalendar *m_calendar = nullptr;
    QTabWidget *m_notebookPages = nullptr;
    QTabWidget *m_goalPages = nullptr;
    QWidget *m_linksPage = nullptr;
    QWidget *m_contactsPage = nullptr;
    QWidget *m_calendarPage = nullptr;
    QWidget *m_phrasesPage = nullptr;
    TreeSet *m_trees = nullptr; // the seven notebook trees and their views
    QWidget *m_textboardPage = nullptr;
    Textboard *m_textboard = nullptr;
    Platform &m_platform;
    QTimer *m_timer = nullptr;
    MissedRemindersWindow *m_missedWindow = nullptr;
    SearchWindow *m_searchWindow = nullptr;
    // The index of the notebooks, day logs and pad, made at the first search. Declared after
    // m_frame, so it goes before the notebooks and the pad it follows.
    std::shared_ptr<OtherSearch> m_otherSearch;
    bool m_minimizedToTray = false;
    bool m_busyCursor = false;
    bool m_creating = false;
    bool m_shutdownRequested = false;
};
