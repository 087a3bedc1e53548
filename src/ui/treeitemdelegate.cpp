/*
 * Paints each notebook tree cell itself rather than through the style. It fills selected rows with
 * the highlight, centres the DecorationRole picture vertically at the left, and writes the
 * DisplayRole text in the cell font, made bold by TreeModel::BoldRole. When the tree has grid
 * lines it adds a right and a bottom border, and sizeHint keeps every row RowHeight high.
 */
#include "ui/treeitemdelegate.h"

#include "ui/treemodel.h"

#include <QPainter>

namespace {

const QColor GridColor(0xd4, 0xd0, 0xc8);
constexpr int ImageMargin = 2;

} // namespace

TreeItemDelegate::TreeItemDelegate(bool gridLines, QObject *parent)
    : QStyledItemDelegate(parent), m_gridLines(gridLines)
{
}

QFont TreeItemDelegate::cellFont(bool bold)
{
    QFont font(QStringLiteral("Tahoma"), 10);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    return font;
}

QRect TreeItemDelegate::textRect(const QRect &cell, int imageWidth)
{
    QRect content = cell;
    if (imageWidth > 0)
        content.setLeft(cell.left() + ImageMargin + imageWidth + ImageMargin);
    // Example: a 100 x 18 cell at (0,0) with a 16-pixel picture starts its content at 2 + 16 + 2 =
    // 20. The adjustment then gives left 24, right 94 and bottom 16, so the text area is 71 x 17.
    return content.adjusted(4, 0, -4 - 1, -1);
}

void TreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect cell = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(cell, option.palette.brush(QPalette::Highlight));

    int imageWidth = 0;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) {
        imageWidth = ImageSize;
        // With an 18-pixel row the picture sits (18 - 16) / 2 = 1 pixel below the cell top.
        const QRect imageRect(cell.left() + ImageMargin, cell.top() + (cell.height() - ImageSize) / 2, ImageSize, ImageSize);
        icon.paint(painter, imageRect);
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const QRect area = textRect(cell, imageWidth);
        // A column narrowed below the margins leaves an empty or negative area, and no text is
        // drawn then.
        if (area.width() > 0 && area.height() > 0) {
            painter->save();
            painter->setClipRect(area, Qt::IntersectClip);
            painter->setFont(cellFont(index.data(TreeModel::BoldRole).toBool()));
            painter->setPen(Qt::black);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            painter->restore();
        }
    }

    if (m_gridLines) {
        painter->setPen(GridColor);
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    painter->restore();
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(RowHeight);
    return size;
}
