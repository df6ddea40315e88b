// The sound library's one manager: opens the OpenAL device, keeps the named sounds and the pool of
// audio sources, and runs the thread that keeps music streams fed and notices sounds that end.
// Every call comes from the main thread; the lock inside guards what the streaming thread shares.
#pragma once

#include "OggSoundPrerequisites.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <OgreString.h>
#include <OgreStringVector.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace oggsound
{
    class cOggSoundManager
    {
    public:
        cOggSoundManager();
        ~cOggSoundManager();
        cOggSoundManager(const cOggSoundManager&) = delete;
        cOggSoundManager& operator=(const cOggSoundManager&) = delete;

        // Null while no manager exists.
        static cOggSoundManager* getSingletonPtr() { return ms_instance; }

        // Opens the device (the default one when the name is empty) and starts the streaming
        // thread; at most maxSources sounds play at once. False, with a log line, when no device
        // opens; the manager then makes no sounds.
        bool init(const Ogre::String& deviceName, unsigned maxSources);
        bool isInitialised() const { return m_context != nullptr; }

        // Sound files are opened by name from this resource group.
        void setResourceGroupName(const Ogre::String& group) { m_group = group; }
        const Ogre::String& getResourceGroupName() const { return m_group; }
        void setDistanceModel(ALenum model);

        // A new sound called name, decoded from file. Null, with a log line, when the file cannot
        // be opened or decoded, when the name is taken, or before init.
        cOggSound* createSound(const Ogre::String& name, const Ogre::String& file, bool stream, bool loop);
        cOggSound* getSound(const Ogre::String& name) const;
        bool hasSound(const Ogre::String& name) const { return getSound(name) != nullptr; }
        Ogre::StringVector getSoundNameList() const;
        // Tells the sound's listener, then deletes the sound.
        void destroySound(cOggSound* sound);
        void destroyAllSounds();

        // Pauses every playing sound; resumeAllSounds plays again exactly those.
        void pauseAllSounds();
        void resumeAllSounds();
        void stopAllSounds();

        // Once a frame on the main thread: tells listeners of the sounds that ended since the
        // last call and destroys the temporary ones among them.
        void update(float dt);

        // The number of audio sources made so far and how many of them are free.
        size_t getSourceCount() const;
        size_t getFreeSourceCount() const;

    private:
        friend class cOggSound;

        struct sSharedBuffer
        {
            ALuint buffer = 0;
            float length = 0.0f;
            unsigned users = 0;
        };

        // Both run with the lock held.
        bool acquireSource(ALuint& source);
        void releaseSource(ALuint source);
        // The shared buffers are the main thread's alone: the streaming thread never looks at them.
        bool loadStatic(cOggSound& sound);
        void releaseStatic(cOggSound& sound);
        void threadMain();

        static cOggSoundManager* ms_instance;

        mutable std::mutex m_mutex;
        std::condition_variable m_wake;
        std::thread m_thread;
        bool m_quit = false;

        ALCdevice* m_device = nullptr;
        ALCcontext* m_context = nullptr;
        Ogre::String m_group = "General";
        unsigned m_max_sources = 0;
        std::vector<ALuint> m_all_sources;
        std::vector<ALuint> m_free_sources;

        std::map<Ogre::String, cOggSound*> m_sounds;
        std::map<Ogre::String, sSharedBuffer> m_buffers;
        std::set<cOggSound*> m_paused_by_all;
        std::vector<cOggSound*> m_finished;
    };
}
