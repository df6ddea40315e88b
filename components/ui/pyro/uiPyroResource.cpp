/*
 * Loads one particle effect file as a renderer resource, with the resource itself serving as the
 * file the particle library reads from. loadImpl opens the named stream, first in "GameData" and
 * then in any group, and rewinds it. It then hands the resource to the library, which reads
 * through Read, Seek and Tell, and has the loaded file build its textures. unloadImpl drops the
 * stream, then destroys those textures before freeing the file. A library exception during loading
 * clears both members and is raised again as the renderer's exception.
 */
#include "uiPyroResource.h"

#include "uiPyroRoot.h"
#include "vrxLog.h"

#include "pyro/PyroException.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cassert>

namespace vrx
{
    namespace
    {
        const char* const kGroup = "GameData";
    }

    cPyroResource::cPyroResource(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle,
                                 const String& group, bool isManual, Ogre::ManualResourceLoader* loader)
        : Ogre::Resource(creator, name, handle, group, isManual, loader)
    {
    }

    cPyroResource::~cPyroResource()
    {
        // Ogre's base destructor can no longer reach our unloadImpl.
        unload();
    }

    PyroParticles::IPyroParticleEmitter* cPyroResource::createFirstEmitter()
    {
        assert(m_file && "emitters are made from loaded effect files only");
        return m_file->CreateEmitter(m_file->GetEmitterName(0));
    }

    void cPyroResource::loadImpl()
    {
        logMessage("Load pyro from file: " + mName);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // With the last argument false, a name missing from "GameData" gives a null stream rather
        // than an exception; the fallback search over every group throws when the name is nowhere.
        m_stream = groups.openResource(mName, kGroup, this, false);
        if (!m_stream)
            m_stream = groups.openResource(mName, Ogre::RGN_AUTODETECT, this, true);
        // Rewinds through the resource's own Seek, so the library's first Read starts at byte 0 of
        // the stream.
        Seek(0, SEEK_FROM_START);
        try
        {
            m_file = cPyroRoot::getSingleton().getLibrary().LoadPyroFile(*this);
            m_file->CreateTextures();
        }
        catch (const PyroParticles::CPyroException& e)
        {
            // Both members are cleared so that a failed load reports size 0 and a later unload
            // finds no file whose textures it would destroy.
            m_file.reset();
            m_stream.reset();
            const String text = "Can't load pyro file '" + mName + "': " + e.what();
            logError("Error: " + text);
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, text, "cPyroResource::loadImpl");
        }
    }

    void cPyroResource::unloadImpl()
    {
        m_stream.reset();
        // Only a loaded file has textures to destroy; unloading after a failed load just clears
        // the null members.
        if (m_file)
            m_file->DestroyTextures();
        m_file.reset();
    }

    size_t cPyroResource::calculateSize() const { return m_stream ? m_stream->size() : 0; }

    int cPyroResource::Read(void* buffer, int size)
    {
        if (!m_stream || size <= 0)
            return 0;
        // The count actually read is returned, which near the end of the stream can be fewer than
        // the size asked for.
        return static_cast<int>(m_stream->read(buffer, static_cast<size_t>(size)));
    }

    int cPyroResource::Write(const void*, int) { return 0; }

    int cPyroResource::Seek(int offset, int origin)
    {
        if (!m_stream)
            return 0;
        const long size = static_cast<long>(m_stream->size());
        long position = 0;
        switch (origin)
        {
        case SEEK_FROM_START: position = offset; break;
        case SEEK_FROM_CURRENT: position = static_cast<long>(m_stream->tell()) + offset; break;
        // The offset counts back from the end: offset 10 on a 100-byte stream gives position 90.
        case SEEK_FROM_END: position = size - offset; break;
        // An origin other than the three known ones rewinds to the start.
        default: position = 0; break;
        }
        // A position outside the stream would be the stream's undefined behaviour.
        position = std::max(0L, std::min(position, size));
        // Out-of-range positions are clamped: from position 95 with SEEK_FROM_CURRENT and offset
        // 20, the result 115 is cut to 100, and 100 is both the new position and the return value.
        m_stream->seek(static_cast<size_t>(position));
        return static_cast<int>(position);
    }

    int cPyroResource::Tell() { return m_stream ? static_cast<int>(m_stream->tell()) : 0; }
}
