#pragma once

#include <QString>
#include <QStringList>

// The desktop's shell: what the user asks to open or to start. Nothing goes through a
// command interpreter, and the program's own working directory is never changed.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a URL, a mailto: address, a file or a folder with the desktop's opener.
    // Returns whether the opener accepted it.
    virtual bool open(const QString &target) = 0;
    // Starts program with arguments in workingDirectory (empty: the program folder), detached.
    // Returns whether it started.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory) = 0;
};
