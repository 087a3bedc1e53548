#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

// A small picture drawn in code: a rounded tile in a colour with a short glyph on it. Used
// for the frame's buttons, tabs and tray icon.
QIcon glyphIcon(const QString &glyph, const QColor &tile, QSize size = QSize(16, 16));
