/*
 * Shows the missed reminders as a non-modal list with one line per task, keyed by rowid.
 * addReminders fills the list and skips any rowid it already holds. Each button goes through
 * currentTask or act to one of the Actions callbacks. act removes a line only when its callback
 * reports a change, and closes the window once the list is empty. updateButtons keeps Open, Done
 * and Snooze enabled only while a line is current.
 */
#include "ui/missedreminderswindow.h"

#include "clock/reminderclock.h"
#include "store/dmydate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The rowid is kept on column 0 under this role. currentTask, act and the duplicate check in
// addReminders read it back from there.
constexpr int RowidRole = Qt::UserRole;

} // namespace

MissedRemindersWindow::MissedRemindersWindow(Actions actions, QWidget *parent)
    : QDialog(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("MissedWindow"));
    setWindowTitle(tr("Missed while away"));
    setModal(false);
    resize(520, 260);
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(tr("These reminders passed while VexilorPro was not running. They are still armed."), this);
    note->setObjectName(QStringLiteral("MissedNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("MissedList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Due"), tr("Task")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, no button becomes the default when it takes focus, so Enter does
        // not press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_open = button("MissedOpenBtn", tr("Open"));
    m_done = button("MissedDoneBtn", tr("Done"));
    m_snooze = button("MissedSnoozeBtn", tr("Snooze 10 min"));
    buttons->addStretch(1);
    QPushButton *close = button("MissedCloseBtn", tr("Close"));
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, this, [this] {
        // A rowid of 0 stands for no current line. The open callback is optional, and without it
        // the click does nothing.
        if (const qint64 rowid = currentTask(); rowid && m_actions.open)
            m_actions.open(rowid);
    });
    connect(m_done, &QPushButton::clicked, this, [this] { act(m_actions.done); });
    connect(m_snooze, &QPushButton::clicked, this, [this] { act(m_actions.snooze); });
    // A double-click goes through the Open button's click, so it passes the same checks as
    // pressing Open.
    connect(m_list, &QTreeWidget::itemDoubleClicked, m_open, &QPushButton::click);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &MissedRemindersWindow::updateButtons);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    updateButtons();
}

void MissedRemindersWindow::addReminders(const std::vector<MissedReminder> &missed)
{
    for (const MissedReminder &m : missed) {
        // A linear scan of the lines already listed, so a reminder that a later gap reports again
        // is not added twice.
        bool listed = false;
        for (int i = 0; i < m_list->topLevelItemCount() && !listed; ++i)
            listed = m_list->topLevelItem(i)->data(0, RowidRole).toLongLong() == m.rowid;
        if (listed)
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        // The Due column shows the time before the date, for example "09:30 " followed by
        // DmyDate's text of the due day.
        item->setText(0, m.dueTime.toString(QStringLiteral("hh:mm")) + QLatin1Char(' ') + DmyDate::toText(m.dueDate));
        // Line breaks in the task text become spaces, so each reminder stays on one line.
        item->setText(1, QString(m.record.task).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        item->setData(0, RowidRole, m.rowid);
    }
    // The first line is made current only when no line is current, so a selection made earlier
    // survives later additions.
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    updateButtons();
}

int MissedRemindersWindow::count() const
{
    return m_list->topLevelItemCount();
}

qint64 MissedRemindersWindow::currentTask() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item ? item->data(0, RowidRole).toLongLong() : 0;
}

void MissedRemindersWindow::act(const std::function<bool(qint64)> &action)
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !action)
        return;
    // When the callback reports no change, the line stays listed.
    if (!action(item->data(0, RowidRole).toLongLong()))
        return;
    // Deleting the item removes its line. When none are left the window closes, and updateButtons
    // then finds no current line.
    delete item;
    if (m_list->topLevelItemCount() == 0)
        close();
    updateButtons();
}

void MissedRemindersWindow::updateButtons()
{
    const bool any = m_list->currentItem() != nullptr;
    for (QPushButton *b : {m_open, m_done, m_snooze})
        b->setEnabled(any);
}
