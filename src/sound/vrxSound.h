// One playable sound or music track. It wraps a sound of our sound library, and is also a resource
// of the rendering library so that sounds and music can be declared in resource groups (types
// "Sound" and "Music"); such a sound gets its library sound when the resource loads.
#pragma once

#include "vrxSoundPrerequisites.h"
#include "vrxTypes.h"

#include <OggSoundListener.h>
#include <OgreResource.h>

namespace vrx
{
    class iSound
    {
    public:
        virtual ~iSound() = default;

        virtual void play() = 0;
        virtual void stop() = 0;
        virtual void pause() = 0;
        virtual Bool isPlaying() const = 0;
        virtual Bool isPaused() const = 0;
        virtual void setLoop(Bool loop) = 0;
        virtual Bool isLooping() const = 0;
        // The sound's own volume; it plays at this times the manager's effects or music volume.
        virtual void setVolume(Float volume) = 0;
        virtual Float getVolume() const = 0;
        virtual Bool isMusic() const = 0;
        virtual void setPlayPosition(Float seconds) = 0;
        virtual Float getPlayPosition() const = 0;
    };

    class cSound : public iSound, public Ogre::Resource, public oggsound::iOggSoundListener
    {
    public:
        // Wraps a sound the library has made; the cSound destroys it when it goes.
        explicit cSound(oggsound::cOggSound* sound);
        // A resource of a "Sound" (music false) or "Music" (music true) resource manager.
        cSound(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle, const String& group,
               Bool isManual, Ogre::ManualResourceLoader* loader, Bool music);
        ~cSound() override;

        void play() override;
        void stop() override;
        void pause() override;
        Bool isPlaying() const override;
        Bool isPaused() const override;
        void setLoop(Bool loop) override;
        Bool isLooping() const override;
        void setVolume(Float volume) override;
        Float getVolume() const override;
        Bool isMusic() const override;
        void setPlayPosition(Float seconds) override;
        Float getPlayPosition() const override;

        // The library sound it plays; null once the library has destroyed it or while not loaded.
        oggsound::cOggSound* getLibrarySound() const { return m_sound; }

        void soundDestroyed(oggsound::cOggSound* sound) override;

    protected:
        void loadImpl() override;
        void unloadImpl() override;
        size_t calculateSize() const override { return 0; }

    private:
        void destroyLibrarySound();

        Bool m_music = false;
        Bool m_loop = false;
        oggsound::cOggSound* m_sound = nullptr;
        Float m_volume = 1.0f;
    };
}
