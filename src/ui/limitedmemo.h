#pragma once

#include <QPlainTextEdit>

// A plain-text memo that holds at most maxLength() characters, counted as the task store
// counts a text column (a line break is one character), so what it shows is what a save
// keeps. Typing that would pass the limit is refused; a paste or a drop inserts as much of
// its text as fits, as one undo step. Text set by the program (setPlainText) is taken as is.
class LimitedMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit LimitedMemo(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    // How many characters an insertion at the cursor may add; the selection it replaces is
    // room as well.
    int room() const;

    // text as the memo would hold it (CR LF and a lone CR become one line break), cut to at
    // most room characters without splitting a character that takes two code units.
    static QString fitted(const QString &text, int room);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_maxLength;
};
