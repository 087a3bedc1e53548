// The links notebook's page: the link dialog filled from a link and written back on "Ok",
// the menu, and opening a link by its type through the shell.

#include "framefixture.h"
#include "modalwindow.h"
#include "platformfakes.h"

#include "notebooks/linklaunch.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "ui/linkspage.h"
#include "ui/treeset.h"
#include "ui/treeview.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a started frame with a links page over the Links tree view. The page is a raw pointer
// created with owner, and members are destroyed in reverse order: owner goes before trees, shell,
// clipboard and frame.
struct Fixture
{
    Fixture()
    {
        frame = f.start();
        // Tests that count prompter messages, such as openFromMenuAndTree, then see only what
        // their own steps produced.
        f.prompter.informs.clear(); // what the start said
        f.prompter.errors.clear();
        // The tree set shares the fixture's recording clipboard. Its Links view is what both the
        // page and the key-press tests use.
        trees = std::make_unique<TreeSet>(frame->notebooks(), frame->prompter(), clipboard);
        // The page gets the recording shell by pointer, so links opened through page actions show
        // up in shell.opened.
        page = new LinksPage(*frame, *trees->view(TreeId::Links), &shell, clipboard, f.clock, &owner);
    }
    // This is always the frame's live Links tree, so the top counts and history counts read here
    // follow what page commands did.
    NodeTree &tree() const { return frame->notebooks().tree(TreeId::Links); }
    // Makes a top-level node and gives it a copy of the link as its payload. Tests take the
    // history count after calling this, so its own steps are not counted against the command under
    // test.
    TreeNode *add(const LinkNode &link)
    {
        NodeTree &t = tree();
        TreeNode *node = AddNodeTo(t, 0);
        setNodePayload(t, node, std::make_unique<LinkNode>(link));
        return node;
    }

    FrameFixture f;
    std::unique_ptr<Frame> frame;
    RecordingClipboard clipboard;
    RecordingShell shell;
    std::unique_ptr<TreeSet> trees;
    QWidget owner;
    LinksPage *page = nullptr;
};

// Only type, address, parameters and folder are set. Name, hot key, note and access date keep
// their defaults, and the tests rely on the access date starting empty.
LinkNode link(qint32 type, const QString &url, const QString &params = {}, const QString &dir = {})
{
    LinkNode l;
    l.type = type;
    l.url = url;
    l.params = params;
    l.dir = dir;
    return l;
}

} // namespace

class TestLinksPage : public QObject
{
    Q_OBJECT

private slots:
    // Separators are read as "-" so the expected list also checks the grouping.
    void menuItemsInOrder()
    {
        Fixture x;
        QMenu menu;
        x.page->fillMenu(&menu);
        QStringList texts;
        for (const QAction *action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, QStringList({"New Root Link", "New Child Link", "Insert Link Before", "Insert Link After", "-",
                                     "Cut Link", "Copy Link", "Paste Link", "Delete Link", "-", "Open Link",
                                     "Open Link In Internal Browser"}));
        QCOMPARE(x.page->open->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(x.page->openInternal->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
    }

    // "New Child Link" makes an Internet link; its dialog shows today and has the focus on
    // the name; "Ok" stores every field and today's date, and the link comes back from
    // bookmarks.go.
    void newChildLinkFilledSavedAndReloaded()
    {
        Fixture x;
        // With no focused node, the new child lands as the last top-level link. After the reload
        // it is read as child(topCount - 1) against before + 1.
        x.tree().setFocusedNode(nullptr);
        const int before = x.tree().topCount();
        const int steps = x.tree().history().count();
        // The lambda acts on the modal dialog. dialog.seen is checked after the trigger, so a
        // dialog that never opened fails the test instead of passing silently.
        WhenModal dialog([](QWidget &w) {
            auto &d = static_cast<LinkDialog &>(w);
            QCOMPARE(d.windowTitle(), QStringLiteral("Link"));
            QCOMPARE(d.focusWidget(), d.nameEdit);
            QCOMPARE(d.typeBox->currentText(), QStringLiteral("Internet"));
            // The picker starts on the fake clock's day. The stored access date checked after the
            // reload is that same day in its text form.
            QCOMPARE(d.accessDatePicker->date(), QDate(2026, 3, 11));
            d.nameEdit->setText(QStringLiteral("Tools"));
            d.urlEdit->setText(QStringLiteral("/opt/tools/run"));
            d.hotKeyEdit->setText(QStringLiteral("Ctrl+Alt+W"));
            d.paramsEdit->setText(QStringLiteral("--fast"));
            d.dirEdit->setText(QStringLiteral("/opt/tools"));
            // The list index is the stored type, and type 4 is the application kind in
            // openByType's rows.
            d.typeBox->setCurrentIndex(4);
            d.noteMemo->setPlainText(QStringLiteral("two\nlines"));
            d.okButton->click();
        });
        x.page->newChild->trigger();
        QVERIFY(dialog.seen);
        // Adding the typed link is one step, the dialog's "Ok" another.
        QCOMPARE(x.tree().history().count(), steps + 2);

        // Saving and loading into a fresh NotebookSet proves the fields survive the file and are
        // not just held in memory. The message callbacks are ignored.
        x.frame->notebooks().save(TreeId::Links, x.f.folder, [](const QString &) {});
        NotebookSet reloaded;
        reloaded.load(TreeId::Links, x.f.folder, [](const QString &) {});
        const NodeTree &tree = reloaded.tree(TreeId::Links);
        QCOMPARE(tree.topCount(), before + 1);
        const auto *l = tree.root()->child(tree.topCount() - 1)->payloadAs<LinkNode>();
        QCOMPARE(l->name, QStringLiteral("Tools"));
        QCOMPARE(l->url, QStringLiteral("/opt/tools/run"));
        QCOMPARE(l->hotKey, QStringLiteral("Ctrl+Alt+W"));
        QCOMPARE(l->params, QStringLiteral("--fast"));
        QCOMPARE(l->dir, QStringLiteral("/opt/tools"));
        QCOMPARE(l->type, 4);
        QCOMPARE(l->accessDate, QStringLiteral("11.03.26"));
        QCOMPARE(l->note, QStringLiteral("two\nlines"));
    }

    // The other commands and the Insert key make a link of type None; closing the dialog
    // without "Ok" leaves it as made.
    void otherNewLinksShowNone()
    {
        Fixture x;
        QString shownType;
        WhenModal dialog([&shownType](QWidget &w) {
            auto &d = static_cast<LinkDialog &>(w);
            shownType = d.typeBox->currentText();
            d.nameEdit->setText(QStringLiteral("dropped"));
            // Rejecting means the name typed above must not reach the node.
            d.reject();
        });
        x.page->insertAfter->trigger();
        QVERIFY(dialog.seen);
        QCOMPARE(shownType, QStringLiteral("None"));
        // The made link is read as the last top-level child. Its name and date stay empty because
        // the dialog never got "Ok".
        const auto *l = x.tree().root()->child(x.tree().topCount() - 1)->payloadAs<LinkNode>();
        QCOMPARE(l->name, QString());
        QCOMPARE(l->accessDate, QString());

        // Insert in the tree without a focused link: a last top-level link, type None.
        x.tree().setFocusedNode(nullptr);
        const int before = x.tree().topCount();
        shownType.clear();
        WhenModal inserted([&shownType](QWidget &w) {
            shownType = static_cast<LinkDialog &>(w).typeBox->currentText();
            static_cast<LinkDialog &>(w).reject();
        });
        // The key goes to the tree view itself, which must reach the same new-link path as the
        // menu command.
        QTest::keyClick(x.trees->view(TreeId::Links), Qt::Key_Insert);
        QVERIFY(inserted.seen);
        QCOMPARE(x.tree().topCount(), before + 1);
        QCOMPARE(shownType, QStringLiteral("None"));
    }

    // Closed, cancelled or left with Esc, the dialog changes nothing and adds no step.
    void closingWithoutOkChangesNothing_data() { addWaysWithoutOk(); }
    // The rows come from addWaysWithoutOk. closed must end true, so a way that failed to close the
    // dialog fails the test.
    void closingWithoutOkChangesNothing()
    {
        QFETCH(QString, way);
        Fixture x;
        TreeNode *node = x.add(link(1, QStringLiteral("example.org")));
        const int steps = x.tree().history().count();
        bool closed = false;
        WhenModal dialog([&](QWidget &w) {
            auto &d = static_cast<LinkDialog &>(w);
            d.urlEdit->setText(QStringLiteral("changed.example.org"));
            closed = closeWithoutOk(d, way);
        });
        // showProperties returns false when the dialog ends without "Ok". The address typed in the
        // lambda must not reach the node.
        QVERIFY(!x.page->showProperties(node));
        QVERIFY(dialog.seen);
        QVERIFY(closed);
        QCOMPARE(node->payloadAs<LinkNode>()->url, QStringLiteral("example.org"));
        QCOMPARE(x.tree().history().count(), steps);
    }

    // A stored access date that is not a date: the picker shows today and the pad is told.
    void badAccessDateShowsToday()
    {
        Fixture x;
        LinkNode stored = link(1, QStringLiteral("example.org"));
        stored.name = QStringLiteral("Odd");
        // This text does not parse as a real date, so the dialog falls back to today. The pad line
        // must quote the bad text.
        stored.accessDate = QStringLiteral("31.02.26");
        TreeNode *node = x.add(stored);
        // Counts the single warning line the page emits for the bad date.
        QSignalSpy pad(x.page, &LinksPage::padLine);
        QDate shown;
        WhenModal dialog([&shown](QWidget &w) {
            auto &d = static_cast<LinkDialog &>(w);
            shown = d.accessDatePicker->date();
            d.okButton->click();
        });
        QVERIFY(x.page->showProperties(node));
        QCOMPARE(shown, QDate(2026, 3, 11));
        QCOMPARE(pad.count(), 1);
        QVERIFY(pad.first().first().toString().contains(QStringLiteral("31.02.26")));
        // "Ok" writes today's date over the unreadable text.
        QCOMPARE(node->payloadAs<LinkNode>()->accessDate, QStringLiteral("11.03.26"));
    }

    // "Ok" writes the type list's index, -1 for none: a stored type the list has no entry
    // for shows no choice and comes back as -1.
    void typeListWritesItsIndex_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        // Any stored type outside the list's indices 0 to 6 shows no choice and is written back as
        // -1. For example, 7 is one past the last entry and 1000 is far past it.
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 6 << 6;
        QTest::newRow("none chosen") << -1 << -1;
        QTest::newRow("just past the list") << 7 << -1;
        QTest::newRow("far past the list") << 1000 << -1;
        QTest::newRow("negative") << -3 << -1;
    }
    void typeListWritesItsIndex()
    {
        QFETCH(int, stored);
        QFETCH(int, written);
        Fixture x;
        TreeNode *node = x.add(link(stored, QStringLiteral("example.org")));
        // -2 is neither a list index nor -1, so a lambda that never ran fails the compare.
        int shown = -2;
        WhenModal dialog([&shown](QWidget &w) {
            auto &d = static_cast<LinkDialog &>(w);
            shown = d.typeBox->currentIndex();
            d.okButton->click();
        });
        QVERIFY(x.page->showProperties(node));
        QCOMPARE(shown, written);
        QCOMPARE(node->payloadAs<LinkNode>()->type, written);
    }

    void openByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("dir");       // "<tmp>" stands for the test's own folder
        QTest::addColumn<QString>("opened");    // what the opener was given, or empty
        QTest::addColumn<QString>("started");   // "program|arg,arg|folder", or empty
        QTest::addColumn<QString>("message");

        // Rows whose link cannot be opened expect this exact text as the returned message.
        const QString urlEmpty = msgUrlEmpty();
        QTest::newRow("internet") << 1 << "https://example.org/a" << "" << "" << "https://example.org/a" << "" << "";
        QTest::newRow("group opens like internet") << 5 << "www.example.org" << "" << "" << "https://www.example.org" << "" << "";
        QTest::newRow("internet without scheme is https") << 1 << "example.com" << "" << "" << "https://example.com" << "" << "";
        QTest::newRow("internet without url") << 1 << "" << "" << "" << "" << "" << urlEmpty;
        QTest::newRow("folder, windows path") << 2 << "C:\\Work" << "" << "" << "C:\\Work" << "" << "";
        // A relative folder address is joined under the link's folder, giving "<tmp>/sub".
        QTest::newRow("folder under dir") << 2 << "sub" << "" << "<tmp>" << "<tmp>/sub" << "" << "";
        QTest::newRow("folder without url") << 2 << "" << "" << "<tmp>" << "" << "" << urlEmpty;
        // A search link ignores its address and uses its parameters as the expression. The
        // expression is percent-encoded after the engine prefix passed to openLink, so "cheap
        // flights" becomes "cheap%20flights".
        QTest::newRow("search") << 6 << "ignored" << "cheap flights" << "" << "https://find.example/?q=cheap%20flights"
                                << "" << "";
        QTest::newRow("search keeps & in the expression") << 6 << "" << "a&b" << "" << "https://find.example/?q=a%26b"
                                                          << "" << "";
        QTest::newRow("search without expression") << 6 << "x" << "" << "" << "" << "" << msgSearchEmpty();
        // Parameters are split like a command line, so -a "b c" becomes the two arguments "-a" and
        // "b c". The application is started in the link's folder.
        QTest::newRow("application in dir") << 4 << "<tmp>/tool.sh" << "-a \"b c\"" << "<tmp>/sub" << ""
                                            << "<tmp>/tool.sh|-a,b c|<tmp>/sub" << "";
        QTest::newRow("application relative to dir") << 4 << "tool.sh" << "" << "<tmp>" << ""
                                                     << "<tmp>/tool.sh||<tmp>" << "";
        // Without a folder on the link, the working folder is the program folder given as
        // openLink's last argument.
        QTest::newRow("application without dir") << 4 << "<tmp>/tool.sh" << "" << "" << ""
                                                 << "<tmp>/tool.sh||<program>" << "";
        QTest::newRow("file opens as document") << 3 << "<tmp>/notes.txt" << "-x" << "" << "<tmp>/notes.txt" << "" << "";
        QTest::newRow("none opens as file") << 0 << "<tmp>/notes.txt" << "" << "" << "<tmp>/notes.txt" << "" << "";
        QTest::newRow("no type chosen") << -1 << "" << "" << "" << "" << "" << urlEmpty;
        // An unknown type opens nothing, starts nothing and returns an empty message.
        QTest::newRow("unknown type") << 7 << "https://example.org" << "" << "" << "" << "" << "";
    }
    void openByType()
    {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, params);
        QFETCH(QString, dir);
        QFETCH(QString, opened);
        QFETCH(QString, started);
        QFETCH(QString, message);

        // The temporary folder holds program/, sub/, an executable tool.sh and an empty notes.txt,
        // so every path used in the rows exists.
        QTemporaryDir tmp;
        const QString program = QDir(tmp.path()).filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("sub")));
        QFile tool(tmp.filePath(QStringLiteral("tool.sh")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\n");
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        QFile notes(tmp.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // Replaces the markers in both the inputs and the expected values, so they point at the
        // same real paths.
        const auto place = [&](QString text) {
            return text.replace(QStringLiteral("<tmp>"), tmp.path()).replace(QStringLiteral("<program>"), program);
        };

        // The same request once more on a desktop that refuses it: the message names what
        // could not be opened or started.
        for (const bool accepts : {true, false}) {
            // A fresh shell on each pass keeps opened and started limited to this one call.
            RecordingShell shell;
            shell.accepts = accepts;
            const QString cwd = QDir::currentPath();
            const QString said = openLink(shell, link(type, place(url), params, place(dir)),
                                          QStringLiteral("https://find.example/?q="), program);
            // This is what the shell was asked for: the opener's argument, or the program part of
            // the started text.
            const QString asked = !opened.isEmpty() ? place(opened) : place(started).section(QLatin1Char('|'), 0, 0);
            // When the shell accepts, when a message is expected before anything is asked, or when
            // nothing was asked, the result must match the message exactly. A refusal only has to
            // name what it asked for.
            if (accepts || !message.isEmpty() || asked.isEmpty())
                QCOMPARE(said, message);
            else
                QVERIFY2(said.contains(asked), qPrintable(said));
            QCOMPARE(shell.opened, opened.isEmpty() ? QStringList() : QStringList{place(opened)});
            QStringList starts;
            for (const RecordingShell::Start &s : shell.started)
                starts << s.program + QLatin1Char('|') + s.arguments.join(QLatin1Char(',')) + QLatin1Char('|')
                              + s.workingDirectory;
            QCOMPARE(starts, started.isEmpty() ? QStringList() : QStringList{place(started)});
            // Starting an application in a folder must not change the test process's own current
            // folder.
            QCOMPARE(QDir::currentPath(), cwd);
        }
    }

    // F9 and a double-click open the first selected link, without changing it; with nothing
    // selected they say so.
    void openFromMenuAndTree()
    {
        Fixture x;
        // Search links opened through the page build their address from this engine prefix.
        x.frame->settings().sEngine = QStringLiteral("https://find.example/?q=");
        x.tree().clearSelection();
        x.page->open->trigger();
        // Emitting the signal directly stands for the double-click path into the page.
        emit x.trees->view(TreeId::Links)->openLinkRequested(&x.tree());
        // Each of the two attempts with nothing selected says so exactly once.
        QCOMPARE(x.f.prompter.informs, QStringList({msgNoNodeSelected(), msgNoNodeSelected()}));

        LinkNode search = link(6, QString(), QStringLiteral("weather"));
        TreeNode *node = x.add(search);
        x.tree().setSelected(node, true);
        const int steps = x.tree().history().count();
        x.page->open->trigger();
        QCOMPARE(x.shell.opened, QStringList({"https://find.example/?q=weather"}));
        // Opening a link leaves its access date empty and adds no history step.
        QCOMPARE(node->payloadAs<LinkNode>()->accessDate, QString());
        QCOMPARE(x.tree().history().count(), steps);

        // A desktop that cannot open it: the box names the address.
        x.shell.accepts = false;
        x.f.prompter.informs.clear();
        // On refusal the prompter gets one message, and it must contain the address that was
        // tried.
        emit x.trees->view(TreeId::Links)->openLinkRequested(&x.tree());
        QCOMPARE(x.f.prompter.informs.size(), 1);
        QVERIFY2(x.f.prompter.informs[0].contains(QStringLiteral("https://find.example/?q=weather")),
                 qPrintable(x.f.prompter.informs[0]));
    }
};

// Runs every private slot as a test. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestLinksPage)
#include "tst_linkspage.moc"
