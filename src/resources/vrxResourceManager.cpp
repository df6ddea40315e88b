/*
 * Sits between the game and Ogre's resource system. initialize installs the caseless archives, the
 * file locator, the mask, music and sound managers and the RAW codec, and shutdown takes them down
 * again. Loads by kind always go to the "GameData" group. The class also keeps its own per-group
 * record of declared resources and loaded flags, which drives group listeners. Work-queue requests
 * load or unload declared resources, push one event per resource into m_events, and update
 * delivers those events to the listener of the group currently loading or unloading.
 */
#include "vrxResourceManager.h"
#include "vrxCaselessArchive.h"
#include "vrxLog.h"
#include "vrxMaskResourceManager.h"
#include "vrxMusicResourceManager.h"
#include "vrxRAWImageCodec.h"
#include "vrxResourceLocations.h"
#include "vrxSoundResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreTexture.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace vrx
{
    // Every getX loader and every work-queue load or unload uses this group, whatever group a
    // request names.
    const String kGameDataGroup = "GameData";
    const String kEngineDataGroup = "EngineData";

    namespace
    {
        // typeName must be a type already registered with the group manager; the result is
        // dereferenced without a check.
        Ogre::ResourceManager& managerOf(const String& typeName)
        {
            return *Ogre::ResourceGroupManager::getSingleton()._getResourceManager(typeName);
        }

        // The font's file when FreeType reads it as a face at the font's size, null otherwise. OGRE
        // opens a FreeType library for a font before it reads the file and keeps it when the file
        // fails it, so such a font is kept from OGRE's loading altogether.
        Ogre::MemoryDataStreamPtr readableFace(const Ogre::Font& font)
        {
            // The whole file is read into memory. The same buffer is what FreeType checks and what
            // is later handed to Ogre.
            Ogre::MemoryDataStreamPtr bytes(new Ogre::MemoryDataStream(
                Ogre::ResourceGroupManager::getSingleton().openResource(font.getSource(), font.getGroup())));
            FT_Library library = nullptr;
            // If FreeType cannot start, the font is treated as unreadable.
            if (FT_Init_FreeType(&library) != 0)
                return Ogre::MemoryDataStreamPtr();
            FT_Face face = nullptr;
            // FreeType sizes are 26.6 fixed point, so a size of 16 becomes 16 * 64 = 1024.
            const FT_F26Dot6 size = static_cast<FT_F26Dot6>(font.getTrueTypeSize() * 64.0f);
            // Both the face load and the size at the font's resolution must succeed, and && skips
            // setting the size when the face fails.
            const Bool readable =
                FT_New_Memory_Face(library, bytes->getPtr(), static_cast<FT_Long>(bytes->size()), 0, &face) == 0 &&
                FT_Set_Char_Size(face, size, 0, font.getTrueTypeResolution(), font.getTrueTypeResolution()) == 0;
            // The library's faces go with it.
            FT_Done_FreeType(library);
            return readable ? bytes : Ogre::MemoryDataStreamPtr();
        }
    }

    cResourceManager::cResourceManager()
    {
        // Maps each kind to the type name of its Ogre manager in both directions. managerOf looks
        // managers up by these names, so each name must match a registered manager type.
        const std::pair<eResourceType, const char*> words[] = {
            {RT_TEXTURE, "Texture"}, {RT_MASK, "Mask"},   {RT_XML, "Xml"},   {RT_FONT, "Font"},
            {RT_MUSIC, "Music"},     {RT_SOUND, "Sound"}, {RT_MESH, "Mesh"}, {RT_SKELETON, "Skeleton"}};
        for (const auto& word : words)
        {
            m_typeNames[word.first] = word.second;
            m_typeByName[word.second] = word.first;
        }
    }

    cResourceManager::~cResourceManager() = default;

    void cResourceManager::initialize()
    {
        // File names are looked up whatever their case, in the packs and in the folders alike; the
        // caseless archive types must be in place before the engine adds its locations.
        installCaselessArchives();
        // Every resource open now passes through m_locator, which does the caseless, last-wins
        // lookup and serves bytes that were handed over.
        Ogre::ResourceGroupManager::getSingleton().setLoadingListener(&m_locator);
        // These managers are created after the locator is set and before any load; the mask
        // manager registers itself in its constructor.
        m_maskManager = new cMaskResourceManager();
        m_musicManager = new cMusicResourceManager();
        m_soundManager = new cSoundResourceManager();
        cRAWImageCodec::startup();

        Ogre::WorkQueue* queue = Ogre::Root::getSingleton().getWorkQueue();
        m_channel = queue->getChannel("VRX/ResourceManager");
        // The same object both carries out and answers requests on its own channel.
        queue->addRequestHandler(m_channel, this);
        queue->addResponseHandler(m_channel, this);
    }

    void cResourceManager::shutdown()
    {
        // Root may already be gone during teardown, so the queue is only touched while it exists.
        if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        {
            Ogre::WorkQueue* queue = root->getWorkQueue();
            // Pending requests are aborted before the handlers are removed, so none reaches a
            // handler that has gone.
            queue->abortRequestsByChannel(m_channel);
            queue->removeRequestHandler(m_channel, this);
            queue->removeResponseHandler(m_channel, this);
        }
        if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        {
            // The listener is cleared only if it is still ours, so one installed later is left
            // alone.
            if (groups->getLoadingListener() == &m_locator)
                groups->setLoadingListener(nullptr);
        }
        cRAWImageCodec::shutdown();
        delete m_maskManager;
        m_maskManager = nullptr;
        delete m_musicManager;
        m_musicManager = nullptr;
        delete m_soundManager;
        m_soundManager = nullptr;
    }

    Ogre::ResourcePtr cResourceManager::getTexture(const String& name)
    {
        // Loads a 2D texture with no mipmaps, gamma 1.0 and the pixel format taken from the file.
        return Ogre::TextureManager::getSingleton().load(name, kGameDataGroup, Ogre::TEX_TYPE_2D, 0, 1.0f,
                                                          Ogre::PF_UNKNOWN, false);
    }

    Ogre::ResourcePtr cResourceManager::getMask(const String& name) { return managerOf("Mask").load(name, kGameDataGroup); }

    Ogre::ResourcePtr cResourceManager::getFont(const String& name)
    {
        Ogre::FontManager& fonts = Ogre::FontManager::getSingleton();
        // Only fonts already declared by a font script are found here, because getByName creates
        // nothing.
        const Ogre::FontPtr font = fonts.getByName(name, kGameDataGroup);
        // A name no font script declares would make an empty font, which OGRE then fails to load.
        if (!font)
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "no font script declares it", "cResourceManager::getFont");
        // Only TrueType fonts not yet loaded are checked first; loaded fonts and other types go
        // straight to the plain load at the end.
        if (!font->isLoaded() && font->getType() == Ogre::FT_TRUETYPE)
        {
            // The lookup ignores case, the same way the locator will open the file.
            if (!resourceExists(font->getSource(), font->getGroup()))
                OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "its file '" + font->getSource() + "' is missing",
                            "cResourceManager::getFont");
            // A file that FreeType cannot open at the font's size and resolution is refused here,
            // before Ogre's loader sees it.
            const Ogre::MemoryDataStreamPtr face = readableFace(*font);
            if (!face)
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                            "its file '" + font->getSource() + "' is no font of that size", "cResourceManager::getFont");
            // OGRE loads the very bytes found to be a face.
            m_locator.handOver(font->getSource(), font->getGroup(), face);
            // The handed-over bytes are withdrawn whether the load succeeds or throws, so a stale
            // buffer never reaches a later load of the same file.
            try
            {
                Ogre::ResourcePtr loaded = fonts.load(name, kGameDataGroup);
                m_locator.handOver(font->getSource(), font->getGroup(), nullptr);
                return loaded;
            }
            catch (...)
            {
                m_locator.handOver(font->getSource(), font->getGroup(), nullptr);
                throw;
            }
        }
        return fonts.load(name, kGameDataGroup);
    }

    Ogre::ResourcePtr cResourceManager::getMesh(const String& name)
    {
        // Static write-only vertex and index buffers, each with a shadow copy.
        return Ogre::MeshManager::getSingleton().load(name, kGameDataGroup, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                                       Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    }

    Ogre::ResourcePtr cResourceManager::getSkeleton(const String& name)
    {
        return Ogre::SkeletonManager::getSingleton().load(name, kGameDataGroup);
    }

    Ogre::ResourcePtr cResourceManager::getXml(const String& name)
    {
        return cXmlManager::getSingleton().load(name, kGameDataGroup);
    }

    Bool cResourceManager::groupExists(const String& group)
    {
        return Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group);
    }

    Bool cResourceManager::resourceExists(const String& name, const String& group)
    {
        // Is false when no location holds the name in any case, or when the group does not exist.
        return findResourceArchive(name, group) != nullptr;
    }

    void cResourceManager::loadResourceGroupFromXml(const String& xmlPath)
    {
        // The document must hold Group elements with a name, each with Resource children carrying
        // a type and a path.
        XmlResourcePtr document(getXml(xmlPath));
        const cXml* root = document->getXml();
        tXmlList groups;
        root->getChildren("Group", groups);
        for (iXml* group : groups)
        {
            const String groupName = group->getAttribute("name");
            // The group name is not used by this call; groups exist only in this class's own maps.
            getOgreResourceGroupManager(groupName);
            tXmlList resources;
            group->getChildren("Resource", resources);
            for (iXml* resource : resources)
            {
                const String& word = resource->getAttribute("type");
                // The type word must match a name from the constructor's table exactly, case
                // included. An unknown word throws part-way, and the declarations made before it
                // are kept.
                auto type = m_typeByName.find(word);
                if (type == m_typeByName.end())
                    OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Unknown resource type: " + word,
                                "void cResourceManager::loadResourceGroupFromXml(const String &xmlPath)");
                declareResource(resource->getAttribute("path"), type->second, groupName);
            }
        }
    }

    Ogre::ResourceGroupManager* cResourceManager::getOgreResourceGroupManager(const String&)
    {
        return Ogre::ResourceGroupManager::getSingletonPtr();
    }

    void cResourceManager::unloadGroupIfLoaded(const String& group)
    {
        // operator[] records an unknown group as not loaded, so the call does nothing for it.
        if (m_loadedGroups[group])
            unloadResourceGroup(group);
    }

    void cResourceManager::declareResource(const String& resName, eResourceType resType, const String& groupName)
    {
        // Declaring into a group marked loaded throws; the group has to be unloaded first.
        if (m_loadedGroups[groupName])
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                        "You are trying to declare resources in loaded resource group " + groupName,
                        "void cResourceManager::declareResource(const String &resName, eResourceType resType, const String &groupName)");
        std::map<String, eResourceType>& declared = m_declarations[groupName];
        // The same exact name twice in one group throws, even with a different kind.
        if (declared.count(resName))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM,
                        "Resource '" + resName + "' already exist in group '" + groupName + "'",
                        "void cResourceManager::declareResource(const String &resName, eResourceType resType, const String &groupName)");
        declared[resName] = resType;
    }

    void cResourceManager::declareResources(const tResourceDeclarations& resources, const String& group)
    {
        for (const auto& resource : resources)
            declareResource(resource.first, resource.second, group);
    }

    void cResourceManager::loadResourceGroup(const String& group)
    {
        // Loads nothing itself. It records the group that update reports load events to, tells the
        // listener how many resources were declared (three declared give groupLoadStarted(group,
        // 3)), and marks the group loaded.
        m_loadingGroup = group;
        logMessage("Load: Resource group " + group);
        if (cResourceGroupListener* listener = listenerOf(group))
            listener->groupLoadStarted(group, static_cast<UInt>(m_declarations[group].size()));
        m_loadedGroups[group] = true;
    }

    void cResourceManager::unloadResourceGroup(const String& group)
    {
        // This group also becomes m_loadingGroup, the group that update reports load events to.
        m_loadingGroup = group;
        logMessage("Unload: Resource group " + group);
        if (cResourceGroupListener* listener = listenerOf(group))
            listener->groupUnloadStarted(group, static_cast<UInt>(m_declarations[group].size()));
        m_loadedGroups[group] = false;
    }

    StringVectorPtr cResourceManager::listResourceNames()
    {
        // Lists only "GameData", and false leaves directories out.
        return Ogre::ResourceGroupManager::getSingleton().listResourceNames(kGameDataGroup, false);
    }

    void cResourceManager::unloadUnreferencedTextures()
    {
        // The true argument limits unloading to textures that can be reloaded.
        Ogre::TextureManager::getSingleton().unloadUnreferencedResources(true);
    }

    void cResourceManager::registerListener(const String& groupName, cResourceGroupListener* listener)
    {
        // Each group takes one listener, and a second registration for it throws.
        if (m_listeners.count(groupName))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Listener for group " + groupName + "already registered",
                        "void cResourceManager::registerListener(const String &groupName, cResourceGroupListener *listener)");
        m_listeners[groupName] = listener;
    }

    void cResourceManager::unregisterListener(cResourceGroupListener* listener)
    {
        // Removes only the first group found with this listener; if the listener serves other
        // groups, those entries stay.
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
        {
            if (it->second == listener)
            {
                m_listeners.erase(it);
                return;
            }
        }
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "There are no registered listener",
                    "void cResourceManager::unregisterListener(cResourceGroupListener *listener)");
    }

    void cResourceManager::unregisterListener(const String& groupName)
    {
        if (!m_listeners.erase(groupName))
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "There are no registered listener for group " + groupName,
                        "void cResourceManager::unregisterListener(const String &groupName)");
    }

    cResourceGroupListener* cResourceManager::listenerOf(const String& group) const
    {
        auto found = m_listeners.find(group);
        return found == m_listeners.end() ? nullptr : found->second;
    }

    // Requests are carried out inside the posting call, on the main thread: the handlers and the
    // per-frame delivery share their state without locks.
    Ogre::WorkQueue::RequestID cResourceManager::postRequest(const sResourceRequest& request)
    {
        // The request's kind becomes Ogre's request type, and it is not retried.
        return Ogre::Root::getSingleton().getWorkQueue()->addRequest(m_channel, static_cast<Ogre::uint16>(request.kind),
                                                                    Ogre::Any(request), 0, true);
    }

    Ogre::WorkQueue::Response* cResourceManager::handleRequest(const Ogre::WorkQueue::Request* request, const Ogre::WorkQueue*)
    {
        // Works on a copy, so the failed and message fields set here travel only in the response.
        sResourceRequest r = Ogre::any_cast<sResourceRequest>(request->getData());
        // An aborted request does no work and is still answered as a success.
        if (request->getAborted())
        {
            r.failed = false;
            return new Ogre::WorkQueue::Response(request, true, Ogre::Any(sResourceResponse{Ogre::ResourcePtr(), r}));
        }
        for (const auto& resource : r.resources)
        {
            // Kinds other than 0 (load) and 1 (unload) skip every resource, so they succeed having
            // done nothing.
            if (r.kind != 0 && r.kind != 1)
                continue;
            try
            {
                Ogre::ResourceManager& manager = managerOf(m_typeNames.at(resource.second));
                if (r.kind == 0)
                {
                    // The load goes to "GameData" as a non-manual resource with no loader or
                    // parameters; the last argument marks it as loaded on a background thread.
                    manager.load(resource.first, kGameDataGroup, false, nullptr, nullptr, true);
                    // Each load or unload queues one event, which update reports to a listener.
                    m_events.push_back(0);
                }
                else if (r.kind == 1)
                {
                    // Recorded here so that update reports unload events to this request's group.
                    m_unloadingGroup = r.group;
                    manager.unload(resource.first, kGameDataGroup);
                    m_events.push_back(1);
                }
            }
            catch (const Ogre::Exception& e)
            {
                // The first failure ends the request, and later resources are left untouched.
                r.failed = true;
                r.message = e.getFullDescription();
                return new Ogre::WorkQueue::Response(request, false, Ogre::Any(sResourceResponse{Ogre::ResourcePtr(), r}),
                                                     r.message);
            }
        }
        r.failed = false;
        return new Ogre::WorkQueue::Response(request, true, Ogre::Any(sResourceResponse{Ogre::ResourcePtr(), r}));
    }

    void cResourceManager::handleResponse(const Ogre::WorkQueue::Response* response, const Ogre::WorkQueue*)
    {
        // Aborted requests notify no listener.
        if (response->getRequest()->getAborted())
            return;
        const sResourceResponse payload = Ogre::any_cast<sResourceResponse>(response->getData());
        const sResourceRequest& r = payload.request;
        if (response->succeeded() && (r.kind == 0 || r.kind == 1))
        {
            for (const auto& resource : r.resources)
            {
                Ogre::ResourceManager& manager = managerOf(m_typeNames.at(resource.second));
                if (r.kind == 0)
                {
                    // Resources that loaded have their loading-complete notice fired here, on the
                    // response path.
                    if (Ogre::ResourcePtr loaded = manager.getResourceByName(resource.first, kGameDataGroup))
                        loaded->_fireLoadingComplete(true);
                }
                else if (r.kind == 1)
                {
                    manager.unload(resource.first, kGameDataGroup);
                }
            }
        }
        // The listener hears of the group's end even when the request failed.
        if (cResourceGroupListener* listener = listenerOf(r.group))
        {
            if (r.kind == 0)
                listener->groupLoadEnded(r.group);
            else if (r.kind == 1)
                listener->groupUnloadEnded(r.group);
        }
    }

    void cResourceManager::update(Float)
    {
        // Load events go to the listener of m_loadingGroup and unload events to that of
        // m_unloadingGroup, using whichever groups are current when update runs, not when the
        // event was queued.
        for (Int event : m_events)
        {
            if (event == 0)
            {
                if (cResourceGroupListener* listener = listenerOf(m_loadingGroup))
                    listener->resourceLoaded();
            }
            else if (event == 1)
            {
                if (cResourceGroupListener* listener = listenerOf(m_unloadingGroup))
                    listener->resourceUnloaded();
            }
        }
        // Every queued event is delivered exactly once.
        m_events.clear();
    }
}
