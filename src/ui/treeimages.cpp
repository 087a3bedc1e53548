#include "ui/treeimages.h"

#include "ui/commandpictures.h"
#include "ui/picturekit.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <initializer_list>
#include <vector>

// The pictures of the notebook trees, drawn with vector shapes in a 16 x 16 design box and made
// at 1x and 2x. Goal states and priorities are the pictures of the matching task buttons, so a
// goal and a task in the same state look alike. Outlines are one pixel of the picture
// (`Canvas::px`); at 16 x 16 the shapes sit on half units so the outlines fall on whole pixels.

using namespace PictureKit;

namespace {

// ---- Palette ---------------------------------------------------------------------------

const QColor kSky(0x4f, 0xc3, 0xf7);
const QColor kViolet(0x95, 0x75, 0xcd);
const QColor kHair(0x6d, 0x4c, 0x41);

// ---- Helpers -----------------------------------------------------------------------------

// Short hair: a cap over the top of a head drawn by `person`.
void shortHair(Canvas &c, QPointF head, qreal r)
{
    QPainterPath cap;
    cap.moveTo(head.x() - r, head.y() + 0.2);
    cap.arcTo(QRectF(head.x() - r, head.y() - r, 2 * r, 2 * r), 180, -180);
    cap.quadTo(head.x(), head.y() - r * 0.9, head.x() - r, head.y() + 0.2);
    shape(c, cap, kHair);
}

// A month of two rows of three day cells on a calendar page, one of them marked. The cells sit
// on whole pixels so that they stay apart at 16 x 16.
void monthPage(Canvas &c, const QColor &header, int markedCell)
{
    calendarPage(c, QRectF(1.5, 2.5, 13, 12.5), header);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            patch(c, QRectF(3.0 + col * 4, 8.0 + row * 3, 2, 2),
                  row * 3 + col == markedCell ? kRed : kGrey);
}

// ---- Shared by every tree ------------------------------------------------------------------

// "None": a small grey dot, so that a node without a type still lines up with the others.
void drawNone(Canvas &c) { disc(c, QPointF(8, 8), 3.0, kGrey); }

// "Group": a small hierarchy, one box over two.
void drawGroup(Canvas &c)
{
    line(c, QPointF(8.0, 5.5), QPointF(8.0, 8.0));
    line(c, QPointF(4.0, 8.0), QPointF(12.0, 8.0));
    line(c, QPointF(4.0, 8.0), QPointF(4.0, 10.5));
    line(c, QPointF(12.0, 8.0), QPointF(12.0, 10.5));
    rect(c, QRectF(3.5, 0.5, 9, 5), kViolet, 0.8);
    rect(c, QRectF(0.5, 10.5, 7, 5), kViolet.lighter(130), 0.8);
    rect(c, QRectF(8.5, 10.5, 7, 5), kViolet.lighter(130), 0.8);
}

// ---- Goal types ------------------------------------------------------------------------------

void drawMainGoal(Canvas &c)
{
    target(c, QPointF(7.5, 8.5), 7.0, 3, kRed);
    QPainterPath shaft;
    shaft.moveTo(7.5, 8.5);
    shaft.lineTo(13.5, 2.5);
    bold(c, shaft, QColor(0xa1, 0x88, 0x7f), 1.0);
    polygon(c, {{13.0, 3.0}, {13.0, 0.5}, {15.5, 0.5}, {15.5, 3.0}}, kBlue);
}

void drawMidGoal(Canvas &c) { target(c, QPointF(8, 8), 6.0, 2, kOrange); }

void drawSubGoal(Canvas &c) { target(c, QPointF(8, 8), 4.5, 1, QColor(0xec, 0x40, 0x7a)); }

void drawObstacle(Canvas &c)
{
    // A brick wall.
    const QRectF wall(0.5, 2.5, 15, 11);
    rect(c, wall, QColor(0xd8, 0x43, 0x15));
    const QColor mortar(0xff, 0xe0, 0xb2);
    const qreal rowHeight = wall.height() / 3;
    for (int row = 1; row < 3; ++row) {
        const qreal y = wall.top() + row * rowHeight;
        line(c, QPointF(wall.left() + 0.6, y), QPointF(wall.right() - 0.6, y), 1.0, mortar);
    }
    for (int row = 0; row < 3; ++row) {
        const qreal top = wall.top() + row * rowHeight + 0.8;
        const qreal bottom = wall.top() + (row + 1) * rowHeight - 0.8;
        static const std::vector<qreal> even{5.5, 10.5};
        static const std::vector<qreal> odd{3.0, 8.0, 13.0};
        for (qreal x : row % 2 == 0 ? even : odd)
            line(c, QPointF(x, top), QPointF(x, bottom), 1.0, mortar);
    }
}

void drawToDo(Canvas &c)
{
    // A clipboard with a ticked box and an open one, each before a line.
    rect(c, QRectF(1.5, 1.5, 13, 14), QColor(0xa1, 0x88, 0x7f), 1.0);
    rect(c, QRectF(3.0, 3.5, 10, 10.5), kPaper);
    rect(c, QRectF(5.5, 0.5, 5, 2.5), kGrey, 0.8);
    rect(c, QRectF(4.5, 5.5, 3, 3), kPaper);
    QPainterPath tick;
    tick.moveTo(4.6, 6.4);
    tick.lineTo(6.0, 7.8);
    tick.lineTo(8.6, 4.2);
    bold(c, tick, kGreen, 1.3);
    line(c, QPointF(9.5, 7.0), QPointF(11.5, 7.0), 1.0, kBlue);
    rect(c, QRectF(4.5, 10.5, 3, 2), kPaper);
    line(c, QPointF(9.5, 11.5), QPointF(11.5, 11.5), 1.0, kBlue);
}

void drawNote(Canvas &c)
{
    // A sticky note with its bottom right corner curling up.
    const QColor yellow(0xff, 0xee, 0x58);
    polygon(c, {{1.5, 1.5}, {14.5, 1.5}, {14.5, 10.5}, {10.5, 14.5}, {1.5, 14.5}}, yellow);
    polygon(c, {{14.5, 10.5}, {10.5, 10.5}, {10.5, 14.5}}, yellow.darker(125));
    textLines(c, 3.5, 12.5, 4.5, 3, 2.5, QColor(0x8d, 0x6e, 0x63));
}

void drawReward(Canvas &c)
{
    // A trophy cup.
    const QColor gold(0xff, 0xc1, 0x07);
    QPainterPath handles;
    handles.moveTo(4.0, 3.5);
    handles.cubicTo(0.5, 3.5, 1.0, 8.0, 5.0, 8.0);
    handles.moveTo(12.0, 3.5);
    handles.cubicTo(15.5, 3.5, 15.0, 8.0, 11.0, 8.0);
    bold(c, handles, gold, 1.2);
    QPainterPath cup;
    cup.moveTo(3.5, 1.5);
    cup.lineTo(12.5, 1.5);
    cup.cubicTo(12.5, 7.0, 10.5, 9.5, 8.0, 9.5);
    cup.cubicTo(5.5, 9.5, 3.5, 7.0, 3.5, 1.5);
    cup.closeSubpath();
    shape(c, cup, gold);
    rect(c, QRectF(7.0, 9.5, 2, 2.5), gold.darker(115));
    rect(c, QRectF(4.5, 12.0, 7, 3), QColor(0x8d, 0x6e, 0x63), 0.6);
}

void drawObject(Canvas &c)
{
    // A closed cardboard box.
    const QColor card(0xd7, 0xa8, 0x6e);
    polygon(c, {{1.5, 5.5}, {5.5, 1.5}, {14.5, 1.5}, {10.5, 5.5}}, card.lighter(115));
    polygon(c, {{10.5, 5.5}, {14.5, 1.5}, {14.5, 10.5}, {10.5, 14.5}}, card.darker(120));
    rect(c, QRectF(1.5, 5.5, 9, 9), card);
    line(c, QPointF(3.5, 3.5), QPointF(12.5, 3.5), 1.0, card.darker(160));
    line(c, QPointF(6.0, 5.5), QPointF(6.0, 9.0), 1.2, card.darker(160));
}

void drawTechObject(Canvas &c)
{
    // A chip with three pins on each side.
    for (qreal t : {5.0, 8.0, 11.0}) {
        line(c, QPointF(1.0, t), QPointF(14.5, t), 1.2, kLineGrey);
        line(c, QPointF(t, 1.0), QPointF(t, 14.5), 1.2, kLineGrey);
    }
    rect(c, QRectF(3.5, 3.5, 9, 9), QColor(0x37, 0x47, 0x4f), 0.8);
    rect(c, QRectF(5.5, 5.5, 5, 5), QColor(0x26, 0xa6, 0x9a));
}

void drawHuman(Canvas &c)
{
    person(c, QPointF(8, 4.0), 2.7, kOrange);
    shortHair(c, QPointF(8, 4.0), 2.7);
}

// ---- Goal states and priorities: none ------------------------------------------------------

// No state: the "Prepare" disc with nothing done yet.
void drawNoState(Canvas &c)
{
    c.p.setPen(ink(c, 1.0, kLineGrey));
    c.p.setBrush(kPaper);
    c.p.drawEllipse(QPointF(8, 8), 6.0, 6.0);
}

// No priority: a pale priority badge with a dash.
void drawNoPriority(Canvas &c)
{
    disc(c, QPointF(8, 8), 6.0, QColor(0xec, 0xef, 0xf1));
    line(c, QPointF(5.5, 8.0), QPointF(10.5, 8.0), 1.6, kLineGrey);
}

// ---- Link types ----------------------------------------------------------------------------

void drawInternet(Canvas &c)
{
    disc(c, QPointF(8, 8), 7.0, kSky);
    const QColor grid(0x01, 0x57, 0x9b);
    c.p.setPen(ink(c, 1.0, grid));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawEllipse(QPointF(8, 8), 3.0, 6.5);
    c.p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    c.p.drawLine(QPointF(2.8, 4.5), QPointF(13.2, 4.5));
    c.p.drawLine(QPointF(2.8, 11.5), QPointF(13.2, 11.5));
    c.p.setPen(ink(c));
    c.p.drawEllipse(QPointF(8, 8), 7.0, 7.0);
}

void drawFolder(Canvas &c)
{
    const QColor yellow(0xff, 0xca, 0x28);
    polygon(c, {{0.5, 13.5}, {0.5, 2.5}, {5.5, 2.5}, {7.0, 4.5}, {14.5, 4.5}, {14.5, 13.5}}, yellow.darker(115));
    polygon(c, {{0.5, 13.5}, {2.5, 6.5}, {15.5, 6.5}, {14.5, 13.5}}, yellow);
}

void drawFile(Canvas &c)
{
    sheet(c, QRectF(2.5, 0.5, 11, 15), kPaper, 3.5);
    textLines(c, 4.5, 11.5, 5.5, 4, 2.2);
}

void drawApplication(Canvas &c)
{
    rect(c, QRectF(0.5, 1.5, 15, 13), kPaper, 1.0);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0.5, 1.5, 15, 3.5), 1.0, 1.0);
    shape(c, bar, kBlue);
    polygon(c, {{5.5, 6.8}, {11.5, 9.9}, {5.5, 13.0}}, kGreen);
}

// ---- Contact types -------------------------------------------------------------------------

void drawMan(Canvas &c)
{
    person(c, QPointF(8, 4.0), 2.7, kBlue);
    shortHair(c, QPointF(8, 4.0), 2.7);
}

void drawWoman(Canvas &c)
{
    const QPointF head(8, 4.5);
    QPainterPath hair;
    hair.addRoundedRect(QRectF(head.x() - 3.8, head.y() - 3.8, 7.6, 9.0), 3.6, 3.6);
    shape(c, hair, QColor(0xa1, 0x4a, 0x1e));
    // A dress widening to the hem.
    QPainterPath dress;
    dress.moveTo(head.x() - 2.5, head.y() + 3.0);
    dress.lineTo(head.x() + 2.5, head.y() + 3.0);
    dress.lineTo(head.x() + 6.0, 15.0);
    dress.lineTo(head.x() - 6.0, 15.0);
    dress.closeSubpath();
    shape(c, dress, QColor(0xec, 0x40, 0x7a));
    disc(c, head, 2.6, kSkin);
}

void drawCompany(Canvas &c)
{
    const QColor wall(0x78, 0x90, 0x9c);
    const QColor window(0xe1, 0xf5, 0xfe);
    rect(c, QRectF(9.5, 6.5, 6, 9), wall.lighter(120));
    rect(c, QRectF(1.5, 0.5, 9, 15), wall);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 2; ++col)
            patch(c, QRectF(3.0 + col * 3.6, 2.2 + row * 3.0, 2.2, 1.8), window);
    for (int row = 0; row < 2; ++row)
        patch(c, QRectF(11.5, 8.2 + row * 3.0, 2.4, 1.8), window);
}

// ---- Calendar types -----------------------------------------------------------------------

// Daily and weekly: a week of seven days, each of them marked.
void drawDailyWeekly(Canvas &c)
{
    const QColor header(0x03, 0x9b, 0xe5);
    const QRectF body = calendarPage(c, QRectF(0.5, 2.5, 15, 12.5), header);
    for (int day = 0; day < 7; ++day)
        patch(c, QRectF(body.left() + 1.2 + day * 1.85, body.top() + 2.0, 1.2, 4.5),
              day < 5 ? header.darker(120) : kRed);
}

void drawMonthly(Canvas &c) { monthPage(c, kGreen, 1); }

// Yearly: a pile of months.
void drawYearly(Canvas &c)
{
    const QColor header(0xfb, 0x8c, 0x00);
    calendarPage(c, QRectF(4.5, 1.5, 11, 10), header.lighter(130));
    calendarPage(c, QRectF(0.5, 5.5, 11, 10), header);
    patch(c, QRectF(4.0, 10.0, 4, 3), kRed);
}

void drawOnce(Canvas &c)
{
    const QRectF body = calendarPage(c, QRectF(1.5, 2.5, 13, 12.5), kRed);
    label(c, QStringLiteral("1"), body.center() + QPointF(0, 0.2), 9, kInk);
}

void drawLastMonthDay(Canvas &c) { monthPage(c, QColor(0x00, 0x89, 0x7b), 5); }

void drawFirstMonthDay(Canvas &c) { monthPage(c, QColor(0x7c, 0xb3, 0x42), 0); }

// ---- Phrase types --------------------------------------------------------------------------

void drawPhrase(Canvas &c)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 1.5, 15, 10), 3.0, 3.0);
    QPainterPath tail;
    tail.addPolygon(QPolygonF{{3.5, 10.5}, {7.5, 10.5}, {2.5, 15.0}});
    tail.closeSubpath();
    shape(c, bubble.united(tail), QColor(0xe1, 0xbe, 0xe7));
    textLines(c, 3.0, 13.0, 4.5, 3, 2.2, QColor(0x6a, 0x1b, 0x9a));
}

// Element: a puzzle piece, one part of a phrase.
void drawElement(Canvas &c)
{
    QPainterPath piece;
    piece.addRect(QRectF(1.5, 4.5, 10, 10));
    QPainterPath knobs;
    knobs.addEllipse(QPointF(6.5, 3.5), 2.3, 2.3);
    knobs.addEllipse(QPointF(12.5, 9.5), 2.3, 2.3);
    QPainterPath notch;
    notch.addEllipse(QPointF(1.5, 9.5), 2.0, 2.0);
    shape(c, piece.united(knobs).subtracted(notch).simplified(), QColor(0xab, 0x47, 0xbc));
}

// ---- Making the pictures -------------------------------------------------------------------

QIcon picture(Draw draw)
{
    return drawnIcon(draw);
}

QList<QIcon> pictures(std::initializer_list<Draw> draws)
{
    QList<QIcon> icons;
    for (Draw draw : draws)
        icons << picture(draw);
    return icons;
}

QIcon button(const char *objectName) { return commandPicture(objectName, QSize(16, 16)); }

QList<QIcon> goalPictures()
{
    // 0..10 types, in the order of the type list.
    QList<QIcon> icons = pictures({drawGroup, drawMainGoal, drawObstacle, drawToDo, drawNote,
                                   drawReward, drawObject, drawTechObject, drawHuman, drawMidGoal,
                                   drawSubGoal});
    // 11..18 states: None, Prepare, AtWork, Mute, Delayed, Delegated, Done, Undone.
    icons << picture(drawNoState);
    for (const char *name : {"PrepareBtn", "AtWorkBtn", "MuteBtn", "DelayedBtn", "DelegatedBtn",
                             "DoneBtn", "UndoneBtn"})
        icons << button(name);
    // 19..24 priorities: None, HiPrio, Prio#1, Prio#2, Prio#3, LowPrio. A goal's priority turns
    // into the task priority of the same button (LowPrio into Q prio).
    icons << picture(drawNoPriority);
    for (const char *name : {"PrioHiBtn", "Prio1Btn", "Prio2Btn", "Prio3Btn", "PrioQBtn"})
        icons << button(name);
    return icons;
}

QList<QIcon> linkPictures()
{
    // None, Internet, Folder, File, Application, Group, Search.
    QList<QIcon> icons =
        pictures({drawNone, drawInternet, drawFolder, drawFile, drawApplication, drawGroup});
    icons << button("FindBtn");
    return icons;
}

} // namespace

QList<QIcon> TreeImages::forKind(NotebookKind kind)
{
    // Pixmaps need the application object: without one there is nothing to draw with, and the
    // lists are made on the first call after it exists.
    if (!qGuiApp)
        return {};
    switch (kind) {
    case NotebookKind::Goal: {
        static const QList<QIcon> icons = goalPictures();
        return icons;
    }
    case NotebookKind::Link: {
        static const QList<QIcon> icons = linkPictures();
        return icons;
    }
    case NotebookKind::Contact: {
        // None, Man, Woman, Company, Group.
        static const QList<QIcon> icons =
            pictures({drawNone, drawMan, drawWoman, drawCompany, drawGroup});
        return icons;
    }
    case NotebookKind::Calendar: {
        // None, Group, Daily/Weekly, Monthly, Yearly, Once, Last month day, First month day.
        static const QList<QIcon> icons =
            pictures({drawNone, drawGroup, drawDailyWeekly, drawMonthly, drawYearly, drawOnce,
                      drawLastMonthDay, drawFirstMonthDay});
        return icons;
    }
    case NotebookKind::Phrase: {
        // Phrase, Group, Element.
        static const QList<QIcon> icons = pictures({drawPhrase, drawGroup, drawElement});
        return icons;
    }
    }
    return {};
}
