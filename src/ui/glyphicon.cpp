/*
 * Draws a rounded, outlined tile in the given colour at 1x and 2x scale, with the glyph centred on
 * it in bold: black on light tiles, white on dark ones.
 */
#include "ui/glyphicon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon glyphIcon(const QString &glyph, const QColor &tile, QSize size)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5 * scale, 0.5 * scale, size.width() * scale - scale,
                       size.height() * scale - scale);
        p.setPen(QPen(tile.darker(150), scale));
        p.setBrush(tile);
        p.drawRoundedRect(r, 3.0 * scale, 3.0 * scale);
        QFont font;
        font.setBold(true);
        // Two or more characters get half the tile's height; a single one gets 0.7 of it. For
        // example, a 16-pixel tile at scale 1 gives int(11.2) = 11 pixels.
        font.setPixelSize(int((glyph.size() > 1 ? 0.5 : 0.7) * size.height() * scale));
        p.setFont(font);
        p.setPen(tile.lightness() > 140 ? Qt::black : Qt::white);
        p.drawText(r, Qt::AlignCenter, glyph);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
