#pragma once

#include "notebooks/nodepayload.h"

#include <QString>

#include <vector>

// What a tree shows of a notebook's payload: its columns, the text of each cell, which
// nodes are bold and which picture of the notebook's image list each column shows.
class NotebookKindInfo
{
public:
    struct Column {
        QString caption;
        int width;
    };

    static const NotebookKindInfo &of(NotebookKind kind);
    // False for a number no notebook has (clipboard data from elsewhere).
    static bool isKnown(qint32 kind);

    NotebookKind kind() const { return m_kind; }
    // "goals", "links", ... as used in messages.
    QString displayName() const;
    const std::vector<Column> &columns() const { return m_columns; }
    // Number of pictures in the notebook's image list.
    int imageCount() const { return m_imageCount; }

    // The text drawn in a column; empty for the columns a notebook leaves blank.
    QString text(const NodePayload &payload, int column) const;
    bool isBold(const NodePayload &payload) const;
    // The picture shown in a column, or -1 for none. An index outside the image list
    // (for example a stored type of -1) shows nothing.
    int imageIndex(const NodePayload &payload, int column) const;

private:
    NotebookKindInfo(NotebookKind kind, std::vector<Column> columns, int imageCount);

    NotebookKind m_kind;
    std::vector<Column> m_columns;
    int m_imageCount;
};
