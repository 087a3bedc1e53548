#pragma once

#include "ui/nodeactions.h"

#include "notebooks/phrasenode.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>

class Frame;
class NodeTree;
class Prompter;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class Shell;
class SystemClipboard;
class TreeNode;
class TreeView;

// The phrase dialog ("PhraseForm"): name, phrase, hotkey, type and note of one phrase.
class PhraseDialog : public QDialog
{
    Q_OBJECT

public:
    // The type list shows a stored "Group" (1) or "Element" (2) as it is and "Phrase" for
    // every other stored value.
    explicit PhraseDialog(const PhraseNode &phrase, QWidget *parent = nullptr);

    std::unique_ptr<PhraseNode> payload() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_name;
    QPlainTextEdit *m_phrase;
    QLineEdit *m_hotKey;
    QComboBox *m_type;
    QPlainTextEdit *m_note;
};

// The phrases notebook on its page: the menu "Phrases", the phrase dialog on the tree's
// requests, the selected phrases onto the clipboard or into a new e-mail, and saving the
// notebook at once.
class PhrasesPage : public QObject
{
    Q_OBJECT

public:
    // view: the phrases tree's view. shell and clipboard may be null (then nothing is
    // opened or copied). Everything given outlives the page.
    PhrasesPage(Frame &frame, TreeView *view, Shell *shell, SystemClipboard *clipboard, Prompter &prompter,
                QWidget *owner);
    ~PhrasesPage() override;

    // The notebook's items after the tree's Undo and Redo.
    void fillMenu(QMenu *menu);

    // PhraseProps: the dialog on node, modal; "Ok" stores every field as one step of the
    // tree's history. Returns whether the dialog was confirmed.
    bool PhraseProps(TreeNode *node);
    // SavePhrases: the tree to its file in the program folder; a failure is shown.
    void savePhrases();

    NodeActions nodes;
    QAction *toClipboard, *toEmail,
        *save;

signals:
    // A line for the message pad.
    void padLine(const QString &text);

private:
    NodeTree &tree() const;

    Frame &m_frame;
    QPointer<TreeView> m_view;
    Shell *m_shell;
    SystemClipboard *m_clipboard;
    Prompter &m_prompter;
    QWidget *m_owner;
};
