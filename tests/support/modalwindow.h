#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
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

// Closes a dialog without its "Ok" in the way a test table names: "close" (the window's own
// close button), "cancel" (its Cancel button, CancelBtn) or "escape" (Esc in the field that has
// the focus). When the way is not there the dialog is closed anyway, so the test goes on, and
// false is returned.
inline bool closeWithoutOk(QWidget &dialog, const QString &way)
{
    if (way == QLatin1String("cancel")) {
        if (auto *cancel = dialog.findChild<QAbstractButton *>(QStringLiteral("CancelBtn"))) {
            cancel->click();
            if (!dialog.isVisible())
                return true;
        }
    } else if (way == QLatin1String("escape")) {
        QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
        if (!dialog.isVisible())
            return true;
    } else if (way == QLatin1String("close")) {
        dialog.close();
        return true;
    }
    dialog.close();
    return false;
}

// The ways closeWithoutOk knows, as rows of a test table with the column "way".
inline void addWaysWithoutOk()
{
    QTest::addColumn<QString>("way");
    for (const char *way : {"close", "cancel", "escape"})
        QTest::newRow(way) << QString::fromLatin1(way);
}
