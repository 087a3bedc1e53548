#pragma once

#include "tasklist/cellstyle.h"
#include "tasklist/taskicons.h"

#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>

class Clock;
class QTableView;
class TaskTableModel;

// Tahoma at pointSize where it is installed, else the nearest sans-serif font (a condensed
// sans of Tahoma's width first, then the desktop's sans-serif).
QFont taskGridFont(int pointSize, bool bold);

// Draws the cells of the task grid. Each cell is painted exactly as cellStyle() says, from
// the row values the model gives under TaskTableModel::CellRowRole, the clock's current time
// and the colours set here: background, then the text in the column's font with the style's
// flags, or the pictures at IconLeftOffset pixels from the left, on the top edge. The current
// row is drawn as selected, as are the rows of the selection; on a selected row the pictures
// keep the background they have unselected, so the dark selection does not hide them.
// Nothing is edited in place and nothing reads the store.
class TaskGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TaskGridDelegate(const Clock &clock, QObject *parent = nullptr);

    void setColours(const CellColours &colours) { m_colours = colours; }
    const CellColours &colours() const { return m_colours; }

    // The font family and size of every column but Date, and of the Date column; the bold,
    // italic, underline and strike-out flags come from the cell's style.
    void setCellFont(const QFont &font) { m_cellFont = font; }
    void setDateFont(const QFont &font) { m_dateFont = font; }
    const QFont &cellFont() const { return m_cellFont; }
    const QFont &dateFont() const { return m_dateFont; }
    // Grid lines the view does not draw itself (it draws both kinds or none): each cell gets
    // a line along its bottom edge (horizontal) or its right edge (vertical).
    void setOwnGridLines(bool horizontal, bool vertical)
    {
        m_hLines = horizontal;
        m_vLines = vertical;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // A cell's tooltip (the model's ToolTipRole) shows only where the cell cuts its text.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    // Whether the cell, drawn in option.rect, shows less than its whole text.
    bool isTextCut(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    CellStyle styleOf(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    CellStyle styleOf(const QStyleOptionViewItem &option, const QModelIndex &index, bool selected) const;
    // The current row is drawn as selected, as are the rows of the selection.
    static bool isSelected(const QStyleOptionViewItem &option, const QModelIndex &index);
    QFont fontOf(int column, const CellStyle &style) const;

    const Clock &m_clock;
    CellColours m_colours;
    QFont m_cellFont;
    QFont m_dateFont;
    bool m_hLines = false;
    bool m_vLines = false;
};

// The task grid's narrow row-indicator column: a plain button face per row and a marker on
// the view's current row. Meant as the vertical header of a QTableView.
class TaskGridRowIndicator : public QHeaderView
{
    Q_OBJECT

public:
    explicit TaskGridRowIndicator(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // A section shows no text: it is as wide as the column and one row high. (Measured the
    // default way, the size hint would lay out the numbers of the first and last hundred
    // rows at every reset of the list.)
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// The width of the columns drawn as pictures (priority, state, type mark, percent): the
// picture, IconLeftOffset pixels before it and as many after.
inline constexpr int PictureColumnWidth = TaskIconSize + 2 * IconLeftOffset;
// The TASK column never gets narrower than this; a grid narrower than its columns scrolls.
inline constexpr int TaskColumnMinimumWidth = 160;

// Sets a table view up as the task grid over model: the delegate (returned, owned by the
// view), the row indicator, whole-row multi-selection without editing, fonts, row height,
// the hidden type-name column, and the column widths with TASK filling the width the others
// leave (at least TaskColumnMinimumWidth).
TaskGridDelegate *setUpTaskGrid(QTableView &view, TaskTableModel &model, const Clock &clock);
