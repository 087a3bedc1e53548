#pragma once

#include "platform/prompter.h"

#include <QDebug>
#include <QStringList>

#include <utility>

// The prompter the frame and the parts it owns report through. It passes every box on,
// except while it collects: then no one is there to answer (a shut-down asked for by a
// signal or by the end of the desktop session), so errors are kept for a log instead and
// a confirmation is a No.
class RoutedPrompter final : public Prompter
{
public:
    explicit RoutedPrompter(Prompter &target) : m_target(target) {}

    void setCollecting(bool on) { m_collecting = on; }
    bool collecting() const { return m_collecting; }
    // The errors collected so far, in order; takeCollected() empties the list.
    QStringList takeCollected() { return std::exchange(m_collected, {}); }

    bool confirm(const QString &text) override { return !m_collecting && m_target.confirm(text); }
    void inform(const QString &text) override
    {
        if (!m_collecting)
            m_target.inform(text);
    }
    // While collecting, an error also goes to stderr at once, so one met after the collected
    // errors were taken is not lost either.
    void error(const QString &text) override
    {
        if (m_collecting) {
            m_collected << text;
            qWarning().noquote() << text;
        } else {
            m_target.error(text);
        }
    }

private:
    Prompter &m_target;
    bool m_collecting = false;
    QStringList m_collected;
};
