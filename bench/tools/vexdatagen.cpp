// Writes the "twenty years of use" data set into a program folder:
//   vexdatagen <programFolder> [lastDay as yyyy-mm-dd]
#include "../datagen.h"

#include <QCoreApplication>

#include <cstdio>

// Adds the trailing slash that generateTwentyYears needs, because it appends "Data" straight to
// the folder. The last day comes from an ISO date argument, or today when none is given. Prints
// the day and row counts. A missing folder argument exits with 2, and any exception thrown by the
// generator is printed and exits with 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexdatagen <programFolder> [yyyy-mm-dd]\n");
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QDate lastDay = argc > 2 ? QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate)
                                   : QDate::currentDate();
    try {
        const DataSetInfo info = generateTwentyYears(folder, lastDay);
        std::printf("%d days, %d rows in %sData/vexilor.db\n", info.days, info.rows, qPrintable(folder));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
