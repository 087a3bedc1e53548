#pragma once

#include <QDialog>

#include "store/taskrecord.h"

class DateField;
class Frame;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TaskActions;
class TaskList;

// The task properties window: a small tool window that stays on top and shows, and edits,
// the task list's current row. Whatever the user changes puts the row in edit; the row is
// saved by Save Task (the Save button, closing the window, Esc in the Task memo), so each
// save is one undo step. It follows the current row while it is shown.
//
// The dates and times are typed ("dd.mm.yy", "hh:mm"; an empty time is a task without a time)
// or picked (the dates' calendars, the time menu) and are written when the user finishes with
// a field. A finish before the start is not written: a note under the fields says why. A start
// moved past the finish takes the finish along at once, keeping the length the task had in
// the window.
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
    // Writes what a date or time field holds when it differs from the row; refuses a text that
    // is not a date or time and a finish before the start, with the note.
    void commitMoment(TaskField field);
    // The four fields, the start first: before a save, a command or the window closing.
    void commitMoments();
    QLineEdit *momentEditor(TaskField field) const;
    // The field shows the row's value again.
    void showMoment(TaskField field, const TaskRecord &row);
    void refuseMoment(TaskField field, const QString &why);
    void setNote(const QString &text);

    Frame &m_frame;
    TaskActions &m_actions;
    TaskList &m_list;
    bool m_loading = false;
    QPlainTextEdit *m_task = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    DateField *m_date = nullptr;
    QLineEdit *m_time = nullptr;
    DateField *m_date2 = nullptr;
    QLineEdit *m_time2 = nullptr;
    QLabel *m_note = nullptr;   // why a typed date or time was not written
    qint64 m_shownRow = 0;      // the row the window last showed (its rowid)
    QLineEdit *m_project = nullptr;
    QLineEdit *m_doer = nullptr;
    QLineEdit *m_procent = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_priority = nullptr;
    QComboBox *m_state = nullptr;
};
