#include "notes/daylog.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"
#include "common/vexerror.h"
#include "notes/rtfreader.h"
#include "notes/rtfwriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextDocument>

QString dayLogFileName(const QDate &date)
{
    return date.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".log");
}

void loadDayLog(QTextDocument &document, const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(QCoreApplication::translate("DayLog", "Cannot read file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("{\\rtf")) {
        readRtf(bytes, document);
        return;
    }
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QString plain = decodeUtf8OrCp1251(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(plain);
    document.setUndoRedoEnabled(undoRedo);
}

void saveDayLog(const QTextDocument &document, const QString &path)
{
    writeFileAtomically(path, writeRtf(document));
}
