/*
 * Lists open reminders in a non-modal window that stays on top, one row per task with Open, Snooze
 * and Done buttons, inside a scroll area. m_items maps each task to its row; add() replaces a
 * task's row, and a button removes the row, hides the window once it is empty and emits
 * actionInvoked(). Closing the window removes every row without emitting anything. After each
 * change the window is resized to its rows, within a share of the screen.
 */
#include "platform/qt/reminderwindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

ReminderWindow::ReminderWindow(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_rows(new QVBoxLayout)
{
    setObjectName(QStringLiteral("ReminderWindow"));
    setWindowTitle(QStringLiteral("VexilorPro: Reminder"));
    setWindowModality(Qt::NonModal);
    // Closing it is no reason for the program to end, even when the main window is hidden.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ReminderList"));
    // The stretch, added first, stays the last item: rows are inserted before it.
    m_rows->addStretch();
    content->setLayout(m_rows);
    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void ReminderWindow::add(qint64 taskId, const QString &title, const QString &body)
{
    // One row per task: a second reminder for the same task replaces the first rather than adding
    // a row.
    remove(taskId);

    auto *item = new QFrame;
    item->setObjectName(QStringLiteral("ReminderItem"));
    item->setProperty("taskId", taskId);
    item->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(item);

    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("ReminderTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    column->addWidget(titleLabel);

    auto *bodyLabel = new QLabel(body);
    bodyLabel->setObjectName(QStringLiteral("ReminderBody"));
    bodyLabel->setTextFormat(Qt::PlainText);
    bodyLabel->setWordWrap(true);
    bodyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty body leaves no blank line under the title.
    bodyLabel->setVisible(!body.isEmpty());
    column->addWidget(bodyLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const struct
    {
        const char *name;
        const char *text;
        NotificationAction action;
    } kinds[] = {
        {"ReminderOpenBtn", "Open", NotificationAction::Open},
        {"ReminderSnoozeBtn", "Snooze 10 min", NotificationAction::Snooze},
        {"ReminderDoneBtn", "Done", NotificationAction::Done},
    };
    for (const auto &kind : kinds) {
        auto *button = new QPushButton(QString::fromLatin1(kind.text));
        button->setObjectName(QString::fromLatin1(kind.name));
        button->setAutoDefault(false);
        const NotificationAction action = kind.action;
        connect(button, &QPushButton::clicked, this,
                [this, taskId, action] { answer(taskId, action); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    // Above the stretch that keeps the rows at the top.
    m_rows->insertWidget(m_rows->count() - 1, item);
    item->show(); // at once, not at the layout's next turn: the window is sized to it below
    m_items.insert(taskId, item);
    fitToContent();
    show();
    raise();
}

// In the order shown, read from the layout; the stretch has no widget and is skipped. The hash in
// m_items keeps no order.
QList<qint64> ReminderWindow::tasks() const
{
    QList<qint64> tasks;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget *item = m_rows->itemAt(i)->widget())
            tasks << item->property("taskId").toLongLong();
    return tasks;
}

void ReminderWindow::answer(qint64 taskId, NotificationAction action)
{
    // The row is gone before actionInvoked is emitted.
    remove(taskId);
    if (m_items.isEmpty())
        hide();
    emit actionInvoked(taskId, action);
}

void ReminderWindow::remove(qint64 taskId)
{
    // take() gives null for a task not listed, so an unknown or repeated id does nothing.
    QWidget *item = m_items.take(taskId);
    if (!item)
        return;
    m_rows->removeWidget(item);
    item->hide();
    // Later: the row's own button may be the one whose click is being handled.
    item->deleteLater();
    // With no rows left there is nothing to fit: answer() hides the window and closeEvent() is
    // closing it.
    if (!m_items.isEmpty())
        fitToContent();
}

void ReminderWindow::fitToContent()
{
    const QWidget *content = m_rows->parentWidget();
    // Example: a hint of 300x200 becomes 304x204, the width is raised to 360, and on a screen with
    // 900 available pixels of height the height stays under the cap of 600.
    QSize size = content->sizeHint() + QSize(4, 4);
    size.setWidth(qMax(size.width(), 360));
    // Before the window is shown it may have no screen yet; the primary screen is used then.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        size.setHeight(qMin(size.height(), screen->availableGeometry().height() * 2 / 3));
    resize(size);
}

void ReminderWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes; with modifiers the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Dismissing the window dismisses the reminders in it, unanswered.
void ReminderWindow::closeEvent(QCloseEvent *event)
{
    // The keys are copied first, since remove() takes entries out of m_items during the loop.
    const QList<qint64> listed = m_items.keys();
    for (const qint64 taskId : listed)
        remove(taskId);
    // The window closes, and the reminders in it get no actionInvoked().
    event->accept();
}
