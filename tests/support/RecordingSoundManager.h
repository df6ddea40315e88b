// A sound service for tests that plays nothing and remembers what it was asked to play and which
// tracks it made, so game code that plays through the engine's sound service can be checked.
#pragma once

#include "vrxSound.h"
#include "vrxSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vrx::test
{
    // A sound service that plays nothing and remembers what it was asked to play.
    class cRecordingSoundManager : public iSoundManager
    {
    public:
        void playSound(const String& file) override { played.push_back(file); }
        SoundPtr createSound(const String& file, Bool, Bool) override { return make(file, false); }
        SoundPtr createMusic(const String& file, Bool play, Bool loop) override
        {
            EXPECT_TRUE(play && loop) << file;
            return make(file, true);
        }
        void pauseAll() override {}
        void resumeAll() override {}
        void stopAll() override {}
        void pauseSounds() override {}
        void resumeSounds() override {}
        void stopSounds() override {}
        void pauseMusic() override {}
        void resumeMusic() override {}
        void stopMusic() override {}
        void setSoundVolume(Float) override {}
        Float getSoundVolume() const override { return 1.0f; }
        void setMusicVolume(Float) override {}
        Float getMusicVolume() const override { return 1.0f; }
        void enableSound(Bool) override {}
        void enableMusic(Bool) override {}
        Bool isSoundEnabled() const override { return true; }
        Bool isMusicEnabled() const override { return true; }

        // The files of the tracks that still exist: a track nobody holds is gone, and stopped.
        std::vector<String> liveTracks() const
        {
            std::vector<String> live;
            for (const auto& track : tracks)
            {
                if (SoundPtr held = track.lock())
                    live.push_back(held->getName());
            }
            return live;
        }

        SoundPtr liveTrack(const String& file) const
        {
            for (const auto& track : tracks)
            {
                SoundPtr held = track.lock();
                if (held && held->getName() == file)
                    return held;
            }
            return SoundPtr();
        }

        std::vector<String> played;
        std::vector<std::weak_ptr<cSound>> tracks;

    private:
        SoundPtr make(const String& file, Bool music)
        {
            SoundPtr sound(new cSound(nullptr, file, 0, "GameData", false, nullptr, music));
            tracks.push_back(sound);
            return sound;
        }
    };
}
