#pragma once

#include "search/searchhit.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class SearchResultsModel;
class TreeNode;
class TreeView;

// "Search": the results of a search over everything, in a window beside the main window.
// A field on top holds the typed words; every change of it searches again at once. Below
// it the hits, group by group (a title line with the count of each group, newest first
// within it), each hit one line of context with the matched words in bold. Up and Down
// move from hit to hit past the group lines, Enter or a double-click chooses the current
// hit, Esc closes the window.
//
// The window does not know where the groups come from: its provider gives them for the
// typed words (SearchText::words). Choosing a hit only says so (hitChosen); the owner takes
// the user there.
class SearchWindow : public QWidget
{
    Q_OBJECT

public:
    using Provider = std::function<QList<SearchGroup>(const QStringList &words)>;

    explicit SearchWindow(Provider provider, QWidget *parent = nullptr);
    ~SearchWindow() override;

    void setProvider(Provider provider);
    // Puts typed into the field, gives the field the focus and searches.
    void setTyped(const QString &typed);
    QString typed() const;
    // Searches again with the words in the field (the places may have changed), keeping the
    // current line where it is still a hit.
    void refresh();

    // What the last search gave, as shown.
    const QList<SearchGroup> &groups() const;
    // The current hit; null when there is none.
    const SearchHit *currentHit() const;
    // A line under the results, for what the window or its owner has to tell; empty hides it.
    void setNote(const QString &note);

signals:
    void hitChosen(const SearchHit &hit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search(int keepRow);
    // Moves the current line by step hits (negative: up), or by a page of lines.
    void moveBy(int step);
    void movePage(int direction);
    void makeCurrent(int row);
    void chooseCurrent();

    Provider m_provider;
    QLineEdit *m_field = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_note = nullptr;
    SearchResultsModel *m_model = nullptr;
};

// Shows node in its tree view: its parents expanded, the node the only selected one and the
// focused one, scrolled into view. Returns false (and changes nothing) when node is not in
// the view's tree any more; node is compared by address only, so it may have been freed.
bool showNodeInView(TreeView &view, const TreeNode *node);
