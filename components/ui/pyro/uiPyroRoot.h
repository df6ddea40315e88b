// The particle root: owns the particle kit's library, the graphics device it draws through and the
// "Pyro" resource manager, from start-up of the UI to its end.
#pragma once

#include "vrxSingleton.h"

#include "pyro/PyroGraphics.h"
#include "pyro/PyroParticleLibrary.h"

#include <memory>

namespace vrx
{
    class cPyroResourceManager;

    class cPyroRoot : public cSingleton<cPyroRoot>
    {
    public:
        cPyroRoot();
        ~cPyroRoot() override;

        // Logs "-*- Initialize Pyro -*-", makes the "Pyro" resource manager and the kit's library,
        // and starts the library on the particle device over the renderer's render system.
        void initialize();
        // The same over a device of the caller's (tests draw into a recording one); the root keeps it.
        void initialize(std::unique_ptr<PyroParticles::PyroGraphics::IDevice> device);

        PyroParticles::CPyroParticleLibrary& getLibrary();

    private:
        void createLibrary();
        // Effect files go before the library and its device, whose textures they hold.
        void shutdown();

        std::unique_ptr<PyroParticles::PyroGraphics::IDevice> m_device;
        std::unique_ptr<PyroParticles::CPyroParticleLibrary> m_library;
        std::unique_ptr<cPyroResourceManager> m_resources;
    };
}
