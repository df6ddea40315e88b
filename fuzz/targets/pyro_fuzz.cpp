// Effect files as the particle kit loads them, their pictures decoded by the engine's loader, and
// every emitter played for a second and drawn on a device that draws nothing.
#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "PyroRecordingDevice.h"

#include "ui/pyro/uiPyroBitmapLoader.h"

#include "pyro/PyroException.h"
#include "pyro/PyroFileIO.h"
#include "pyro/PyroParticleLibrary.h"

#include <memory>

namespace
{
    vrx::test::PyroRecordingDevice& device()
    {
        static vrx::test::PyroRecordingDevice* made = new vrx::test::PyroRecordingDevice();
        return *made;
    }

    PyroParticles::CPyroParticleLibrary& library()
    {
        static PyroParticles::CPyroParticleLibrary* made = [] {
            auto* library = new PyroParticles::CPyroParticleLibrary();
            library->Init(&device());
            library->SetBitmapLoader(vrx::loadPyroBitmap);
            return library;
        }();
        return *made;
    }

    struct sDestroy
    {
        void operator()(PyroParticles::IPyroParticleEmitter* emitter) const { emitter->Destroy(); }
    };
}

VRX_FUZZ_TARGET(pyro)
{
    vrx::fuzz::cFuzzWorld::get();
    PyroParticles::CPyroMemoryFile file(data, static_cast<int>(size));
    try
    {
        std::unique_ptr<PyroParticles::IPyroFile> effect = library().LoadPyroFile(file);
        effect->CreateTextures();
        for (int i = 0; i < effect->GetNumEmitters(); ++i)
        {
            std::unique_ptr<PyroParticles::IPyroParticleEmitter, sDestroy> emitter(
                effect->CreateEmitter(effect->GetEmitterName(i)));
            for (int step = 0; step < 10; ++step)
            {
                emitter->Move(0, 0.1f);
                emitter->Advance(0, 0.1f, 100, 100, 0, true);
            }
            emitter->Render();
        }
    }
    catch (const PyroParticles::CPyroException&)
    {
        // A file the kit refuses says why, and the game logs it with the file's name.
    }
    // The device remembers every draw; one input's are enough.
    device().draws.clear();
    device().textures.clear();
    device().vertexFormats.clear();
}
