// The engine's sound service: starts and stops the sound library, keeps the effects and music
// volumes and their enable switches, plays fire-and-forget effects, hands out sounds and music,
// and pauses, resumes or stops all of a kind at once. Music is every streamed sound.
#pragma once

#include "vrxSingleton.h"
#include "vrxSoundPrerequisites.h"
#include "vrxTypes.h"

#include <OggSoundPrerequisites.h>

namespace vrx
{
    class iSoundManager : public cSingleton<iSoundManager>
    {
    public:
        virtual ~iSoundManager() = default;

        virtual void playSound(const String& file) = 0;
        virtual SoundPtr createSound(const String& file, Bool play, Bool loop) = 0;
        virtual SoundPtr createMusic(const String& file, Bool play, Bool loop) = 0;
        virtual void pauseAll() = 0;
        virtual void resumeAll() = 0;
        virtual void stopAll() = 0;
        virtual void pauseSounds() = 0;
        virtual void resumeSounds() = 0;
        virtual void stopSounds() = 0;
        virtual void pauseMusic() = 0;
        virtual void resumeMusic() = 0;
        virtual void stopMusic() = 0;
        virtual void setSoundVolume(Float volume) = 0;
        virtual Float getSoundVolume() const = 0;
        virtual void setMusicVolume(Float volume) = 0;
        virtual Float getMusicVolume() const = 0;
        virtual void enableSound(Bool enable) = 0;
        virtual void enableMusic(Bool enable) = 0;
        virtual Bool isSoundEnabled() const = 0;
        virtual Bool isMusicEnabled() const = 0;
    };

    // A volume from 0 to 1 as the settings "sound_volume" and "music_volume" hold it: a percentage,
    // cut toward zero (0.999 is 99).
    UInt volumeSettingPercent(Float volume);

    class cSoundManager : public iSoundManager
    {
    public:
        cSoundManager() = default;
        ~cSoundManager() override = default;

        void initialize();
        void shutdown();
        void update(Float dt);

        // The first steps of createSound and createMusic: the sound, neither played nor given a volume.
        SoundPtr createSoundObject(const String& file, Bool loop);
        SoundPtr createMusicObject(const String& file, Bool loop);

        void playSound(const String& file) override;
        SoundPtr createSound(const String& file, Bool play, Bool loop) override;
        SoundPtr createMusic(const String& file, Bool play, Bool loop) override;
        void pauseAll() override;
        void resumeAll() override;
        void stopAll() override;
        void pauseSounds() override;
        void resumeSounds() override;
        void stopSounds() override;
        void pauseMusic() override;
        void resumeMusic() override;
        void stopMusic() override;
        void setSoundVolume(Float volume) override;
        Float getSoundVolume() const override { return m_sound_volume; }
        void setMusicVolume(Float volume) override;
        Float getMusicVolume() const override { return m_music_volume; }
        void enableSound(Bool enable) override;
        void enableMusic(Bool enable) override;
        Bool isSoundEnabled() const override { return m_sound_enabled; }
        Bool isMusicEnabled() const override { return m_music_enabled; }

        Bool isInitialized() const { return m_initialized; }

        // The next library sound name, "Sound_1", "Sound_2", ... shared by every sound the engine makes.
        static String generateSoundName();

    private:
        enum eKindAction
        {
            KIND_PAUSE,
            KIND_RESUME,
            KIND_STOP
        };

        SoundPtr createObject(const String& file, Bool loop, Bool music);
        void actOnKind(Bool music, eKindAction action);
        void applyVolume(Bool music, Float volume);

        oggsound::cOggSoundManager* m_manager = nullptr;
        oggsound::cOggSoundPlugin* m_plugin = nullptr;
        Float m_sound_volume = 1.0f;
        Float m_music_volume = 1.0f;
        Bool m_sound_enabled = true;
        Bool m_music_enabled = true;
        Bool m_initialized = false;
    };
}
