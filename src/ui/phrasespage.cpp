/*
 * Shows and edits phrases. PhraseDialog maps one PhraseNode onto five editors and builds a new
 * node from them through payload(). PhrasesPage wires the notebook's menu: the eight shared node
 * actions, which open that dialog for added nodes and on the view's requests, plus copying,
 * mailing and saving the phrases. The tree is looked up again at each use: from the view while it
 * exists, otherwise from the frame's notebooks.
 */
#include "ui/phrasespage.h"

#include "ui/nodeactions.h"
#include "ui/uihelpers.h"

#include "app/frame.h"
#include "app/guard.h"
#include "notebooks/nodecommands.h"
#include "notebooks/phraseactions.h"
#include "notebooks/phrasenode.h"
#include "notebooks/treespec.h"
#include "ui/treeview.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Restores the cursor however the work ends.
struct BusyCursor
{
    // The wait cursor goes onto the application's override stack; the destructor pops it even when
    // the work throws.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Copying is deleted so that each push is matched by exactly one pop.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

PhraseDialog::PhraseDialog(const PhraseNode &phrase, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PhraseForm"));
    setWindowTitle(tr("Phrase"));
    auto *layout = new QVBoxLayout(this);

    m_name = new QLineEdit(phrase.name, this);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    layout->addWidget(labelledField(this, "NameLabel", tr("Name"), m_name));

    m_phrase = new QPlainTextEdit(phrase.phrase, this);
    m_phrase->setObjectName(QStringLiteral("PhraseMemo"));
    m_phrase->setTabChangesFocus(true);
    layout->addWidget(labelledField(this, "PhraseLabel", tr("Phrase"), m_phrase));

    m_hotKey = new QLineEdit(phrase.hotKey, this);
    m_hotKey->setObjectName(QStringLiteral("HotKeyEdit"));
    layout->addWidget(labelledField(this, "HotKeyLabel", tr("HotKey"), m_hotKey));

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TypeBox"));
    m_type->addItems({tr("Phrase"), tr("Group"), tr("Element")});
    // Stored types other than 1 and 2, such as -1 or 7, show as "Phrase" (index 0).
    m_type->setCurrentIndex(phrase.type == 1 || phrase.type == 2 ? phrase.type : 0);
    layout->addWidget(labelledField(this, "TypeLabel", tr("Type"), m_type));

    m_note = addNoteField(this, layout, phrase.note);
    addOkRow(this, layout);
}

std::unique_ptr<PhraseNode> PhraseDialog::payload() const
{
    // A fresh node is built from the editors alone; fields of PhraseNode that no editor shows keep
    // their defaults, not the edited node's values.
    auto phrase = std::make_unique<PhraseNode>();
    phrase->name = m_name->text();
    phrase->phrase = m_phrase->toPlainText();
    phrase->hotKey = m_hotKey->text();
    // The combo index is stored directly, so the type saved is always 0, 1 or 2.
    phrase->type = m_type->currentIndex();
    phrase->note = m_note->toPlainText();
    return phrase;
}

void PhraseDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens after the base showEvent, once the dialog has its size; with no screen it
    // stays where Qt put it.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_name->setFocus();
}

PhrasesPage::PhrasesPage(Frame &frame, TreeView *view, Shell *shell, SystemClipboard *clipboard, Prompter &prompter,
                         QWidget *owner)
    : QObject(owner), m_frame(frame), m_view(view), m_shell(shell), m_clipboard(clipboard), m_prompter(prompter),
      m_owner(owner)
{
    // The helper creates the page's own three actions with this page as owner.
    auto make = [this](const char *name, const QString &caption) { return newAction(this, name, caption); };
    // The tree is passed as a function, not a reference, so each action resolves it when
    // triggered; the view behind it may be gone by then.
    nodes = makeNodeActions(this, {{
            {"NewRootPhrase1", tr("New Root Phrase")},
            {"NewChildPhrase1", tr("New Child Phrase")},
            {"InsertPhraseBefore1", tr("Insert Phrase Before")},
            {"InsertPhraseAfter1", tr("Insert Phrase After")},
            {"CutPhrase1", tr("Cut Phrase")},
            {"CopyPhrase1", tr("Copy Phrase")},
            {"PastePhrase1", tr("Paste Phrase")},
            {"DeletePhrase1", tr("Delete Phrase")},
        }},
        [this]() -> NodeTree & { return tree(); }, m_clipboard, m_prompter,
        [this](TreeNode *node) { PhraseProps(node); }, m_view);
    // Each of the three actions below does nothing when its clipboard or shell is null.
    toClipboard = make("PutPhrasesToClipboard_mp", tr("Put Phrases To Clipboard"));
    toEmail = make("GenerateEmailFromPhrases_mp", tr("Generate Email From Phrases"));
    save = make("SavePhrases1", tr("Save Phrases"));

    connect(toClipboard, &QAction::triggered, this, [this] {
        if (m_clipboard)
            PutPhrasesToClipboard(tree(), *m_clipboard);
    });
    connect(toEmail, &QAction::triggered, this, [this] {
        if (m_shell)
            GenerateEmailFromPhrases(tree(), *m_shell);
    });
    connect(save, &QAction::triggered, this, &PhrasesPage::savePhrases);

}

PhrasesPage::~PhrasesPage() = default;

NodeTree &PhrasesPage::tree() const
{
    // m_view is a QPointer, so a destroyed view reads as null and the tree falls back to the
    // phrases tree in the frame's notebooks.
    return m_view ? m_view->tree() : m_frame.notebooks().tree(TreeId::Phrases);
}

void PhrasesPage::fillMenu(QMenu *menu)
{
    nodes.addTo(menu);
    menu->addSeparator();
    menu->addActions({toClipboard, toEmail, save});
}

bool PhrasesPage::PhraseProps(TreeNode *node)
{
    NodeTree &t = tree();
    const auto *phrase = node ? node->payloadAs<PhraseNode>() : nullptr;
    // Nothing opens for a null node, a node whose payload is not a phrase, or a node no longer in
    // the tree; each of these returns false.
    if (!phrase || !t.contains(node))
        return false;
    // The dialog lives on the stack, and the payload lambda captures it by reference, so the
    // lambda is valid only during runNodeDialog.
    PhraseDialog dialog(*phrase, m_owner);
    return runNodeDialog(dialog, t, node, m_prompter, [&] { return dialog.payload(); });
}

void PhrasesPage::savePhrases()
{
    // The cursor is restored when busy goes out of scope, after runGuarded returns.
    BusyCursor busy;
    runGuarded(m_prompter, [this] {
        // Each line that SavePhrases reports is sent on as padLine, one signal per line.
        SavePhrases(m_frame.notebooks(), m_frame.programFolder(), [this](const QString &line) { emit padLine(line); });
    });
}
