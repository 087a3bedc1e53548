#pragma once

#include "platform/prompter.h"

#include <QDebug>
#include <QList>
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

    // While deferring, no box opens (a window the user works in is open): errors and
    // notes wait for showDeferred(), and a confirmation is a No.
    void setDeferring(bool on) { m_deferring = on; }
    bool deferring() const { return m_deferring; }
    bool hasDeferred() const { return !m_deferred.isEmpty(); }
    void showDeferred()
    {
        for (const auto &[isError, text] : std::exchange(m_deferred, {})) {
            if (isError)
                error(text);
            else
                inform(text);
        }
    }

    bool confirm(const QString &text) override
    {
        return !m_collecting && !m_deferring && m_target.confirm(text);
    }
    void inform(const QString &text) override
    {
        if (m_deferring && !m_collecting)
            m_deferred.append({false, text});
        else if (!m_collecting)
            m_target.inform(text);
    }
    // While collecting, an error also goes to stderr at once, so one met after the collected
    // errors were taken is not lost either.
    void error(const QString &text) override
    {
        if (m_collecting) {
            m_collected << text;
            qWarning().noquote() << text;
        } else if (m_deferring) {
            m_deferred.append({true, text});
        } else {
            m_target.error(text);
        }
    }

private:
    Prompter &m_target;
    bool m_collecting = false;
    bool m_deferring = false;
    QStringList m_collected;
    QList<std::pair<bool, QString>> m_deferred; // (error, text)
};
