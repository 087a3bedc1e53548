#pragma once

#include <QObject>
#include <QStringList>

// The message pad's lines, newest first: what was announced, each start of the program,
// and what the program had to tell the user about its files. The main window shows them;
// the user may type into the shown pad as well, and what is typed there is taken back
// (takeText), so it is saved with the rest.
//
// The pad's file is newest first too. Only its newest part is loaded (see load()); the older
// part stays in the file, unseen, and every save writes it back after the pad's lines until
// the pad is cleared.
class MessagePad : public QObject
{
    Q_OBJECT

public:
    // The most of its file the pad loads: this many lines, this many bytes, and no line
    // longer than kMaxLineBytes (such a line and all older ones stay in the file).
    static constexpr int kMaxLoadedLines = 2000;
    static constexpr qint64 kMaxLoadedBytes = 256 * 1024;
    static constexpr qint64 kMaxLineBytes = 16 * 1024;

    explicit MessagePad(QObject *parent = nullptr) : QObject(parent) {}

    // Puts line at the top; line breaks in it become blanks.
    void addLine(const QString &line);
    const QStringList &lines() const { return m_lines; }
    // Replaces every line.
    void setLines(const QStringList &lines);
    // Empties the pad; the older part of its file that was not loaded goes too.
    void clear();
    // The text the user left in the shown pad, one line per line; announces nothing.
    void takeText(const QString &text);

    // Replaces the lines by the newest part of the pad's file at path, within the limits
    // above, and remembers where the older part begins. Returns a line for the user saying
    // what was left in the file unshown; empty when the whole file was loaded. Lines are
    // read as UTF-8 when they are valid UTF-8, else in the Cyrillic Windows code page; CR LF
    // or LF line ends. Throws FileError when the file cannot be read.
    QString load(const QString &path);
    // Writes the lines to path, UTF-8 with CR LF, followed by the older part that load()
    // left in that file, byte for byte; all at once, so a failed or interrupted save leaves
    // the old file whole. Throws FileError.
    void save(const QString &path);
    // Bytes of the pad's file left unloaded, 0 when there are none.
    qint64 olderBytes() const { return m_olderFrom < 0 ? 0 : m_olderFileSize - m_olderFrom; }

    // The whole file as lines (for small files: the pad itself loads with load()), and the
    // lines written as the whole file. Both throw FileError.
    static QStringList readFile(const QString &path);
    static void writeFile(const QString &path, const QStringList &lines);

signals:
    void lineAdded(const QString &line);
    // Every line changed at once.
    void linesReset();

private:
    QStringList m_lines;
    // The older part of the pad's file that load() left there: from byte m_olderFrom to the
    // end of the file, which was m_olderFileSize bytes long; m_olderFrom < 0 when none.
    QString m_olderPath;
    qint64 m_olderFrom = -1;
    qint64 m_olderFileSize = 0;
};
