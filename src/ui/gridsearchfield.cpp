/*
 * A line edit that turns each text change into a row filter on the store's task list, built from
 * the words SearchText extracts. The filter queries the task index each time it runs. Esc, Enter
 * and Down are taken from the line edit to clear the field, search everything and leave it.
 */
#include "ui/gridsearchfield.h"

#include "app/frame.h"
#include "common/searchtext.h"
#include "search/taskindex.h"
#include "store/taskstore.h"

#include <QKeyEvent>

GridSearchField::GridSearchField(Frame &frame, QWidget *parent) : QLineEdit(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("SearchEdit"));
    setClearButtonEnabled(true);
    setPlaceholderText(tr("Search tasks (Ctrl+F); Enter searches everything"));
    connect(this, &QLineEdit::textChanged, this, &GridSearchField::applyText);
}

void GridSearchField::applyText(const QString &text)
{
    TaskStore &store = m_frame.store();
    TaskList &list = store.tasksQ();
    const QStringList words = SearchText::words(text);
    m_frame.guarded([&] {
        // With the list closed or no search index, the field changes nothing and filtering() keeps
        // its last value.
        if (!list.isOpen() || !store.hasSearchIndex())
            return;
        if (words.isEmpty()) {
            list.clearRowFilter();
            m_filtering = false;
            return;
        }
        // The store is asked for its connection at each read: the filter must not keep a
        // connection alive of its own after the store closed it.
        TaskStore *source = &store;
        MessagePad *pad = &m_frame.pad();
        list.setRowFilter([source, words, pad] {
            return TaskIndex::matchingRowids(source->database(), words, [pad](const QString &line) { pad->addLine(line); });
        });
        m_filtering = true;
    });
}

void GridSearchField::clearSearch()
{
    clear(); // textChanged brings the whole list back
    // Needed when the field was already empty, since clear() then emits no textChanged.
    applyText({});
}

void GridSearchField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (text().isEmpty())
            emit leave();
        else
            clearSearch();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit searchEverything(text());
        event->accept();
        return;
    // Down emits leave whatever the field holds.
    case Qt::Key_Down:
        emit leave();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
