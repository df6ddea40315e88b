// Installs the sound library in the rendering library's root: installing creates the manager,
// uninstalling deletes it with every sound it still holds.
#pragma once

#include "OggSoundPrerequisites.h"

#include <OgrePlugin.h>

namespace oggsound
{
    class cOggSoundPlugin : public Ogre::Plugin
    {
    public:
        const Ogre::String& getName() const override;
        void install() override;
        void initialise() override {}
        void shutdown() override {}
        void uninstall() override;

    private:
        cOggSoundManager* m_manager = nullptr;
    };
}
