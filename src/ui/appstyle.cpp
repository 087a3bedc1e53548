#include "ui/appstyle.h"

#include "ui/picturekit.h"

#include <QPainter>
#include <QPainterPath>

#include <iterator>

using namespace PictureKit;

namespace {

// A chevron pointing right (or left), or two of them side by side.
void chevrons(Canvas &c, bool right, int count)
{
    QPainterPath path;
    const qreal step = 4.0;
    const qreal first = count == 1 ? 8.0 - step / 2 : 8.0 - step;
    for (int i = 0; i < count; ++i) {
        const qreal x = first + i * step;
        const qreal tip = right ? x + step : x;
        const qreal tail = right ? x : x + step;
        path.moveTo(tail, 3.5);
        path.lineTo(tip, 8.0);
        path.lineTo(tail, 12.5);
    }
    bold(c, path, kBlue, 1.6);
}

// The standard pictures the style draws itself, each with its drawing.
struct DrawnPicture
{
    QStyle::StandardPixmap picture;
    Draw draw;
};

constexpr DrawnPicture kDrawn[] = {
    {QStyle::SP_ToolBarHorizontalExtensionButton, [](Canvas &c) { chevrons(c, true, 2); }},
    {QStyle::SP_ToolBarVerticalExtensionButton,
     [](Canvas &c) {
         c.p.translate(16, 0); // pointing down
         c.p.rotate(90);
         chevrons(c, true, 2);
     }},
    {QStyle::SP_ArrowLeft, [](Canvas &c) { chevrons(c, false, 1); }},
    {QStyle::SP_ArrowRight, [](Canvas &c) { chevrons(c, true, 1); }},
};

} // namespace

QIcon AppStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    static_assert(std::tuple_size_v<decltype(m_icons)> == std::size(kDrawn));
    for (size_t i = 0; i < std::size(kDrawn); ++i) {
        if (kDrawn[i].picture != picture)
            continue;
        QIcon &icon = m_icons[i];
        if (icon.isNull())
            icon = drawnIcon(kDrawn[i].draw);
        return icon;
    }
    return QProxyStyle::standardIcon(picture, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    // Styles that open a drop-down as a menu over the box (Fusion among them) ignore
    // maxVisibleItems: a list of 46 task types would cover the screen.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
