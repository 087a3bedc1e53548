/*
 * Maps each notebook kind to its payload class and to what a tree shows of it. makePayload()
 * builds an empty payload of the kind's class. of() hands out one of five function-local
 * descriptions, built on first use, each with its columns and picture count. text(), isBold() and
 * imageIndex() first check that the payload's kind is the description's kind, and only then cast
 * the payload to that kind's class. Cell texts are flattened to one line, and picture indices are
 * checked against the image count.
 */
#include "notebooks/notebookkind.h"

#include "notebooks/calendarnode.h"
#include "notebooks/contactnode.h"
#include "notebooks/goalnode.h"
#include "notebooks/linknode.h"
#include "notebooks/phrasenode.h"

#include <QCoreApplication>

namespace {

// The links, calendar and phrases trees share these seven columns; the calendar and
// phrases trees fill only the first two.
std::vector<NotebookKindInfo::Column> linkColumns()
{
    return {{QStringLiteral("name"), 400}, {QStringLiteral("URL"), 300},
            {QStringLiteral("HotKey"), 100}, {QStringLiteral("Params"), 50},
            {QStringLiteral("Dir"), 100}, {QStringLiteral("AccessDate"), 50},
            {QStringLiteral("Note"), 50}};
}

// The column captions are the notebook files' own names for them; the tree headers show
// them in the interface language.
[[maybe_unused]] const char *const kCaptionTexts[] = {
    QT_TRANSLATE_NOOP("Notebooks", "name"),    QT_TRANSLATE_NOOP("Notebooks", "URL"),
    QT_TRANSLATE_NOOP("Notebooks", "HotKey"),  QT_TRANSLATE_NOOP("Notebooks", "Params"),
    QT_TRANSLATE_NOOP("Notebooks", "Dir"),     QT_TRANSLATE_NOOP("Notebooks", "AccessDate"),
    QT_TRANSLATE_NOOP("Notebooks", "Note"),    QT_TRANSLATE_NOOP("Notebooks", "Goal"),
    QT_TRANSLATE_NOOP("Notebooks", "Typ"),     QT_TRANSLATE_NOOP("Notebooks", "Prio"),
    QT_TRANSLATE_NOOP("Notebooks", "State"),   QT_TRANSLATE_NOOP("Notebooks", "Comment"),
    QT_TRANSLATE_NOOP("Notebooks", "email"),   QT_TRANSLATE_NOOP("Notebooks", "phone1"),
    QT_TRANSLATE_NOOP("Notebooks", "Official"),
};

// Gives back index only when it lies in 0..count-1, otherwise -1. For example, inList(7, 7) is -1,
// so a link of stored type 7 shows no picture.
int inList(int index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

// A multi-line text is drawn on one line.
QString oneLine(const QString &text)
{
    // A text without line breaks is returned as it stands, so the common case builds no new
    // string.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString line = text;
    // "\r\n" is replaced before the single characters, so a Windows line break becomes one space,
    // not two: "a\r\nb" becomes "a b".
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

} // namespace

std::unique_ptr<NodePayload> makePayload(NotebookKind kind)
{
    // Each payload class must fit NodePool::Alignment. A payload class with stricter alignment
    // stops the build here rather than being misplaced at run time.
    static_assert(alignof(GoalNode) <= NodePool::Alignment && alignof(LinkNode) <= NodePool::Alignment
                  && alignof(ContactNode) <= NodePool::Alignment && alignof(CalendarNode) <= NodePool::Alignment
                  && alignof(PhraseNode) <= NodePool::Alignment);
    switch (kind) {
    case NotebookKind::Goal: return std::make_unique<GoalNode>();
    case NotebookKind::Link: return std::make_unique<LinkNode>();
    case NotebookKind::Contact: return std::make_unique<ContactNode>();
    case NotebookKind::Calendar: return std::make_unique<CalendarNode>();
    case NotebookKind::Phrase: return std::make_unique<PhraseNode>();
    }
    // Reached only for a value outside the enumerators listed above, and then the caller gets
    // null.
    return nullptr;
}

NotebookKindInfo::NotebookKindInfo(NotebookKind kind, std::vector<Column> columns, int imageCount)
    : m_kind(kind), m_columns(std::move(columns)), m_imageCount(imageCount)
{
}

bool NotebookKindInfo::isKnown(qint32 kind)
{
    // Every value from Goal through Phrase counts as known, so this holds only while those
    // enumerators form one unbroken range.
    return kind >= qint32(NotebookKind::Goal) && kind <= qint32(NotebookKind::Phrase);
}

const NotebookKindInfo &NotebookKindInfo::of(NotebookKind kind)
{
    // Goal pictures: 11 types (0..10), 8 states (11..18), 6 priorities (19..24).
    static const NotebookKindInfo goal(NotebookKind::Goal,
        {{QStringLiteral("Goal"), 250}, {QStringLiteral("Typ"), 25}, {QStringLiteral("Prio"), 25},
         {QStringLiteral("State"), 25}, {QStringLiteral("Comment"), 250}}, 25);
    // Links, calendar and phrases share the same seven columns but have image lists of different
    // sizes (7, 8 and 3).
    static const NotebookKindInfo link(NotebookKind::Link, linkColumns(), 7);
    static const NotebookKindInfo contact(NotebookKind::Contact,
        {{QStringLiteral("Official"), 300}, {QStringLiteral("phone1"), 80},
         {QStringLiteral("email"), 150}}, 5);
    static const NotebookKindInfo calendar(NotebookKind::Calendar, linkColumns(), 8);
    static const NotebookKindInfo phrase(NotebookKind::Phrase, linkColumns(), 3);
    switch (kind) {
    case NotebookKind::Goal: return goal;
    case NotebookKind::Link: return link;
    case NotebookKind::Contact: return contact;
    case NotebookKind::Calendar: return calendar;
    case NotebookKind::Phrase: return phrase;
    }
    // A value outside the listed kinds falls back to the goal description rather than failing.
    return goal;
}

QString NotebookKindInfo::displayName() const
{
    switch (m_kind) {
    case NotebookKind::Goal: return QCoreApplication::translate("Notebooks", "goals");
    case NotebookKind::Link: return QCoreApplication::translate("Notebooks", "links");
    case NotebookKind::Contact: return QCoreApplication::translate("Notebooks", "contacts");
    case NotebookKind::Calendar: return QCoreApplication::translate("Notebooks", "calendar events");
    case NotebookKind::Phrase: return QCoreApplication::translate("Notebooks", "phrases");
    }
    return {};
}

QString NotebookKindInfo::text(const NodePayload &payload, int column) const
{
    // A payload of another kind gets an empty text, which is what makes the static_casts below
    // match the payload's real class.
    if (payload.kind() != m_kind)
        return {};
    switch (m_kind) {
    case NotebookKind::Goal: {
        const auto &goal = static_cast<const GoalNode &>(payload);
        // Goals show text only in the name column and in column 4, captioned "Comment". Columns 1
        // to 3 carry only pictures, given by imageIndex().
        return column == 0 ? oneLine(goal.name) : column == 4 ? oneLine(goal.note) : QString();
    }
    case NotebookKind::Link: {
        const auto &link = static_cast<const LinkNode &>(payload);
        switch (column) {
        case 0: return oneLine(link.name);
        case 1: return oneLine(link.url);
        case 2: return oneLine(link.hotKey);
        case 3: return oneLine(link.params);
        default: return {};
        }
    }
    case NotebookKind::Contact: {
        const auto &contact = static_cast<const ContactNode &>(payload);
        switch (column) {
        case 0: return oneLine(contact.official);
        case 1: return oneLine(contact.phone1);
        case 2: return oneLine(contact.eMail);
        default: return {};
        }
    }
    case NotebookKind::Calendar: {
        const auto &event = static_cast<const CalendarNode &>(payload);
        return column == 0 ? oneLine(event.event) : column == 1 ? oneLine(event.note) : QString();
    }
    case NotebookKind::Phrase: {
        const auto &phrase = static_cast<const PhraseNode &>(payload);
        return column == 0 ? oneLine(phrase.name) : column == 1 ? oneLine(phrase.phrase) : QString();
    }
    }
    return {};
}

bool NotebookKindInfo::isBold(const NodePayload &payload) const
{
    if (payload.kind() != m_kind)
        return false;
    switch (m_kind) {
    case NotebookKind::Goal: return false;
    // Each kind makes a node bold when its stored type equals one fixed value, while goals are
    // never bold.
    case NotebookKind::Link: return static_cast<const LinkNode &>(payload).type == 5;
    case NotebookKind::Contact: return static_cast<const ContactNode &>(payload).type == 4;
    case NotebookKind::Calendar: return static_cast<const CalendarNode &>(payload).type == 1;
    case NotebookKind::Phrase: return static_cast<const PhraseNode &>(payload).type == 1;
    }
    return false;
}

int NotebookKindInfo::imageIndex(const NodePayload &payload, int column) const
{
    if (payload.kind() != m_kind)
        return -1;
    switch (m_kind) {
    case NotebookKind::Goal: {
        // The sums are taken as they stand: a State of -1 shows picture 10, a Prio of -1
        // picture 18.
        const auto &goal = static_cast<const GoalNode &>(payload);
        switch (column) {
        case 0:
        // Columns 0 and 1 both show the type picture. A type of 3 gives picture 3 in both, and a
        // type of 25 or more gives none.
        case 1: return inList(goal.type, m_imageCount);
        // Priorities start at picture 19: a Prio of 0 gives 19 and a Prio of 5 gives 24. A Prio of
        // 6 gives 25, which lies outside the 25 pictures and so shows nothing.
        case 2: return inList(19 + goal.prio, m_imageCount);
        // States start at picture 11: a State of 0 gives 11 and a State of 7 gives 18.
        case 3: return inList(11 + goal.state, m_imageCount);
        default: return -1;
        }
    }
    case NotebookKind::Link:
        // The other kinds show a single picture, only in the first column, chosen directly by
        // their stored type.
        return column == 0 ? inList(static_cast<const LinkNode &>(payload).type, m_imageCount) : -1;
    case NotebookKind::Contact:
        return column == 0 ? inList(static_cast<const ContactNode &>(payload).type, m_imageCount) : -1;
    case NotebookKind::Calendar:
        return column == 0 ? inList(static_cast<const CalendarNode &>(payload).type, m_imageCount) : -1;
    case NotebookKind::Phrase:
        return column == 0 ? inList(static_cast<const PhraseNode &>(payload).type, m_imageCount) : -1;
    }
    return -1;
}
