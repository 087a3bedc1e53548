#pragma once

#include <QDate>
#include <QStringList>

#include <vector>

// What a task command works on, handed over as values: the rows the user selected in the
// grid, the current row, and the month calendar's range. A command never reaches into a
// widget.
struct TaskContext
{
    std::vector<qint64> selected; // rowids of the selected rows, in list order
    qint64 current = 0;           // rowid of the current row; 0 when there is none
    QDate rangeStart;             // the ActiveRange
    QDate rangeEnd;

    // The selected rows, or the current row when none is selected.
    std::vector<qint64> rows() const
    {
        if (!selected.empty())
            return selected;
        if (current != 0)
            return {current};
        return {};
    }
};

// Where the grid's selection goes after a command: commands clear the multi-selection
// unless they say otherwise, and may put the cursor on a row.
struct SelectionAfter
{
    std::vector<qint64> selected;
    qint64 current = 0; // 0: the cursor stays on the row it was on
    QStringList messages = {}; // results the user is shown, one box each
    // The current row is put back into edit once the command is recorded: a new task
    // stays open for typing until it is saved.
    bool keepEditing = false;
};
