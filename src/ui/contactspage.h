#pragma once

#include "ui/nodeactions.h"

#include "notebooks/contactnode.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class Clock;
class Frame;
class NodeTree;
class Prompter;
class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class Shell;
class SystemClipboard;
class TreeNode;
class TreeView;

// The contact dialog ("ContactForm"): every field of a contact, the two buttons that write
// to the contact or open its page, and the three days with their pickers. Filled from a
// payload; payload() reads the fields back.
//
// A day is typed ("18.12.1990", "18.12.90") or set from its picker with "="; an empty field
// has no day. "Ok" refuses a typed day that is not a date, with a note in the dialog, and
// stays open; a day left as it was stored passes as it is.
class ContactDialog : public QDialog
{
    Q_OBJECT

public:
    // today: what a picker shows for an empty day. Each day whose text is not a date also
    // shows today; badDays() names them.
    ContactDialog(const ContactNode &contact, const QDate &today, QWidget *parent = nullptr);

    // Type from the list, the fifteen texts, the days from their text fields.
    std::unique_ptr<ContactNode> payload() const;
    const QStringList &badDays() const { return m_badDays; }

signals:
    // The buttons `MailToContact` and `OpenContactPage`.
    void mailRequested();
    void pageRequested();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Day {
        QLineEdit *text;
        QDateEdit *picker;
        QString caption;
        QString stored; // the text the contact had
    };
    Day addDay(class QGridLayout *grid, int column, const char *name, const QString &caption, const QString &value,
               const QDate &today);
    // The day's text as it is kept: empty, the stored text when it is unchanged, or a typed
    // date with its day and month in two digits; nothing when it is not a date.
    static std::optional<QString> keptDay(const Day &day);

    QLineEdit *m_official, *m_name, *m_middleName, *m_lastName, *m_nickName;
    QComboBox *m_type;
    QPlainTextEdit *m_address;
    QLineEdit *m_phone1, *m_phone2, *m_hotKey, *m_eMail, *m_webPage;
    Day m_birthday{}, m_nameDay{}, m_specialDay{};
    QPlainTextEdit *m_note;
    class QLabel *m_daysNote; // why a typed day was refused
    QStringList m_badDays;
};

// The contacts notebook on its page: the menu "Contacts" with its actions, the contact
// dialog on the tree's requests, e-mail and web page of the first selected contact, and
// printing the list.
class ContactsPage : public QObject
{
    Q_OBJECT

public:
    // view: the contacts tree's view. shell may be null (nothing is opened). Everything
    // given outlives the page.
    ContactsPage(Frame &frame, TreeView *view, const Clock &clock, Shell *shell, SystemClipboard *clipboard,
                 Prompter &prompter, QWidget *owner);
    ~ContactsPage() override;

    // The notebook's items after the tree's Undo and Redo.
    void fillMenu(QMenu *menu);

    // ContactProps2: the dialog on node, modal; "Ok" stores every field as one step of the
    // tree's history. Returns whether the dialog was confirmed.
    bool ContactProps2(TreeNode *node);
    void MailToContact();
    void OpenContactPage();
    // On the default printer; without one, to Contacts.pdf in the program folder
    // (printedToFile tells where).
    void printContacts();

    NodeActions nodes;
    QAction *emailTo, *print;

signals:
    // A line for the message pad.
    void padLine(const QString &text);
    void printedToFile(const QString &path);

private:
    NodeTree &tree() const;

    Frame &m_frame;
    QPointer<TreeView> m_view;
    const Clock &m_clock;
    Shell *m_shell;
    SystemClipboard *m_clipboard;
    Prompter &m_prompter;
    QWidget *m_owner;
};
