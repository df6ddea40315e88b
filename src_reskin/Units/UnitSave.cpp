// A unit's record in the level save, and its reading: the record is parsed and every value checked
// against the unit types and the game's ranges before the unit is built.
#include "Game.h"
#include "GameConstants.h"
#include "LevelGeometry.h"
#include "SaveRecord.h"
#include "Unit.h"
#include "UnitType.h"
#include "UnitsConfig.h"
#include "Controllers/ActionItem.h"
#include "UI/SpecialProgress.h"
#include "vrxCallStack.h"

#include <OgreDataStream.h>

namespace
{
    // Far beyond any level's grid, near enough that cell keys stay whole numbers.
    const vrx::Float MAX_CELL = 10000.0f;
    // The longest id that readRecord accepts for a unit.
    const vrx::UInt MAX_ID_LENGTH = 1024;

    // The whole record is read into this struct before any unit is built, so a refused record
    // leaves no half-made unit. The defaults are the same as cUnit's.
    struct sUnitRecord
    {
        cUnitTypePtr type;
        vrx::Vector2 cell;
        vrx::String id;
        vrx::Int upgrade = 0;
        vrx::Int power_level = -1;
        vrx::Int eco_level = -1;
        vrx::Bool player = false;
        vrx::Bool damaged = false;
        vrx::Bool powered = true;
        vrx::Bool hdwd = false;
        vrx::Int sell_state = NOT_FOR_SELL;
        vrx::Int holder = -1;
        vrx::Int lock = 0;
        vrx::Bool force_rent = false;
        vrx::Bool dimmed = false;
        vrx::Int state = US_IDLE;
        cGameResources resources;
    };

    vrx::Bool readCell(cRecordReader& reader, vrx::Float& value, const char* field)
    {
        if (!reader.read(value, field))
            return false;
        // Example: a cell x of 12000 is refused, and so is -10001.
        if (value < -MAX_CELL || value > MAX_CELL)
            return reader.fail(field, std::to_string(value) + " is off any grid");
        return true;
    }

    vrx::Bool readLock(cRecordReader& reader, vrx::Int& lock)
    {
        if (!reader.read(lock, "lock"))
            return false;
        // Only "free" (0) and the kinds of action that hold a unit are accepted, so a loaded lock
        // always names a real action.
        switch (lock)
        {
        case 0:
        case DestroyActionItemType:
        case BuildActionItemType:
        case UpgradeActionItemType:
        case GiveFeatureActionType:
        case RepairActionItemType:
        case SellUnitActionType:
            return true;
        default:
            return reader.fail("lock", "no action that holds a unit has kind " + std::to_string(lock));
        }
    }

    // The fields must be read in exactly the order that saveUnit writes them; one field out of
    // place shifts every later value.
    vrx::Bool readRecord(cRecordReader& reader, sUnitRecord& r)
    {
        const cUnitsConfig* registry = cUnitsConfig::getSingletonPtr();
        vrx::Int type_id = 0;
        if (!reader.read(type_id, "type id"))
            return false;
        // Without a registry no type can be found, so the record is refused rather than read
        // against nothing.
        r.type = registry ? registry->unitType(type_id) : cUnitTypePtr();
        if (!r.type)
            return reader.fail("type id", "no unit type has number " + std::to_string(type_id));
        const cUnitType& type = *r.type;
        vrx::Int road_type = 0;
        vrx::Vector2 road_dir;
        vrx::Int status_icon = 0;
        // The ranges come from the record's type. Example: a type with 3 upgrades accepts upgrade
        // levels 0 to 2, and a feature level of -1 means none. The road type, road direction and
        // status icon are read and checked, but the built unit does not take them.
        if (!readCell(reader, r.cell.x, "cell x") || !readCell(reader, r.cell.y, "cell y") ||
            !reader.readString(r.id, MAX_ID_LENGTH, "id") ||
            !reader.readInRange(r.upgrade, 0, static_cast<vrx::Int>(type.m_upgrades.size()) - 1, "upgrade level") ||
            !reader.readInRange(r.power_level, -1, static_cast<vrx::Int>(type.m_power_features.size()) - 1,
                                "power feature level") ||
            !reader.readInRange(r.eco_level, -1, static_cast<vrx::Int>(type.m_eco_features.size()) - 1,
                                "eco feature level") ||
            !reader.read(r.player, "player flag") || !reader.read(r.damaged, "damaged flag") ||
            !reader.read(r.powered, "powered flag") || !reader.read(r.hdwd, "HDWD flag") ||
            !reader.read(road_type, "road type") || !reader.read(road_dir.x, "road direction x") ||
            !reader.read(road_dir.y, "road direction y") ||
            !reader.readInRange(r.sell_state, NOT_FOR_SELL, FOR_SELL, "sell state") ||
            !reader.readInRange(r.holder, -1, 0x7fffffff, "holder index") || !readLock(reader, r.lock) ||
            !reader.read(r.force_rent, "force-rent flag") || !reader.read(r.dimmed, "dimmed flag") ||
            !reader.readInRange(status_icon, STATUS_NONE, STATUS_NO_ECO, "status icon") ||
            !reader.readInRange(r.state, US_HIDDEN, US_COUNT - 1, "state"))
            return false;
        // The resources come last, straight from the stream, in the format their own load reads.
        if (!r.resources.load(reader.stream()))
            return reader.fail("resources", "not a resource record");
        return true;
    }
}

// The write order here must match readRecord field for field. The holder is stored as its index in
// unitsIDs, not as a pointer.
void cUnit::saveUnit(Ogre::DataStream& saver, cUnitPtr unit, const tUnitsIDs& unitsIDs)
{
    VRX_TRY
    writeValue<vrx::Int>(saver, unit->m_type_id);
    writeValue<vrx::Float>(saver, unit->m_cell_pos.x);
    writeValue<vrx::Float>(saver, unit->m_cell_pos.y);
    saveString(saver, unit->m_id);
    writeValue<vrx::Int>(saver, unit->m_upgrade_level);
    writeValue<vrx::Int>(saver, unit->m_power_up_level);
    writeValue<vrx::Int>(saver, unit->m_eco_up_level);
    writeValue<vrx::Bool>(saver, unit->m_is_player);
    writeValue<vrx::Bool>(saver, unit->m_is_damaged);
    writeValue<vrx::Bool>(saver, unit->m_is_power_on);
    writeValue<vrx::Bool>(saver, unit->m_hdwd);
    writeValue<vrx::Int>(saver, unit->m_road_type);
    writeValue<vrx::Float>(saver, unit->m_road_dir.x);
    writeValue<vrx::Float>(saver, unit->m_road_dir.y);
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(unit->m_sell_state));
    writeValue<vrx::Int>(saver, findUnitID(unitsIDs, unit->getHolder()));
    writeValue<vrx::Int>(saver, unit->m_lock);
    writeValue<vrx::Bool>(saver, unit->getForceRent());
    writeValue<vrx::Bool>(saver, unit->getDimmedFlag());
    writeValue<vrx::Int>(saver, unit->getStatusIcon());
    writeValue<vrx::Int>(saver, unit->m_state);
    unit->m_resources.save(saver);
    VRX_CATCH("void cUnit::saveUnit(DataStream& saver, cUnitPtr unit, const tUnitsIDs& unitsIDs)")
}

vrx::Bool cUnit::checkUnit(Ogre::DataStream& loader, vrx::Int unit_count, vrx::Int* holder)
{
    VRX_TRY
    cRecordReader reader(loader, "unit");
    sUnitRecord r;
    if (!readRecord(reader, r))
        return false;
    // A holder of -1 passes; any index at or past unit_count could not be matched to a unit in the
    // same save.
    if (r.holder >= unit_count)
        return reader.fail("holder index", std::to_string(r.holder) + " of " + std::to_string(unit_count) + " units");
    if (holder)
        *holder = r.holder;
    return true;
    VRX_CATCH("Bool cUnit::checkUnit(DataStream& loader, Int unit_count)")
}

vrx::Int cUnit::loadUnit(Ogre::DataStream& loader, cUnitPtr& unit)
{
    VRX_TRY
    unit.reset();
    cRecordReader reader(loader, "unit");
    sUnitRecord r;
    if (!readRecord(reader, r))
        return UNIT_REFUSED;
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return reader.fail("type id", "no level to put the unit on"), UNIT_REFUSED;
    // The unit is built from the type's name and its top-left cell, which comes from the saved
    // cell and the type's footprint. The view is placed at the centre of the cell.
    unit = game->buildUnit(r.type->m_name, ::getTopLeftCell(r.cell, r.type->Size), game->cellCenterPoint(r.cell));
    if (!unit)
        return UNIT_REFUSED;
    unit->setId(r.id);
    unit->setCellPos(r.cell);
    // The unit is stored silently as hidden; nothing is shown until setState runs below.
    unit->setUpgradeLevel(r.upgrade, US_HIDDEN, true);
    // The new unit's upgrade bar was made for its first level: a special building at its last
    // level has none, one below it shows the levels it has reached.
    if (unit->isCategoryOf(CATEGORY_SPECIAL) && unit->hasMaxUpgrade())
        unit->deleteSpecProgress();
    if (cSpecialProgress* bar = unit->specProgress())
    {
        const vrx::Int steps = static_cast<vrx::Int>(r.type->m_upgrades.size()) - 1;
        // Example: 4 upgrades give 3 steps, and a saved level of 2 restarts the bar at 1/3. A type
        // with a single upgrade has no steps and keeps its bar untouched.
        if (steps > 0)
            bar->restart(static_cast<vrx::Float>(r.upgrade - 1) / static_cast<vrx::Float>(steps));
    }
    unit->setPowerFeatureLevel(r.power_level, true);
    unit->setEcoFeatureLevel(r.eco_level, true);
    unit->setPlayer(r.player);
    // setDamaged leaves the unit idle, so the saved state is applied only after all the flags.
    // Setting it earlier would be overwritten.
    unit->setDamaged(r.damaged);
    unit->setPowerOn(r.powered);
    unit->setHDWD(r.hdwd);
    unit->setSellState(static_cast<eSellState>(r.sell_state));
    unit->m_lock = r.lock;
    unit->setForceRent(r.force_rent);
    unit->setDimmedFlag(r.dimmed);
    unit->setState(static_cast<eUnitState>(r.state), true);
    unit->m_resources = r.resources;
    // The level is paused while it loads; its resume enables the units.
    unit->disable();
    // The caller links the unit to its holder by this index once every record is loaded.
    return r.holder;
    VRX_CATCH("Int cUnit::loadUnit(DataStream& loader, cUnitPtr& unit)")
}
