#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class NodeTree;
class Prompter;
class Shell;

// The contacts notebook's own commands. Both act on the first selected contact of the tree
// as stored; with nothing selected they do nothing.

// "mailto:", the address, and an empty subject with the body "Hello!". The address is
// percent-encoded, so it can never add parameters of its own.
QString contactMailTarget(const QString &address);

// Starts an e-mail to the first selected contact's address, or says that it has none.
// A failed start is not reported.
void MailToContact(const NodeTree &tree, Shell &shell, Prompter &prompter);
// Opens the first selected contact's web page (a web address, or a document through the
// desktop's opener; a program is never started from it), or says why it does not.
void OpenContactPage(const NodeTree &tree, Shell &shell, Prompter &prompter);

QString msgEmptyEmail();
QString msgEmptyPage();
QString msgPageIsAProgram(const QString &page);

// The printed list of contacts as the tree shows it: the header with the given columns
// (logical column numbers, in the order they are shown, and their captions), then every
// node whose ancestors are all expanded, in tree order, indented by its depth; groups bold.
// HTML for a QTextDocument.
QString contactsPrintHtml(const NodeTree &tree, const std::vector<int> &columns, const QStringList &captions);
