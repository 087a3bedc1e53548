#pragma once

#include "tasklist/iconindex.h"

#include <QImage>
#include <QList>
#include <QPixmap>

// The pictures of the task grid's four sets (priority, state, progress, type), drawn in code
// at 16 x 16 pixels. Every index of a set has a picture of its own, the spares included.

inline constexpr int TaskIconSize = 16;

// Number of pictures in a set: 9, 16, 10 and 46.
int iconCount(IconSet set);

// One picture on a transparent 16 x 16 image; an index outside the set gives a null image.
// Needs a QGuiApplication (letters are drawn with the application's fonts).
QImage drawTaskIcon(IconSet set, int index);

// The pictures of a set, drawn on first use and kept for the rest of the run. GUI thread only.
const QList<QPixmap> &iconSet(IconSet set);
