#pragma once

#include "platform/prompter.h"

class QWidget;

// Message boxes over the main window. Once the program is shutting down, boxes are no
// longer shown (a late error of an interrupted command goes to the log instead), so a
// signal-driven shut-down never waits for a click.
class MessageBoxPrompter final : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void setSilent(bool silent) { m_silent = silent; }

    bool confirm(const QString &text) override;
    void inform(const QString &text) override;
    void error(const QString &text) override;

private:
    QWidget *m_parent;
    bool m_silent = false;
};
