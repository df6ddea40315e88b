/*
 * Keeps a table from sound id to file path, read from GameSounds.xml in the constructor, and plays
 * effects and music through the engine's sound manager. Every play call goes through findForPlay,
 * which turns an unknown id or an empty path into null so that playback is skipped instead of
 * failing. playSingle puts a record on m_silent with a countdown, and absoluteProcess counts those
 * down each frame by the frame time and also drives the level-music fade that fadeLevelMusic arms.
 * Each of the three music handles holds at most one track, which switchMusic starts or drops.
 */
#include "GameSounds.h"
#include "GameConstants.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxRandom.h"
#include "vrxSound.h"
#include "vrxSoundManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

const vrx::String cGameSounds::FILE_NAME = "GameSounds.xml";

cGameSounds::cGameSounds() : vrx::cView(nullptr)
{
    VRX_TRY
    vrx::XmlResourcePtr file = loadGameXml(FILE_NAME);
    // A malformed file is only logged; loadXML still runs on the tree it yields, and without a
    // Sounds child the table stays empty.
    if (!file->isParsed())
        vrx::logError(FILE_NAME + ": the file is not well-formed XML; the game has no sounds");
    loadXML(file->getXml());
    // Read once; while it is null nothing plays, but playSingle still arms the silence countdown.
    m_sound_manager = vrx::iSoundManager::getSingletonPtr();
    hide();
    disable();
    absoluteEnable();
    VRX_CATCH("cGameSounds::cGameSounds()")
}

cGameSounds::~cGameSounds()
{
    m_level_music.reset();
    m_map_music.reset();
    m_menu_music.reset();
    // m_silent holds pointers into the records of m_sounds.
    m_silent.clear();
    m_sounds.clear();
}

void cGameSounds::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    m_silent.clear();
    m_sounds.clear();
    vrx::iXml* list = nullptr;
    // Without a Sounds child every later play call logs its id as unknown.
    if (!xml_doc->getChild("Sounds", list))
        return;
    for (vrx::UInt i = 0; i < list->getChildrenCount(); ++i)
    {
        vrx::iXml* item = nullptr;
        if (!list->getChildAt(i, item, nullptr))
            continue;
        const vrx::String& id = item->getAttribute("id");
        sSound sound;
        sound.m_path = item->getAttribute("path");
        // The game plays on without a sound whose file the data does not name; it is told once.
        if (sound.m_path.empty())
            vrx::logError(FILE_NAME + ": the sound id \"" + id + "\" names no file (\"path\"); it stays silent");
        // emplace never overwrites: two items with id "click" keep the first one's path.
        if (!m_sounds.emplace(id, sound).second)
            vrx::logError(FILE_NAME + ": the sound id \"" + id + "\" is given twice; the first is kept");
    }
    VRX_CATCH("void cGameSounds::loadXML(iXml* xml_doc)")
}

const vrx::String& cGameSounds::getSound(const vrx::String& id)
{
    // The returned reference lives in m_sounds and stays valid until loadXML clears the table.
    auto found = m_sounds.find(id);
    if (found == m_sounds.end())
        throw vrx::String("Unknown sound id: " + id);
    return found->second.m_path;
}

cGameSounds::sSound* cGameSounds::findForPlay(const vrx::String& id)
{
    auto found = m_sounds.find(id);
    if (found != m_sounds.end())
        return found->second.m_path.empty() ? nullptr : &found->second;
    // A typo in the data must not end the game: it only goes silent.
    vrx::logError("Unknown sound id: " + id);
    return nullptr;
}

void cGameSounds::playImmediately(const vrx::String& id)
{
    VRX_TRY
    sSound* sound = findForPlay(id);
    if (sound && m_sound_manager)
        m_sound_manager->playSound(sound->m_path);
    VRX_CATCH("void cGameSounds::playImmediately(const String& id)")
}

vrx::SoundPtr cGameSounds::playMusic(const vrx::String& id)
{
    VRX_TRY
    sSound* sound = findForPlay(id);
    if (!sound || !m_sound_manager)
        return vrx::SoundPtr();
    return m_sound_manager->createMusic(sound->m_path, true, true);
    VRX_CATCH("SoundPtr cGameSounds::playMusic(const String& id)")
}

void cGameSounds::playSingle(vrx::String id, vrx::Float mandatory_silence_time, vrx::Float random_silence_time)
{
    VRX_TRY
    sSound* sound = findForPlay(id);
    // A call during the countdown is dropped, not queued.
    if (!sound || sound->m_silence > 0.0f)
        return;
    if (m_sound_manager)
        m_sound_manager->playSound(sound->m_path);
    // share runs from 0 to 1: with mandatory 2, random 1 and share 0.25 the silence is 2.25
    // seconds.
    const vrx::Float share = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
    sound->m_silence = mandatory_silence_time + random_silence_time * share;
    // Only a silent record waits in the list, so none is listed twice.
    if (sound->m_silence > 0.0f)
        m_silent.push_back(sound);
    else
        sound->m_silence = 0.0f;
    VRX_CATCH("void cGameSounds::playSingle(String id, float mandatory_silence_time, float random_silence_time)")
}

void cGameSounds::switchMusic(vrx::SoundPtr& track, const vrx::String& id, vrx::Bool start)
{
    if (!start)
    {
        // The last handle of a track takes it out of the sound service, which stops it.
        track.reset();
        return;
    }
    // A start while a track is held does nothing, so repeated calls do not restart it; if
    // playMusic gave an empty handle, the next start tries again.
    if (!track)
        track = playMusic(id);
}

void cGameSounds::playMenuMusic(vrx::Bool start)
{
    VRX_TRY
    switchMusic(m_menu_music, SOUND_MAIN_MENU_MUSIC, start);
    VRX_CATCH("void cGameSounds::playMenuMusic(bool start)")
}

void cGameSounds::playMapMusic(vrx::Bool start)
{
    VRX_TRY
    switchMusic(m_map_music, SOUND_MAP_MUSIC, start);
    VRX_CATCH("void cGameSounds::playMapMusic(bool start)")
}

void cGameSounds::playLevelMusic(vrx::Bool start)
{
    VRX_TRY
    switchMusic(m_level_music, SOUND_GAME_MUSIC, start);
    VRX_CATCH("void cGameSounds::playLevelMusic(bool start)")
}

void cGameSounds::fadeLevelMusic(vrx::Float time)
{
    VRX_TRY
    m_fade_time = time;
    // m_fade_left is positive only when time is, so absoluteProcess divides by a positive
    // m_fade_time; without level music m_fade_volume keeps its earlier value.
    m_fade_left = time;
    if (m_level_music)
        m_fade_volume = m_level_music->getVolume();
    VRX_CATCH("void cGameSounds::fadeLevelMusic(float time)")
}

void cGameSounds::absoluteProcess()
{
    VRX_TRY
    vrx::cView::absoluteProcess();
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    // Without the time service dt is 0 and no countdown or fade advances.
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;

    for (auto it = m_silent.begin(); it != m_silent.end();)
    {
        sSound* sound = *it;
        sound->m_silence -= dt;
        if (sound->m_silence <= 0.0f)
        {
            sound->m_silence = 0.0f;
            // erase returns the next element, so the loop goes on without skipping one.
            it = m_silent.erase(it);
        }
        else
        {
            ++it;
        }
    }

    if (m_fade_left > 0.0f)
    {
        m_fade_left -= dt;
        // A straight line: with a fade time of 2, a start volume of 0.8 and 0.5 seconds gone, 1.5
        // is left and the volume is 0.6.
        const vrx::Float volume = m_fade_left / m_fade_time * m_fade_volume;
        if (m_fade_left <= 0.0f)
            playLevelMusic(false);
        if (m_level_music)
            m_level_music->setVolume(volume);
    }
    VRX_CATCH("void cGameSounds::absoluteProcess()")
}
