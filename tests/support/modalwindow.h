#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

// A command that shows a modal window returns only once the window is closed. Call this
// before triggering it: `act` runs on the modal window as soon as it is shown (from inside
// its own event loop) and must close it. Gives up after two seconds, so a window that never
// comes cannot hang the test; the caller checks `seen`.
class WhenModal
{
public:
    explicit WhenModal(std::function<void(QWidget &)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (++m_ticks > 400) {
                m_timer.stop();
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_timer.stop();
            seen = true;
            m_act(*modal);
        });
        m_timer.start();
    }

    bool seen = false;

private:
    std::function<void(QWidget &)> m_act;
    QTimer m_timer;
    int m_ticks = 0;
};
