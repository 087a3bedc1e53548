#include "ui/messageboxprompter.h"

#include <QMessageBox>
#include <QtDebug>

bool MessageBoxPrompter::confirm(const QString &text)
{
    if (m_silent)
        return false;
    return QMessageBox::question(m_parent, QStringLiteral("VexilorPro"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void MessageBoxPrompter::inform(const QString &text)
{
    if (m_silent) {
        qInfo().noquote() << text;
        return;
    }
    QMessageBox::information(m_parent, QStringLiteral("VexilorPro"), text);
}

void MessageBoxPrompter::error(const QString &text)
{
    if (m_silent) {
        qWarning().noquote() << text;
        return;
    }
    QMessageBox::critical(m_parent, QStringLiteral("VexilorPro"), text);
}
