// The profile list ("profiles.xml" and its backup), the current profile's property files and their
// backups, and the repair of damaged files from those backups.
#include "vrxProfile.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxPlatform.h"
#include "vrxSoundManager.h"
#include "vrxXml.h"

#include <OgreException.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        const char* const kListFile = "profiles.xml";
        const char* const kBackupPrefix = "b_";
        // How many set-aside folders are tried before the files stay where they are.
        const UInt kMostAsideFolders = 1000;
        const unsigned long long kLastID = 0xffffffffull;

        // A volume as the profile keeps it, in hundredths. Rounded to the nearest, not cut: a gain
        // of 0.7 is held as a float just below 0.7, and cutting would lose one step at every save.
        UInt toPercent(Float volume)
        {
            const double scaled = static_cast<double>(volume) * 100.0;
            return scaled <= 0.0 ? 0u : static_cast<UInt>(std::lround(scaled));
        }

        // The ID part of a file name of the profiles folder: what stands before the first "." or
        // "_" ("00000002" for "00000002_b.xml" and "00000002.save").
        String idPart(const String& fileName)
        {
            return fileName.substr(0, fileName.find_first_of("._"));
        }

        // A profile file that cannot be written (a full disk, a folder made read-only) costs the
        // player that write, not the game: the writer has logged the reason, the game goes on with
        // the profile it holds, and the next save writes it again.
        Bool writeProfileFile(const String& path, const UTFString& text)
        {
            try
            {
                writeStringToFile(path, text);
                return true;
            }
            catch (const Ogre::Exception&)
            {
                logError("The profile file " + path + " is not saved; the game goes on with the profile it holds");
                return false;
            }
        }

        String baseName(const String& path)
        {
            const size_t slash = path.rfind('/');
            return slash == String::npos ? path : path.substr(slash + 1);
        }

        // The files the profiles keep: the list files and everything named by an ID, with the
        // temporary files of an interrupted write. The log, the settings and whatever else shares
        // the folder are not the profiles' to delete or move.
        Bool isProfileFile(const String& fileName)
        {
            String name = fileName;
            if (Ogre::StringUtil::endsWith(name, ".tmp", false))
                name.resize(name.size() - 4);
            if (name == kListFile || name == String(kBackupPrefix) + kListFile)
                return true;
            const String id = idPart(name);
            return id.size() >= 8 && id.size() < name.size() &&
                   std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
        }

        // The ID a file of the profiles folder is named by, or 0 for a list file or another name.
        unsigned long long idNumber(const String& fileName)
        {
            const String id = idPart(fileName);
            if (!isProfileFile(fileName) || id.size() > 19)
                return 0;
            return std::stoull(id);
        }

        String perUserFolder()
        {
            if (cEngine* engine = cEngine::getSingletonPtr())
            {
                if (!engine->getSharedDir().empty())
                    return engine->getSharedDir();
            }
            // Without a started engine (tools, tests) the folder is the one the engine would make.
            const String name = cApplication::getSingletonPtr() ? cApplication::getSingleton().getSharedFolder() : "vrxApplication";
            return getCommonAppDataFolder().asUTF8() + "/" + name + "/";
        }
    }

    cProfile::cProfile(const UTFString& name)
    try : cSingleton<cProfile>(), m_name(withoutControls(name))
    {
        // Every caller checks the name; an object made without one holds nothing and writes nothing.
        if (m_name.empty())
            return;
        load();
        if (getBoolProperty("SaveSettings"))
        {
            if (iSoundManager* sound = iSoundManager::getSingletonPtr())
            {
                sound->setMusicVolume(static_cast<Float>(getUIntProperty("MusicVolume")) / 100.0f);
                sound->setSoundVolume(static_cast<Float>(getUIntProperty("SoundVolume")) / 100.0f);
            }
        }
        else
        {
            storeSoundVolumes();
        }
    }
    catch (...)
    {
        rethrowWithSignature("cProfile::cProfile()");
    }

    cProfile::~cProfile()
    {
        // A failed save must not end the game from a destructor: it is logged with its call stack.
        try
        {
            try
            {
                if (!m_deleted && !m_name.empty())
                {
                    m_now_playing = false;
                    storeSoundVolumes();
                    save();
                }
            }
            catch (...)
            {
                rethrowWithSignature("cProfile::~cProfile()");
            }
        }
        catch (const String& stack)
        {
            logMessage("Call stack: \n" + stack);
        }
        clearAllProps();
    }

    Bool cProfile::readXmlFile(const String& path, cXml& doc)
    {
        iFileManager& files = iFileManager::getSingleton();
        if (!files.fileExists(path))
            return false;
        try
        {
            return doc.load(files.openFile(path), TIXML_ENCODING_UTF8);
        }
        catch (const Ogre::Exception& e)
        {
            logMessage("Error: Can't read '" + path + "': " + e.getDescription());
            return false;
        }
    }

    void cProfile::load()
    {
        VRX_TRY
        if (m_name.empty())
            return;
        iFileManager& files = iFileManager::getSingleton();
        const String dir = getProfilesDir();
        const String list = dir + kListFile;
        const String listBackup = dir + kBackupPrefix + kListFile;

        Bool listRead = false;
        {
            cXml doc;
            if (readXmlFile(list, doc))
            {
                loadHeaders(&doc);
                listRead = true;
            }
        }
        if (!listRead && files.fileExists(listBackup))
        {
            cXml doc;
            if (readXmlFile(listBackup, doc))
            {
                loadHeaders(&doc);
                listRead = true;
                logMessage("Error: The profile list '" + list + "' is damaged or missing: it is restored from '" +
                           listBackup + "'");
            }
            else
            {
                logMessage("Error: It is impossible to load profile headers file. File is damaged. All profiles are lost");
            }
        }

        if (!listRead)
        {
            // The players' files outlive their list: they are set aside, never deleted, and no new
            // player is given the ID of a file that stays.
            m_next_id = std::max(m_next_id, setProfileFilesAside());
            createProfile();
        }
        else if (!m_profiles.count(m_name))
        {
            createProfile();
        }
        else
        {
            const String id = getProfileID();
            const String props = dir + id + ".xml";
            const String propsBackup = dir + id + "_b.xml";
            cXml doc;
            cXml backupDoc;
            const cXml* source = nullptr;
            if (readXmlFile(props, doc))
            {
                source = &doc;
            }
            else if (files.fileExists(propsBackup))
            {
                if (readXmlFile(propsBackup, backupDoc))
                {
                    source = &backupDoc;
                    logMessage("Error: The profile file '" + props + "' is damaged or missing: it is restored from '" +
                               propsBackup + "'");
                }
                else
                {
                    logMessage("Error: It is impossible to load profile. Profile is damaged");
                    // The profile starts again under its name with a new ID and empty properties.
                    const UTFString name = m_name;
                    deleteProfile(name);
                    m_deleted = false;
                    m_name = name;
                    createProfile();
                }
            }
            if (source)
            {
                for (auto child = source->childrenBegin(); child != source->childrenEnd(); ++child)
                {
                    const iXml* prop = child->second;
                    setProperty(prop->getAttribute("Type"), prop->getAttribute("Name"),
                                UTFString(prop->getAttribute("Val")).asWStr());
                }
            }
        }

        m_now_playing = true;
        m_headers_changed = true;
        saveHeaders();
        VRX_CATCH("void cProfile::load()")
    }

    void cProfile::loadHeaders(iXml* xml_doc)
    {
        VRX_TRY
        parseValue(m_next_id, xml_doc->getAttribute("NextID"));
        parseValue(m_now_playing, xml_doc->getAttribute("NowPlaying"));
        iXml* child = nullptr;
        for (UInt i = 0; xml_doc->getChildAt(i, child, nullptr); ++i)
        {
            ULong id = 0;
            parseValue(id, child->getAttribute("ID"));
            const UTFString written(child->getAttribute("Name"));
            const UTFString name = withoutControls(written);
            if (name != written)
                logError("The profile list names a player with control characters: they are dropped from \"" +
                         name.asUTF8() + "\"");
            if (name.empty())
                continue;
            m_profiles.emplace(name, id);
        }
        m_headers_changed = false;
        VRX_CATCH("void cProfile::loadHeaders(iXml *xml_doc)")
    }

    UTFString cProfile::composeHeaders() const
    {
        // Names are escaped: whatever the player typed must not break the file.
        String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        auto nameText = [](const UTFString& name) { return escapeXml(withoutControls(name).asUTF8()); };
        text += "<Profiles NextID=\"" + std::to_string(m_next_id) + "\" CurrentUser=\"" + nameText(m_name) +
                "\" NowPlaying=\"" + (m_now_playing ? "1" : "0") + "\" >\n";
        for (const auto& profile : m_profiles)
            text += "<Profile Name=\"" + nameText(profile.first) + "\" ID=\"" + std::to_string(profile.second) + "\" />\n";
        text += "</Profiles>";
        return UTFString(text);
    }

    void cProfile::saveHeaders()
    {
        VRX_TRY
        if (!m_headers_changed)
            return;
        m_headers_changed = false;
        const String dir = getProfilesDir();
        if (m_profiles.empty())
        {
            iFileManager& files = iFileManager::getSingleton();
            files.removeFile(dir + kListFile);
            files.removeFile(dir + kBackupPrefix + kListFile);
            return;
        }
        // The backup keeps the older list while the list itself cannot be written.
        const UTFString text = composeHeaders();
        if (!writeProfileFile(dir + kListFile, text) || !writeProfileFile(dir + kBackupPrefix + kListFile, text))
            m_headers_changed = true;
        VRX_CATCH("void cProfile::saveHeaders()")
    }

    void cProfile::save()
    {
        VRX_TRY
        m_headers_changed = true;
        saveHeaders();
        saveAllProps();
        VRX_CATCH("cProfile::save")
    }

    void cProfile::saveAllProps()
    {
        VRX_TRY
        if (m_name.empty())
            return;
        const UTFString text = getPropsText();
        const String path = getProfilesDir() + getProfileID();
        if (writeProfileFile(path + ".xml", text))
            writeProfileFile(path + "_b.xml", text);
        VRX_CATCH("cProfile::saveAllProps")
    }

    void cProfile::createProfile()
    {
        VRX_TRY
        const ULong id = m_next_id++;
        m_profiles.emplace(m_name, id);
        clearAllProps();
        m_headers_changed = true;
        VRX_CATCH("void cProfile::createProfile()")
    }

    void cProfile::deleteProfile(const UTFString& name)
    {
        VRX_TRY
        auto found = m_profiles.find(name);
        if (found == m_profiles.end())
            return;
        const String id = formatProfileID(found->second);
        m_profiles.erase(found);
        m_name = m_profiles.empty() ? UTFString() : m_profiles.begin()->first;
        m_headers_changed = true;
        saveHeaders();
        m_deleted = true;

        // Only the files of exactly this ID: "10000000" must not take "100000000.xml" with it.
        iFileManager& files = iFileManager::getSingleton();
        StringVectorPtr found_files = files.findFiles(getProfilesDir(), false);
        for (const String& path : *found_files)
        {
            if (idPart(baseName(path)) == id)
                files.removeFile(path);
        }
        VRX_CATCH("cProfile::deleteProfile")
    }

    void cProfile::getNames(NAME_LIST& names) const
    {
        VRX_TRY
        for (const auto& profile : m_profiles)
            names.push_back(profile.first);
        VRX_CATCH("void cProfile::getNames(NAME_LIST &_names) const")
    }

    String cProfile::getProfileID() const
    {
        VRX_TRY
        auto found = m_profiles.find(m_name);
        if (found == m_profiles.end())
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Can't find id for profile '" + m_name.asUTF8() + "'",
                        "String cProfile::getProfileID() const");
        return formatProfileID(found->second);
        VRX_CATCH("String cProfile::getProfileID() const")
    }

    void cProfile::storeSoundVolumes()
    {
        iSoundManager* sound = iSoundManager::getSingletonPtr();
        if (!sound)
            return;
        setBoolProperty("SaveSettings", true);
        setUIntProperty("MusicVolume", toPercent(sound->getMusicVolume()));
        setUIntProperty("SoundVolume", toPercent(sound->getSoundVolume()));
    }

    String cProfile::getProfilesDir()
    {
        VRX_TRY
        String dir = perUserFolder();
        std::replace(dir.begin(), dir.end(), '\\', '/');
        if (dir.empty() || dir.back() != '/')
            dir += '/';
        // Read on every call; without the constant the files lie in the per-user folder itself.
        String folder;
        if (iConstants* constants = iConstants::getSingletonPtr())
            constants->getProperty("game", "profiles", folder);
        dir += folder;
        if (dir.back() != '/')
            dir += '/';
        return dir;
        VRX_CATCH("cProfile::getProfilesDir")
    }

    UTFString cProfile::readCurrentUser()
    {
        const String dir = getProfilesDir();
        UTFString user;
        {
            cXml doc;
            if (readXmlFile(dir + kListFile, doc))
                user = UTFString(doc.getAttribute("CurrentUser"));
        }
        if (user.empty())
        {
            cXml doc;
            if (readXmlFile(dir + kBackupPrefix + kListFile, doc))
                user = UTFString(doc.getAttribute("CurrentUser"));
        }
        return withoutControls(user);
    }

    Bool cProfile::hasCurrentUser() { return !readCurrentUser().empty(); }

    Bool cProfile::isControlCode(UInt code) { return code < 32 || (code >= 127 && code <= 159); }

    UTFString cProfile::withoutControls(const UTFString& name)
    {
        std::wstring kept = name.asWStr();
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [](wchar_t c) { return isControlCode(static_cast<UInt>(c)); }),
                   kept.end());
        return UTFString(kept);
    }

    String cProfile::formatProfileID(ULong id)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%08u", static_cast<unsigned>(id));
        return text;
    }

    ULong cProfile::setProfileFilesAside()
    {
        iFileManager& files = iFileManager::getSingleton();
        const String dir = getProfilesDir();
        StringVectorPtr found = files.findFiles(dir, false);
        std::vector<String> names;
        for (const String& path : *found)
        {
            if (isProfileFile(baseName(path)))
                names.push_back(baseName(path));
        }
        if (names.empty())
            return 1;

        // A folder of an earlier time is never added to: the first number free makes a new one.
        String aside;
        for (UInt number = 1; number <= kMostAsideFolders && aside.empty(); ++number)
        {
            const String folder = dir + "set-aside-" + std::to_string(number);
            if (files.createNewFolder(folder))
                aside = folder + "/";
        }
        ULong next_id = 1;
        UInt moved = 0;
        for (const String& name : names)
        {
            if (!aside.empty() && files.moveFile(dir + name, aside + name))
            {
                ++moved;
                continue;
            }
            logMessage("Error: The profile file '" + dir + name + "' can't be set aside: it stays where it is");
            const unsigned long long id = idNumber(name);
            if (id >= next_id)
                next_id = static_cast<ULong>(std::min<unsigned long long>(id + 1, kLastID));
        }
        if (moved > 0)
            logMessage("Error: The player list is lost: the players' " + std::to_string(moved) +
                       " files are set aside in '" + aside + "', and the list starts anew");
        return next_id;
    }
}
