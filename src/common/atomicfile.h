#pragma once

#include "common/vexerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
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
//
// While it writes, the writer compares what it writes with the file it is to replace. When
// the new content is the old one byte for byte, commit() leaves the old file in place and
// drops the new one: no second copy, no sync to disk, no rename (saving a notebook, the
// settings or the day log that did not change since the last save).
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
    // Compares bytes about to be written at offset with the old file's bytes there.
    void compareWithOld(qint64 offset, QByteArrayView bytes);

    QSaveFile m_file;
    QString m_nativePath;
    // The file to be replaced, open for reading while everything written so far matches it.
    QFile m_old;
    bool m_sameAsOld = false;
    qint64 m_end = 0; // bytes written, up to the furthest one
};

// Replaces the file at path by bytes in one step: afterwards it holds either its old content
// or all of bytes, never a part. Throws AtomicWriteError naming the file and the system's
// reason; then the old file is as it was and no temporary file is left beside it.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
