#pragma once

#include "platform/systemclipboard.h"

// The desktop's clipboard through QGuiApplication::clipboard(). Without a GUI application
// (a console run, a core test) it holds nothing and setting it does nothing.
class QtClipboard final : public SystemClipboard
{
public:
    bool hasText() const override;
    QString text() const override;
    void setText(const QString &text) override;
    const QMimeData *mimeData() const override;
    void setMimeData(QMimeData *data) override;
    void clear() override;
};
