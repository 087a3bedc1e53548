#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

// The payload of every node of the three goal trees. Prio, State and Type index the
// goal lists; -1 means no entry was chosen.
struct GoalNode final : NodePayload
{
    QString name;
    QString description;
    QString note;
    qint32 prio = 0;
    qint32 state = 0;
    qint32 type = 0;

    NotebookKind kind() const override { return NotebookKind::Goal; }
    // NOTE: the file holds the three numbers in the reverse of their record order:
    // Name, Description, Note, Type, State, Prio.
    void write(PayloadWriter &out) const override;
    void read(PayloadReader &in) override;
};
