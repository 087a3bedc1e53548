/*
 * Collects and answers the notebooks' global hotkeys. notebookHotkeys parses every hotkey text in
 * the links, contacts and phrases trees into a list of key combinations without duplicates.
 * answerHotkey turns a pressed combination back into its canonical text and compares that with the
 * stored texts, so only nodes whose text matches exactly act. Neither function changes any node.
 */
#include "notebooks/hotkeyanswers.h"

#include "notebooks/contactnode.h"
#include "notebooks/linklaunch.h"
#include "notebooks/linknode.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "platform/hotkeytext.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/shellrequests.h"
#include "platform/systemclipboard.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

constexpr TreeId kHotkeyTrees[] = {TreeId::Links, TreeId::Contacts, TreeId::Phrases};

// Returns the hotkey text of whichever of the three payload types the node carries, or an empty
// text for any other node.
QString hotKeyOf(const TreeNode &node)
{
    if (const auto *link = node.payloadAs<LinkNode>())
        return link->hotKey;
    if (const auto *contact = node.payloadAs<ContactNode>())
        return contact->hotKey;
    if (const auto *phrase = node.payloadAs<PhraseNode>())
        return phrase->hotKey;
    return {};
}

} // namespace

std::vector<QKeyCombination> notebookHotkeys(const NotebookSet &notebooks)
{
    std::vector<QKeyCombination> combinations;
    for (const TreeId id : kHotkeyTrees) {
        for (const TreeNode *node : notebooks.tree(id).allNodes()) {
            const QString text = hotKeyOf(*node);
            if (text.isEmpty())
                continue;
            const std::optional<QKeyCombination> combination = ParseHotKey(text);
            // The linear search keeps first-seen order; two different texts that parse to the same
            // combination yield a single entry.
            if (combination && std::find(combinations.begin(), combinations.end(), *combination) == combinations.end())
                combinations.push_back(*combination);
        }
    }
    return combinations;
}

int answerHotkey(const NotebookSet &notebooks, QKeyCombination pressed, Shell &shell,
                 SystemClipboard &clipboard, Prompter &prompter, const QString &searchPrefix,
                 const QString &programFolder)
{
    // By exact text: a stored "alt+ctrl+w" is registered but never acts.
    const QString text = HotKeyName(pressed);
    // A combination with no canonical text matches nothing and counts as no action.
    if (text.isEmpty())
        return 0;
    // Every matching node across all three trees counts, so one press can act on several nodes and
    // the result may exceed one.
    int acted = 0;
    for (const TreeNode *node : notebooks.tree(TreeId::Links).allNodes()) {
        const auto *link = node->payloadAs<LinkNode>();
        if (!link || link->hotKey != text)
            continue;
        ++acted;
        // One way of opening a link, whichever way it is reached.
        const QString message = openLink(shell, *link, searchPrefix, programFolder);
        if (!message.isEmpty())
            prompter.inform(message);
    }
    for (const TreeNode *node : notebooks.tree(TreeId::Contacts).allNodes()) {
        const auto *contact = node->payloadAs<ContactNode>();
        if (!contact || contact->hotKey != text)
            continue;
        ++acted;
        if (contact->eMail.isEmpty())
            prompter.inform(QCoreApplication::translate("Hotkeys", "Sorry! Can not email: email address is empty."));
        else
            shell.open(mailtoTarget(contact->eMail));
    }
    for (const TreeNode *node : notebooks.tree(TreeId::Phrases).allNodes()) {
        const auto *phrase = node->payloadAs<PhraseNode>();
        if (!phrase || phrase->hotKey != text)
            continue;
        ++acted;
        // A picture or anything else on the clipboard is left as it is.
        if (clipboard.hasText())
            clipboard.setText(phrase->phrase);
    }
    return acted;
}
