// The particle kit's entry: holds the graphics device and the shared particle vertex buffer, the
// random source and the bitmap loader, and loads effect files.
#pragma once

#include "pyro/PyroFile.h"
#include "pyro/PyroFileIO.h"
#include "pyro/PyroGraphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace PyroParticles
{
    // Decoded image: width * height pixels, A8R8G8B8.
    struct sBitmapData
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    // Decodes the encoded image that file holds; returns false or throws when it cannot.
    typedef std::function<bool(IPyroFileIO& file, sBitmapData& bitmap)> fBitmapLoader;
    // Returns 0 ... 32767.
    typedef std::function<int()> fRandom;

    struct sLibraryCore;

    class CPyroParticleLibrary
    {
    public:
        // Largest number of quads the kit draws at once.
        static constexpr int MAX_QUADS = 512;

        CPyroParticleLibrary();
        ~CPyroParticleLibrary();

        // Creates the particle vertex buffer on the device; throws CPyroException when it cannot.
        void Init(PyroGraphics::IDevice* device);
        // Frees the vertex buffer and forgets the device; emitters still alive then draw nothing.
        void Done();

        // Reads a whole effect file; the caller owns the result. Throws CPyroException for a file
        // that is not an effect file of ours or is damaged.
        std::unique_ptr<IPyroFile> LoadPyroFile(IPyroFileIO& file);

        void SetBitmapLoader(fBitmapLoader loader);
        void SetRandom(fRandom random);

        PyroGraphics::IDevice* GetDevice() const;

    private:
        // Files and emitters share this, so that one that outlives the library draws nothing
        // instead of reaching a freed device.
        std::shared_ptr<sLibraryCore> m_core;
    };
}
