/*
 * Tests how notebook hotkeys are collected and answered. A fixture builds links, contacts and
 * phrases in a NotebookSet, some sharing one combination, some with non-canonical or invalid
 * hotkey text. notebookHotkeys must list each valid combination once. answerHotkey gets recording
 * fakes for the shell, clipboard and prompter and returns how many nodes answered a press; the
 * tests check that count and what each fake recorded.
 */
#include "fakes.h"
#include "platformfakes.h"

#include "notebooks/contactnode.h"
#include "notebooks/hotkeyanswers.h"
#include "notebooks/linknode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "notebooks/phrasenode.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Focuses the given parent in the tree, then adds a node with one argument under a parent and
// another at the top level. The node is expected to carry a payload of the asked type, which is
// dereferenced without a check.
template<typename Payload>
Payload &addNode(NotebookSet &set, TreeId id, TreeNode *parent = nullptr)
{
    NodeTree &tree = set.tree(id);
    tree.setFocusedNode(parent);
    TreeNode *node = AddNodeTo(tree, parent ? 3 : 0);
    return *node->payloadAs<Payload>();
}

// Links, contacts and phrases with hotkeys: the same combination in all three notebooks, a
// stored text that is not canonical, and texts that are not hotkeys.
struct Notebooks
{
    Notebooks()
    {
        LinkNode &link = addNode<LinkNode>(set, TreeId::Links);
        link.hotKey = QStringLiteral("Ctrl+Alt+W");
        link.url = QStringLiteral("https://example.org/weather");
        link.params = QStringLiteral("ignored for a web page");
        // Goes under the first top-level link, with a hotkey text that differs only in case; the
        // tests expect it never to open, since shell.opened holds only the other link's URL.
        LinkNode &lowerCase = addNode<LinkNode>(set, TreeId::Links, set.tree(TreeId::Links).root()->children()[0].get());
        lowerCase.hotKey = QStringLiteral("ctrl+alt+w");
        lowerCase.url = QStringLiteral("https://example.org/never");
        // Modifiers without a key, and an unknown modifier: neither may be registered nor
        // answered.
        addNode<LinkNode>(set, TreeId::Links).hotKey = QStringLiteral("Ctrl+Shift");
        addNode<LinkNode>(set, TreeId::Links).hotKey = QStringLiteral("Hyper+K");
        // A contact with the shared combination and no e-mail address, so answering it must report
        // the missing address instead of opening anything.
        ContactNode &noMail = addNode<ContactNode>(set, TreeId::Contacts);
        noMail.hotKey = QStringLiteral("Ctrl+Alt+W");
        ContactNode &anna = addNode<ContactNode>(set, TreeId::Contacts);
        anna.hotKey = QStringLiteral("F9");
        // The blank inside the address must come out percent-encoded in the mailto URL.
        anna.eMail = QStringLiteral("anna maria@example.org");
        PhraseNode &phrase = addNode<PhraseNode>(set, TreeId::Phrases);
        phrase.hotKey = QStringLiteral("Ctrl+Alt+W");
        // Non-ASCII text, to show that the phrase reaches the clipboard unchanged.
        phrase.phrase = QStringLiteral("Kind regards, Пётр");
    }
    NotebookSet set;
};

} // namespace

class TestHotkeyAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Every valid text, links then contacts then phrases, each combination once.
    void whatIsRegistered()
    {
        Notebooks n;
        // Three nodes share Ctrl+Alt+W and it appears once; the invalid texts add nothing; F9 from
        // the contact comes after it because links come first.
        const std::vector<QKeyCombination> expected{QKeyCombination(Qt::CTRL | Qt::ALT | Qt::Key_W),
                                                    QKeyCombination(Qt::Key_F9)};
        QCOMPARE(notebookHotkeys(n.set), expected);
    }

    // One press acts in all three notebooks, by exact text; the contact without an address
    // says so.
    void onePressActsEverywhere()
    {
        Notebooks n;
        RecordingShell shell;
        RecordingClipboard clipboard;
        // The clipboard starts with other text, so the final check proves that the phrase replaced
        // it.
        clipboard.setText(QStringLiteral("something copied"));
        RecordingPrompter prompter;
        // The count is 3: the link, the contact that could only report its missing address, and
        // the phrase; the lower-case link does not count.
        QCOMPARE(answerHotkey(n.set, Qt::CTRL | Qt::ALT | Qt::Key_W, shell, clipboard, prompter), 3);
        QCOMPARE(shell.opened, QStringList{"https://example.org/weather"});
        QCOMPARE(prompter.informs, QStringList{"Sorry! Can not email: email address is empty."});
        QCOMPARE(clipboard.text(), QStringLiteral("Kind regards, Пётр"));

        QCOMPARE(answerHotkey(n.set, Qt::Key_F9, shell, clipboard, prompter), 1);
        QCOMPARE(shell.opened.last(), QStringLiteral("mailto:anna%20maria@example.org"));
        // Ctrl+W without Alt matches no node, so nothing acts and the count is 0.
        QCOMPARE(answerHotkey(n.set, Qt::CTRL | Qt::Key_W, shell, clipboard, prompter), 0);
    }

    // A phrase leaves a clipboard that holds no text (a picture) as it is.
    void pictureOnTheClipboardStays()
    {
        Notebooks n;
        RecordingShell shell;
        RecordingClipboard clipboard;
        // The clipboard takes this object by pointer; it holds only data of the image/png type and
        // no text.
        auto *picture = new QMimeData;
        picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
        clipboard.setMimeData(picture);
        RecordingPrompter prompter;
        answerHotkey(n.set, Qt::CTRL | Qt::ALT | Qt::Key_W, shell, clipboard, prompter);
        // After the press the clipboard must still hold no text and keep the image data, so the
        // phrase did not overwrite it.
        QVERIFY(!clipboard.hasText());
        QVERIFY(clipboard.mimeData()->hasFormat(QStringLiteral("image/png")));
    }

    // A link whose URL names a program starts it with its Params, in its Dir.
    void linkToAProgram()
    {
        NotebookSet set;
        LinkNode &link = addNode<LinkNode>(set, TreeId::Links);
        // The "Num" part of the text shows up as the keypad modifier in the combination pressed
        // below.
        link.hotKey = QStringLiteral("Alt+Num 7");
        link.url = QStringLiteral("/bin/sh");
        // The quoted part must come out as one argument with its quotes removed, as the check on
        // the arguments shows.
        link.params = QStringLiteral("-c \"echo hi\"");
        link.dir = QStringLiteral("/tmp");
        RecordingShell shell;
        RecordingClipboard clipboard;
        RecordingPrompter prompter;
        QCOMPARE(answerHotkey(set, QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_7), shell, clipboard, prompter), 1);
        QCOMPARE(shell.started.size(), 1);
        QCOMPARE(shell.started[0].arguments, (QStringList{"-c", "echo hi"}));
        QCOMPARE(shell.started[0].workingDirectory, QStringLiteral("/tmp"));
    }

    // A hotkey opens a link as F9 does: a relative URL under the link's Dir, a web address
    // without a scheme as https, a search with the search prefix, an empty URL said.
    void linkOpensAsF9Does_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("opened"); // "<dir>" stands for the link's Dir
        QTest::addColumn<QString>("told");
        // Each row gives the link's type number, its URL and Params, the single address expected
        // to be opened, and the message expected to be shown; an empty string means nothing at
        // all.
        QTest::newRow("file under Dir") << 3 << "doc.txt" << "" << "<dir>/doc.txt" << "";
        QTest::newRow("internet without scheme") << 1 << "example.com" << "" << "https://example.com" << "";
        QTest::newRow("group with www") << 5 << "www.example.com" << "" << "https://www.example.com" << "";
        QTest::newRow("internet with scheme") << 1 << "http://example.org/a" << "" << "http://example.org/a" << "";
        // The Params are appended to the search prefix passed to answerHotkey, with the blanks and
        // the ampersand percent-encoded.
        QTest::newRow("search") << 6 << "" << "red & blue" << "https://find.example/?q=red%20%26%20blue" << "";
        // An empty URL opens nothing and tells the user instead, yet the press still counts as one
        // answer.
        QTest::newRow("empty url") << 1 << "" << "" << "" << "Sorry! URL is empty.";
    }
    void linkOpensAsF9Does()
    {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, params);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        // The temporary folder holds a real doc.txt, so the relative URL in the first row resolves
        // to a file that exists.
        QTemporaryDir dir;
        QFile(dir.filePath(QStringLiteral("doc.txt"))).open(QIODevice::WriteOnly);
        NotebookSet set;
        LinkNode &link = addNode<LinkNode>(set, TreeId::Links);
        link.hotKey = QStringLiteral("Ctrl+Alt+D");
        link.type = type;
        link.url = url;
        link.params = params;
        link.dir = dir.path();
        RecordingShell shell;
        RecordingClipboard clipboard;
        RecordingPrompter prompter;
        // The two extra arguments are the search prefix that the search row expects and a second
        // path.
        QCOMPARE(answerHotkey(set, Qt::CTRL | Qt::ALT | Qt::Key_D, shell, clipboard, prompter,
                              QStringLiteral("https://find.example/?q="), QStringLiteral("/nowhere/")), 1);
        // The placeholder is replaced by the temporary folder's path, which is only known at run
        // time.
        opened.replace(QStringLiteral("<dir>"), dir.path());
        QCOMPARE(shell.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(prompter.informs, told.isEmpty() ? QStringList() : QStringList{told});
    }
};

QTEST_MAIN(TestHotkeyAnswers)
#include "tst_hotkeyanswers.moc"
