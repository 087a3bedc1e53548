/*
 * Test scaffolding for Frame. RecordingView stands in for the widgets and logs each step Frame
 * asks for as a short tag in steps. FrameFixture builds a Frame over a temporary program folder
 * with a fake clock and a recording prompter. A test may write the ini file first; start then
 * clears the step log, lets prepare adjust the frame before create runs, and returns the created
 * frame. Helpers read ini values back and post tasks through the frame's live task list.
 */
#pragma once

#include "fakes.h"

#include "app/frame.h"
#include "app/frameview.h"
#include "app/inifile.h"
#include "clock/reminderclock.h"
#include "store/taskstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Records the widget steps in the order the frame asks for them.
class RecordingView final : public FrameView
{
public:
    // Each override appends one tag, so a test can compare steps with the expected order of calls.
    void maximizeWithCalendarOn(const QDate &) override { steps << "maximize"; }
    void setBusyCursor(bool busy) override { steps << (busy ? "busy" : "idle"); }
    void assignShortcuts() override { steps << "shortcuts"; }
    void applySettingsToMenus(const Settings &) override { steps << "menus"; }
    void restoreViewState(const IniFile &) override { steps << "layout"; }
    void showFirstNotebookPage() override { steps << "firstPage"; }
    void checkOrderItem(int mode) override { steps << QStringLiteral("order %1").arg(mode); }
    void checkViewItem(ViewMode view) override
    {
        steps << (view == ViewMode::Easy ? "easy" : "detail");
    }
    // Kept as a value and not as a step, so a test checks the final marks rather than how often
    // they were set.
    void checkHideItems(const HideFlags &flags) override { hideMarks = flags; }
    void colourGrid(const Settings &) override { steps << "colour"; }
    void loadDayLog() override { steps << "loadDayLog"; }
    void registerHotkeys() override { steps << "hotkeys"; }
    void showBottomPanel(bool visible) override { steps << (visible ? "panel on" : "panel off"); }
    void applyLanguage(int) override { steps << "language"; }
    void startTimer() override { steps << "startTimer"; }
    void stopTimer() override { steps << "stopTimer"; }
    void saveViewState(IniFile &) override { steps << "saveViewState"; }
    void saveDayLog() override { steps << "saveDayLog"; }
    // A test sets modalOpen to make Frame believe a modal window is open.
    bool modalWindowOpen() const override { return modalOpen; }
    void showMissedReminders(const std::vector<MissedReminder> &shown) override
    {
        steps << "missed";
        missed.push_back(shown);
    }
    // Records the row id and reports success for every request.
    bool openTask(qint64 rowid) override
    {
        opened << rowid;
        return true;
    }

    QStringList steps;
    HideFlags hideMarks; // the Filter menu's check marks as last set
    bool modalOpen = false;
    std::vector<std::vector<MissedReminder>> missed; // each report
    QList<qint64> opened;
};

struct FrameFixture
{
    // The fixed time is the same as FakeClock's default. folder ends with a slash so that file
    // names can be appended directly.
    FrameFixture() : clock(QDateTime(QDate(2026, 3, 11), QTime(14, 30, 5)))
    {
        folder = dir.path() + QLatin1Char('/');
    }
    std::unique_ptr<Frame> start(const std::function<void(Frame &)> &prepare = {})
    {
        // Cleared so that the log holds only the steps from this start onward.
        view.steps.clear();
        auto frame = std::make_unique<Frame>(folder, clock, prompter, view);
        // prepare runs between construction and create.
        if (prepare)
            prepare(*frame);
        frame->create();
        return frame;
    }
    void writeIni(const QByteArray &text)
    {
        QFile file(folder + QStringLiteral("vexilor.ini"));
        // On failure, QVERIFY records the failure and returns from this helper, so nothing is
        // written.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString iniValue(const QString &section, const QString &key)
    {
        // The default marks a missing key, so a test can tell it apart from an empty value.
        return IniFile(folder + QStringLiteral("vexilor.ini")).readString(section, key, QStringLiteral("<missing>"));
    }
    // Inserts a task with the given state through the live list.
    void addTask(Frame &frame, const QString &text, const QString &state, const QString &type = {})
    {
        TaskList &list = frame.store().tasksQ();
        list.insert();
        list.setText(TaskField::Task, text);
        list.setText(TaskField::StateKey, state);
        list.setText(TaskField::TypeKey, type);
        list.post();
    }

    QTemporaryDir dir;
    QString folder;
    FakeClock clock;
    RecordingPrompter prompter;
    RecordingView view;
};

