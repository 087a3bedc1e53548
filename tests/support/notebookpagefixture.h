#pragma once

#include "framefixture.h"
#include "platformfakes.h"

#include "notebooks/notebookset.h"
#include "notebooks/treespec.h"
#include "ui/treeview.h"

#include <QWidget>
#include <QtTest>

// What a notebook page test builds its page on: a frame over a fresh folder, the notebook's
// tree emptied (no blank start-up node), a view of it, a recording clipboard and shell, and a
// widget that owns the page's dialogs. The test's fixture derives from this and adds the page.
struct NotebookPageFixture
{
    explicit NotebookPageFixture(TreeId id)
        : frame(f.folder, f.clock, f.prompter, f.view),
          view(frame.notebooks().tree(id), TreeSpec::of(id), f.prompter, clipboard, &owner), id(id)
    {
        tree().replaceContent({});
    }
    NodeTree &tree() { return frame.notebooks().tree(id); }
    template<typename Payload>
    static Payload &payloadOf(TreeNode *node) { return *node->payloadAs<Payload>(); }

    FrameFixture f;
    Frame frame;
    RecordingClipboard clipboard;
    RecordingShell shell;
    QWidget owner;
    TreeView view;
    TreeId id;
};

// A named widget of a dialog, or null with a warning that names it.
template<typename T>
T *child(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no %s in the dialog", name);
    return widget;
}
