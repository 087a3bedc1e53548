#pragma once

#include <QLineEdit>

class Frame;

// The search field above the task grid. What is typed filters the task list at once to the
// tasks whose TASK, COMMENT, PROJECT or DOERKEY hold every typed word as a word prefix (the
// task file's full-text index answers); the list stays the live list, so every command
// works on a filtered row as on any other. Esc or the clear button brings the whole list
// back on the row that is current; Enter asks for the search over everything.
class GridSearchField : public QLineEdit
{
    Q_OBJECT

public:
    GridSearchField(Frame &frame, QWidget *parent = nullptr);

    // Whether the list is filtered by what the field holds.
    bool filtering() const { return m_filtering; }
    // Empties the field and shows the whole list again.
    void clearSearch();

signals:
    // Enter: the search over everything, with what the field holds.
    void searchEverything(const QString &typed);
    // Esc in an empty field: the user is done with it (the grid takes the focus back).
    void leave();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyText(const QString &text);

    Frame &m_frame;
    bool m_filtering = false;
};
