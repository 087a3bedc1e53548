// The sound module: Qt Multimedia and everything it pulls in (the audio server's client, the
// codecs) are loaded by the program only when it plays its first sound.

#include "platform/qt/sound/soundeffectplayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer *vexCreateSoundPlayer()
{
    return new SoundEffectPlayer;
}
