#pragma once

#include <QStyledItemDelegate>

// Draws the cells of every notebook tree the same way: the column's picture, then the
// text in "Tahoma" 10 points (or the nearest sans font), black, on one line, vertically
// centred and left-aligned inside the content rectangle inset by 4 pixels left and right
// and reduced by one pixel at the right and the bottom, clipped there without an
// ellipsis; bold where the notebook says so. Grid lines where the tree has them.
class TreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 18;
    static constexpr int ImageSize = 16;

    explicit TreeItemDelegate(bool gridLines, QObject *parent = nullptr);

    static QFont cellFont(bool bold);
    // The rectangle the text is drawn and clipped in, for a cell and its picture width
    // (0 without a picture).
    static QRect textRect(const QRect &cell, int imageWidth);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_gridLines;
};
