#include "common/builtintexts.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QDate>

#include <array>

namespace {

// "%1" marks where a date goes.
struct Row
{
    BuiltinText id;
    const char *english;
    const char *russian; // also the Macedonian text
};

constexpr std::array<Row, 17> kTexts = {{
    {BuiltinText::Sunday, "Su", "Вс"},
    {BuiltinText::Monday, "Mo", "Пн"},
    {BuiltinText::Tuesday, "Tu", "Вт"},
    {BuiltinText::Wednesday, "We", "Ср"},
    {BuiltinText::Thursday, "Th", "Чт"},
    {BuiltinText::Friday, "Fr", "Пт"},
    {BuiltinText::Saturday, "Sa", "Сб"},
    {BuiltinText::ConfirmDeleteDoneTasks, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to delete done tasks?"),
     "Вы действительно хотите удалить выполненные задачи?"},
    {BuiltinText::ConfirmDeleteDoneDayTasks, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to delete %1 day tasks?"),
     "Удалить задачи за %1?"},
    {BuiltinText::ConfirmDeleteDoneBefore, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to delete tasks before %1?"),
     "Удалить выполненные задачи перед %1?"},
    // Two blanks after the first word.
    {BuiltinText::ConfirmDeleteDayTasks, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to delete %1 day tasks?"),
     "Удалить  задачи за %1?"},
    // Two blanks before "задачи".
    {BuiltinText::ConfirmDeleteDayReminders, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to delete %1 day tasks?"),
     "Вы действительно хотите удалить  задачи за %1?"},
    {BuiltinText::ConfirmClearMessagePad, QT_TRANSLATE_NOOP("Vexilor", "Are you sure to clear MessagePad?"),
     "Вы действительно хотите очистить MessagePad?"},
    {BuiltinText::BirthDayMarker, " - BirthDay", " - День Рождения"},
    {BuiltinText::NameDayMarker, " - NameDay", " - Именины"},
    {BuiltinText::SpecialDayMarker, " - Special Day", " - СпецДень"},
    {BuiltinText::HelpFile, "en.chm", "ru.chm"},
}};

constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (std::size_t(kTexts[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsInEnumOrder(), "one row per BuiltinText, in the enum's order");

const QString kDatePlace = QStringLiteral("%1");

} // namespace

QString builtinText(BuiltinText text, int iLanguage, const QString &date)
{
    const std::size_t index = std::size_t(text);
    if (index >= kTexts.size())
        return {};
    const char *chosen = nullptr;
    switch (iLanguage) {
    case 0:
        chosen = kTexts[index].english;
        break;
    case 1: // Russian
    case 2: // Macedonian reads the Russian texts
        chosen = kTexts[index].russian;
        break;
    default:
        return {};
    }
    QString result = QString::fromUtf8(chosen);
    // A question in a box is an interface text: the language file's own words for it, when it
    // has them, replace the built-in ones (the Macedonian file's are Macedonian). Texts that go
    // into tasks and file names stay as they are.
    const bool question = text >= BuiltinText::ConfirmDeleteDoneTasks && text <= BuiltinText::ConfirmClearMessagePad;
    if (question && iLanguage != 0) {
        const char *english = kTexts[index].english;
        if (const QString translated = QCoreApplication::translate("Vexilor", english);
            translated != QLatin1String(english))
            result = translated;
    }
    // Replaced as plain text: a date holding "%" or "\" goes in unchanged.
    const qsizetype place = result.indexOf(kDatePlace);
    if (place >= 0)
        result.replace(place, kDatePlace.size(), date);
    return result;
}

bool builtinTextTakesDate(BuiltinText text)
{
    const std::size_t index = std::size_t(text);
    return index < kTexts.size() && QByteArrayView(kTexts[index].english).contains("%1");
}

QString builtinWeekday(const QDate &day, int iLanguage)
{
    if (!day.isValid())
        return {};
    // QDate::dayOfWeek(): 1 Monday .. 7 Sunday; the table starts with Sunday.
    const int sundayFirst = day.dayOfWeek() % 7;
    return builtinText(BuiltinText(int(BuiltinText::Sunday) + sundayFirst), iLanguage);
}
