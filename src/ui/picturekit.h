#pragma once

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPainterPath;

// The drawing kit of the program's own pictures (the buttons, the tabs, the notebook trees).
// Every picture is drawn in a 16 x 16 design box, which is scaled to the shorter side of the
// requested size and centred. Outlines are one pixel of the requested size (`Canvas::px` design
// units), so they stay thin on larger pictures; at 16 x 16 the shapes sit on half units so that
// a one-pixel outline falls on whole pixels.
namespace PictureKit {

struct Canvas {
    QPainter &p;
    qreal px; // one pixel of the picture, in design units
};

using Draw = void (*)(Canvas &);

// The palette every picture shares.
extern const QColor kInk;
extern const QColor kPaper;
extern const QColor kRed;
extern const QColor kOrange;
extern const QColor kGreen;
extern const QColor kBlue;
extern const QColor kGrey;
extern const QColor kLineGrey;
extern const QColor kSkin;

// The icon of a picture at size, at 1x and 2x; painted when it is first shown, once for all
// copies of the icon. The picture is drawn on a 16 x 16 design grid.
// `draw` may be a plain drawing function (Draw) or a lambda that captures what it draws.
QIcon drawnIcon(std::function<void(Canvas &)> draw, QSize size = QSize(16, 16));

QPen ink(const Canvas &c, qreal width = 1.0, const QColor &colour = kInk);
// A filled shape with the dark outline.
void shape(Canvas &c, const QPainterPath &path, const QColor &fill);
// A closed polygon, filled, with the dark outline.
void polygon(Canvas &c, const QPolygonF &corners, const QColor &fill);
void rect(Canvas &c, const QRectF &r, const QColor &fill, qreal radius = 0);
void disc(Canvas &c, QPointF centre, qreal radius, const QColor &fill);
// A filled area without outline (cells, panes).
void patch(Canvas &c, const QRectF &r, const QColor &fill);
// A thin line (text lines, ticks, hands), `width` pixels wide.
void line(Canvas &c, QPointF a, QPointF b, qreal width = 1.0, const QColor &colour = kInk);
// A bold stroke in a colour with the dark outline around it: checks, crosses, arcs.
void bold(Canvas &c, const QPainterPath &path, const QColor &colour, qreal width);
// Text lines across an area, one every `step` units, the last one shorter.
void textLines(Canvas &c, qreal left, qreal right, qreal top, int count, qreal step = 2.0,
               const QColor &colour = kLineGrey);
// A sheet of paper with its top right corner folded.
void sheet(Canvas &c, const QRectF &r, const QColor &fill = kPaper, qreal fold = 3.0);
// A person: a head over rounded shoulders.
void person(Canvas &c, QPointF head, qreal r, const QColor &clothes, const QColor &skin = kSkin);
// A target of `rings` coloured rings, each with a white ring inside it; only the rim is
// outlined, so that the rings stay apart at the smallest size.
void target(Canvas &c, QPointF centre, qreal r, int rings, const QColor &colour = kRed);
// The page of a wall calendar: a coloured header with two rings. Returns the page's body.
QRectF calendarPage(Canvas &c, const QRectF &r, const QColor &header);
// A bold text, centred at a point.
void label(Canvas &c, const QString &text, QPointF centre, int pixelSize, const QColor &colour);

} // namespace PictureKit
