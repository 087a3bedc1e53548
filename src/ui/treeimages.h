#pragma once

#include "notebooks/nodepayload.h"

#include <QIcon>
#include <QList>

// The image list of each notebook, drawn in code: one distinct picture per index.
class TreeImages
{
public:
    static QList<QIcon> forKind(NotebookKind kind);
};
