/*
 * Draws the program's command, notebook-tab and application pictures with QPainter instead of
 * reading image files. Each picture is a function on a Canvas that combines PictureKit's shapes
 * with the arrow, clock, badge, bubble and pencil helpers here, in coordinates from 0 to 16.
 * kPictures pairs each function with the object name of the widget that shows it. commandPicture
 * looks a name up in that table and passes the matching function to drawnIcon at the requested
 * size. Later shapes are painted over earlier ones, so within each function the order of the calls
 * sets what lies in front.
 */
#include "ui/commandpictures.h"

#include "ui/picturekit.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <cstring>

using namespace PictureKit;

namespace {

// ---- Palette ---------------------------------------------------------------------------

const QColor kYellow(0xfd, 0xd8, 0x35);
// Colours used only in this file, alongside PictureKit's named ones such as kPaper, kInk, kBlue
// and kGreen.
const QColor kSky(0xe1, 0xf5, 0xfe);
// Used for the arrows of Delegated and Talk To.
const QColor kTeal(0x26, 0xa6, 0x9a);

// ---- Helpers -----------------------------------------------------------------------------

// A straight arrow from a to b as one closed outline: a shaft and a triangular head.
QPainterPath arrowPath(QPointF a, QPointF b, qreal shaft, qreal head, qreal headLength)
{
    // u is the unit direction from a to b, and n is u turned a quarter turn; every corner of the
    // outline is an offset along these two.
    const QLineF l(a, b);
    const QPointF u = (b - a) / l.length();
    const QPointF n(-u.y(), u.x());
    const QPointF base = b - u * headLength;
    QPainterPath path;
    // Seven corners: the shaft's two sides at half its width, widening at base to half the head's
    // width, and the tip at b. For drawDelegated (a (0.5,10), b (7.5,10), shaft 2.4, head 6,
    // length 3.5), base is (4,10), the shaft spans y 8.8..11.2 and the head spans 7..13.
    path.addPolygon(QPolygonF{a + n * shaft / 2, base + n * shaft / 2, base + n * head / 2, b,
                              base - n * head / 2, base - n * shaft / 2, a - n * shaft / 2});
    path.closeSubpath();
    return path;
}

void arrow(Canvas &c, QPointF a, QPointF b, const QColor &fill, qreal shaft = 2.0, qreal head = 5.5,
           qreal headLength = 3.5)
{
    // The default sizes give a 2-wide shaft and a 5.5-wide head that is 3.5 long; callers pass
    // larger sizes for bolder arrows.
    shape(c, arrowPath(a, b, shaft, head, headLength), fill);
}

// A clock face with hands at the given hour and minute.
void clock(Canvas &c, QPointF centre, qreal r, qreal hour, qreal minute, const QColor &face = kPaper)
{
    // The face goes first; four short ticks follow at 0, 90, 180 and 270 degrees, each from r-1.6
    // to r-0.9 away from the centre.
    disc(c, centre, r, face);
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(90.0 * i);
        const QPointF u(qCos(a), qSin(a));
        line(c, centre + u * (r - 1.6), centre + u * (r - 0.9), 1.0);
    }
    auto hand = [&](qreal turns, qreal length, qreal width) {
        // Subtracting 90 degrees makes turn 0 point up, since Qt's y axis grows downwards: hour 3
        // is a quarter turn, so 0 degrees, pointing right.
        const qreal a = qDegreesToRadians(turns * 360.0 - 90.0);
        line(c, centre, centre + QPointF(qCos(a), qSin(a)) * length, width);
    };
    // The hour hand is not advanced by the minutes, so drawTime's 10 and 10 put it exactly on ten.
    hand(hour / 12.0, r * 0.5, 1.4);
    hand(minute / 60.0, r * 0.78, 1.0);
}

// A round badge with a short bold text on it (the priorities).
void badge(Canvas &c, const QColor &fill, const QString &text, const QColor &textColour)
{
    disc(c, QPointF(8, 8), 7.0, fill);
    // The text becomes a path so that it can be measured and centred by its drawn outline rather
    // than by its baseline.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(11);
    QPainterPath glyph;
    glyph.addText(0, 0, font, text);
    const QRectF box = glyph.boundingRect();
    // Moves the glyph by the difference between the disc's centre (8,8) and the centre of its
    // bounding box.
    glyph.translate(QPointF(8, 8) - box.center());
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(textColour);
    c.p.drawPath(glyph);
}

// ---- The button column ---------------------------------------------------------------------

void drawInsert(Canvas &c)
{
    // A sheet with three text lines and a green plus disc at its lower right corner.
    sheet(c, QRectF(1.5, 0.5, 10, 13));
    textLines(c, 3.5, 8.5, 4.5, 3);
    disc(c, QPointF(11.5, 11.5), 4.0, kGreen);
    line(c, QPointF(9.3, 11.5), QPointF(13.7, 11.5), 1.6, kPaper);
    line(c, QPointF(11.5, 9.3), QPointF(11.5, 13.7), 1.6, kPaper);
}

void drawSave(Canvas &c)
{
    // Five corners: the missing corner at the top right gives the diskette its cut edge.
    polygon(c, {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}, kBlue);
    rect(c, QRectF(4.5, 1.5, 7, 4.5), QColor(0xcf, 0xd8, 0xdc));
    rect(c, QRectF(8.5, 2.5, 1.5, 2.5), kInk);
    rect(c, QRectF(3.5, 8.5, 9, 6), kPaper);
    textLines(c, 5.0, 11.0, 10.5, 2);
}

void drawDelete(Canvas &c)
{
    // The bin is drawn first; its three grooves, then the handle and the lid, lie on top.
    polygon(c, {{3.0, 4.5}, {13.0, 4.5}, {12.0, 14.5}, {4.0, 14.5}}, QColor(0x90, 0xa4, 0xae));
    for (qreal x : {6.0, 8.0, 10.0})
        line(c, QPointF(x, 6.8), QPointF(x, 12.5));
    rect(c, QRectF(6.0, 1.0, 4, 2), QColor(0x78, 0x90, 0x9c), 0.8);
    rect(c, QRectF(1.5, 2.5, 13, 2), QColor(0x78, 0x90, 0x9c), 0.8);
}

void drawClone(Canvas &c)
{
    // Two sheets; the second is drawn after the first and lies in front of it.
    sheet(c, QRectF(1.5, 0.5, 8, 10), QColor(0xbb, 0xde, 0xfb), 2.5);
    textLines(c, 3.0, 6.5, 3.5, 3);
    sheet(c, QRectF(6.5, 5.5, 8, 10), kPaper, 2.5);
    textLines(c, 8.0, 12.5, 8.5, 3);
}

void drawProps(Canvas &c)
{
    const struct {
        qreal y, knob;
        QColor colour;
    } sliders[] = {{3.5, 10.5, kBlue}, {8.0, 5.0, kOrange}, {12.5, 8.5, kGreen}};
    // All rails come first, so that no rail is drawn across a knob of another slider.
    for (const auto &s : sliders) {
        QPainterPath rail;
        rail.moveTo(2.0, s.y);
        rail.lineTo(14.0, s.y);
        bold(c, rail, kGrey, 1.0);
    }
    for (const auto &s : sliders)
        rect(c, QRectF(s.knob - 1.5, s.y - 2.5, 3, 5), s.colour, 0.8);
}

void drawPrepare(Canvas &c)
{
    disc(c, QPointF(8, 8), 6.5, kPaper);
    QPainterPath slice;
    slice.moveTo(8, 8);
    // Starts at 90 degrees (twelve o'clock) and sweeps -120 degrees, clockwise to four o'clock:
    // one third of the face.
    slice.arcTo(QRectF(1.5, 1.5, 13, 13), 90, -120);
    slice.closeSubpath();
    shape(c, slice, QColor(0x64, 0xb5, 0xf6));
    line(c, QPointF(8, 8), QPointF(8, 1.5));
}

void drawAtWork(Canvas &c)
{
    // A gear: eight teeth around a wheel with a hole.
    QPainterPath gear;
    const int teeth = 8;
    // 32 corners, 11.25 degrees apart and offset by 1.5 steps: in each group of four, the first
    // two lie 7.2 out and the next two 5.2 out. So i=0 and 1 (at -16.875 and -5.625 degrees) form
    // a tooth top, and i=2 and 3 (at 5.625 and 16.875) form a gap.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = qDegreesToRadians(360.0 * (i - 1.5) / (teeth * 4));
        const qreal r = (i % 4 == 0 || i % 4 == 1) ? 7.2 : 5.2;
        const QPointF pt(8 + r * qCos(a), 8 + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(8, 8), 2.2, 2.2);
    // The odd-even rule makes the inner circle a hole instead of filling it over the wheel.
    gear.setFillRule(Qt::OddEvenFill);
    shape(c, gear, kOrange);
}

void drawMute(Canvas &c)
{
    QPainterPath bell;
    bell.moveTo(2.5, 12.0);
    bell.lineTo(4.0, 10.0);
    bell.cubicTo(4.0, 5.0, 5.0, 2.5, 8.0, 2.5);
    bell.cubicTo(11.0, 2.5, 12.0, 5.0, 12.0, 10.0);
    bell.lineTo(13.5, 12.0);
    bell.closeSubpath();
    // The clapper goes before the bell, so the bell hides its upper half.
    disc(c, QPointF(8, 13.0), 1.6, QColor(0xff, 0xa0, 0x00));
    shape(c, bell, QColor(0xff, 0xca, 0x28));
    QPainterPath slash;
    slash.moveTo(2.0, 2.0);
    slash.lineTo(14.0, 14.0);
    // The slash comes last and crosses both the bell and its clapper.
    bold(c, slash, kRed, 1.8);
}

void drawDelayed(Canvas &c)
{
    // An hourglass with most of the sand still on top.
    QPainterPath glass;
    glass.moveTo(3.5, 2.5);
    glass.lineTo(12.5, 2.5);
    glass.cubicTo(12.5, 6.0, 9.0, 7.0, 9.0, 8.0);
    glass.cubicTo(9.0, 9.0, 12.5, 10.0, 12.5, 13.5);
    glass.lineTo(3.5, 13.5);
    glass.cubicTo(3.5, 10.0, 7.0, 9.0, 7.0, 8.0);
    glass.cubicTo(7.0, 7.0, 3.5, 6.0, 3.5, 2.5);
    // The two glasses meet in a waist from x 7 to 9 at y 8.
    glass.closeSubpath();
    shape(c, glass, kSky);
    const QColor sand(0xff, 0xb3, 0x00);
    // The sand is filled without an outline: a heap above the waist and a low mound at the bottom.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(sand);
    QPainterPath top;
    top.moveTo(5.0, 4.8);
    top.lineTo(11.0, 4.8);
    top.cubicTo(10.5, 6.3, 8.5, 6.8, 8.0, 7.6);
    top.cubicTo(7.5, 6.8, 5.5, 6.3, 5.0, 4.8);
    c.p.drawPath(top);
    QPainterPath bottom;
    bottom.moveTo(4.5, 13.0);
    bottom.quadTo(8.0, 9.8, 11.5, 13.0);
    c.p.drawPath(bottom);
    // A thin stream from the waist down to the mound.
    line(c, QPointF(8.0, 8.0), QPointF(8.0, 12.0), 0.8, sand);
    // The caps go last, so they cover the glass's ends.
    rect(c, QRectF(2.0, 1.0, 12, 2), QColor(0x8d, 0x6e, 0x63), 0.6);
    rect(c, QRectF(2.0, 13.0, 12, 2), QColor(0x8d, 0x6e, 0x63), 0.6);
}

void drawDone(Canvas &c)
{
    // An open polyline, stroked but not filled.
    QPainterPath check;
    check.moveTo(2.5, 8.5);
    check.lineTo(6.5, 12.5);
    check.lineTo(13.5, 3.5);
    bold(c, check, kGreen, 2.8);
}

void drawUndone(Canvas &c)
{
    QPainterPath cross;
    cross.moveTo(3.5, 3.5);
    cross.lineTo(12.5, 12.5);
    cross.moveTo(12.5, 3.5);
    cross.lineTo(3.5, 12.5);
    // Two separate strokes in one path, begun with moveTo each.
    bold(c, cross, kRed, 2.8);
}

void drawDelegated(Canvas &c)
{
    person(c, QPointF(11.5, 4.5), 2.3, QColor(0x5c, 0x6b, 0xc0));
    // The arrow points at the person from the left.
    arrow(c, QPointF(0.5, 10.0), QPointF(7.5, 10.0), kTeal, 2.4, 6.0, 3.5);
}

void drawPrioHi(Canvas &c)
{
    disc(c, QPointF(8, 8), 7.0, kRed);
    // The exclamation mark's bar and dot are painted in kPaper over the red disc.
    rect(c, QRectF(6.75, 2.8, 2.5, 6.6), kPaper, 1.0);
    disc(c, QPointF(8, 12.0), 1.5, kPaper);
}

// Each priority badge is a filled disc carrying one bold character.
void drawPrio1(Canvas &c) { badge(c, kOrange, QStringLiteral("1"), kPaper); }
void drawPrio2(Canvas &c) { badge(c, kYellow, QStringLiteral("2"), kInk); }
void drawPrio3(Canvas &c) { badge(c, QColor(0xbd, 0xbd, 0xbd), QStringLiteral("3"), kInk); }
void drawPrioQ(Canvas &c) { badge(c, QColor(0xb3, 0x9d, 0xdb), QStringLiteral("?"), kPaper); }

// Hands at ten past ten.
void drawTime(Canvas &c) { clock(c, QPointF(8, 8), 7.0, 10.0, 10.0); }

void drawToday(Canvas &c)
{
    // The dots and the marked day are placed relative to the rectangle that calendarPage returns.
    const QRectF body = calendarPage(c, QRectF(1.5, 2.5, 13, 12), kRed);
    // A grid of two rows by three columns of dots, 4 apart across and 3.6 apart down.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            disc(c, QPointF(body.left() + 2.5 + col * 4, body.top() + 2.3 + row * 3.6), 0.35,
                 QColor(0x90, 0xa4, 0xae));
    // The marked day covers the dot in the middle column of the second row.
    rect(c, QRectF(body.left() + 6.0, body.top() + 3.6, 4.2, 3.6), kBlue, 0.6);
}

void drawAtTheMoment(Canvas &c)
{
    // The clock shows three o'clock; a red dot with a paper centre sits at its upper right.
    clock(c, QPointF(7.5, 8.5), 6.5, 3.0, 0.0);
    disc(c, QPointF(12.5, 3.5), 3.0, kRed);
    disc(c, QPointF(12.5, 3.5), 1.0, kPaper);
}

// A clock with an arrow under it that points forwards (right) or backwards (left).
void shiftedClock(Canvas &c, bool forward)
{
    // The hour hand stands one hour past twelve (forward) or one hour before it (back); the arrow
    // under the clock shows the direction.
    clock(c, QPointF(8, 6.5), 6.0, forward ? 1.0 : 11.0, 0.0);
    const QPointF left(1.0, 13.0), right(15.0, 13.0);
    // Swapping the arrow's ends turns it to the left; each direction also has its own colour.
    if (forward)
        arrow(c, left, right, kGreen, 2.4, 6.0, 4.0);
    else
        arrow(c, right, left, kBlue, 2.4, 6.0, 4.0);
}

void drawHourForward(Canvas &c) { shiftedClock(c, true); }
void drawHourBack(Canvas &c) { shiftedClock(c, false); }

// ---- The typed-task bar ----------------------------------------------------------------------

void drawDocument(Canvas &c)
{
    sheet(c, QRectF(2.5, 0.5, 11, 15), kPaper, 3.5);
    // Four text lines, in kBlue.
    textLines(c, 4.5, 11.5, 5.5, 4, 2.2, kBlue);
}

void drawCallOut(Canvas &c)
{
    QPainterPath handset;
    handset.moveTo(3.5, 2.5);
    handset.cubicTo(0.5, 6.0, 6.5, 14.5, 11.0, 13.0);
    // The stroker turns the curve into a filled band 2.6 wide with rounded ends.
    QPainterPathStroker stroker;
    stroker.setWidth(2.6);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath body = stroker.createStroke(handset);
    QPainterPath pads;
    pads.addEllipse(QPointF(3.8, 3.0), 2.2, 1.7);
    pads.addEllipse(QPointF(11.2, 12.5), 1.7, 2.2);
    // Handset and ear pieces are united and simplified into one outline, so no seams show where
    // they overlap.
    shape(c, body.united(pads).simplified(), QColor(0x78, 0x90, 0x9c));
    // The arrow leaves towards the top right, over the handset.
    arrow(c, QPointF(7.5, 8.5), QPointF(15.0, 1.0), kGreen, 2.0, 5.5, 3.5);
}

void drawEmailOut(Canvas &c)
{
    rect(c, QRectF(0.5, 2.5, 12, 9), QColor(0xff, 0xf8, 0xe1));
    QPainterPath flap;
    flap.moveTo(0.5, 2.5);
    flap.lineTo(6.5, 7.5);
    flap.lineTo(12.5, 2.5);
    // The flap is only stroked, so the envelope's fill shows through it.
    c.p.setPen(ink(c));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(flap);
    arrow(c, QPointF(7.0, 12.5), QPointF(15.5, 12.5), kGreen, 2.2, 6.0, 3.5);
}

// A rounded box with a triangular tail, merged into a single outline.
QPainterPath bubble(const QRectF &r, QPointF tailBase, QPointF tailTip)
{
    QPainterPath path;
    path.addRoundedRect(r, 2.5, 2.5);
    QPainterPath tail;
    // The tail's base corners lie 1.6 to either side and 0.6 above tailBase, so the triangle
    // reaches into the box and the union has no gap.
    tail.addPolygon(QPolygonF{tailBase - QPointF(1.6, 0.6), tailTip, tailBase + QPointF(1.6, -0.6)});
    tail.closeSubpath();
    return path.united(tail).simplified();
}

void drawTalkTo(Canvas &c)
{
    shape(c, bubble(QRectF(0.5, 0.5, 10, 7), QPointF(3.5, 7.5), QPointF(2.0, 10.5)),
          QColor(0x64, 0xb5, 0xf6));
    // The second bubble is drawn after the first and overlaps it.
    shape(c, bubble(QRectF(5.5, 5.5, 10, 7), QPointF(12.5, 12.5), QPointF(14.0, 15.5)), kPaper);
    // Three dots on the front bubble.
    for (qreal x : {8.5, 10.5, 12.5})
        disc(c, QPointF(x, 9.0), 0.4, kInk);
}

void drawMeeting(Canvas &c)
{
    person(c, QPointF(4.0, 4.5), 1.9, QColor(0x90, 0xa4, 0xae));
    person(c, QPointF(12.0, 4.5), 1.9, QColor(0x90, 0xa4, 0xae));
    // The middle person is drawn last and larger, so it stands in front of the other two.
    person(c, QPointF(8.0, 7.0), 2.2, QColor(0x5c, 0x6b, 0xc0));
}

void drawPay(Canvas &c)
{
    // A note with a mark in its middle; the coin follows and overlaps its lower right.
    rect(c, QRectF(0.5, 2.5, 13, 8), QColor(0xa5, 0xd6, 0xa7), 0.8);
    QPainterPath mark;
    mark.addEllipse(QPointF(7, 6.5), 2.2, 2.2);
    shape(c, mark, QColor(0x66, 0xbb, 0x6a));
    disc(c, QPointF(11.0, 11.0), 4.5, QColor(0xff, 0xca, 0x28));
    QPainterPath rim;
    rim.addEllipse(QPointF(11.0, 11.0), 2.8, 2.8);
    // The coin's inner ring is only stroked, in a darker shade of the coin.
    c.p.setPen(ink(c, 1.0, QColor(0xc7, 0x8a, 0x00)));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(rim);
}

void drawBuy(Canvas &c)
{
    QPainterPath handle;
    handle.moveTo(0.5, 2.5);
    handle.lineTo(2.5, 2.5);
    handle.lineTo(4.5, 11.0);
    handle.lineTo(13.0, 11.0);
    // The trolley's frame is an open stroke; the basket is drawn over it.
    bold(c, handle, QColor(0x78, 0x90, 0x9c), 1.0);
    polygon(c, {{3.0, 4.5}, {15.0, 4.5}, {13.5, 9.5}, {4.2, 9.5}}, QColor(0x90, 0xca, 0xf9));
    for (qreal x : {7.0, 10.5})
        line(c, QPointF(x, 4.5), QPointF(x, 9.5), 0.8);
    // Two wheels under the basket.
    disc(c, QPointF(5.5, 13.5), 1.6, QColor(0x78, 0x90, 0x9c));
    disc(c, QPointF(12.0, 13.5), 1.6, QColor(0x78, 0x90, 0x9c));
}

void drawIdea(Canvas &c)
{
    QPainterPath bulb;
    bulb.moveTo(5.5, 11.0);
    bulb.cubicTo(5.5, 9.5, 2.5, 8.5, 2.5, 6.0);
    bulb.cubicTo(2.5, 3.0, 5.0, 0.5, 8.0, 0.5);
    bulb.cubicTo(11.0, 0.5, 13.5, 3.0, 13.5, 6.0);
    bulb.cubicTo(13.5, 8.5, 10.5, 9.5, 10.5, 11.0);
    bulb.closeSubpath();
    shape(c, bulb, QColor(0xff, 0xee, 0x58));
    QPainterPath filament;
    filament.moveTo(6.5, 10.0);
    filament.lineTo(6.5, 7.0);
    filament.lineTo(7.25, 5.5);
    filament.lineTo(8.0, 7.0);
    filament.lineTo(8.75, 5.5);
    filament.lineTo(9.5, 7.0);
    filament.lineTo(9.5, 10.0);
    // The filament is only stroked, over the bulb's fill.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(ink(c, 0.8, QColor(0xef, 0x6c, 0x00)));
    c.p.drawPath(filament);
    // The screw base with one groove; the contact tip sits below it.
    rect(c, QRectF(5.5, 11.0, 5, 3), QColor(0x9e, 0x9e, 0x9e), 0.5);
    line(c, QPointF(5.5, 12.5), QPointF(10.5, 12.5), 0.8);
    rect(c, QRectF(7.0, 14.0, 2, 1.5), kInk);
}

void drawMemory(Canvas &c)
{
    polygon(c, {{1.5, 3.5}, {14.5, 3.5}, {14.5, 11.5}, {11.5, 15.0}, {1.5, 15.0}}, QColor(0xff, 0xf1, 0x76));
    textLines(c, 3.5, 12.5, 8.0, 3, 2.2, QColor(0xa1, 0x88, 0x7f));
    line(c, QPointF(8.0, 4.0), QPointF(8.5, 7.0), 1.2);
    disc(c, QPointF(8.0, 3.0), 2.5, kRed);
    disc(c, QPointF(7.3, 2.3), 0.6, QColor(0xff, 0xcd, 0xd2));
}

void drawInform(Canvas &c)
{
    QPainterPath cone;
    cone.moveTo(4.5, 5.5);
    cone.lineTo(12.5, 1.5);
    cone.lineTo(12.5, 13.5);
    cone.lineTo(4.5, 9.5);
    cone.closeSubpath();
    // The handle is drawn before the cone, so the cone covers its top.
    rect(c, QRectF(5.5, 9.0, 2.5, 5), QColor(0x78, 0x90, 0x9c), 0.5);
    shape(c, cone, QColor(0xff, 0x70, 0x43));
    // The rear of the loudspeaker, drawn after the cone.
    rect(c, QRectF(1.5, 5.0, 3, 5), QColor(0x78, 0x90, 0x9c), 0.5);
    QPainterPath rim;
    rim.addEllipse(QPointF(12.5, 7.5), 1.8, 6.0);
    shape(c, rim, QColor(0xff, 0xe0, 0xb2));
    // The sound going out.
    line(c, QPointF(15.0, 4.5), QPointF(15.0, 10.5), 1.0);
}

void drawThink(Canvas &c)
{
    QPainterPath cloud;
    cloud.addEllipse(QPointF(4.8, 6.8), 3.2, 3.2);
    cloud.addEllipse(QPointF(8.5, 4.5), 4.0, 4.0);
    cloud.addEllipse(QPointF(12.0, 7.0), 3.0, 3.0);
    cloud.addRoundedRect(QRectF(3.0, 6.0, 10.5, 4.5), 2.2, 2.2);
    // Winding fill counts overlapping shapes as filled, and simplified() merges the four parts
    // into one outline.
    cloud.setFillRule(Qt::WindingFill);
    shape(c, cloud.simplified(), QColor(0xe3, 0xf2, 0xfd));
    // Two small dots trail down to the left, under the cloud.
    disc(c, QPointF(4.0, 12.5), 1.4, QColor(0xe3, 0xf2, 0xfd));
    disc(c, QPointF(1.8, 14.6), 0.9, QColor(0xe3, 0xf2, 0xfd));
}

void drawProblem(Canvas &c)
{
    polygon(c, {{8.0, 1.0}, {15.0, 14.5}, {1.0, 14.5}}, QColor(0xff, 0xca, 0x28));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kInk);
    // The exclamation mark is drawn without an outline, as a rounded bar and a dot.
    c.p.drawRoundedRect(QRectF(7.1, 5.0, 1.8, 5.2), 0.8, 0.8);
    c.p.drawEllipse(QPointF(8.0, 12.2), 1.1, 1.1);
}

void drawRepair(Canvas &c)
{
    QPainterPath handle;
    handle.moveTo(2.5, 13.5);
    handle.lineTo(9.0, 7.0);
    QPainterPathStroker stroker;
    stroker.setWidth(3.2);
    stroker.setCapStyle(Qt::RoundCap);
    // The handle becomes a band 3.2 wide with round ends; the head circle is added, and
    // simplified() merges both.
    QPainterPath wrench = stroker.createStroke(handle);
    wrench.addEllipse(QPointF(10.5, 5.5), 4.3, 4.3);
    wrench = wrench.simplified();
    // The open jaw faces the top right.
    QPainterPath jaw;
    // A slot 2.6 wide and 6 long that runs upwards from the origin.
    jaw.addRect(QRectF(-1.3, -6.0, 2.6, 6.0));
    QTransform t;
    t.translate(11.2, 4.8);
    t.rotate(45);
    // The transform moves the slot to (11.2,4.8) and turns it 45 degrees clockwise, so it cuts the
    // jaw into the head's top right.
    wrench = wrench.subtracted(t.map(jaw));
    shape(c, wrench, QColor(0xb0, 0xbe, 0xc5));
}

void drawCheck(Canvas &c)
{
    rect(c, QRectF(1.5, 1.5, 5, 5), kPaper, 0.8);
    rect(c, QRectF(1.5, 9.5, 5, 5), kPaper, 0.8);
    QPainterPath tick;
    tick.moveTo(2.5, 3.8);
    tick.lineTo(4.2, 5.5);
    tick.lineTo(7.5, 1.0);
    // Only the upper box gets a tick; its stroke runs past the box's right edge.
    bold(c, tick, kGreen, 1.6);
    line(c, QPointF(9.0, 4.0), QPointF(14.5, 4.0), 1.5, QColor(0x78, 0x90, 0x9c));
    line(c, QPointF(9.0, 12.0), QPointF(14.5, 12.0), 1.5, QColor(0x78, 0x90, 0x9c));
}

void drawCopyInfo(Canvas &c)
{
    rect(c, QRectF(2.5, 2.5, 11, 13), QColor(0xa1, 0x88, 0x7f), 1.0);
    rect(c, QRectF(4.5, 4.5, 7, 9.5), kPaper);
    textLines(c, 5.8, 10.2, 7.0, 3, 2.2);
    rect(c, QRectF(5.5, 1.0, 5, 3), QColor(0xcf, 0xd8, 0xdc), 0.8);
}

void drawDownload(Canvas &c)
{
    // A tray with a notch in its rim where the arrow comes down.
    polygon(c, {{1.0, 9.5}, {4.0, 9.5}, {4.0, 11.5}, {12.0, 11.5}, {12.0, 9.5}, {15.0, 9.5}, {15.0, 14.5}, {1.0, 14.5}},
            QColor(0x90, 0xa4, 0xae));
    arrow(c, QPointF(8.0, 0.5), QPointF(8.0, 11.0), kGreen, 3.2, 8.0, 4.5);
}

void drawFind(Canvas &c)
{
    QPainterPath handle;
    handle.moveTo(10.0, 10.0);
    handle.lineTo(14.0, 14.0);
    bold(c, handle, QColor(0xa1, 0x88, 0x7f), 2.6);
    disc(c, QPointF(6.5, 6.5), 5.0, kSky);
    QPainterPath glint;
    // Moving to the arc's start first keeps arcTo from adding a line from the path's current point
    // (the origin).
    glint.arcMoveTo(QRectF(3.5, 3.5, 6, 6), 100);
    glint.arcTo(QRectF(3.5, 3.5, 6, 6), 100, 70);
    c.p.setPen(ink(c, 1.0, kPaper));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(glint);
}

void drawInstall(Canvas &c)
{
    const QColor board(0xd7, 0xa8, 0x6e);
    // The box's flaps are a little lighter than its front.
    polygon(c, {{2.5, 8.5}, {0.5, 5.5}, {5.0, 5.5}, {6.0, 8.5}}, board.lighter(110));
    polygon(c, {{13.5, 8.5}, {15.5, 5.5}, {11.0, 5.5}, {10.0, 8.5}}, board.lighter(110));
    rect(c, QRectF(2.5, 8.5, 11, 7), board);
    line(c, QPointF(5.5, 11.5), QPointF(10.5, 11.5), 1.0, board.darker(140));
    // The arrow is drawn last and comes down into the box over its front.
    arrow(c, QPointF(8.0, 0.0), QPointF(8.0, 10.5), kBlue, 2.6, 6.5, 3.8);
}

void drawProgram(Canvas &c)
{
    rect(c, QRectF(0.5, 1.5, 15, 13), kPaper, 1.0);
    QPainterPath bar;
    // The window's title bar is drawn as a rounded strip over its top edge.
    bar.addRoundedRect(QRectF(0.5, 1.5, 15, 3.5), 1.0, 1.0);
    shape(c, bar, kBlue);
    QPainterPath code;
    // The code sign "</>" drawn as three separate strokes.
    code.moveTo(6.0, 7.0);
    code.lineTo(3.5, 9.75);
    code.lineTo(6.0, 12.5);
    code.moveTo(10.0, 7.0);
    code.lineTo(12.5, 9.75);
    code.lineTo(10.0, 12.5);
    code.moveTo(8.8, 7.0);
    code.lineTo(7.2, 12.5);
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(ink(c, 1.4));
    c.p.drawPath(code);
}

void drawHealth(Canvas &c)
{
    QPainterPath heart;
    heart.moveTo(8.0, 4.0);
    heart.cubicTo(6.5, 1.0, 0.5, 1.0, 0.8, 5.8);
    heart.cubicTo(1.0, 9.5, 6.0, 12.5, 8.0, 14.8);
    heart.cubicTo(10.0, 12.5, 15.0, 9.5, 15.2, 5.8);
    heart.cubicTo(15.5, 1.0, 9.5, 1.0, 8.0, 4.0);
    heart.closeSubpath();
    shape(c, heart, kRed);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kPaper);
    // The cross is cut out in kPaper over the heart.
    c.p.drawRect(QRectF(7.0, 4.8, 2.0, 6.0));
    c.p.drawRect(QRectF(5.0, 6.8, 6.0, 2.0));
}

void drawRelax(Canvas &c)
{
    QPainterPath steam;
    // Two wisps of steam, each a single curve rising from y 5 to y 0.5.
    for (qreal x : {5.0, 8.5}) {
        steam.moveTo(x, 5.0);
        steam.cubicTo(x - 1.5, 3.5, x + 1.5, 2.5, x, 0.5);
    }
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(ink(c, 1.0, QColor(0x90, 0xa4, 0xae)));
    c.p.drawPath(steam);
    QPainterPath handle;
    // The handle is a stroked ellipse drawn before the cup, so the cup covers its inner half.
    handle.addEllipse(QPointF(12.0, 9.0), 2.5, 2.2);
    c.p.setPen(ink(c, 1.6));
    c.p.drawPath(handle);
    QPainterPath cup;
    cup.moveTo(1.5, 6.5);
    cup.lineTo(12.5, 6.5);
    cup.lineTo(11.5, 12.0);
    cup.quadTo(11.0, 13.5, 9.5, 13.5);
    cup.lineTo(4.5, 13.5);
    cup.quadTo(3.0, 13.5, 2.5, 12.0);
    cup.closeSubpath();
    shape(c, cup, QColor(0x80, 0xcb, 0xc4));
    // The saucer is drawn under the cup.
    rect(c, QRectF(0.5, 14.0, 14, 1.5), kPaper, 0.7);
}

void drawLog(Canvas &c)
{
    rect(c, QRectF(2.5, 0.5, 12, 15), kPaper, 0.8);
    line(c, QPointF(5.5, 1.0), QPointF(5.5, 15.0), 1.0, QColor(0xef, 0x53, 0x50));
    textLines(c, 6.5, 13.0, 4.0, 5, 2.2, QColor(0x64, 0xb5, 0xf6));
    // Four binder rings on the left edge, drawn over the margin line.
    for (qreal y : {3.0, 6.5, 10.0, 13.5}) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(1.0, y - 0.75, 3.0, 1.5), 0.75, 0.75);
        shape(c, ring, QColor(0x90, 0xa4, 0xae));
    }
}

// A pencil lying from `tip` along `degrees`, `length` long.
void pencil(Canvas &c, QPointF tip, qreal degrees, qreal length)
{
    // Saved and restored, so the move and turn apply only to this pencil. Locally, the tip is at
    // the origin and the body runs along +x: for length 11.5, the wood spans x 0..3, the body
    // 3..9.5 and the eraser 9.5..11.5.
    c.p.save();
    c.p.translate(tip);
    c.p.rotate(degrees);
    polygon(c, {{0.0, 0.0}, {3.0, -1.6}, {3.0, 1.6}}, kSkin);
    rect(c, QRectF(3.0, -1.6, length - 5.0, 3.2), kOrange);
    rect(c, QRectF(length - 2.0, -1.6, 2.0, 3.2), QColor(0xf4, 0x8f, 0xb1));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kInk);
    // The lead is the dark first 1.1 of the wooden tip.
    c.p.drawPolygon(QPolygonF{{0.0, 0.0}, {1.1, -0.6}, {1.1, 0.6}});
    c.p.restore();
}

void drawComment(Canvas &c)
{
    rect(c, QRectF(0.5, 1.5, 11, 13), QColor(0xff, 0xf9, 0xc4));
    textLines(c, 2.5, 9.5, 4.5, 4, 2.2, QColor(0xa1, 0x88, 0x7f));
    // Turned -50 degrees from its tip at (6.5,14), the pencil lies up and to the right across the
    // note.
    pencil(c, QPointF(6.5, 14.0), -50, 11.5);
}

// ---- Notebook tabs, goal tabs, the program's icon -------------------------------------------

void drawGoals(Canvas &c)
{
    target(c, QPointF(7.5, 8.5), 7.0, 3);
    QPainterPath shaft;
    shaft.moveTo(7.5, 8.5);
    shaft.lineTo(13.5, 2.5);
    bold(c, shaft, QColor(0xa1, 0x88, 0x7f), 1.0);
    // A small flight at the end of the shaft.
    polygon(c, {{13.0, 3.0}, {13.0, 0.5}, {15.5, 0.5}, {15.5, 3.0}}, kBlue);
}

void drawLinks(Canvas &c)
{
    // Each link is a rounded ring turned -45 degrees about its own centre; save and restore keep
    // that turn to the one link.
    auto link = [&](QPointF centre) {
        c.p.save();
        c.p.translate(centre);
        c.p.rotate(-45);
        QPainterPath ring;
        ring.addRoundedRect(QRectF(-4.8, -2.4, 9.6, 4.8), 2.4, 2.4);
        bold(c, ring, QColor(0x78, 0x90, 0x9c), 1.6);
        c.p.restore();
    };
    link(QPointF(5.2, 10.8));
    link(QPointF(10.8, 5.2));
    // The first link passes over the second on one side, so they read as interlocked.
    c.p.save();
    c.p.translate(5.2, 10.8);
    c.p.rotate(-45);
    QPainterPath over;
    over.moveTo(2.4, -2.4);
    over.arcTo(QRectF(0.0, -2.4, 4.8, 4.8), 90, -90);
    bold(c, over, QColor(0x78, 0x90, 0x9c), 1.6);
    c.p.restore();
}

void drawContacts(Canvas &c)
{
    rect(c, QRectF(0.5, 2.5, 15, 11), QColor(0xff, 0xf8, 0xe1), 1.2);
    c.p.save();
    // The clip keeps the person inside the card, stopping a little above its bottom edge (10.6 of
    // 11).
    c.p.setClipRect(QRectF(0.5, 2.5, 15, 10.6));
    person(c, QPointF(4.7, 6.3), 1.8, kBlue);
    c.p.restore();
    textLines(c, 9.0, 14.0, 5.5, 3, 2.5);
}

void drawCalendar(Canvas &c)
{
    const QRectF body = calendarPage(c, QRectF(1.0, 2.0, 14, 13), kBlue);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // A grid of three rows by four columns; the cell in row 1, column 2 is red and the
            // rest are grey.
            const QRectF cell(body.left() + 1.4 + col * 3.0, body.top() + 1.0 + row * 2.7, 2.0, 1.8);
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(row == 1 && col == 2 ? kRed : QColor(0x90, 0xa4, 0xae));
            c.p.drawRect(cell);
        }
}

void drawPhrases(Canvas &c)
{
    shape(c, bubble(QRectF(0.5, 1.5, 15, 11), QPointF(4.5, 12.5), QPointF(2.5, 15.5)), kPaper);
    const QColor purple(0x8e, 0x24, 0xaa);
    // Two quote marks, each a dot and a curled tail, united into one shape.
    for (qreal x : {5.5, 10.0}) {
        QPainterPath quote;
        quote.addEllipse(QPointF(x, 8.0), 1.6, 1.6);
        QPainterPath tail;
        tail.moveTo(x - 1.6, 8.0);
        tail.quadTo(x - 1.6, 5.0, x + 0.8, 3.8);
        tail.lineTo(x + 1.2, 4.6);
        tail.quadTo(x - 0.2, 5.6, x + 0.6, 6.6);
        tail.closeSubpath();
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(purple);
        c.p.drawPath(quote.united(tail));
    }
}

void drawTextboard(Canvas &c)
{
    const QColor wood(0x8d, 0x6e, 0x63);
    // The legs go first, so the board hides their tops.
    line(c, QPointF(4.0, 12.0), QPointF(2.5, 15.5), 1.4, wood.darker(130));
    line(c, QPointF(12.0, 12.0), QPointF(13.5, 15.5), 1.4, wood.darker(130));
    rect(c, QRectF(0.5, 1.0, 15, 12), wood, 0.8);
    rect(c, QRectF(2.0, 2.5, 12, 9), QColor(0x2e, 0x7d, 0x32));
    textLines(c, 3.5, 12.5, 4.5, 3, 2.3, QColor(0xf1, 0xf8, 0xe9));
}

void drawGoal1(Canvas &c) { target(c, QPointF(8, 8), 7.0, 1); }
void drawGoal2(Canvas &c) { target(c, QPointF(8, 8), 7.0, 2); }
void drawGoal3(Canvas &c) { target(c, QPointF(8, 8), 7.0, 3); }

void drawApp(Canvas &c)
{
    // The page's check mark is placed relative to the rectangle that calendarPage returns; the
    // flag sits at the top right.
    const QRectF body = calendarPage(c, QRectF(1.0, 3.5, 12.5, 12), QColor(0x2e, 0x7d, 0x32));
    QPainterPath check;
    check.moveTo(body.left() + 2.5, body.top() + 4.2);
    check.lineTo(body.left() + 5.0, body.top() + 6.4);
    check.lineTo(body.right() - 2.5, body.top() + 1.8);
    bold(c, check, kGreen, 2.0);
    // The flag's pole; the flag is filled after it.
    line(c, QPointF(12.0, 0.5), QPointF(12.0, 9.0), 1.2, QColor(0x5d, 0x40, 0x37));
    QPainterPath flag;
    flag.moveTo(12.0, 0.5);
    flag.cubicTo(13.5, 0.0, 14.0, 1.6, 15.7, 1.0);
    flag.lineTo(15.7, 4.6);
    flag.cubicTo(14.0, 5.2, 13.5, 3.6, 12.0, 4.1);
    flag.closeSubpath();
    shape(c, flag, kRed);
}

// ---- The table -----------------------------------------------------------------------------

const struct {
    // Compared with strcmp against the widget's object name; only the first entry with a given
    // name can ever be found.
    const char *name;
    Draw draw;
} kPictures[] = {
    {"InsertBtn", drawInsert},
    {"SaveBtn", drawSave},
    {"DeleteBtn", drawDelete},
    {"CloneBtn", drawClone},
    {"PropsBtn", drawProps},
    {"PrepareBtn", drawPrepare},
    {"AtWorkBtn", drawAtWork},
    {"MuteBtn", drawMute},
    {"DelayedBtn", drawDelayed},
    {"DoneBtn", drawDone},
    {"UndoneBtn", drawUndone},
    {"DelegatedBtn", drawDelegated},
    {"PrioHiBtn", drawPrioHi},
    {"Prio1Btn", drawPrio1},
    {"Prio2Btn", drawPrio2},
    {"Prio3Btn", drawPrio3},
    {"PrioQBtn", drawPrioQ},
    {"TimeBtn", drawTime},
    {"TodayBtn", drawToday},
    {"TimeMo1", drawAtTheMoment},
    {"TimeFwBtn", drawHourForward},
    {"TimeBkBtn", drawHourBack},

    {"DocBtn", drawDocument},
    {"CallOutBtn", drawCallOut},
    {"EmailOutBtn", drawEmailOut},
    {"TalkToBtn", drawTalkTo},
    {"MeetingBtn", drawMeeting},
    {"PayBtn", drawPay},
    {"BuyBtn", drawBuy},
    {"IdeaBtn", drawIdea},
    {"MemoryBtn", drawMemory},
    {"InformBtn", drawInform},
    {"ThinkBtn", drawThink},
    {"ProblemBtn", drawProblem},
    {"RepairBtn", drawRepair},
    {"CheckBtn", drawCheck},
    {"CopyInfoBtn", drawCopyInfo},
    {"DownloadBtn", drawDownload},
    {"FindBtn", drawFind},
    {"InstallBtn", drawInstall},
    {"ProgramBtn", drawProgram},
    {"HealthBtn", drawHealth},
    {"RelaxBtn", drawRelax},
    {"LogBtn", drawLog},
    {"CommentBtn", drawComment},

    {"GoalsTab", drawGoals},
    {"LinksTab", drawLinks},
    {"ContactsTab", drawContacts},
    {"CalendarTab", drawCalendar},
    {"PhrasesTab", drawPhrases},
    {"TextboardTab", drawTextboard},
    {"GoalTab1", drawGoal1},
    {"GoalTab2", drawGoal2},
    {"GoalTab3", drawGoal3},
    {"AppIcon", drawApp},
};

} // namespace

// Returns a null icon for a missing name, an empty size or an unknown name, so a caller can tell
// these cases apart from a drawn picture.
QIcon commandPicture(const char *objectName, QSize size)
{
    if (!objectName || size.isEmpty())
        return QIcon();
    Draw draw = nullptr;
    // A linear search over the table, made at every call.
    for (const auto &picture : kPictures)
        if (std::strcmp(picture.name, objectName) == 0) {
            draw = picture.draw;
            break;
        }
    if (!draw)
        return QIcon();

    // The picture is drawn at the size requested by the caller.
    return drawnIcon(draw, size);
}
