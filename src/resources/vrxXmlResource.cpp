#include "vrxXmlResource.h"
#include "vrxXml.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

namespace vrx
{
    cXmlResource::cXmlResource(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle,
                               const String& group, bool isManual, Ogre::ManualResourceLoader* loader)
        : Ogre::Resource(creator, name, handle, group, isManual, loader)
    {
        if (isManual)
        {
            mIsManual = false;
            Ogre::LogManager::getSingleton().logMessage(
                "Xml " + name +
                " was requested with isManual=true, but this is not applicable for xml's; the flag has been reset to false");
        }
        createParamDictionary("XmlFile");
    }

    cXmlResource::~cXmlResource() { unload(); }

    void cXmlResource::loadImpl()
    {
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(mName, mGroup, this);
        m_document = new cXml();
        m_parsed = m_document->load(stream, TIXML_ENCODING_UTF8);
    }

    std::shared_ptr<cXmlResource> cXmlResource::readAlone(const String& name, Ogre::DataStreamPtr stream)
    {
        std::shared_ptr<cXmlResource> document(new cXmlResource(nullptr, name, 0, "GameData", false, nullptr));
        document->m_document = new cXml();
        document->m_parsed = document->m_document->load(stream, TIXML_ENCODING_UTF8);
        // Loaded, so that the handle's last release unloads it and frees the tree.
        document->mLoadingState.store(LOADSTATE_LOADED);
        return document;
    }

    void cXmlResource::unloadImpl()
    {
        delete m_document;
        m_document = nullptr;
        m_parsed = false;
    }
}
