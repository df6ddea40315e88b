/*
 * Names the plugin OggSound; install creates the sound manager and uninstall deletes it.
 */
#include "OggSoundPlugin.h"
#include "OggSoundManager.h"

namespace oggsound
{
    const Ogre::String& cOggSoundPlugin::getName() const
    {
        static const Ogre::String name = "OggSound";
        return name;
    }

    void cOggSoundPlugin::install() { m_manager = new cOggSoundManager(); }

    void cOggSoundPlugin::uninstall()
    {
        delete m_manager;
        // Cleared so that a repeated uninstall deletes null, which does nothing.
        m_manager = nullptr;
    }
}
