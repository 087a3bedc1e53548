#pragma once

#include "fakes.h"
#include "store/storeerror.h"
#include "store/taskstore.h"

#include <QTemporaryDir>

#include <memory>

// A task store opened on a fresh program folder in a temporary directory, with a fake clock
// and a recording prompter.
struct StoreFixture
{
    StoreFixture()
        : clock(QDateTime(QDate(2026, 3, 11), QTime(14, 30, 5)))
    {
        folder = dir.path() + QLatin1Char('/');
        store = std::make_unique<TaskStore>(clock);
        store->setProgramFolder(folder);
    }

    // Opens the store; a failure is kept in prompter.errors, as the frame would show it.
    bool open()
    {
        try {
            store->openStore();
            return true;
        } catch (const StoreError &e) {
            prompter.errors << e.message();
            return false;
        }
    }
    TaskList &list() { return store->tasksQ(); }

    // A task database with its tables and reference rows, closed again so that a test can
    // work on the file from outside; returns its path (empty when it could not be made).
    QString makeClosedFile()
    {
        if (!open())
            return {};
        store->disconnect();
        return store->databasePath();
    }

    // Opens the list on every task in date and time order.
    void openAllTasks()
    {
        list().setStatement(QStringLiteral("select * from tasks order by Date, Time"));
        list().open();
    }

    QTemporaryDir dir;
    QString folder;
    FakeClock clock;
    RecordingPrompter prompter;
    std::unique_ptr<TaskStore> store;
};
