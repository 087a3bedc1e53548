// The contacts notebook's page: the menu, the contact dialog and what "Ok" stores, the days
// and their pickers, e-mail and web page of the first selected contact, and the printed list.

#include "modalwindow.h"
#include "notebookpagefixture.h"
#include "platformfakes.h"

#include "notebooks/contactactions.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookset.h"
#include "store/dmydate.h"
#include "ui/contactspage.h"
#include "ui/treeview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Builds a ContactsPage over the Contacts tree of the inherited fixture. `page` is declared in
// this struct, so it is built after the base, and the frame, view, clock, shell, clipboard,
// prompter and owner it is handed already exist.
struct PageFixture : NotebookPageFixture
{
    PageFixture()
        : NotebookPageFixture(TreeId::Contacts), page(frame, &view, f.clock, &shell, &clipboard, f.prompter, &owner)
    {
    }
    // Adds one contact and returns its node. Tests rely on successive calls putting their nodes in
    // tree order, first call first, and read `shell.opened` or `prompter.informs` afterwards.
    // Inside this function, `page` is the parameter that becomes the web page, not the
    // ContactsPage member.
    TreeNode *add(const QString &official, const QString &email = {}, const QString &page = {})
    {
        // The node gets its contact in a second step: setNodePayload swaps in the filled
        // ContactNode, and moving from `contact` leaves the local empty.
        TreeNode *node = AddNodeTo(tree(), 0);
        auto contact = std::make_unique<ContactNode>();
        contact->official = official;
        contact->eMail = email;
        contact->webPage = page;
        setNodePayload(tree(), node, std::move(contact));
        return node;
    }
    // Static so it can read nodes of any tree, including the tree reloaded from disk in the save
    // test, not only this fixture's.
    static ContactNode &of(TreeNode *node) { return payloadOf<ContactNode>(node); }
    ContactsPage page;
};

// Looks the button up by its object name, so a renamed button in the dialog breaks the tests here
// rather than silently skipping a step.
void click(QWidget &dialog, const char *name)
{
    child<QAbstractButton>(dialog, name)->click();
}

} // namespace

class TestContactsPage : public QObject
{
    Q_OBJECT

private slots:
    void menuHasTheItemsInOrder();
    void newContactFilledAndSavedSurvivesReload();
    void dialogClosedWithoutOkChangesNothing_data();
    void dialogClosedWithoutOkChangesNothing();
    void storedDaysSetThePickers_data();
    void storedDaysSetThePickers();
    void clearedBirthdayIsStoredEmpty();
    void typedDaysLandOrAreRefused_data();
    void typedDaysLandOrAreRefused();
    void emailGoesToTheFirstSelectedContact_data();
    void emailGoesToTheFirstSelectedContact();
    void f11OnTheTreeWritesToTheContact();
    void webPageOfTheFirstSelectedContact();
    void pageThatNamesAProgramIsNotStarted_data();
    void pageThatNamesAProgramIsNotStarted();
    void printWithoutPrinterWritesThePdf();
};

// Separators are collected as "-", so the expected list also pins where the two separators fall
// between the groups of actions.
void TestContactsPage::menuHasTheItemsInOrder()
{
    PageFixture p;
    QMenu menu;
    p.page.fillMenu(&menu);
    QStringList items;
    for (QAction *action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"New Root Contact", "New Child Contact", "Insert Before Contact",
                                 "Insert After Contact", "-", "Cut Contact", "Copy Contact", "Paste Contact",
                                 "Delete Contact", "-", "Email To Contact/s", "Print Contacts"}));
    // F11 with a window-wide context is what lets the key pressed on the tree view reach the
    // e-mail action in f11OnTheTreeWritesToTheContact.
    QCOMPARE(p.page.emailTo->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(p.page.emailTo->shortcutContext(), Qt::WindowShortcut);
}

// The callback runs against the dialog while it is open and records what it showed. The checks
// after trigger() then read those values, because a QCOMPARE failing inside the callback would
// only leave the callback.
void TestContactsPage::newContactFilledAndSavedSurvivesReload()
{
    PageFixture p;
    const QDate today = p.f.clock.today();
    QString shownType;
    QList<QDate> shownDates;
    bool officialFocused = false;
    WhenModal dialog([&](QWidget &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Contact"));
        shownType = child<QComboBox>(d, "TypeBox")->currentText();
        for (const char *picker : {"BirthdayPicker", "NameDayPicker", "SpecialDayPicker"})
            shownDates << child<QDateEdit>(d, picker)->date();
        officialFocused = d.focusWidget() == child<QLineEdit>(d, "OfficialEdit");
        for (const char *day : {"BirthdayEdit", "NameDayEdit", "SpecialDayEdit"})
            QVERIFY(!child<QLineEdit>(d, day)->isReadOnly());

        child<QLineEdit>(d, "OfficialEdit")->setText(QStringLiteral("Ivana Petrova"));
        child<QComboBox>(d, "TypeBox")->setCurrentIndex(2);
        child<QLineEdit>(d, "NameEdit")->setText(QStringLiteral("Ivana"));
        child<QLineEdit>(d, "MiddleNameEdit")->setText(QStringLiteral("M."));
        child<QLineEdit>(d, "LastNameEdit")->setText(QStringLiteral("Petrova"));
        child<QLineEdit>(d, "NickNameEdit")->setText(QStringLiteral("Iva"));
        child<QPlainTextEdit>(d, "AddressMemo")->setPlainText(QStringLiteral("Line 1\nLine 2"));
        child<QLineEdit>(d, "Phone1Edit")->setText(QStringLiteral("+389 2 111"));
        child<QLineEdit>(d, "Phone2Edit")->setText(QStringLiteral("070 222"));
        child<QLineEdit>(d, "HotKeyEdit")->setText(QStringLiteral("Ctrl+Alt+I"));
        child<QLineEdit>(d, "EMailEdit")->setText(QStringLiteral("iva@example.org"));
        child<QLineEdit>(d, "WebPageEdit")->setText(QStringLiteral("https://example.org/iva"));
        // "=" takes the picker's date; Nameday is typed; Special day stays empty.
        child<QDateEdit>(d, "BirthdayPicker")->setDate(QDate(1990, 5, 7));
        child<QDateEdit>(d, "SpecialDayPicker")->setDate(QDate(2001, 1, 1));
        click(d, "BirthdaySetBtn");
        child<QLineEdit>(d, "NameDayEdit")->setText(QStringLiteral("24.05.26"));
        child<QPlainTextEdit>(d, "NoteMemo")->setPlainText(QStringLiteral("met at the fair"));
        click(d, "OkBtn");
    });
    // Triggering "New Root Contact" opens the dialog modally; the callback fills it and presses Ok
    // before trigger() returns.
    p.page.nodes.newRoot->trigger();
    QVERIFY(dialog.seen);
    QCOMPARE(shownType, QStringLiteral("None"));
    QCOMPARE(shownDates, (QList<QDate>{today, today, today}));
    QVERIFY(officialFocused);
    // Adding and confirming are two steps of the history; one undo takes back the edit.
    QCOMPARE(p.tree().history().count(), 2);

    // Saving and loading into a fresh NotebookSet proves each field goes through the file, not
    // just through memory.
    NotebookSet::PadLine none;
    p.frame.notebooks().save(TreeId::Contacts, p.f.folder, none);
    NotebookSet reloaded;
    reloaded.load(TreeId::Contacts, p.f.folder, none);
    NodeTree &tree = reloaded.tree(TreeId::Contacts);
    QCOMPARE(tree.topCount(), 1);
    const ContactNode &c = PageFixture::of(tree.root()->child(0));
    QCOMPARE(c.official, QStringLiteral("Ivana Petrova"));
    QCOMPARE(c.type, 2);
    QCOMPARE(c.name, QStringLiteral("Ivana"));
    QCOMPARE(c.middleName, QStringLiteral("M."));
    QCOMPARE(c.lastName, QStringLiteral("Petrova"));
    QCOMPARE(c.nickName, QStringLiteral("Iva"));
    QCOMPARE(c.address, QStringLiteral("Line 1\nLine 2"));
    QCOMPARE(c.phone1, QStringLiteral("+389 2 111"));
    QCOMPARE(c.phone2, QStringLiteral("070 222"));
    QCOMPARE(c.hotKey, QStringLiteral("Ctrl+Alt+I"));
    QCOMPARE(c.eMail, QStringLiteral("iva@example.org"));
    QCOMPARE(c.webPage, QStringLiteral("https://example.org/iva"));
    QCOMPARE(c.birthday, QStringLiteral("07.05.90"));
    QCOMPARE(c.nameDay, QStringLiteral("24.05.26"));
    QCOMPARE(c.specialDay, QString()); // the days come from the text fields, not the pickers
    QCOMPARE(c.note, QStringLiteral("met at the fair"));

    // Undoing once reverts the confirmed edit only: the node added by the first history step is
    // still child 0, now with an empty official name.
    p.tree().undo();
    QCOMPARE(PageFixture::of(p.tree().root()->child(0)).official, QString());
}

// Closed, cancelled or left with Esc, the dialog changes nothing and adds no step.
void TestContactsPage::dialogClosedWithoutOkChangesNothing_data()
{
    addWaysWithoutOk();
}

// Official name and type are changed first, so a dialog that stored on a way other than Ok would
// show up as "Changed" or type 4.
void TestContactsPage::dialogClosedWithoutOkChangesNothing()
{
    QFETCH(QString, way);
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("Kept"));
    const int steps = p.tree().history().count();
    bool closed = false;
    WhenModal dialog([&](QWidget &d) {
        child<QLineEdit>(d, "OfficialEdit")->setText(QStringLiteral("Changed"));
        child<QComboBox>(d, "TypeBox")->setCurrentIndex(4);
        closed = closeWithoutOk(d, way);
    });
    // ContactProps2 returns false when the dialog ends without Ok.
    QVERIFY(!p.page.ContactProps2(node));
    QVERIFY(dialog.seen);
    QVERIFY(closed);
    QCOMPARE(PageFixture::of(node).official, QStringLiteral("Kept"));
    QCOMPARE(PageFixture::of(node).type, 0);
    // No history step is added when the dialog is left without Ok.
    QCOMPARE(p.tree().history().count(), steps);
}

// The fallback rows expect 2026-03-11, which must equal the fixture clock's today. A two-digit
// year of 90 reads as 1990 and one of 24 as 2024. Each stored text that is not a real date gives
// one padLine signal.
void TestContactsPage::storedDaysSetThePickers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("padLines");
    QTest::newRow("empty") << QString() << QDate(2026, 3, 11) << 0;
    QTest::newRow("short date") << QStringLiteral("07.05.90") << QDate(1990, 5, 7) << 0;
    QTest::newRow("two-digit year below 70") << QStringLiteral("29.02.24") << QDate(2024, 2, 29) << 0;
    QTest::newRow("not a date") << QStringLiteral("someday") << QDate(2026, 3, 11) << 1;
    QTest::newRow("no such day") << QStringLiteral("31.02.26") << QDate(2026, 3, 11) << 1;
}

// The contact is copied from the node's payload and only the birthday is replaced, so the other
// fields stay as `add` set them.
void TestContactsPage::storedDaysSetThePickers()
{
    QFETCH(QString, stored);
    QFETCH(QDate, shown);
    QFETCH(int, padLines);
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("Someone"));
    auto contact = std::make_unique<ContactNode>(PageFixture::of(node));
    contact->birthday = stored;
    setNodePayload(p.tree(), node, std::move(contact));
    QSignalSpy pad(&p.page, &ContactsPage::padLine);

    QDate picker;
    QString text;
    WhenModal dialog([&](QWidget &d) {
        picker = child<QDateEdit>(d, "BirthdayPicker")->date();
        text = child<QLineEdit>(d, "BirthdayEdit")->text();
        click(d, "OkBtn");
    });
    p.page.ContactProps2(node);
    QVERIFY(dialog.seen);
    QCOMPARE(picker, shown);
    QCOMPARE(text, stored);
    // The spy counts padLine emissions while the dialog opens. A day that cannot be shown on the
    // picker is reported once; valid or empty days are not reported.
    QCOMPARE(pad.count(), padLines);
    QCOMPARE(PageFixture::of(node).birthday, stored); // "Ok" keeps the text as it was
}

// Both clear buttons empty their text fields before Ok, so both days are stored as empty strings.
void TestContactsPage::clearedBirthdayIsStoredEmpty()
{
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("Someone"));
    auto contact = std::make_unique<ContactNode>(PageFixture::of(node));
    contact->birthday = QStringLiteral("07.05.90");
    contact->specialDay = QStringLiteral("01.01.01");
    setNodePayload(p.tree(), node, std::move(contact));

    WhenModal clear([](QWidget &d) {
        click(d, "BirthdayClearBtn");
        click(d, "SpecialDayClearBtn");
        click(d, "OkBtn");
    });
    p.page.ContactProps2(node);
    QVERIFY(clear.seen);
    QCOMPARE(PageFixture::of(node).birthday, QString());
    QCOMPARE(PageFixture::of(node).specialDay, QString());

    QDate picker;
    // On reopening, an empty birthday puts the picker back on today, as for a new contact.
    WhenModal reopen([&](QWidget &d) {
        picker = child<QDateEdit>(d, "BirthdayPicker")->date();
        d.close();
    });
    p.page.ContactProps2(node);
    QVERIFY(reopen.seen);
    QCOMPARE(picker, p.f.clock.today());
}

// Each day can be typed. A date lands with its day and month in two digits and its year as
// typed, and moves the picker; an emptied field clears the day; a text that is not a date is
// refused by "Ok" with a note, the dialog stays open and the contact keeps its day. The
// contact has the birthday 07.05.90 and no other day.
void TestContactsPage::typedDaysLandOrAreRefused_data()
{
    // Each row names a day by the prefix shared by its text field and picker object names, for
    // example "Birthday" giving BirthdayEdit and BirthdayPicker.
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // what "Ok" keeps; for a refusal the day as it was
    QTest::addColumn<QDate>("picker");   // where the picker stands after Enter
    QTest::addColumn<bool>("refused");
    const QDate today(2026, 3, 11);
    QTest::newRow("birthday, four-digit year") << "Birthday" << "18.12.1990" << "18.12.1990" << QDate(1990, 12, 18) << false;
    QTest::newRow("name day, short date") << "NameDay" << "24.05.26" << "24.05.26" << QDate(2026, 5, 24) << false;
    // One-digit parts are padded: "1.2.90" is stored as "01.02.90" and moves the picker to 1
    // February 1990.
    QTest::newRow("one-digit day and month") << "SpecialDay" << "1.2.90" << "01.02.90" << QDate(1990, 2, 1) << false;
    QTest::newRow("blanks around it") << "Birthday" << " 29.02.24 " << "29.02.24" << QDate(2024, 2, 29) << false;
    // An emptied field clears the stored day, but the picker keeps the stored birthday's date, 7
    // May 1990.
    QTest::newRow("emptied") << "Birthday" << "" << "" << QDate(1990, 5, 7) << false;
    // 31 February does not exist, so Ok refuses it. The stored 07.05.90 stays, and so does its
    // picker date.
    QTest::newRow("no such day") << "Birthday" << "31.02.1990" << "07.05.90" << QDate(1990, 5, 7) << true;
    QTest::newRow("not a date") << "NameDay" << "someday" << "" << today << true;
    QTest::newRow("no year") << "SpecialDay" << "18.12" << "" << today << true;
}

// Ctrl+A then Backspace empties the field through the keyboard, as a user would. Return then asks
// the dialog to move the picker to the typed date.
void TestContactsPage::typedDaysLandOrAreRefused()
{
    QFETCH(QString, day);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QDate, picker);
    QFETCH(bool, refused);
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("Someone"));
    auto contact = std::make_unique<ContactNode>(PageFixture::of(node));
    contact->birthday = QStringLiteral("07.05.90");
    setNodePayload(p.tree(), node, std::move(contact));
    const int steps = p.tree().history().count();

    QDate shownPicker;
    bool stayedOpen = false;
    QString note;
    WhenModal dialog([&](QWidget &d) {
        auto *edit = child<QLineEdit>(d, qPrintable(day + QStringLiteral("Edit")));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        shownPicker = child<QDateEdit>(d, qPrintable(day + QStringLiteral("Picker")))->date();
        click(d, "OkBtn");
        // A refused Ok leaves the dialog visible; the test then closes it itself, so ContactProps2
        // returns false for refused rows.
        stayedOpen = d.isVisible();
        auto *label = d.findChild<QLabel *>(QStringLiteral("DaysNote"));
        note = label && label->isVisible() ? label->text() : QString();
        if (stayedOpen)
            d.close();
    });
    const bool confirmed = p.page.ContactProps2(node);
    QVERIFY(dialog.seen);
    QCOMPARE(shownPicker, picker);
    QCOMPARE(stayedOpen, refused);
    QCOMPARE(confirmed, !refused);
    if (refused) {
        // The note quotes the trimmed text. A row with blanks around an invalid date would
        // therefore still match.
        QVERIFY2(note.contains(QStringLiteral("\"%1\" is not a date").arg(typed.trimmed())), qPrintable(note));
        QCOMPARE(p.tree().history().count(), steps);
    } else {
        QCOMPARE(note, QString());
    }
    const ContactNode &c = PageFixture::of(node);
    // A pointer to member picks the field to check by the row's day name; any name other than
    // Birthday or NameDay falls to specialDay.
    const QString ContactNode::*field = day == QStringLiteral("Birthday") ? &ContactNode::birthday
                                        : day == QStringLiteral("NameDay") ? &ContactNode::nameDay
                                                                           : &ContactNode::specialDay;
    QCOMPARE(c.*field, stored);
}

// The expected mailto address always carries subject=%20 and body=Hello!. Only the first selected
// contact in tree order is written to, whatever order the selection was made in.
void TestContactsPage::emailGoesToTheFirstSelectedContact_data()
{
    QTest::addColumn<QStringList>("addresses"); // one contact each, in tree order
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("informs");
    const QStringList none;
    QTest::newRow("one address") << QStringList{"ana@example.org"} << QList<int>{0}
                                 << QStringList{"mailto:ana@example.org?subject=%20&body=Hello!"} << none;
    QTest::newRow("first of three in tree order")
        << QStringList{"a@x.org", "b@x.org", "c@x.org"} << QList<int>{2, 1, 0}
        << QStringList{"mailto:a@x.org?subject=%20&body=Hello!"} << none;
    // The address's "?", "=" and "&" are percent-encoded (%3F, %3D, %26). It therefore stays part
    // of the recipient and cannot start its own query.
    QTest::newRow("an address cannot add parameters")
        << QStringList{"eve@x.org?cc=all@x.org&body=spam"} << QList<int>{0}
        << QStringList{"mailto:eve@x.org%3Fcc%3Dall@x.org%26body%3Dspam?subject=%20&body=Hello!"} << none;
    // An empty address opens nothing and informs the user instead; with nothing selected there is
    // neither an opened address nor a message.
    QTest::newRow("empty address") << QStringList{""} << QList<int>{0} << none
                                   << QStringList{"Sorry! Can not email: email address is empty."};
    QTest::newRow("nothing selected") << QStringList{"a@x.org"} << QList<int>{} << none << none;
}

void TestContactsPage::emailGoesToTheFirstSelectedContact()
{
    QFETCH(QStringList, addresses);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, informs);
    PageFixture p;
    std::vector<TreeNode *> nodes;
    for (const QString &address : addresses)
        nodes.push_back(p.add(QStringLiteral("c"), address));
    // Selection follows the row's index list, which may be in any order; row two selects the third
    // contact first.
    for (int i : selected)
        p.tree().setSelected(nodes[size_t(i)], true);
    p.page.emailTo->trigger();
    QCOMPARE(p.shell.opened, opened);
    QCOMPARE(p.f.prompter.informs, informs);
}

// The owner window must be active before the key is sent, because a window-wide shortcut only
// fires for keys sent to the active window.
void TestContactsPage::f11OnTheTreeWritesToTheContact()
{
    PageFixture p;
    TreeNode *node = p.add(QStringLiteral("Ana"), QStringLiteral("ana@example.org"));
    p.tree().setSelected(node, true);
    p.owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.owner));
    p.view.setFocus();
    QTest::keyClick(&p.view, Qt::Key_F11);
    QCOMPARE(p.shell.opened, QStringList{"mailto:ana@example.org?subject=%20&body=Hello!"});
}

// The dialog is opened on the contact with no page while "Site" is the selected one, and a
// different address is typed. Only the stored page of the selected contact is opened.
void TestContactsPage::webPageOfTheFirstSelectedContact()
{
    PageFixture p;
    TreeNode *empty = p.add(QStringLiteral("No page"));
    TreeNode *site = p.add(QStringLiteral("Site"), {}, QStringLiteral("https://example.org/?a=1&b=2"));

    // The dialog's button acts on the selected contact as stored, not on the dialog's text.
    p.tree().setSelected(site, true);
    WhenModal dialog([](QWidget &d) {
        child<QLineEdit>(d, "WebPageEdit")->setText(QStringLiteral("https://typed.example"));
        click(d, "OpenContactPage");
        d.close();
    });
    p.page.ContactProps2(empty);
    QVERIFY(dialog.seen);
    QCOMPARE(p.shell.opened, QStringList{"https://example.org/?a=1&b=2"});

    p.tree().clearSelection();
    // With no selection, OpenContactPage neither opens nor informs. With the empty-page contact
    // selected it informs, and `opened` stays at its one earlier entry.
    p.page.OpenContactPage(); // nothing selected: nothing at all
    p.tree().setSelected(empty, true);
    p.page.OpenContactPage();
    QCOMPARE(p.shell.opened.size(), 1);
    QCOMPARE(p.f.prompter.informs, QStringList{"Can not open empty page"});
}

// A contact's page opens as a web address or a document; one that names a program (an
// executable file, a desktop entry) is refused with a word, never started. %DIR% holds the
// executable "tool", "notes.txt" and "app.desktop".
void TestContactsPage::pageThatNamesAProgramIsNotStarted_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web address") << "https://example.org/a" << true;
    QTest::newRow("www") << "www.example.org" << true;
    QTest::newRow("document") << "%DIR%/notes.txt" << true;
    QTest::newRow("executable file") << "%DIR%/tool" << false;
    QTest::newRow("executable as a file address") << "file://%DIR%/tool" << false;
    QTest::newRow("desktop entry") << "%DIR%/app.desktop" << false;
    QTest::newRow("desktop entry as a file address") << "file://%DIR%/app.desktop" << false;
}

// All three files get the same shell-script first line, so only permission or kind tells them
// apart. "tool" alone is made executable, read and execute for the owner only.
void TestContactsPage::pageThatNamesAProgramIsNotStarted()
{
    QFETCH(QString, page);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    for (const char *name : {"tool", "notes.txt", "app.desktop"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("tool")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The %DIR% marker in each row is replaced with the temporary folder, so the expected opened
    // address is the page after the replacement.
    page.replace(QStringLiteral("%DIR%"), dir.path());
    PageFixture p;
    p.tree().setSelected(p.add(QStringLiteral("Site"), {}, page), true);
    p.page.OpenContactPage();
    // In every row nothing may be started; a refused page is neither opened nor started, and its
    // message is built from the same page text.
    QVERIFY(p.shell.started.isEmpty());
    QCOMPARE(p.shell.opened, opened ? QStringList{page} : QStringList());
    QCOMPARE(p.f.prompter.informs, opened ? QStringList() : QStringList{msgPageIsAProgram(page)});
}

// With a default printer the list would go to it, not to a file. Without pdftotext the PDF cannot
// be read back; either case skips the test.
void TestContactsPage::printWithoutPrinterWritesThePdf()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; the list would go there");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    PageFixture p;
    // The group is a contact of type 4. Focusing it before AddNodeTo places Marko beneath it, so
    // Marko appears in the list only because the group is expanded.
    TreeNode *group = p.add(QStringLiteral("Family Group"));
    auto contact = std::make_unique<ContactNode>(PageFixture::of(group));
    contact->type = 4;
    setNodePayload(p.tree(), group, std::move(contact));
    p.tree().setFocusedNode(group);
    TreeNode *member = AddNodeTo(p.tree(), 3);
    auto memberData = std::make_unique<ContactNode>();
    memberData->official = QStringLiteral("Marko Shown");
    memberData->phone1 = QStringLiteral("555-0101");
    memberData->eMail = QStringLiteral("marko@example.org");
    setNodePayload(p.tree(), member, std::move(memberData));
    p.tree().setFocusedNode(member);
    AddNodeTo(p.tree(), 3); // a child of Marko, who stays collapsed
    auto hidden = std::make_unique<ContactNode>();
    hidden->official = QStringLiteral("Hidden Below");
    // The node just added is the last in allNodes(), and gets the contact that must stay out of
    // the list because Marko is collapsed.
    setNodePayload(p.tree(), p.tree().allNodes().back(), std::move(hidden));
    p.tree().setExpanded(group, true);

    // The printedToFile signal carries the written file's path. It is compared, after separators
    // are normalised, with Contacts.pdf in the fixture's folder.
    QSignalSpy printed(&p.page, &ContactsPage::printedToFile);
    p.page.print->trigger();
    QCOMPARE(p.f.prompter.errors, QStringList());
    QCOMPARE(printed.count(), 1);
    const QString path = printed.at(0).at(0).toString();
    QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(path)), QDir::cleanPath(p.f.folder + "Contacts.pdf"));

    QProcess process;
    // The -layout option keeps the table's columns on their lines, and the trailing "-" sends the
    // text to standard output for reading here.
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // The PDF may set "ffi" as one ligature glyph.
    const QString text =
        QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    for (const char *expected : {"Official", "phone1", "email", "Family Group", "Marko Shown", "555-0101",
                                 "marko@example.org"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QVERIFY(!text.contains(QLatin1String("Hidden Below")));
    // The column headings come before the first row, so "Official" is found before "Family Group".
    QVERIFY(text.indexOf(QLatin1String("Official")) < text.indexOf(QLatin1String("Family Group")));
}

// QTEST_MAIN creates a full application object; this test needs it because the pages, dialogs and
// printing need widgets.
QTEST_MAIN(TestContactsPage)
#include "tst_contactspage.moc"
