#pragma once

#include <QObject>

// Turns every mouse-wheel turn anywhere in the program into arrow-key presses for the
// focused widget: one notch away from the user is one Up, one notch towards is one Down.
// High-resolution wheels and touchpads send parts of a notch; they are added up and each
// whole notch gives one key press.
class WheelToKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_pending = 0; // eighths of a degree not yet turned into a key press
};
