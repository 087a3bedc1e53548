/*
 * Carries the texts of a language file onto live windows in two ways. The loaders read fixed key
 * lists from the Form1 and taskForm sections of an IniFile. Each key is split at its last dot into
 * an object name and a suffix, and the value is bounded in length. It is then set on the matching
 * actions, widgets, labels or model column titles, and the loaders collect the names they could
 * not place. The retranslation half walks windows and maps each shown text through InterfaceTexts
 * back to its English source and on to the current table, recording source and result in dynamic
 * properties so repeated walks stay exact. loadInterfaceTexts installs one application-wide event
 * filter, so windows first shown later are retranslated as they appear.
 */
#include "ui/languageloader.h"

#include "app/inifile.h"
#include "app/interfacetexts.h"
#include "ui/tasktablemodel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace {

// Section names, object names and key suffixes shared by the loaders; the suffixes are compared
// with the part of a key after its last dot.
const QString kMainSection = QStringLiteral("Form1");
const QString kTaskFormSection = QStringLiteral("taskForm");
const QString kTaskFormName = QStringLiteral("taskPropsForm");
const QString kFormName = QStringLiteral("Form");
const QString kCaption = QStringLiteral("c");
const QString kHint = QStringLiteral("Hint");
const QString kColumnTitle = QStringLiteral("DisplayLabel");

// Section Form1 in the order it is read.
const char *const kMainWindowKeys[] = {
    "Form.c", "LoadTask1.c", "StoreTask1.c", "Delegated1.c", "Delayed1.c", "DateProject1.c",
    "ProjectDate1.c", "InsertBtn.Hint", "SaveBtn.Hint", "DeleteBtn.Hint", "PropsBtn.Hint",
    "PrepareBtn.Hint", "AtWorkBtn.Hint", "MuteBtn.Hint", "DoneBtn.Hint", "UndoneBtn.Hint",
    "DelegatedBtn.Hint", "DelayedBtn.Hint", "PrioHiBtn.Hint", "Prio1Btn.Hint", "Prio2Btn.Hint",
    "Prio3Btn.Hint", "PrioQBtn.Hint", "TimeBtn.Hint", "TimeBkBtn.Hint", "TimeFwBtn.Hint",
    "TodayBtn.Hint", "TimeMo1.Hint", "mFile.c", "Prepare1.c", "CreateDayFolder1.c",
    "OpenDayFolder1.c", "Undone1.c", "PrivateInfo1.c", "UsefulInfo1.c", "mFile.Hint", "mEdit.c",
    "mEdit.Hint", "mView.c", "Task1.c", "Service1.c", "mHelp.c", "VexilorHelp1.c",
    "ExpiredTasks1.c", "ShiftMutedFrom1.c", "Mute1.c", "mExit.c", "Print1.c", "TaskReport1.c",
    "mCut.c", "mCopy.c", "mPaste.c", "mDelete.c", "DeleteDoneTasks1.c", "DeleteDoneDayTasks1.c",
    "DeleteDoneBefore1.c", "DeleteDayTasks1.c", "DeleteDayReminders1.c", "Highest1.c", "Hi1.c",
    "Middle1.c", "Low1.c", "QPrio1.c", "DeleteAllDayTasks1.c", "mShift.c", "ShiftToTomorrow1.c",
    "ShiftDateBack1.c", "ShiftDateForward1.c", "ShiftTimeHourBack1.c", "ShiftTimeHourForward1.c",
    "ShiftAtTheMoment1.c", "mClone.c", "DetailView1.c", "EasyView1.c", "mOrderBy.c",
    "mDateTimeProject.c", "mStateDateTime.c", "PriorityDateandTime1.c", "TaskType1.c",
    "Complex1.c", "DateDoer1.c", "mFilter.c", "HideByState1.c", "HideDone1.c", "HideUndone1.c",
    "HideMute1.c", "HideNormalState1.c", "HideByPriority1.c", "HideLow1.c", "HideNormal1.c",
    "HideHigh1.c", "HideExtra1.c", "HideByType1.c", "mTaskProps.c", "MessagePad1.c",
    "ShowLastMessage1.c", "Insert1.c", "Insert1.Hint", "InsertFromClipboard1.c", "SaveTask1.c",
    "SetDate1.c", "SetTime1.c", "SetFinalDate1.c", "SetFinalTime1.c", "AtWork1.c", "Terminate1.c",
    "RotatePriority1.c", "RotateState1.c", "mOptions.c", "mAnalyzeCalendar.c",
    "AnalyzeContacts1.c", "Language1.c", "English1.c", "Russian1.c", "Macedonian1.c", "Do1.c",
    "Capitalize1.c", "LowerCase1.c", "mHomepage.c", "mManual.c", "ReadMe1.c", "mAbout.c",
    "ClearMessagePad1.c", "mShow.c", "mHide.c", "tasksQTASK.DisplayLabel",
    "tasksQDate.DisplayLabel", "tasksQTime.DisplayLabel", "tasksQStateName.DisplayLabel",
    "tasksQComment.DisplayLabel", "tasksQProject.DisplayLabel", "tasksQtypeName.DisplayLabel",
};

// The labels of the task properties window, each read as ".c" then ".Hint".
const char *const kTaskFormLabels[] = {
    "DateTimeLb", "FinalDateTimeLb", "ProjectLb", "TaskLb", "CommentLb", "TypeLb", "PrioLb",
    "DoerLb", "StateLb",
};

// The task-list columns the file titles, by the name its keys give them.
const QHash<QString, TaskTableModel::Column> &columnNames()
{
    // Built on first call and shared by applyMainKey and missingElements. A DisplayLabel key whose
    // name is not one of these seven counts as missing.
    static const QHash<QString, TaskTableModel::Column> names{
        {QStringLiteral("tasksQTASK"), TaskTableModel::Task},
        {QStringLiteral("tasksQDate"), TaskTableModel::Date},
        {QStringLiteral("tasksQTime"), TaskTableModel::Time},
        {QStringLiteral("tasksQStateName"), TaskTableModel::StateName},
        {QStringLiteral("tasksQComment"), TaskTableModel::Comment},
        {QStringLiteral("tasksQProject"), TaskTableModel::Project},
        {QStringLiteral("tasksQtypeName"), TaskTableModel::TypeName},
    };
    return names;
}

// "Insert1.c" -> {"Insert1", "c"}; the suffix follows the last dot.
std::pair<QString, QString> splitKey(const QString &key)
{
    // Example: "tasksQTASK.DisplayLabel" splits into "tasksQTASK" and "DisplayLabel". A key with
    // no dot keeps the whole text as its name and gets an empty suffix, which matches none of the
    // suffixes tested later.
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {key, QString()};
    return {key.left(dot), key.mid(dot + 1)};
}

// The actions and widgets under a window, by object name, found in one walk over its
// children. A submenu is reached through its menu action (which carries its title), so menus
// themselves are left out; so is the task properties window, which has a section of its own.
struct Elements
{
    // Several objects can share one object name, so a name maps to every action and widget
    // carrying it, and applyMainKey sets the text on all of them.
    QList<QAction *> actions;
    QList<QWidget *> widgets;
    bool isEmpty() const { return actions.isEmpty() && widgets.isEmpty(); }
};

// One recursive walk per load turns each key's lookup into a hash lookup instead of a fresh search
// of the window for every key.
class ElementIndex
{
public:
    // The index is a snapshot taken here: objects created under the window after construction are
    // not found.
    explicit ElementIndex(QWidget &window) { collect(window); }
    // Empty for a name nothing under the window has.
    Elements find(const QString &name) const { return name.isEmpty() ? Elements() : m_byName.value(name); }

private:
    void collect(QObject &parent)
    {
        for (QObject *child : parent.children()) {
            // The continue also bypasses the recursive call below, so the properties window's
            // whole subtree is left out, not only the window itself.
            if (child->objectName() == kTaskFormName)
                continue;
            // Objects without a name cannot be addressed by a key, so they are not indexed, though
            // their children still are.
            if (!child->objectName().isEmpty()) {
                if (auto *action = qobject_cast<QAction *>(child))
                    m_byName[child->objectName()].actions << action;
                else if (auto *widget = qobject_cast<QWidget *>(child); widget && !qobject_cast<QMenu *>(widget))
                    m_byName[child->objectName()].widgets << widget;
            }
            // Recursion runs for every child, named or not, so a named action inside an unnamed
            // container is still found.
            collect(*child);
        }
    }

    // Maps each name to all the objects under the window that carry it; value() yields an empty
    // Elements for an unknown name.
    QHash<QString, Elements> m_byName;
};

void setHint(QAction *action, const QString &hint)
{
    // A hint shows both as the hover tooltip and in the status bar while the action is
    // highlighted.
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

// Sets one key's value on the elements of the main window; false when there is none.
bool applyMainKey(QWidget &window, const ElementIndex &index, TaskTableModel *model,
                  const QString &name, const QString &suffix, const QString &value)
{
    // Keys for the window itself: Form.c sets the title, and any other Form key reports success,
    // so it is never listed as missing.
    if (name == kFormName) {
        if (suffix != kCaption)
            return true; // the window has nothing else the file could set
        window.setWindowTitle(value);
        return true;
    }
    // A column title goes to the model, not to a widget. It counts as missing when the name is not
    // one of the seven columns or there is no model.
    if (suffix == kColumnTitle) {
        const auto column = columnNames().constFind(name);
        if (column == columnNames().constEnd() || !model)
            return false;
        model->setColumnTitle(*column, value);
        return true;
    }
    // An unknown name, or the empty name, yields no elements, and the key is reported as missing.
    const Elements elements = index.find(name);
    if (elements.isEmpty())
        return false;
    // A suffix other than .c and .Hint changes nothing here, yet the key still counts as applied.
    for (QAction *action : elements.actions) {
        if (suffix == kCaption)
            action->setText(value);
        else if (suffix == kHint)
            setHint(action, value);
    }
    // A caption reaches only buttons and labels; for any other widget type a .c key is dropped but
    // still returns true.
    for (QWidget *widget : elements.widgets) {
        if (suffix == kHint) {
            // A button showing an action takes the action's tooltip again whenever the action
            // changes (a caption set later by the file): the hint goes to both.
            if (auto *button = qobject_cast<QToolButton *>(widget); button && button->defaultAction())
                setHint(button->defaultAction(), value);
            widget->setToolTip(value);
        } else if (suffix == kCaption) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setText(value);
            else if (auto *label = qobject_cast<QLabel *>(widget))
                label->setText(value);
        }
    }
    return true;
}

QWidget *findTaskForm(QWidget &mainWindow)
{
    // The first object named "taskPropsForm" anywhere below the main window; null while that
    // window has not been made.
    return mainWindow.findChild<QWidget *>(kTaskFormName);
}

// value, cut to the longest text a window takes from the file.
QString bounded(QString value)
{
    // Example with the limit of 300: a 301-character value keeps 299 characters plus the ellipsis,
    // exactly 300. A value of 300 or fewer comes back untouched.
    if (value.size() <= kMaxLanguageText)
        return value;
    qsizetype keep = kMaxLanguageText - 1;
    // Index 298 is the last kept unit; if it opens a surrogate pair, its partner would be cut off.
    // One more unit is dropped, giving 298 characters plus the ellipsis.
    if (value[keep - 1].isHighSurrogate()) // never half a character
        --keep;
    value.truncate(keep);
    value += QChar(0x2026);
    return value;
}

void appendOnce(QStringList &list, const QString &name)
{
    // A name usually has both a .c and a .Hint key, so this keeps each name once in the missing
    // list.
    if (!list.contains(name))
        list << name;
}

} // namespace

const QStringList &mainWindowLanguageKeys()
{
    // Converted once on first call; Latin-1 is enough because every key in the table is ASCII.
    static const QStringList keys = [] {
        QStringList list;
        for (const char *key : kMainWindowKeys)
            list << QString::fromLatin1(key);
        return list;
    }();
    return keys;
}

const QStringList &taskFormLanguageKeys()
{
    static const QStringList keys = [] {
        // Form.c first, then each label's caption and hint: 9 labels give 18 keys, 19 in all.
        QStringList list{QStringLiteral("Form.c")};
        for (const char *label : kTaskFormLabels) {
            list << QString::fromLatin1(label) + QStringLiteral(".c");
            list << QString::fromLatin1(label) + QStringLiteral(".Hint");
        }
        return list;
    }();
    return keys;
}

QString mainWindowLanguageDefault(const QString &key)
{
    // Only the title has a non-empty fallback in Form1. Every other absent key yields an empty
    // string, which then clears its element's text.
    return key == QStringLiteral("Form.c") ? QStringLiteral("Редактор") : QString();
}

QString taskFormLanguageDefault(const QString &key)
{
    // Form.c ends in .c as well, so the title also falls back to "?"; hints fall back to empty.
    return splitKey(key).second == kCaption ? QStringLiteral("?") : QString();
}

QStringList applyMainWindowTexts(QWidget &mainWindow, const IniFile &file, TaskTableModel *model)
{
    // Without a given model, the first TaskTableModel below the main window is used; if there is
    // none, the seven column keys come back as missing.
    if (!model)
        model = mainWindow.findChild<TaskTableModel *>();
    // Built once before the loop, so all keys share one walk of the window.
    const ElementIndex index(mainWindow);
    QStringList missing;
    for (const QString &key : mainWindowLanguageKeys()) {
        const auto [name, suffix] = splitKey(key);
        // The default goes to readString, so an absent key applies it; every value is bounded
        // before it reaches a widget.
        const QString value = bounded(file.readString(kMainSection, key, mainWindowLanguageDefault(key)));
        // Records the element name rather than the key, so a name whose .c and .Hint keys both
        // fail appears once.
        if (!applyMainKey(mainWindow, index, model, name, suffix, value))
            appendOnce(missing, name);
    }
    return missing;
}

QStringList applyTaskFormTexts(QWidget &taskForm, const IniFile &file)
{
    QStringList missing;
    for (const QString &key : taskFormLanguageKeys()) {
        const auto [name, suffix] = splitKey(key);
        const QString value = bounded(file.readString(kTaskFormSection, key, taskFormLanguageDefault(key)));
        // Form keys set the title whatever their suffix; taskFormLanguageKeys holds only Form.c
        // for it.
        if (name == kFormName) {
            taskForm.setWindowTitle(value);
            continue;
        }
        // Looked up per key by name and type: a name held by a widget that is not a QLabel counts
        // as missing.
        auto *label = taskForm.findChild<QLabel *>(name);
        if (!label) {
            appendOnce(missing, name);
            continue;
        }
        // Any suffix other than .c is taken as the hint.
        if (suffix == kCaption)
            label->setText(value);
        else
            label->setToolTip(value);
    }
    return missing;
}

QStringList loadLanguage(QWidget &mainWindow, QWidget *taskForm, const QString &programFolder,
                         int iLanguage, TaskTableModel *model, QStringList *notes)
{
    // One file serves both sections, the main window's and the properties window's.
    const IniFile file(languageFilePath(programFolder, iLanguage));
    // Returns before any setter runs, so defaults never empty the windows. The result is empty
    // because nothing was checked.
    if (file.tooLarge()) {
        if (notes) {
            *notes << QStringLiteral("Lang/%1: not read, %2; the windows keep the texts they show")
                          .arg(QFileInfo(file.path()).fileName(), file.loadError());
        }
        return {};
    }
    // The main window comes first, so its missing names lead the returned list.
    QStringList missing = applyMainWindowTexts(mainWindow, file, model);
    // When no properties window is passed or found, its section is skipped and the names it would
    // miss are not reported.
    if (!taskForm)
        taskForm = findTaskForm(mainWindow);
    if (taskForm)
        missing << applyTaskFormTexts(*taskForm, file);
    return missing;
}

void loadTaskFormLanguage(QWidget &taskForm, const QString &programFolder, int iLanguage)
{
    // Missing names are discarded here, and an oversized file leaves the window with the texts it
    // already has.
    const IniFile file(languageFilePath(programFolder, iLanguage));
    if (!file.tooLarge())
        applyTaskFormTexts(taskForm, file);
}

QStringList missingElements(QWidget &window, const QStringList &keys)
{
    // Mirrors the loaders without setting anything. Column names are judged by whether a model
    // exists, Form is skipped, and other names are looked up in a fresh index.
    const bool hasModel = window.findChild<TaskTableModel *>() != nullptr;
    const ElementIndex index(window);
    QStringList missing;
    for (const QString &key : keys) {
        // Only the name part matters, so several keys of one name give a single entry.
        const QString name = splitKey(key).first;
        if (name == kFormName)
            continue;
        if (columnNames().contains(name)) {
            if (!hasModel)
                appendOnce(missing, name);
            continue;
        }
        if (index.find(name).isEmpty())
            appendOnce(missing, name);
    }
    return missing;
}

namespace {

// One text of an element: the walk keeps, in a property of the element, the English text it
// came from and the text the walk gave it, so a later walk knows the source even when two
// English texts share one translation; a text the program changed since is looked up anew.
void retranslateText(QObject &element, const char *slot, const QString &current,
                     const std::function<void(const QString &)> &set)
{
    // Empty texts are skipped, so an empty element gets no memo property.
    if (current.isEmpty())
        return;
    const InterfaceTexts &texts = InterfaceTexts::instance();
    const QVariant memo = element.property(slot);
    QString source;
    // The memo counts only while the element still shows the text the last walk set; if the
    // program replaced it, pair[1] differs and the source is looked up from the current text.
    if (memo.isValid()) {
        const QStringList pair = memo.toStringList();
        if (pair.size() == 2 && pair[1] == current)
            source = pair[0];
    }
    if (source.isNull())
        source = texts.sourceOf(current);
    // The setter runs only when the translation differs from what is shown, which avoids needless
    // change notifications.
    const QString shown = texts.text(source);
    if (shown != current)
        set(shown);
    // A memo is written once a text differs from its source. Once one exists it keeps being
    // updated, even when the current table maps the text back to itself, so a later switch still
    // finds the source.
    if (shown != source || memo.isValid())
        element.setProperty(slot, QStringList{source, shown});
}

// What Qt shows as an action's tooltip when none was set: its text without '&' and "...".
QString derivedToolTip(const QString &text)
{
    // Example: "&Save..." loses "..." and becomes "&Save", then the lone ampersand is dropped,
    // giving "Save". "R&&D" keeps one ampersand, giving "R&D".
    QString stripped = text;
    stripped.remove(QStringLiteral("..."));
    stripped.remove(QChar(0x2026));
    QString result;
    for (qsizetype i = 0; i < stripped.size(); ++i) {
        if (stripped[i] == QLatin1Char('&')) {
            // A doubled ampersand stands for a literal one; a lone ampersand, including a trailing
            // one, is dropped.
            if (i + 1 < stripped.size() && stripped[i + 1] == QLatin1Char('&'))
                result += stripped[++i];
            continue;
        }
        result += stripped[i];
    }
    return result.trimmed();
}

void retranslateAction(QAction &action)
{
    // The text is translated first, so the tooltip test below compares against the new text, and a
    // tooltip derived from it matches and is skipped.
    retranslateText(action, "_vx.text", action.text(), [&](const QString &t) { action.setText(t); });
    // A tooltip of its own still shows the old language; one Qt makes from the text follows it.
    if (const QString tip = action.toolTip(); tip != derivedToolTip(action.text()))
        retranslateText(action, "_vx.tip", tip, [&](const QString &t) { action.setToolTip(t); });
    retranslateText(action, "_vx.status", action.statusTip(), [&](const QString &t) { action.setStatusTip(t); });
}

QByteArray indexedSlot(const char *name, int index)
{
    // Example: "_vx.tab" and 2 give "_vx.tab2", one memo per tab or item so each keeps its own
    // source.
    return QByteArray(name) + QByteArray::number(index);
}

void retranslateWidget(QWidget &widget)
{
    // Only a top-level window shows a title, so child widgets skip it.
    if (widget.isWindow())
        retranslateText(widget, "_vx.title", widget.windowTitle(), [&](const QString &t) { widget.setWindowTitle(t); });
    retranslateText(widget, "_vx.tip", widget.toolTip(), [&](const QString &t) { widget.setToolTip(t); });
    retranslateText(widget, "_vx.status", widget.statusTip(), [&](const QString &t) { widget.setStatusTip(t); });
    retranslateText(widget, "_vx.whats", widget.whatsThis(), [&](const QString &t) { widget.setWhatsThis(t); });
    if (auto *button = qobject_cast<QAbstractButton *>(&widget)) {
        auto *tool = qobject_cast<QToolButton *>(button);
        // A tool button showing an action takes its text from that action, so the text is left to
        // the action's own walk.
        if (!tool || !tool->defaultAction())
            retranslateText(widget, "_vx.text", button->text(), [&](const QString &t) { button->setText(t); });
    } else if (auto *label = qobject_cast<QLabel *>(&widget)) {
        retranslateText(widget, "_vx.text", label->text(), [&](const QString &t) { label->setText(t); });
    } else if (auto *box = qobject_cast<QGroupBox *>(&widget)) {
        retranslateText(widget, "_vx.text", box->title(), [&](const QString &t) { box->setTitle(t); });
    } else if (auto *tabs = qobject_cast<QTabWidget *>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            retranslateText(widget, indexedSlot("_vx.tab", i), tabs->tabText(i),
                            [&](const QString &t) { tabs->setTabText(i, t); });
            retranslateText(widget, indexedSlot("_vx.tabtip", i), tabs->tabToolTip(i),
                            [&](const QString &t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto *bar = qobject_cast<QTabBar *>(&widget); bar && !qobject_cast<QTabWidget *>(bar->parent())) {
        // A tab bar inside a QTabWidget is excluded by the condition above, since the tab widget's
        // branch already handled its tabs.
        for (int i = 0; i < bar->count(); ++i)
            retranslateText(widget, indexedSlot("_vx.tab", i), bar->tabText(i), [&](const QString &t) { bar->setTabText(i, t); });
    } else if (auto *line = qobject_cast<QLineEdit *>(&widget)) {
        retranslateText(widget, "_vx.hold", line->placeholderText(), [&](const QString &t) { line->setPlaceholderText(t); });
    } else if (auto *edit = qobject_cast<QTextEdit *>(&widget)) {
        retranslateText(widget, "_vx.hold", edit->placeholderText(), [&](const QString &t) { edit->setPlaceholderText(t); });
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(&widget)) {
        retranslateText(widget, "_vx.hold", plain->placeholderText(), [&](const QString &t) { plain->setPlaceholderText(t); });
    } else if (auto *combo = qobject_cast<QComboBox *>(&widget); combo && !combo->isEditable()) {
        // The condition above excludes editable combo boxes, so their item texts stay as they are.
        for (int i = 0; i < combo->count(); ++i)
            retranslateText(widget, indexedSlot("_vx.item", i), combo->itemText(i),
                            [&](const QString &t) { combo->setItemText(i, t); });
    } else if (auto *view = qobject_cast<QAbstractItemView *>(&widget)) {
        // Column titles are asked for again; the models translate them as they answer.
        if (QAbstractItemModel *model = view->model(); model && model->columnCount() > 0)
            emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    }
}

void retranslateTree(QObject &parent)
{
    // Each child is handled and then descended into, so every object under the window is reached.
    // Unlike ElementIndex, this walk does not skip the properties window.
    for (QObject *child : parent.children()) {
        if (auto *action = qobject_cast<QAction *>(child))
            retranslateAction(*action);
        else if (auto *widget = qobject_cast<QWidget *>(child))
            retranslateWidget(*widget);
        retranslateTree(*child);
    }
}

// Stored as language() + 1, so the 0 that an unset property converts to differs from language 0.
constexpr auto kLanguageSeen = "_vx.language";

// Retranslates a window as it is shown for the first time in the current language.
class WindowWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sees Show events of every object in the application; only top-level windows whose mark
        // differs from the current language are walked, so each window is walked once per
        // language.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()
                && widget->property(kLanguageSeen).toInt() != InterfaceTexts::instance().language() + 1)
                retranslateWindow(*widget);
        }
        // Never consumes the event, so the window shows as usual.
        return false;
    }
};

} // namespace

void retranslateWindow(QWidget &window)
{
    const InterfaceTexts &texts = InterfaceTexts::instance();
    // The mark is set before the early return below, so a window is marked even when nothing is
    // looked up.
    window.setProperty(kLanguageSeen, texts.language() + 1);
    // QLocale() is the application's default locale; comparing first means setLocale runs only
    // when the locale actually differs.
    if (window.locale() != QLocale())
        window.setLocale(QLocale());
    if (texts.untouched())
        return; // English all along: nothing to look up
    // The window's own texts first, then those of all its descendants.
    retranslateWidget(window);
    retranslateTree(window);
}

void retranslateAllWindows()
{
    // Hidden top-level windows are included and marked too, so the event filter leaves them alone
    // when they are later shown.
    for (QWidget *window : QApplication::topLevelWidgets())
        retranslateWindow(*window);
}

void loadInterfaceTexts(const QString &programFolder, int iLanguage)
{
    // QPointer becomes null if the watcher is destroyed along with the application object, letting
    // a later call install a new one. The qApp check skips installation when no application
    // exists.
    static QPointer<WindowWatcher> watcher;
    if (!watcher && qApp) {
        watcher = new WindowWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
    // The table is loaded before the walk, so every window is compared against the new language.
    InterfaceTexts::instance().loadFor(programFolder, iLanguage);
    retranslateAllWindows();
}
