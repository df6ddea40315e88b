// One playing emitter of an effect file: its particles, their motion and their drawing. Made by
// IPyroFile::CreateEmitter; the caller owns it and frees it with Destroy.
#pragma once

#include <string>

namespace PyroParticles
{
    class IPyroParticleEmitter
    {
    public:
        // Moves the live particles on by dt seconds: ageing, forces, deaths and explosions. The
        // time is the caller's clock at the start of the step.
        virtual void Move(float time, float dt) = 0;
        // Advances the emitter's own clock by dt and, when emit is set, gives birth to the particles
        // of that step at (x, y) in the emitter's space, each aged by the part of the step it lived.
        virtual void Advance(float time, float dt, float x, float y, float z, bool emit) = 0;
        // Where the emitter's space lies on screen and how large it is drawn: a point p of the
        // emitter's space is drawn at position + scale * p.
        virtual void SetPosition(float x, float y, float z) = 0;
        virtual void SetScale(float scale) = 0;
        // Removes every live particle and starts the emitter's own clock again.
        virtual void Reset() = 0;
        virtual void Render() = 0;
        virtual void Destroy() = 0;

        virtual const std::string& GetName() const = 0;
        virtual int GetNumParticles() const = 0;

    protected:
        virtual ~IPyroParticleEmitter() = default;
    };
}
