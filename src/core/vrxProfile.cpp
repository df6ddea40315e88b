// The profile list ("profiles.xml" and its backup), the current profile's property files and their
// backups, and the repair of damaged files from those backups.
#include "vrxProfile.h"
#include "vrxApplication.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxPlatform.h"
#include "vrxSoundManager.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"

#include <OgreDataStream.h>
#include <OgreException.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace vrx
{
    namespace
    {
        const char* const kListFile = "profiles.xml";
        const char* const kBackupPrefix = "b_";
        // How many set-aside folders are tried before the files stay where they are.
        const UInt kMostAsideFolders = 1000;
        const unsigned long long kLastID = 0xffffffffull;
        // What the last profile object said of its player's progress (see lastPlayerKeepsProgress).
        Bool g_last_player_kept = true;

        // A volume as the profile keeps it, in hundredths. Rounded to the nearest, not cut: a gain
        // of 0.7 is held as a float just below 0.7, and cutting would lose one step at every save.
        UInt toPercent(Float volume)
        {
            const double scaled = static_cast<double>(volume) * 100.0;
            return scaled <= 0.0 ? 0u : static_cast<UInt>(std::lround(scaled));
        }

        // A profile file that cannot be written (a full disk, a folder made read-only, something at
        // its name that is not the player's own file) is logged with the reason and left as it is;
        // the game goes on with the profile it holds.
        Bool writeProfileFile(const String& path, const UTFString& text)
        {
            // Only a regular file of the player's that he may write is replaced: whatever else stands
            // there (a link, a pipe, a file that could not be read) is his, not ours.
            const String stop = whatStopsSaving(path);
            if (!stop.empty())
            {
                logError("The profile file " + path + " is not saved: " + stop);
                return false;
            }
            try
            {
                writeStringToFile(path, text);
                return true;
            }
            catch (const Ogre::Exception&)
            {
                logError("The profile file " + path + " is not saved");
                return false;
            }
        }

        // The one of a file and its backup that the next start reads first: the file, unless it can't
        // be read (a link, a pipe, another user's file), when the backup stands in for it.
        String firstRead(const String& path, const String& backup) { return unreadableFileAt(path).empty() ? path : backup; }

        // Writes a file and its backup so that the next start finds text: the one it reads first,
        // then the other. Where that one can't be written nothing is: a backup newer than the file
        // the next start reads would be written over by that start's first save. False when the
        // next start will not find text. The log says when the save of the two is done, so that
        // whoever watches the folder knows that nothing more of it is being written.
        Bool writeKept(const String& path, const String& backup, const UTFString& text)
        {
            const Bool fileFirst = firstRead(path, backup) == path;
            if (writeProfileFile(path, text))
            {
                // A backup that can't be written costs nothing that the next start reads.
                if (writeProfileFile(backup, text))
                    logMessage("The profile file " + path + " and its backup are saved");
                else
                    logMessage("The profile file " + path + " is saved, and its backup is not");
                return true;
            }
            if (fileFirst || !writeProfileFile(backup, text))
                return false;
            logMessage("The profile file " + backup + " is saved in place of " + path);
            return true;
        }

        // Removes a file of the player's that the game wrote; whatever else stands there is left.
        Bool removeProfileFile(const String& path)
        {
            String why;
            if (removeUserFile(path, why))
                return true;
            logError("The profile file " + path + " " + why);
            return false;
        }

        // The ID a file of the profiles folder is named by: the ID text as formatProfileID writes it
        // and one of the endings the game gives a player's files (".xml", "_b.xml", ".save"), each
        // also with ".tmp" while it is written. Any other name ("00000002_notes", "2.xml",
        // "000000002.xml", an ID past 32 bits) is no player's and gives 0, as a list file does.
        unsigned long long idNumber(const String& fileName)
        {
            String name = fileName;
            if (Ogre::StringUtil::endsWith(name, ".tmp", false))
                name.resize(name.size() - 4);
            for (const String ending : {"_b.xml", ".xml", ".save"})
            {
                if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
                    continue;
                const String id = name.substr(0, name.size() - ending.size());
                if (id.size() > 10 || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    return 0;
                const unsigned long long number = std::strtoull(id.c_str(), nullptr, 10);
                if (number > kLastID || cProfile::formatProfileID(static_cast<ULong>(number)) != id)
                    return 0;
                return number;
            }
            return 0;
        }

        String lastSystemError() { return std::strerror(errno); }

        // The list's counter: decimal digits only. One past the last ID is as far as it goes, and a
        // counter written past it reads back as that, never as a small number again.
        Bool parseCounter(const String& text, unsigned long long& counter)
        {
            if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            errno = 0;
            const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
            counter = errno == ERANGE ? kLastID + 1 : std::min(value, kLastID + 1);
            return true;
        }

        Bool isListFile(const String& name) { return name == kListFile || name == String(kBackupPrefix) + kListFile; }

        // The files the profiles keep: the list files and every file a player's ID names in the
        // game's own forms, with the temporary files of an interrupted write. The log, the
        // settings, kept copies and whatever else shares the folder are not the profiles' to
        // delete or move.
        Bool isProfileFile(const String& fileName)
        {
            String name = fileName;
            if (Ogre::StringUtil::endsWith(name, ".tmp", false))
                name.resize(name.size() - 4);
            return isListFile(name) || idNumber(name) != 0;
        }

        // What a read of one file of the profiles folder found.
        enum eProfileRead
        {
            PR_ABSENT,
            PR_GOOD,
            PR_DAMAGED,   // read whole, and not a profile file
            PR_UNREADABLE // left as it is; what says what stands there
        };

        // Reads the XML file at path into doc; modified, when given, gets when the file was last
        // written (nanoseconds since 1970).
        eProfileRead readProfileXml(const String& path, cXml& doc, String& what, long long* modified = nullptr,
                                    std::string* bytes = nullptr)
        {
            const sUserFile file = readUserFile(path);
            what = file.what;
            if (modified)
                *modified = file.modified;
            if (bytes)
                *bytes = file.bytes;
            if (file.state == UF_ABSENT)
                return PR_ABSENT;
            if (file.state == UF_UNREADABLE)
                return PR_UNREADABLE;
            // Only the first bytes of a file past the bound were read: they are not the file.
            if (file.size > kMostUserFileBytes)
            {
                logError("'" + path + "' is too large (" + std::to_string(file.size) + " bytes; at most " +
                         std::to_string(kMostUserFileBytes) + " are read)");
                return PR_DAMAGED;
            }
            try
            {
                Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(path, const_cast<char*>(file.bytes.data()),
                                                                     file.bytes.size(), false, true));
                return doc.load(stream, TIXML_ENCODING_UTF8) ? PR_GOOD : PR_DAMAGED;
            }
            catch (const Ogre::Exception& e)
            {
                logMessage("Error: '" + path + "' does not parse: " + e.getDescription());
                return PR_DAMAGED;
            }
        }

        // The attribute of the root element that carries a save's stamp, in the list and in a player's
        // properties alike.
        const char* const kStampAttribute = "Saved";

        // A stamp as a save writes it: decimal digits of a number that fits the stamp's 64 bits. Every
        // stamp a save can write reads back (see nextStamp).
        Bool parseStamp(const String& text, unsigned long long& stamp)
        {
            const auto digit = [](char c) { return c >= '0' && c <= '9'; };
            if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), digit))
                return false;
            errno = 0;
            const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
            if (errno == ERANGE)
                return false;
            stamp = value;
            return true;
        }

        // One of a pair, a file and its backup (the player list, or a player's properties), as a load
        // read it. Every save of the pair writes one stamp into both; the stamp grows from save to
        // save, so that the newer of the two is known whichever of them a save could not write.
        struct sPairFile
        {
            eProfileRead read = PR_ABSENT;
            // What stands at the name when it can't be read.
            String what;
            cXml doc;
            std::string bytes;
            // Files written before the stamps carry none.
            Bool stamped = false;
            unsigned long long stamp = 0;
            long long modified = 0;
        };

        void readPairFile(const String& path, sPairFile& file)
        {
            file.read = readProfileXml(path, file.doc, file.what, &file.modified, &file.bytes);
            file.stamped = file.read == PR_GOOD && parseStamp(file.doc.getAttribute(kStampAttribute), file.stamp);
        }

        // Whether the backup holds newer progress than the file, both read whole: by their stamps
        // where both carry one, else (files written before the stamps) by the later write on disk.
        // The file wins a tie: a save writes the two alike.
        Bool backupIsNewer(const sPairFile& file, const sPairFile& backup)
        {
            if (file.bytes == backup.bytes)
                return false;
            if (file.stamped && backup.stamped)
                return backup.stamp > file.stamp;
            return backup.modified > file.modified;
        }

        // The one of a pair that gives the profile: the newer of those that parse; null for neither.
        sPairFile* newerOf(sPairFile& file, sPairFile& backup)
        {
            if (file.read == PR_GOOD && backup.read == PR_GOOD)
                return backupIsNewer(file, backup) ? &backup : &file;
            if (file.read == PR_GOOD)
                return &file;
            return backup.read == PR_GOOD ? &backup : nullptr;
        }

        // A file and its backup as a load read them: the newer of the two that parse (null for
        // neither), and the highest stamp they carry.
        struct sPair
        {
            String path;
            String backupPath;
            sPairFile file;
            sPairFile backup;
            sPairFile* newer = nullptr;
            unsigned long long stamp = 0;

            Bool either(eProfileRead read) const { return file.read == read || backup.read == read; }
        };

        // The stamp of the next save of a pair whose highest stamp so far is seen: past it, and past
        // the clock (microseconds since 1970). The clock puts the save past an earlier one that
        // reached only the file that can't be read today, whose stamp is not known. A stamp seen at
        // the top of the 64 bits (no save of the game's comes near it) is written again as it is,
        // never wrapped round to a small one.
        unsigned long long nextStamp(unsigned long long seen)
        {
            const long long now =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
            const unsigned long long past = seen == std::numeric_limits<unsigned long long>::max() ? seen : seen + 1;
            return std::max<unsigned long long>(past, now > 0 ? static_cast<unsigned long long>(now) : 0);
        }

        // A text the game wrote, with the stamp added as the first attribute of its root element.
        UTFString withStamp(const String& text, const String& root, unsigned long long stamp)
        {
            String out = text;
            const size_t at = out.find("<" + root);
            if (at != String::npos)
                out.insert(at + 1 + root.size(), String(" ") + kStampAttribute + "=\"" + std::to_string(stamp) + "\"");
            return UTFString(out);
        }

        // What the log says of a file that did not give the profile: "is a pipe", "is missing", ...
        String howItStands(eProfileRead read, const String& what)
        {
            switch (read)
            {
            case PR_ABSENT:
                return "is missing";
            case PR_DAMAGED:
                return "is damaged";
            case PR_UNREADABLE:
                return "is " + what + ", which can't be read";
            case PR_GOOD:
                break;
            }
            return "reads";
        }

        // A new folder "set-aside-N" of the profiles folder, N the first number whose name is free,
        // ending in "/"; empty, with the reason, when none can be made.
        String newAsideFolder(const String& dir, String& reason)
        {
            // A per-user folder that keeps nothing this session gets no folder either.
            reason = whyUserFolderKeepsNothing();
            if (!reason.empty())
                return String();
            for (UInt number = 1; number <= kMostAsideFolders; ++number)
            {
                const String folder = dir + "set-aside-" + std::to_string(number);
                if (mkdir(folder.c_str(), 0700) == 0)
                    return folder + "/";
                if (errno != EEXIST)
                {
                    reason = "the folder '" + folder + "' can't be made: " + lastSystemError();
                    return String();
                }
            }
            reason = "every name from set-aside-1 to set-aside-" + std::to_string(kMostAsideFolders) + " is taken";
            return String();
        }

        // Every ID a file of the profiles folder is named by, whatever stands there: a link or a
        // folder at a player's name holds his ID as much as his file does. False, with the reason,
        // when the folder can't be listed: then any ID may be held.
        Bool fileIDs(const String& dir, std::set<unsigned long long>& ids, String& why)
        {
            StringVector names;
            if (!folderNames(dir, names, why))
                return false;
            for (const String& name : names)
            {
                if (const unsigned long long id = idNumber(name))
                    ids.insert(id);
            }
            return true;
        }

        // The names a player's ID gives his files in the game's own forms: his properties, their
        // backup and his level save, each also as the temporary of an interrupted write. No other
        // name is ever his, and ID 0 (a player held in memory) has none.
        std::vector<String> playerFileNames(unsigned long long id)
        {
            std::vector<String> names;
            if (id == 0 || id > kLastID)
                return names;
            const String base = cProfile::formatProfileID(static_cast<ULong>(id));
            for (const char* ending : {".xml", "_b.xml", ".save"})
            {
                names.push_back(base + ending);
                names.push_back(base + ending + ".tmp");
            }
            return names;
        }

        // The ID a list entry gives: decimal digits for one of the IDs the game hands out, 1 to the
        // last 32-bit one; 0 for anything else, which is no player's.
        unsigned long long listedID(const String& text)
        {
            unsigned long long id = 0;
            if (!parseCounter(text, id) || id > kLastID)
                return 0;
            return id;
        }

        // The ID for a new player: above the counter and every ID held while one is left there,
        // then the lowest that nothing holds; 0 when every ID is held.
        unsigned long long freeID(const std::set<unsigned long long>& held, unsigned long long counter)
        {
            unsigned long long next = std::max<unsigned long long>(counter, 1);
            if (!held.empty())
                next = std::max(next, *held.rbegin() + 1);
            if (next <= kLastID)
                return next;
            next = 1;
            for (const unsigned long long id : held)
            {
                if (id > next)
                    break;
                if (id == next)
                    ++next;
            }
            return next > kLastID ? 0 : next;
        }

        // A list file that a later start may read and that names the ID: its words for the log, as
        // "the list '…' still names him"; empty when neither list file does. One that can't be read
        // may name him; a damaged one is read by no start.
        String listNaming(const String& dir, unsigned long long id)
        {
            for (const String& path : {dir + kListFile, dir + kBackupPrefix + kListFile})
            {
                cXml doc;
                String what;
                const eProfileRead read = readProfileXml(path, doc, what);
                if (read == PR_UNREADABLE)
                    return "the list '" + path + "' is " + what + ", which can't be read, and may name him";
                if (read != PR_GOOD)
                    continue;
                iXml* child = nullptr;
                for (UInt i = 0; doc.getChildAt(i, child, nullptr); ++i)
                {
                    if (child && listedID(child->getAttribute("ID")) == id)
                        return "the list '" + path + "' still names him";
                }
            }
            return String();
        }

        // Moves a damaged profile file to "NAME.damaged-N", the first N free, and answers that name;
        // empty, with the reason, when it can't be moved.
        String keepDamagedApart(const String& path, String& reason)
        {
            return keepApart(path, [&path](UInt n) { return path + ".damaged-" + std::to_string(n); }, reason);
        }

        // Keeps a damaged profile file beside itself as "NAME.damaged-N", the first N free; a file
        // that can't be moved is left alone for the session, so that no save writes over it. The
        // answer is the log's words for what became of it.
        String keepDamagedFile(const String& path)
        {
            String reason;
            const String kept = keepDamagedApart(path, reason);
            if (!kept.empty())
                return "is damaged: it is kept as '" + kept + "'";
            leaveAlone(path, "a damaged file that can't be kept apart (" + reason + ")");
            return "is damaged and can't be kept apart (" + reason + "): it is left as it is";
        }

        // The log's words for a file and its backup of which neither reads, one of them at least
        // unreadable: "is a pipe, which can't be read, and its backup '…' is missing". A damaged one
        // is kept beside as it is told.
        String unreadPair(const sPair& pair)
        {
            auto told = [](const String& file, eProfileRead state, const String& what) {
                return state == PR_DAMAGED ? keepDamagedFile(file) : howItStands(state, what);
            };
            return told(pair.path, pair.file.read, pair.file.what) + ", and its backup '" + pair.backupPath + "' " +
                   told(pair.backupPath, pair.backup.read, pair.backup.what);
        }

        // What the log says of a file read from its backup, by what stood at its own name.
        String restoredFromBackup(const String& what, const String& path, eProfileRead read, const String& kind,
                                  const String& backup)
        {
            if (read == PR_UNREADABLE)
                return what + " is " + kind + ", which can't be read and is left as it is: it is read from its backup '" +
                       backup + "', and only the backup is saved while it stands there";
            if (read == PR_DAMAGED)
                return what + " " + keepDamagedFile(path) + "; it is restored from '" + backup + "'";
            return what + " is missing: it is restored from '" + backup + "'";
        }

        // Tells the log which of a pair was read when it is not simply the file: a backup that
        // holds newer progress, or one that stands in for a file that is missing, damaged or can't
        // be read. A damaged backup beside the file read is kept apart.
        void logChoice(const String& what, const sPair& pair)
        {
            if (pair.newer == &pair.file)
            {
                if (pair.backup.read == PR_DAMAGED)
                    logMessage("Error: The backup '" + pair.backupPath + "' " + keepDamagedFile(pair.backupPath) + "; " +
                               what + " is read, and the next save writes the backup anew");
                return;
            }
            if (pair.file.read == PR_GOOD)
                logMessage("Error: " + what + " holds older progress than its backup '" + pair.backupPath +
                           "': the backup is read, and the next save writes it to both");
            else
                logMessage("Error: " + restoredFromBackup(what, pair.path, pair.file.read, pair.file.what, pair.backupPath));
        }

        // Reads both of a pair and tells the log which gives the profile; what names the file there
        // ("The profile list '…'").
        void readPair(const String& path, const String& backupPath, const String& what, sPair& pair)
        {
            pair.path = path;
            pair.backupPath = backupPath;
            readPairFile(path, pair.file);
            readPairFile(backupPath, pair.backup);
            for (const sPairFile* file : {&pair.file, &pair.backup})
                pair.stamp = std::max(pair.stamp, file->stamped ? file->stamp : 0);
            pair.newer = newerOf(pair.file, pair.backup);
            if (pair.newer)
                logChoice(what, pair);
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
        g_last_player_kept = !m_keeps_nothing;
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

    void cProfile::load()
    {
        VRX_TRY
        if (m_name.empty())
            return;
        const String dir = getProfilesDir();
        const String list = dir + kListFile;
        const String listBackup = dir + kBackupPrefix + kListFile;

        // Both are read: the newer of the two that parse is the list.
        sPair pair;
        readPair(list, listBackup, "The profile list '" + list + "'", pair);
        m_list_stamp = pair.stamp;
        if (pair.newer)
            loadHeaders(&pair.newer->doc);

        if (!pair.newer)
        {
            if (pair.either(PR_UNREADABLE))
            {
                // A list that can't be read is not lost: the players and their files stay as they
                // are for a start that can read it, and nothing is written in its place meanwhile.
                logError("The player list can't be read: '" + list + "' " + unreadPair(pair) +
                         ". What can't be read is left as it is, and this session's progress is not kept");
                playInMemory();
            }
            else
            {
                if (pair.either(PR_DAMAGED))
                    logMessage("Error: Neither the profile list '" + list + "' nor its backup '" + listBackup +
                               "' can be read: the list " + howItStands(pair.file.read, pair.file.what) +
                               ", the backup " + howItStands(pair.backup.read, pair.backup.what));
                // The players' files outlive their list: they are set aside, never deleted, and no new
                // player is given the ID of a file that stays (createProfile looks past them). A
                // folder that can't be listed may hold any of them: nothing there is touched.
                tStays listsLeft;
                String notListed;
                if (!setProfileFilesAside(&listsLeft, &notListed))
                {
                    logError("The profiles folder '" + dir + "' can't be listed (" + notListed +
                             "): nothing in it is set aside, and no player ID is given from it. What stands there "
                             "is left as it is, and this session's progress is not kept");
                    playInMemory();
                }
                else
                {
                    if (!keepDamagedListApart(listsLeft))
                        m_keeps_nothing = true;
                    createProfile();
                }
            }
        }
        else if (!m_profiles.count(m_name))
        {
            createProfile();
        }
        else
        {
            loadProperties();
        }

        // What the next start reads first must take this session's changes, or none is kept: a
        // change written only where that start does not look would be lost there in silence.
        if (!m_keeps_nothing)
        {
            const String stop = whatStopsKeeping();
            if (!stop.empty())
            {
                logError("This session's progress is not kept, as " + stop +
                         ": the game goes on, and the files the next start reads stay as they are");
                m_keeps_nothing = true;
            }
        }
        m_now_playing = true;
        m_headers_changed = true;
        saveHeaders();
        VRX_CATCH("void cProfile::load()")
    }

    void cProfile::loadProperties()
    {
        const String id = getProfileID();
        const String props = getProfilesDir() + id + ".xml";
        const String propsBackup = getProfilesDir() + id + "_b.xml";
        sPair pair;
        readPair(props, propsBackup, "The profile file '" + props + "'", pair);
        m_props_stamp = pair.stamp;
        const cXml* source = pair.newer ? &pair.newer->doc : nullptr;
        if (!source && pair.either(PR_UNREADABLE))
        {
            // His progress may come back once the file reads again: nothing of his is moved or
            // written over meanwhile, and he plays this session from the start.
            logError("The profile of the player \"" + m_name.asUTF8() + "\" can't be read: '" + props + "' " +
                     unreadPair(pair) +
                     ". What can't be read is left as it is; the player starts from the beginning, and this session's "
                     "progress is not kept");
            playInMemory();
            return;
        }
        if (!source && pair.either(PR_DAMAGED))
        {
            // A damaged file without a backup that reads is still the player's: it is set aside with
            // his other files, never written over, and he starts anew under a new ID.
            if (pair.backup.read == PR_ABSENT)
                logMessage("Error: The profile file '" + props + "' is damaged and its backup '" + propsBackup +
                           "' is missing");
            else
                logMessage("Error: It is impossible to load profile. Profile is damaged");
            setPlayerFilesAside(m_profiles.at(m_name));
            m_profiles.erase(m_name);
            createProfile();
            return;
        }
        if (!source)
            return;
        for (auto child = source->childrenBegin(); child != source->childrenEnd(); ++child)
        {
            const iXml* prop = child->second;
            setProperty(prop->getAttribute("Type"), prop->getAttribute("Name"), UTFString(prop->getAttribute("Val")).asWStr());
        }
    }

    void cProfile::playInMemory()
    {
        m_keeps_nothing = true;
        clearAllProps();
        m_profiles[m_name] = 0;
    }

    void cProfile::loadHeaders(iXml* xml_doc)
    {
        VRX_TRY
        parseCounter(xml_doc->getAttribute("NextID"), m_next_id);
        parseValue(m_now_playing, xml_doc->getAttribute("NowPlaying"));
        iXml* child = nullptr;
        for (UInt i = 0; xml_doc->getChildAt(i, child, nullptr); ++i)
        {
            const UTFString written(child->getAttribute("Name"));
            const UTFString name = withoutControls(written);
            if (name != written)
                logError("The profile list names a player with control characters: they are dropped from \"" +
                         name.asUTF8() + "\"");
            if (name.empty())
                continue;
            // An entry without an ID the game gives names no file: kept, it would be matched to
            // names that are no player's, and a delete would take them.
            const String idText = child->getAttribute("ID");
            const unsigned long long id = listedID(idText);
            if (id == 0)
            {
                logError("The profile list gives \"" + name.asUTF8() + "\" " +
                         (idText.empty() ? String("no ID") : "the ID \"" + idText + "\", which is no player's ID") +
                         ": the entry is dropped from the list, and no file is taken for it");
                continue;
            }
            m_profiles.emplace(name, static_cast<ULong>(id));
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
        if (!m_headers_changed || m_keeps_nothing)
            return;
        m_headers_changed = false;
        writeList();
        VRX_CATCH("void cProfile::saveHeaders()")
    }

    Bool cProfile::writeList()
    {
        const String list = getProfilesDir() + kListFile;
        const String backup = getProfilesDir() + kBackupPrefix + kListFile;
        Bool kept = false;
        if (!m_profiles.empty())
        {
            // The backup keeps the older list while the list itself cannot be written; while a link
            // or a pipe stands at the list's name, the backup is the list.
            const unsigned long long stamp = nextStamp(m_list_stamp);
            kept = writeKept(list, backup, withStamp(composeHeaders().asUTF8(), "Profiles", stamp));
            if (kept)
                m_list_stamp = stamp;
        }
        else
        {
            // A start that finds no list reads the backup: it goes first, and the list only after it.
            // A list that can't be read stays, and the next start reads the backup in its place.
            const Bool listFirst = firstRead(list, backup) == list;
            kept = removeProfileFile(backup) && (!listFirst || removeProfileFile(list));
        }
        if (!kept)
            keepNothingFromNow("the player list '" + firstRead(list, backup) + "' can't be saved");
        return kept;
    }

    Bool cProfile::lastPlayerKeepsProgress() { return g_last_player_kept; }

    void cProfile::keepNothingFromNow(const String& why)
    {
        m_keeps_nothing = true;
        g_last_player_kept = false;
        logError("This session's progress is not kept from now on, as " + why +
                 ": nothing more is written, and the files the next start reads stay as they are");
    }

    String cProfile::whatStopsKeeping() const
    {
        if (m_keeps_nothing)
            return "this session's progress is not kept";
        const String dir = getProfilesDir();
        struct sKept
        {
            String path, backup;
        };
        std::vector<sKept> kept;
        if (!m_profiles.empty())
            kept.push_back({dir + kListFile, dir + kBackupPrefix + kListFile});
        auto own = m_profiles.find(m_name);
        if (own != m_profiles.end() && own->second != 0)
            kept.push_back({dir + formatProfileID(own->second) + ".xml", dir + formatProfileID(own->second) + "_b.xml"});
        for (const sKept& file : kept)
        {
            const String first = firstRead(file.path, file.backup);
            const String stop = whatStopsSaving(first);
            if (!stop.empty())
                return "'" + first + "' can't be saved: " + stop;
        }
        return String();
    }

    void cProfile::save()
    {
        VRX_TRY
        // An object without a player, or whose player was deleted through it, has nothing to save.
        if (m_name.empty() || m_deleted || m_keeps_nothing)
            return;
        // Where the look already finds that a file the next start reads first can't be written,
        // nothing is: not even the list, beside a player's file that can't take his progress.
        const String stop = whatStopsKeeping();
        if (!stop.empty())
        {
            keepNothingFromNow(stop);
            return;
        }
        m_headers_changed = true;
        saveHeaders();
        saveAllProps();
        VRX_CATCH("cProfile::save")
    }

    void cProfile::saveAllProps()
    {
        VRX_TRY
        if (m_name.empty() || m_keeps_nothing)
            return;
        const String path = getProfilesDir() + getProfileID();
        const unsigned long long stamp = nextStamp(m_props_stamp);
        if (writeKept(path + ".xml", path + "_b.xml", withStamp(getPropsText().asUTF8(), "Props", stamp)))
            m_props_stamp = stamp;
        else
            keepNothingFromNow("the profile of the player \"" + m_name.asUTF8() + "\" can't be saved");
        VRX_CATCH("cProfile::saveAllProps")
    }

    void cProfile::createProfile()
    {
        VRX_TRY
        // No player is ever given an ID the list holds or a file of the folder is named by,
        // whatever the list's counter says: another player's files would become his.
        std::set<unsigned long long> held;
        String notListed;
        const Bool listed = fileIDs(getProfilesDir(), held, notListed);
        for (const auto& profile : m_profiles)
            held.insert(profile.second);
        const unsigned long long next = listed ? freeID(held, m_next_id) : 0;
        clearAllProps();
        if (!listed)
        {
            logError("The profiles folder '" + getProfilesDir() + "' can't be listed (" + notListed +
                     "): no ID is given to the new player \"" + m_name.asUTF8() +
                     "\", since it might be another player's. The game goes on, but this player's progress is not kept");
            m_keeps_nothing = true;
            m_profiles.emplace(m_name, 0);
            return;
        }
        if (next == 0)
        {
            // Every 32-bit ID is held: the player plays with a profile that lives in memory only,
            // under the ID 0 that no file of a player carries.
            logError("No ID is left for the new player \"" + m_name.asUTF8() + "\": every one, up to " +
                     std::to_string(kLastID) + ", is held by the list or a file in '" + getProfilesDir() +
                     "'. The game goes on, but this player's progress is not kept");
            m_keeps_nothing = true;
            m_profiles.emplace(m_name, 0);
            return;
        }
        m_profiles.emplace(m_name, static_cast<ULong>(next));
        // The counter never goes back: once past the last ID it stays there, and the list never
        // counts from 0 again.
        m_next_id = std::max(m_next_id, next + 1);
        m_headers_changed = true;
        VRX_CATCH("void cProfile::createProfile()")
    }

    Bool cProfile::deleteProfile(const UTFString& name)
    {
        VRX_TRY
        auto found = m_profiles.find(name);
        // A list that is not written would bring the name back at the next start.
        if (found == m_profiles.end() || m_keeps_nothing)
            return false;
        const ULong found_id = found->second;
        const tProfiles before = m_profiles;
        const UTFString current = m_name;
        m_profiles.erase(found);
        m_name = m_profiles.empty() ? UTFString() : m_profiles.begin()->first;
        // His files go only once the list the next start reads no longer names him: a delete is
        // whole or not at all.
        m_headers_changed = false;
        if (!writeList())
        {
            m_profiles = before;
            m_name = current;
            return false;
        }
        m_deleted = true;

        // His files go only once no name left in the list holds his ID.
        for (const auto& profile : m_profiles)
        {
            if (profile.second == found_id)
                return true;
        }
        // Nor while a list that a later start may read still names him: a list file that can't be
        // read, or one the write did not reach. A start that read it would find him without files.
        const String dir = getProfilesDir();
        const String naming = listNaming(dir, found_id);
        if (!naming.empty())
        {
            logError("The files of the player \"" + name.asUTF8() + "\" stay, as " + naming);
            return true;
        }
        for (const String& file : playerFileNames(found_id))
            removeProfileFile(dir + file);
        return true;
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
        sPairFile list;
        sPairFile backup;
        readPairFile(dir + kListFile, list);
        readPairFile(dir + kBackupPrefix + kListFile, backup);
        // The newer one first; the other where it names nobody.
        const sPairFile* newer = newerOf(list, backup);
        const sPairFile* older = newer == &list ? &backup : &list;
        UTFString user;
        for (const sPairFile* file : {newer, older})
        {
            if (user.empty() && file && file->read == PR_GOOD)
                user = UTFString(file->doc.getAttribute("CurrentUser"));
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

    namespace
    {
        // Moves the named files of the profiles folder into a new set-aside folder; answers the
        // folder ("" when none could be made) and how many files went, and gives each file that
        // stays with the reason (the system's error text, a name taken, no folder left).
        UInt moveAside(const String& dir, const std::vector<String>& names, String& aside, cProfile::tStays& stayed)
        {
            String reason;
            aside = newAsideFolder(dir, reason);
            UInt moved = 0;
            for (const String& name : names)
            {
                // A file that can't be read is not known to be a player's lost file: it stays.
                const String what = unreadableFileAt(dir + name);
                String why = what.empty() ? reason : "it is " + what + ", which is left as it is";
                if (what.empty() && !aside.empty() && renameNoReplace(dir + name, aside + name, why))
                    ++moved;
                else
                    stayed[name] = why;
            }
            if (!aside.empty() && moved == 0)
                rmdir(aside.c_str());
            return moved;
        }

        void logStays(const String& path, const String& why)
        {
            logMessage("Error: The profile file '" + path + "' can't be set aside (" + why + "): it stays where it is");
        }

    }

    Bool cProfile::setProfileFilesAside(tStays* listsLeft, String* notListed)
    {
        const String dir = getProfilesDir();
        StringVector listed;
        String why;
        if (!folderNames(dir, listed, why))
        {
            if (notListed)
                *notListed = why;
            else
                logMessage("Error: The profiles folder '" + dir + "' can't be listed (" + why + "): nothing in it is set aside");
            return false;
        }
        std::vector<String> names;
        for (const String& name : listed)
        {
            if (isProfileFile(name))
                names.push_back(name);
        }
        tStays stayed;
        if (!names.empty())
        {
            String aside;
            const UInt moved = moveAside(dir, names, aside, stayed);
            if (moved > 0)
                logMessage("Error: The player list is lost: the players' " + std::to_string(moved) +
                           " files are set aside in '" + aside + "', and the list starts anew");
        }
        for (const auto& stays : stayed)
        {
            if (listsLeft && isListFile(stays.first))
                (*listsLeft)[stays.first] = stays.second;
            else
                logStays(dir + stays.first, stays.second);
        }
        return true;
    }

    void cProfile::setPlayerFilesAside(ULong id)
    {
        const String dir = getProfilesDir();
        std::vector<String> names;
        // His files in the game's own forms only, as a deletion takes them.
        for (const String& name : playerFileNames(id))
        {
            if (!nothingAt(dir + name))
                names.push_back(name);
        }
        if (names.empty())
            return;
        String aside;
        tStays stayed;
        const UInt moved = moveAside(dir, names, aside, stayed);
        if (moved > 0)
            logMessage("Error: The files of the player \"" + m_name.asUTF8() + "\" (" + std::to_string(moved) +
                       ", the ID " + formatProfileID(id) + ") are set aside in '" + aside + "', and the player starts anew");
        for (const auto& stays : stayed)
            logStays(dir + stays.first, stays.second);
    }

    Bool cProfile::keepDamagedListApart(const tStays& whyNotAside)
    {
        const String dir = getProfilesDir();
        Bool apart = true;
        for (const String& name : {String(kListFile), String(kBackupPrefix) + kListFile})
        {
            const String path = dir + name;
            if (nothingAt(path))
                continue;
            const auto why = whyNotAside.find(name);
            const String notAside = why == whyNotAside.end() ? String() : " can't be set aside (" + why->second + ") and";
            // In the profiles folder itself, under a name no start reads: "profiles.xml.damaged-1".
            // A name that is taken, by an older damaged list above all, is never written over.
            String refused;
            const String kept = keepDamagedApart(path, refused);
            if (!kept.empty())
            {
                logMessage("Error: The damaged profile list '" + path + "'" + notAside + " is kept as '" + kept + "'");
                continue;
            }
            logError("The damaged profile list '" + path + "'" + notAside + " can't be kept apart (" + refused +
                     "): it is left as it is, no new list is written over it, and the game goes on without "
                     "keeping the players' progress");
            apart = false;
        }
        return apart;
    }
}
