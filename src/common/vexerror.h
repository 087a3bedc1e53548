#pragma once

#include <QString>

#include <stdexcept>

// The one way core code reports a failure to its caller: an exception of this family. It
// ends the command or step that met it; the UI shows message() in a box (or, during an
// unattended shut-down, in the shut-down log), and nothing is retried.
class VexError : public std::runtime_error
{
public:
    explicit VexError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A command refused what it was asked to do (nothing was changed).
class CommandError : public VexError
{
public:
    using VexError::VexError;
};

// A file could not be read or written; the message names the file and the system's reason.
class FileError : public VexError
{
public:
    using VexError::VexError;
};
