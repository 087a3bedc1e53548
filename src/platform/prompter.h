#pragma once

#include <QString>

// Message boxes the logic asks for. Only an explicit Yes lets a confirmed action proceed.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual bool confirm(const QString &text) = 0;
    virtual void inform(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
};
