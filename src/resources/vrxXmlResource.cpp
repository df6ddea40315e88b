/*
 * Reads one XML document for the rendering library's resource system. On load, the first place's
 * copy is opened through the group manager and parsed into a cXml tree. If that copy does not
 * parse, takeFirstParsedCopy walks the other places holding the name and swaps in the first copy
 * that does parse, recording the place it passed over. Unloading frees the tree and clears both
 * flags, so the next load starts afresh.
 */
#include "vrxXmlResource.h"
#include "vrxLog.h"
#include "vrxResourceLocations.h"
#include "vrxXml.h"

#include <OgreArchive.h>
#include <OgreLogManager.h>

#include <set>
#include <OgreResourceGroupManager.h>

namespace vrx
{
    cXmlResource::cXmlResource(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle,
                               const String& group, bool isManual, Ogre::ManualResourceLoader* loader)
        : Ogre::Resource(creator, name, handle, group, isManual, loader)
    {
        if (isManual)
        {
            // A manual resource would wait on a loader that never reads a file; forcing the flag
            // off makes load() go through loadImpl like every other document.
            mIsManual = false;
            Ogre::LogManager::getSingleton().logMessage(
                "Xml " + name +
                " was requested with isManual=true, but this is not applicable for xml's; the flag has been reset to false");
        }
        createParamDictionary("XmlFile");
    }

    // The base destructor cannot reach the overridden unloadImpl, so the tree is freed here.
    cXmlResource::~cXmlResource() { unload(); }

    void cXmlResource::loadImpl()
    {
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(mName, mGroup, this);
        m_document = new cXml();
        // The tree is kept even when parsing fails. m_parsed is what tells a reader the
        // difference.
        m_parsed = m_document->load(stream, TIXML_ENCODING_UTF8);
        if (!m_parsed)
            takeFirstParsedCopy();
    }

    void cXmlResource::takeFirstParsedCopy()
    {
        // A stray or damaged copy in the per-user folder (or a loose one over a pack) would hide the
        // game's own file for good: the first copy below it that parses is read in its place.
        const std::vector<Ogre::Archive*> places = findResourceArchives(mName, mGroup);
        std::set<String> tried;
        for (size_t i = 0; i < places.size(); ++i)
        {
            // A place added twice holds the same copy.
            if (!tried.insert(places[i]->getName()).second || i == 0)
                continue;
            // Held by unique_ptr, so a copy that fails to parse or throws is freed on continue.
            std::unique_ptr<cXml> copy(new cXml());
            try
            {
                if (!copy->load(places[i]->open(mName), TIXML_ENCODING_UTF8))
                    continue;
            }
            catch (const Ogre::Exception& e)
            {
                logError("\"" + mName + "\" in '" + places[i]->getName() + "' can't be read: " + e.getDescription());
                continue;
            }
            logError("\"" + mName + "\" in '" + places.front()->getName() + "' does not parse: the one in '" +
                     places[i]->getName() + "' is used");
            // The document that failed to parse is replaced only once a parsed one is in hand. If
            // no copy parses, the first place's tree stays with m_parsed false.
            delete m_document;
            m_document = copy.release();
            m_parsed = true;
            m_passed_over = places.front()->getName();
            return;
        }
    }

    void cXmlResource::unloadImpl()
    {
        delete m_document;
        m_document = nullptr;
        m_parsed = false;
        // Cleared with the tree, so passedOver() never names a place for a document that is no
        // longer loaded.
        m_passed_over.clear();
    }
}
