// The level save's file, its header, its check, and the level object's writer and readers of it.
#include "LevelSave.h"
#include "Controllers/GameController.h"
#include "Game.h"
#include "GameGoals.h"
#include "GameResources.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "vrxCallStack.h"
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxPlatform.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <OgreDataStream.h>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <vector>

using vrx::Bool;
using vrx::Float;
using vrx::Int;
using vrx::String;

namespace
{
    // The shortest unit record: every field, an empty id and a bundle without items. The unit
    // count is held against the bytes that are left by it, before anything is kept per unit.
    const size_t kSmallestUnitRecord = 71;
    const Int kMostInt = 0x7fffffff;

    void writeLevelInfo(Ogre::DataStream& saver, const sLevelInfo& info)
    {
        writeValue<Bool>(saver, info.m_continue);
        // Zeros: nothing left over in memory reaches the file.
        const unsigned char padding[3] = {0, 0, 0};
        saver.write(padding, sizeof(padding));
        writeValue<Int>(saver, info.m_district);
        writeValue<Int>(saver, info.m_level);
        writeValue<Int>(saver, info.m_reputation);
        writeValue<Int>(saver, info.m_max_reputation);
        writeValue<Float>(saver, info.m_traffic_delay.x);
        writeValue<Float>(saver, info.m_traffic_delay.y);
        writeValue<Int>(saver, info.m_last_level);
    }

    Bool readLevelInfo(cRecordReader& reader, sLevelInfo& info)
    {
        info = sLevelInfo();
        // The padding is not read into anything.
        return reader.read(info.m_continue, "continue flag") && reader.skipBytes(3, "padding") &&
               reader.readInRange(info.m_district, 0, kMostInt, "district") &&
               reader.readInRange(info.m_level, 1, kMostInt, "level") && reader.read(info.m_reputation, "reputation") &&
               reader.read(info.m_max_reputation, "district's most reputation") &&
               reader.readAtLeast(info.m_traffic_delay.x, 0.0f, false, "shortest traffic delay") &&
               reader.readAtLeast(info.m_traffic_delay.y, 0.0f, false, "longest traffic delay") &&
               reader.readInRange(info.m_last_level, 0, kMostInt, "last level");
    }

    Bool readHeader(cRecordReader& reader, sLevelSaveHeader& header)
    {
        return reader.readInRange(header.level_num, 1, kMostInt, "level number") &&
               reader.readInRange(header.district_num, 0, kMostInt, "district number") &&
               readLevelInfo(reader, header.info) &&
               reader.readAtLeast(header.level_time, 0.0f, false, "level time") &&
               reader.read(header.rent_timer, "rent countdown") && reader.read(header.damage_timer, "damage countdown") &&
               reader.read(header.garbage_timer, "garbage countdown") && reader.read(header.men_count, "workers") &&
               reader.read(header.destroy_done, "demolition flag") &&
               reader.read(header.power_shortage, "power shortage flag");
    }

    // The goals of the level file of the level, or -1 (logged) when the level itself would refuse
    // to play the file.
    Int goalCountOfLevel(Int level, cRecordReader& reader)
    {
        const String file = "Levels/n" + std::to_string(level) + ".xml";
        String fault = "cannot be read";
        try
        {
            if (vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr())
            {
                const vrx::XmlResourcePtr xml = resources->getXml(file);
                fault = levelFileFault(xml.get());
                if (fault.empty())
                    return levelGoalCount(xml->getXml());
            }
        }
        catch (...)
        {
        }
        vrx::logError("Save " + reader.stream().getName() + ": level " + std::to_string(level) + ": " + file + ": " +
                      fault + "; the save is kept as it is, for when the file is mended");
        return -1;
    }

    // No unit holds itself, round about or directly: every holder chain ends.
    Bool holdersEnd(const std::vector<Int>& holders, cRecordReader& reader)
    {
        enum eMark
        {
            UNSEEN,
            ON_PATH,
            ENDS
        };
        std::vector<eMark> marks(holders.size(), UNSEEN);
        for (size_t start = 0; start < holders.size(); ++start)
        {
            std::vector<size_t> path;
            Int at = static_cast<Int>(start);
            while (at != -1 && marks[static_cast<size_t>(at)] == UNSEEN)
            {
                marks[static_cast<size_t>(at)] = ON_PATH;
                path.push_back(static_cast<size_t>(at));
                at = holders[static_cast<size_t>(at)];
            }
            if (at != -1 && marks[static_cast<size_t>(at)] == ON_PATH)
                return reader.fail("holder index", "unit " + std::to_string(at) + " is inside itself");
            for (size_t k : path)
                marks[k] = ENDS;
        }
        return true;
    }

    // Keeps a refused save aside, where no level reads it and the player may still find it:
    // "<ID>.save.bad", or the first of "<ID>.save.bad-2", "-3", ... that nothing holds, never over an
    // earlier kept copy. A save that can't be moved is left alone for the session: no new save is
    // written over it.
    void putAside(const String& path)
    {
        String reason;
        const String aside = vrx::keepApart(
            path, [&path](vrx::UInt n) { return vrx::keptCopyName(path + ".bad", n); }, reason);
        if (!aside.empty())
        {
            vrx::logError("Save " + path + " is refused and kept as " + aside);
            return;
        }
        vrx::leaveAlone(path, "a refused save that can't be kept apart (" + reason + ")");
        vrx::logError("Save " + path + " is refused and can't be kept apart (" + reason +
                      "): it is left as it is, and no level is saved over it");
    }

    // Replaces the file with the bytes: a temporary beside it, synced, renamed over it. A failure
    // leaves the old file and is logged; it is answered, empty when the file was written.
    String writeSaveFile(const String& path, const std::string& bytes)
    {
        try
        {
            if (vrx::iFileManager* files = vrx::iFileManager::getSingletonPtr())
            {
                const size_t slash = path.rfind('/');
                if (slash != String::npos)
                    files->createDirectories(path.substr(0, slash + 1));
            }
        }
        catch (...)
        {
            // The write below says what is wrong with the folder.
        }
        // Only the player's own save is replaced: whatever else stands at its name is his. The exit
        // question asks the same look before it promises the street.
        const String stop = vrx::whatStopsSaving(path);
        String failure = stop.empty() ? String() : "'" + path + "' can't be saved: " + stop;
        String unsynced;
        if (failure.empty())
            failure = vrx::replaceFile(path, bytes, &unsynced);
        if (!failure.empty())
        {
            vrx::logError("The level is not saved: " + failure);
            return failure;
        }
        if (!unsynced.empty())
            vrx::logMessage(unsynced);
        return failure;
    }
}

Int levelGoalCount(vrx::iXml* level_root)
{
    vrx::iXml* goals = nullptr;
    if (!level_root || !level_root->getChild("Goals", goals) || !goals)
        return 0;
    return static_cast<Int>(goals->getChildrenCount());
}

String levelFileFault(const vrx::cXmlResource* file)
{
    if (!file || !file->isParsed() || !file->getXml())
        return "the level file is empty or not XML";
    // No goals would count as all goals done: the level would be won at its first frame.
    if (levelGoalCount(file->getXml()) == 0)
        return "the level file has no goals";
    return String();
}

String getBinarySaveName()
{
    vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    assert(profile && "the save is named by the current profile");
    // The folder as it is on disk: its name is not lower-cased, or a case-sensitive file system
    // would put the save where no profile is.
    return vrx::cProfile::getProfilesDir() + profile->getProfileID() + ".save";
}

cGame* levelInPlay()
{
    cGame* game = cGame::getSingletonPtr();
    return game && game->m_game_state == PLAYING ? game : nullptr;
}

String whatStopsTheLevelSave()
{
    VRX_TRY
    const vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    if (!profile)
        return "there is no player";
    if (!profile->keepsProgress())
        return "the player's progress is not kept";
    // A save that was made and failed (a full disk) tells what no look can.
    if (const cGame* game = levelInPlay(); game && !game->m_save_failure.empty())
        return game->m_save_failure;
    const String path = getBinarySaveName();
    const String stop = vrx::whatStopsSaving(path);
    return stop.empty() ? stop : "'" + path + "' can't be saved: " + stop;
    VRX_CATCH("String whatStopsTheLevelSave()")
}

Bool hasBinarySave()
{
    VRX_TRY
    sLevelInfo info;
    return getBinarySaveInfo(info);
    VRX_CATCH("Bool hasBinarySave()")
}

Bool getBinarySaveInfo(sLevelInfo& info)
{
    VRX_TRY
    // A player held in memory only continues nothing of what lies on disk.
    if (!vrx::cProfile::getSingletonPtr() || !vrx::cProfile::getSingleton().keepsProgress())
        return false;
    const String path = getBinarySaveName();
    if (vrx::nothingAt(path))
        return false;
    // The registry numbers the units' types, as when a level is built.
    if (!cUnitsConfig::getSingletonPtr())
        new cUnitsConfig();
    std::string bytes;
    sLevelSaveHeader header;
    if (!readCheckedLevelSave(path, -1, -1, -1, bytes, header))
        return false;
    info = header.info;
    info.clearPadding();
    info.m_continue = true;
    return true;
    VRX_CATCH("Bool getBinarySaveInfo(sLevelInfo& info)")
}

void deleteBinarySave()
{
    VRX_TRY
    // A player held in memory only writes nothing, and removes nothing either.
    if (!vrx::cProfile::getSingletonPtr() || !vrx::cProfile::getSingleton().keepsProgress())
        return;
    const String path = getBinarySaveName();
    String why;
    if (!vrx::removeUserFile(path, why))
        vrx::logError("Save " + path + " " + why);
    VRX_CATCH("void deleteBinarySave()")
}

Bool checkLevelSave(const std::string& bytes, const String& name, Int level_num, Int district_num, Int goal_count,
                    sLevelSaveHeader& header, Bool* level_unreadable)
{
    VRX_TRY
    Ogre::MemoryDataStream stream(name, const_cast<char*>(bytes.data()), bytes.size(), false, true);
    cRecordReader reader(stream, "header");
    if (bytes.size() > LEVEL_SAVE_MOST_BYTES)
        return reader.fail("size", std::to_string(bytes.size()) + " bytes is more than a save holds");
    sLevelSaveHeader read;
    if (!readHeader(reader, read))
        return false;
    if (read.info.m_level != read.level_num || read.info.m_district != read.district_num)
        return reader.fail("level", "the level record names level " + std::to_string(read.info.m_level) +
                                        " of district " + std::to_string(read.info.m_district) + ", not the save's");
    if ((level_num >= 0 && read.level_num != level_num) || (district_num >= 0 && read.district_num != district_num))
        return reader.fail("level number", "the save is of level " + std::to_string(read.level_num) + " of district " +
                                               std::to_string(read.district_num) + ", not of level " +
                                               std::to_string(level_num) + " of district " +
                                               std::to_string(district_num));
    if (goal_count < 0)
        goal_count = goalCountOfLevel(read.level_num, reader);
    if (goal_count < 0)
    {
        if (level_unreadable)
            *level_unreadable = true;
        return false;
    }

    cGameResources stock;
    if (!stock.load(stream))
        return false;
    // The level's stock is the one bundle that reports its changes.
    reader.setRecord("resources");
    if (!stock.notifies())
        return reader.fail("notify flag", "the player's stock does not report its changes");

    cGameGoals goals;
    goals.m_goals.resize(static_cast<size_t>(goal_count));
    if (!goals.load(stream))
        return false;

    reader.setRecord("units");
    const size_t left = bytes.size() - stream.tell();
    Int unit_count = 0;
    if (!reader.readInRange(unit_count, 0, static_cast<Int>(std::min<size_t>(left / kSmallestUnitRecord, kMostInt)),
                            "count"))
        return false;
    std::vector<Int> holders(static_cast<size_t>(unit_count), -1);
    for (Int k = 0; k < unit_count; ++k)
        if (!cUnit::checkUnit(stream, unit_count, &holders[static_cast<size_t>(k)]))
            return false;
    if (!holdersEnd(holders, reader))
        return false;

    if (!GameController::check(stream, unit_count))
        return false;
    reader.setRecord("end");
    if (stream.tell() != bytes.size())
        return reader.fail("length", std::to_string(bytes.size() - stream.tell()) + " bytes after the last action");
    header = read;
    return true;
    VRX_CATCH("Bool checkLevelSave(const std::string& bytes, const String& name, Int level_num, Int district_num, "
              "Int goal_count, sLevelSaveHeader& header, Bool* level_unreadable)")
}

Bool readCheckedLevelSave(const String& path, Int level_num, Int district_num, Int goal_count, std::string& bytes,
                          sLevelSaveHeader& header)
{
    VRX_TRY
    vrx::sUserFile file = vrx::readUserFile(path, LEVEL_SAVE_MOST_BYTES);
    if (file.state == vrx::UF_ABSENT)
        return false;
    if (file.state == vrx::UF_UNREADABLE)
    {
        vrx::logError("Save " + path + " can't be read: it is " + file.what + ", which is left as it is");
        return false;
    }
    if (file.size > LEVEL_SAVE_MOST_BYTES)
    {
        vrx::logError("Save " + path + ": header size: " + std::to_string(file.size) +
                      " bytes is more than a save holds (at byte 0)");
        putAside(path);
        return false;
    }
    std::string& read = file.bytes;
    Bool level_unreadable = false;
    if (!checkLevelSave(read, path, level_num, district_num, goal_count, header, &level_unreadable))
    {
        // A save is refused for its own faults only.
        if (!level_unreadable)
            putAside(path);
        return false;
    }
    bytes.swap(read);
    return true;
    VRX_CATCH("Bool readCheckedLevelSave(const String& path, Int level_num, Int district_num, Int goal_count, "
              "std::string& bytes, sLevelSaveHeader& header)")
}

String cGame::playedText() const
{
    return "at " + std::to_string(toWholeNumber(m_level_time)) + " s of play with " +
           std::to_string(m_resources.getItemValue(RESOURCE_MONEY)) + " money and " + std::to_string(m_units.size()) +
           " units";
}

Bool cGame::save()
{
    VRX_TRY
    m_save_failure.clear();
    if (!vrx::cProfile::getSingletonPtr())
    {
        m_save_failure = "no player profile";
        vrx::logError(m_level_file_name + ": no player profile; the level is not saved");
        return false;
    }
    if (!vrx::cProfile::getSingleton().keepsProgress())
    {
        m_save_failure = "the player's progress is not kept";
        vrx::logError(m_level_file_name + ": the player's progress is not kept; the level is not saved");
        return false;
    }
    const String path = getBinarySaveName();
    cSaveWriter saver(path);
    writeValue<Int>(saver, m_level_num);
    writeValue<Int>(saver, m_district_num);
    writeLevelInfo(saver, m_level_info);
    writeValue<Float>(saver, m_level_time);
    writeValue<Float>(saver, m_rent_timer);
    writeValue<Float>(saver, m_damage_timer);
    writeValue<Float>(saver, m_garbage_timer);
    writeValue<Int>(saver, m_men_count);
    writeValue<Bool>(saver, m_destroy_done);
    writeValue<Bool>(saver, m_power_shortage);
    m_resources.save(saver);
    m_goals.save(saver);
    // Units are written as their places in the unit list.
    tUnitsIDs unitsIDs;
    for (const cUnitPtr& unit : m_units)
        unitsIDs.emplace(unit, static_cast<Int>(unitsIDs.size()));
    writeValue<Int>(saver, static_cast<Int>(m_units.size()));
    for (const cUnitPtr& unit : m_units)
        cUnit::saveUnit(saver, unit, unitsIDs);
    m_game_controller.save(saver, unitsIDs);
    m_save_failure = writeSaveFile(path, saver.bytes());
    if (!m_save_failure.empty())
        return false;
    m_holds_save = true;
    vrx::logMessage(m_level_file_name + ": saved " + playedText());
    return true;
    VRX_CATCH("Bool cGame::save()")
}

void cGame::load()
{
    VRX_TRY
    m_save_stream.reset();
    m_continued = false;
    m_level_info.m_continue = false;
    if (!vrx::cProfile::getSingletonPtr())
    {
        vrx::logError(m_level_file_name + ": no player profile to continue the level of; it starts fresh");
        return;
    }
    // A player whose progress is not kept continues nothing of what lies on disk, and a damaged
    // save there is not his to set aside now.
    if (!vrx::cProfile::getSingleton().keepsProgress())
    {
        vrx::logError(m_level_file_name + ": the player's progress is not kept; the level starts fresh");
        return;
    }
    const String path = getBinarySaveName();
    std::string bytes;
    sLevelSaveHeader header;
    if (!readCheckedLevelSave(path, m_level_num, m_district_num, levelGoalCount(m_level_xml), bytes, header))
    {
        vrx::logError(m_level_file_name + ": no save " + path + " continues level " + std::to_string(m_level_num) +
                      "; it starts fresh");
        return;
    }
    m_level_num = header.level_num;
    m_district_num = header.district_num;
    m_level_info = header.info;
    m_level_info.clearPadding();
    m_level_info.m_continue = true;
    m_level_time = header.level_time;
    m_rent_timer = header.rent_timer;
    m_damage_timer = header.damage_timer;
    m_garbage_timer = header.garbage_timer;
    m_men_count = header.men_count;
    m_destroy_done = header.destroy_done;
    m_power_shortage = header.power_shortage;
    // The blocks after the header are read by the loading steps, from a copy of the checked bytes.
    Ogre::MemoryDataStream* stream = new Ogre::MemoryDataStream(path, bytes.size());
    m_save_stream.reset(stream);
    std::memcpy(stream->getPtr(), bytes.data(), bytes.size());
    stream->seek(LEVEL_SAVE_HEADER_SIZE);
    m_continued = true;
    m_holds_save = true;
    VRX_CATCH("void cGame::load()")
}

Bool cGame::loadUnitsBin()
{
    VRX_TRY
    if (m_unit_index >= m_saved_unit_count)
        return true;
    cUnitPtr unit;
    Int holder = cUnit::loadUnit(*m_save_stream, unit);
    // The whole save passed its check: a record refused here would be a fault of the reader. The
    // unit is left out and nothing holds it.
    if (holder == cUnit::UNIT_REFUSED || holder < -1 || holder >= m_saved_unit_count)
        holder = -1;
    m_saved_units.push_back(unit);
    m_saved_holders.push_back(holder);
    ++m_unit_index;
    return m_unit_index >= m_saved_unit_count;
    VRX_CATCH("Bool cGame::loadUnitsBin()")
}

void cGame::linkSavedHolders()
{
    VRX_TRY
    for (size_t i = 0; i < m_saved_holders.size(); ++i)
    {
        const Int h = m_saved_holders[i];
        if (h < 0 || static_cast<size_t>(h) >= m_saved_units.size() || static_cast<size_t>(h) == i)
            continue;
        if (m_saved_units[static_cast<size_t>(h)] && m_saved_units[i])
            m_saved_units[static_cast<size_t>(h)]->addInsideUnits(m_saved_units[i]);
    }
    VRX_CATCH("void cGame::linkSavedHolders()")
}

void cGame::loadSavedActions()
{
    VRX_TRY
    if (!m_game_controller.load(*m_save_stream, m_saved_units))
    {
        // What only the built units could tell refused the actions: no unit stays held by one.
        vrx::logError(m_level_file_name + ": the saved actions are not read back; their units are let go");
        for (const cUnitPtr& unit : m_saved_units)
            if (unit && unit->isLocked())
                unit->m_lock = 0;
    }
    m_save_stream.reset();
    m_saved_units.clear();
    m_saved_holders.clear();
    vrx::logMessage(m_level_file_name + ": continued from its save " + playedText());
    VRX_CATCH("void cGame::loadSavedActions()")
}
