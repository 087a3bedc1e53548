#pragma once

#include "tasklist/taskquery.h"

#include <QDate>

#include <vector>

class IniFile;
struct MissedReminder;
struct Settings;

// The steps of start-up and shut-down that touch the main window's widgets. The frame calls
// each at its place in the sequence; the main window implements them.
class FrameView
{
public:
    virtual ~FrameView() = default;

    // Creation
    virtual void maximizeWithCalendarOn(const QDate &today) = 0;
    virtual void setBusyCursor(bool busy) = 0;
    virtual void assignShortcuts() = 0;
    virtual void applySettingsToMenus(const Settings &settings) = 0;
    // Reads the window's own layout (grid columns, splitter) from its section of the
    // settings file, read once with the settings.
    virtual void restoreViewState(const IniFile &ini) = 0;
    virtual void showFirstNotebookPage() = 0;
    virtual void checkOrderItem(int mode) = 0;
    virtual void checkViewItem(ViewMode view) = 0;
    // The check marks of the Filter menu follow the list's hide flags.
    virtual void checkHideItems(const HideFlags &flags) = 0;
    virtual void colourGrid(const Settings &settings) = 0;
    virtual void loadDayLog() = 0;
    virtual void registerHotkeys() = 0;

    // First show
    virtual void showBottomPanel(bool visible) = 0;
    virtual void applyLanguage(int iLanguage) = 0;
    virtual void startTimer() = 0;

    // Closing
    virtual void stopTimer() = 0;
    // Writes the window's own layout (grid columns, splitter) into its section of the
    // settings file; the settings' keys are written after it, by SaveSetup.
    virtual void saveViewState(IniFile &ini) = 0;
    virtual void saveDayLog() = 0;

    // While the clock runs
    // Whether a box or a modal window is open: the clock then shows no box over it.
    virtual bool modalWindowOpen() const = 0;
    // The reminders that passed unseen, in a window from which each can be opened, done or
    // moved to now + 10 minutes.
    virtual void showMissedReminders(const std::vector<MissedReminder> &missed) = 0;
    // Raises the main window with the task current in the grid; false when the list does
    // not show it.
    virtual bool openTask(qint64 rowid) = 0;
};
