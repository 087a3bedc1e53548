/*
 * Turns vertical wheel events into Up and Down key presses sent to the focused widget. The part of
 * a notch not yet spent stays in m_pending from one event to the next.
 */
#include "ui/wheeltokeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

bool WheelToKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return QObject::eventFilter(watched, event); // a sideways wheel keeps its meaning
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    // Example: after +60, a turn of -30 clears the +60 and leaves -30, so a small turn back never
    // completes the forward notch.
    if ((m_pending > 0) != (delta > 0))
        m_pending = 0; // turning back starts a new notch
    m_pending += delta;
    QWidget *target = QApplication::focusWidget();
    // With DefaultDeltasPerStep at 120, a fast turn of 240 gives two presses, while a remainder
    // such as 40 waits for later events.
    while (m_pending >= notch || m_pending <= -notch) {
        const bool up = m_pending > 0;
        m_pending += up ? -notch : notch;
        // With no focused widget the notch is still used up, so it cannot pile up and fire later.
        if (!target)
            continue;
        const int key = up ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    // A vertical wheel event is swallowed even when it sent no key, so no widget scrolls it
    // itself.
    return true;
}
