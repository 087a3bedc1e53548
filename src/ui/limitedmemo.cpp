#include "ui/limitedmemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

LimitedMemo::LimitedMemo(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
}

int LimitedMemo::room() const
{
    // characterCount() counts the document's closing paragraph separator too.
    const int length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    return m_maxLength - length + (cursor.selectionEnd() - cursor.selectionStart());
}

QString LimitedMemo::fitted(const QString &text, int room)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (room <= 0)
        return {};
    if (result.size() <= room)
        return result;
    qsizetype keep = room;
    if (result.at(keep - 1).isHighSurrogate())
        --keep;
    return result.left(keep);
}

void LimitedMemo::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly()) {
        // What the key would add: a line break, or the text it types (as the editor decides
        // whether a key types: a printable first character or a tab that stays in the memo).
        // A key held with Ctrl is a command (select all, paste, undo), unless Alt is down too,
        // which is how some keyboards reach their third level.
        qsizetype adds = 0;
        const Qt::KeyboardModifiers mods = event->modifiers();
        const bool command = (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier))
                             || mods.testFlag(Qt::MetaModifier);
        const bool tabKey = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
        if (event->matches(QKeySequence::InsertParagraphSeparator)
            || event->matches(QKeySequence::InsertLineSeparator)) {
            adds = 1;
        } else if (const QString text = event->text();
                   !command && !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))
                   && !(tabKey && tabChangesFocus())) {
            adds = text.size();
        }
        if (adds > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedMemo::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const int room = this->room() + std::max(0, event->replacementLength());
    if (isReadOnly() || commit.size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(fitted(commit, room), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    event->accept();
}

void LimitedMemo::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = fitted(source->text(), room());
    if (text.isEmpty() && !source->text().isEmpty())
        return; // nothing of it fits: the memo stays as it is
    QMimeData cut;
    cut.setText(text);
    QPlainTextEdit::insertFromMimeData(&cut);
}
