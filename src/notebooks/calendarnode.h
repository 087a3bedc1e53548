#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

// The payload of every node of the calendar tree. Type indexes "None", "Group",
// "Daily/Weekly", "Monthly", "Yearly", "Once", "Last month day", "First month day".
// Weekdays: bit 0 Monday .. bit 6 Sunday; bit 7 is never set here but kept as read, and
// so are the two reserved numbers.
struct CalendarNode final : NodePayload
{
    QString event;
    QString eventDate;
    QString eventTime;
    qint32 type = 0;
    qint32 reserved1 = 0;
    qint32 reserved2 = 0;
    quint8 weekdays = 0;
    QString note;

    NotebookKind kind() const override { return NotebookKind::Calendar; }
    // File order is the record order.
    void write(PayloadWriter &out) const override;
    void read(PayloadReader &in) override;
};
