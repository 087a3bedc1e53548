/*
 * Builds the settings window as a tab widget of five scrolling pages. Each page is filled top to
 * bottom by addRow, addCheck and addExplanation, which insert above a closing stretch and note the
 * page's first editor. The constructor takes every value it shows from the Settings it is given.
 * applyTo later writes those values back, but leaves the font name, the sound pair and the day
 * folder as stored while their editors still show what was loaded. An event filter on every child
 * turns the pages with Ctrl+Tab and its kin, and each page change puts the focus on that page's
 * first setting.
 */
#include "ui/optionsdialog.h"

#include "app/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The explanation under a setting: smaller than its caption and indented under it.
QLabel *explanationLabel(const QString &text, QWidget *parent)
{
    // The label gets the page as parent here, and addExplanation then inserts it into the page's
    // layout just above the stretch.
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The 22-pixel left margin is the indent under a caption; the hour grid on the Day start page
    // uses the same 22 pixels, so the two line up.
    label->setContentsMargins(22, 0, 0, 6);
    QFont font = label->font();
    // pointSizeF() is not positive when the font is set in pixels, so the size is scaled down by a
    // tenth only when a point size exists; otherwise the inherited size stays.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    // The placeholder colour sets the explanation apart from the caption without a hard-coded
    // colour, so it follows the palette.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QVBoxLayout *pageLayout(QWidget *page)
{
    // The cast holds only for pages made by addPage, which always gives the page a QVBoxLayout.
    return static_cast<QVBoxLayout *>(page->layout());
}

} // namespace

OptionsDialog::OptionsDialog(const Settings &s, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(tr("Options"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("OptionsPages"));
    // Without scroll buttons the tab bar cannot hide tabs behind arrows.
    m_pages->setUsesScrollButtons(false); // every page's tab in sight
    layout->addWidget(m_pages, 1);

    // General
    QWidget *general = addPage(QStringLiteral("GeneralPage"), tr("General"));
    m_language = new QComboBox(general);
    m_language->setObjectName(QStringLiteral("iLanguageCombo"));
    m_language->addItems({tr("English"), tr("Russian"), tr("Macedonian")});
    // Only indexes 0 to 2 exist in the list; any other stored value, such as -1 or 5, shows as the
    // first language.
    m_language->setCurrentIndex(s.iLanguage >= 0 && s.iLanguage <= 2 ? s.iLanguage : 0);
    addRow(general, tr("Language"), m_language, tr("Menus, buttons and messages are shown in this language."));
    m_font = new QFontComboBox(general);
    m_font->setObjectName(QStringLiteral("fontNameCombo"));
    m_font->setCurrentFont(QFont(s.fontName));
    // QFontComboBox may show the nearest installed family rather than s.fontName itself; applyTo
    // compares against this shown family, not the stored name, to tell whether the user chose a
    // font.
    m_fontShown = m_font->currentFont().family();
    addRow(general, tr("Font"), m_font,
           tr("The font of the main window, the bottom panel and the message pad."));
    m_fromWhom = new QLineEdit(s.fromWhom, general);
    m_fromWhom->setObjectName(QStringLiteral("fromWhomEdit"));
    addRow(general, tr("Your name"), m_fromWhom,
           tr("How you sign what you send. It is kept in the settings file; no command adds it yet."));

    // Tasks
    QWidget *tasks = addPage(QStringLiteral("TasksPage"), tr("Tasks"));
    m_autoRemind = addCheck(tasks, QStringLiteral("fAutoRemind"), tr("Arm reminders of every priority"),
                            tr("A task saved with a time other than the current minute gets its reminder. "
                               "When off, only tasks of the two high priorities do."));
    m_autoRemind->setChecked(s.fAutoRemind);
    m_autoDeleteDone = addCheck(tasks, QStringLiteral("fAutoDeleteDoneTasks"), tr("Purge done tasks at start-up"),
                                tr("Each start deletes the done tasks of the last three days."));
    m_autoDeleteDone->setChecked(s.fAutoDeleteDoneTasks);
    m_archiveDays = new QSpinBox(tasks);
    m_archiveDays->setObjectName(QStringLiteral("ArchiveDaysSpin"));
    m_archiveDays->setRange(0, 36500);
    // The space stays outside the text: the language files trim their keys and values.
    m_archiveDays->setSuffix(QLatin1Char(' ') + tr("days"));
    m_archiveDays->setValue(s.ArchiveDays);
    addRow(tasks, tr("Keep deleted tasks in the archive"), m_archiveDays,
           tr("Deleted and purged tasks wait in \"View\" > \"Archive\" this long before they are gone; "
              "0 keeps none."));
    m_hLines = addCheck(tasks, QStringLiteral("fTasksGridHLines"), tr("Horizontal grid lines"),
                        tr("Lines between the rows of the task list."));
    m_hLines->setChecked(s.fTasksGridHLines);
    m_vLines = addCheck(tasks, QStringLiteral("fTasksGridVLines"), tr("Vertical grid lines"),
                        tr("Lines between the columns of the task list."));
    m_vLines->setChecked(s.fTasksGridVLines);

    // Reminders and sounds
    QWidget *reminders = addPage(QStringLiteral("RemindersPage"), tr("Reminders and sounds"));
    m_notifyBy = new QComboBox(reminders);
    m_notifyBy->setObjectName(QStringLiteral("NotifyByCombo"));
    m_notifyBy->addItems({tr("Automatic: the best way the desktop offers"), tr("Desktop notifications"),
                          tr("A balloon at the tray icon"), tr("The program's own window")});
    // As with the language, a stored value outside 0 to 3 shows as the first way, "Automatic".
    m_notifyBy->setCurrentIndex(s.NotifyBy >= 0 && s.NotifyBy <= 3 ? s.NotifyBy : 0);
    addRow(reminders, tr("Show reminders as"), m_notifyBy,
           tr("Where the desktop lacks the way chosen, a reminder shows in the program's own window."));
    m_sounds = addCheck(reminders, QStringLiteral("fEnableSounds"), tr("Play sounds"),
                        tr("Reminders, chimes and state commands play their sounds; when off, none does."));
    // One box stands for two keys and shows ticked only when both are set. For example,
    // fEnableSounds true with fStartUpSnd false shows unticked; applyTo then changes neither key
    // unless the box is ticked.
    m_sounds->setChecked(s.fEnableSounds && s.fStartUpSnd);
    m_remindSnd = addCheck(reminders, QStringLiteral("fRemindSnd"), tr("Ring for a reminder"),
                           tr("A ringing sound when a task's reminder is announced."));
    m_remindSnd->setChecked(s.fRemindSnd);
    // Each row pairs an object-name key, a caption marked for translation and a pointer to the
    // Settings member. The row order is the index order of m_tickSnd, which applyTo reads as :00,
    // :15, :30, :45.
    const struct { const char *key; const char *caption; bool Settings::*value; } chimes[] = {
        {"fTickSnd00", QT_TR_NOOP("Chime at the full hour"), &Settings::fTickSnd00},
        {"fTickSnd15", QT_TR_NOOP("Chime at a quarter past"), &Settings::fTickSnd15},
        {"fTickSnd30", QT_TR_NOOP("Chime at half past"), &Settings::fTickSnd30},
        {"fTickSnd45", QT_TR_NOOP("Chime at a quarter to"), &Settings::fTickSnd45},
    };
    // The loop runs to m_tickSnd.size(), which is 4, the same as the number of rows in chimes.
    for (size_t i = 0; i < m_tickSnd.size(); ++i) {
        // QT_TR_NOOP only marks the caption for extraction, and tr() translates it here. The
        // explanation is empty, so addCheck adds none per chime; one shared explanation follows.
        m_tickSnd[i] = addCheck(reminders, QString::fromLatin1(chimes[i].key), tr(chimes[i].caption), {});
        m_tickSnd[i]->setChecked(s.*chimes[i].value);
    }
    // This explanation goes under all four chime boxes because addCheck appended none of its own.
    addExplanation(reminders, tr("The chimes are announced either way; these say which of them sound."));

    // Day start: what the first start of each day, or midnight, does.
    QWidget *day = addPage(QStringLiteral("DayStartPage"), tr("Day start"));
    m_clearPad = addCheck(day, QStringLiteral("fClearMessagePadOnStartUp"), tr("Clear the message pad on a new day"),
                          tr("The first start of a day begins an empty pad; when off, the pad keeps the lines of "
                             "earlier days."));
    m_clearPad->setChecked(s.fClearMessagePadOnStartUp);
    m_clearBoard = addCheck(day, QStringLiteral("fClearBlockNoteOnStartUp"), tr("Start with an empty textboard"),
                            tr("Each start shows an empty textboard instead of the day's log; the log is kept as "
                               "a copy when the board is saved over it."));
    m_clearBoard->setChecked(s.fClearBlockNoteOnStartUp);
    m_analyzeCalendar = addCheck(day, QStringLiteral("fAnalyzeCalendar"), tr("Reminders from the calendar"),
                                 tr("The day's calendar events become reminder rows."));
    m_analyzeCalendar->setChecked(s.fAnalyzeCalendar);
    m_analyzeContacts = addCheck(day, QStringLiteral("fAnalyzeContacts"), tr("Reminders from the contacts"),
                                 tr("Birthdays, name days and special days of the contacts become reminder rows."));
    m_analyzeContacts->setChecked(s.fAnalyzeContacts);
    m_muteExpired = addCheck(day, QStringLiteral("fMuteExpiredTasks"), tr("Delay yesterday's tasks"),
                             tr("Yesterday's tasks that have no state become Delayed."));
    m_muteExpired->setChecked(s.fMuteExpiredTasks);
    m_shiftMuted = addCheck(day, QStringLiteral("fShiftMutedTasks"), tr("Carry open tasks forward"),
                            tr("Open tasks of the last three days move to today, keeping their times."));
    m_shiftMuted->setChecked(s.fShiftMutedTasks);
    m_timeMarks = addCheck(day, QStringLiteral("fInsertTimeMarks"), tr("Insert time marks"),
                           tr("The day gets a time mark row for each hour ticked below."));
    m_timeMarks->setChecked(s.fInsertTimeMarks);
    auto *hours = new QWidget(day);
    hours->setObjectName(QStringLiteral("TimeMarkHours"));
    auto *grid = new QGridLayout(hours);
    // The grid is indented the same 22 pixels as an explanation, so the hours sit under the
    // "Insert time marks" box.
    grid->setContentsMargins(22, 0, 0, 0);
    for (int hour = 0; hour < 24; ++hour) {
        // The caption is the hour padded to two digits, such as "07". The object name wraps the
        // same digits, for example hour 13 gives "fTimeMark1300Box".
        auto *box = new QCheckBox(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')), hours);
        box->setObjectName(QStringLiteral("fTimeMark") + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
                           + QStringLiteral("00Box"));
        box->setChecked(s.fTimeMark[size_t(hour)]);
        // Eight columns make three rows: hour 13 goes to row 13/8 = 1, column 13%8 = 5.
        grid->addWidget(box, hour / 8, hour % 8);
        m_timeMarkHours[size_t(hour)] = box;
    }
    pageLayout(day)->addWidget(hours);

    // Notebooks
    QWidget *notebooks = addPage(QStringLiteral("NotebooksPage"), tr("Notebooks"));
    m_engine = new QLineEdit(s.sEngine, notebooks);
    m_engine->setObjectName(QStringLiteral("sEngineEdit"));
    addRow(notebooks, tr("Search engine"), m_engine,
           tr("Put before the phrase of a search link and of a search task's Do."));
    auto *folderRow = new QWidget(notebooks);
    auto *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    // The path is shown with the platform's separators; applyTo compares in the same form to tell
    // whether it was edited.
    m_dayFolderBase = new QLineEdit(QDir::toNativeSeparators(s.DayFolderBase), folderRow);
    m_dayFolderBase->setObjectName(QStringLiteral("DayFolderBaseEdit"));
    auto *choose = new QPushButton(tr("Choose..."), folderRow);
    choose->setObjectName(QStringLiteral("DayFolderBaseBtn"));
    // Without this the button could become the default when focused, and Return would open the
    // folder chooser instead of accepting the dialog.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &OptionsDialog::chooseDayFolderBase);
    folderLayout->addWidget(m_dayFolderBase, 1);
    folderLayout->addWidget(choose);
    addRow(notebooks, tr("Day folders under"), folderRow,
           tr("\"Create Day Folder\" makes the folder of the day (dd-mm-yy) in this folder."));

    // Accept and reject only close the dialog; no setting is written here, since the caller calls
    // applyTo after an accept.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("OptionsButtons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OptionsOkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("OptionsCancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+PgDown, Ctrl+PgUp) turn the pages from any editor,
    // before a list can keep the keys to itself.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // A page chosen with Ctrl+Tab (or a click on its tab) puts the focus on its first setting.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Every tab is the QScrollArea from addPage. Its inner widget is the page that
        // m_firstEditor is keyed by, so the lookup goes through scroll->widget().
        auto *scroll = qobject_cast<QScrollArea *>(m_pages->widget(index));
        // A page with no settings has no entry, and then the focus stays where it is.
        const auto first = scroll ? m_firstEditor.find(scroll->widget()) : m_firstEditor.end();
        if (first != m_firstEditor.end())
            first->second->setFocus(Qt::TabFocusReason);
    });
    // The language box is the first setting of the first page, which is shown at start.
    m_language->setFocus();
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked off, so PgUp and PgDown from the numeric keypad count like the
        // main keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int by = 0;
        // Forward: Ctrl+Tab or Ctrl+PgDown. Backward: Ctrl+Shift+Tab, which arrives as Key_Backtab
        // with Shift; Key_Backtab with Ctrl alone, as some platforms send it; or Ctrl+PgUp.
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown))
            by = 1;
        else if ((mods == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_Backtab)
                 || (mods == Qt::ControlModifier && (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp)))
            by = -1;
        if (by != 0) {
            // Adding count() before the modulo keeps the index positive when stepping back. For
            // example, with 5 pages, going back from page 0 gives (0 - 1 + 5) % 5 = 4, the last
            // page.
            m_pages->setCurrentIndex((m_pages->currentIndex() + by + m_pages->count()) % m_pages->count());
            // The key is consumed, so the watched editor or list never sees it and cannot act on
            // it first.
            return true;
        }
    }
    // Every other event, and any key press other than the page keys, goes on as normal.
    return QDialog::eventFilter(watched, event);
}

QWidget *OptionsDialog::addPage(const QString &objectName, const QString &title)
{
    // Each page scrolls, so that a small screen still reaches every setting.
    auto *scroll = new QScrollArea(m_pages);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes from setting to setting
    auto *page = new QWidget(scroll);
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    scroll->setWidget(page);
    m_pages->addTab(scroll, title);
    // The stretch stays last: rows go in before it.
    layout->addStretch(1);
    return page;
}

QCheckBox *OptionsDialog::addCheck(QWidget *page, const QString &key, const QString &caption,
                                   const QString &explanation)
{
    auto *box = new QCheckBox(caption, page);
    // The object name is the settings key plus "Box", such as "fRemindSndBox", as the class
    // promises.
    box->setObjectName(key + QStringLiteral("Box"));
    QVBoxLayout *layout = pageLayout(page);
    // Inserting at count() - 1 puts the box just above the stretch that addPage added last, so
    // settings stay in the order they are added.
    layout->insertWidget(layout->count() - 1, box);
    // try_emplace leaves an existing entry alone, so the first setting added to a page stays its
    // focus target.
    m_firstEditor.try_emplace(page, box);
    if (!explanation.isEmpty())
        addExplanation(page, explanation);
    return box;
}

void OptionsDialog::addRow(QWidget *page, const QString &caption, QWidget *editor, const QString &explanation)
{
    auto *label = new QLabel(caption, page);
    // The buddy lets the label's mnemonic, if its caption has one, focus the editor.
    label->setBuddy(editor);
    QVBoxLayout *layout = pageLayout(page);
    layout->insertWidget(layout->count() - 1, label);
    layout->insertWidget(layout->count() - 1, editor);
    // As in addCheck, only a page's first setting is recorded; rows added later leave the entry
    // unchanged.
    m_firstEditor.try_emplace(page, editor);
    // Unlike addCheck, a row always gets its explanation line, even when the text is empty.
    addExplanation(page, explanation);
}

void OptionsDialog::addExplanation(QWidget *page, const QString &text)
{
    QVBoxLayout *layout = pageLayout(page);
    // Inserted above the stretch, so it lands right under whatever was added just before it.
    layout->insertWidget(layout->count() - 1, explanationLabel(text, page));
}

void OptionsDialog::chooseDayFolderBase()
{
    // The dialog starts from the folder now in the field, turned back from native separators.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Day folders under"),
                                                             QDir::fromNativeSeparators(m_dayFolderBase->text()));
    // A cancelled chooser returns an empty string, and the field then keeps what it had.
    if (!chosen.isEmpty())
        m_dayFolderBase->setText(QDir::toNativeSeparators(chosen));
}

void OptionsDialog::applyTo(Settings &s) const
{
    // The index is 0 to 2, in the order of the list filled in the constructor.
    s.iLanguage = m_language->currentIndex();
    // A font the desktop lacks is shown as its nearest match; the name stays as written
    // unless the user picked another.
    if (m_font->currentFont().family() != m_fontShown)
        s.fontName = m_font->currentFont().family();
    s.fromWhom = m_fromWhom->text();

    s.fAutoRemind = m_autoRemind->isChecked();
    s.fAutoDeleteDoneTasks = m_autoDeleteDone->isChecked();
    // The spin box limits the value to 0 to 36500.
    s.ArchiveDays = m_archiveDays->value();
    s.fTasksGridHLines = m_hLines->isChecked();
    s.fTasksGridVLines = m_vLines->isChecked();

    s.NotifyBy = m_notifyBy->currentIndex();
    // One switch for the two keys that gate every sound: switched on, both hold; switched
    // off, fEnableSounds is cleared. Left alone, both stay as they are.
    if (m_sounds->isChecked() != (s.fEnableSounds && s.fStartUpSnd)) {
        // This branch runs only when the box no longer matches the stored pair. Ticking sets both
        // keys, while unticking clears fEnableSounds and leaves fStartUpSnd as it was.
        s.fEnableSounds = m_sounds->isChecked();
        if (m_sounds->isChecked())
            s.fStartUpSnd = true;
    }
    s.fRemindSnd = m_remindSnd->isChecked();
    // Index 0 to 3 follow the chimes table of the constructor: full hour, quarter past, half past,
    // quarter to.
    s.fTickSnd00 = m_tickSnd[0]->isChecked();
    s.fTickSnd15 = m_tickSnd[1]->isChecked();
    s.fTickSnd30 = m_tickSnd[2]->isChecked();
    s.fTickSnd45 = m_tickSnd[3]->isChecked();

    s.fClearMessagePadOnStartUp = m_clearPad->isChecked();
    s.fClearBlockNoteOnStartUp = m_clearBoard->isChecked();
    s.fAnalyzeCalendar = m_analyzeCalendar->isChecked();
    s.fAnalyzeContacts = m_analyzeContacts->isChecked();
    s.fMuteExpiredTasks = m_muteExpired->isChecked();
    s.fShiftMutedTasks = m_shiftMuted->isChecked();
    s.fInsertTimeMarks = m_timeMarks->isChecked();
    // Runs over all 24 hour boxes; the index is the hour, as in the constructor.
    for (size_t hour = 0; hour < m_timeMarkHours.size(); ++hour)
        s.fTimeMark[hour] = m_timeMarkHours[hour]->isChecked();

    // Stored exactly as typed, empty included.
    s.sEngine = m_engine->text();
    // A path the user did not touch keeps its spelling in the file.
    if (QDir::toNativeSeparators(s.DayFolderBase) != m_dayFolderBase->text())
        s.DayFolderBase = m_dayFolderBase->text();
}
