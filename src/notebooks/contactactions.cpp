/*
 * Implements the contacts notebook's mail and web-page commands and its printable HTML listing.
 * Both commands take the first selected node's contact payload. When the needed field is empty
 * they tell the user through the prompter; otherwise they hand a target to the shell. The listing
 * walks the tree in order, skips nodes hidden under a collapsed ancestor, and builds one table row
 * per node from the notebook kind's text and bold rules.
 */
#include "notebooks/contactactions.h"

#include "notebooks/contactnode.h"
#include "notebooks/nodetree.h"
#include "notebooks/notebookkind.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/shellrequests.h"

#include <QCoreApplication>

namespace {

const ContactNode *firstSelectedContact(const NodeTree &tree)
{
    const TreeNode *node = tree.firstSelected();
    return node ? node->payloadAs<ContactNode>() : nullptr;
}

// A node counts as shown when every ancestor below the root is expanded; the root itself is never
// checked, so a top-level node is always shown.
bool shown(const TreeNode *node)
{
    for (const TreeNode *p = node->parent(); p && p->parent(); p = p->parent()) {
        if (!p->isExpanded())
            return false;
    }
    return true;
}

// Counts ancestors without the root: a top-level node has depth 0 and its child 1, so a grandchild
// is indented 2 * 16 = 32 pixels.
int depthOf(const TreeNode *node)
{
    int depth = 0;
    for (const TreeNode *p = node->parent(); p && p->parent(); p = p->parent())
        ++depth;
    return depth;
}

} // namespace

QString msgEmptyEmail()
{
    return QCoreApplication::translate("Contacts", "Sorry! Can not email: email address is empty.");
}

QString msgEmptyPage()
{
    return QCoreApplication::translate("Contacts", "Can not open empty page");
}

QString msgPageIsAProgram(const QString &page)
{
    return QCoreApplication::translate("Contacts", "\"%1\" is a program, not a page: it is not started.").arg(page);
}

QString contactMailTarget(const QString &address)
{
    // The blank after "subject=" stays, encoded.
    return mailtoTarget(address) + QStringLiteral("?subject=%20&body=Hello!");
}

void MailToContact(const NodeTree &tree, Shell &shell, Prompter &prompter)
{
    const ContactNode *contact = firstSelectedContact(tree);
    if (!contact)
        return;
    if (contact->eMail.isEmpty()) {
        prompter.inform(msgEmptyEmail());
        return;
    }
    shell.open(contactMailTarget(contact->eMail));
}

void OpenContactPage(const NodeTree &tree, Shell &shell, Prompter &prompter)
{
    const ContactNode *contact = firstSelectedContact(tree);
    if (!contact)
        return;
    if (contact->webPage.isEmpty()) {
        prompter.inform(msgEmptyPage());
        return;
    }
    // A contact's page is a web address, or a document for the desktop's opener; a program
    // is never started from it.
    const QString page = contact->webPage.trimmed();
    // Only a text that is not a web address and names a program is refused; a web address is
    // opened even if it also looks like a program name.
    if (!isWebAddress(page) && namesProgram(page)) {
        prompter.inform(msgPageIsAProgram(page));
        return;
    }
    shell.open(page);
}

QString contactsPrintHtml(const NodeTree &tree, const std::vector<int> &columns, const QStringList &captions)
{
    const NotebookKindInfo &info = NotebookKindInfo::of(tree.kind());
    QString html = QStringLiteral("<html><body><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                                  "<thead><tr>");
    // Header cells take captions by position; a missing caption gives an empty cell, since
    // QStringList::value returns an empty string out of range.
    for (qsizetype i = 0; i < qsizetype(columns.size()); ++i)
        html += QStringLiteral("<th align=\"left\">%1</th>").arg(captions.value(i).toHtmlEscaped());
    html += QStringLiteral("</tr></thead><tbody>");
    for (const TreeNode *node : tree.allNodes()) {
        // Nodes without a payload get no row.
        if (!shown(node) || !node->payload())
            continue;
        const bool bold = info.isBold(*node->payload());
        html += QStringLiteral("<tr>");
        bool first = true;
        for (int column : columns) {
            // The cell text is escaped before any bold tags are added, so markup typed into a
            // contact field prints as literal text.
            QString cell = info.text(*node->payload(), column).toHtmlEscaped();
            if (bold)
                cell = QStringLiteral("<b>%1</b>").arg(cell);
            // The tree column carries the indentation of the node's depth.
            const int indent = first && column == 0 ? depthOf(node) * 16 : 0;
            html += indent ? QStringLiteral("<td style=\"padding-left:%1px\">%2</td>").arg(indent).arg(cell)
                           : QStringLiteral("<td>%1</td>").arg(cell);
            first = false;
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table></body></html>");
    return html;
}
