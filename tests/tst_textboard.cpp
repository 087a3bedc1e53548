/*
 * Qt Test cases for the Textboard widget: the setup of its editor, the order of its menu, typing
 * and editing from the keyboard, mail generation and printing to a PDF when no printer exists.
 * Each test builds its own Textboard. Commands are reached by finding QAction children by object
 * name and triggering them, so the tests depend on those names. The email test plugs a
 * RecordingShell in through setShell to capture what would be opened, and the print test points
 * the PDF folder at a temporary directory and watches printedToFile.
 */
#include "platformfakes.h"
#include "ui/textboard.h"

#include <QAction>
#include <QMenu>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QVBoxLayout>

namespace {

// Looks up a command by object name anywhere among the board's descendants; findChild returns null
// when no object has that name.
QAction *action(Textboard &board, const char *name)
{
    return board.findChild<QAction *>(QLatin1String(name));
}

} // namespace

class TestTextboard : public QObject
{
    Q_OBJECT

private slots:
    void editor()
    {
        Textboard board;
        QTextEdit *memo = board.findChild<QTextEdit *>(QStringLiteral("Memo1"));
        QVERIFY(memo);
        QCOMPARE(memo, board.editor());
        QCOMPARE(board.document(), memo->document());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->font().pixelSize(), 13);
        // A Qt document always holds at least one block, even when it is empty, so a fresh board
        // shows a count of 1 here.
        QCOMPARE(board.document()->blockCount(), 1);
        QVERIFY(board.document()->isEmpty());
    }

    // The "Textboard" menu: its commands in order, with the separators.
    void menu()
    {
        Textboard board;
        QMenu menu;
        board.fillMenu(&menu);
        QStringList entries;
        // Separators become "-" and other entries "objectName=text", so one comparison checks the
        // order, the names and the labels together.
        for (const QAction *a : menu.actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
        QCOMPARE(entries, QStringList({
            "extboardUndo_mp=Textboard Undo", "-", "extboardCut_mp=Textboard Cut", "extboardCopy_mp=Textboard Copy",
            "extboardPaste_mp=Textboard Paste", "extboardDelete_mp=Textboard Delete", "extboardClear_mp=Textboard Clear",
            "-", "extboardPrint_mp=Textboard Print",
            "GenerateEmailFromTextboard_mp=Generate Email From Textboard", "-", "mOpenDayLog=Open Day Log..."}));
    }

    // Typing, Ctrl+B for what follows, Delete of a selection, Clear and its undo. Ctrl+B is
    // the textboard's while it has the focus, although the window has a command on it too.
    void typingAndCommands()
    {
        // The window's own Ctrl+B command uses the default window-wide shortcut context; the spy
        // later shows the keystroke went to the focused editor instead.
        QWidget window;
        QAction windowCommand(&window);
        windowCommand.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
        window.addAction(&windowCommand);
        QSignalSpy windowCommandRan(&windowCommand, &QAction::triggered);
        auto *layout = new QVBoxLayout(&window);
        auto *boardInWindow = new Textboard;
        layout->addWidget(boardInWindow);
        Textboard &board = *boardInWindow;
        window.show();
        // Key clicks and shortcut resolution need an active window with real focus, so the test
        // waits for activation before typing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTextEdit *memo = board.editor();
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("plain "));
        QTest::keyClick(memo, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral("bold"));
        QCOMPARE(board.document()->toPlainText(), QStringLiteral("plain bold"));
        QStringList runs;
        // Fragments split wherever the character format changes, so "plain " and "bold" come out
        // as two runs in the first block.
        for (auto it = board.document()->begin().begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            runs << f.text() + (f.charFormat().fontWeight() >= QFont::Bold ? "|b" : "|-");
        }
        QCOMPARE(runs, QStringList({"plain |-", "bold|b"}));
        QVERIFY(board.findChild<QAction *>(QStringLiteral("TextboardBold"))->isChecked());
        QCOMPARE(windowCommandRan.size(), 0);

        // With no selection, Delete starts out disabled.
        QVERIFY(!action(board, "extboardDelete_mp")->isEnabled());
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(0);
        // The selection covers positions 0 to 6, which is the six characters of "plain ", so
        // deleting it leaves "bold".
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        action(board, "extboardDelete_mp")->trigger();
        QCOMPARE(board.document()->toPlainText(), QStringLiteral("bold"));

        // Clear asks nothing, and Undo brings the text back.
        action(board, "extboardClear_mp")->trigger();
        QVERIFY(board.document()->isEmpty());
        QVERIFY(action(board, "extboardUndo_mp")->isEnabled());
        action(board, "extboardUndo_mp")->trigger();
        QCOMPARE(board.document()->toPlainText(), QStringLiteral("bold"));
    }

    // The mail program gets the text line by line, each line ended by a carriage return.
    void generateEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("target");
        // Each line ends with an encoded carriage return (%0D) in place of the newline, so "a\nb"
        // gives "a%0Db%0D".
        QTest::newRow("two lines") << "a\nb" << "mailto:?body=a%0Db%0D";
        // Empty text still counts as one empty line, so the body is a lone %0D.
        QTest::newRow("empty") << "" << "mailto:?body=%0D";
        // The space, & and ? are percent-encoded, and Я appears as its two UTF-8 bytes.
        QTest::newRow("signs and Cyrillic") << "1 & 2?\nЯ" << "mailto:?body=1%20%26%202%3F%0D%D0%AF%0D";
    }
    void generateEmail()
    {
        QFETCH(QString, text);
        QFETCH(QString, target);
        RecordingShell shell;
        Textboard board;
        board.setShell(&shell);
        board.document()->setPlainText(text);
        action(board, "GenerateEmailFromTextboard_mp")->trigger();
        QCOMPARE(shell.opened, QStringList{target});
    }

    // Without a default printer the text goes into Textboard.pdf, and the owner is told.
    void printWithoutPrinter()
    {
        // Skips on machines that have a default printer, because triggering Print there would send
        // a real job.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this system has a default printer; the test would print on it");
        QTemporaryDir dir;
        Textboard board;
        board.setPdfFolder(dir.path());
        board.document()->setPlainText(QStringLiteral("print me"));
        QSignalSpy printed(&board, &Textboard::printedToFile);
        action(board, "extboardPrint_mp")->trigger();
        const QString path = dir.filePath(QStringLiteral("Textboard.pdf"));
        QCOMPARE(printed.size(), 1);
        // The signal carries the path with native separators, so the expected path is converted
        // the same way.
        QCOMPARE(printed.first().first().toString(), QDir::toNativeSeparators(path));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The document's title, as the PDF writer stores it: UTF-16 with a byte order mark.
        QByteArray title("/Title (\xFE\xFF");
        // Ranging over a QByteArray leaves out the terminator, so each of the nine letters is
        // preceded by a zero byte, giving big-endian UTF-16 after the FE FF mark.
        for (const char c : QByteArrayLiteral("Textboard"))
            title.append('\0').append(c);
        QVERIFY(bytes.contains(title));
    }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestTextboard)
#include "tst_textboard.moc"
