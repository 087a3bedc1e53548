#pragma once

#include <QLockFile>
#include <QString>

// Holds vexilor.lock in the program folder for as long as it lives, so only one instance runs
// per program folder (two would save over each other's notebooks). When the lock cannot be
// taken it tells a second instance apart from a folder the program cannot write in.
class InstanceLock
{
public:
    enum class Outcome { Locked, AlreadyRunning, CannotWrite };

    // Process exit codes for the two refusals, so a script can tell them apart.
    static constexpr int AlreadyRunningExitCode = 1;
    static constexpr int CannotWriteExitCode = 2;

    // programFolder ends with '/'.
    explicit InstanceLock(const QString &programFolder);

    // Waits at most timeoutMs for another instance to let go. The outcome stays readable.
    Outcome tryLock(int timeoutMs);

    Outcome outcome() const { return m_outcome; }
    // The text shown to the user when the lock was refused; empty when it was taken.
    QString message() const { return m_message; }
    int exitCode() const;

private:
    QString cannotWriteReason() const;

    QString m_programFolder;
    QLockFile m_lock;
    Outcome m_outcome = Outcome::CannotWrite;
    QString m_message;
};
