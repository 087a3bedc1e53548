#pragma once

#include <QDate>
#include <QString>

// Builds a realistic task table for measurements: "twenty years of use". Each of the
// 7,305 days gets a date mark, eleven time marks (08:00 to 18:00), up to two reminders and
// two to six tasks, with Latin and Cyrillic texts in every state, priority and type. The
// same arguments always give the same rows.
struct DataSetInfo
{
    int days = 0;
    int rows = 0;
};

// Creates programFolder/Data/vexilor.db (replacing an existing one) and fills it.
DataSetInfo generateTwentyYears(const QString &programFolder, const QDate &lastDay, int days = 7305);
