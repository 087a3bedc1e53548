#pragma once

#include <QString>

#include <stdexcept>

// An error raised by the task store or the SQL engine beneath it. It ends the command that
// met it; the frame shows its text in a message box and nothing is retried.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
