#pragma once

#include "common/vexerror.h"

#include <QByteArray>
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

// Replaces the file at path by bytes in one step: afterwards it holds either its old content
// or all of bytes, never a part. Throws AtomicWriteError naming the file and the system's
// reason; then the old file is as it was and no temporary file is left beside it.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
