#include "ui/taskgriddelegate.h"

#include "platform/clock.h"
#include "tasklist/taskicons.h"
#include "ui/taskgridview.h"
#include "ui/tasktablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QTableView>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int TextMargin = 2; // pixels between the cell's edges and its text

QString gridFontFamily()
{
    // DejaVu Sans Condensed sets a line of text within a few pixels of Tahoma's width.
    static const QString family = [] {
        for (const char *name : {"Tahoma", "DejaVu Sans Condensed"}) {
            const QString candidate = QString::fromLatin1(name);
            if (QFontDatabase::hasFamily(candidate))
                return candidate;
        }
        return QString();
    }();
    return family;
}

bool isCurrentRow(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    return view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
}

QRect textRectOf(const QRect &cell)
{
    return cell.adjusted(TextMargin, 0, -TextMargin, 0);
}

} // namespace

QFont taskGridFont(int pointSize, bool bold)
{
    QFont font;
    const QString family = gridFontFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    else
        font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

TaskGridDelegate::TaskGridDelegate(const Clock &clock, QObject *parent)
    : QStyledItemDelegate(parent), m_clock(clock),
      m_colours{Qt::black, Qt::white, Qt::white, Qt::black, Qt::white},
      m_cellFont(taskGridFont(9, true)), m_dateFont(taskGridFont(8, false))
{
}

void TaskGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const CellStyle style = styleOf(option, index);
    const QRect &rect = option.rect;

    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, style.background);
    if (style.drawText) {
        const QFont font = fontOf(index.column(), style);
        const QRect textRect = textRectOf(rect);
        const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, textRect.width());
        painter->setFont(font);
        painter->setPen(style.text);
        painter->drawText(textRect, int(TaskTableModel::columnAlignment(index.column()) | Qt::AlignVCenter)
                                        | Qt::TextSingleLine,
                          text);
    } else {
        // Every matching picture goes to the same place, as the icon rules say.
        const QPoint topLeft(rect.left() + IconLeftOffset, rect.top());
        if (!style.icons.isEmpty() && isSelected(option, index)) {
            // The dark selection would swallow the dark strokes of the pictures: they keep
            // the plate they have on the row unselected, a pixel wider on each side.
            const CellStyle plain = styleOf(option, index, false);
            painter->fillRect(QRect(topLeft.x() - 1, rect.top(), TaskIconSize + 2, rect.height()), plain.background);
        }
        for (const CellIcon &icon : style.icons) {
            const QList<QPixmap> &pixmaps = iconSet(icon.set);
            if (icon.index >= 0 && icon.index < pixmaps.size())
                painter->drawPixmap(topLeft, pixmaps[icon.index]);
        }
    }
    if (m_hLines || m_vLines) {
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        painter->setPen(QColor::fromRgba(QRgb(style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget))));
        if (m_hLines)
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (m_vLines)
            painter->drawLine(rect.topRight(), rect.bottomRight());
    }
    painter->restore();
}

bool TaskGridDelegate::isSelected(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return option.state.testFlag(QStyle::State_Selected) || isCurrentRow(option, index);
}

CellStyle TaskGridDelegate::styleOf(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return styleOf(option, index, isSelected(option, index));
}

CellStyle TaskGridDelegate::styleOf(const QStyleOptionViewItem &, const QModelIndex &index, bool selected) const
{
    const CellRow row = index.data(TaskTableModel::CellRowRole).value<CellRow>();
    return cellStyle(row, GridColumn(index.column()), selected, m_clock.now(), m_colours);
}

QFont TaskGridDelegate::fontOf(int column, const CellStyle &style) const
{
    QFont font = column == TaskTableModel::Date ? m_dateFont : m_cellFont;
    font.setBold(style.font.testFlag(FontStyle::Bold));
    font.setItalic(style.font.testFlag(FontStyle::Italic));
    font.setUnderline(style.font.testFlag(FontStyle::Underline));
    font.setStrikeOut(style.font.testFlag(FontStyle::StrikeOut));
    return font;
}

bool TaskGridDelegate::isTextCut(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const CellStyle style = styleOf(option, index);
    if (!style.drawText)
        return false;
    // The same test paint() makes: the text is cut when eliding it would change it.
    const QString text = index.data(Qt::DisplayRole).toString();
    return QFontMetrics(fontOf(index.column(), style))
               .elidedText(text, Qt::ElideRight, textRectOf(option.rect).width())
        != text;
}

bool TaskGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Only a cut text needs its tooltip: a cell shown whole would just repeat itself.
    if (!isTextCut(option, index)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize TaskGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows have the grid's fixed height; the width follows the text as drawn here.
    const QFont &font = index.column() == TaskTableModel::Date ? m_dateFont : m_cellFont;
    const int width = QFontMetrics(font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return QSize(std::max(width + 2 * TextMargin, TaskIconSize + IconLeftOffset),
                 std::max(option.rect.height(), TaskIconSize + 2));
}

QWidget *TaskGridDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    return nullptr; // the grid never edits in place
}

TaskGridRowIndicator::TaskGridRowIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize TaskGridRowIndicator::sectionSizeFromContents(int) const
{
    return {minimumWidth(), defaultSectionSize()};
}

void TaskGridRowIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const auto *view = qobject_cast<const QAbstractItemView *>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        // A small solid triangle pointing at the row.
        const int h = std::min(rect.height() - 6, 8) / 2 * 2;
        const int w = h / 2 + 1;
        const int x = rect.left() + (rect.width() - w) / 2;
        const int y = rect.top() + (rect.height() - h) / 2;
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(QPolygon({QPoint(x, y), QPoint(x + w, y + h / 2), QPoint(x, y + h)}));
    }
    painter->restore();
}

TaskGridDelegate *setUpTaskGrid(QTableView &view, TaskTableModel &model, const Clock &clock)
{
    view.setModel(&model);
    auto *delegate = new TaskGridDelegate(clock, &view);
    view.setItemDelegate(delegate);
    view.setVerticalHeader(new TaskGridRowIndicator(&view));
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setFrameShape(QFrame::NoFrame);
    view.setShowGrid(true);
    view.setWordWrap(false);
    view.setFont(delegate->cellFont());
    QHeaderView *titles = view.horizontalHeader();
    titles->setFont(taskGridFont(8, false));
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    view.verticalHeader()->setDefaultSectionSize(18);
    view.verticalHeader()->setMinimumSectionSize(18);
    view.verticalHeader()->setFixedWidth(12);
    view.setColumnHidden(TaskTableModel::TypeName, true);
    // TIME is five characters wide in the cell font; the others start at fixed widths. The
    // picture columns are as wide as their picture with its margins, so the text columns
    // keep the room.
    const int picture = PictureColumnWidth;
    const int widths[TaskTableModel::ColumnCount] = {
        5 * QFontMetrics(delegate->cellFont()).horizontalAdvance(QLatin1Char('0')) + 4,
        0, 64, picture, picture, picture, 0, 80, 64, picture, 180};
    for (int c = 0; c < TaskTableModel::ColumnCount; ++c) {
        if (widths[c] > 0)
            view.setColumnWidth(c, widths[c]);
    }
    // TASK takes the width the other columns leave, so a wide window shows more of each task
    // instead of blank space; in a narrow one it keeps a readable width and the grid scrolls.
    // The others keep their widths and the user may drag them.
    keepColumnFilling(view, TaskTableModel::Task, TaskColumnMinimumWidth);
    return delegate;
}
