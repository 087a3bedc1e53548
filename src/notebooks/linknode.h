#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

// The payload of every node of the links tree. Type indexes "None", "Internet", "Folder",
// "File", "Application", "Group", "Search"; -1 means none was chosen.
struct LinkNode final : NodePayload
{
    QString name;
    QString url;
    QString hotKey;
    QString params;
    qint32 type = 0;
    QString dir;
    QString accessDate;
    QString note;

    NotebookKind kind() const override { return NotebookKind::Link; }
    // File order: Name, URL, HotKey, Params, Dir, Type, AccessDate, Note.
    void write(PayloadWriter &out) const override;
    void read(PayloadReader &in) override;
};
