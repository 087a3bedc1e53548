#include "ui/keypadshortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeypadShortcuts::KeypadShortcuts(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

KeypadShortcuts::~KeypadShortcuts()
{
    qApp->removeEventFilter(this);
}

void KeypadShortcuts::add(QAction *action)
{
    m_actions.push_back(action);
}

QAction *KeypadShortcuts::actionFor(QObject *receiver, QEvent *event) const
{
    // A key reaches the window system's window first and then the focus widget: only the
    // widget counts, so that one press is one trigger.
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || widget->window() != m_window)
        return nullptr;
    const QKeyCombination pressed = static_cast<QKeyEvent *>(event)->keyCombination();
    if (!pressed.keyboardModifiers().testFlag(Qt::KeypadModifier))
        return nullptr;
    for (QAction *action : m_actions) {
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut.count() == 1 && shortcut[0] == pressed)
                return action;
        }
    }
    return nullptr;
}

bool KeypadShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken: no shortcut of Qt's acts on it, and the press comes here as a key event.
        if (actionFor(watched, event)) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (QAction *action = actionFor(watched, event)) {
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
