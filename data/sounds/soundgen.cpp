// Writes the program's own sounds as WAV files into the folder given on the command line;
// the build runs it to fill the program folder's Sounds/.

#include "sounds/programsounds.h"
#include "sounds/wavfile.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Sounds folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (const ProgramSound &sound : programSounds()) {
        QSaveFile file(folder.filePath(sound.fileName));
        const QByteArray bytes = waveFile(sound.samples, ProgramSoundRate);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "Cannot write %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
