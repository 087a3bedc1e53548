#pragma once

#include <QIcon>
#include <QProxyStyle>

#include <array>

// The program's style: the desktop's own, except for the few standard pictures that widgets
// ask for while they are built (a tool bar's extension button, the month calendar's arrows).
// Those are drawn like the program's other pictures; the desktop style would read them from
// PNG files, and the first such read loads every image format plugin of the system, at every
// start. Drop-down lists keep to the number of entries their box allows.
class AppStyle : public QProxyStyle
{
public:
    AppStyle() = default;

    QIcon standardIcon(StandardPixmap picture, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    // A drop-down opens as a list below the box that shows at most the box's
    // maxVisibleItems entries and scrolls, never as a menu as tall as the screen.
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    // Made at the first request, kept as long as the style (the application) is; one for each
    // picture the style draws, in the order of its table.
    mutable std::array<QIcon, 4> m_icons;
};
