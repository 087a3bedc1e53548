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

AtomicFileWriter::AtomicFileWriter(const QString &path)
    : m_file(path), m_nativePath(QDir::toNativeSeparators(path))
{
    // WORKAROUND: unbuffered, and written in a loop. Through the write buffer a flush that
    // fails inside commit() (full disk, file size limit) is not noticed, and the cut-off
    // file replaces the old one while commit() reports success. Unbuffered, a write that
    // stops short returns the bytes it did write and sets no error; only the next write
    // fails, with the system's reason.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = m_file.errorString();
        throw AtomicWriteError(tr("Cannot create file \"%1\". %2").arg(m_nativePath, reason), reason);
    }
}

void AtomicFileWriter::failWrite(int code)
{
    // NOTE: a write that fails without setting the device's error leaves errorString() at
    // "Unknown error"; then the system's own text says more.
    QString reason;
    if (m_file.error() != QFileDevice::NoError)
        reason = m_file.errorString();
    else if (code != 0)
        reason = QString::fromLocal8Bit(std::strerror(code));
    else
        reason = tr("The system accepted no more bytes.");
    // The temporary file is removed when m_file goes without a commit.
    throw AtomicWriteError(tr("Cannot write file \"%1\". %2").arg(m_nativePath, reason), reason);
}

void AtomicFileWriter::write(QByteArrayView bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const qint64 n = m_file.write(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            failWrite(errno);
        written += qsizetype(n);
    }
}

void AtomicFileWriter::overwrite(qint64 offset, QByteArrayView bytes)
{
    const qint64 end = m_file.pos();
    errno = 0;
    if (!m_file.seek(offset))
        failWrite(errno);
    write(bytes);
    errno = 0;
    if (!m_file.seek(end))
        failWrite(errno);
}

void AtomicFileWriter::commit()
{
    if (!m_file.commit()) {
        const QString reason = m_file.errorString();
        throw AtomicWriteError(tr("Cannot write file \"%1\". %2").arg(m_nativePath, reason), reason);
    }
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter file(path);
    file.write(bytes);
    file.commit();
}
