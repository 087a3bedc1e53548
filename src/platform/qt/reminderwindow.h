#pragma once

#include "platform/notifier.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

// The program's own reminder window, for a desktop with neither a notification service nor a
// tray: it lists the reminders shown and stays on top of other windows until each is answered
// or the window is dismissed (its close button or Esc). It is no modal dialog: the main
// window and the clock go on while it is open.
//
// Each reminder is a row (objectName "ReminderItem", property "taskId") with its title, its
// body and the buttons ReminderOpenBtn, ReminderSnoozeBtn and ReminderDoneBtn; a button
// removes its row and reports actionInvoked() for the row's task. A second reminder about the
// same task replaces the first.
class ReminderWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ReminderWindow(QWidget *parent = nullptr);

    // Adds the reminder (or updates the one about the same task) and shows the window.
    void add(qint64 taskId, const QString &title, const QString &body);
    // The tasks listed, top to bottom.
    QList<qint64> tasks() const;

signals:
    void actionInvoked(qint64 taskId, NotificationAction action);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void answer(qint64 taskId, NotificationAction action);
    void remove(qint64 taskId);
    void fitToContent();

    QVBoxLayout *m_rows;
    QHash<qint64, QWidget *> m_items;
};
