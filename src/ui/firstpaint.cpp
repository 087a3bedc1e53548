/*
 * Detects the first paint of any widget in one window and then runs a callback. An
 * application-wide event filter, installed on construction and removed at that paint or on
 * destruction, sets m_painted and queues done; wait() runs the event loop until then.
 */
#include "ui/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaintWatcher::FirstPaintWatcher(QWidget &window, std::function<void()> done)
    : m_window(window), m_done(std::move(done))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintWatcher::~FirstPaintWatcher()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintWatcher::wait()
{
    // At most 2000 rounds, each with a 5 ms limit, bound the wait.
    for (int round = 0; round < 2000 && !m_painted; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    // The rest of the window's first paint is in the queue behind the first widget's.
    QCoreApplication::processEvents();
    return m_painted;
}

bool FirstPaintWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_painted && event->type() == QEvent::Paint) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == &m_window) {
            m_painted = true;
            QCoreApplication::instance()->removeEventFilter(this);
            if (m_done)
                QTimer::singleShot(0, this, m_done);
        }
    }
    // Returning false passes every event on to its widget.
    return false;
}
