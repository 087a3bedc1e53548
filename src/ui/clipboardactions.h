#pragma once

#include <QObject>

#include <functional>

class Frame;
class QAction;
class QWidget;
class SystemClipboard;
class TaskActions;

// Moving tasks around: the task clipboard (the hidden Copy and Paste of "Tasks" > "Edit", and
// Clone), Insert From Clipboard, and task files ("Store Task", "Load Task" of "File"). Each
// change runs through the task command path, so it can be undone.
class ClipboardActions : public QObject
{
    Q_OBJECT

public:
    ClipboardActions(Frame &frame, TaskActions &tasks, SystemClipboard *clipboard, QWidget *owner);

    QAction *const cut;   // mCut: never shown, does nothing
    QAction *const copy;  // mCopy: never shown
    QAction *const paste; // mPaste: never shown; onto the calendar's days
    QAction *const insertFromClipboard; // InsertFromClipboard1, F10
    QAction *const storeTask;           // StoreTask1, Ctrl+Alt+S
    QAction *const loadTask;            // LoadTask1, Ctrl+L

    // Asks for a task file in folder (save: a name to write); an empty text when cancelled.
    // The file dialogs by default (in folder, proposing "ini"); tests put their own answer
    // here. What is answered goes through taskFilePath().
    std::function<QString(bool save, const QString &folder)> chooseTaskFile;
    // From this many tasks on, a load shows its progress and can be stopped.
    static constexpr int ProgressShownFrom = 1000;

private:
    void store();
    void load();
    QString tasksFolder() const;

    Frame &m_frame;
    TaskActions &m_tasks;
    SystemClipboard *m_clipboard;
};
