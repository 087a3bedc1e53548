#include "common/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("AtomicFile", text);
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QString nativePath = QDir::toNativeSeparators(path);
    // WORKAROUND: unbuffered, and written in a loop. Through the write buffer a flush that
    // fails inside commit() (full disk, file size limit) is not noticed, and the cut-off
    // file replaces the old one while commit() reports success. Unbuffered, a write that
    // stops short returns the bytes it did write and sets no error; only the next write
    // fails, with the system's reason.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = file.errorString();
        throw AtomicWriteError(tr("Cannot create file \"%1\". %2").arg(nativePath, reason), reason);
    }
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const int code = errno;
            // NOTE: a write that fails without setting the device's error leaves
            // errorString() at "Unknown error"; then the system's own text says more.
            QString reason;
            if (file.error() != QFileDevice::NoError)
                reason = file.errorString();
            else if (code != 0)
                reason = QString::fromLocal8Bit(std::strerror(code));
            else
                reason = tr("The system accepted no more bytes.");
            // The temporary file is removed when `file` goes out of scope without a commit.
            throw AtomicWriteError(tr("Cannot write file \"%1\". %2").arg(nativePath, reason), reason);
        }
        written += qsizetype(n);
    }
    if (!file.commit()) {
        const QString reason = file.errorString();
        throw AtomicWriteError(tr("Cannot write file \"%1\". %2").arg(nativePath, reason), reason);
    }
}
