// The main window's side of the search window: opening it, and taking the user to the
// result chosen there.

#include "ui/mainwindow.h"

#include "clock/messagepad.h"
#include "search/othersearch.h"
#include "common/searchtext.h"
#include "search/taskindex.h"
#include "ui/archivewindow.h"
#include "ui/daylogwindow.h"
#include "ui/gridsearchfield.h"
#include "ui/taskhitplace.h"
#include "ui/searchwindow.h"
#include "ui/treeset.h"
#include "ui/treeview.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

namespace {

// Brings every tab page that holds widget to the front of its tab widget, outermost last.
void bringPageForward(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        QWidget *stack = w->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

} // namespace

void MainWindow::openSearchWindow(const QString &typed)
{
    if (!m_searchWindow) {
        m_searchWindow = new SearchWindow([this](const QStringList &words) { return searchGroups(words); }, this);
        connect(m_searchWindow, &SearchWindow::hitChosen, this, &MainWindow::goToSearchHit);
    }
    // Day logs written or changed since the last search are read before this one.
    if (m_otherSearch)
        m_otherSearch->refreshDayLogs();
    m_searchWindow->show();
    m_searchWindow->raise();
    m_searchWindow->activateWindow();
    m_searchWindow->setTyped(typed);
}

void MainWindow::goToSearchHit(const SearchHit &hit)
{
    // The search window keeps the keyboard, so the user can go through the results one by
    // one; the place shown gets the focus of this window for when the user comes back to it.
    if (m_minimizedToTray || isHidden() || isMinimized()) {
        restoreFromTray();
        if (m_searchWindow)
            m_searchWindow->activateWindow();
    }
    if (m_searchWindow)
        m_searchWindow->setNote({});
    switch (hit.kind) {
    case SearchHit::Kind::Task:
    case SearchHit::Kind::Archived:
        showTaskHit(hit);
        return;
    case SearchHit::Kind::Node:
        showNodeHit(hit);
        return;
    case SearchHit::Kind::DayLog: {
        const int length = hit.spans.isEmpty() ? 0 : hit.spans.first().length;
        DayLogWindow::of(this, m_frame->programFolder())->showDay(hit.day, hit.offset, length);
        return;
    }
    case SearchHit::Kind::Pad:
        showPadHit(hit);
        return;
    }
}

void MainWindow::showNodeHit(const SearchHit &hit)
{
    if (hit.tree < 0 || hit.tree >= TreeSpec::Count)
        return;
    TreeView *view = m_trees->view(TreeId(hit.tree));
    if (!view)
        return;
    bringPageForward(view);
    if (!showNodeInView(*view, hit.node) && m_searchWindow) {
        m_searchWindow->refresh();
        m_searchWindow->setNote(tr("That entry has changed since the search: the results were searched again."));
    }
}

void MainWindow::showPadHit(const SearchHit &hit)
{
    const QStringList &lines = m_frame->pad().lines();
    const QStringList words = m_searchWindow ? SearchText::words(m_searchWindow->typed()) : QStringList();
    // New lines go on top, so the line found may have moved down since the search; lines the
    // user took out may have moved it up.
    int found = -1;
    for (int i = std::max(0, hit.padLine); i < lines.size() && found < 0; ++i) {
        if (SearchText::matches(lines[i], words))
            found = i;
    }
    for (int i = std::min(hit.padLine, int(lines.size()) - 1); i >= 0 && found < 0; --i) {
        if (SearchText::matches(lines[i], words))
            found = i;
    }
    const QTextBlock block = m_messagePad->document()->findBlockByNumber(found);
    if (found < 0 || !block.isValid()) {
        if (m_searchWindow) {
            m_searchWindow->refresh();
            m_searchWindow->setNote(tr("That entry has changed since the search: the results were searched again."));
        }
        return;
    }
    if (!m_bottomPanel->isVisible()) {
        showBottomPanel(true);
        m_frame->settings().MessagePadVisible = true;
    }
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    m_messagePad->setTextCursor(cursor);
    m_messagePad->ensureCursorVisible();
    m_messagePad->setFocus();
}

void MainWindow::showTaskHit(const SearchHit &hit)
{
    if (hit.kind == SearchHit::Kind::Archived) {
        ArchiveWindow *archive = ArchiveWindow::showFor(this, *m_frame, *m_taskActions);
        if (m_searchWindow)
            archive->searchField()->setText(m_searchWindow->typed());
        return;
    }
    // The filters that leave the task out are turned off first, and said.
    QStringList turnedOff;
    m_frame->guarded([&] {
        turnedOff = revealTask(*m_frame, *m_searchField, [this](bool HideFlags::*flag) {
            for (const auto &[item, itemFlag] : m_hideItems) {
                if (itemFlag == flag)
                    return item->text().remove(QLatin1Char('&'));
            }
            return QString();
        }, hit.rowid);
    });
    if (!openTask(hit.rowid)) {
        if (m_searchWindow)
            m_searchWindow->setNote(tr("This task is not in the task list: it is of a kind the list never shows, "
                                       "or it was deleted since the search."));
        return;
    }
    m_grid->scrollTo(m_grid->currentIndex());
    if (!turnedOff.isEmpty()) {
        const QString line = tr("To show the task, these were turned off: %1.").arg(turnedOff.join(QStringLiteral(", ")));
        m_frame->pad().addLine(line);
        if (m_searchWindow)
            m_searchWindow->setNote(line);
    }
}

QList<SearchGroup> MainWindow::searchGroups(const QStringList &words)
{
    QList<SearchGroup> groups = TaskIndex::search(m_frame->store(), words, OtherSearch::kMaxHits,
                                                  [this](const QString &line) { m_frame->pad().addLine(line); });
    if (!m_otherSearch)
        m_otherSearch = std::make_shared<OtherSearch>(m_frame->notebooks(), m_frame->programFolder(), m_frame->pad());
    groups += m_otherSearch->search(words);
    return groups;
}
