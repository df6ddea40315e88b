// The engine's resource service: every texture, hit mask, font, mesh, skeleton and XML document is
// asked of it by name and loaded in the group "GameData"; it also keeps resource groups of its own
// (declared lists of resources with a listener each) and answers background group requests.
#pragma once

#include "vrxResourceLocations.h"
#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreResource.h>
#include <OgreWorkQueue.h>

#include <map>
#include <utility>
#include <vector>

namespace Ogre
{
    class ResourceGroupManager;
}

namespace vrx
{
    // The one group in which every resource of the engine and the game is loaded.
    extern const String kGameDataGroup;
    extern const String kEngineDataGroup;

    // Each value keys m_typeNames, and m_typeByName maps back to it from a type name string.
    enum eResourceType
    {
        RT_TEXTURE = 0,
        RT_MASK = 1,
        RT_XML = 2,
        RT_FONT = 3,
        RT_MUSIC = 4,
        RT_SOUND = 5,
        RT_MESH = 6,
        RT_SKELETON = 7
    };

    // A vector, so the given order is kept and a name may appear twice; a group's std::map in
    // m_declarations holds each name once.
    typedef std::vector<std::pair<String, eResourceType>> tResourceDeclarations;

    // Hears of a resource group's loads and unloads.
    class cResourceGroupListener
    {
    public:
        // Virtual, so a listener deleted through this base runs its own destructor.
        virtual ~cResourceGroupListener() = default;
        virtual void groupLoadStarted(const String& group, UInt resourceCount) = 0;
        // No group is passed, so a listener that needs it must keep the name from
        // groupLoadStarted.
        virtual void resourceLoaded() = 0;
        virtual void groupLoadEnded(const String& group) = 0;
        virtual void groupUnloadStarted(const String& group, UInt resourceCount) = 0;
        virtual void resourceUnloaded() = 0;
        virtual void groupUnloadEnded(const String& group) = 0;
    };

    // The service interface reached through cSingleton; cResourceManager implements it.
    class iResourceManager : public cSingleton<iResourceManager>
    {
    public:
        ~iResourceManager() override = default;

        // Each getter gives the generic handle. A caller that needs the concrete type casts it, as
        // XmlResourcePtr does for getXml.
        virtual Ogre::ResourcePtr getTexture(const String& name) = 0;
        virtual Ogre::ResourcePtr getMask(const String& name) = 0;
        virtual Ogre::ResourcePtr getFont(const String& name) = 0;
        virtual Ogre::ResourcePtr getMesh(const String& name) = 0;
        virtual Ogre::ResourcePtr getSkeleton(const String& name) = 0;
        // Callers turn the handle into an XmlResourcePtr.
        virtual Ogre::ResourcePtr getXml(const String& name) = 0;
        virtual Bool groupExists(const String& group) = 0;
        virtual Bool resourceExists(const String& name, const String& group) = 0;
        // Declares the resources of a resource-group file: a root element, under it elements
        // Group with an attribute name, under each elements Resource with attributes path and type.
        virtual void loadResourceGroupFromXml(const String& xmlPath) = 0;
        virtual Ogre::ResourceGroupManager* getOgreResourceGroupManager(const String& group) = 0;
        virtual void reserved(std::uint32_t) {}
        virtual void unloadGroupIfLoaded(const String& group) = 0;
        virtual void declareResource(const String& resName, eResourceType resType, const String& groupName) = 0;
        virtual void declareResources(const tResourceDeclarations& resources, const String& group) = 0;
        virtual void loadResourceGroup(const String& group) = 0;
        virtual void unloadResourceGroup(const String& group) = 0;
        virtual StringVectorPtr listResourceNames() = 0;
        virtual void unloadUnreferencedTextures() = 0;
        // m_listeners holds one pointer per group name, so a group has room for a single listener.
        virtual void registerListener(const String& groupName, cResourceGroupListener* listener) = 0;
        virtual void unregisterListener(cResourceGroupListener* listener) = 0;
        virtual void unregisterListener(const String& groupName) = 0;
    };

    class cMaskResourceManager;
    class cMusicResourceManager;
    class cSoundResourceManager;

    // It also serves as both request and response handler of the rendering library's WorkQueue, so
    // postRequest can hand work to the queue and receive the outcome through handleResponse.
    class cResourceManager : public iResourceManager,
                             public Ogre::WorkQueue::RequestHandler,
                             public Ogre::WorkQueue::ResponseHandler
    {
    public:
        // The payload of a background request: kind 0 loads, 1 unloads the listed resources.
        struct sResourceRequest
        {
            Int kind = 0;
            String group;
            std::uint32_t unused = 0;
            // failed and message travel inside the request, and so also inside the copy held by
            // sResourceResponse.
            Bool failed = false;
            String message;
            // Keyed by name, so each resource appears once, with one type.
            std::map<String, eResourceType> resources;
        };

        // Pairs a resource handle with the request it answers.
        struct sResourceResponse
        {
            Ogre::ResourcePtr resource;
            sResourceRequest request;
        };

        cResourceManager();
        ~cResourceManager() override;

        void initialize();
        void update(Float dt);
        void shutdown();

        Ogre::ResourcePtr getTexture(const String& name) override;
        Ogre::ResourcePtr getMask(const String& name) override;
        Ogre::ResourcePtr getFont(const String& name) override;
        Ogre::ResourcePtr getMesh(const String& name) override;
        Ogre::ResourcePtr getSkeleton(const String& name) override;
        Ogre::ResourcePtr getXml(const String& name) override;
        Bool groupExists(const String& group) override;
        Bool resourceExists(const String& name, const String& group) override;
        void loadResourceGroupFromXml(const String& xmlPath) override;
        Ogre::ResourceGroupManager* getOgreResourceGroupManager(const String& group) override;
        void unloadGroupIfLoaded(const String& group) override;
        void declareResource(const String& resName, eResourceType resType, const String& groupName) override;
        void declareResources(const tResourceDeclarations& resources, const String& group) override;
        void loadResourceGroup(const String& group) override;
        void unloadResourceGroup(const String& group) override;
        StringVectorPtr listResourceNames() override;
        void unloadUnreferencedTextures() override;
        void registerListener(const String& groupName, cResourceGroupListener* listener) override;
        void unregisterListener(cResourceGroupListener* listener) override;
        void unregisterListener(const String& groupName) override;

        Ogre::WorkQueue::RequestID postRequest(const sResourceRequest& request);
        // Both accept everything, so any request or response reaching this handler is processed.
        bool canHandleRequest(const Ogre::WorkQueue::Request*, const Ogre::WorkQueue*) override { return true; }
        bool canHandleResponse(const Ogre::WorkQueue::Response*, const Ogre::WorkQueue*) override { return true; }
        // The WorkQueue may run handleRequest on a worker thread, while responses are handled on
        // the thread that processes the queue's responses.
        Ogre::WorkQueue::Response* handleRequest(const Ogre::WorkQueue::Request* request, const Ogre::WorkQueue* queue) override;
        void handleResponse(const Ogre::WorkQueue::Response* response, const Ogre::WorkQueue* queue) override;

        // at() throws std::out_of_range for a type with no entry in m_typeNames.
        const String& getTypeName(eResourceType type) const { return m_typeNames.at(type); }

    private:
        cResourceGroupListener* listenerOf(const String& group) const;

        std::map<String, cResourceGroupListener*> m_listeners;
        String m_loadingGroup;
        String m_unloadingGroup;
        // Per group name, the declared resources in the same shape as sResourceRequest::resources,
        // so a group's map can be copied into a request as it is.
        std::map<String, std::map<String, eResourceType>> m_declarations;
        // A group name never entered is absent, not false; operator[] would add it as false.
        std::map<String, Bool> m_loadedGroups;
        std::vector<Int> m_events;
        std::map<eResourceType, String> m_typeNames;
        // The reverse of m_typeNames, for reading a type given as text, such as the type attribute
        // of a resource-group file.
        std::map<String, eResourceType> m_typeByName;
        // The WorkQueue channel for postRequest; WorkQueue channels are 16-bit, which UInt16
        // matches.
        UInt16 m_channel = 0;
        // Pointers to classes that are only forward-declared here, so this header needs none of
        // their definitions.
        cMaskResourceManager* m_maskManager = nullptr;
        cMusicResourceManager* m_musicManager = nullptr;
        cSoundResourceManager* m_soundManager = nullptr;
        cResourceLocator m_locator;
    };
}
