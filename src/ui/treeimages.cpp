#include "ui/treeimages.h"

#include "notebooks/notebookkind.h"
#include "ui/glyphicon.h"

#include <QColor>
#include <QStringList>

namespace {

struct Picture {
    const char *glyph;
    QRgb tile;
};

QList<QIcon> draw(std::initializer_list<Picture> pictures)
{
    QList<QIcon> icons;
    for (const Picture &p : pictures)
        icons << glyphIcon(QString::fromUtf8(p.glyph), QColor::fromRgba(p.tile));
    return icons;
}

} // namespace

QList<QIcon> TreeImages::forKind(NotebookKind kind)
{
    switch (kind) {
    case NotebookKind::Goal:
        // 0..10 types, 11..18 states, 19..24 priorities.
        return draw({
            {"G", 0xff90a4ae}, {"M", 0xffe53935}, {"O", 0xff6d4c41}, {"T", 0xff1e88e5},
            {"N", 0xfffdd835}, {"R", 0xff43a047}, {"Ob", 0xff8e24aa}, {"TO", 0xff00897b},
            {"H", 0xfffb8c00}, {"Mi", 0xffef5350}, {"S", 0xffef9a9a},
            {"\u2013", 0xffeeeeee}, {"P", 0xffffcc80}, {"W", 0xfff48fb1}, {"M", 0xffbdbdbd},
            {"D", 0xffffe082}, {"Dg", 0xff80deea}, {"\u2713", 0xffa5d6a7}, {"\u2717", 0xffef9a9a},
            {"\u2013", 0xfff5f5f5}, {"!!", 0xffef5350}, {"1", 0xffff8a65}, {"2", 0xffffb74d},
            {"3", 0xfffff176}, {"L", 0xffb0bec5},
        });
    case NotebookKind::Link:
        return draw({{"\u2013", 0xffeeeeee}, {"@", 0xff64b5f6}, {"F", 0xffffd54f}, {"f", 0xffbcaaa4},
                     {"A", 0xff81c784}, {"G", 0xff9575cd}, {"?", 0xff4dd0e1}});
    case NotebookKind::Contact:
        return draw({{"\u2013", 0xffeeeeee}, {"\u2642", 0xff64b5f6}, {"\u2640", 0xfff48fb1},
                     {"C", 0xffa1887f}, {"G", 0xff9575cd}});
    case NotebookKind::Calendar:
        return draw({{"\u2013", 0xffeeeeee}, {"G", 0xff9575cd}, {"W", 0xff4fc3f7}, {"M", 0xff81c784},
                     {"Y", 0xffffb74d}, {"1", 0xffe57373}, {"L", 0xff4db6ac}, {"F", 0xffaed581}});
    case NotebookKind::Phrase:
        return draw({{"\u201c", 0xffba68c8}, {"G", 0xff9575cd}, {"e", 0xffce93d8}});
    }
    return {};
}
