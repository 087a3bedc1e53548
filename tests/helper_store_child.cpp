// Opens the store of a program folder, inserts and posts one task, reports it on stdout and
// then waits to be killed: the test checks that the row survives SIGKILL.
// With "--half-command" as the task text, the task is posted inside a task command that
// is still running when the child reports "half" and waits: the row must not survive.
#include "platform/clock.h"
#include "store/storeerror.h"
#include "store/taskstore.h"
#include "taskops/taskcommands.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    SystemClock clock;
    TaskStore store(clock);
    store.setProgramFolder(QString::fromLocal8Bit(argv[1]));
    try {
        store.openStore();
    } catch (const StoreError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    TaskList &list = store.tasksQ();
    if (qstrcmp(argv[2], "--half-command") == 0) {
        TaskCommands commands(store);
        commands.run(QStringLiteral("Two rows"), {}, [](TaskStore &s, const TaskContext &) {
            s.runStatement(QStringLiteral("insert into tasks (TASK) values ('first of two')"));
            std::printf("half\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
            return SelectionAfter{};
        });
    }
    list.insert();
    list.setText(TaskField::Task, QString::fromLocal8Bit(argv[2]));
    list.post();
    std::printf("posted\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
