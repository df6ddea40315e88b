/*
 * Runs the engine's sound service over the ogg sound library. initialize installs the library as a
 * plugin, reads the stored volumes and the switch constant, and marks the service started. Every
 * other method does nothing until then, and also after a failed start. Volume, pause, resume and
 * stop requests by kind walk every sound the library holds and tell music from effects by whether
 * it is streamed. shutdown writes the volumes back as percentages, destroys all sounds and removes
 * the plugin.
 */
#include "vrxSoundManager.h"
#include "vrxConstants.h"
#include "vrxLog.h"
#include "vrxSettings.h"
#include "vrxSound.h"

#include <OggSound.h>
#include <OggSoundManager.h>
#include <OggSoundPlugin.h>
#include <OgreNameGenerator.h>
#include <OgreRoot.h>

namespace vrx
{
    namespace
    {
        // The stores may be missing (a test of the sound service alone): the caller then keeps its
        // default and nothing is written.
        Bool readSoundSetting(const String& key, UInt& value)
        {
            iSettings* settings = iSettings::getSingletonPtr();
            return settings && settings->getProperty("sound", key, value);
        }

        Bool readSoundConstant(const String& key, Bool& value)
        {
            iConstants* constants = iConstants::getSingletonPtr();
            return constants && constants->getProperty("sound", key, value);
        }

        void writeSoundSetting(const String& key, UInt value)
        {
            if (iSettings* settings = iSettings::getSingletonPtr())
                settings->setProperty("sound", key, value);
        }
    }

    // Widened to double, scaled by 100, then truncated toward zero: 0.5 gives 50 and 0.75 gives
    // 75.
    UInt volumeSettingPercent(Float volume) { return static_cast<UInt>(static_cast<double>(volume) * 100.0); }

    String cSoundManager::generateSoundName()
    {
        // A function-local static, so one counter serves every caller for the life of the program,
        // and each name is new.
        static Ogre::NameGenerator names("Sound_");
        return names.generate();
    }

    void cSoundManager::initialize()
    {
        logInitialize("Sound manager");
        m_plugin = new oggsound::cOggSoundPlugin();
        Ogre::Root::getSingleton().installPlugin(m_plugin);
        // The library's manager is only looked up after the plugin has been installed.
        m_manager = oggsound::cOggSoundManager::getSingletonPtr();
        if (!m_manager->init("", 100))
        {
            logError("Error: Sound system not initialized");
            return;
        }
        // Sound files are looked up in the same group as every other resource.
        m_manager->setResourceGroupName("GameData");
        m_manager->setDistanceModel(AL_LINEAR_DISTANCE);

        // Without a stored setting the volume stays at 50, which is 0.5. The setters run while
        // m_initialized is still false, so applyVolume only stores the value; there are no sounds
        // yet to change anyway.
        UInt musicVolume = 50;
        readSoundSetting("music_volume", musicVolume);
        setMusicVolume(static_cast<Float>(musicVolume) / 100.0f);
        UInt soundVolume = 50;
        readSoundSetting("sound_volume", soundVolume);
        setSoundVolume(static_cast<Float>(soundVolume) / 100.0f);

        // The constant is the switch itself: true lets sound and music play.
        readSoundConstant("no_play", m_music_enabled);
        // A single constant sets both switches; when it is missing, both keep their default of
        // true.
        m_sound_enabled = m_music_enabled;
        m_initialized = true;
    }

    void cSoundManager::shutdown()
    {
        logShutdown("Sound manager");
        // After a failed start the held volumes are not the player's: the stored ones stay.
        if (m_initialized)
        {
            writeSoundSetting("music_volume", volumeSettingPercent(getMusicVolume()));
            writeSoundSetting("sound_volume", volumeSettingPercent(getSoundVolume()));
        }
        // Sounds are destroyed while the library's manager still exists, before the plugin that
        // owns it is uninstalled and deleted.
        if (m_manager)
            m_manager->destroyAllSounds();
        m_manager = nullptr;
        m_initialized = false;
        if (m_plugin)
        {
            Ogre::Root::getSingleton().uninstallPlugin(m_plugin);
            delete m_plugin;
            m_plugin = nullptr;
        }
    }

    void cSoundManager::update(Float dt)
    {
        if (m_initialized)
            m_manager->update(dt);
    }

    void cSoundManager::playSound(const String& file)
    {
        if (!m_sound_enabled || !m_initialized)
            return;
        // The effect has no cSound wrapper, so the effects volume alone sets its gain.
        oggsound::cOggSound* sound = m_manager->createSound(generateSoundName(), file, false, false);
        if (!sound)
            return;
        // The gain goes first, so the effect never starts louder than asked.
        sound->setVolume(m_sound_volume);
        sound->play();
        // Marked temporary after it starts, so the library destroys it when it finishes and the
        // caller keeps nothing.
        sound->markTemporary();
    }

    SoundPtr cSoundManager::createObject(const String& file, Bool loop, Bool music)
    {
        // An empty SoundPtr comes back when that kind is switched off, the service is not running,
        // or the library could not make the sound. Callers must check for it.
        if (!(music ? m_music_enabled : m_sound_enabled) || !m_initialized)
            return SoundPtr();
        oggsound::cOggSound* sound = m_manager->createSound(generateSoundName(), file, music, loop);
        if (!sound)
            return SoundPtr();
        // The cSound takes over the library sound and becomes its listener, and it destroys the
        // sound when it goes.
        return SoundPtr(new cSound(sound));
    }

    SoundPtr cSoundManager::createSoundObject(const String& file, Bool loop) { return createObject(file, loop, false); }

    SoundPtr cSoundManager::createMusicObject(const String& file, Bool loop) { return createObject(file, loop, true); }

    namespace
    {
        // A new sound starts at its full own volume, and plays at once when asked.
        SoundPtr readied(SoundPtr sound, Bool play)
        {
            if (!sound)
                return sound;
            // Going through cSound::setVolume applies the kind's volume: with effects at 0.5, the
            // library gain starts at 0.5.
            sound->setVolume(1.0f);
            if (play)
                sound->play();
            return sound;
        }
    }

    SoundPtr cSoundManager::createSound(const String& file, Bool play, Bool loop)
    {
        return readied(createSoundObject(file, loop), play);
    }

    SoundPtr cSoundManager::createMusic(const String& file, Bool play, Bool loop)
    {
        return readied(createMusicObject(file, loop), play);
    }

    void cSoundManager::pauseAll()
    {
        if (m_initialized)
            m_manager->pauseAllSounds();
    }

    void cSoundManager::resumeAll()
    {
        if (m_initialized)
            m_manager->resumeAllSounds();
    }

    void cSoundManager::stopAll()
    {
        if (m_initialized)
            m_manager->stopAllSounds();
    }

    void cSoundManager::pauseSounds() { actOnKind(false, KIND_PAUSE); }
    void cSoundManager::resumeSounds() { actOnKind(false, KIND_RESUME); }
    void cSoundManager::stopSounds() { actOnKind(false, KIND_STOP); }
    void cSoundManager::pauseMusic() { actOnKind(true, KIND_PAUSE); }
    void cSoundManager::resumeMusic() { actOnKind(true, KIND_RESUME); }
    void cSoundManager::stopMusic() { actOnKind(true, KIND_STOP); }

    // Walks every sound of the library, not only the ones made here: music declared as a
    // resource is music too.
    void cSoundManager::actOnKind(Bool music, eKindAction action)
    {
        if (!m_initialized)
            return;
        for (const String& name : m_manager->getSoundNameList())
        {
            oggsound::cOggSound* sound = m_manager->getSound(name);
            if (!sound || sound->isStreamed() != music)
                continue;
            switch (action)
            {
            case KIND_PAUSE:
                sound->pause();
                break;
            case KIND_RESUME:
                // Resuming is play(), which continues a paused sound; it also starts a stopped
                // sound of that kind.
                sound->play();
                break;
            case KIND_STOP:
                sound->stop();
                break;
            }
        }
    }

    void cSoundManager::applyVolume(Bool music, Float volume)
    {
        if (!m_initialized)
            return;
        for (const String& name : m_manager->getSoundNameList())
        {
            oggsound::cOggSound* sound = m_manager->getSound(name);
            if (!sound || sound->isStreamed() != music)
                continue;
            // A sound wrapped by a cSound keeps its own share: own 0.5 with a new music volume of
            // 0.6 gives 0.3. A bare library sound, such as a playSound effect, takes the kind's
            // volume directly.
            if (const cSound* owner = dynamic_cast<const cSound*>(sound->getListener()))
                sound->setVolume(owner->getVolume() * volume);
            else
                sound->setVolume(volume);
        }
    }

    void cSoundManager::setSoundVolume(Float volume)
    {
        m_sound_volume = volume;
        applyVolume(false, volume);
    }

    void cSoundManager::setMusicVolume(Float volume)
    {
        m_music_volume = volume;
        applyVolume(true, volume);
    }

    void cSoundManager::enableSound(Bool enable)
    {
        m_sound_enabled = enable;
        // Disabling stops the effects now playing. Enabling restarts nothing; it only lets new
        // effects be made.
        if (!enable)
            stopSounds();
    }

    void cSoundManager::enableMusic(Bool enable)
    {
        m_music_enabled = enable;
        // The same for music: every streamed sound, declared resources included, is stopped.
        if (!enable)
            stopMusic();
    }
}
