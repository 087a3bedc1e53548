#pragma once

#include <QDate>
#include <QString>

// What every benchmark shares: the twenty-years data set, written once per run into a
// temporary program folder, or taken from the folder named by VEX_BENCH_FOLDER (as written
// by vexdatagen).

// The last day of the data set.
inline const QDate BenchLastDay(2026, 12, 15);

// The program folder holding Data/vexilor.db, ending in '/'.
const QString &benchDataFolder();
