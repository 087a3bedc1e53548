#include "ui/helpwindow.h"

#include "notes/sidetools.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "platform/shellrequests.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget *owner, Shell *shell, Prompter &prompter)
    : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)), m_shell(shell), m_prompter(prompter)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Vexilor Help"));
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Every link comes to follow(): the browser itself would try to show a web page as a
    // document of its own.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(900, 700);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Vexilor Help") : title);
    });
}

HelpWindow *HelpWindow::showPage(QWidget *owner, const QString &page, Shell *shell, Prompter &prompter)
{
    if (!QFileInfo(page).isFile()) {
        prompter.error(msgCannotOpen(page));
        return nullptr;
    }
    HelpWindow *window = owner ? owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new HelpWindow(owner, shell, prompter);
    window->m_browser->setSource(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void HelpWindow::follow(const QUrl &url)
{
    // The browser hands links over resolved against the page shown: a page of the guide or an
    // anchor in it is a local file.
    // Anything else the guide names (a document, a web or mail address) goes to the desktop.
    const bool local = url.isLocalFile() || url.scheme().isEmpty();
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (local && !QFileInfo(path).isFile()) {
        m_prompter.error(msgCannotOpen(path));
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (local && (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))) {
        m_browser->setSource(url);
        return;
    }
    const QString target = local ? path : url.toString();
    if (!m_shell || !m_shell->open(target))
        m_prompter.error(msgCannotOpen(target));
}

void showProgramHelp(QWidget *owner, const QString &programFolder, int language, Shell *shell, Prompter &prompter)
{
    const QString target = helpTarget(programFolder, language);
    const QString guide = helpGuidePage(programFolder, language);
    if (target != guide) {
        if (shell && shell->open(target))
            return;
        prompter.error(msgCannotOpen(target));
    }
    HelpWindow::showPage(owner, guide, shell, prompter);
}
