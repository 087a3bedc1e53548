#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

class NodeTree;
class Prompter;
class TreeNode;
class TreeView;
class QAction;
class QBoxLayout;
class QDate;
class QDialog;
class QMenu;
class QObject;
class QPlainTextEdit;
class QWidget;
struct NodePayload;
class SystemClipboard;

// The eight items every notebook's menu starts with: four that add a node and open its dialog
// (a new root node, a child of the focused node, one before it, one after it), then Cut, Copy,
// Paste and Delete on the selected nodes, through the tree's command path.
struct NodeActions
{
    QAction *newRoot = nullptr;
    QAction *newChild = nullptr;
    QAction *insertBefore = nullptr;
    QAction *insertAfter = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
    QAction *del = nullptr;

    // The two groups, with a separator between them.
    void addTo(QMenu *menu) const;
};

struct NodeActionName
{
    const char *objectName;
    QString caption;
};

// names: the eight items' object names and captions, in the order of NodeActions. tree() is
// the notebook's tree; edit(node) opens a node's dialog, for a node just added and whenever the
// view asks for one (view may be null); without a clipboard, Cut, Copy and Paste do nothing.
NodeActions makeNodeActions(QObject *owner, const std::array<NodeActionName, 8> &names,
                            std::function<NodeTree &()> tree, SystemClipboard *clipboard,
                            Prompter &prompter, std::function<void(TreeNode *)> edit,
                            TreeView *view);

// The pieces the notebooks' node dialogs share.

// A field with its label above it, in a box of their own; the label has labelName as its object
// name and the field as its buddy.
QWidget *labelledField(QWidget *parent, const char *labelName, const QString &caption, QWidget *field);

// The "Note" field at the end of a dialog's layout: a memo of about four lines (NoteMemo,
// Tab moves on) under its label (NoteLabel).
QPlainTextEdit *addNoteField(QDialog *dialog, QBoxLayout *layout, const QString &text);

// The dialog's "Ok" (OkBtn) and "Cancel" (CancelBtn) buttons at the right of a row of their
// own: Ok confirms the dialog, Cancel (and Esc) closes it leaving everything as it was.
void addOkRow(QDialog *dialog, QBoxLayout *layout);

// The date a date picker starts on for a stored "dd.mm.yy" text: that date, or today when the
// text is empty or not a date. notADate tells the second case, so the page can say so.
QDate pickerDate(const QString &stored, const QDate &today, bool &notADate);

// Shows a node's dialog modally. On Ok the node gets payload() as one step of the tree's history,
// unless it has left the tree while the dialog was open. Returns whether the dialog was
// confirmed.
bool runNodeDialog(QDialog &dialog, NodeTree &tree, TreeNode *node, Prompter &prompter,
                   const std::function<std::unique_ptr<NodePayload>()> &payload);
