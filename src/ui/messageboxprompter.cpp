#include "ui/messageboxprompter.h"

#include <QMessageBox>
#include <QtDebug>

namespace {

// The box goes over every window of the program, the properties window that stays on top
// included: a modal box hidden under it would hold the program with nothing to click.
QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QStringLiteral("VexilorPro"), text, buttons, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace

bool MessageBoxPrompter::confirm(const QString &text)
{
    if (m_silent)
        return false;
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::inform(const QString &text)
{
    if (m_silent) {
        qInfo().noquote() << text;
        return;
    }
    showBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void MessageBoxPrompter::error(const QString &text)
{
    if (m_silent) {
        qWarning().noquote() << text;
        return;
    }
    showBox(m_parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::NoButton);
}
