#pragma once

#include <QColor>

// Colours in settings and in the painter's tables are 0x00BBGGRR values (blue in the high
// byte of the three), as written in vexilor.ini ("$00DDEEDD").
inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 bgrFromColor(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
