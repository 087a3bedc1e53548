/*
 * Draws small icons in code. A drawing function paints into a 16-by-16 unit space through a
 * Canvas, and DrawnIconEngine turns it into pixmaps on demand, keeping one at the icon's own size
 * and one at twice that. The free functions are drawing primitives and stock shapes built on them.
 * Pen widths are multiplied by Canvas::px, so a width of 1 ends up as one pixel of the icon's
 * nominal size at either scale.
 */
#include "ui/picturekit.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <memory>
#include <optional>

namespace PictureKit {

const QColor kInk(0x26, 0x32, 0x38);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kRed(0xe5, 0x39, 0x35);
const QColor kOrange(0xfb, 0x8c, 0x00);
const QColor kGreen(0x43, 0xa0, 0x47);
const QColor kBlue(0x1e, 0x88, 0xe5);
const QColor kGrey(0xb0, 0xbe, 0xc5);
const QColor kLineGrey(0x78, 0x90, 0x9c);
const QColor kSkin(0xff, 0xcc, 0x80);

namespace {

// The picture painted at scale times its size, as an icon of that one pixmap.
QIcon paintedIcon(const std::function<void(Canvas &)> &draw, QSize size, int scale)
{
    // The picture is square, so the shorter side sets its size and it is centred along the longer
    // one.
    const qreal side = qMin(size.width(), size.height());
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // k maps 16 drawing units onto scale × side device pixels. For example, size 24×16 at scale 2
    // gives side 16, k 2 and a 48×32 pixmap, and the translate moves the square ((48 − 32) / 2, 0)
    // = (8, 0) to centre it.
    const qreal k = scale * side / 16.0;
    p.translate((size.width() * scale - 16.0 * k) / 2, (size.height() * scale - 16.0 * k) / 2);
    p.scale(k, k);
    // px = 16 / side is one nominal pixel in drawing units. A pen of width w × px then becomes w ×
    // scale device pixels once the painter scales by k.
    Canvas canvas{p, 16.0 / side};
    draw(canvas);
    p.end();
    return QIcon(pixmap);
}

// Paints the picture the first time it is shown, at the scale it is shown at (1x or 2x), once
// for every copy of the icon.
class DrawnIconEngine final : public QIconEngine
{
public:
    DrawnIconEngine(std::function<void(Canvas &)> draw, QSize size)
        : m_picture(std::make_shared<Picture>(Picture{std::move(draw), size, {}}))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Pixels are counted in device pixels, so a high-density screen gets the 2x painting.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painted(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return painted(size).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The picture is offered at its own size or twice that. For example, a 16×16 picture asked
        // for 24×24 gives 32×32, shrunk to 24×24; asked for 8×8 it gives 16×16, shrunk to 8×8.
        QSize best = m_picture->size * scaleFor(size);
        if (best.width() > size.width() || best.height() > size.height())
            best.scale(size, Qt::KeepAspectRatio);
        return best;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {m_picture->size, m_picture->size * 2};
    }
    // The copy shares m_picture, so every clone reads and fills the same two cached paintings.
    QIconEngine *clone() const override { return new DrawnIconEngine(*this); }
    bool isNull() override { return false; }

private:
    struct Picture
    {
        std::function<void(Canvas &)> draw;
        QSize size;
        std::optional<QIcon> painted[2]; // at 1x and 2x
    };

    // 1 when the picture's own size fills the pixels asked for, else 2.
    int scaleFor(const QSize &pixels) const
    {
        const QSize &own = m_picture->size;
        // Any request larger than the own size in either direction uses 2x, even one far above
        // twice the size; QIcon scales the pixmap from there.
        return own.width() >= pixels.width() && own.height() >= pixels.height() ? 1 : 2;
    }

    const QIcon &painted(const QSize &pixels)
    {
        const int scale = scaleFor(pixels);
        // Scale 1 uses slot 0 and scale 2 uses slot 1; each slot is painted at most once.
        std::optional<QIcon> &icon = m_picture->painted[scale - 1];
        if (!icon)
            icon = paintedIcon(m_picture->draw, m_picture->size, scale);
        return *icon;
    }

    std::shared_ptr<Picture> m_picture;
};

} // namespace

QIcon drawnIcon(std::function<void(Canvas &)> draw, QSize size)
{
    return QIcon(new DrawnIconEngine(std::move(draw), size));
}

QPen ink(const Canvas &c, qreal width, const QColor &colour)
{
    // The width is given in nominal pixels and converted to drawing units through px.
    QPen pen(colour, width * c.px);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void shape(Canvas &c, const QPainterPath &path, const QColor &fill)
{
    // ink(c) uses the header's default width and colour for the outline.
    c.p.setPen(ink(c));
    c.p.setBrush(fill);
    c.p.drawPath(path);
}

void polygon(Canvas &c, const QPolygonF &corners, const QColor &fill)
{
    QPainterPath path;
    path.addPolygon(corners);
    // Closing the subpath draws the outline from the last corner back to the first.
    path.closeSubpath();
    shape(c, path, fill);
}

void rect(Canvas &c, const QRectF &r, const QColor &fill, qreal radius)
{
    QPainterPath path;
    // A radius of zero or less gives square corners.
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    shape(c, path, fill);
}

void disc(Canvas &c, QPointF centre, qreal radius, const QColor &fill)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    shape(c, path, fill);
}

void patch(Canvas &c, const QRectF &r, const QColor &fill)
{
    // No pen, so the rectangle is filled only, without the outline that rect() draws.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(fill);
    c.p.drawRect(r);
}

void line(Canvas &c, QPointF a, QPointF b, qreal width, const QColor &colour)
{
    c.p.setPen(ink(c, width, colour));
    c.p.drawLine(a, b);
}

void bold(Canvas &c, const QPainterPath &path, const QColor &colour, qreal width)
{
    // With no brush, closed paths stay unfilled and only the stroke shows.
    c.p.setBrush(Qt::NoBrush);
    // This width is in drawing units and is not multiplied by px. The ink stroke is 2 × px wider,
    // one nominal pixel on each side, and the colour stroke goes over it to leave an ink border.
    QPen outer(kInk, width + 2 * c.px);
    outer.setCapStyle(Qt::RoundCap);
    outer.setJoinStyle(Qt::RoundJoin);
    c.p.setPen(outer);
    c.p.drawPath(path);
    QPen inner(colour, width);
    inner.setCapStyle(Qt::RoundCap);
    inner.setJoinStyle(Qt::RoundJoin);
    c.p.setPen(inner);
    c.p.drawPath(path);
}

void textLines(Canvas &c, qreal left, qreal right, qreal top, int count, qreal step, const QColor &colour)
{
    for (int i = 0; i < count; ++i) {
        // When there is more than one line, the last one stops at 60 % of the width. For example,
        // from 2 to 12 the last line ends at 8; a single line runs the full width.
        const qreal end = i == count - 1 && count > 1 ? left + (right - left) * 0.6 : right;
        line(c, QPointF(left, top + i * step), QPointF(end, top + i * step), 1.0, colour);
    }
}

void sheet(Canvas &c, const QRectF &r, const QColor &fill, qreal fold)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    // The top-right corner is cut off diagonally by fold units, like a page with a turned-down
    // corner.
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    shape(c, page, fill);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    // The triangle of the fold is drawn over the cut in a darker shade of the fill.
    shape(c, corner, fill.darker(125));
}

void person(Canvas &c, QPointF head, qreal r, const QColor &clothes, const QColor &skin)
{
    // The body is 4.2 r wide. Its shoulders start 1.15 r below the head's centre, where they round
    // off along w / 3 of height, and it ends 4.2 r below the head's centre.
    const qreal w = r * 4.2;
    const qreal top = head.y() + r * 1.15;
    const qreal bottom = head.y() + r * 4.2;
    QPainterPath body;
    body.moveTo(head.x() - w / 2, bottom);
    body.lineTo(head.x() - w / 2, top + w / 3);
    body.quadTo(head.x() - w / 2, top, head.x(), top);
    body.quadTo(head.x() + w / 2, top, head.x() + w / 2, top + w / 3);
    body.lineTo(head.x() + w / 2, bottom);
    body.closeSubpath();
    shape(c, body, clothes);
    // The head is drawn after the body, so it overlaps the shoulders.
    disc(c, head, r, skin);
}

void target(Canvas &c, QPointF centre, qreal r, int rings, const QColor &colour)
{
    disc(c, centre, r, colour);
    c.p.setPen(Qt::NoPen);
    // The ellipses alternate from the outside in, paper first. For example, rings 2 gives bands 4:
    // paper at 3/4 r, colour at 1/2 r, then paper at 1/4 r.
    const int bands = 2 * rings;
    for (int i = 1; i < bands; ++i) {
        c.p.setBrush(i % 2 == 0 ? colour : kPaper);
        // The radius is inset by half a pixel so the outline from disc() stays visible around the
        // outermost band.
        const qreal ri = (r - 0.5 * c.px) * (bands - i) / bands;
        c.p.drawEllipse(centre, ri, ri);
    }
}

QRectF calendarPage(Canvas &c, const QRectF &r, const QColor &header)
{
    rect(c, r, kPaper, 1.0);
    QPainterPath top;
    top.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.3), 1.0, 1.0);
    shape(c, top, header);
    // Two ring lines cross the top edge at 28 % in from each side, reaching 1.3 units above and
    // below it.
    for (qreal x : {r.left() + r.width() * 0.28, r.right() - r.width() * 0.28})
        line(c, QPointF(x, r.top() - 1.3), QPointF(x, r.top() + 1.3), 1.6);
    // Returns the lower 70 % below the header, for the caller to draw the page's content in.
    return QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.7);
}

void label(Canvas &c, const QString &text, QPointF centre, int pixelSize, const QColor &colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    QPainterPath glyph;
    // The text becomes a path, so the glyphs scale with the painter like the other shapes rather
    // than being drawn as text.
    glyph.addText(0, 0, font, text);
    // The text is centred on its bounding box, not on its baseline.
    glyph.translate(centre - glyph.boundingRect().center());
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(colour);
    c.p.drawPath(glyph);
}

} // namespace PictureKit
