#include "platform/qt/modulesoundplayer.h"

#include <QFileInfo>

ModuleSoundPlayer::ModuleSoundPlayer(const QString &modulePath) : m_module(modulePath) {}

ModuleSoundPlayer::~ModuleSoundPlayer()
{
    // The player's code lives in the module: it goes first. The module itself stays mapped
    // until the process ends (Qt's media backend keeps threads of its own).
    m_player.reset();
}

void ModuleSoundPlayer::play(const QString &path)
{
    // Nothing to play loads nothing.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (!m_player && m_failure.isEmpty()) {
        using Create = SoundPlayer *(*)();
        auto create = reinterpret_cast<Create>(m_module.resolve("vexCreateSoundPlayer"));
        if (create)
            m_player.reset(create());
        if (!m_player)
            m_failure = QStringLiteral("The sound module %1 cannot be loaded: %2")
                            .arg(m_module.fileName(), m_module.errorString());
    }
    if (!m_player)
        throw SoundError(ModuleNotLoaded, m_failure);
    m_player->play(path);
}

void ModuleSoundPlayer::stop()
{
    if (m_player)
        m_player->stop();
}
