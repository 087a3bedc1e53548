/*
 * Lets the user edit one contact in a dialog and backs the contacts page with its node, e-mail and
 * print actions. Each of the dialog's three days is typed text paired with a calendar picker.
 * ContactProps2 builds the dialog from a node's ContactNode, reports days whose text is not a date
 * through padLine, connects the dialog's mail and page signals to the page's slots, and passes the
 * dialog, the tree and the node to runNodeDialog with payload() as the source of the new contact.
 * accept() keeps the dialog open while any day fails keptDay. printContacts renders the tree as
 * HTML and prints it, or writes a PDF into the program folder when there is no default printer.
 */
#include "ui/contactspage.h"

#include "ui/nodeactions.h"
#include "ui/uihelpers.h"

#include "app/frame.h"
#include "app/guard.h"
#include "notebooks/contactactions.h"
#include "notebooks/contactnode.h"
#include "notebooks/nodecommands.h"
#include "notebooks/notebookkind.h"
#include "notebooks/treespec.h"
#include "common/vexerror.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "store/dmydate.h"
#include "ui/treeview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Creates a line edit owned by parent, holding text, with its object name taken from the Latin-1
// name.
QLineEdit *lineEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &text)
{
    // Tab moves focus to the next field instead of inserting a tab character into the text.
    auto *edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setTabChangesFocus(true);
    return edit;
}

// The pictures of the two buttons, drawn here: an envelope and a globe.
QIcon envelopeIcon()
{
    // A 16x16 transparent pixmap; the half-pixel coordinates put the 1-pixel antialiased lines on
    // pixel centres. The polyline draws the flap from both top corners down to the middle.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x40, 0x80), 1));
    p.setBrush(QColor(0xff, 0xf4, 0xc8));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
    return QIcon(pixmap);
}

QIcon globeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x50, 0x30), 1));
    p.setBrush(QColor(0xa8, 0xd8, 0xf0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    // The brush is cleared so the narrower meridian ellipse is drawn as an outline over the filled
    // outer circle.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    return QIcon(pixmap);
}

QStringList contactTypes()
{
    // The position in this list is the stored type value, 0 for None through 4 for Group.
    // payload() stores the combo box's current index, so reordering the list changes what stored
    // types mean.
    return {ContactsPage::tr("None"), ContactsPage::tr("Man"), ContactsPage::tr("Woman"), ContactsPage::tr("Company"),
            ContactsPage::tr("Group")};
}

} // namespace

ContactDialog::ContactDialog(const ContactNode &contact, const QDate &today, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ContactForm"));
    setWindowTitle(tr("Contact"));
    auto *layout = new QVBoxLayout(this);

    // Official and Type.
    auto *row1 = new QHBoxLayout;
    m_official = lineEdit(this, "OfficialEdit", contact.official);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("TypeBox"));
    m_type->addItems(contactTypes());
    // -1 (none chosen) shows an empty list and is stored back as -1.
    m_type->setCurrentIndex(contact.type >= 0 && contact.type < m_type->count() ? contact.type : -1);
    // Stretch factors 3 and 1 give Official about three quarters of the row's width and Type the
    // rest.
    row1->addWidget(labelledField(this, "OfficialLabel", tr("Official"), m_official), 3);
    row1->addWidget(labelledField(this, "TypeLabel", tr("Type"), m_type), 1);
    layout->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    m_name = lineEdit(this, "NameEdit", contact.name);
    m_middleName = lineEdit(this, "MiddleNameEdit", contact.middleName);
    m_lastName = lineEdit(this, "LastNameEdit", contact.lastName);
    m_nickName = lineEdit(this, "NickNameEdit", contact.nickName);
    row2->addWidget(labelledField(this, "NameLabel", tr("Name"), m_name));
    row2->addWidget(labelledField(this, "MiddleNameLabel", tr("Middle name"), m_middleName));
    row2->addWidget(labelledField(this, "LastNameLabel", tr("Last name"), m_lastName));
    row2->addWidget(labelledField(this, "NickNameLabel", tr("Nick name"), m_nickName));
    layout->addLayout(row2);

    m_address = memo(this, "AddressMemo", contact.address);
    m_address->setFixedHeight(60);
    layout->addWidget(labelledField(this, "AddressLabel", tr("Address"), m_address));

    auto *row3 = new QHBoxLayout;
    m_phone1 = lineEdit(this, "Phone1Edit", contact.phone1);
    m_phone2 = lineEdit(this, "Phone2Edit", contact.phone2);
    m_hotKey = lineEdit(this, "HotKeyEdit", contact.hotKey);
    row3->addWidget(labelledField(this, "Phone1Label", tr("Phone1"), m_phone1));
    row3->addWidget(labelledField(this, "Phone2Label", tr("Phone2"), m_phone2));
    row3->addWidget(labelledField(this, "HotKeyLabel", tr("HotKey"), m_hotKey));
    layout->addLayout(row3);

    // E-mail and web page, each with its button.
    auto withButton = [this](QLineEdit *edit, const char *buttonName, const QIcon &icon, const QString &tip) {
        // The edit and its tool button share a box with zero margins. The box goes to
        // labelledField and the button is returned so its click can be connected.
        auto *box = new QWidget(this);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit);
        auto *button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setIcon(icon);
        button->setToolTip(tip);
        h->addWidget(button);
        return std::pair<QWidget *, QToolButton *>(box, button);
    };
    m_eMail = lineEdit(this, "EMailEdit", contact.eMail);
    m_webPage = lineEdit(this, "WebPageEdit", contact.webPage);
    auto [mailBox, mailButton] = withButton(m_eMail, "MailToContact", envelopeIcon(), tr("Email To Contact"));
    auto [pageBox, pageButton] = withButton(m_webPage, "OpenContactPage", globeIcon(), tr("Open Web Page"));
    // The buttons only emit the dialog's signals; ContactProps2 connects those signals to the
    // page's MailToContact and OpenContactPage.
    connect(mailButton, &QToolButton::clicked, this, &ContactDialog::mailRequested);
    connect(pageButton, &QToolButton::clicked, this, &ContactDialog::pageRequested);
    layout->addWidget(labelledField(this, "EMailLabel", tr("E-mail"), mailBox));
    layout->addWidget(labelledField(this, "WebPageLabel", tr("Web page"), pageBox));

    // The three days side by side.
    auto *days = new QGridLayout;
    // Each addDay call fills rows 0 to 2 of one grid column: caption and clear button, typed text,
    // then picker and "=" button.
    m_birthday = addDay(days, 0, "Birthday", tr("Birthday"), contact.birthday, today);
    m_nameDay = addDay(days, 1, "NameDay", tr("Nameday"), contact.nameDay, today);
    m_specialDay = addDay(days, 2, "SpecialDay", tr("Special day"), contact.specialDay, today);
    layout->addLayout(days);
    // Dark red and hidden until accept() finds a day that is not a date.
    m_daysNote = new QLabel(this);
    m_daysNote->setObjectName(QStringLiteral("DaysNote"));
    m_daysNote->setWordWrap(true);
    {
        QPalette palette = m_daysNote->palette();
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
        m_daysNote->setPalette(palette);
    }
    m_daysNote->hide();
    layout->addWidget(m_daysNote);

    m_note = addNoteField(this, layout, contact.note);
    addOkRow(this, layout);
}

ContactDialog::Day ContactDialog::addDay(QGridLayout *grid, int column, const char *name, const QString &caption,
                                         const QString &value, const QDate &today)
{
    // The name prefixes every widget's object name, so "Birthday" gives BirthdayLabel,
    // BirthdayClearBtn, BirthdayEdit, BirthdayPicker and BirthdaySetBtn.
    const QString base = QString::fromLatin1(name);
    auto *head = new QHBoxLayout;
    auto *l = new QLabel(caption, this);
    l->setObjectName(base + QStringLiteral("Label"));
    auto *clear = new QPushButton(tr("clear"), this);
    clear->setObjectName(base + QStringLiteral("ClearBtn"));
    // Without auto-default, a focused clear or "=" button does not become the dialog's default
    // button, so Enter in a field is not sent to it.
    clear->setAutoDefault(false);
    head->addWidget(l);
    head->addWidget(clear);
    head->addStretch();

    Day day;
    day.caption = caption;
    // stored keeps the file's text so keptDay can give it back unchanged when the user has not
    // edited it.
    day.stored = value;
    day.text = new QLineEdit(value, this);
    day.text->setObjectName(base + QStringLiteral("Edit"));
    day.text->setPlaceholderText(tr("dd.mm.yyyy"));

    auto *pickerRow = new QHBoxLayout;
    day.picker = new QDateEdit(this);
    day.picker->setObjectName(base + QStringLiteral("Picker"));
    day.picker->setCalendarPopup(true);
    day.picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    bool notADate = false;
    // When value is not a date, pickerDate sets notADate and the day's caption is added to
    // m_badDays, which ContactProps2 reads.
    day.picker->setDate(pickerDate(value, today, notADate));
    if (notADate)
        m_badDays << caption;
    auto *set = new QPushButton(QStringLiteral("="), this);
    set->setObjectName(base + QStringLiteral("SetBtn"));
    set->setAutoDefault(false);
    // Wide enough for "==" plus 12 pixels of padding.
    set->setFixedWidth(set->fontMetrics().horizontalAdvance(QStringLiteral("==")) + 12);
    pickerRow->addWidget(day.picker);
    pickerRow->addWidget(set);

    QLineEdit *text = day.text;
    QDateEdit *picker = day.picker;
    // "=" copies the picker's date into the text as DmyDate text. The picker follows the text only
    // when editing finishes and the typed text parses as a valid date.
    connect(set, &QPushButton::clicked, this, [text, picker] { text->setText(DmyDate::toText(picker->date())); });
    connect(clear, &QPushButton::clicked, text, &QLineEdit::clear);
    // A typed date moves the picker to it.
    connect(text, &QLineEdit::editingFinished, this, [text, picker] {
        const QDate date = DmyDate::fromText(text->text());
        if (date.isValid())
            picker->setDate(date);
    });

    grid->addLayout(head, 0, column);
    grid->addWidget(day.text, 1, column);
    grid->addLayout(pickerRow, 2, column);
    return day;
}

// Gives the text to store for a day, or nullopt when it cannot be stored. Unchanged text returns
// as stored, even if it is not a date. Blank or whitespace text returns an empty string. Text that
// DmyDate rejects returns nullopt. Any other text is rebuilt with day and month padded to two
// digits and the year kept as typed: " 3.7.1990 " becomes "03.07.1990", and "3.7.90" becomes
// "03.07.90".
std::optional<QString> ContactDialog::keptDay(const Day &day)
{
    const QString typed = day.text->text();
    if (typed == day.stored)
        return typed; // what the file held goes back as it was
    if (typed.trimmed().isEmpty())
        return QString();
    if (!DmyDate::fromText(typed).isValid())
        return std::nullopt;
    // The year keeps the digits it was typed with: "18.12.1990" stays a date of 1990.
    const QStringList parts = typed.trimmed().split(QLatin1Char('.'));
    return QStringLiteral("%1.%2.%3")
        .arg(parts[0].toInt(), 2, 10, QLatin1Char('0'))
        .arg(parts[1].toInt(), 2, 10, QLatin1Char('0'))
        .arg(parts[2]);
}

void ContactDialog::accept()
{
    // Checks birthday, name day and special day in that order and stops at the first that fails.
    // The note shows its caption and at most 40 characters of its trimmed text, then focus moves
    // to that field with its text selected. The dialog closes only when all three pass.
    for (const Day *day : {&m_birthday, &m_nameDay, &m_specialDay}) {
        if (keptDay(*day))
            continue;
        m_daysNote->setText(tr("%1: \"%2\" is not a date. Type it as dd.mm.yyyy or dd.mm.yy, for example 18.12.1990, "
                               "or leave the field empty.")
                                .arg(day->caption, day->text->text().trimmed().left(40)));
        m_daysNote->show();
        day->text->setFocus();
        day->text->selectAll();
        return;
    }
    QDialog::accept();
}

std::unique_ptr<ContactNode> ContactDialog::payload() const
{
    // The caller owns the new node. A type of -1 is stored when no type is chosen.
    auto contact = std::make_unique<ContactNode>();
    contact->official = m_official->text();
    contact->name = m_name->text();
    contact->middleName = m_middleName->text();
    contact->lastName = m_lastName->text();
    contact->nickName = m_nickName->text();
    contact->hotKey = m_hotKey->text();
    contact->type = m_type->currentIndex();
    contact->address = m_address->toPlainText();
    contact->phone1 = m_phone1->text();
    contact->phone2 = m_phone2->text();
    contact->eMail = m_eMail->text();
    contact->webPage = m_webPage->text();
    // value_or falls back to the file's text for a day that fails keptDay. After accept() has
    // passed, none fails.
    contact->birthday = keptDay(m_birthday).value_or(m_birthday.stored);
    contact->nameDay = keptDay(m_nameDay).value_or(m_nameDay.stored);
    contact->specialDay = keptDay(m_specialDay).value_or(m_specialDay.stored);
    contact->note = m_note->toPlainText();
    return contact;
}

void ContactDialog::showEvent(QShowEvent *event)
{
    // The base show runs first so width() and height() are final. The dialog is then centred on
    // its screen's available area, and focus goes to Official each time it is shown.
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_official->setFocus();
}

ContactsPage::ContactsPage(Frame &frame, TreeView *view, const Clock &clock, Shell *shell,
                           SystemClipboard *clipboard, Prompter &prompter, QWidget *owner)
    : QObject(owner), m_frame(frame), m_view(view), m_clock(clock), m_shell(shell), m_clipboard(clipboard),
      m_prompter(prompter), m_owner(owner)
{
    auto make = [this](const char *name, const QString &caption) { return newAction(this, name, caption); };
    // The tree is passed as a lambda, so each node action calls tree() when it runs and finds the
    // current tree. The properties callback opens the contact's dialog through ContactProps2.
    nodes = makeNodeActions(this, {{
            {"NewRootContact1", tr("New Root Contact")},
            {"NewChildContact1", tr("New Child Contact")},
            {"InsertBeforeContact1", tr("Insert Before Contact")},
            {"InsertAfterContact1", tr("Insert After Contact")},
            {"CutContact1", tr("Cut Contact")},
            {"CopyContact1", tr("Copy Contact")},
            {"PasteContact1", tr("Paste Contact")},
            {"DeleteContact1", tr("Delete Contact")},
        }},
        [this]() -> NodeTree & { return tree(); }, m_clipboard, m_prompter,
        [this](TreeNode *node) { ContactProps2(node); }, m_view);
    emailTo = make("EmailToContacts1", tr("Email To Contact/s"));
    print = make("PrintContacts1", tr("Print Contacts"));

    emailTo->setShortcut(QKeySequence(Qt::Key_F11));
    // Window-wide, as its menu item shows: the contacts need not be the page in view.
    emailTo->setShortcutContext(Qt::WindowShortcut);
    // A shortcut fires only for an action added to a widget, so F11 is bound here only when there
    // is a view.
    if (m_view)
        m_view->addAction(emailTo);

    connect(emailTo, &QAction::triggered, this, &ContactsPage::MailToContact);
    // printContacts can throw FileError, so it runs inside runGuarded with the prompter.
    connect(print, &QAction::triggered, this, [this] { runGuarded(m_prompter, [this] { printContacts(); }); });

}

ContactsPage::~ContactsPage() = default;

NodeTree &ContactsPage::tree() const
{
    // Uses the view's tree when there is a view, otherwise the notebooks' contacts tree.
    return m_view ? m_view->tree() : m_frame.notebooks().tree(TreeId::Contacts);
}

void ContactsPage::fillMenu(QMenu *menu)
{
    nodes.addTo(menu);
    menu->addSeparator();
    menu->addActions({emailTo, print});
}

bool ContactsPage::ContactProps2(TreeNode *node)
{
    NodeTree &t = tree();
    const auto *contact = node ? node->payloadAs<ContactNode>() : nullptr;
    // Returns false without showing a dialog when the node is null, holds no ContactNode, or is
    // not in the current tree.
    if (!contact || !t.contains(node))
        return false;
    ContactDialog dialog(*contact, m_clock.today(), m_owner);
    for (const QString &day : dialog.badDays()) {
        // One pad line for each day whose stored text is not a date, sent before the dialog is
        // shown.
        emit padLine(tr("The contact \"%1\" has a %2 that is not a date; its picker shows today.")
                         .arg(contact->official, day));
    }
    connect(&dialog, &ContactDialog::mailRequested, this, &ContactsPage::MailToContact);
    connect(&dialog, &ContactDialog::pageRequested, this, &ContactsPage::OpenContactPage);
    // The result is whatever runNodeDialog returns for this dialog and node.
    return runNodeDialog(dialog, t, node, m_prompter, [&] { return dialog.payload(); });
}

void ContactsPage::MailToContact()
{
    // Does nothing when the page has no shell.
    if (m_shell)
        ::MailToContact(tree(), *m_shell, m_prompter);
}

void ContactsPage::OpenContactPage()
{
    // Does nothing when the page has no shell.
    if (m_shell)
        ::OpenContactPage(tree(), *m_shell, m_prompter);
}

void ContactsPage::printContacts()
{
    // The columns as the header shows them: in their visual order, hidden ones left out.
    std::vector<int> columns;
    QStringList captions;
    if (m_view) {
        const QHeaderView *header = m_view->header();
        // Walks visual positions and maps each one to its logical column. If logical column 2 is
        // dragged to the front and column 1 is hidden, the columns become 2, 0, 3 and so on, each
        // with its header caption.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical < 0 || header->isSectionHidden(logical))
                continue;
            columns.push_back(logical);
            captions << m_view->model()->headerData(logical, Qt::Horizontal).toString();
        }
    } else {
        // Without a view, every column of the contact notebook kind is printed in its declared
        // order, with its declared caption.
        const auto &info = NotebookKindInfo::of(NotebookKind::Contact);
        for (int i = 0; i < int(info.columns().size()); ++i) {
            columns.push_back(i);
            captions << info.columns()[size_t(i)].caption;
        }
    }
    QTextDocument document;
    document.setHtml(contactsPrintHtml(tree(), columns, captions));

    // With no default printer, the output goes to a PDF file named Contacts.pdf in the program
    // folder.
    const bool toFile = QPrinterInfo::defaultPrinter().isNull();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tr("Contacts"));
    QString path;
    if (toFile) {
        path = QDir(m_frame.programFolder()).filePath(QStringLiteral("Contacts.pdf"));
        // A file left by an earlier print must not pass for this one.
        QFile::remove(path);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    document.print(&printer);
    // Printing to a real printer returns here with no further check.
    if (!toFile)
        return;
    // The earlier removal means the file exists only if this print wrote it; if it is missing,
    // FileError is thrown with the native path.
    if (!QFileInfo::exists(path))
        throw FileError(tr("The contacts could not be printed to \"%1\".").arg(QDir::toNativeSeparators(path)));
    // Reports the PDF's path with native separators.
    emit printedToFile(QDir::toNativeSeparators(path));
}
