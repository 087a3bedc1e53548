#include "clock/messagepad.h"

#include "common/atomicfile.h"
#include "common/textdecode.h"
#include "common/vexerror.h"

#include <QFile>

void MessagePad::addLine(const QString &line)
{
    QString one = line;
    one.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_lines.prepend(one);
    emit lineAdded(one);
}

void MessagePad::setLines(const QStringList &lines)
{
    m_lines = lines;
    emit linesReset();
}

void MessagePad::takeText(const QString &text)
{
    m_lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList MessagePad::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("The message pad file \"%1\" cannot be read: %2")
                            .arg(path, file.errorString()));
    QString text = decodeUtf8OrCp1251(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    if (text.isEmpty())
        return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

void MessagePad::writeFile(const QString &path, const QStringList &lines)
{
    QString text = lines.join(QLatin1String("\r\n"));
    if (!lines.isEmpty())
        text += QLatin1String("\r\n");
    writeFileAtomically(path, text.toUtf8());
}
