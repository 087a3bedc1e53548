#pragma once

#include <QString>

#include <functional>

class NodeTree;
class NotebookSet;
class Shell;
class SystemClipboard;

// The phrases notebook's own commands.

// Every selected phrase in tree order (a node before its children, collapsed subtrees
// included), each as one blank followed by its Phrase field. Empty when nothing is selected.
QString joinSelectedPhrases(const NodeTree &tree);

// Replaces the clipboard's content by the joined phrases, as plain text. With nothing
// selected the clipboard is left as it was.
void PutPhrasesToClipboard(const NodeTree &tree, SystemClipboard &clipboard);

// A new message without recipient, with an empty subject and body as its text. The body is
// percent-encoded (line breaks as CR LF), so a phrase can never add parameters.
QString phrasesMailTarget(const QString &body);
// Starts a new e-mail whose body is the joined phrases. A failed start is not reported.
void GenerateEmailFromPhrases(const NodeTree &tree, Shell &shell);

// Writes the phrases tree to its file in folder at once. A failure throws FileError.
void SavePhrases(NotebookSet &notebooks, const QString &folder, const std::function<void(const QString &)> &padLine);
