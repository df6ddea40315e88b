/*
 * Builds and tears down the particle library and what it depends on. Either initialize makes the
 * "Pyro" resource manager and the library, then takes a device, and only then starts the library
 * on that device. shutdown works in reverse: effect files first, then the library's Done, then the
 * device. getLibrary asserts that one of the initialize calls ran.
 */
#include "uiPyroRoot.h"

#include "uiPyroBitmapLoader.h"
#include "uiPyroGraphicsDevice.h"
#include "uiPyroResourceManager.h"
#include "vrxLog.h"
#include "vrxRandom.h"

#include <OgreRoot.h>

namespace vrx
{
    cPyroRoot::cPyroRoot() = default;

    cPyroRoot::~cPyroRoot() { shutdown(); }

    void cPyroRoot::initialize()
    {
        createLibrary();
        Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
        assert(renderSystem && "the particle device needs the renderer's render system");
        m_device = std::make_unique<PyroParticles::CGraphicsDevice_Ogre>(renderSystem,
                                                                          PyroParticles::CPyroParticleLibrary::MAX_QUADS);
        m_library->Init(m_device.get());
    }

    void cPyroRoot::initialize(std::unique_ptr<PyroParticles::PyroGraphics::IDevice> device)
    {
        createLibrary();
        m_device = std::move(device);
        m_library->Init(m_device.get());
    }

    void cPyroRoot::createLibrary()
    {
        logInitialize("Pyro");
        m_resources = std::make_unique<cPyroResourceManager>();
        m_library = std::make_unique<PyroParticles::CPyroParticleLibrary>();
        m_library->SetBitmapLoader(loadPyroBitmap);
        // Effects draw from the game's one generator, so a seeded game plays them the same way.
        m_library->SetRandom([] { return random(); });
    }

    PyroParticles::CPyroParticleLibrary& cPyroRoot::getLibrary()
    {
        assert(m_library && "the particle root must be initialised first");
        return *m_library;
    }

    void cPyroRoot::shutdown()
    {
        // The destructor always calls shutdown, so a root that was never initialised, or one
        // already shut down, returns here without logging.
        if (!m_library && !m_resources)
            return;
        logShutdown("Pyro");
        m_resources.reset();
        // Done runs while the device still exists; the device is released last.
        if (m_library)
            m_library->Done();
        m_library.reset();
        m_device.reset();
    }
}
