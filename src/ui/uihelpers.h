#pragma once

#include <QAction>
#include <QString>

// Small helpers every window uses to make its named elements.

// An action with the object name the language files find it by.
inline QAction *newAction(QObject *owner, const char *objectName, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}
