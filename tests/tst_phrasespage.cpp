// The phrases notebook's page: the menu, the phrase dialog and what "Ok" stores, the
// selected phrases joined onto the clipboard or into a new e-mail, and saving at once.

#include "modalwindow.h"
#include "notebookpagefixture.h"
#include "platformfakes.h"

#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "notebooks/phraseactions.h"
#include "notebooks/phrasenode.h"
#include "ui/phrasespage.h"
#include "ui/treeview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

struct PageFixture : NotebookPageFixture
{
    // The page is built from members of the base fixture (frame, view, shell, clipboard, prompter,
    // owner), which are constructed before it, so it can hold their addresses; it lives exactly as
    // long as the fixture.
    PageFixture() : NotebookPageFixture(TreeId::Phrases), page(frame, &view, &shell, &clipboard, f.prompter, &owner) {}
    // A phrase with the given text, top-level or the last child of parent.
    TreeNode *add(const QString &text, TreeNode *parent = nullptr, qint32 type = 0)
    {
        // The parent gets the focus so that AddNodeTo places the new node under it, and the focus
        // is cleared afterwards so that a later add without a parent starts from a tree with no
        // focused node.
        tree().setFocusedNode(parent);
        TreeNode *node = AddNodeTo(tree(), parent ? 3 : 0);
        auto phrase = std::make_unique<PhraseNode>();
        // The name is only the first eight characters of the text, so "never selected" is named
        // "never se"; the whole text goes into the phrase. The type is stored as given, so the
        // data rows can plant 7 or -1.
        phrase->name = text.left(8);
        phrase->phrase = text;
        phrase->type = type;
        setNodePayload(tree(), node, std::move(phrase));
        tree().setFocusedNode(nullptr);
        return node;
    }
    // Reads the phrase payload behind a tree node; the tests use it on nodes made by add or loaded
    // from the phrases file.
    static PhraseNode &of(TreeNode *node) { return payloadOf<PhraseNode>(node); }
    PhrasesPage page;
};

} // namespace

class TestPhrasesPage : public QObject
{
    Q_OBJECT

private slots:
    void menuHasTheItemsInOrder();
    void newPhraseFilledAndSavedSurvivesReload();
    void storedTypeShownAndStored_data();
    void storedTypeShownAndStored();
    void nodeDeletedWhileItsDialogIsOpenStaysDeleted();
    // The "way" column comes from the shared addWaysWithoutOk helper and is read back by
    // closingWithoutOkChangesNothing.
    void closingWithoutOkChangesNothing_data() { addWaysWithoutOk(); }
    void closingWithoutOkChangesNothing();
    void selectedPhrasesJoinOntoTheClipboard_data();
    void selectedPhrasesJoinOntoTheClipboard();
    void emailBodyIsTheEncodedJoinedPhrases_data();
    void emailBodyIsTheEncodedJoinedPhrases();
    void savePhrasesWritesAtOnceOrSaysWhy();
};

void TestPhrasesPage::menuHasTheItemsInOrder()
{
    PageFixture p;
    QMenu menu;
    p.page.fillMenu(&menu);
    QStringList items;
    // Separators are recorded as "-" so the comparison checks the grouping of the items as well as
    // their order.
    for (QAction *action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"New Root Phrase", "New Child Phrase", "Insert Phrase Before", "Insert Phrase After",
                                 "-", "Cut Phrase", "Copy Phrase", "Paste Phrase", "Delete Phrase", "-",
                                 "Put Phrases To Clipboard", "Generate Email From Phrases", "Save Phrases"}));
}

void TestPhrasesPage::newPhraseFilledAndSavedSurvivesReload()
{
    PageFixture p;
    QString shownType;
    bool nameFocused = false;
    WhenModal dialog([&](QWidget &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Phrase"));
        shownType = child<QComboBox>(d, "TypeBox")->currentText();
        nameFocused = d.focusWidget() == child<QLineEdit>(d, "NameEdit");
        child<QLineEdit>(d, "NameEdit")->setText(QStringLiteral("Greeting"));
        child<QPlainTextEdit>(d, "PhraseMemo")->setPlainText(QStringLiteral("Dear colleagues,\nthank you & bye"));
        child<QLineEdit>(d, "HotKeyEdit")->setText(QStringLiteral("Ctrl+Alt+G"));
        child<QComboBox>(d, "TypeBox")->setCurrentIndex(2);
        child<QPlainTextEdit>(d, "NoteMemo")->setPlainText(QStringLiteral("for the team"));
        child<QAbstractButton>(d, "OkBtn")->click();
    });
    // Triggering blocks until the dialog closes; WhenModal fills the fields meanwhile and presses
    // Ok. After one new phrase confirmed with Ok, the test expects two steps in the history.
    p.page.nodes.newRoot->trigger();
    QVERIFY(dialog.seen);
    QCOMPARE(shownType, QStringLiteral("Phrase"));
    QVERIFY(nameFocused);
    QCOMPARE(p.tree().history().count(), 2);

    // "Save Phrases" writes the file; a fresh set reads the same phrase.
    p.page.save->trigger();
    QCOMPARE(p.f.prompter.errors, QStringList());
    // A separate set reading the same folder proves that the phrase reached the file, not just the
    // tree in memory.
    NotebookSet again;
    again.load(TreeId::Phrases, p.f.folder, {});
    QCOMPARE(again.tree(TreeId::Phrases).topCount(), 1);
    const PhraseNode &phrase = PageFixture::of(again.tree(TreeId::Phrases).root()->child(0));
    QCOMPARE(phrase.name, QStringLiteral("Greeting"));
    QCOMPARE(phrase.phrase, QStringLiteral("Dear colleagues,\nthank you & bye"));
    QCOMPARE(phrase.hotKey, QStringLiteral("Ctrl+Alt+G"));
    QCOMPARE(phrase.type, 2);
    QCOMPARE(phrase.note, QStringLiteral("for the team"));
}

void TestPhrasesPage::storedTypeShownAndStored_data()
{
    // Types 0 to 2 are shown by their names; an unknown stored 7 and an unset -1 both show
    // "Phrase" and, after Ok, are stored back as 0.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("confirmed");
    QTest::newRow("phrase") << 0 << "Phrase" << 0;
    QTest::newRow("group") << 1 << "Group" << 1;
    QTest::newRow("element") << 2 << "Element" << 2;
    QTest::newRow("unknown 7") << 7 << "Phrase" << 0;
    QTest::newRow("none chosen") << -1 << "Phrase" << 0;
}

void TestPhrasesPage::storedTypeShownAndStored()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(int, confirmed);
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("text"), nullptr, stored);
    QString type;
    WhenModal dialog([&](QWidget &d) {
        type = child<QComboBox>(d, "TypeBox")->currentText();
        child<QAbstractButton>(d, "OkBtn")->click();
    });
    // PhraseProps returns true when the dialog ends with Ok; the test of closing without Ok
    // expects false.
    QVERIFY(p.page.PhraseProps(node));
    QVERIFY(dialog.seen);
    QCOMPARE(type, shown);
    QCOMPARE(PageFixture::of(node).type, confirmed);
}

// The dialog is modal, but the node can still leave the tree meanwhile (a hotkey, an undo
// from elsewhere): "Ok" then stores nothing, and the deletion stays one step of the history.
void TestPhrasesPage::nodeDeletedWhileItsDialogIsOpenStaysDeleted()
{
    PageFixture p;
    TreeNode *kept = p.add(QStringLiteral("kept"));
    TreeNode *node = p.add(QStringLiteral("to go"));
    // Counted after both adds, so the only step expected from here on is the deletion.
    const int steps = p.tree().history().count();
    WhenModal dialog([&](QWidget &d) {
        // Only the node under edit is selected, so DelNode removes it and leaves "kept" in place.
        p.tree().clearSelection();
        p.tree().setSelected(node, true);
        DelNode(p.tree());
        // Text typed after the deletion must reach no node: "kept" keeps its own phrase, and no
        // step besides the deletion is added.
        child<QPlainTextEdit>(d, "PhraseMemo")->setPlainText(QStringLiteral("typed after the deletion"));
        child<QAbstractButton>(d, "OkBtn")->click();
    });
    // Ok still makes PhraseProps return true even though its node has already left the tree.
    QVERIFY(p.page.PhraseProps(node));
    QVERIFY(dialog.seen);
    QCOMPARE(p.tree().topCount(), 1);
    QCOMPARE(p.tree().root()->child(0), kept);
    QCOMPARE(PageFixture::of(kept).phrase, QStringLiteral("kept"));
    QCOMPARE(p.tree().history().count(), steps + 1);
    QCOMPARE(p.f.prompter.errors, QStringList());
}

// Closed, cancelled or left with Esc, the dialog changes nothing and adds no step.
void TestPhrasesPage::closingWithoutOkChangesNothing()
{
    QFETCH(QString, way);
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("kept text"));
    const int steps = p.tree().history().count();
    bool closed = false;
    WhenModal dialog([&](QWidget &d) {
        child<QPlainTextEdit>(d, "PhraseMemo")->setPlainText(QStringLiteral("typed, then dropped"));
        closed = closeWithoutOk(d, way);
    });
    // Without Ok, PhraseProps returns false, the phrase keeps its text and the history keeps its
    // length.
    QVERIFY(!p.page.PhraseProps(node));
    QVERIFY(dialog.seen);
    QVERIFY(closed);
    QCOMPARE(PageFixture::of(node).phrase, QStringLiteral("kept text"));
    QCOMPARE(p.tree().history().count(), steps);
}

void TestPhrasesPage::selectedPhrasesJoinOntoTheClipboard_data()
{
    // Tree: Hello, World (with the child Inner, collapsed), Empty group (no phrase).
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("two in tree order") << QStringList{"World", "Hello"} << " Hello World";
    QTest::newRow("parent and collapsed child") << QStringList{"Inner", "World"} << " World Inner";
    QTest::newRow("a group adds its own blank") << QStringList{"Hello", ""} << " Hello ";
    // With nothing selected the clipboard is left as it was, and its change counter does not move.
    QTest::newRow("nothing selected") << QStringList{} << "kept";
}

void TestPhrasesPage::selectedPhrasesJoinOntoTheClipboard()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, clipboard);
    PageFixture p;
    TreeNode *hello = p.add(QStringLiteral("Hello"));
    TreeNode *world = p.add(QStringLiteral("World"));
    TreeNode *inner = p.add(QStringLiteral("Inner"), world);
    TreeNode *group = p.add(QString(), nullptr, 1);
    p.tree().setExpanded(world, false);
    // Maps the names used in the data rows to the nodes; the empty name stands for the group.
    const QHash<QString, TreeNode *> byText{{"Hello", hello}, {"World", world}, {"Inner", inner}, {"", group}};
    for (const QString &text : selected)
        p.tree().setSelected(byText.value(text), true);
    // The clipboard is filled beforehand so that the empty-selection row can show it untouched;
    // changes are counted from this point on.
    p.clipboard.setText(QStringLiteral("kept"));
    const int changes = p.clipboard.changes;

    p.page.toClipboard->trigger();
    QCOMPARE(p.clipboard.text(), clipboard);
    QCOMPARE(p.clipboard.changes, changes + (selected.isEmpty() ? 0 : 1));
}

void TestPhrasesPage::emailBodyIsTheEncodedJoinedPhrases_data()
{
    // The joined text is percent-encoded, so &, =, @, ? and # in a phrase cannot add mailto
    // parameters, and a line break is sent as %0D%0A. The subject is always "%20", and an empty
    // selection gives an empty body.
    QTest::addColumn<QStringList>("phrases"); // all selected
    QTest::addColumn<QString>("target");
    QTest::newRow("two words") << QStringList{"Hello", "World"} << "mailto:?subject=%20&body=%20Hello%20World";
    QTest::newRow("a phrase cannot add parameters")
        << QStringList{"a&cc=x@y.z?b#c"} << "mailto:?subject=%20&body=%20a%26cc%3Dx%40y.z%3Fb%23c";
    QTest::newRow("line breaks as CR LF") << QStringList{"one\ntwo"} << "mailto:?subject=%20&body=%20one%0D%0Atwo";
    QTest::newRow("nothing selected") << QStringList{} << "mailto:?subject=%20&body=";
}

void TestPhrasesPage::emailBodyIsTheEncodedJoinedPhrases()
{
    QFETCH(QStringList, phrases);
    QFETCH(QString, target);
    PageFixture p;
    // An unselected phrase comes first, so the body can be seen to hold only the selected ones.
    p.add(QStringLiteral("never selected"));
    for (const QString &text : phrases)
        p.tree().setSelected(p.add(text), true);
    p.page.toEmail->trigger();
    QCOMPARE(p.shell.opened, QStringList{target});
}

void TestPhrasesPage::savePhrasesWritesAtOnceOrSaysWhy()
{
    PageFixture p;
    p.add(QStringLiteral("Hello"));
    // A folder where the file should be: the save fails and says so, the tree stays.
    const QString path = NotebookSet::filePath(p.f.folder, TreeId::Phrases);
    // A folder at the file's own path makes the write fail: one error reaches the prompter, the
    // tree keeps its phrase and the override cursor is removed again.
    QVERIFY(QDir().mkpath(path));
    p.page.save->trigger();
    QCOMPARE(p.f.prompter.errors.size(), 1);
    QCOMPARE(p.tree().topCount(), 1);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // the hourglass is gone again

    QVERIFY(QDir(path).removeRecursively());
    // With the folder gone, the same action writes a plain file and adds no second error.
    p.page.save->trigger();
    QCOMPARE(p.f.prompter.errors.size(), 1);
    QVERIFY(QFileInfo(path).isFile());
}

// QTEST_MAIN provides a full application object, which the widgets, menus and dialogs of these
// tests need.
QTEST_MAIN(TestPhrasesPage)
#include "tst_phrasespage.moc"
