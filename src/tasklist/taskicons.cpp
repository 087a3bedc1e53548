/*
 * Draws the task grid's picture sets in code: every priority, state, progress and type picture is
 * built from painter calls on a transparent image, with no image files. drawTaskIcon checks the
 * index against iconCount, then hands the painter to drawPriority, drawState, drawProgress or
 * drawType, which compose each picture from the small shape helpers above them. Coordinates run
 * from 0 to about 16, with 1-pixel strokes placed on half-pixel lines. iconSet turns a whole set
 * into pixmaps on first request and keeps them in one static cache, in index order, so an index
 * from iconindex.h is a position in the returned list. A post routine empties that cache when the
 * application object goes away.
 */
#include "tasklist/taskicons.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace {

// Colours shared by the pictures.
const QColor Ink(40, 40, 48);
// RGB colours that several pictures share. Spare grey fills the pictures no stored text uses, and
// it also appears as a neutral grey inside others, such as the bulb's base and the clipboard's
// clip.
const QColor Paper(255, 255, 255);
const QColor Spare(150, 150, 158);
const QColor Red(214, 40, 40);
const QColor Orange(240, 140, 20);
const QColor Gold(240, 196, 30);
const QColor Green(40, 160, 60);
const QColor Blue(40, 100, 210);
const QColor SkyBlue(120, 180, 240);
const QColor Brown(150, 100, 50);
const QColor Purple(140, 70, 190);
const QColor Pink(236, 80, 150);
const QColor Teal(20, 150, 150);

// Every outline uses round caps and joins, so short strokes and arrow shafts end softly instead of
// in square corners.
QPen pen(const QColor &colour, qreal width = 1.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Writes text centred in rect. The size is in pixels rather than points, so a glyph has the same
// size in the picture on any screen. If DejaVu Sans is missing, Qt's usual font matching picks a
// substitute. The pen is left set to the text colour for whatever is drawn next.
void letters(QPainter &p, const QRectF &rect, const QString &text, const QColor &colour, int pixels,
             bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

// A 13 by 13 rounded square at 1.5, 1.5. The half-pixel origin puts the antialiased 1-pixel border
// on pixel centres, and the outline is the fill made darker.
void tile(QPainter &p, const QColor &fill, qreal radius = 3.0)
{
    p.setPen(pen(fill.darker(150)));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), radius, radius);
}

// The default rect is the same 13 by 13 box as tile, so a disc and a tile fill the picture to the
// same edges.
void disc(QPainter &p, const QColor &fill, const QRectF &rect = QRectF(1.5, 1.5, 13, 13))
{
    p.setPen(pen(fill.darker(150)));
    p.setBrush(fill);
    p.drawEllipse(rect);
}

// A line with a filled triangular head at `to`. The tip sits 1 pixel past `to`, and the two base
// corners sit 3 pixels back along the line and 2.4 pixels to each side. For example, from (8,1) to
// (8,12) the direction is (0,1) and the normal is (-1,0), which gives the points (8,13), (5.6,9)
// and (10.4,9). The brush stays set to the arrow colour afterwards.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, qreal width = 1.6)
{
    p.setPen(pen(colour, width));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const qreal head = 3.0;
    p.setBrush(colour);
    p.setPen(pen(colour, 1.0));
    p.drawPolygon(QPolygonF({to + u * 1.0, to - u * head + n * head * 0.8, to - u * head - n * head * 0.8}));
}

// A two-segment tick through a, b and c. The brush is cleared because drawPolyline would otherwise
// not need it, but a later helper might inherit it.
void checkMark(QPainter &p, const QColor &colour, qreal width, QPointF a, QPointF b, QPointF c)
{
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({a, b, c}));
}

void cross(QPainter &p, const QColor &colour, qreal width, const QRectF &r)
{
    p.setPen(pen(colour, width));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Ten points that alternate between the outer and inner radius, starting straight up at -90
// degrees and stepping 36 degrees each time. With centre (8,8.5) and outer radius 7.5, the first
// point is (8,1).
QPolygonF star(QPointF centre, qreal outer, qreal inner)
{
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        points << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return points;
}

// The flap is a V from the top corners down to 1 pixel below the centre. It is drawn without a
// brush, so it does not cover the paper fill.
void envelope(QPainter &p, const QRectF &r)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.center().y() + 1), r.topRight()}));
}

// The curved grip is a thick arc, with angles in Qt's sixteenths of a degree: it starts at 100
// degrees and spans 160 degrees, which makes a bow open to the right. The two small rounded blocks
// at its ends are the ear and mouth pieces.
void handset(QPainter &p, const QColor &colour)
{
    p.setPen(pen(colour, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2, 2.5, 10, 11), 100 * 16, 160 * 16);
    p.setPen(pen(colour, 1));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4.5, 1.5, 4, 3), 1, 1);
    p.drawRoundedRect(QRectF(4.5, 11.5, 4, 3), 1, 1);
}

// The meridian is an ellipse 2/5 of the globe's width, centred on it. For the 13-wide globe that
// ellipse is 5.2 wide, starting at x = 8 - 2.6 = 5.4. The equator line and the central vertical
// line complete the grid.
void globe(QPainter &p, const QRectF &r)
{
    p.setPen(pen(Blue.darker(130)));
    p.setBrush(SkyBlue);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.center().x() - r.width() / 5, r.top(), r.width() * 2 / 5, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

// The glass colour comes from the caller. WebSearch passes a translucent white, so the globe drawn
// first still shows through the lens.
void magnifier(QPainter &p, const QColor &glass)
{
    p.setPen(pen(Ink, 1.4));
    p.setBrush(glass);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(pen(Brown.darker(120), 2.8));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.8, 13.8));
}

void bulb(QPainter &p)
{
    p.setPen(pen(Orange.darker(130)));
    p.setBrush(QColor(255, 230, 80));
    p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
    p.setBrush(Spare);
    p.setPen(pen(Ink));
    p.drawRect(QRectF(6, 10.5, 4, 3));
    p.drawLine(QPointF(6.5, 14.5), QPointF(9.5, 14.5));
}

void cart(QPainter &p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Gold);
    p.drawPolygon(QPolygonF({QPointF(3.5, 4.5), QPointF(14.5, 4.5), QPointF(12.5, 10), QPointF(5, 10)}));
    p.drawLine(QPointF(0.8, 2), QPointF(3.5, 4.5));
    p.setBrush(Ink);
    p.drawEllipse(QRectF(4.5, 11.5, 2.5, 2.5));
    p.drawEllipse(QRectF(10.5, 11.5, 2.5, 2.5));
}

// A page whose top-right corner is cut off. The polyline then draws the folded flap over that
// corner, and three lines in the given colour stand for text.
void page(QPainter &p, const QColor &lines)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5),
                             QPointF(3.5, 14.5)}));
    p.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
    p.setPen(pen(lines));
    for (qreal y : {7.0, 9.5, 12.0})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

// Hands at 12 and at about 4 o'clock, drawn from the centre (8,8). The rim colour is the caller's,
// so TimeMark and Delayed can tell them apart.
void clockFace(QPainter &p, const QColor &rim)
{
    p.setPen(pen(rim, 1.4));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(pen(Ink, 1.4));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

// A head circle 4.4 wide at `at`, and below it the upper half of an 8-wide circle (a chord from 0
// to 180 degrees) as shoulders. Every size is multiplied by scale, which lets two people fit side
// by side in Meeting.
void person(QPainter &p, QPointF at, const QColor &colour, qreal scale = 1.0)
{
    p.setPen(pen(colour.darker(140)));
    p.setBrush(colour);
    p.drawEllipse(QRectF(at.x() - 2.2 * scale, at.y(), 4.4 * scale, 4.4 * scale));
    p.drawChord(QRectF(at.x() - 4 * scale, at.y() + 5 * scale, 8 * scale, 8 * scale), 0, 180 * 16);
}

// The rounded body and the small tail triangle are merged with united() before drawing, so the
// outline runs around the joined shape without a line between body and tail. With tailLeft false
// the tail mirrors to the bottom-right corner.
void bubble(QPainter &p, const QRectF &r, const QColor &fill, bool tailLeft = true)
{
    p.setPen(pen(Ink));
    p.setBrush(fill);
    QPainterPath path;
    path.addRoundedRect(r, 3, 3);
    QPolygonF tail;
    if (tailLeft)
        tail = QPolygonF({QPointF(r.left() + 2.5, r.bottom() - 1), QPointF(r.left() + 1.5, r.bottom() + 3),
                          QPointF(r.left() + 6, r.bottom() - 1)});
    else
        tail = QPolygonF({QPointF(r.right() - 6, r.bottom() - 1), QPointF(r.right() - 1.5, r.bottom() + 3),
                          QPointF(r.right() - 2.5, r.bottom() - 1)});
    QPainterPath tailPath;
    tailPath.addPolygon(tail);
    tailPath.closeSubpath();
    p.drawPath(path.united(tailPath));
}

void coin(QPainter &p, const QRectF &r)
{
    disc(p, Gold, r);
    letters(p, r, QStringLiteral("$"), Brown.darker(130), 9);
}

// Three rings: the outer one in `outer`, a white band, and a centre dot with no pen. Goal passes
// red for both, so the bullseye matches its ring.
void target(QPainter &p, const QColor &outer, const QColor &centre)
{
    p.setPen(pen(outer.darker(140)));
    p.setBrush(outer);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setBrush(centre);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

// A coloured ring around a white face carrying one letter in a darker shade of the ring. The week,
// month, year and day goals differ only in colour and letter.
void goal(QPainter &p, const QColor &ring, const QString &letter)
{
    p.setPen(pen(ring.darker(140)));
    p.setBrush(ring);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    letters(p, QRectF(2.5, 2.5, 11, 11), letter, ring.darker(150), 9);
}

// The glass outline crosses itself at (8,8) to form the waist. The two sand triangles are drawn
// with no pen afterwards, so they sit inside the outline.
void hourglass(QPainter &p, const QColor &sand)
{
    p.setPen(pen(Ink, 1.2));
    p.drawLine(QPointF(3.5, 1.5), QPointF(12.5, 1.5));
    p.drawLine(QPointF(3.5, 14.5), QPointF(12.5, 14.5));
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF({QPointF(4.5, 2), QPointF(11.5, 2), QPointF(8, 8), QPointF(11.5, 14),
                             QPointF(4.5, 14), QPointF(8, 8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(sand);
    p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(10, 4.5), QPointF(8, 7.5)}));
    p.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(10.8, 13.5), QPointF(5.2, 13.5)}));
}

// Save and restore bracket the translate to the centre and the eight 45-degree rotations, one per
// tooth. Without them the pictures drawn after it in the same painter would be shifted.
void gear(QPainter &p, const QColor &colour)
{
    p.save();
    p.translate(8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-1.6, -7.3, 3.2, 4));
        p.rotate(45);
    }
    p.setPen(pen(colour.darker(140)));
    p.drawEllipse(QRectF(-5, -5, 10, 10));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(-2, -2, 4, 4));
    p.restore();
}

void flag(QPainter &p, const QColor &colour)
{
    p.setPen(pen(Ink, 1.4));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 14.5));
    p.setPen(pen(colour.darker(140)));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13.5, 4.5), QPointF(4, 8.5)}));
}

void padlock(QPainter &p)
{
    p.setPen(pen(Ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
    p.setPen(pen(Gold.darker(160)));
    p.setBrush(Gold);
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
    p.setBrush(Ink);
    p.drawEllipse(QRectF(7, 9.5, 2, 2));
}

// Both sides of the bell are cubic curves from the top point (8,1.5) down to the rim at y 11.5.
// The clapper is a red dot under the rim, drawn with no pen.
void bell(QPainter &p)
{
    QPainterPath path;
    path.moveTo(8, 1.5);
    path.cubicTo(3, 1.5, 4, 9, 2, 11.5);
    path.lineTo(14, 11.5);
    path.cubicTo(12, 9, 13, 1.5, 8, 1.5);
    p.setPen(pen(Orange.darker(150)));
    p.setBrush(Gold);
    p.drawPath(path);
    p.setBrush(Red);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6.5, 11.5, 3, 3));
}

// A grey speaker cone with a red X to its right.
void speaker(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(Spare);
    p.drawPolygon(QPolygonF({QPointF(1.5, 5.5), QPointF(4.5, 5.5), QPointF(9, 2), QPointF(9, 14),
                             QPointF(4.5, 10.5), QPointF(1.5, 10.5)}));
    p.setPen(pen(Red, 1.8));
    p.drawLine(QPointF(10.5, 5.5), QPointF(14.5, 10.5));
    p.drawLine(QPointF(14.5, 5.5), QPointF(10.5, 10.5));
}

void eye(QPainter &p)
{
    QPainterPath path;
    path.moveTo(0.8, 8);
    path.quadTo(8, 0.5, 15.2, 8);
    path.quadTo(8, 15.5, 0.8, 8);
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
    p.setBrush(Teal);
    p.drawEllipse(QRectF(5, 5, 6, 6));
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(6.8, 6.8, 2.4, 2.4));
}

// The cup is two cubic curves meeting at (8,9). The two handles are half-arcs facing outwards, at
// 90 and 270 degrees with a 180-degree span. A stem and a brown base stand below the cup.
void trophy(QPainter &p)
{
    p.setPen(pen(Gold.darker(160)));
    p.setBrush(Gold);
    QPainterPath cup;
    cup.moveTo(3.5, 1.5);
    cup.lineTo(12.5, 1.5);
    cup.cubicTo(12.5, 7, 10.5, 9, 8, 9);
    cup.cubicTo(5.5, 9, 3.5, 7, 3.5, 1.5);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(0.8, 2.5, 4, 4.5), 90 * 16, 180 * 16);
    p.drawArc(QRectF(11.2, 2.5, 4, 4.5), 270 * 16, 180 * 16);
    p.setBrush(Gold);
    p.drawRect(QRectF(7, 9, 2, 3));
    p.setBrush(Brown);
    p.drawRect(QRectF(4.5, 12, 7, 2.5));
}

void book(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 2.5, 9, 12));
    p.setBrush(Blue);
    p.drawRect(QRectF(2.5, 1.5, 9, 12));
    p.setPen(pen(Paper));
    p.drawLine(QPointF(5, 5), QPointF(9, 5));
    p.drawLine(QPointF(5, 7.5), QPointF(9, 7.5));
    p.setPen(pen(Orange.darker(120), 2.0));
    p.drawLine(QPointF(9.5, 13.5), QPointF(14.5, 8.5));
}

void heart(QPainter &p)
{
    QPainterPath path;
    path.moveTo(8, 14.5);
    path.cubicTo(1, 9.5, 0.5, 5, 3, 3);
    path.cubicTo(5, 1.5, 7.5, 2.5, 8, 4.5);
    path.cubicTo(8.5, 2.5, 11, 1.5, 13, 3);
    path.cubicTo(15.5, 5, 15, 9.5, 8, 14.5);
    p.setPen(pen(Red.darker(140)));
    p.setBrush(Red);
    p.drawPath(path);
    p.setPen(pen(Paper, 1.6));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
}

void smiley(QPainter &p)
{
    disc(p, Gold);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5, 5, 2, 2.4));
    p.drawEllipse(QRectF(9, 5, 2, 2.4));
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 5, 7, 6.5), 200 * 16, 140 * 16);
}

// Four overlapping ellipses are merged into one path, so the cloud gets one outline with no inner
// seams. The two small circles below it are drawn separately as the thought trail.
void cloud(QPainter &p, const QColor &fill)
{
    QPainterPath path;
    for (const QRectF &puff : {QRectF(0.8, 3.5, 7, 6.5), QRectF(4, 0.8, 8, 7.5), QRectF(8.2, 3.5, 7, 6.5),
                               QRectF(3, 5.5, 10, 5.5)}) {
        QPainterPath ellipse;
        ellipse.addEllipse(puff);
        path = path.united(ellipse);
    }
    p.setPen(pen(Ink));
    p.setBrush(fill);
    p.drawPath(path);
    p.drawEllipse(QRectF(3, 12, 2.5, 2.5));
    p.drawEllipse(QRectF(1, 14.5, 1.5, 1.5));
}

void monitor(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(QColor(30, 40, 50));
    p.drawRect(QRectF(1.5, 2.5, 13, 9));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 13.5));
    p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
    p.setPen(pen(QColor(80, 230, 90), 1.3));
    p.drawPolyline(QPolygonF({QPointF(3.5, 4.5), QPointF(5.5, 6.5), QPointF(3.5, 8.5)}));
    p.drawLine(QPointF(7, 8.8), QPointF(10.5, 8.8));
}

void programWindow(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(Blue);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(pen(Green.darker(130)));
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({QPointF(6, 7), QPointF(11, 9.5), QPointF(6, 12)}));
}

void calendarPage(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(Red);
    p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // A grid of 3 rows by 4 columns of day dots. Columns are 3 pixels apart and rows 2.3 apart, so
    // the last dot starts at (12, 12.1).
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(3 + col * 3, 7.5 + row * 2.3, 1.6, 1.4));
    }
    p.setPen(pen(Ink, 1.2));
    p.drawLine(QPointF(5, 1), QPointF(5, 3.5));
    p.drawLine(QPointF(11, 1), QPointF(11, 3.5));
}

// A brown board with white paper, a grey clip at the top and two green ticks, each followed by a
// short line.
void clipboard(QPainter &p)
{
    p.setPen(pen(Brown.darker(140)));
    p.setBrush(Brown);
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13.5), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 3.5, 8, 10));
    p.setBrush(Spare);
    p.drawRect(QRectF(6, 0.8, 4, 2));
    checkMark(p, Green, 1.5, QPointF(5, 6.5), QPointF(6.3, 7.8), QPointF(8.5, 5));
    checkMark(p, Green, 1.5, QPointF(5, 10.5), QPointF(6.3, 11.8), QPointF(8.5, 9));
    p.setPen(pen(Ink));
    p.drawLine(QPointF(9.5, 6.5), QPointF(11, 6.5));
    p.drawLine(QPointF(9.5, 10.5), QPointF(11, 10.5));
}

void cup(QPainter &p)
{
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(2.5, 7, 8.5, 7), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 8, 5, 4.5), 270 * 16, 180 * 16);
    p.setPen(pen(Brown, 1.1));
    p.drawLine(QPointF(3.5, 8.5), QPointF(10, 8.5));
    p.setPen(pen(Spare, 1.1));
    QPainterPath steam;
    steam.moveTo(5, 5.5);
    steam.cubicTo(4, 4, 6, 3, 5, 1.5);
    steam.moveTo(8.5, 5.5);
    steam.cubicTo(7.5, 4, 9.5, 3, 8.5, 1.5);
    p.drawPath(steam);
}

// A box with a green arrow that starts above the lid and ends inside the box.
void packageBox(QPainter &p)
{
    p.setPen(pen(Brown.darker(150)));
    p.setBrush(QColor(215, 170, 110));
    p.drawRect(QRectF(2.5, 6.5, 11, 8));
    p.setBrush(QColor(235, 200, 140));
    p.drawPolygon(QPolygonF({QPointF(2.5, 6.5), QPointF(5, 3.5), QPointF(11, 3.5), QPointF(13.5, 6.5)}));
    arrow(p, QPointF(8, 0.8), QPointF(8, 11.5), Green.darker(110), 1.8);
}

void tray(QPainter &p)
{
    p.setPen(pen(Ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(1.5, 10), QPointF(1.5, 14.5), QPointF(14.5, 14.5), QPointF(14.5, 10)}));
    arrow(p, QPointF(8, 1), QPointF(8, 12), Green, 2.2);
}

void paperPlane(QPainter &p)
{
    p.setPen(pen(Blue.darker(140)));
    p.setBrush(SkyBlue);
    p.drawPolygon(QPolygonF({QPointF(0.8, 7), QPointF(15.2, 1.5), QPointF(10.5, 14.5), QPointF(7, 9.5)}));
    p.drawLine(QPointF(7, 9.5), QPointF(15.2, 1.5));
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF({QPointF(7, 9.5), QPointF(7.5, 14), QPointF(9.3, 11.5)}));
}

void warning(QPainter &p)
{
    p.setPen(pen(Orange.darker(150)));
    p.setBrush(Orange);
    p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15.2, 14.5), QPointF(0.8, 14.5)}));
    p.setPen(pen(Ink, 1.8));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.6));
}

// ---- the four sets ----

void drawPriority(QPainter &p, int index)
{
    // Only indices 0 to 8 draw anything, and drawTaskIcon never calls this with any other value.
    // An index that matches no case leaves the transparent image empty.
    switch (index) {
    case PriorityIcon::Lowest:
        arrow(p, QPointF(8, 1.5), QPointF(8, 14), Blue, 2.4);
        break;
    case PriorityIcon::Fourth:
        tile(p, SkyBlue);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("4"), Ink, 11);
        break;
    case PriorityIcon::Fifth:
        tile(p, QColor(200, 200, 205));
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("5"), Ink, 11);
        break;
    case PriorityIcon::NoPriority:
        p.setPen(pen(Spare, 2.4));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case PriorityIcon::Question:
        disc(p, QColor(170, 150, 210));
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("?"), Paper, 11);
        break;
    // Three exclamation marks, each a 2 by 6 bar and a 2 by 2 dot, drawn in white with no pen on
    // the red tile, at x 3.5, 7 and 10.5.
    case PriorityIcon::Highest:
        tile(p, Red);
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        for (qreal x : {3.5, 7.0, 10.5}) {
            p.drawRect(QRectF(x, 3.5, 2, 6));
            p.drawRect(QRectF(x, 11, 2, 2));
        }
        break;
    case PriorityIcon::First:
        tile(p, Orange);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("1"), Paper, 11);
        break;
    case PriorityIcon::Second:
        tile(p, Gold);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("2"), Ink, 11);
        break;
    case PriorityIcon::Third:
        tile(p, Green);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("3"), Paper, 11);
        break;
    default:
        break;
    }
}

// Each of the sixteen state indices has a case, including the ones no state name uses. An index
// outside the switch leaves the image transparent.
void drawState(QPainter &p, int index)
{
    switch (index) {
    case StateIcon::Normal:
        p.setPen(pen(Spare, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case StateIcon::New:
        p.setPen(pen(Orange.darker(140)));
        p.setBrush(Gold);
        p.drawPolygon(star(QPointF(8, 8.5), 7.5, 3.2));
        break;
    case StateIcon::Paused:
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawRect(QRectF(3.5, 2.5, 3, 11));
        p.drawRect(QRectF(9.5, 2.5, 3, 11));
        break;
    case StateIcon::Undone:
        disc(p, Red);
        cross(p, Paper, 2.0, QRectF(5, 5, 6, 6));
        break;
    case StateIcon::Done:
        checkMark(p, Green, 3.0, QPointF(2, 8.5), QPointF(6, 12.5), QPointF(14, 3));
        break;
    case StateIcon::Blocked:
        disc(p, Red);
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawRect(QRectF(3.5, 6.5, 9, 3));
        break;
    case StateIcon::Waiting:
        hourglass(p, Gold);
        break;
    case StateIcon::Flagged:
        flag(p, Red);
        break;
    case StateIcon::Locked:
        padlock(p);
        break;
    case StateIcon::Mute:
        speaker(p);
        break;
    case StateIcon::Prepare:
        gear(p, Orange);
        break;
    case StateIcon::Question:
        disc(p, Blue);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("?"), Paper, 11);
        break;
    case StateIcon::Important:
        disc(p, Orange);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("!"), Paper, 11);
        break;
    case StateIcon::Delegated:
        person(p, QPointF(5.5, 2), Blue, 0.95);
        arrow(p, QPointF(8.5, 11), QPointF(15, 11), Green, 1.8);
        break;
    case StateIcon::Delayed:
        clockFace(p, Orange.darker(120));
        arrow(p, QPointF(9.5, 13.5), QPointF(15, 13.5), Blue, 1.6);
        break;
    case StateIcon::AtWork:
        disc(p, Pink);
        p.setPen(Qt::NoPen);
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(12, 8), QPointF(6, 11.5)}));
        break;
    default:
        break;
    }
}

// Antialiasing is switched off for this set only, so the integer rectangles of the bar fall on
// whole pixels. The change lives in this picture's own painter and is not carried to other
// pictures.
void drawProgress(QPainter &p, int index)
{
    // A bar filling from the left in ten steps, turning from red to green as it fills.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(0, 3, 15, 9);
    // The fill width for each band, indexed directly by the picture number. The index is always 0
    // to 9, because drawTaskIcon rejects anything outside iconCount. For example, band 4 (more
    // than 40 up to 50 percent) fills 7 pixels of the 15-wide frame.
    const int widths[ProgressIcon::Count] = {1, 3, 4, 6, 7, 8, 10, 11, 13, 14};
    p.setPen(Qt::NoPen);
    // The hue rises by 12 degrees per band: band 0 has hue 0 (red), band 4 has 48 (yellow-orange)
    // and band 9 has 108 (green).
    p.setBrush(QColor::fromHsv(index * 12, 200, 210));
    p.drawRect(1, 4, widths[index], 8);
}

// One case for each of the 46 type pictures, including the spares. The spare pictures are plain
// grey outlines, so they stand out from the ones that marks use.
void drawType(QPainter &p, int index)
{
    switch (index) {
    case TypeIcon::Reminder:
        bell(p);
        break;
    case TypeIcon::SpareDot:
        disc(p, Spare, QRectF(4.5, 4.5, 7, 7));
        break;
    case TypeIcon::SpareSquare:
        p.setPen(pen(Spare, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case TypeIcon::SpareTriangle:
        p.setPen(pen(Spare, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(8, 2.5), QPointF(13.5, 13), QPointF(2.5, 13)}));
        break;
    case TypeIcon::SpareDiamond:
        p.setPen(pen(Spare, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(8, 2), QPointF(14, 8), QPointF(8, 14), QPointF(2, 8)}));
        break;
    case TypeIcon::Income:
        // The coin is shifted left and up to leave room for the green plus at the bottom right.
        // Pay draws the same coin with a red minus.
        coin(p, QRectF(0.5, 2.5, 11, 11));
        p.setPen(pen(Green, 2.0));
        p.drawLine(QPointF(13, 9.5), QPointF(13, 15));
        p.drawLine(QPointF(10.3, 12.3), QPointF(15.5, 12.3));
        break;
    case TypeIcon::SpareRing:
        p.setPen(pen(Spare, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
        break;
    case TypeIcon::Idea:
        bulb(p);
        break;
    case TypeIcon::Memory:
        p.setPen(pen(Orange.darker(140)));
        p.setBrush(QColor(255, 236, 120));
        p.drawRect(QRectF(1.5, 2.5, 12, 12));
        p.setPen(pen(Brown));
        for (qreal y : {7.0, 9.5, 12.0})
            p.drawLine(QPointF(3.5, y), QPointF(11.5, y));
        p.setPen(pen(Red.darker(140)));
        p.setBrush(Red);
        p.drawEllipse(QRectF(10.5, 0.8, 4, 4));
        break;
    case TypeIcon::EmailIn:
        envelope(p, QRectF(3.5, 2.5, 11.5, 8));
        arrow(p, QPointF(8.5, 13), QPointF(1, 13), Green, 1.8);
        break;
    case TypeIcon::EmailOut:
        envelope(p, QRectF(1, 2.5, 11.5, 8));
        arrow(p, QPointF(7, 13), QPointF(15, 13), Blue, 1.8);
        break;
    case TypeIcon::Note:
        bubble(p, QRectF(1.5, 2.5, 13, 9), QColor(225, 235, 255));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        for (qreal x : {4.5, 7.5, 10.5})
            p.drawEllipse(QRectF(x - 0.2, 6, 1.8, 1.8));
        break;
    case TypeIcon::TimeMark:
        clockFace(p, Ink);
        break;
    case TypeIcon::Problem:
        warning(p);
        break;
    case TypeIcon::Meeting:
        person(p, QPointF(5, 2.5), Teal, 0.9);
        person(p, QPointF(11, 2.5), Purple, 0.9);
        break;
    case TypeIcon::Health:
        heart(p);
        break;
    case TypeIcon::Tip:
        disc(p, Green);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("T"), Paper, 11);
        break;
    case TypeIcon::Wait:
        hourglass(p, Orange);
        break;
    case TypeIcon::WebSearch:
        // The globe is drawn first and smaller, in the top-left corner, and the magnifier is then
        // painted over it.
        globe(p, QRectF(0.5, 0.5, 10, 10));
        magnifier(p, QColor(255, 255, 255, 120));
        break;
    case TypeIcon::Buy:
        cart(p);
        break;
    case TypeIcon::Joke:
        smiley(p);
        break;
    case TypeIcon::Program:
        monitor(p);
        break;
    case TypeIcon::Agenda:
        calendarPage(p);
        break;
    case TypeIcon::SpareCross:
        cross(p, Spare, 2.0, QRectF(3.5, 3.5, 9, 9));
        break;
    case TypeIcon::CallIn:
        handset(p, Ink);
        arrow(p, QPointF(15, 8), QPointF(9.5, 8), Green, 1.8);
        break;
    case TypeIcon::Run:
        programWindow(p);
        break;
    case TypeIcon::CallOut:
        handset(p, Ink);
        arrow(p, QPointF(9, 8), QPointF(15, 8), Blue, 1.8);
        break;
    case TypeIcon::Talk:
        // The left bubble is drawn first so the right one, with its tail mirrored, overlaps it.
        bubble(p, QRectF(0.5, 1.5, 10, 7), QColor(200, 230, 255));
        bubble(p, QRectF(5.5, 6.5, 10, 6.5), QColor(255, 220, 200), false);
        break;
    case TypeIcon::Document:
        page(p, Blue);
        break;
    case TypeIcon::Relax:
        cup(p);
        break;
    case TypeIcon::Think:
        cloud(p, Paper);
        letters(p, QRectF(3, 2, 10, 9), QStringLiteral("?"), Purple, 8);
        break;
    case TypeIcon::Check:
        clipboard(p);
        break;
    case TypeIcon::Send:
        paperPlane(p);
        break;
    case TypeIcon::WebAddress:
        globe(p, QRectF(1.5, 1.5, 13, 13));
        break;
    case TypeIcon::Download:
        tray(p);
        break;
    case TypeIcon::Install:
        packageBox(p);
        break;
    case TypeIcon::Inform:
        disc(p, Blue);
        letters(p, QRectF(1, 1, 14, 14), QStringLiteral("i"), Paper, 11);
        break;
    case TypeIcon::Pay:
        coin(p, QRectF(0.5, 2.5, 11, 11));
        p.setPen(pen(Red, 2.0));
        p.drawLine(QPointF(10.3, 12.3), QPointF(15.5, 12.3));
        break;
    case TypeIcon::WeekGoal:
        goal(p, Teal, QStringLiteral("W"));
        break;
    case TypeIcon::MonthGoal:
        goal(p, Blue, QStringLiteral("M"));
        break;
    case TypeIcon::YearGoal:
        goal(p, Purple, QStringLiteral("Y"));
        break;
    case TypeIcon::Goal:
        target(p, Red, Red);
        break;
    case TypeIcon::DayGoal:
        goal(p, Green, QStringLiteral("D"));
        break;
    case TypeIcon::Log:
        book(p);
        break;
    case TypeIcon::Reward:
        trophy(p);
        break;
    case TypeIcon::Observe:
        eye(p);
        break;
    default:
        break;
    }
}

} // namespace

// The number of pictures in a set, taken from the Count of its namespace in iconindex.h. The final
// 0 covers a value outside the four enumerators.
int iconCount(IconSet set)
{
    switch (set) {
    case IconSet::Priority:
        return PriorityIcon::Count;
    case IconSet::State:
        return StateIcon::Count;
    case IconSet::Progress:
        return ProgressIcon::Count;
    case IconSet::Type:
        return TypeIcon::Count;
    }
    return 0;
}

// Returns a null QImage for an index outside 0 to iconCount(set)-1, so a caller can test isNull
// instead of getting an empty picture. Antialiasing is on for every set except Progress, which
// turns it off for itself.
QImage drawTaskIcon(IconSet set, int index)
{
    if (index < 0 || index >= iconCount(set))
        return QImage();
    QImage image(TaskIconSize, TaskIconSize, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so only the parts a picture paints cover the cell behind
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (set) {
    case IconSet::Priority:
        drawPriority(p, index);
        break;
    case IconSet::State:
        drawState(p, index);
        break;
    case IconSet::Progress:
        drawProgress(p, index);
        break;
    case IconSet::Type:
        drawType(p, index);
        break;
    }
    return image;
}

namespace {

// One pixmap list per set, indexed by the IconSet value (Priority 0, State 1, Progress 2, Type 3).
// The static lives for the whole program, but its pixmaps are released earlier by
// releasePixmapSets.
std::array<QList<QPixmap>, 4> &pixmapSets()
{
    static std::array<QList<QPixmap>, 4> sets;
    return sets;
}

// Pixmaps must not outlive the application object.
void releasePixmapSets()
{
    for (QList<QPixmap> &pixmaps : pixmapSets())
        pixmaps.clear();
}

} // namespace

// Builds all of a set's pixmaps on the first request and returns the same cached list afterwards.
// QPixmap needs the GUI application object, so this must only be called while that object exists.
const QList<QPixmap> &iconSet(IconSet set)
{
    QList<QPixmap> &pixmaps = pixmapSets()[std::size_t(set)];
    if (pixmaps.isEmpty()) {
        // The static initialiser runs only once, so releasePixmapSets is registered a single time
        // however many sets get built.
        static const bool registered = (qAddPostRoutine(releasePixmapSets), true);
        Q_UNUSED(registered);
        const int count = iconCount(set);
        pixmaps.reserve(count);
        // The pixmaps are appended in index order, so the list position equals the index a
        // CellIcon carries.
        for (int i = 0; i < count; ++i)
            pixmaps.append(QPixmap::fromImage(drawTaskIcon(set, i)));
    }
    return pixmaps;
}
