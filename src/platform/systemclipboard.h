#pragma once

#include <QString>

class QMimeData;

// The desktop's clipboard: plain text for tasks and phrases, and any other format (the
// notebooks' node format) as mime data.
class SystemClipboard
{
public:
    virtual ~SystemClipboard() = default;

    virtual bool hasText() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // What the clipboard holds, or nullptr; valid until the clipboard next changes.
    virtual const QMimeData *mimeData() const = 0;
    // Takes ownership of data.
    virtual void setMimeData(QMimeData *data) = 0;
    virtual void clear() = 0;
};
