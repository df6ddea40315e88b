// What the kit's files and emitters share inside the kit: the library's device and buffer, its
// random source, and a loaded file's effect with its textures.
#pragma once

#include "pyro/PyroEffectDesc.h"
#include "pyro/PyroParticleLibrary.h"

#include <memory>
#include <vector>

namespace PyroParticles
{
    struct sLibraryCore
    {
        PyroGraphics::IDevice* device = nullptr;
        std::unique_ptr<PyroGraphics::IVertexBuffer2> particleBuffer;
        fBitmapLoader bitmapLoader;
        fRandom random;

        int Random();
        float RandomUnit() { return static_cast<float>(Random()) / 32767.0f; }
        float RandomRange(float low, float high) { return low + (high - low) * RandomUnit(); }
        // An index below count, never count itself.
        int RandomIndex(int count);
    };

    struct sFileCore
    {
        std::shared_ptr<sLibraryCore> library;
        sEffectDesc effect;
        std::vector<std::unique_ptr<PyroGraphics::ITexture>> textures; // one per image, or empty
    };

    IPyroParticleEmitter* CreateEmitterInstance(const std::shared_ptr<sFileCore>& file, int emitterIndex);
}
