#include "common/atomicfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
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
    m_old.setFileName(path);
    m_sameAsOld = m_old.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void AtomicFileWriter::compareWithOld(qint64 offset, QByteArrayView bytes)
{
    if (!m_sameAsOld)
        return;
    // In pieces, so that a large write needs no second buffer of its size.
    constexpr qsizetype Piece = 64 * 1024;
    QByteArray old(std::min(Piece, bytes.size()), Qt::Uninitialized);
    bool same = m_old.seek(offset);
    for (qsizetype at = 0; same && at < bytes.size(); at += Piece) {
        const qsizetype n = std::min(Piece, bytes.size() - at);
        same = m_old.read(old.data(), n) == n && std::memcmp(old.constData(), bytes.data() + at, size_t(n)) == 0;
    }
    if (!same) {
        m_sameAsOld = false;
        m_old.close();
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
    const qint64 at = m_file.pos();
    compareWithOld(at, bytes);
    for (qsizetype written = 0; written < bytes.size();) {
        errno = 0;
        const qint64 n = m_file.write(bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            failWrite(errno);
        written += qsizetype(n);
    }
    m_end = std::max(m_end, at + bytes.size());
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
    // Every byte written matched the old file and the old file has no more: the old file
    // already is the new content. The new one goes when m_file does.
    if (m_sameAsOld && m_old.size() == m_end) {
        m_old.close();
        m_file.cancelWriting();
        return;
    }
    m_old.close();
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
