#pragma once

#include "app/interfacetexts.h" // languageFilePath

#include <QString>
#include <QStringList>

class IniFile;
class QWidget;
class TaskTableModel;

// The interface language files: Lang/english.lng, Lang/russian.lng and Lang/macedonian.lng
// under the program folder, INI files whose keys name an element of a window by its object
// name and a suffix: ".c" its caption, ".Hint" its hint, ".DisplayLabel" the title of a
// task-list column. Section Form1 is the main window, section taskForm the task properties
// window. A key missing from the file gives its default (the empty text unless stated), so a
// missing key empties what it sets; a missing file reads as empty.
//
// What the loader takes is bounded: a text longer than kMaxLanguageText characters is cut
// to that length (ending in "…"), and a file larger than IniFile::kDefaultMaxBytes is not
// read at all: the windows keep the texts they show, and the load says so in a note.

// The longest caption, hint or column title taken from a language file.
inline constexpr int kMaxLanguageText = 300;


// The keys of section Form1 (132) and of section taskForm (19), in the order they are read.
const QStringList &mainWindowLanguageKeys();
const QStringList &taskFormLanguageKeys();

// The value a key takes when the file lacks it: in Form1 "Редактор" for Form.c and empty
// otherwise; in taskForm "?" for Form.c and every ".c", empty for every ".Hint".
QString mainWindowLanguageDefault(const QString &key);
QString taskFormLanguageDefault(const QString &key);

// Sets the texts of section Form1 on the main window: Form.c its title; on the actions of
// that object name (menu items, and the submenus through their menu actions) ".c" the
// caption and ".Hint" the tooltip and status tip; on widgets of that name (the button
// column) ".Hint" the tooltip, also that of the action a button shows; the seven
// "tasksQ*.DisplayLabel" keys the column titles of model. Returns the element names of the
// keys whose element the window does not have (their keys are skipped).
QStringList applyMainWindowTexts(QWidget &mainWindow, const IniFile &file, TaskTableModel *model);

// Sets the texts of section taskForm on the task properties window: Form.c its title, the
// labels' ".c" captions and ".Hint" tooltips. Returns the element names it did not find.
QStringList applyTaskFormTexts(QWidget &taskForm, const IniFile &file);

// Applies the language file of iLanguage to the main window and to the task properties
// window. A null taskForm or model is looked up under mainWindow (object name
// "taskPropsForm", the window's TaskTableModel); a properties window not made yet is left
// alone, as it applies the language when it is made (loadTaskFormLanguage). Returns the
// element names that were not found, those of the main window first. A file too large to
// be read changes nothing; then a line for the user saying so goes to notes (when given).
QStringList loadLanguage(QWidget &mainWindow, QWidget *taskForm, const QString &programFolder,
                         int iLanguage, TaskTableModel *model = nullptr,
                         QStringList *notes = nullptr);

// The taskForm section of iLanguage's file, applied to the task properties window (not
// when the file is too large to be read).
void loadTaskFormLanguage(QWidget &taskForm, const QString &programFolder, int iLanguage);

// The element names the keys address (the part before the suffix) that window lacks, each
// once. For the main window the "tasksQ*" column names count as present when the window
// holds a TaskTableModel; "Form" is the window itself.
QStringList missingElements(QWidget &window, const QStringList &keys);

// The interface texts beyond Form1 and taskForm (InterfaceTexts, section [Texts]) on every
// window of the program: captions and hints of actions, buttons, labels, group boxes, tabs,
// window titles, tooltips, placeholder texts and list items that are one of the program's
// English texts, or a text an earlier table gave them, take the current table's text; every
// other text is left alone, so what the user wrote and what the program wrote with numbers
// filled in never changes. The windows take the language's locale (month and weekday names).
void retranslateWindow(QWidget &window);
void retranslateAllWindows();

// Reads section [Texts] of iLanguage's file into InterfaceTexts and retranslates every window.
// From then on a window shown for the first time is retranslated as it opens.
void loadInterfaceTexts(const QString &programFolder, int iLanguage);
