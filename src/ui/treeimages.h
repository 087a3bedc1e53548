#pragma once

#include "notebooks/nodepayload.h"

#include <QIcon>
#include <QList>

// The image list of each notebook, drawn in code: one distinct picture per index, each at 16 x 16
// and 32 x 32.
class TreeImages
{
public:
    // The pictures of one kind of notebook, in image-index order. Each list is drawn once per
    // run, on the first call after the QGuiApplication exists; every tree of the kind shares it.
    // Empty while there is no QGuiApplication.
    static QList<QIcon> forKind(NotebookKind kind);
};
