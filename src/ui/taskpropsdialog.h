#pragma once

#include <QDialog>

class Frame;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TaskActions;
class TaskList;

// The task properties window: a small tool window that stays on top and shows, and edits,
// the task list's current row. Whatever the user changes puts the row in edit; the row is
// saved by Save Task (the Save button, closing the window, Esc in the Task memo), so each
// save is one undo step. It follows the current row while it is shown.
class TaskPropsDialog : public QDialog
{
    Q_OBJECT

public:
    TaskPropsDialog(Frame &frame, TaskActions &actions, QWidget *parent = nullptr);

    // Reads the current row into the controls (the edit buffer while the row is in edit).
    void showCurrentRow();
    // Puts the focus into the Task memo, as each showing does.
    void focusTask();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes one control's value into the row, putting it in edit first.
    void write(int field, const QVariant &value);
    void fillKeys(QComboBox *box, int table);

    Frame &m_frame;
    TaskActions &m_actions;
    TaskList &m_list;
    bool m_loading = false;
    QPlainTextEdit *m_task = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    QLineEdit *m_date2 = nullptr;
    QLineEdit *m_time2 = nullptr;
    QLineEdit *m_project = nullptr;
    QLineEdit *m_doer = nullptr;
    QLineEdit *m_procent = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_priority = nullptr;
    QComboBox *m_state = nullptr;
};
