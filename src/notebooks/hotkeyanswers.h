#pragma once

#include <QKeyCombination>
#include <QString>

#include <vector>

class NotebookSet;
class Prompter;
class Shell;
class SystemClipboard;

// System-wide hotkeys of the notebooks: links, contacts and phrases may carry a hotkey text.

// The combinations to register at start-up: every valid hotkey text of the links, then the
// contacts, then the phrases, each tree in tree order (a node before its children), each
// combination once. Invalid texts are left out without a word.
std::vector<QKeyCombination> notebookHotkeys(const NotebookSet &notebooks);

// Answers a press: every node whose hotkey text is exactly the combination's canonical text
// acts, in all three notebooks, in this order: a link opens its URL (with its Params, in its
// Dir, when the URL names a program), a contact starts an e-mail to its address (or says that
// it has none), a phrase replaces the clipboard's text (only when the clipboard holds text).
// Returns how many nodes acted.
int answerHotkey(const NotebookSet &notebooks, QKeyCombination pressed, Shell &shell,
                 SystemClipboard &clipboard, Prompter &prompter);
