#pragma once

#include "store/taskrecord.h"
#include "taskops/taskcontext.h"

#include <QString>

class Shell;
class TaskStore;

// Command: the "Do" menu command. Automatic: the do of a reminder falling due for a task
// whose do flag is set, with no one watching.
enum class DoMode { Command, Automatic };

// What a Do came to: nothing to do, the shell asked, or held for the user's own Do.
enum class DoOutcome { Nothing, Asked, Held };

// Carries out the Do action of the task's type through the shell, on its TASK text (and, for
// a program started by the command, its COMMENT as the argument list):
//   16 web search    open searchPrefix + the text as a query value
//   10 web address   open the text
//   4 e-mail         open "mailto:" + the address
//   28 outgoing mail the same, but nothing in Automatic mode
//   26 run program   an executable file is started (Command: COMMENT split like a command
//                    line as its arguments; Automatic: none) in its own folder; any other
//                    text is opened as a document
// Any other type, or an empty text, does nothing. Unattended (Automatic), only web addresses
// (http, https, "www.") and mailto are opened: any other target, and every program or
// document, is held for the user's own Do. Whether the shell managed what it was asked is
// not reported.
DoOutcome doTask(Shell &shell, const TaskRecord &task, const QString &searchPrefix, DoMode mode);

// The "Do" command: the Do action of every selected row and of the current row, in list
// order. No row is changed and the cursor stays where it is.
void doSelectedTasks(TaskStore &store, const TaskContext &context, Shell &shell, const QString &searchPrefix);
