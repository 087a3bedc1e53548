#pragma once

#include <QObject>
#include <QStringList>

// The message pad's lines, newest first: what was announced, each start of the program,
// and what the program had to tell the user about its files. The main window shows them;
// the user may type into the shown pad as well.
class MessagePad : public QObject
{
    Q_OBJECT

public:
    explicit MessagePad(QObject *parent = nullptr) : QObject(parent) {}

    // Puts line at the top; line breaks in it become blanks.
    void addLine(const QString &line);
    const QStringList &lines() const { return m_lines; }

signals:
    void lineAdded(const QString &line);

private:
    QStringList m_lines;
};
