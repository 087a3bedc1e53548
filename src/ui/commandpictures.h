#pragma once

#include <QIcon>
#include <QSize>

// The pictures of the frame's buttons and tabs, drawn in code with vector shapes: the button
// column, the typed-task bar, the notebook tabs, the goal tabs and the program's own icon.
// Each picture is made at 1x and 2x of the given size.

// The picture of a button, by its object name; a null QIcon for an unknown name.
QIcon commandPicture(const char *objectName, QSize size = QSize(16, 16));
