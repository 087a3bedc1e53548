#pragma once

#include <QObject>

#include <vector>

class QAction;
class QWidget;

// Shortcuts of the number pad ("Ctrl+Num +"), answered by the window itself. Some window
// systems leave the keypad flag out of the keys they offer for matching shortcuts (X11
// does), so an action whose shortcut carries the flag would never fire there. The actions
// keep their shortcuts, which their menu items show; the presses are taken here before any
// shortcut sees them, the same way on every platform, and trigger the action once.
class KeypadShortcuts final : public QObject
{
public:
    // window: the top-level window whose widgets the keys act in.
    explicit KeypadShortcuts(QWidget *window);
    ~KeypadShortcuts() override;

    // Answers the action's keypad shortcuts (others it has stay with Qt).
    void add(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *actionFor(QObject *receiver, QEvent *event) const;

    QWidget *m_window;
    std::vector<QAction *> m_actions;
};
