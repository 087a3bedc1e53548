#pragma once

#include "platform/shell.h"

// Opens nothing and starts nothing: every request is refused.
class DummyShell final : public Shell
{
public:
    bool open(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &, const QString &) override
    {
        return false;
    }
};
