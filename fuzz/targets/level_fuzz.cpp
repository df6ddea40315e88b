// A level file as the level reads it: every cell and unit element against a registry of unit types
// with ladders of every length, and the road shape of each road cell among the cells read; its
// initial resources, its results, and its goals, which every kind of report then reaches and whose
// save records must read back.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "GameConfig.h"
#include "Game.h"
#include "GameGoals.h"
#include "GameResources.h"
#include "LevelFile.h"
#include "LevelGeometry.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace
{
    // The caller owns the returned document. The load's result is not checked, so input that does
    // not parse still gives a document, and the lookups below simply find what it holds.
    vrx::cXml* parse(const std::string& text)
    {
        vrx::cXml* document = new vrx::cXml();
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream("level.xml", const_cast<char*>(text.data()), text.size()));
        document->load(stream, TIXML_ENCODING_UTF8);
        return document;
    }
}

VRX_FUZZ_TARGET(level)
{
    vrx::fuzz::makeGameConfig();
    cUnitsConfig registry(vrx::fuzz::levelUnitTypes());
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<vrx::cXml> root(parse(text));
    const vrx::String file = "Levels/n1.xml";

    // Keyed by cell key, so a road cell read twice at one key keeps the later position.
    std::map<vrx::Int, vrx::Vector2> roads;
    vrx::iXml* cells = nullptr;
    if (root->getChild("Cells", cells) && cells)
    {
        vrx::iXml* element = nullptr;
        // Elements are numbered from 1 for the reader, and the walk stops at the first child that
        // cannot be fetched.
        for (vrx::UInt i = 0; i < cells->getChildrenCount() && cells->getChildAt(i, element, nullptr); ++i)
        {
            sLevelCell cell;
            if (readLevelCell(element, file, i + 1, cell) && cell.type->m_name == "RoadCell")
                roads[cell.key] = cell.pos;
        }
    }
    const cGameConfig::tRoadTypes& table = cGameConfig::getSingleton().m_road_types;
    for (const auto& road : roads)
    {
        // A neighbour counts only if its position gives a key and that key belongs to a road cell
        // read above.
        const vrx::UInt mask = roadNeighbourMask(road.second, [&](const vrx::Vector2& at) {
            vrx::Int key = 0;
            return cellKey(at, key) && roads.count(key) != 0;
        });
        // Only the lookup is exercised: a mask with no entry in the configuration's road table is
        // not an error here.
        table.count(mask);
    }
    vrx::iXml* resources = nullptr;
    if (root->getChild("InitialResources", resources) && resources)
    {
        cGameResources stock;
        stock.loadXML(resources, file);
    }
    sLevelResults results;
    results.loadXML(root.get());

    cGameGoals goals;
    goals.loadXML(root.get(), file);
    // Each goal type from GOAL_MONEY through GOAL_WORKERS gets an empty unit with an amount of 3,
    // then a single-parameter update of 1000.
    for (vrx::Int type = GOAL_MONEY; type <= GOAL_WORKERS; ++type)
    {
        goals.update(static_cast<eGoalType>(type), cUnitPtr(), 3);
        goals.updateOneParamGoal(1000, static_cast<eGoalType>(type));
    }
    for (const sGoal& goal : goals.m_goals)
        convertGoalParam(goal.m_number, true);
    // The size is 64 bytes plus 64 per goal. The rewind below lets the load read the record from
    // its start.
    Ogre::MemoryDataStream saved(64 + 64 * goals.m_goals.size(), true);
    goals.save(saved);
    saved.seek(0);
    cGameGoals again;
    // The second goals are read from the same document first, so the saved record must match them;
    // a failed load aborts, and the fuzzer counts that as a crash.
    again.loadXML(root.get(), file);
    if (!again.load(saved))
        std::abort();

    vrx::iXml* units = nullptr;
    if (root->getChild("Units", units) && units)
    {
        vrx::iXml* element = nullptr;
        for (vrx::UInt i = 0; i < units->getChildrenCount() && units->getChildAt(i, element, nullptr); ++i)
        {
            sLevelUnit unit;
            readLevelUnit(element, file, i + 1, unit);
        }
    }
}
