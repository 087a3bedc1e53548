#pragma once

#include <QWidget>

class Prompter;
class QTextBrowser;
class QUrl;
class Shell;

// The program's own help window: the HTML guide under Help/ with its pictures, in a text
// browser. Links within the guide are followed in the window; a web or mail address goes to
// the desktop, and one the desktop does not take is named in a box. One window per owner,
// made on first use and kept (not modal: the program goes on behind it).
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // Shows page (a local HTML file) in owner's help window and brings it to the front; when
    // page is missing, says so through prompter and shows nothing.
    static HelpWindow *showPage(QWidget *owner, const QString &page, Shell *shell, Prompter &prompter);

    QTextBrowser *browser() const { return m_browser; }

private:
    HelpWindow(QWidget *owner, Shell *shell, Prompter &prompter);
    void follow(const QUrl &url);

    QTextBrowser *m_browser;
    Shell *m_shell;
    Prompter &m_prompter;
};

// "Vexilor Help" (F1) for the interface language: a help file in the desktop's own format
// (Help/en.chm, Help/ru.chm) goes to the desktop when there is one; otherwise, and when the
// desktop does not take that file (which is then named in a box), the program's own guide
// shows in owner's help window.
void showProgramHelp(QWidget *owner, const QString &programFolder, int language, Shell *shell, Prompter &prompter);
