/*
 * Returns one program folder for every benchmark, fixed on the first call: the VEX_BENCH_FOLDER
 * path with a trailing slash added, or a static temporary folder that generateTwentyYears fills
 * once.
 */
#include "benchdata.h"

#include "datagen.h"

#include <QTemporaryDir>

const QString &benchDataFolder()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        QString f = qEnvironmentVariable("VEX_BENCH_FOLDER");
        if (!f.isEmpty())
            return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
        f = dir.path() + QLatin1Char('/');
        generateTwentyYears(f, BenchLastDay);
        return f;
    }();
    return folder;
}
