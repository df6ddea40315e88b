#include "vrxSettings.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <memory>

namespace vrx
{
    namespace
    {
        const char* const kGetSignature = "Bool cSettings::getPropertyT(const String &_section, const String &_name, _PropType &_res)";
        const char* const kSetSignature =
            "void cSettings::setPropertyT(const String &_section, const String &_name, const _PropType &_val)";

        String withoutTrailingSlash(String path)
        {
            std::replace(path.begin(), path.end(), '\\', '/');
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            return path;
        }

        String asFolder(const String& folder)
        {
            String path = folder;
            std::replace(path.begin(), path.end(), '\\', '/');
            if (!path.empty() && path.back() != '/')
                path += '/';
            return path;
        }
    }

    // The wrapper covers the singleton base too, whose refusal of a second store is the one failure.
    cSettings::cSettings(const String& fileName, const String& userFolder)
    try : iSettings(), m_file_name(fileName), m_user_folder(userFolder)
    {
    }
    catch (...)
    {
        rethrowWithSignature("cSettings::cSettings(const String &_filename)");
    }

    cSettings::~cSettings() = default;

    namespace
    {
        String readWholeFile(const String& path)
        {
            std::ifstream in(path.c_str(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }
    }

    String cSettings::userPath() const
    {
        String folder = m_user_folder;
        if (folder.empty() && cEngine::getSingletonPtr())
            folder = cEngine::getSingleton().getSharedDir();
        return asFolder(folder) + m_file_name;
    }

    void cSettings::load()
    {
        VRX_TRY
        XmlResourcePtr document = cXmlManager::loadDocument(m_file_name);
        iFileManager* files = iFileManager::getSingletonPtr();
        const String path = userPath();
        const Bool userCopy = files && files->fileExists(path);
        // A per-user copy that does not parse gives way to the shipped one already: passedOver says so.
        const Bool userCopyRead = document->isParsed() && document->passedOver().empty();
        if (userCopyRead || !userCopy)
        {
            if (!userCopy)
                logMessage("No per-user settings '" + path + "': the shipped settings are used");
            m_table.read(*document->getXml());
        }
        else
        {
            // The per-user copy wins the lookup, so a broken one would hide the shipped values. The
            // shipped values come first, then whatever of the player's still reads; the damaged file
            // is kept aside for the player, and the next save writes a whole one in its place.
            if (!readShippedCopy())
                logMessage("Error: No shipped settings '" + m_file_name + "': the settings start empty");
            const UInt kept = m_table.salvage(readWholeFile(path));
            const String aside = path + ".bad";
            const String where = std::rename(path.c_str(), aside.c_str()) == 0 ? "kept as '" + aside + "'"
                                                                              : "can't be renamed '" + aside + "'";
            logMessage("Error: The per-user settings '" + path + "' are unreadable (" + where + "): " +
                       std::to_string(kept) + " values that still read are kept, the shipped settings give the rest");
        }
        VRX_CATCH("void cSettings::load(const String &_filename)")
    }

    Bool cSettings::readShippedCopy()
    {
        // The locations come in the order in which the first one holding a name wins; the per-user
        // folder is passed over.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const String user = withoutTrailingSlash(asFolder(m_user_folder.empty() && cEngine::getSingletonPtr()
                                                              ? cEngine::getSingleton().getSharedDir()
                                                              : m_user_folder));
        for (const auto& location : groups.getResourceLocationList("GameData"))
        {
            if (withoutTrailingSlash(location.archive->getName()) == user || !location.archive->exists(m_file_name))
                continue;
            std::unique_ptr<cXml> shipped(new cXml());
            shipped->load(location.archive->open(m_file_name), TIXML_ENCODING_UTF8);
            m_table.read(*shipped);
            return true;
        }
        return false;
    }

    template <class T>
    Bool cSettings::getPropertyT(const String& section, const String& name, T& value, const char* signature)
    {
        VRX_TRY
        return m_table.get(section, name, value);
        VRX_CATCH(signature)
    }

    template <class T>
    void cSettings::setPropertyT(const String& section, const String& name, const T& value, const char* signature)
    {
        VRX_TRY
        m_table.set(section, name, propertyText(value));
        VRX_CATCH(signature)
    }

    Bool cSettings::getProperty(const String& s, const String& n, Color& v)
    {
        return getPropertyT(s, n, v, "Bool cSettings::getPropertyT(const String &_section, const String &_name, Color &_res)");
    }
    Bool cSettings::getProperty(const String& s, const String& n, UTFString& v)
    {
        return getPropertyT(s, n, v, "Bool cSettings::getPropertyT(const String &_section, const String &_name, UTFString &_res)");
    }
    Bool cSettings::getProperty(const String& s, const String& n, String& v)
    {
        return getPropertyT(s, n, v, "Bool cSettings::getPropertyT(const String &_section, const String &_name, String &_res)");
    }
    Bool cSettings::getProperty(const String& s, const String& n, Vector3& v)
    {
        return getPropertyT(s, n, v, "Bool cSettings::getPropertyT(const String &_section, const String &_name, Vector3 &_res)");
    }
    Bool cSettings::getProperty(const String& s, const String& n, Vector2& v)
    {
        return getPropertyT(s, n, v, "Bool cSettings::getPropertyT(const String &_section, const String &_name, Vector2 &_res)");
    }
    Bool cSettings::getProperty(const String& s, const String& n, Float& v) { return getPropertyT(s, n, v, kGetSignature); }
    Bool cSettings::getProperty(const String& s, const String& n, UInt& v) { return getPropertyT(s, n, v, kGetSignature); }
    Bool cSettings::getProperty(const String& s, const String& n, Int& v) { return getPropertyT(s, n, v, kGetSignature); }
    Bool cSettings::getProperty(const String& s, const String& n, Bool& v) { return getPropertyT(s, n, v, kGetSignature); }

    void cSettings::setProperty(const String& s, const String& n, const Color& v)
    {
        setPropertyT(s, n, v, "void cSettings::setPropertyT(const String &_section, const String &_name, const Color &_val)");
    }
    void cSettings::setProperty(const String& s, const String& n, const UTFString& v)
    {
        setPropertyT(s, n, v, "void cSettings::setPropertyT(const String &_section, const String &_name, const UTFString &_val)");
    }
    void cSettings::setProperty(const String& s, const String& n, const String& v)
    {
        setPropertyT(s, n, v, "void cSettings::setPropertyT(const String &_section, const String &_name, const String &_val)");
    }
    void cSettings::setProperty(const String& s, const String& n, const Vector3& v)
    {
        setPropertyT(s, n, v, "void cSettings::setPropertyT(const String &_section, const String &_name, const Vector3 &_val)");
    }
    void cSettings::setProperty(const String& s, const String& n, const Vector2& v)
    {
        setPropertyT(s, n, v, "void cSettings::setPropertyT(const String &_section, const String &_name, const Vector2 &_val)");
    }
    void cSettings::setProperty(const String& s, const String& n, const Float& v) { setPropertyT(s, n, v, kSetSignature); }
    void cSettings::setProperty(const String& s, const String& n, const UInt& v) { setPropertyT(s, n, v, kSetSignature); }
    void cSettings::setProperty(const String& s, const String& n, const Int& v) { setPropertyT(s, n, v, kSetSignature); }
    void cSettings::setProperty(const String& s, const String& n, const Bool& v) { setPropertyT(s, n, v, kSetSignature); }

    void cSettings::save()
    {
        VRX_TRY
        writeStringToFile(userPath(), m_table.toXmlText());
        VRX_CATCH("void cSettings::save()")
    }
}
