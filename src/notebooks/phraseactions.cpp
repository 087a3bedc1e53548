/*
 * Implements the phrases notebook's commands: the selected nodes' Phrase fields are joined into
 * one string, which goes either to the clipboard or, percent-encoded into a mailto target, to the
 * shell; saving hands the phrases tree to the notebook set.
 */
#include "notebooks/phraseactions.h"

#include "notebooks/nodetree.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"
#include "platform/shell.h"
#include "platform/systemclipboard.h"

#include <QUrl>

QString joinSelectedPhrases(const NodeTree &tree)
{
    QString joined;
    for (const TreeNode *node : tree.selectedNodes()) {
        // Nodes without a PhraseNode payload are skipped; each phrase gets a leading blank, so "a"
        // and "b" give " a b".
        if (const auto *phrase = node->payloadAs<PhraseNode>())
            joined += u' ' + phrase->phrase;
    }
    return joined;
}

void PutPhrasesToClipboard(const NodeTree &tree, SystemClipboard &clipboard)
{
    // Checked first so an empty selection never reaches setText.
    if (tree.firstSelected() == nullptr)
        return;
    clipboard.setText(joinSelectedPhrases(tree));
}

QString phrasesMailTarget(const QString &body)
{
    // A mail address wants its line breaks as CR LF.
    QString text = body;
    // The order matters: "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc"; without this step each
    // CR LF would end up doubled.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QStringLiteral("mailto:?subject=%20&body=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void GenerateEmailFromPhrases(const NodeTree &tree, Shell &shell)
{
    shell.open(phrasesMailTarget(joinSelectedPhrases(tree)));
}

void SavePhrases(NotebookSet &notebooks, const QString &folder, const std::function<void(const QString &)> &padLine)
{
    notebooks.save(TreeId::Phrases, folder, padLine);
}
