/*
 * Provides the dialog for editing a link node and the actions that work on a tree of links.
 * LinkDialog builds a fixed form of named fields, fills it from a LinkNode through load and builds
 * a new LinkNode through values. LinksPage owns the actions for adding, moving, deleting and
 * opening links; each command runs through runGuarded with the frame's prompter. Adding a link
 * leads straight into the properties dialog of the new node. Requests from the TreeView to show
 * properties or open a link arrive by signal and reach the same handlers the menu uses.
 */
#include "ui/linkspage.h"

#include "app/frame.h"
#include "app/guard.h"
#include "notebooks/linklaunch.h"
#include "notebooks/nodecommands.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "store/dmydate.h"
#include "ui/nodeactions.h"
#include "ui/treeview.h"

#include "ui/uihelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

template<typename W>
W *named(W *widget, const char *objectName)
{
    // Returns the widget it was given, so creation and naming fit into one member initializer.
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

QLabel *newLabel(const char *objectName, const QString &caption)
{
    return named(new QLabel(caption), objectName);
}

// Index of "Internet" in typeNames; a new child link starts with this type.
enum { InternetType = 1 };

} // namespace

// The fields are created without a parent; adding them to the layouts below reparents them to the
// dialog.
LinkDialog::LinkDialog(QWidget *parent)
    : QDialog(parent),
      nameEdit(named(new QLineEdit, "NameEdit")),
      urlEdit(named(new QLineEdit, "URLEdit")),
      hotKeyEdit(named(new QLineEdit, "HotKeyEdit")),
      paramsEdit(named(new QLineEdit, "ParamsEdit")),
      dirEdit(named(new QLineEdit, "DirEdit")),
      accessDatePicker(named(new QDateEdit, "AccessDatePicker")),
      typeBox(named(new QComboBox, "TypeBox")),
      noteMemo(named(new QPlainTextEdit, "NoteMemo")),
      okButton(named(new QPushButton(tr("Ok")), "OkBtn")),
      cancelButton(named(new QPushButton(tr("Cancel")), "CancelBtn"))
{
    setObjectName(QStringLiteral("LinkPropForm"));
    setWindowTitle(tr("Link"));
    accessDatePicker->setCalendarPopup(true);
    accessDatePicker->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    // A combo index equals the stored type number, which load and values both rely on.
    typeBox->addItems(typeNames());

    auto *layout = new QVBoxLayout(this);
    // The label becomes its field's buddy, so a mnemonic in the caption moves focus to the field.
    const auto addField = [layout](QLabel *label, QWidget *field) {
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    addField(newLabel("NameLabel", tr("Name")), nameEdit);
    addField(newLabel("URLLabel", tr("URL")), urlEdit);
    addField(newLabel("HotKeyLabel", tr("HotKey")), hotKeyEdit);
    addField(newLabel("ParamsLabel", tr("Parameters")), paramsEdit);
    addField(newLabel("DirLabel", tr("Directory")), dirEdit);
    // Date and type sit side by side: labels on row 0, their fields beneath them on row 1.
    auto *sideBySide = new QGridLayout;
    sideBySide->addWidget(newLabel("AccessDateLabel", tr("Access Date")), 0, 0);
    sideBySide->addWidget(newLabel("TypeLabel", tr("Type")), 0, 1);
    sideBySide->addWidget(accessDatePicker, 1, 0);
    sideBySide->addWidget(typeBox, 1, 1);
    layout->addLayout(sideBySide);
    addField(newLabel("NoteLabel", tr("Note")), noteMemo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // Ok is the default button, so Enter accepts. Cancel gives up auto-default, so having focus
    // does not make it the Enter target.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(440, 460);
}

const QStringList &LinkDialog::typeNames()
{
    // tr runs once on first use, so these names stay in the language that was active then.
    static const QStringList names = {tr("None"),        tr("Internet"), tr("Folder"), tr("File"),
                                      tr("Application"), tr("Group"),    tr("Search")};
    return names;
}

bool LinkDialog::load(const LinkNode &link, const QDate &today)
{
    nameEdit->setText(link.name);
    urlEdit->setText(link.url);
    hotKeyEdit->setText(link.hotKey);
    paramsEdit->setText(link.params);
    dirEdit->setText(link.dir);
    noteMemo->setPlainText(link.note);
    // An out-of-range type leaves the combo with no item selected (-1) instead of showing a wrong
    // one.
    typeBox->setCurrentIndex(link.type >= 0 && link.type < typeBox->count() ? link.type : -1);
    bool notADate = false;
    // pickerDate reports through notADate when the stored text is not a date; the caller learns of
    // it from the return value.
    accessDatePicker->setDate(pickerDate(link.accessDate, today, notADate));
    return !notADate;
}

LinkNode LinkDialog::values() const
{
    LinkNode link;
    link.name = nameEdit->text();
    link.url = urlEdit->text();
    link.hotKey = hotKeyEdit->text();
    link.params = paramsEdit->text();
    link.dir = dirEdit->text();
    link.note = noteMemo->toPlainText();
    // Saved back as text through DmyDate, so an unreadable stored date is replaced by the picker's
    // date on save.
    link.accessDate = DmyDate::toText(accessDatePicker->date());
    // The list's choice, -1 for none: a stored type the list has no entry for (one that
    // opens nothing) comes back as -1, which opens the URL as a file or program does.
    link.type = typeBox->currentIndex();
    return link;
}

void LinkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centering runs after the base class has shown the dialog, so frameGeometry includes the
    // window frame. With no screen, the position is left alone.
    if (const QScreen *where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    nameEdit->setFocus(Qt::OtherFocusReason);
}

LinksPage::LinksPage(Frame &frame, TreeView &view, Shell *shell, SystemClipboard &clipboard, const Clock &clock,
                     QWidget *owner)
    : QObject(owner),
      newRoot(newAction(this, "NewRootLink1", tr("New Root Link"))),
      newChild(newAction(this, "NewChildLink1", tr("New Child Link"))),
      insertBefore(newAction(this, "InsertLinkBefore1", tr("Insert Link Before"))),
      insertAfter(newAction(this, "InsertLinkAfter1", tr("Insert Link After"))),
      cut(newAction(this, "CutLink1", tr("Cut Link"))),
      copy(newAction(this, "CopyLink1", tr("Copy Link"))),
      paste(newAction(this, "PasteLink1", tr("Paste Link"))),
      remove(newAction(this, "DeleteLink1", tr("Delete Link"))),
      open(newAction(this, "OpenLink1", tr("Open Link"))),
      openInternal(newAction(this, "OpenLinkInInternalBrowser1", tr("Open Link In Internal Browser"))),
      m_frame(frame), m_view(view), m_shell(shell), m_clipboard(clipboard), m_clock(clock), m_owner(owner)
{
    // Open Link is bound to F9 and the internal browser to Ctrl+F9.
    open->setShortcut(QKeySequence(Qt::Key_F9));
    openInternal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    // The keys work wherever the window has the focus, also before the menu is first shown.
    if (owner) {
        owner->addAction(open);
        owner->addAction(openInternal);
    }

    // Only a new child link starts with a type (Internet); the other three pass 0 along with their
    // own mode number.
    connect(newRoot, &QAction::triggered, this, [this] { addLink(0, 0); });
    connect(newChild, &QAction::triggered, this, [this] { addLink(3, InternetType); });
    connect(insertBefore, &QAction::triggered, this, [this] { addLink(1, 0); });
    connect(insertAfter, &QAction::triggered, this, [this] { addLink(2, 0); });
    // Clipboard and delete commands go through run, so runGuarded and the prompter handle how they
    // end.
    connect(cut, &QAction::triggered, this, [this] { run([this] { CutNode(tree(), m_clipboard); }); });
    connect(copy, &QAction::triggered, this, [this] { run([this] { CopyNode(tree(), m_clipboard); }); });
    connect(paste, &QAction::triggered, this, [this] { run([this] { PasteNode(tree(), m_clipboard); }); });
    connect(remove, &QAction::triggered, this, [this] { run([this] { DelNode(tree()); }); });
    connect(open, &QAction::triggered, this, &LinksPage::openLink);

    // The tree argument of these signals is ignored; both handlers act on the view's current tree.
    connect(&m_view, &TreeView::propertiesRequested, this, [this](NodeTree *, TreeNode *node) { showProperties(node); });
    connect(&m_view, &TreeView::openLinkRequested, this, [this](NodeTree *) { openLink(); });
}

void LinksPage::fillMenu(QMenu *menu)
{
    menu->addAction(newRoot);
    menu->addAction(newChild);
    menu->addAction(insertBefore);
    menu->addAction(insertAfter);
    menu->addSeparator();
    menu->addAction(cut);
    menu->addAction(copy);
    menu->addAction(paste);
    menu->addAction(remove);
    menu->addSeparator();
    menu->addAction(open);
    menu->addAction(openInternal);
}

NodeTree &LinksPage::tree() const
{
    return m_view.tree();
}

bool LinksPage::run(const std::function<void()> &command)
{
    // addLink uses the result to stop before opening a dialog.
    return runGuarded(m_frame.prompter(), command);
}

void LinksPage::addLink(int mode, qint32 type)
{
    NodeTree &links = tree();
    TreeNode *node = nullptr;
    // A typed link is added with its type: one step of the history.
    std::unique_ptr<LinkNode> typed;
    // For type 0 no payload is made, and AddNodeTo receives a null pointer.
    if (type != 0) {
        typed = std::make_unique<LinkNode>();
        typed->type = type;
    }
    // Stops when the command fails or adds no node; otherwise the new node's dialog opens at once.
    if (!run([&] { node = AddNodeTo(links, mode, std::move(typed)); }) || !node)
        return;
    showProperties(node);
}

bool LinksPage::showProperties(TreeNode *node)
{
    NodeTree &links = tree();
    // Returns false for a null node, a node without a LinkNode payload, or one that no longer
    // belongs to this tree.
    const LinkNode *link = node ? node->payloadAs<LinkNode>() : nullptr;
    if (!link || !links.contains(node))
        return false;
    LinkDialog dialog(m_owner);
    // An access date that is not a date does not stop the dialog; a line about it goes out through
    // padLine instead.
    if (!dialog.load(*link, m_clock.today()))
        emit padLine(tr("The link \"%1\" has the access date \"%2\", which is not a date; its dialog shows today.")
                         .arg(link->name, link->accessDate));
    // The factory builds the replacement payload from the dialog's fields only when runNodeDialog
    // calls it.
    return runNodeDialog(dialog, links, node, m_frame.prompter(),
                         [&] { return std::make_unique<LinkNode>(dialog.values()); });
}

void LinksPage::openLink()
{
    // Without a shell nothing can be opened, so F9 and the view's request do nothing.
    if (!m_shell)
        return;
    // Opens only the first selected link; a non-empty message is shown to the user through the
    // prompter.
    const QString message = openFirstSelectedLink(tree(), *m_shell, m_frame.settings().sEngine, m_frame.programFolder());
    if (!message.isEmpty())
        m_frame.prompter().inform(message);
}
