/*
 * Holds the game's settings in a property table and keeps them in a per-user file beside a shipped
 * copy found in the game's resources. load reads the per-user file when it parses; otherwise it
 * reads the shipped values and lays over them whatever of a damaged player's file still reads. It
 * then marks that state as the start, so that later changes can be told. Typed getters and setters
 * each go through one template that converts through the table and reports errors under a
 * signature string. Saving is refused, with a reason, while the settings were not read, the
 * player's file must stay untouched, the last player's progress is not kept, or the file can't be
 * written; otherwise the whole table is written as XML.
 */
#include "vrxSettings.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreArchive.h>
#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace vrx
{
    namespace
    {
        // The numeric and Bool overloads all report under these two generic template signatures;
        // the string, vector and colour overloads pass their own.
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

        // Ensures one trailing slash after the same backslash conversion; an empty folder stays
        // empty, so a path built from it is the bare file name.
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

    // The explicit folder wins; without one, the engine's shared directory is used if an engine
    // exists, and with neither the file name alone is returned.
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
        m_loaded = false;
        readCopies();
        m_loaded = true;
        // What was just read becomes the baseline that changedSinceStart compares against.
        markStart();
        VRX_CATCH("void cSettings::load(const String &_filename)")
    }

    // A full copy of the table, so later sets do not reach the baseline.
    void cSettings::markStart() { m_start = m_table; }

    Bool cSettings::changedSinceStart(const StringVector& passedOver) const
    {
        // Both tables are compared after dropping the passed-over sections and every section with
        // no keys, so setting a key only under a passed-over section still answers false.
        const auto counted = [&passedOver](const cPropertyTable& table) {
            cPropertyTable::tSections sections = table.getSections();
            for (const String& section : passedOver)
                sections.erase(section);
            // A section left without keys writes nothing: it is as good as none.
            for (auto it = sections.begin(); it != sections.end();)
                it = it->second.empty() ? sections.erase(it) : std::next(it);
            return sections;
        };
        // Equal maps need the same section names, key names and value text, so setting a value to
        // the text it already had changes nothing.
        return counted(m_table) != counted(m_start);
    }

    void cSettings::readCopies()
    {
        const String path = userPath();
        const sUserFile user = readUserFile(path);
        if (user.state == UF_ABSENT)
        {
            logMessage("No per-user settings '" + path + "': the shipped settings are used");
            // In this case the shipped copy comes through the XML manager by file name, not
            // through readShippedCopy.
            m_table.read(*cXmlManager::loadDocument(m_file_name)->getXml());
            return;
        }
        if (user.state == UF_READ)
        {
            // The bytes read are the ones parsed: the player's file is looked at once.
            cXml copy;
            // The stream borrows user.bytes read-only, without copying or freeing them; the bytes
            // outlive it because copy is parsed within this block.
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(m_file_name, const_cast<char*>(user.bytes.data()),
                                                                 user.bytes.size(), false, true));
            if (copy.load(stream, TIXML_ENCODING_UTF8))
            {
                // A per-user file that parses is the only source: the shipped values are not read
                // under it.
                m_table.read(copy);
                return;
            }
        }
        // A copy that can't be read or does not parse must not hide the shipped values: they come
        // first.
        if (!readShippedCopy())
            logMessage("Error: No shipped settings '" + m_file_name + "': the settings start empty");
        // Reached when the file exists but could not be read, or was read and did not parse; only
        // the unreadable case stops here, and any other state goes on to salvage.
        if (user.state == UF_UNREADABLE)
        {
            // The player's file stays exactly as it is, for a start that can read it, and nothing
            // is written in its place.
            m_keeps_nothing = true;
            logError("The per-user settings '" + path + "' can't be read: it is " + user.what +
                     ". It is left as it is, the shipped settings are used, and this session's settings are not kept");
            return;
        }
        // Then whatever of the player's still reads; the damaged file is kept beside for the player,
        // never over an earlier one, and the next save writes a whole one in its place.
        const UInt kept = m_table.salvage(user.bytes);
        // By this point salvage has laid the readable keys over the shipped ones. keepApart gets a
        // namer that builds a name from path plus '.bad' and an attempt number, and an empty
        // answer means no copy was kept, with reason filled in.
        String reason;
        const String aside = keepApart(path, [&path](UInt n) { return keptCopyName(path + ".bad", n); }, reason);
        String where = "kept as '" + aside + "'";
        if (aside.empty())
        {
            // Written over, the player's file would be lost: it stays, and so do this session's settings.
            leaveAlone(path, "damaged settings that can't be kept apart (" + reason + ")");
            m_keeps_nothing = true;
            where = "can't be kept apart (" + reason + "): it is left as it is, and this session's settings are not kept";
        }
        // The count reported is salvage's count of stored assignments.
        logMessage("Error: The per-user settings '" + path + "' are damaged (" + where + "): " + std::to_string(kept) +
                   " values that still read are kept, the shipped settings give the rest");
    }

    Bool cSettings::readShippedCopy()
    {
        // The locations come in the order in which the first one holding a name wins; the per-user
        // folder is passed over.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The same folder that userPath uses, normalised so that 'saves', 'saves/' and 'saves\'
        // all compare equal to an archive's name.
        const String user = withoutTrailingSlash(asFolder(m_user_folder.empty() && cEngine::getSingletonPtr()
                                                              ? cEngine::getSingleton().getSharedDir()
                                                              : m_user_folder));
        for (const auto& location : groups.getResourceLocationList("GameData"))
        {
            // The user's own folder is skipped so the player's damaged file is not taken for the
            // shipped one.
            if (withoutTrailingSlash(location.archive->getName()) == user || !location.archive->exists(m_file_name))
                continue;
            std::unique_ptr<cXml> shipped(new cXml());
            // The first archive that holds the file answers true once its content is read into the
            // table; later archives are not looked at.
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

    String cSettings::whatStopsSaving() const
    {
        // The checks run in this order and the first that holds gives the reason; an empty answer
        // means saving may go ahead.
        if (!m_loaded)
            return "they were not read";
        if (m_keeps_nothing)
        {
            // The detail comes from the file as it is now and is left out when none is found.
            const String what = unwritableFileAt(userPath());
            return "the per-user settings '" + userPath() + "' are left as they are" +
                   (what.empty() ? String() : ": it is " + what);
        }
        // The options go with the player's progress: a session that keeps none of it must not
        // leave the next start a window mode or volumes that its player's files do not know of.
        if (!cProfile::lastPlayerKeepsProgress())
            return "this session's progress is not kept";
        // The file itself is checked last, only once the settings are known to be worth writing.
        const String stop = vrx::whatStopsSaving(userPath());
        return stop.empty() ? stop : "'" + userPath() + "' can't be saved: " + stop;
    }

    void cSettings::save()
    {
        VRX_TRY
        const String stop = whatStopsSaving();
        if (!stop.empty())
        {
            // What stands in the file's way is found now; the rest was told when it was found.
            const String line = "The settings are not saved: " + stop;
            // This condition is true exactly when every earlier check passed, so only a file-level
            // obstacle is logged as an error.
            if (m_loaded && !m_keeps_nothing && cProfile::lastPlayerKeepsProgress())
                logError(line);
            else
                logMessage(line);
            return;
        }
        // The whole table goes to the per-user path as one line of XML.
        writeStringToFile(userPath(), m_table.toXmlText());
        VRX_CATCH("void cSettings::save()")
    }
}
