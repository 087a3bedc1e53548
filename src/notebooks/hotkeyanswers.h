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
// acts, in all three notebooks, in this order: a link opens as F9 opens it (openLink: by its
// type, a relative URL under its Dir or the program folder, a search with the search
// prefix), a contact starts an e-mail to its address (or says that it has none), a phrase
// replaces the clipboard's text (only when the clipboard holds text). Returns how many nodes
// acted.
int answerHotkey(const NotebookSet &notebooks, QKeyCombination pressed, Shell &shell,
                 SystemClipboard &clipboard, Prompter &prompter, const QString &searchPrefix = {},
                 const QString &programFolder = {});
