#pragma once

#include "platform/shell.h"

// Opens targets with QDesktopServices and starts programs with QProcess::startDetached.
class QtShell final : public Shell
{
public:
    // A target with a URL scheme ("https:", "mailto:", "file:") is opened as given; a target
    // starting with "www." as a web address; anything else as a local file or folder,
    // relative to the working directory.
    bool open(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory) override;
};
