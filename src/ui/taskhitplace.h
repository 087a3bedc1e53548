#pragma once

#include "tasklist/taskquery.h"

#include <QString>
#include <QStringList>

#include <functional>

class Frame;
class GridSearchField;

// Makes a task of the file a row of the grid's list: each hide flag that leaves it out is
// turned off, and the search field above the grid is emptied when its words leave it out.
// Returns what was turned off, by the captions captionOf gives (the Filter menu's items, and
// "the search field"), for the user to be told. The row may still be out of the list: a type
// the list never shows, or a row no longer in the file.
QStringList revealTask(Frame &frame, GridSearchField &field,
                       const std::function<QString(bool HideFlags::*)> &captionOf, qint64 rowid);
