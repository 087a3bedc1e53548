#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

// The payload of every node of the contacts tree. Type indexes "None", "Man", "Woman",
// "Company", "Group"; -1 means none was chosen. The three days are date texts ("dd.mm.yy",
// or "dd.mm.yyyy" as a user typed it) or empty.
struct ContactNode final : NodePayload
{
    QString official;
    QString name;
    QString middleName;
    QString lastName;
    QString nickName;
    QString hotKey;
    qint32 type = 0;
    QString address;
    QString phone1;
    QString phone2;
    QString eMail;
    QString webPage;
    QString birthday;
    QString nameDay;
    QString specialDay;
    QString note;

    NotebookKind kind() const override { return NotebookKind::Contact; }
    // File order: Type first, then the fifteen texts with HotKey after WebPage (not in
    // its record place).
    void write(PayloadWriter &out) const override;
    void read(PayloadReader &in) override;
};
