#include "ui/appstyle.h"

#include "ui/picturekit.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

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

} // namespace

QIcon AppStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    int slot = -1;
    std::function<void(Canvas &)> draw;
    switch (picture) {
    case SP_ToolBarHorizontalExtensionButton:
        slot = 0;
        draw = [](Canvas &c) { chevrons(c, true, 2); };
        break;
    case SP_ToolBarVerticalExtensionButton:
        slot = 1;
        draw = [](Canvas &c) {
            c.p.translate(16, 0); // pointing down
            c.p.rotate(90);
            chevrons(c, true, 2);
        };
        break;
    case SP_ArrowLeft:
        slot = 2;
        draw = [](Canvas &c) { chevrons(c, false, 1); };
        break;
    case SP_ArrowRight:
        slot = 3;
        draw = [](Canvas &c) { chevrons(c, true, 1); };
        break;
    default:
        return QProxyStyle::standardIcon(picture, option, widget);
    }
    QIcon &icon = m_icons[size_t(slot)];
    if (icon.isNull())
        icon = drawnIcon(std::move(draw));
    return icon;
}
