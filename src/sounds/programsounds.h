#pragma once

#include <QList>
#include <QString>

// One of the program's own sounds: the file name under Sounds/ and its 16-bit mono samples
// at ProgramSoundRate.
struct ProgramSound
{
    QString fileName;
    QList<qint16> samples;
};

constexpr int ProgramSoundRate = 22050;

// Every sound the program plays, synthesized from sine partials under envelopes, so a new
// program folder hears its reminders, chimes and commands without outside files. The same
// samples on every run.
QList<ProgramSound> programSounds();
