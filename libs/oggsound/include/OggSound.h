// One named sound of the library: a decoded effect held in one OpenAL buffer, or a stream that the
// library's thread decodes a little ahead of the player. It borrows an audio source from the
// manager's pool while it plays or is paused.
#pragma once

#include "OggSoundPrerequisites.h"

#include <AL/al.h>
#include <OgreString.h>

#include <deque>
#include <memory>

namespace oggsound
{
    class iAudioDecoder;

    class cOggSound
    {
    public:
        enum eState
        {
            STATE_STOPPED,
            STATE_PLAYING,
            STATE_PAUSED
        };

        const Ogre::String& getName() const { return m_name; }
        const Ogre::String& getFileName() const { return m_file; }
        bool isStreamed() const { return m_streamed; }

        // Starts from the beginning (or the position set while stopped), or resumes after pause.
        void play();
        // Keeps the position; play resumes from it.
        void pause();
        // Rewinds and gives the audio source back to the pool.
        void stop();

        bool isPlaying() const;
        bool isPaused() const;
        bool isStopped() const;

        void loop(bool loop);
        bool isLooping() const;

        // Gain from 0 to 1.
        void setVolume(float gain);
        float getVolume() const;

        void setPlayPosition(float seconds);
        float getPlayPosition() const;
        // Length in seconds.
        float getLength() const { return m_length; }

        // A temporary sound is destroyed by the manager's update once it has finished.
        void markTemporary() { m_temporary = true; }
        bool isTemporary() const { return m_temporary; }

        void setListener(iOggSoundListener* listener) { m_listener = listener; }
        iOggSoundListener* getListener() const { return m_listener; }

    private:
        friend class cOggSoundManager;
        friend struct std::default_delete<cOggSound>;

        cOggSound(cOggSoundManager& manager, const Ogre::String& name, const Ogre::String& file, bool streamed);
        ~cOggSound();
        cOggSound(const cOggSound&) = delete;
        cOggSound& operator=(const cOggSound&) = delete;

        // Everything below runs with the manager's lock held.
        void playLocked();
        void pauseLocked();
        void stopLocked();
        void setPlayPositionLocked(float seconds);
        // Stops a sound whose decoding threw, tells its listener as at its end, and reports why.
        void failLocked(const Ogre::String& reason);
        void applySourceSettings();
        // Decodes into free stream buffers and queues them; false when nothing more will come.
        void fillStream(ALuint buffer);
        void startStream(double seconds);
        void clearStream();
        // The streaming thread's look at a playing sound; true when it has just come to its end.
        bool service();
        float playPositionLocked() const;

        cOggSoundManager& m_manager;
        const Ogre::String m_name;
        const Ogre::String m_file;
        const bool m_streamed;
        eState m_state = STATE_STOPPED;
        bool m_loop = false;
        bool m_temporary = false;
        float m_gain = 1.0f;
        float m_length = 0.0f;
        float m_start_offset = 0.0f;
        iOggSoundListener* m_listener = nullptr;

        bool m_has_source = false;
        ALuint m_source = 0;

        // Static sounds: the shared buffer of their file.
        ALuint m_buffer = 0;

        // Streams: the decoder, the buffers it fills in turn, and the play position at which each
        // queued buffer starts, oldest first.
        std::unique_ptr<iAudioDecoder> m_decoder;
        ALenum m_format = 0;
        ALuint m_stream_buffers[4] = {0, 0, 0, 0};
        std::deque<std::pair<ALuint, double>> m_queued;
        bool m_stream_ended = false;
    };
}
