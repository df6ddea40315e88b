#include "vrxResourceLocations.h"
#include "vrxCaselessArchive.h"

#include "vrxLog.h"

#include <OgreArchive.h>
#include <OgreCodec.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <OgreImageCodec.h>

namespace vrx
{
    void addResourceLocationsLastWins(const std::vector<sResourceLocation>& locations, const String& group)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (auto it = locations.rbegin(); it != locations.rend(); ++it)
            groups.addResourceLocation(it->path, caselessArchiveType(it->type), group, true);
    }

    namespace
    {
        // The places that hold the name, in the order of precedence, up to `most` of them.
        std::vector<Ogre::Archive*> placesHolding(const String& name, const String& group, size_t most)
        {
            std::vector<Ogre::Archive*> places;
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            if (name.empty() || !groups.resourceGroupExists(group))
                return places;
            for (const Ogre::ResourceGroupManager::ResourceLocation& location : groups.getResourceLocationList(group))
            {
                if (places.size() == most)
                    break;
                if (location.archive->exists(name))
                    places.push_back(location.archive);
            }
            return places;
        }
    }

    Ogre::Archive* findResourceArchive(const String& name, const String& group)
    {
        const std::vector<Ogre::Archive*> places = placesHolding(name, group, 1);
        return places.empty() ? nullptr : places.front();
    }

    std::vector<Ogre::Archive*> findResourceArchives(const String& name, const String& group)
    {
        return placesHolding(name, group, static_cast<size_t>(-1));
    }

    namespace
    {
        // The picture codec the name's ending asks for; null for a file that is no picture, or
        // while no codec is there to tell.
        const Ogre::ImageCodec* pictureCodec(const String& name)
        {
            const size_t dot = name.find_last_of('.');
            if (dot == String::npos || name.find('/', dot) != String::npos)
                return nullptr;
            String ending = name.substr(dot + 1);
            Ogre::StringUtil::toLowerCase(ending);
            if (!Ogre::Codec::isCodecRegistered(ending))
                return nullptr;
            return dynamic_cast<const Ogre::ImageCodec*>(Ogre::Codec::getCodec(ending));
        }
    }

    namespace
    {
        // The first of the places' copies that opens. The per-user folder refuses at the open a
        // file that changed after the look (grown too large, a pipe or a link put in its place) and
        // names it in the log: the copy below it is read instead, as when the look passes it over.
        Ogre::DataStreamPtr openFirstCopy(const std::vector<Ogre::Archive*>& places, const String& name)
        {
            for (size_t i = 0; i + 1 < places.size(); ++i)
            {
                try
                {
                    return places[i]->open(name);
                }
                catch (const Ogre::FileNotFoundException&)
                {
                }
            }
            return places.back()->open(name);
        }
    }

    void cResourceLocator::handOver(const String& name, const String& group, Ogre::DataStreamPtr bytes)
    {
        std::lock_guard<std::mutex> hold(m_handed_lock);
        if (bytes)
            m_handed[std::make_pair(name, group)] = bytes;
        else
            m_handed.erase(std::make_pair(name, group));
    }

    Ogre::DataStreamPtr cResourceLocator::resourceLoading(const String& name, const String& group, Ogre::Resource*)
    {
        {
            std::lock_guard<std::mutex> hold(m_handed_lock);
            const auto handed = m_handed.find(std::make_pair(name, group));
            if (handed != m_handed.end())
            {
                Ogre::DataStreamPtr bytes = handed->second;
                m_handed.erase(handed);
                return bytes;
            }
        }
        const std::vector<Ogre::Archive*> places = findResourceArchives(name, group);
        if (places.empty())
            return Ogre::DataStreamPtr();
        // A picture that several places hold: a copy that does not decode (empty, cut, garbage, a
        // file of another kind) gives way to the first one below it that does, as an XML file
        // that does not parse does, so that a stray file in the per-user folder never leaves the
        // game without its own picture.
        const size_t dot = name.find_last_of('.');
        if (!pictureCodec(name))
            return openFirstCopy(places, name);
        if (places.size() < 2)
            return places.front()->open(name);
        // The first copy as it was read, handed on when no copy decodes: read again, the player's
        // file could be another one by then.
        Ogre::MemoryDataStreamPtr first;
        for (size_t i = 0; i < places.size(); ++i)
        {
            String refused;
            try
            {
                Ogre::MemoryDataStreamPtr copy(new Ogre::MemoryDataStream(name, places[i]->open(name)));
                if (i == 0)
                    first = copy;
                Ogre::Image picture;
                picture.load(copy, name.substr(dot + 1));
                copy->seek(0);
                if (i > 0)
                    logError("\"" + name + "\" in '" + places.front()->getName() + "' is no picture the game reads: the one in '" +
                             places[i]->getName() + "' is used");
                return copy;
            }
            catch (const Ogre::Exception& e)
            {
                refused = e.getDescription();
            }
            catch (const std::exception& e)
            {
                refused = e.what();
            }
            logError("\"" + name + "\" in '" + places[i]->getName() + "' can't be read as a picture: " + refused);
        }
        // No copy decodes: the first is handed on, and the loader says what it makes of it.
        if (!first)
            return places.front()->open(name);
        first->seek(0);
        return first;
    }
}
