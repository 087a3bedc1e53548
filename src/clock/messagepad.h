#pragma once

#include <QObject>
#include <QStringList>

// The message pad's lines, newest first: what was announced, each start of the program,
// and what the program had to tell the user about its files. The main window shows them;
// the user may type into the shown pad as well, and what is typed there is taken back
// (takeText), so it is saved with the rest.
class MessagePad : public QObject
{
    Q_OBJECT

public:
    explicit MessagePad(QObject *parent = nullptr) : QObject(parent) {}

    // Puts line at the top; line breaks in it become blanks.
    void addLine(const QString &line);
    const QStringList &lines() const { return m_lines; }
    // Replaces every line (loading the pad's file, clearing it).
    void setLines(const QStringList &lines);
    void clear() { setLines({}); }
    // The text the user left in the shown pad, one line per line; announces nothing.
    void takeText(const QString &text);

    // The pad's file: plain text, one line per line. Reading accepts CR LF or LF line ends
    // and text written in UTF-8 or in the Cyrillic Windows code page; writing is UTF-8 with
    // CR LF, all at once (a failed write leaves the old file). Both throw FileError.
    static QStringList readFile(const QString &path);
    static void writeFile(const QString &path, const QStringList &lines);

signals:
    void lineAdded(const QString &line);
    // Every line changed at once.
    void linesReset();

private:
    QStringList m_lines;
};
