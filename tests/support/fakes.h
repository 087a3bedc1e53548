#pragma once

#include "platform/clock.h"
#include "platform/prompter.h"

#include <QStringList>

// A clock that tells the time the test sets.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 3, 11), QTime(14, 30, 5)))
        : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void set(const QDate &date, const QTime &time) { m_now = QDateTime(date, time); }

private:
    QDateTime m_now;
};

// Records every box it was asked to show; confirm() answers with the preset answer.
class RecordingPrompter final : public Prompter
{
public:
    bool confirm(const QString &text) override { confirms << text; return answer; }
    void inform(const QString &text) override { informs << text; }
    void error(const QString &text) override { errors << text; }

    bool answer = true;
    QStringList confirms, informs, errors;
};
