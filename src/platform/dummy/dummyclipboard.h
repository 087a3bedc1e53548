#pragma once

#include "platform/systemclipboard.h"

#include <QMimeData>

#include <memory>

// A clipboard of the program's own: what it is given stays in memory and no other program
// sees it.
class DummyClipboard : public SystemClipboard
{
public:
    bool hasText() const override { return m_data && m_data->hasText(); }
    QString text() const override { return m_data ? m_data->text() : QString(); }
    void setText(const QString &text) override
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        m_data = std::move(data);
    }
    const QMimeData *mimeData() const override { return m_data.get(); }
    void setMimeData(QMimeData *data) override { m_data.reset(data); }
    void clear() override { m_data.reset(); }

private:
    std::unique_ptr<QMimeData> m_data;
};
