#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

// The payload of every node of the phrases tree. Type indexes "Phrase", "Group",
// "Element"; -1 means none was chosen.
struct PhraseNode final : NodePayload
{
    QString name;
    QString phrase;
    QString hotKey;
    qint32 type = 0;
    QString note;

    NotebookKind kind() const override { return NotebookKind::Phrase; }
    // File order is the record order.
    void write(PayloadWriter &out) const override;
    void read(PayloadReader &in) override;
};
