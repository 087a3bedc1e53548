/*
 * Saves the task grid's column widths and the splitter's two sizes into one settings section and
 * applies them back, checking each value. write skips any width outside 1..MaxWidth. read applies
 * each key it finds, keeps the widget's size for a missing or unusable one and returns one message
 * line per unusable value. splitterSizes parses the splitter key on its own and is reused by read.
 */
#include "ui/gridlayoutstate.h"

#include "app/inifile.h"
#include "ui/tasktablemodel.h"

#include <QHeaderView>
#include <QSplitter>

#include <optional>

namespace {

// The columns whose widths are kept, with their keys. TASK takes what the others leave,
// and the type-name column is never shown, so neither has a width of its own to keep.
struct ColumnKey
{
    TaskTableModel::Column column;
    const char *key;
};

constexpr ColumnKey kColumnKeys[] = {
    {TaskTableModel::Time, "TIME"},
    {TaskTableModel::Project, "PROJECT"},
    {TaskTableModel::PriorityName, "priorityName"},
    {TaskTableModel::StateName, "stateName"},
    {TaskTableModel::TypeMark, "typeMark"},
    {TaskTableModel::Doer, "DOERKEY"},
    {TaskTableModel::Date, "DATE"},
    {TaskTableModel::Procent, "PROCENT"},
    {TaskTableModel::Comment, "COMMENT"},
};

// Trims first: " 120 " gives 120, while "0", "-5", "9000" and "abc" give nullopt.
std::optional<int> parseWidth(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > GridLayoutState::MaxWidth)
        return std::nullopt;
    return value;
}

QString note(const QString &fileName, const QString &key, const QString &written,
             const QString &problem, const QString &outcome)
{
    // With file tasks.ini and TIME=abc this gives "tasks.ini: [TasksGrid] TIME=abc is not a width
    // (1 to 8192 pixels); the starting width 80 is used".
    return QStringLiteral("%1: [%2] %3=%4 %5; %6")
        .arg(fileName, GridLayoutState::Section, key, written, problem, outcome);
}

} // namespace

namespace GridLayoutState {

void write(IniFile &ini, const QHeaderView &header, const QSplitter &splitter)
{
    for (const ColumnKey &c : kColumnKeys) {
        const int width = header.sectionSize(c.column);
        // A column hidden or squeezed to nothing has no width worth bringing back.
        if (width >= 1 && width <= MaxWidth)
            ini.writeString(Section, QString::fromLatin1(c.key), QString::number(width));
    }
    const QList<int> sizes = splitter.sizes();
    // The key is written only when the splitter has exactly two panes and both sizes are within
    // range; otherwise it is not written at all.
    if (sizes.size() == 2 && sizes[0] >= 1 && sizes[1] >= 1 && sizes[0] <= MaxWidth
        && sizes[1] <= MaxWidth)
        ini.writeString(Section, SplitterKey,
                        QStringLiteral("%1,%2").arg(sizes[0]).arg(sizes[1]));
}

QStringList read(const IniFile &ini, const QString &fileName, QHeaderView &header,
                 QSplitter &splitter)
{
    QStringList notes;
    const QString widthProblem = QStringLiteral("is not a width (1 to %1 pixels)").arg(MaxWidth);
    for (const ColumnKey &c : kColumnKeys) {
        const QString key = QString::fromLatin1(c.key);
        if (!ini.hasKey(Section, key))
            continue;
        const QString written = ini.readString(Section, key);
        if (const auto width = parseWidth(written)) {
            header.resizeSection(c.column, *width);
        } else {
            notes << note(fileName, key, written, widthProblem,
                          QStringLiteral("the starting width %1 is used").arg(header.sectionSize(c.column)));
        }
    }
    if (ini.hasKey(Section, SplitterKey)) {
        const QString written = ini.readString(Section, SplitterKey);
        // Parses through splitterSizes, which reads the key again; written is used only for the
        // note.
        if (const auto sizes = splitterSizes(ini)) {
            splitter.setSizes({sizes->first, sizes->second});
        } else {
            notes << note(fileName, SplitterKey, written,
                          QStringLiteral("is not two widths (1 to %1 pixels each)").arg(MaxWidth),
                          QStringLiteral("the starting sizes are used"));
        }
    }
    return notes;
}

std::optional<std::pair<int, int>> splitterSizes(const IniFile &ini)
{
    if (!ini.hasKey(Section, SplitterKey))
        return std::nullopt;
    const QStringList parts = ini.readString(Section, SplitterKey).split(QLatin1Char(','));
    // "900,700" gives (900, 700). "900", "900,700,5" and "900;700" do not split into two parts and
    // give nullopt, as does a pair where either part fails parseWidth.
    const auto first = parts.size() == 2 ? parseWidth(parts[0]) : std::nullopt;
    const auto second = parts.size() == 2 ? parseWidth(parts[1]) : std::nullopt;
    if (!first || !second)
        return std::nullopt;
    return std::pair(*first, *second);
}

} // namespace GridLayoutState
