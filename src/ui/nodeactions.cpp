/*
 * Supplies the shared node commands and dialog pieces for the notebook pages. makeNodeActions
 * makes eight actions from the given names and connects each to a node command, run through
 * runGuarded with the prompter. The add commands then hand the new node to the edit callback. The
 * remaining helpers build a dialog's labelled fields, its note field and its Ok/Cancel row. They
 * also turn a stored day text into a picker date, and write a dialog's payload back to its node
 * once the dialog is accepted.
 */
#include "ui/nodeactions.h"

#include "app/guard.h"
#include "notebooks/nodecommands.h"
#include "notebooks/nodetree.h"
#include "store/dmydate.h"
#include "ui/treeview.h"
#include "ui/uihelpers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

void NodeActions::addTo(QMenu *menu) const
{
    menu->addActions({newRoot, newChild, insertBefore, insertAfter});
    menu->addSeparator();
    menu->addActions({cut, copy, paste, del});
}

NodeActions makeNodeActions(QObject *owner, const std::array<NodeActionName, 8> &names,
                            std::function<NodeTree &()> tree, SystemClipboard *clipboard,
                            Prompter &prompter, std::function<void(TreeNode *)> edit,
                            TreeView *view)
{
    NodeActions a;
    // This order must match the order of names: names[0] fills newRoot and names[7] fills del.
    QAction **items[] = {&a.newRoot, &a.newChild, &a.insertBefore, &a.insertAfter,
                         &a.cut, &a.copy, &a.paste, &a.del};
    for (size_t i = 0; i < names.size(); ++i)
        *items[i] = newAction(owner, names[i].objectName, names[i].caption);

    // The add modes of AddNodeTo: 0 last root, 3 last child, 1 before, 2 after.
    const std::pair<QAction *, int> adds[] = {{a.newRoot, 0}, {a.newChild, 3}, {a.insertBefore, 1}, {a.insertAfter, 2}};
    // The mode is copied into the lambda because a structured binding cannot be captured by name.
    // edit runs only when the guarded AddNodeTo succeeded and returned a node.
    for (const auto &[action, mode] : adds)
        QObject::connect(action, &QAction::triggered, owner, [tree, edit, &prompter, mode = mode] {
            TreeNode *node = nullptr;
            if (runGuarded(prompter, [&] { node = AddNodeTo(tree(), mode); }) && node)
                edit(node);
        });
    using ClipboardCommand = void (*)(NodeTree &, SystemClipboard &);
    const std::pair<QAction *, ClipboardCommand> transfers[] = {{a.cut, CutNode}, {a.copy, CopyNode}, {a.paste, PasteNode}};
    for (const auto &[action, command] : transfers) {
        QObject::connect(action, &QAction::triggered, owner, [tree, clipboard, &prompter, command = command] {
            // With no clipboard, Cut, Copy and Paste do nothing.
            if (clipboard)
                runGuarded(prompter, [&] { command(tree(), *clipboard); });
        });
    }
    QObject::connect(a.del, &QAction::triggered, owner, [tree, &prompter] {
        runGuarded(prompter, [&] { DelNode(tree()); });
    });
    if (view) {
        // The view reports properties requests for its nodes, and only those belonging to this
        // action set's tree are passed on to edit.
        QObject::connect(view, &TreeView::propertiesRequested, owner, [tree, edit](NodeTree *t, TreeNode *node) {
            if (t == &tree())
                edit(node);
        });
    }
    return a;
}

QWidget *labelledField(QWidget *parent, const char *labelName, const QString &caption, QWidget *field)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *label = new QLabel(caption, box);
    label->setObjectName(QString::fromLatin1(labelName));
    // The label's buddy is the field, so a mnemonic in the caption moves focus to the field.
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return box;
}

QPlainTextEdit *addNoteField(QDialog *dialog, QBoxLayout *layout, const QString &text)
{
    auto *note = new QPlainTextEdit(text, dialog);
    note->setObjectName(QStringLiteral("NoteMemo"));
    // With tab-changes-focus on, Tab leaves the note and goes to the next control instead of
    // typing a tab.
    note->setTabChangesFocus(true);
    note->setFixedHeight(60);
    layout->addWidget(labelledField(dialog, "NoteLabel", QObject::tr("Note"), note));
    return note;
}

void addOkRow(QDialog *dialog, QBoxLayout *layout)
{
    auto *ok = new QPushButton(QObject::tr("Ok"), dialog);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *cancel = new QPushButton(QCoreApplication::translate("Vexilor", "Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

// For example, an empty text gives today with notADate false. Text that DmyDate cannot read gives
// today with notADate true. A readable day gives that date.
QDate pickerDate(const QString &stored, const QDate &today, bool &notADate)
{
    notADate = false;
    if (stored.isEmpty())
        return today;
    const QDate date = DmyDate::fromText(stored);
    notADate = !date.isValid();
    return notADate ? today : date;
}

bool runNodeDialog(QDialog &dialog, NodeTree &tree, TreeNode *node, Prompter &prompter,
                   const std::function<std::unique_ptr<NodePayload>()> &payload)
{
    // When the dialog is rejected, payload is never called and nothing is written. The result is
    // true once the dialog is accepted, even if the guarded write fails.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // setNodePayload leaves a node alone that is no longer in the tree.
    runGuarded(prompter, [&] { setNodePayload(tree, node, payload()); });
    return true;
}
