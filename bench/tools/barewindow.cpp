// The floor of the start-up figures: a bare Qt program that shows an empty main window and
// ends as soon as it has been painted once.

#include "ui/firstpaint.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 546);
    FirstPaintWatcher quit(window, [] { QCoreApplication::exit(0); });
    window.show();
    return app.exec();
}
