#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Tells when a window has been painted for the first time: after the first paint event of the
// window or any widget in it, done runs once, from the event loop.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget &window, std::function<void()> done = {});
    ~FirstPaintWatcher() override;

    bool painted() const { return m_painted; }
    // Runs the event loop until the window has been painted; false when it never was.
    bool wait();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    std::function<void()> m_done;
    bool m_painted = false;
};
