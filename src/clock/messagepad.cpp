#include "clock/messagepad.h"

void MessagePad::addLine(const QString &line)
{
    QString one = line;
    one.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_lines.prepend(one);
    emit lineAdded(one);
}
