/*
 * Shows the results of a search as one flat list and lets the user pick a hit. Each change of the
 * field calls search(-1). It asks the provider for groups and turns any failure into a note. It
 * then hands the groups to SearchResultsModel, which sorts each group and lays it out as a title
 * line followed by hit lines. SearchLineDelegate paints each row from the model by its row number.
 * Key presses caught on both the field and the list move the current line among hit rows only, and
 * Enter or a double-click emits hitChosen with a copy of the hit.
 */
#include "ui/searchwindow.h"

#include "common/vexerror.h"
#include "notebooks/nodetree.h"
#include "ui/treeview.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <vector>

// The lines of the results: each group's title line, then its hits.
class SearchResultsModel : public QAbstractListModel
{
public:
    // data() answers this role with true for a title line and false for a hit line.
    enum Role { HeaderRole = Qt::UserRole + 1 };

    struct Line
    {
        // Index into m_groups; hit indexes that group's hits as they stand after setGroups has
        // sorted them.
        int group = 0;
        int hit = -1;       // -1: the group's title line
        bool dated = false; // some hit of the group has a date: every hit line leaves room for one
    };

    using QAbstractListModel::QAbstractListModel;

    // Groups with no hits get no line at all, so the model has no rows only when no group has a
    // hit. Example: group 0 with two hits, group 1 empty and group 2 with one hit give the lines
    // {0,-1}, {0,0}, {0,1}, {2,-1}, {2,0}.
    void setGroups(QList<SearchGroup> groups)
    {
        beginResetModel();
        m_groups = std::move(groups);
        m_lines.clear();
        for (int g = 0; g < m_groups.size(); ++g) {
            QList<SearchHit> &hits = m_groups[g].hits;
            if (hits.isEmpty())
                continue;
            // Newest first; hits without a moment keep their order, after the dated ones.
            std::stable_sort(hits.begin(), hits.end(), [](const SearchHit &a, const SearchHit &b) {
                if (a.when.isValid() != b.when.isValid())
                    return a.when.isValid();
                return a.when > b.when;
            });
            // Dated hits sort ahead of undated ones, so the first hit has a date exactly when any
            // hit of the group does.
            const bool dated = hits.first().when.isValid();
            m_lines.push_back({g, -1, dated});
            for (int h = 0; h < hits.size(); ++h)
                m_lines.push_back({g, h, dated});
        }
        endResetModel();
    }

    const QList<SearchGroup> &groups() const { return m_groups; }
    const Line *line(int row) const
    {
        // Returns null for any row outside the lines, including -1. The movement code relies on
        // this to find where the list ends.
        return row >= 0 && row < int(m_lines.size()) ? &m_lines[size_t(row)] : nullptr;
    }
    const SearchHit *hitAt(int row) const
    {
        const Line *l = line(row);
        return l && l->hit >= 0 ? &m_groups[l->group].hits[l->hit] : nullptr;
    }
    QString title(int row) const
    {
        const Line *l = line(row);
        if (!l)
            return {};
        const SearchGroup &group = m_groups[l->group];
        // The count is the number of hits the group holds; a truncated group adds "more…" after
        // it.
        return group.truncated ? SearchWindow::tr("%1 (%2, more…)").arg(group.title).arg(group.hits.size())
                               : SearchWindow::tr("%1 (%2)").arg(group.title).arg(group.hits.size());
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // A title line takes no click: the current line is always a hit.
        if (hitAt(index.row()))
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        return Qt::ItemNeverHasChildren;
    }
    // The tooltip repeats the display text, which is the group title for a title line and the
    // hit's context for a hit line.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Line *l = line(index.row());
        if (!l)
            return {};
        if (role == HeaderRole)
            return l->hit < 0;
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        if (l->hit < 0)
            return title(index.row());
        return m_groups[l->group].hits[l->hit].context;
    }

private:
    QList<SearchGroup> m_groups;
    std::vector<Line> m_lines;
};

namespace {

// Draws a line of the results straight with the painter: a title line in bold on the
// button colour; a hit line as its date, its context with the matched words in bold, and
// the mark of a task the list does not show. No text layout per line, since the lines are
// drawn anew on every keystroke.
class SearchLineDelegate : public QStyledItemDelegate
{
public:
    SearchLineDelegate(const SearchResultsModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    // Every line has the same height, which lets the list's uniform item sizes hold. The width is
    // simply the width it is offered.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), option.fontMetrics.height() + 6};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const SearchResultsModel::Line *line = m_model.line(index.row());
        if (!line)
            return;
        painter->save();
        QFont bold = option.font;
        bold.setBold(true);
        const QRect text = option.rect.adjusted(4, 0, -4, 0);
        if (line->hit < 0) {
            painter->fillRect(option.rect, option.palette.button());
            painter->setFont(bold);
            painter->setPen(option.palette.color(QPalette::Active, QPalette::ButtonText));
            const QFontMetrics fm(bold);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              fm.elidedText(m_model.title(index.row()), Qt::ElideRight, text.width()));
            painter->restore();
            return;
        }
        // The style draws the row's background, selection and hover state with the text taken out,
        // and the text is then drawn here by hand.
        QStyleOptionViewItem panel = option;
        panel.text.clear();
        panel.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);

        // Never null here: line->hit is at least 0, so hitAt finds a hit.
        const SearchHit &hit = *m_model.hitAt(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected row the date and the mark use the highlighted text colour, since the
        // placeholder colour could be hard to read on the highlight.
        const QColor faint = selected ? ink : option.palette.color(QPalette::PlaceholderText);
        const QFontMetrics normalMetrics(option.font);
        const QFontMetrics boldMetrics(bold);
        int x = text.left();
        int right = text.right() + 1;
        // Draws a piece at x, elided if it would pass right, and moves x on by at most the room
        // that is left. Once a piece overflows, x equals right and every later piece is skipped.
        auto draw = [&](const QString &piece, const QFont &font, const QFontMetrics &fm, const QColor &colour) {
            if (piece.isEmpty() || x >= right)
                return;
            const int width = fm.horizontalAdvance(piece);
            painter->setFont(font);
            painter->setPen(colour);
            const QString shown = x + width > right ? fm.elidedText(piece, Qt::ElideRight, right - x) : piece;
            painter->drawText(QRect(x, text.top(), right - x, text.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
            x += std::min(width, right - x);
        };

        if (line->dated) {
            // The date column has a fixed width, so in a dated group the context of an undated hit
            // starts at the same x as the others.
            const int dateWidth = normalMetrics.horizontalAdvance(QStringLiteral("00.00.00  "));
            if (hit.when.isValid())
                draw(hit.when.date().toString(QStringLiteral("dd.MM.yy")), option.font, normalMetrics, faint);
            x = std::max(x, text.left() + dateWidth);
        }
        // The mark of a hidden task stays visible however long the context is.
        const QString mark = hit.hiddenInList ? QLatin1Char(' ') + SearchWindow::tr("(hidden by the view)") : QString();
        QFont italic = option.font;
        italic.setItalic(true);
        const QFontMetrics italicMetrics(italic);
        // The mark gets at most half of the room that is left. With 300 pixels left and a
        // 120-pixel mark, 120 are reserved; with 200 left, only 100. The context stops short of
        // this reserve, and then right is restored so the mark can be drawn inside it.
        const int markWidth = std::min(italicMetrics.horizontalAdvance(mark), std::max(0, right - x) / 2);
        right -= markWidth;
        int at = 0;
        const int length = int(hit.context.size());
        // Spans are taken in order. Clamping the start to [at, length] and the end to [start,
        // length] shrinks overlapping or out-of-range spans to nothing, so no text is drawn twice
        // or read past the end.
        for (const SearchText::Span &span : hit.spans) {
            const int start = std::clamp(span.start, at, length);
            const int end = std::clamp(span.start + span.length, start, length);
            draw(hit.context.mid(at, start - at), option.font, normalMetrics, ink);
            draw(hit.context.mid(start, end - start), bold, boldMetrics, ink);
            at = end;
        }
        draw(hit.context.mid(at), option.font, normalMetrics, ink);
        right += markWidth;
        draw(mark, italic, italicMetrics, faint);
        painter->restore();
    }

private:
    const SearchResultsModel &m_model;
};

} // namespace

SearchWindow::SearchWindow(Provider provider, QWidget *parent)
    : QWidget(parent, Qt::Window), m_provider(std::move(provider))
{
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(tr("Search"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("SearchField"));
    m_field->setClearButtonEnabled(true);
    m_field->setPlaceholderText(tr("Words to look for"));
    layout->addWidget(m_field);
    m_model = new SearchResultsModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("SearchResults"));
    m_list->setModel(m_model);
    // The delegate keeps a reference to the model; both live as long as the window, the model as
    // the window's child and the delegate as the list's.
    m_list->setItemDelegate(new SearchLineDelegate(*m_model, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_list, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("SearchNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);

    // Filtering the field as well lets the arrow keys, the page keys and Enter act on the results
    // while the user is typing.
    m_field->installEventFilter(this);
    m_list->installEventFilter(this);
    // -1 keeps no row, so after each change of the text the first hit becomes current.
    connect(m_field, &QLineEdit::textChanged, this, [this] { search(-1); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_model->hitAt(index.row())) {
            makeCurrent(index.row());
            chooseCurrent();
        }
    });
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::setProvider(Provider provider)
{
    m_provider = std::move(provider);
}

void SearchWindow::setTyped(const QString &typed)
{
    m_field->setFocus();
    // setText emits textChanged only when the text differs, so unchanged text is searched here
    // directly.
    if (m_field->text() == typed)
        search(-1);
    else
        m_field->setText(typed); // searches
}

QString SearchWindow::typed() const
{
    return m_field->text();
}

void SearchWindow::refresh()
{
    // The row number is kept, not the hit: after searching again the same row may hold another
    // hit, and if it is no longer a hit the first hit is taken.
    search(m_list->currentIndex().row());
}

const QList<SearchGroup> &SearchWindow::groups() const
{
    return m_model->groups();
}

const SearchHit *SearchWindow::currentHit() const
{
    return m_model->hitAt(m_list->currentIndex().row());
}

void SearchWindow::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

// With no words or no provider the results are simply emptied. "Nothing found." is shown only when
// words were given, the search did not fail and no group had a hit.
void SearchWindow::search(int keepRow)
{
    const QStringList words = SearchText::words(m_field->text());
    QList<SearchGroup> groups;
    QString note;
    if (!words.isEmpty() && m_provider) {
        // A place that cannot be searched (a damaged file, a database error) must not take
        // the window down: the failure is told under the results.
        try {
            groups = m_provider(words);
        } catch (const VexError &error) {
            note = tr("The search failed: %1").arg(error.message());
        } catch (const std::exception &error) {
            note = tr("The search failed: %1").arg(QString::fromLocal8Bit(error.what()));
        }
    }
    // Resetting the model clears the list's current index, so a current line is set again
    // afterwards.
    m_model->setGroups(std::move(groups));
    if (note.isEmpty() && !words.isEmpty() && m_model->rowCount() == 0)
        note = tr("Nothing found.");
    setNote(note);
    if (m_model->hitAt(keepRow))
        makeCurrent(keepRow);
    else
        makeCurrent(1); // the first group's first hit
}

void SearchWindow::makeCurrent(int row)
{
    // Rows that are not hits are ignored, so the current line is never a title line.
    if (!m_model->hitAt(row))
        return;
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
    // The first hit of a group shows its group's title line too.
    if (m_model->hitAt(row - 1) == nullptr && row > 0)
        m_list->scrollTo(m_model->index(row - 1));
}

// Each step skips title lines and stops at the last hit reachable in that direction. Example: with
// the lines T, H, H, T, H and row 2 current, Down skips the title at 3 and lands on 4. A second
// Down finds no line at 5 and stays on 4. With no current row, the start is -1, and Down reaches
// the first hit.
void SearchWindow::moveBy(int step)
{
    const int direction = step < 0 ? -1 : 1;
    int row = m_list->currentIndex().row();
    for (int moved = 0; moved < std::abs(step); ++moved) {
        int next = row + direction;
        while (m_model->line(next) && !m_model->hitAt(next))
            next += direction;
        if (!m_model->hitAt(next))
            break;
        row = next;
    }
    makeCurrent(row);
}

void SearchWindow::movePage(int direction)
{
    const int lineHeight = std::max(1, m_list->sizeHintForRow(0));
    // A page is the number of whole lines visible minus one, and at least one. Example: a viewport
    // 200 pixels high with 20-pixel lines gives 9.
    const int page = std::max(1, m_list->viewport()->height() / lineHeight - 1);
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // The target is clamped to the list, then the nearest hit is searched for in the direction of
    // the move before trying the other direction.
    int row = std::clamp(m_list->currentIndex().row() + direction * page, 0, rows - 1);
    // The nearest hit that way, else the nearest the other way.
    for (int d : {direction, -direction}) {
        for (int r = row; m_model->line(r); r += d) {
            if (m_model->hitAt(r)) {
                makeCurrent(r);
                return;
            }
        }
    }
}

void SearchWindow::chooseCurrent()
{
    const SearchHit *current = currentHit();
    if (!current)
        return;
    // A copy: taking the user there may search again, which replaces the hits.
    const SearchHit hit = *current;
    emit hitChosen(hit);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_field || watched == m_list) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only plain keys are taken; Shift is not counted among the excluded modifiers, so
        // Shift+Down still moves.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QWidget::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Up:
            moveBy(-1);
            return true;
        case Qt::Key_Down:
            moveBy(1);
            return true;
        case Qt::Key_PageUp:
            movePage(-1);
            return true;
        case Qt::Key_PageDown:
            movePage(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::keyPressEvent(QKeyEvent *event)
{
    // Covers Esc while the focus is on a widget other than the field or the list. Unlike the
    // filter, it acts only when no modifier at all is held.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool showNodeInView(TreeView &view, const TreeNode *node)
{
    TreeNode *found = nullptr;
    if (node) {
        // The given pointer is only compared with the tree's live nodes and is never dereferenced;
        // only the matching candidate is used.
        for (TreeNode *candidate : view.tree().allNodes()) {
            if (candidate == node) {
                found = candidate;
                break;
            }
        }
    }
    if (!found)
        return false;
    // Through the view, whose handlers keep the tree's expansion, selection and focus (and
    // so what the tree file saves) the same as what it shows.
    std::vector<TreeNode *> parents;
    // Collects the ancestors from the nearest one up to just below the root, which is itself never
    // expanded. They are expanded in reverse, so each one is expanded after the one that holds it.
    for (TreeNode *p = found->parent(); p && p != view.tree().root(); p = p->parent())
        parents.push_back(p);
    for (auto p = parents.rbegin(); p != parents.rend(); ++p)
        view.expand(view.indexOf(*p));
    const QModelIndex index = view.indexOf(found);
    // Rows selects the whole row, and ClearAndSelect leaves the node as the only selected one.
    view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.scrollTo(index);
    view.setFocus();
    return true;
}
