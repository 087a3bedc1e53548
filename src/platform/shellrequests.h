#pragma once

#include <QString>
#include <QStringList>

class Shell;

// What the program asks of the desktop's shell, in one place.

// Opens target with the desktop's opener; when it names an executable file (or is the bare name
// of a program on the system's search path), starts it instead with arguments, in workingDirectory (its own folder when that is empty). Nothing goes through
// a command interpreter. Returns whether the desktop took the request.
bool openOrStart(Shell &shell, const QString &target, const QStringList &arguments = {},
                 const QString &workingDirectory = {});
// A web address: an "http:" or "https:" address, or "www." and a host, which the desktop's
// shell takes as one.
bool isWebAddress(const QString &target);
// Whether opening target could run a program: it names an executable file (as a path or a
// "file:" address) or a desktop entry (".desktop"), which desktop openers may start.
bool namesProgram(const QString &target);
// What the user is told when the desktop did not take a request: the target named as given
// (a path in the system's own separators).
QString msgCannotOpen(const QString &target);
// "mailto:" and the address, percent-encoded (the '@' kept).
QString mailtoTarget(const QString &address);
