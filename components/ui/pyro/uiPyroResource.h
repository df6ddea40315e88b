// One loaded ".pyro" effect file: the renderer's resource around the particle kit's file, and the
// file interface through which the kit reads the resource's stream.
#pragma once

#include "vrxTypes.h"

#include "pyro/PyroFile.h"
#include "pyro/PyroFileIO.h"

#include <OgreDataStream.h>
#include <OgreResource.h>

#include <memory>

namespace vrx
{
    class cPyroResource : public Ogre::Resource, public PyroParticles::IPyroFileIO
    {
    public:
        cPyroResource(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle,
                      const String& group, bool isManual = false, Ogre::ManualResourceLoader* loader = nullptr);
        ~cPyroResource() override;

        // A new emitter of the file's first emitter prototype; the caller destroys it through the
        // emitter's Destroy. Only on a loaded resource.
        PyroParticles::IPyroParticleEmitter* createFirstEmitter();

        // The file interface over the stream.
        int Read(void* buffer, int size) override;
        int Write(const void* buffer, int size) override;
        int Seek(int offset, int origin) override;
        int Tell() override;

    protected:
        void loadImpl() override;
        void unloadImpl() override;
        size_t calculateSize() const override;

    private:
        Ogre::DataStreamPtr m_stream;
        std::unique_ptr<PyroParticles::IPyroFile> m_file;
    };

    typedef Ogre::SharedPtr<cPyroResource> PyroResourcePtr;
}
