#pragma once

#include "common/vexerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// A file that writeFileAtomically() could not replace. message() is a whole sentence for the
// user; reason() is the system's reason alone, for callers that tell the failure in their
// own words.
class AtomicWriteError : public FileError
{
public:
    AtomicWriteError(const QString &message, QString reason)
        : FileError(message), m_reason(std::move(reason)) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Writes a file's new content piece by piece beside the file, and replaces the file with it
// in one step on commit(). Each call throws AtomicWriteError naming the file and the
// system's reason; a writer destroyed without a commit() (after such an error, or any other
// exception on the way) removes its temporary file and leaves the old file as it was.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Appends bytes.
    void write(QByteArrayView bytes);
    // Writes bytes over content already written, from offset on; later writes append again.
    void overwrite(qint64 offset, QByteArrayView bytes);
    // Replaces the file by what was written.
    void commit();

private:
    [[noreturn]] void failWrite(int code);

    QSaveFile m_file;
    QString m_nativePath;
};

// Replaces the file at path by bytes in one step: afterwards it holds either its old content
// or all of bytes, never a part. Throws AtomicWriteError naming the file and the system's
// reason; then the old file is as it was and no temporary file is left beside it.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
