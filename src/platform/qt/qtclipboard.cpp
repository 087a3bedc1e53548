/*
 * Forwards each clipboard call to the GUI application's clipboard, looked up anew on every call by
 * desktopClipboard(); where the running application is no QGuiApplication, reads give empty text
 * or null data and writes do nothing.
 */
#include "platform/qt/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *desktopClipboard()
{
    // QGuiApplication::clipboard() needs a GUI application; a QCoreApplication has none.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

// Goes through mimeData(), so it shares the null check and is false without a clipboard.
bool QtClipboard::hasText() const
{
    const QMimeData *data = mimeData();
    return data && data->hasText();
}

QString QtClipboard::text() const
{
    QClipboard *clipboard = desktopClipboard();
    return clipboard ? clipboard->text() : QString();
}

void QtClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = desktopClipboard())
        clipboard->setText(text);
}

const QMimeData *QtClipboard::mimeData() const
{
    QClipboard *clipboard = desktopClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

void QtClipboard::setMimeData(QMimeData *data)
{
    // The clipboard takes ownership of the data; with no clipboard to take it, it is deleted here,
    // so the caller gives it up either way.
    if (QClipboard *clipboard = desktopClipboard())
        clipboard->setMimeData(data);
    else
        delete data;
}

void QtClipboard::clear()
{
    if (QClipboard *clipboard = desktopClipboard())
        clipboard->clear();
}
