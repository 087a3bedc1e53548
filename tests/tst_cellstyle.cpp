/*
 * Table-driven tests of cellStyle, which decides for one grid cell its background and text
 * colours, its font flags, whether its text is drawn, and which icons it carries. Each data row
 * pairs an In with an Out. In holds a row's keys and marks, a day offset, a time, a progress
 * value, the column, the selection and the moment of drawing. Out holds the expected colours, flag
 * letters and icon codes. rules() builds a CellRow from In, calls cellStyle with fixed CellColours
 * on 11 March 2026, and compares text forms of the result. textColumns checks every column from
 * Time to Comment: only the four picture columns skip their text and carry icons.
 */
#include "common/bgrcolor.h"
#include "store/refkey.h"
#include "tasklist/cellstyle.h"

#include <QTest>

namespace {

// Each cell's date is this day plus In::day, and the moment of drawing is this day at In::now.
const QDate Today(2026, 3, 11);
// These five colours go in through CellColours. Each differs from the others, so an expected
// colour shows which input or rule supplied it.
const QColor Fore(10, 20, 30);
const QColor Grid(250, 250, 240);
const QColor MuteBg(200, 200, 255);
const QColor DateMarkFore(128, 0, 64);
const QColor HighlightText(254, 253, 252);
const QColor Black(Qt::black);
// Colours the rules produce themselves, given as BGR numbers through colorFromBgr and compared by
// name().
const QColor PastTime = colorFromBgr(0x00DDEEDD);
const QColor Grey = colorFromBgr(0x00808080);
const QColor Pink = colorFromBgr(0x00BBBBFF);
const QColor Orange = colorFromBgr(0x00BBDDFF);
const QColor Lavender = colorFromBgr(0x00EED7E1);
const QColor NearBlack = colorFromBgr(0x00333333);
const QColor Yellow = colorFromBgr(0x0000FFFF);
const QColor GreenGrey = colorFromBgr(0x00EEF1E7);
const QColor Olive = colorFromBgr(0x00318792);
const QColor Violet = colorFromBgr(0x00EEAAAA);
const QColor DarkGreen = colorFromBgr(0x00193C2C);

// Used where a state key is ten blanks rather than empty or numbered.
const QString TenBlanks(10, QLatin1Char(' '));

// One cell: the row's values (today at 09:00, no keys unless given) and the moment it is drawn.
struct In
{
    QString state = {};
    QString type = {};
    QString mark = {};
    QString prio = {};
    QString stateName = {};
    int day = 0; // days from today
    // With the default now of 10:30, a Time cell dated today is past unless a case changes the
    // time or now.
    QString time = QStringLiteral("09:00");
    // An invalid QVariant means rules() leaves row.procent unset.
    QVariant procent = {};
    GridColumn column = GridColumn::Task;
    bool selected = false;
    // Only the minute counts: time 10:30 against 10:30:59 is not before the current minute.
    QTime now = QTime(10, 30, 0);
};

// Expected style: flags as letters b, i, u, s; icons as "P5" (priority), "S15" (state),
// "G0" (progress), "T0" (type), separated by blanks.
struct Out
{
    // Cases list these in order: background, text and style, then drawText and icons only where
    // they differ from true and empty.
    QColor background = {};
    QColor text = {};
    QString style = {};
    bool drawText = true;
    QString icons = {};
};

// Letters always come in the order b, i, u, s, so bold with underline is written "bu".
QString styleLetters(const CellStyle &s)
{
    return QString::fromLatin1(s.font.testFlag(FontStyle::Bold) ? "b" : "")
        + QString::fromLatin1(s.font.testFlag(FontStyle::Italic) ? "i" : "")
        + QString::fromLatin1(s.font.testFlag(FontStyle::Underline) ? "u" : "")
        + QString::fromLatin1(s.font.testFlag(FontStyle::StrikeOut) ? "s" : "");
}

// Any icon set other than Priority, State or Progress is written as "T".
QString iconText(const QList<CellIcon> &icons)
{
    QStringList parts;
    for (const CellIcon &icon : icons) {
        const char *set = icon.set == IconSet::Priority ? "P"
            : icon.set == IconSet::State                ? "S"
            : icon.set == IconSet::Progress             ? "G"
                                                        : "T";
        parts << QString::fromLatin1(set) + QString::number(icon.index);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(In)
Q_DECLARE_METATYPE(Out)

class TestCellStyle : public QObject
{
    Q_OBJECT

private:
    static void add(const char *name, const In &in, const Out &out) { QTest::newRow(name) << in << out; }

private slots:
    void rules_data()
    {
        QTest::addColumn<In>("in");
        QTest::addColumn<Out>("out");
        using C = GridColumn;

        // Past-time highlight: TIME column, today, strictly before the current minute.
        add("past today", {.column = C::Time}, {PastTime, Black, "b"});
        add("one minute before", {.time = "10:29", .column = C::Time}, {PastTime, Black, "b"});
        add("same minute, later seconds", {.time = "10:30", .column = C::Time, .now = QTime(10, 30, 59)}, {Grid, Fore, "b"});
        add("later today", {.time = "11:00", .column = C::Time}, {Grid, Fore, "b"});
        add("yesterday", {.day = -1, .column = C::Time}, {Grid, Fore, "b"});
        add("tomorrow", {.day = 1, .column = C::Time}, {Grid, Fore, "b"});
        // Trailing blanks are ignored, but a one-digit hour, a dot, letters or trailing text make
        // the time unreadable, so the cell is not highlighted.
        add("padded time", {.time = "09:00   ", .column = C::Time}, {PastTime, Black, "b"});
        add("empty time", {.time = "", .column = C::Time}, {Grid, Fore, "b"});
        add("one-digit hour", {.time = "9:00", .column = C::Time}, {Grid, Fore, "b"});
        add("dot for colon", {.time = "09.00", .column = C::Time}, {Grid, Fore, "b"});
        add("letters", {.time = "ab:cd", .column = C::Time}, {Grid, Fore, "b"});
        add("text after time", {.time = "09:00x", .column = C::Time}, {Grid, Fore, "b"});
        add("midnight is never past", {.time = "00:00", .column = C::Time, .now = QTime(0, 0, 30)}, {Grid, Fore, "b"});
        add("only the TIME column", {.column = C::Project}, {Grid, Fore, "b"});
        // Without a special rule, columns other than Task and Date come out bold in the plain
        // colours, while Date and Task are regular.
        add("date column font is regular", {.column = C::Date}, {Grid, Fore, ""});

        // Task column: state, then priority unless Done, Undone or AtWork.
        add("no state", {}, {Grid, Fore, ""});
        // Done and Undone turn the Task cell grey with strike-out, and the priority adds nothing.
        add("done with !!!", {.state = StateKey::Done, .prio = "!!!"}, {Grid, Grey, "s"});
        add("undone with #1", {.state = StateKey::Undone, .prio = "#1"}, {Grid, Grey, "s"});
        add("done: other columns untouched", {.state = StateKey::Done, .column = C::Comment}, {Grid, Fore, "b"});
        add("mute with #1", {.state = StateKey::Mute, .prio = "#1"}, {MuteBg, Fore, "b"});
        add("at work", {.state = StateKey::AtWork}, {Pink, Black, "bu"});
        add("at work with #1 stays black", {.state = StateKey::AtWork, .prio = "#1"}, {Pink, Black, "bu"});
        add("delayed", {.state = StateKey::Delayed}, {Grid, Fore, ""});
        add("prepare with !!!", {.state = StateKey::Prepare, .prio = "!!!"}, {Orange, Fore, "bu"});
        // Delegated does not block the priority rule, so #1 still makes the text bold.
        add("delegated with #1", {.state = StateKey::Delegated, .prio = "#1"}, {Grid, Fore, "b"});
        add("!!! bold underlined", {.prio = "!!!"}, {Grid, Fore, "bu"});
        add("#2 plain", {.prio = "#2"}, {Grid, Fore, ""});
        add("#3 plain", {.prio = "#3"}, {Grid, Fore, ""});
        add("? plain", {.prio = "?"}, {Grid, Fore, ""});
        // Priority names compare as whole texts, so " #1" matches nothing; the same goes for the
        // bare state "1" below.
        add("#1 with blank is another name", {.prio = " #1"}, {Grid, Fore, ""});
        add("ten blanks is a state", {.state = TenBlanks}, {Grid, Fore, ""});
        add("ten blanks with #1", {.state = TenBlanks, .prio = "#1"}, {Grid, Fore, "b"});
        add("bare 1 is not Done", {.state = "1"}, {Grid, Fore, ""});

        // Type rules after the state rules; a later one wins.
        add("date mark task", {.type = TypeKey::DateMark}, {Lavender, DateMarkFore, ""});
        add("date mark past time", {.type = TypeKey::DateMark, .time = "00:00", .column = C::Time}, {Lavender, DateMarkFore, "b"});
        add("date mark date column", {.type = TypeKey::DateMark, .column = C::Date}, {Lavender, DateMarkFore, ""});
        // A date mark cell in a picture column draws no text and, with no progress value or known
        // mark, no icon.
        add("date mark percent", {.type = TypeKey::DateMark, .column = C::Procent}, {Lavender, DateMarkFore, "b", false});
        add("date mark type cell, unknown mark", {.type = TypeKey::DateMark, .mark = "zz", .column = C::TypeMark}, {Lavender, DateMarkFore, "b", false});
        add("date mark selected", {.type = TypeKey::DateMark, .column = C::Project, .selected = true}, {DarkGreen, HighlightText, "b"});
        add("date mark selected icon cell", {.type = TypeKey::DateMark, .mark = " ][", .column = C::TypeMark, .selected = true}, {DarkGreen, HighlightText, "b", false, "T22"});
        add("tip", {.type = TypeKey::Tip}, {Grid, NearBlack, "bi"});
        // The tip rule runs after the state rules and replaces Done's grey strike-out with bold
        // italic.
        add("tip overrides done", {.state = StateKey::Done, .type = TypeKey::Tip}, {Grid, NearBlack, "bi"});
        add("tip: only the task column", {.type = TypeKey::Tip, .column = C::Comment}, {Grid, Fore, "b"});
        // Types 42 and 43 colour only the TypeMark cell; their Task cell keeps the plain style.
        add("43 mark cell", {.type = TypeKey::Type43, .column = C::TypeMark}, {Yellow, DateMarkFore, "b", false});
        add("43 task cell", {.type = TypeKey::Type43}, {Grid, Fore, ""});
        add("42 mark cell", {.type = TypeKey::Type42, .column = C::TypeMark}, {GreenGrey, DateMarkFore, "b", false});
        add("42 task cell", {.type = TypeKey::Type42}, {Grid, Fore, ""});
        add("log", {.type = TypeKey::Log}, {Grid, Olive, ""});
        // Log changes only the text colour, keeping the font from the state and priority rules.
        add("log keeps strike-out", {.state = StateKey::Done, .type = TypeKey::Log}, {Grid, Olive, "s"});
        add("log keeps !!!", {.type = TypeKey::Log, .prio = "!!!"}, {Grid, Olive, "bu"});
        add("log: only the task column", {.type = TypeKey::Log, .column = C::Comment}, {Grid, Fore, "b"});
        // A time mark resets the Task cell to plain bold, dropping the Mute background and the
        // AtWork colours.
        add("time mark", {.type = TypeKey::TimeMark}, {Grid, Fore, "b"});
        add("time mark over mute", {.state = StateKey::Mute, .type = TypeKey::TimeMark}, {Grid, Fore, "b"});
        add("time mark over at work", {.state = StateKey::AtWork, .type = TypeKey::TimeMark}, {Grid, Fore, "b"});
        add("time mark keeps the past-time highlight", {.type = TypeKey::TimeMark, .column = C::Time}, {PastTime, Black, "b"});
        add("time mark date column stays regular", {.type = TypeKey::TimeMark, .column = C::Date}, {Grid, Fore, ""});
        add("comment", {.type = TypeKey::Comment}, {Grid, Violet, "b"});
        add("comment on mute", {.state = StateKey::Mute, .type = TypeKey::Comment}, {MuteBg, Violet, "b"});
        add("comment: only the task column", {.type = TypeKey::Comment, .column = C::Date}, {Grid, Fore, ""});
        // The bare "6" is not the full TypeKey::TimeMark text, so the Mute background stays.
        add("bare 6 is not a time mark", {.state = StateKey::Mute, .type = "6"}, {MuteBg, Fore, ""});

        // Selection overrides colours, never the style.
        add("selected at work", {.state = StateKey::AtWork, .selected = true}, {DarkGreen, HighlightText, "bu"});
        add("selected past time", {.column = C::Time, .selected = true}, {DarkGreen, HighlightText, "b"});

        // Icon columns: no text, every matching picture.
        add("!!!", {.prio = "!!!", .column = C::PriorityName}, {Grid, Fore, "b", false, "P5"});
        add("#1", {.prio = "#1", .column = C::PriorityName}, {Grid, Fore, "b", false, "P6"});
        add("#2", {.prio = "#2", .column = C::PriorityName}, {Grid, Fore, "b", false, "P7"});
        add("#3", {.prio = "#3", .column = C::PriorityName}, {Grid, Fore, "b", false, "P8"});
        add("?", {.prio = "?", .column = C::PriorityName}, {Grid, Fore, "b", false, "P4"});
        add("done row: !!! still shows", {.state = StateKey::Done, .prio = "!!!", .column = C::PriorityName}, {Grid, Fore, "b", false, "P5"});
        add("no priority", {.column = C::PriorityName}, {Grid, Fore, "b", false, ""});
        add("#1 with trailing blank", {.prio = "#1 ", .column = C::PriorityName}, {Grid, Fore, "b", false, ""});
        // English and Russian state names map to the same icon, and matching is case-sensitive, so
        // "atwork" gets none.
        add("AtWork", {.stateName = "AtWork", .column = C::StateName}, {Grid, Fore, "b", false, "S15"});
        add("В работе", {.stateName = "В работе", .column = C::StateName}, {Grid, Fore, "b", false, "S15"});
        add("Mute", {.stateName = "Mute", .column = C::StateName}, {Grid, Fore, "b", false, "S9"});
        add("Заминка", {.stateName = "Заминка", .column = C::StateName}, {Grid, Fore, "b", false, "S9"});
        add("Done", {.stateName = "Done", .column = C::StateName}, {Grid, Fore, "b", false, "S4"});
        add("Сделано", {.stateName = "Сделано", .column = C::StateName}, {Grid, Fore, "b", false, "S4"});
        add("Undone", {.stateName = "Undone", .column = C::StateName}, {Grid, Fore, "b", false, "S3"});
        add("Несделано", {.stateName = "Несделано", .column = C::StateName}, {Grid, Fore, "b", false, "S3"});
        add("Prepare", {.stateName = "Prepare", .column = C::StateName}, {Grid, Fore, "b", false, "S10"});
        add("Подготовка", {.stateName = "Подготовка", .column = C::StateName}, {Grid, Fore, "b", false, "S10"});
        add("Delegated", {.stateName = "Delegated", .column = C::StateName}, {Grid, Fore, "b", false, "S13"});
        add("Делегировано", {.stateName = "Делегировано", .column = C::StateName}, {Grid, Fore, "b", false, "S13"});
        add("Delayed", {.stateName = "Delayed", .column = C::StateName}, {Grid, Fore, "b", false, "S14"});
        add("Отложено", {.stateName = "Отложено", .column = C::StateName}, {Grid, Fore, "b", false, "S14"});
        add("lower-case atwork", {.stateName = "atwork", .column = C::StateName}, {Grid, Fore, "b", false, ""});
        // Marks match exactly, blanks and case included: "~>" and "  &" match, but "~> ", "&" and
        // "exe" do not.
        add("<!>", {.mark = "<!>", .column = C::TypeMark}, {Grid, Fore, "b", false, "T0"});
        add("~> two characters", {.mark = "~>", .column = C::TypeMark}, {Grid, Fore, "b", false, "T24"});
        add("~> with blank", {.mark = "~> ", .column = C::TypeMark}, {Grid, Fore, "b", false, ""});
        add("  & leading blanks", {.mark = "  &", .column = C::TypeMark}, {Grid, Fore, "b", false, "T11"});
        add("& without blanks", {.mark = "&", .column = C::TypeMark}, {Grid, Fore, "b", false, ""});
        add("..] and [.. differ", {.mark = "..]", .column = C::TypeMark}, {Grid, Fore, "b", false, "T35"});
        add("[..", {.mark = "[..", .column = C::TypeMark}, {Grid, Fore, "b", false, "T34"});
        add("EXE", {.mark = "EXE", .column = C::TypeMark}, {Grid, Fore, "b", false, "T25"});
        add("exe", {.mark = "exe", .column = C::TypeMark}, {Grid, Fore, "b", false, ""});
        add("rwd", {.mark = "rwd", .column = C::TypeMark}, {Grid, Fore, "b", false, "T44"});
        add("empty mark", {.column = C::TypeMark}, {Grid, Fore, "b", false, ""});
        add("a type mark in the task column is text", {.mark = "<!>"}, {Grid, Fore, ""});

        // Progress bands: 10k < value <= 10k + 10.
        add("10", {.procent = 10.0, .column = C::Procent}, {Grid, Fore, "b", false, "G0"});
        // Bands work like this: 10.5 falls in 10 < v <= 20 and gives G1, 55 gives G5, and 100
        // gives G9. Zero, negative values and anything above 100 give no icon.
        add("10.5", {.procent = 10.5, .column = C::Procent}, {Grid, Fore, "b", false, "G1"});
        add("0.01", {.procent = 0.01, .column = C::Procent}, {Grid, Fore, "b", false, "G0"});
        add("20", {.procent = 20.0, .column = C::Procent}, {Grid, Fore, "b", false, "G1"});
        add("55", {.procent = 55.0, .column = C::Procent}, {Grid, Fore, "b", false, "G5"});
        add("90.5", {.procent = 90.5, .column = C::Procent}, {Grid, Fore, "b", false, "G9"});
        add("100", {.procent = 100.0, .column = C::Procent}, {Grid, Fore, "b", false, "G9"});
        add("0", {.procent = 0.0, .column = C::Procent}, {Grid, Fore, "b", false, ""});
        add("negative", {.procent = -5.0, .column = C::Procent}, {Grid, Fore, "b", false, ""});
        add("100.01", {.procent = 100.01, .column = C::Procent}, {Grid, Fore, "b", false, ""});
        add("150", {.procent = 150.0, .column = C::Procent}, {Grid, Fore, "b", false, ""});
        add("empty", {.column = C::Procent}, {Grid, Fore, "b", false, ""});
        // Selection changes the colours but keeps the icon: 50 lies in 40 < v <= 50, which gives
        // G4.
        add("selected 50", {.procent = 50.0, .column = C::Procent, .selected = true}, {DarkGreen, HighlightText, "b", false, "G4"});
    }

    void rules()
    {
        QFETCH(In, in);
        QFETCH(Out, out);
        CellRow row;
        row.stateKey = in.state;
        row.typeKey = in.type;
        row.typeMark = in.mark;
        row.priorityName = in.prio;
        row.stateName = in.stateName;
        row.date = Today.addDays(in.day);
        row.time = in.time;
        // Setting procent only for a valid value leaves the CellRow default for the "empty" case.
        if (in.procent.isValid())
            row.procent = in.procent.toDouble();
        // The order matters: text colour, grid background, mute background, date mark text, then
        // highlight text.
        const CellColours colours{Fore, Grid, MuteBg, DateMarkFore, HighlightText};

        const CellStyle style = cellStyle(row, in.column, in.selected, QDateTime(Today, in.now), colours);
        // Colours are compared by name(), the #rrggbb text.
        QCOMPARE(style.background.name(), out.background.name());
        QCOMPARE(style.text.name(), out.text.name());
        QCOMPARE(styleLetters(style), out.style);
        QCOMPARE(style.drawText, out.drawText);
        QCOMPARE(iconText(style.icons), out.icons);
    }

    // Every text column draws its text; the four picture columns never do.
    void textColumns()
    {
        const CellColours colours{Fore, Grid, MuteBg, DateMarkFore, HighlightText};
        CellRow row;
        row.priorityName = QStringLiteral("#1");
        row.stateName = QStringLiteral("Done");
        // Every picture column has a value that matches some icon, so each must return at least
        // one icon while text columns return none.
        row.typeMark = QStringLiteral("log");
        row.procent = 40.0;
        // The loop covers every GridColumn value from Time to Comment, so it relies on those two
        // being the first and last text-bearing columns.
        for (int c = int(GridColumn::Time); c <= int(GridColumn::Comment); ++c) {
            const auto column = GridColumn(c);
            const bool picture = column == GridColumn::PriorityName || column == GridColumn::StateName
                || column == GridColumn::TypeMark || column == GridColumn::Procent;
            const CellStyle style = cellStyle(row, column, false, QDateTime(Today, QTime(12, 0)), colours);
            QCOMPARE(style.drawText, !picture);
            QCOMPARE(style.icons.isEmpty(), !picture);
        }
    }
};

QTEST_GUILESS_MAIN(TestCellStyle)
#include "tst_cellstyle.moc"
