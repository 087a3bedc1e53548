#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class IniFile;
class QHeaderView;
class QSplitter;

// The task grid's column widths and the main splitter's sizes as the user left them, kept
// in the settings file's own section [TasksGrid]: one key per column, named after the
// column's field (TIME, PROJECT, ..., COMMENT), and Splitter1 with the two sizes of the
// splitter ("900,700"). The filling TASK column and the hidden type-name column have no
// key. The keys of the other sections are never touched.
namespace GridLayoutState {

inline const QString Section = QStringLiteral("TasksGrid");
inline const QString SplitterKey = QStringLiteral("Splitter1");
// A width outside 1..MaxWidth pixels is no width a user dragged.
constexpr int MaxWidth = 8192;

// Writes the widths of header's resizable columns and the splitter's sizes into ini.
void write(IniFile &ini, const QHeaderView &header, const QSplitter &splitter);

// Applies the widths and sizes found in ini. A key that is missing keeps what the widget
// has; a value that is not a usable width (no number, 0, negative, above MaxWidth; for the
// splitter anything but two such numbers) keeps it too and is told in the returned notes,
// one line each, in the settings' own wording for the message pad. fileName names the file
// in the notes.
QStringList read(const IniFile &ini, const QString &fileName, QHeaderView &header,
                 QSplitter &splitter);

// The splitter's two sizes as ini holds them; nullopt when the key is missing or unusable.
std::optional<std::pair<int, int>> splitterSizes(const IniFile &ini);

} // namespace GridLayoutState
