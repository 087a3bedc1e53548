// The main window's menus.
#include "ui/mainwindow.h"

#include <QActionGroup>
#include <QMenuBar>

QMenu *MainWindow::addTopMenu(const QString &objectName, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(objectName);
    menu->menuAction()->setObjectName(objectName);
    return menu;
}

QAction *MainWindow::addMenuAction(QMenu *menu, const QString &objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(objectName);
    m_actions.insert(objectName, action);
    return action;
}

void MainWindow::buildMenus()
{
    // The eleven menus, left to right.
    QMenu *file = addTopMenu(QStringLiteral("mFile"), tr("File"));
    QMenu *view = addTopMenu(QStringLiteral("mView"), tr("View"));
    QMenu *tasks = addTopMenu(QStringLiteral("Task1"), tr("Tasks"));
    addTopMenu(QStringLiteral("mTextboard"), tr("Textboard"));
    addTopMenu(QStringLiteral("mGoals"), tr("Goals"));
    addTopMenu(QStringLiteral("mLinks"), tr("Links"));
    addTopMenu(QStringLiteral("mContacts"), tr("Contacts"));
    addTopMenu(QStringLiteral("mCalendar"), tr("Calendar"));
    addTopMenu(QStringLiteral("mPhrases"), tr("Phrases"));
    QMenu *service = addTopMenu(QStringLiteral("Service1"), tr("Service"));
    addTopMenu(QStringLiteral("mHelp"), tr("Help"));

    connect(addMenuAction(file, QStringLiteral("mExit"), tr("E&xit")), &QAction::triggered,
            this, &QWidget::close);

    // View
    QAction *detail = addMenuAction(view, QStringLiteral("DetailView1"), tr("Detail View"));
    QAction *easy = addMenuAction(view, QStringLiteral("EasyView1"), tr("Easy View"));
    for (QAction *a : {detail, easy})
        a->setCheckable(true);
    connect(detail, &QAction::triggered, this,
            [this] { runCommand([this] { m_frame->applyView(ViewMode::Detail); }); });
    connect(easy, &QAction::triggered, this,
            [this] { runCommand([this] { m_frame->applyView(ViewMode::Easy); }); });
    QAction *pad = addMenuAction(view, QStringLiteral("MessagePad1"), tr("MessagePad"));
    pad->setCheckable(true);
    pad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    connect(pad, &QAction::triggered, this, &MainWindow::toggleMessagePad);

    QMenu *orderBy = view->addMenu(tr("Order by"));
    orderBy->setObjectName(QStringLiteral("mOrderBy"));
    orderBy->menuAction()->setObjectName(QStringLiteral("mOrderBy"));
    m_orderGroup = new QActionGroup(this);
    for (int mode : OrderMenuLayout) {
        if (mode == OrderMenuSeparator) {
            orderBy->addSeparator();
            continue;
        }
        const OrderModeInfo &info = orderModeInfo(mode);
        QAction *item = addMenuAction(orderBy, QString::fromLatin1(info.objectName),
                                      QString::fromLatin1(info.caption));
        item->setCheckable(true);
        item->setData(mode);
        m_orderGroup->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, mode] { runCommand([this, mode] { m_frame->selectOrderMode(mode); }); });
    }
    addMenuAction(view, QStringLiteral("ShowLastMessage1"), tr("Show Last Message"));

    // Tasks
    QAction *insert = addMenuAction(tasks, QStringLiteral("Insert1"), tr("Insert"));
    insert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    insert->setStatusTip(tr("Insert new task"));
    insert->setToolTip(tr("Insert new task"));
    connect(insert, &QAction::triggered, this, &MainWindow::insertTask);
    QAction *save = addMenuAction(tasks, QStringLiteral("SaveTask1"), tr("Save Task"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &MainWindow::saveTask);
    addMenuAction(tasks, QStringLiteral("mTaskProps"), tr("Properties..."))->setCheckable(true);
    addMenuAction(tasks, QStringLiteral("RotatePriority1"), tr("Rotate Priority"));
    addMenuAction(tasks, QStringLiteral("RotateState1"), tr("Rotate State"));

    // Service > Language
    QMenu *language = service->addMenu(tr("Language"));
    language->setObjectName(QStringLiteral("Language1"));
    language->menuAction()->setObjectName(QStringLiteral("Language1"));
    m_languageGroup = new QActionGroup(this);
    const std::pair<const char *, QString> languages[] = {
        {"English1", tr("English")}, {"Russian1", tr("Russian")}, {"Macedonian1", tr("Macedonian")}};
    for (int i = 0; i < 3; ++i) {
        QAction *item = addMenuAction(language, QString::fromLatin1(languages[i].first),
                                      languages[i].second);
        item->setCheckable(true);
        m_languageGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { setLanguage(i); });
    }
}
