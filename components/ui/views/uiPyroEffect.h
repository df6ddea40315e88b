// A particle effect as a control of the view tree: it owns one emitter of an effect file, advances it
// with the game clock in small steps, draws it at its place among the sprites, and when its play time
// runs out calls its finish function and then ends, plays again or discards itself.
#pragma once

#include "uiControl.h"
#include "ui/utils/uiSelfRenderable.h"

namespace PyroParticles
{
    class IPyroParticleEmitter;
}

namespace vrx
{
    // Called with the finish data when a timed effect has played out.
    typedef void (*fOnFinish)(void* data);

    class cPyroEffect : public cControl, public iSelfRenderable
    {
    public:
        // An empty file name leaves the keys to a loadXML of the owner's (backgrounds do that).
        cPyroEffect(cView* parent, const String& xml_file);
        // A copy of a prototype: its file, timing and offset, an emitter of its own, scale 1, stopped.
        cPyroEffect(const cPyroEffect& proto);
        ~cPyroEffect() override;

        Int getType() const override { return VT_PARTICLE; }
        void process() override;
        void loadXML(iXml* xml) override;
        void setPosition(const Vector2& position) override;
        void makeSprite(sSpriteElement& sprite, UInt frame, Float alpha) override;
        void render() override;

        // Makes the emitter from the effect file, unless effects are switched off in the constants.
        void loadPyro();
        // Plays for time seconds, or for the LiveTime when time is not positive (a LiveTime of 0
        // plays endlessly). With autoKill the effect discards itself once the time has run out.
        void start(Bool autoKill, Float time, fOnFinish finishFunc, void* finishData);
        // Takes every live particle away; the clocks go on.
        void restart();
        void setOffset(const Vector2& offset);
        // Simulates dt more seconds, at once when forced, otherwise once at least TimeDelta has gathered.
        void processPyroEffect(Float dt, Bool force);

        PyroParticles::IPyroParticleEmitter* getEmitter() const { return m_emitter; }
        const String& getPyroFile() const { return m_pyro_file; }
        Bool isPlaying() const { return m_playing; }
        Float getRemaining() const { return m_remaining; }
        Float getLiveTime() const { return m_live_time; }
        Float getTimeDelta() const { return m_time_delta; }
        Float getTimeOffset() const { return m_time_offset; }
        Float getPending() const { return m_pending; }
        Float getTotal() const { return m_total; }
        const Vector2& getOffset() const { return m_offset; }
        Float getScale() const { return m_scale; }
        void setScale(Float scale) { m_scale = scale; m_changed = true; }
        Bool isAutoKill() const { return m_auto_kill; }
        Bool isUseOffset() const { return m_use_offset; }

    private:
        void destroyEmitter();

        String m_pyro_file;
        PyroParticles::IPyroParticleEmitter* m_emitter = nullptr;
        fOnFinish m_finish = nullptr;
        void* m_finish_data = nullptr;
        Bool m_playing = false;
        Float m_remaining = 0.0f;
        Float m_live_time = 0.0f;
        Float m_time_delta = 0.017f;
        Float m_pending = 0.0f;
        Float m_time_offset = 0.0f;
        Float m_total = 0.0f;
        Vector2 m_offset = Vector2::ZERO;
        Float m_scale = 1.0f;
        Bool m_auto_kill = false;
        Bool m_use_offset = false;
    };
}
