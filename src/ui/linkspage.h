#pragma once

#include "notebooks/linknode.h"

#include <QDate>
#include <QDialog>
#include <QObject>

#include <functional>

class Clock;
class Frame;
class NodeTree;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class Shell;
class SystemClipboard;
class TreeNode;
class TreeView;

// The link dialog ("LinkPropForm"): Name, URL, HotKey, Parameters, Directory, the Access Date
// picker, the Type list, Note and "Ok".
class LinkDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LinkDialog(QWidget *parent = nullptr);

    static const QStringList &typeNames();

    // The picker shows AccessDate, or today when it is empty. Returns false when AccessDate
    // is not empty and not a date: the picker shows today then too.
    bool load(const LinkNode &link, const QDate &today);
    // The access date is always the picker's, as a "dd.mm.yy" text. A type the list has no
    // entry for (read from a file) is given back as it was while the list is left alone.
    LinkNode values() const;

    QLineEdit *const nameEdit;
    QLineEdit *const urlEdit;
    QLineEdit *const hotKeyEdit;
    QLineEdit *const paramsEdit;
    QLineEdit *const dirEdit;
    QDateEdit *const accessDatePicker;
    QComboBox *const typeBox;
    QPlainTextEdit *const noteMemo;
    QPushButton *const okButton;
    QPushButton *const cancelButton; // closes the dialog leaving everything as it was, as Esc does

protected:
    void showEvent(QShowEvent *event) override;
};

// The links notebook's commands: its "Links" menu items, the link dialog (asked for by the
// tree's Insert key and right button), and opening links (the menu's "Open Link", F9, and a
// double-click in the tree).
class LinksPage : public QObject
{
    Q_OBJECT

public:
    // view: the links tree's view. shell may be null: nothing is started then. clock gives
    // the picker's today.
    LinksPage(Frame &frame, TreeView &view, Shell *shell, SystemClipboard &clipboard, const Clock &clock,
              QWidget *owner);

    // The menu items after the tree's Undo and Redo, with their separators.
    void fillMenu(QMenu *menu);

    // LinkProps2: shows the dialog over node modally; "Ok" writes it back as one step of the
    // tree's history. Returns whether "Ok" closed it.
    bool showProperties(TreeNode *node);
    // OpenLink: the first selected link, by its type; what keeps it from starting is said in
    // an information box.
    void openLink();

    QAction *const newRoot;      // NewRootLink1
    QAction *const newChild;     // NewChildLink1
    QAction *const insertBefore; // InsertLinkBefore1
    QAction *const insertAfter;  // InsertLinkAfter1
    QAction *const cut;          // CutLink1
    QAction *const copy;         // CopyLink1
    QAction *const paste;        // PasteLink1
    QAction *const remove;       // DeleteLink1
    QAction *const open;         // OpenLink1, F9
    QAction *const openInternal; // OpenLinkInInternalBrowser1, Ctrl+F9; does nothing

signals:
    // A line for the message pad: a stored access date was not a date, and the dialog showed
    // today in its place.
    void padLine(const QString &line);

private:
    // AddNodeTo in the given mode, the type given to the new link (when not 0), then the dialog.
    void addLink(int mode, qint32 type);
    bool run(const std::function<void()> &command);
    NodeTree &tree() const;

    Frame &m_frame;
    TreeView &m_view;
    Shell *m_shell;
    SystemClipboard &m_clipboard;
    const Clock &m_clock;
    QWidget *m_owner;
};
