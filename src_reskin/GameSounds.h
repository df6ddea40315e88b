// The game's sounds and music by id: "GameSounds.xml" names the file of each id. Effects play at
// once or with a silence time that keeps one effect from repeating too often; the menu, map and
// level music are one track each, and the level music can fade out. A hidden, disabled view that
// is absolutely enabled, so its timers run every frame whatever the screens do.
#pragma once

#include "ui/views/uiView.h"
#include "vrxSingleton.h"
#include "vrxSoundPrerequisites.h"
#include "vrxTypes.h"

#include <list>
#include <map>

class cGameSounds : public vrx::cView, public vrx::cSingleton<cGameSounds>
{
public:
    static const vrx::String FILE_NAME;

    // Reads "GameSounds.xml" and plays through the engine's sound service.
    cGameSounds();
    ~cGameSounds() override;

    // A repeated id is logged and the first one kept.
    void loadXML(vrx::iXml* xml_doc) override;
    // The file of an id; an unknown id throws the String "Unknown sound id: " + id.
    const vrx::String& getSound(const vrx::String& id);
    // The play operations log an unknown id as "Unknown sound id: " + id and play nothing.
    void playImmediately(const vrx::String& id);
    // A looping track of the id's file, playing; empty for an unknown id.
    vrx::SoundPtr playMusic(const vrx::String& id);
    // Plays unless the id is still silent from its last play; afterwards it stays silent for the
    // mandatory time plus a random part up to random_silence_time.
    void playSingle(vrx::String id, vrx::Float mandatory_silence_time, vrx::Float random_silence_time);
    // Start a track when it is not playing yet, or stop it. Each screen switches all three off and
    // then its own on, so only one plays and it starts from its beginning.
    void playMenuMusic(vrx::Bool start);
    void playMapMusic(vrx::Bool start);
    void playLevelMusic(vrx::Bool start);
    // Turns the level music down in a straight line to 0 over time seconds, then stops it. A time of
    // 0 or less starts no fade.
    void fadeLevelMusic(vrx::Float time);

    void absoluteProcess() override;

private:
    struct sSound
    {
        vrx::String m_path;
        // Seconds before playSingle may play the id again.
        vrx::Float m_silence = 0.0f;
    };

    // The record of an id, or null after logging it as unknown.
    sSound* findForPlay(const vrx::String& id);
    void switchMusic(vrx::SoundPtr& track, const vrx::String& id, vrx::Bool start);

    std::map<vrx::String, sSound> m_sounds;
    std::list<sSound*> m_silent;
    vrx::iSoundManager* m_sound_manager = nullptr;
    vrx::SoundPtr m_menu_music;
    vrx::SoundPtr m_map_music;
    vrx::SoundPtr m_level_music;
    vrx::Float m_fade_time = 0.0f;
    vrx::Float m_fade_left = 0.0f;
    vrx::Float m_fade_volume = 0.0f;
};
