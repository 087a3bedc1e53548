#include "app/instancelock.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kLockName = QStringLiteral("vexilor.lock");

} // namespace

InstanceLock::InstanceLock(const QString &programFolder)
    : m_programFolder(programFolder), m_lock(programFolder + kLockName)
{
    // NOTE: a lock file left by a crash names a process that no longer runs; QLockFile
    // removes it by that test alone. An age limit would also break the lock of a live
    // instance that has been running longer than the limit.
    m_lock.setStaleLockTime(0);
}

InstanceLock::Outcome InstanceLock::tryLock(int timeoutMs)
{
    m_message.clear();
    if (m_lock.tryLock(timeoutMs)) {
        m_outcome = Outcome::Locked;
        return m_outcome;
    }
    // Only a lock file that another live process holds is a second instance. QLockFile also
    // says LockFailedError when vexilor.lock is a folder (it cannot be read as a lock and,
    // without an age limit, never counts as stale), so that case is told apart here.
    if (m_lock.error() == QLockFile::LockFailedError
        && !QFileInfo(m_programFolder + kLockName).isDir()) {
        m_outcome = Outcome::AlreadyRunning;
        m_message = QStringLiteral("VexilorPro is already running from %1").arg(m_programFolder);
        return m_outcome;
    }
    m_outcome = Outcome::CannotWrite;
    m_message = QStringLiteral("VexilorPro cannot write in %1: %2")
                    .arg(m_programFolder, cannotWriteReason());
    return m_outcome;
}

int InstanceLock::exitCode() const
{
    switch (m_outcome) {
    case Outcome::Locked:
        return 0;
    case Outcome::AlreadyRunning:
        return AlreadyRunningExitCode;
    case Outcome::CannotWrite:
        break;
    }
    return CannotWriteExitCode;
}

// QLockFile keeps only a category, not the system's reason, so a probe file created the same
// way in the same folder asks the system again.
QString InstanceLock::cannotWriteReason() const
{
    const QFileInfo lockInfo(m_programFolder + kLockName);
    if (lockInfo.isDir())
        return QStringLiteral("%1 is a folder").arg(kLockName);
    // Written into as the lock is: a full disk lets the file be made and refuses its bytes.
    QTemporaryFile probe(m_programFolder + QStringLiteral("vexilor.XXXXXX.probe"));
    if (!probe.open())
        return probe.errorString();
    if (probe.write(QByteArrayLiteral("0\n")) < 0 || !probe.flush())
        return probe.errorString();
    return QStringLiteral("%1 cannot be created or replaced").arg(kLockName);
}
