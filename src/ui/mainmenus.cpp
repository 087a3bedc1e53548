// The main window's menus.
#include "ui/mainwindow.h"

#include "notes/sidetools.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/shellrequests.h"
#include "ui/archivewindow.h"
#include "ui/calendarpage.h"
#include "ui/clipboardactions.h"
#include "ui/contactspage.h"
#include "ui/goalspage.h"
#include "ui/helpwindow.h"
#include "ui/linkspage.h"
#include "ui/phrasespage.h"
#include "ui/maintenanceactions.h"
#include "ui/taskactions.h"
#include "ui/textboard.h"
#include "ui/treeset.h"
#include "ui/treeview.h"

#include <QActionGroup>
#include <QDir>
#include <QMenuBar>
#include <QTabWidget>

#include <array>

// Gives the object name to both the menu and its menu-bar action, so either can be found by that
// name. Menus appear on the bar in the order this is called.
QMenu *MainWindow::addTopMenu(const QString &objectName, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    return menu;
}

// Names both the submenu and the action that opens it, as addTopMenu does for the bar.
QMenu *MainWindow::addSubmenu(QMenu *menu, const QString &objectName, const QString &caption)
{
    QMenu *submenu = menu->addMenu(caption);
    submenu->setObjectName(objectName);
    submenu->menuAction()->setObjectName(objectName);
    return submenu;
}

// A null shell counts the same as a refused request: the error box is shown in both cases.
void MainWindow::openWithShell(const QString &target)
{
    // What the opened program does is its own affair; a request the desktop did not take is
    // named in a box.
    if (!m_platform.shell || !m_platform.shell->open(target))
        m_frame->prompter().error(msgCannotOpen(target));
}

// Appends a plain item. Callers add checkability, shortcuts, visibility or a triggered connection
// to the returned action.
QAction *MainWindow::addMenuAction(QMenu *menu, const QString &objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(objectName);
    return action;
}

// Builds three submenus of four checkable items. Each item is tied to one HideFlags member, and
// the pair is recorded in m_hideItems so the marks can be set from the flags later.
void MainWindow::buildFilterMenu(QMenu *filter)
{
    struct HideItem
    {
        const char *name;
        const char *caption;
        // A pointer to a bool member of HideFlags, so one lambda shape can set any of the twelve
        // flags.
        bool HideFlags::*flag;
    };
    struct Group
    {
        const char *name;
        const char *caption;
        // A fixed size of four means every group must list exactly four items. This is why the
        // initialisers use triple braces: the array, its inner C array, and the HideItem itself.
        std::array<HideItem, 4> items;
    };
    // Static because the table is constant. QT_TR_NOOP only marks the captions for translation,
    // and the tr calls below translate them when the menu is built.
    static const Group groups[] = {
        {"HideByState1", QT_TR_NOOP("Hide by State"),
         {{{"HideDone1", QT_TR_NOOP("Hide Done"), &HideFlags::fHideDone},
           {"HideUndone1", QT_TR_NOOP("Hide Undone"), &HideFlags::fHideUndone},
           {"HideMute1", QT_TR_NOOP("Hide Mute"), &HideFlags::fHideMute},
           {"HideNormalState1", QT_TR_NOOP("Hide Normal State"), &HideFlags::fHideNormalState}}}},
        {"HideByPriority1", QT_TR_NOOP("Hide by Priority"),
         {{{"HideLow1", QT_TR_NOOP("Hide Low"), &HideFlags::fHideLow},
           {"HideNormal1", QT_TR_NOOP("Hide Normal"), &HideFlags::fHideNormal},
           {"HideHigh1", QT_TR_NOOP("Hide High"), &HideFlags::fHideHigh},
           {"HideExtra1", QT_TR_NOOP("Hide Extra"), &HideFlags::fHideExtra}}}},
        {"HideByType1", QT_TR_NOOP("Hide by Type"),
         {{{"HideTimeMarks1", QT_TR_NOOP("Hide Time Marks"), &HideFlags::fHideTimeMarks},
           {"HideJokes1", QT_TR_NOOP("Hide Jokes"), &HideFlags::fHideJokes},
           {"HideReminders1", QT_TR_NOOP("Hide Reminders"), &HideFlags::fHideReminders},
           {"HideTips1", QT_TR_NOOP("Hide Tips"), &HideFlags::fHideTips}}}},
    };
    // Each item hides one kind of row at once; the marks follow the flags the list uses,
    // which a view choice replaces.
    for (const Group &group : groups) {
        QMenu *submenu = addSubmenu(filter, QString::fromLatin1(group.name), tr(group.caption));
        for (const HideItem &hide : group.items) {
            QAction *item = addMenuAction(submenu, QString::fromLatin1(hide.name), tr(hide.caption));
            item->setCheckable(true);
            // Copied out of the loop element so the lambda holds the member pointer by value.
            const auto flag = hide.flag;
            // triggered passes the item's new check state, so checking hides that kind of row and
            // unchecking shows it again.
            connect(item, &QAction::triggered, this, [this, flag](bool checked) {
                m_frame->guarded([this, flag, checked] { m_frame->setHideFlag(flag, checked); });
            });
            m_hideItems.emplace_back(item, flag);
        }
    }
}

// The order of the addTopMenu calls sets the menus' left-to-right order. Objects whose actions are
// shared, ClipboardActions and MaintenanceActions, are created just before the first menu that
// takes their actions.
void MainWindow::buildMenus()
{
    // The eleven menus, left to right.
    QMenu *file = addTopMenu(QStringLiteral("mFile"), tr("File"));
    QMenu *view = addTopMenu(QStringLiteral("mView"), tr("View"));
    QMenu *tasks = addTopMenu(QStringLiteral("Task1"), tr("Tasks"));
    m_textboard->fillMenu(addTopMenu(QStringLiteral("mTextboard"), tr("Textboard")));
    QMenu *goals = addTopMenu(QStringLiteral("mGoals"), tr("Goals"));
    QMenu *links = addTopMenu(QStringLiteral("mLinks"), tr("Links"));
    QMenu *contacts = addTopMenu(QStringLiteral("mContacts"), tr("Contacts"));
    QMenu *calendar = addTopMenu(QStringLiteral("mCalendar"), tr("Calendar"));
    QMenu *phrases = addTopMenu(QStringLiteral("mPhrases"), tr("Phrases"));
    QMenu *service = addTopMenu(QStringLiteral("Service1"), tr("Service"));
    QMenu *help = addTopMenu(QStringLiteral("mHelp"), tr("Help"));

    // Created here because the File menu and the Edit submenu below both take its actions. It
    // needs m_taskActions to exist already.
    m_clipboardActions = new ClipboardActions(*m_frame, *m_taskActions, m_platform.clipboard.get(), this);
    file->addAction(m_clipboardActions->storeTask);
    file->addAction(m_clipboardActions->loadTask);
    QMenu *print = addSubmenu(file, QStringLiteral("Print1"), tr("Print"));
    // The day's report is not made: the item is there, and does nothing.
    addMenuAction(print, QStringLiteral("TaskReport1"), tr("Tasks Report (Today)"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Kept in the menu but hidden, so it is never offered.
    addMenuAction(print, QStringLiteral("PrintTomorrowTasks1"), tr("Print Tomorrow Tasks"))->setVisible(false);
    file->addSeparator();
    // Exit simply closes the main window through QWidget::close.
    connect(addMenuAction(file, QStringLiteral("mExit"), tr("E&xit")), &QAction::triggered,
            this, &QWidget::close);

    // View
    m_detailView = addMenuAction(view, QStringLiteral("DetailView1"), tr("Detail View"));
    m_easyView = addMenuAction(view, QStringLiteral("EasyView1"), tr("Easy View"));
    // One of the two views is always the checked one: choosing the checked one again keeps it.
    auto *views = new QActionGroup(this);
    // With the Exclusive policy, clicking the checked view cannot uncheck it. That keeps exactly
    // one of Detail and Easy marked.
    views->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction *a : {m_detailView, m_easyView}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    connect(m_detailView, &QAction::triggered, this,
            [this] { m_frame->guarded([this] { m_frame->applyView(ViewMode::Detail); }); });
    connect(m_easyView, &QAction::triggered, this,
            [this] { m_frame->guarded([this] { m_frame->applyView(ViewMode::Easy); }); });
    // A checkable toggle for the pad with Ctrl+F12. toggleMessagePad receives the click.
    m_messagePadItem = addMenuAction(view, QStringLiteral("MessagePad1"), tr("MessagePad"));
    m_messagePadItem->setCheckable(true);
    m_messagePadItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    connect(m_messagePadItem, &QAction::triggered, this, &MainWindow::toggleMessagePad);

    QMenu *orderBy = addSubmenu(view, QStringLiteral("mOrderBy"), tr("Order by"));
    m_orderGroup = new QActionGroup(this);
    // OrderMenuLayout mixes order modes with OrderMenuSeparator entries. A separator entry adds a
    // menu separator and no action, so the layout alone decides the grouping.
    for (int mode : OrderMenuLayout) {
        if (mode == OrderMenuSeparator) {
            orderBy->addSeparator();
            continue;
        }
        const OrderModeInfo &info = orderModeInfo(mode);
        // Captions come from orderModeInfo through fromLatin1 and are not passed through tr here.
        QAction *item = addMenuAction(orderBy, QString::fromLatin1(info.objectName),
                                      QString::fromLatin1(info.caption));
        item->setCheckable(true);
        // Each item stores its mode number as data, so the checked action in m_orderGroup can be
        // mapped back to a mode. A new QActionGroup is exclusive by default.
        item->setData(mode);
        m_orderGroup->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, mode] { m_frame->guarded([this, mode] { m_frame->selectOrderMode(mode); }); });
    }
    // An order that is never offered.
    addMenuAction(orderBy, QStringLiteral("Complex1"), tr("Complex"))->setVisible(false);
    // The Filter submenu and its twelve hide items come from buildFilterMenu.
    buildFilterMenu(addSubmenu(view, QStringLiteral("mFilter"), tr("Filter")));
    m_showLastMessage = addMenuAction(view, QStringLiteral("ShowLastMessage1"), tr("Show Last Message"));
    connect(m_showLastMessage, &QAction::triggered, this, [this] { m_frame->showLastMessage(); });
    // The archive window is given the frame and the task actions.
    connect(addMenuAction(view, QStringLiteral("mArchive"), tr("Archive")), &QAction::triggered, this,
            [this] { ArchiveWindow::showFor(this, *m_frame, *m_taskActions); });

    // Tasks: the commands are the task actions, shared with the buttons and the grid.
    const TaskActions &a = *m_taskActions;
    QMenu *edit = addSubmenu(tasks, QStringLiteral("mEdit"), tr("Edit"));
    edit->addAction(m_taskActions->undo);
    edit->addAction(m_taskActions->redo);
    for (QAction *item : {m_clipboardActions->cut, m_clipboardActions->copy, m_clipboardActions->paste,
                          m_taskActions->deleteItem})
        edit->addAction(item);
    edit->addSeparator();
    // Built here so that the Edit, Expired Tasks and Tasks menus can take its actions. The shell
    // may be null.
    m_maintenance = new MaintenanceActions(*m_frame, *m_taskActions, m_platform.shell.get(), this);
    const MaintenanceActions &m = *m_maintenance;
    for (QAction *item : {m.deleteDayTasks, m.deleteDoneDayTasks, m.deleteDoneBefore,
                          m.deleteDoneTasks, m.deleteDayReminders, m.deleteAllDayTasks})
        edit->addAction(item);
    tasks->addAction(m_taskActions->insert);
    tasks->addAction(m_clipboardActions->insertFromClipboard);
    tasks->addAction(m_taskActions->save);
    tasks->addAction(m_taskActions->remove);
    tasks->addAction(m_taskActions->clone);
    tasks->addAction(m_taskActions->properties);
    // The settings file keeps the mark as it is when the program ends.
    connect(m_taskActions->properties, &QAction::toggled, this,
            [this](bool marked) { m_frame->settings().PropertyPanel = marked; });
    tasks->addAction(m_taskActions->rotatePriority);
    tasks->addAction(m_taskActions->rotateState);
    QMenu *text = addSubmenu(tasks, QStringLiteral("mText"), tr("Text"));
    text->addAction(m_taskActions->capitalize);
    text->addAction(m_taskActions->lowerCase);
    QMenu *time = addSubmenu(tasks, QStringLiteral("mTime"), tr("Time"));
    for (QAction *item : {a.setTime, a.shiftHourBack, a.shiftHourForward, a.atTheMoment, a.setFinalTimeItem})
        time->addAction(item);
    QMenu *date = addSubmenu(tasks, QStringLiteral("mDate"), tr("Date"));
    for (QAction *item : {a.shiftToday, a.shiftTomorrow, a.shiftDateBack, a.shiftDateForward, a.setDate, a.setFinalDateItem})
        date->addAction(item);
    QMenu *state = addSubmenu(tasks, QStringLiteral("mState"), tr("State"));
    // The menu order comes from this list of state indices, not from the order of the states
    // array.
    for (int index : {Prepare, AtWork, Mute, Terminate, Undone, Delegated, Delayed})
        state->addAction(m_taskActions->states[size_t(index)]);
    QMenu *priority = addSubmenu(tasks, QStringLiteral("mPriority"), tr("Priority"));
    // The priority order is likewise set by this list, from Highest down to QPrio.
    for (int index : {Highest, Hi, Middle, Low, QPrio})
        priority->addAction(m_taskActions->priorities[size_t(index)]);
    QMenu *expired = addSubmenu(tasks, QStringLiteral("ExpiredTasks1"), tr("Expired Tasks"));
    for (QAction *item : {m.shiftMutedFrom, m.muteExpiredTasks, m.shiftYesterdayTasks})
        expired->addAction(item);
    tasks->addSeparator();
    for (QAction *item : {m.doTasks, m.insertDateMark, m.insertTimeMarks})
        tasks->addAction(item);

    // Each notebook's menu starts with its tree's Undo and Redo; the Goals menu with those
    // of the goal tree on the page shown when it opens.
    const std::pair<QMenu *, TreeId> notebookMenus[] = {
        {links, TreeId::Links}, {contacts, TreeId::Contacts}, {calendar, TreeId::Calendar}, {phrases, TreeId::Phrases}};
    // Undo and Redo are added before buildNotebookMenus runs, because each page's fillMenu appends
    // its items after them.
    for (const auto &[menu, id] : notebookMenus) {
        menu->addAction(m_trees->view(id)->undoAction());
        menu->addAction(m_trees->view(id)->redoAction());
    }
    // Before each opening, the first two items are replaced with Undo and Redo of the goal tree on
    // the current page. Goal pages map to consecutive TreeIds starting at TreeId::Goal, so page 2
    // maps to TreeId::Goal + 2. An index of -1 (no current page) is clamped to the first goal
    // tree.
    connect(goals, &QMenu::aboutToShow, this, [this, goals] {
        const auto current = TreeId(int(TreeId::Goal) + std::max(0, m_goalPages->currentIndex()));
        const QList<QAction *> items = goals->actions();
        // This assumes the first two items are the previous Undo and Redo. The bound also keeps a
        // menu with fewer than two items from being over-read.
        for (int i = 0; i < 2 && i < items.size(); ++i)
            goals->removeAction(items[i]);
        // On an empty menu the value is null, and insertAction with a null "before" appends, so
        // the pair still lands first.
        QAction *first = goals->actions().value(0, nullptr);
        goals->insertAction(first, m_trees->view(current)->undoAction());
        goals->insertAction(first, m_trees->view(current)->redoAction());
    });
    // This initial pair makes the first two items Undo and Redo before the first opening, which
    // the swap above relies on.
    goals->addAction(m_trees->view(TreeId::Goal)->undoAction());
    goals->addAction(m_trees->view(TreeId::Goal)->redoAction());
    buildNotebookMenus(goals, links, contacts, calendar, phrases);

    // Service: the day folder, the two information files, the pad.
    connect(addMenuAction(service, QStringLiteral("CreateDayFolder1"), tr("Create Day Folder")),
            &QAction::triggered, this, [this] {
                // The folder is made under the base folder from the settings, for the clock's
                // today.
                m_frame->guarded([this] { createDayFolder(m_frame->settings().DayFolderBase, m_clock.today()); });
            });
    connect(addMenuAction(service, QStringLiteral("OpenDayFolder1"), tr("Open Day Folder")),
            &QAction::triggered, this, [this] {
                // Nothing happens when the day folder does not exist yet: no folder is created and
                // no message is shown.
                const QString path = dayFolderPath(m_frame->settings().DayFolderBase, m_clock.today());
                if (isFolder(path))
                    openWithShell(path);
            });
    const std::pair<const char *, InfoFile> infoFiles[] = {{"PrivateInfo1", InfoFile::Private},
                                                           {"UsefulInfo1", InfoFile::Useful}};
    for (const auto &[name, which] : infoFiles) {
        // Copied because a structured binding cannot be captured by a lambda in C++17.
        const InfoFile file = which;
        QAction *item = addMenuAction(service, QString::fromLatin1(name),
                                      file == InfoFile::Private ? tr("Private Info") : tr("Useful Info"));
        connect(item, &QAction::triggered, this, [this, file] {
            // openWithShell receives the path that prepareInfoFile returns for the program folder
            // and the chosen file.
            m_frame->guarded([this, file] { openWithShell(prepareInfoFile(m_frame->programFolder(), file)); });
        });
    }
    // The analyses run by the daily first run, also on demand (entries that are never shown).
    QAction *analyzeCalendar = addMenuAction(service, QStringLiteral("AnCalend1"), tr("AnCalend"));
    QAction *analyzeContacts = addMenuAction(service, QStringLiteral("AnContacts1"), tr("AnContacts"));
    // Hidden, but their triggered signals are still connected below to runAnalysis, with true for
    // the calendar and false for the contacts.
    for (QAction *hidden : {analyzeCalendar, analyzeContacts})
        hidden->setVisible(false);
    // Entries that are never shown and do nothing: the analyses run from the two above.
    for (const auto &[name, caption] : {std::pair{"mAnalyzeCalendar", QT_TR_NOOP("Analyze Calendar")},
                                        std::pair{"AnalyzeContacts1", QT_TR_NOOP("Analyze Contacts")}})
        addMenuAction(service, QString::fromLatin1(name), tr(caption))->setVisible(false);
    QAction *options = addMenuAction(service, QStringLiteral("mOptions"), tr("Options..."));
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Ctrl+Comma also opens the options dialog.
    connect(options, &QAction::triggered, this, &MainWindow::showOptions);
    connect(analyzeCalendar, &QAction::triggered, this, [this] { m_frame->runAnalysis(true); });
    connect(analyzeContacts, &QAction::triggered, this, [this] { m_frame->runAnalysis(false); });
    service->addSeparator();
    // Clearing the pad goes to the frame.
    connect(addMenuAction(service, QStringLiteral("ClearMessagePad1"), tr("Clear MessagePad")),
            &QAction::triggered, this, [this] { m_frame->clearMessagePad(); });

    // Help
    QAction *helpItem = addMenuAction(help, QStringLiteral("VexilorHelp1"), tr("Vexilor Help"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpItem, &QAction::triggered, this, [this] {
        // The help is given the resource folder, the language index from the settings and the
        // shell, which may be null.
        showProgramHelp(this, m_frame->resourceFolder(), m_frame->settings().iLanguage, m_platform.shell.get(),
                        m_frame->prompter());
    });
    addMenuAction(help, QStringLiteral("mManual"), tr("Manual"))->setVisible(false);
    addMenuAction(help, QStringLiteral("ReadMe1"), tr("ReadMe"))->setVisible(false);
    // The homepage and support email are both sent to the desktop through openWithShell, so a
    // refusal shows the same error box.
    connect(addMenuAction(help, QStringLiteral("mHomepage"), tr("Vexilor Homepage")), &QAction::triggered,
            this, [this] { openWithShell(homepageAddress()); });
    connect(addMenuAction(help, QStringLiteral("CustomerSupportEmail_mp"), tr("Customer Support Email")),
            &QAction::triggered, this, [this] { openWithShell(supportEmailTarget()); });
    help->addSeparator();
    // This uses the window's own m_prompter, while the other boxes go through m_frame->prompter().
    connect(addMenuAction(help, QStringLiteral("mAbout"), tr("About Vexilor...")), &QAction::triggered,
            this, [this] { m_prompter.inform(aboutText()); });
    // Service > Language
    QMenu *language = addSubmenu(service, QStringLiteral("Language1"), tr("Language"));
    m_languageGroup = new QActionGroup(this);
    const std::pair<const char *, QString> languages[] = {
        {"English1", tr("English")}, {"Russian1", tr("Russian")}, {"Macedonian1", tr("Macedonian")}};
    // The bound of 3 matches the languages array. Each item's data and its setLanguage argument
    // are its index (0 for English, 1 for Russian, 2 for Macedonian).
    for (int i = 0; i < 3; ++i) {
        QAction *item = addMenuAction(language, QString::fromLatin1(languages[i].first),
                                      languages[i].second);
        item->setCheckable(true);
        item->setData(i);
        m_languageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { setLanguage(i); });
    }
}

// Creates the five notebook pages as children of the window and fills each menu after its Undo and
// Redo. Four pages have their padLine signals routed into the message pad; the goals page has none
// connected here.
void MainWindow::buildNotebookMenus(QMenu *goals, QMenu *links, QMenu *contacts, QMenu *calendar, QMenu *phrases)
{
    // Each notebook's own items follow its tree's Undo and Redo; what a page has to tell goes
    // into the message pad.
    SystemClipboard &clipboard = *m_platform.clipboard;
    Shell *shell = m_platform.shell.get();
    Prompter &prompter = m_frame->prompter();
    auto *goalsPage = new GoalsPage(*m_frame, *m_taskActions, *m_trees, m_goalPages, clipboard, this);
    // LinksPage takes the links view by reference, while the other pages take their views as
    // pointers.
    auto *linksPage = new LinksPage(*m_frame, *m_trees->view(TreeId::Links), shell, clipboard, m_clock, this);
    auto *contactsPage = new ContactsPage(*m_frame, m_trees->view(TreeId::Contacts), m_clock, shell, &clipboard,
                                          prompter, this);
    auto *calendarPage = new CalendarPage(*m_frame, m_trees->view(TreeId::Calendar), m_clock, &clipboard, prompter, this);
    auto *phrasesPage = new PhrasesPage(*m_frame, m_trees->view(TreeId::Phrases), shell, &clipboard, prompter, this);
    goalsPage->fillMenu(goals);
    linksPage->fillMenu(links);
    contactsPage->fillMenu(contacts);
    calendarPage->fillMenu(calendar);
    phrasesPage->fillMenu(phrases);
    // One forwarding lambda is shared by the four padLine connections.
    const auto toPad = [this](const QString &line) { m_frame->pad().addLine(line); };
    connect(linksPage, &LinksPage::padLine, this, toPad);
    connect(contactsPage, &ContactsPage::padLine, this, toPad);
    connect(calendarPage, &CalendarPage::padLine, this, toPad);
    connect(phrasesPage, &PhrasesPage::padLine, this, toPad);
    connect(contactsPage, &ContactsPage::printedToFile, this, [this](const QString &path) {
        // The path is shown with native separators, for example backslashes on Windows.
        m_frame->pad().addLine(tr("No printer: the contacts were printed to \"%1\".").arg(QDir::toNativeSeparators(path)));
    });
}
