#pragma once

#include <QDialog>

class Frame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TaskActions;
class ArchiveModel;

// "View" > "Archive": the task rows that left the task list, newest first, with when and why
// they left; a search field above them narrows the list as the grid's does (every typed word
// begins a word of TASK, COMMENT, PROJECT or DOERKEY). Restore (or Enter in the list) puts the
// chosen rows back into the task list as one task command, which an undo takes back. The
// list follows every task command, undo and redo while the window is open. Not modal; Esc
// in the search field empties it first, then closes the window.
class ArchiveWindow : public QDialog
{
    Q_OBJECT

public:
    ArchiveWindow(Frame &frame, TaskActions &tasks, QWidget *parent = nullptr);

    // The archive window of owner, made on first use and kept, listed anew and brought to
    // the front.
    static ArchiveWindow *showFor(QWidget *owner, Frame &frame, TaskActions &tasks);

    QLineEdit *searchField() const { return m_search; }
    QTableView *list() const { return m_list; }
    // The line under the search field: an empty archive, no match, or a failed read; empty
    // when the list shows rows.
    QString note() const;

    // Reads the archive anew for the words in the search field.
    void refresh();
    // Restores the selected rows (the current one when none is selected).
    void restoreChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Frame &m_frame;
    TaskActions &m_tasks;
    QLineEdit *m_search;
    QLabel *m_note;
    QTableView *m_list;
    ArchiveModel *m_model;
    QPushButton *m_restore;
};
