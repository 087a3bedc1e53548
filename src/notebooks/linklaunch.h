#pragma once

#include <QString>

class NodeTree;
class Shell;
struct LinkNode;

// Opening a link of the links notebook by its type, through the shell. Nothing here changes
// the process's working directory: a program gets the link's Dir (or the program folder) as
// its own working directory, and a relative path in URL is read against that folder.
//
//   1 Internet, 5 Group      the URL in the web browser; without a scheme, https://URL
//   2 Folder                 the URL in the file manager
//   6 Search                 searchPrefix followed by Params, query-encoded
//   0 None, 3 File, 4 Application, -1
//                            the URL: a program is started with Params as its command line,
//                            anything else is opened by the desktop's opener
//   any other type           nothing
//
// Returns the message for the user when nothing could be started ("Sorry! URL is empty.", or
// the desktop's refusal naming what it was asked to open or start), or the empty text. What
// the opened program does afterwards is its own affair. The link is not changed (AccessDate
// included).
QString openLink(Shell &shell, const LinkNode &link, const QString &searchPrefix, const QString &programFolder);

// OpenLink: the first selected link of tree, or "There was no node selected." when nothing
// is selected. Returns the message for the user, or the empty text.
QString openFirstSelectedLink(const NodeTree &tree, Shell &shell, const QString &searchPrefix,
                              const QString &programFolder);

QString msgNoNodeSelected();
QString msgUrlEmpty();
QString msgSearchEmpty();
