/*
 * Bridges one sound of the ogg sound library to the engine's iSound and to the rendering library's
 * resource system. A cSound either wraps a library sound it is handed at once, or creates one in
 * loadImpl when it is loaded as a declared resource. It registers as the library sound's listener,
 * so soundDestroyed clears the pointer when the library removes the sound. Its own volume is
 * always multiplied by the sound manager's effects or music volume before it reaches the library.
 */
#include "vrxSound.h"
#include "vrxSoundManager.h"

#include <OggSound.h>
#include <OggSoundManager.h>

namespace vrx
{
    cSound::cSound(oggsound::cOggSound* sound)
        : Ogre::Resource(nullptr, sound->getName(), 0, "GameData"), m_music(sound->isStreamed()), m_sound(sound)
    {
        // Without this, a sound destroyed by the library would leave m_sound dangling.
        m_sound->setListener(this);
    }

    cSound::cSound(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle, const String& group,
                   Bool isManual, Ogre::ManualResourceLoader* loader, Bool music)
        : Ogre::Resource(creator, name, handle, group, isManual, loader), m_music(music)
    {
    }

    cSound::~cSound() { destroyLibrarySound(); }

    // Once the library has destroyed the sound (a finished temporary sound, the end of the sound
    // service) there is nothing left to play: the operations below then do nothing.

    void cSound::play()
    {
        if (m_sound)
            m_sound->play();
    }

    void cSound::stop()
    {
        if (m_sound)
            m_sound->stop();
    }

    void cSound::pause()
    {
        if (m_sound)
            m_sound->pause();
    }

    Bool cSound::isPlaying() const { return m_sound && m_sound->isPlaying(); }

    Bool cSound::isPaused() const { return m_sound && m_sound->isPaused(); }

    void cSound::setLoop(Bool loop)
    {
        m_loop = loop;
        // m_loop is remembered even with no library sound, so isLooping() keeps answering.
        if (m_sound)
            m_sound->loop(loop);
    }

    Bool cSound::isLooping() const { return m_loop; }

    void cSound::setVolume(Float volume)
    {
        m_volume = volume;
        if (!m_sound)
            return;
        Float kind = 1.0f;
        if (iSoundManager* manager = iSoundManager::getSingletonPtr())
            kind = isMusic() ? manager->getMusicVolume() : manager->getSoundVolume();
        m_sound->setVolume(m_volume * kind);
    }

    Float cSound::getVolume() const { return m_volume; }

    // Before a declared resource loads there is no library sound, so the flag given at
    // construction answers.
    Bool cSound::isMusic() const { return m_sound ? m_sound->isStreamed() : m_music; }

    void cSound::setPlayPosition(Float seconds)
    {
        if (m_sound)
            m_sound->setPlayPosition(seconds);
    }

    Float cSound::getPlayPosition() const { return m_sound ? m_sound->getPlayPosition() : 0.0f; }

    void cSound::soundDestroyed(oggsound::cOggSound* sound)
    {
        // Only the sound this object wraps clears the pointer; a notice about any other sound is
        // ignored.
        if (sound == m_sound)
            m_sound = nullptr;
    }

    void cSound::loadImpl()
    {
        oggsound::cOggSoundManager* library = oggsound::cOggSoundManager::getSingletonPtr();
        // When the sound service is not running, the resource stays without a library sound, and
        // every operation does nothing.
        if (!library || !library->isInitialised())
            return;
        // A file that cannot be played leaves the resource silent; the library has logged why.
        m_sound = library->createSound(cSoundManager::generateSoundName(), mName, m_music, false);
        if (m_sound)
            m_sound->setListener(this);
    }

    void cSound::unloadImpl() { destroyLibrarySound(); }

    void cSound::destroyLibrarySound()
    {
        if (!m_sound)
            return;
        oggsound::cOggSound* sound = m_sound;
        // m_sound is cleared and the listener detached before destruction, so no callback from
        // destroySound reaches this object. If the library is already gone, the pointer is simply
        // dropped.
        m_sound = nullptr;
        sound->setListener(nullptr);
        if (oggsound::cOggSoundManager* library = oggsound::cOggSoundManager::getSingletonPtr())
            library->destroySound(sound);
    }
}
