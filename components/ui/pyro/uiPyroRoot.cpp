#include "uiPyroRoot.h"

#include "uiPyroBitmapLoader.h"
#include "uiPyroResourceManager.h"
#include "vrxLog.h"

namespace vrx
{
    cPyroRoot::cPyroRoot() = default;

    cPyroRoot::~cPyroRoot() { shutdown(); }

    void cPyroRoot::initialize(std::unique_ptr<PyroParticles::PyroGraphics::IDevice> device)
    {
        logInitialize("Pyro");
        m_resources = std::make_unique<cPyroResourceManager>();
        m_library = std::make_unique<PyroParticles::CPyroParticleLibrary>();
        m_library->SetBitmapLoader(loadPyroBitmap);
        m_device = std::move(device);
        m_library->Init(m_device.get());
    }

    PyroParticles::CPyroParticleLibrary& cPyroRoot::getLibrary()
    {
        assert(m_library && "the particle root must be initialised first");
        return *m_library;
    }

    void cPyroRoot::shutdown()
    {
        if (!m_library && !m_resources)
            return;
        logShutdown("Pyro");
        m_resources.reset();
        if (m_library)
            m_library->Done();
        m_library.reset();
        m_device.reset();
    }
}
