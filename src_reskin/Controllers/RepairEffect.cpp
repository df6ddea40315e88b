/*
 * Draws the scaffolding of a timed repair as rows of tile pictures around a unit's perimeter
 * cells. layoutRing measures the unit and its perimeter and sets the tile count to rows times
 * perimeter cells. processRepairEffect asks sRepairTiming what the current elapsed time calls for:
 * lay the next tile, call makeVisualRepair once, remove the newest tile or report done. Tiles go
 * down in perimeter order, wrapping to the next row at the end of the ring, and their depths are
 * recomputed every frame from their index. Derived actions keep m_time and m_elapsed current;
 * saving keeps only the ring position and the visual flag, and restoreTiles lays that many tiles
 * again.
 */
#include "RepairEffect.h"
#include "ActionEffects.h"
#include "Game.h"
#include "GameConfig.h"
#include "SaveRecord.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <OgreDataStream.h>

#include <cmath>

RepairEffect::RepairEffect(ActionTypes type, cUnitPtr unit) : ActionItem(type), m_unit(unit)
{
    // The iterator points at the end of the empty perimeter until layoutRing fills it.
    m_cur_cell = m_perimeter.end();
}

RepairEffect::~RepairEffect() = default;

sRepairTiming RepairEffect::timing() const
{
    return sRepairTiming(m_time, cGameConfig::getSingleton().m_repair_tiles_time, m_tiles_count);
}

vrx::Bool RepairEffect::layoutRing()
{
    cGame* game = cGame::getSingletonPtr();
    const cUnitTypePtr type = m_unit->unitType();
    // Fractional sizes are truncated, so a size of 2.7 counts as 2 for the tile sides.
    m_width = static_cast<vrx::Int>(std::trunc(type->Size.x));
    m_height = static_cast<vrx::Int>(std::trunc(type->Size.y));
    const sRepairTiming t = timing();
    m_half_time = t.halfTime();
    m_tiles_time = t.tiles_time;
    m_perimeter.clear();
    if (game)
        game->getUnitPerimeter(m_unit, m_perimeter);
    m_cells_in_row = static_cast<vrx::UInt>(m_perimeter.size());
    // A negative row count gives no tiles. Example: 2 rows around 12 perimeter cells give 24
    // tiles.
    m_tiles_count = static_cast<vrx::UInt>(std::max(0, type->rows)) * m_cells_in_row;
    m_cell = 0;
    m_row = 0;
    m_cur_cell = m_perimeter.begin();
    m_visual_done = false;
    // False only when the unit has no perimeter cells; start and readTiles refuse the repair then.
    return m_cells_in_row > 0;
}

vrx::Bool RepairEffect::startRepairEffect()
{
    VRX_TRY
    if (layoutRing())
        return true;
    vrx::logError("Unit \"" + m_unit->getId() + "\" has no cells around it to work from");
    return false;
    VRX_CATCH("Bool RepairEffect::startRepairEffect()")
}

void RepairEffect::start()
{
    ActionItem::start();
}

void RepairEffect::layTile()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    const cGameConfig& config = cGameConfig::getSingleton();
    // The side comes from the tile's index within the ring and the unit's width and height.
    const eRepairSide side = repairTileSide(m_cell, m_width, m_height);
    vrx::cPicture* proto = nullptr;
    switch (side)
    {
    case REPAIR_SIDE_LEFT:
        proto = game->m_left_repair_tile;
        break;
    case REPAIR_SIDE_BOTTOM:
        proto = game->m_bottom_repair_tile;
        break;
    case REPAIR_SIDE_RIGHT:
        proto = game->m_right_repair_tile;
        break;
    case REPAIR_SIDE_TOP:
        proto = game->m_top_repair_tile;
        break;
    }
    vrx::Vector2 pos = game->fromCellsToScreenPos((*m_cur_cell)->getCellPos());
    // Each row sits higher by an offset taken from the configuration, through repairTileLift.
    pos.y += repairTileLift(side, m_row, config.m_repair_tiles_offset);
    vrx::cPicture* tile = new vrx::cPicture(*proto);
    tile->setParent(game->levelUI());
    tile->setPosition(pos);
    tile->show();
    m_tiles.push_back(tile);
    // The dust is drawn just in front of its tile.
    startDust(pos, tile->getDeep() + 0.01f, tile);

    // Example: with 12 perimeter cells, the tile after index 11 goes back to cell 0 of the next
    // row.
    ++m_cur_cell;
    ++m_cell;
    if (m_cur_cell == m_perimeter.end())
    {
        m_cur_cell = m_perimeter.begin();
        m_cell = 0;
        ++m_row;
    }
    VRX_CATCH("void RepairEffect::layTile()")
}

vrx::Bool RepairEffect::processRepairEffect(const vrx::Float&)
{
    VRX_TRY
    const sRepairStep step = timing().step(m_elapsed, static_cast<vrx::UInt>(m_tiles.size()), m_visual_done);
    if (step.lay)
        layTile();
    if (step.visual)
    {
        m_visual_done = true;
        makeVisualRepair();
    }
    // Done returns before any removal or depth update; the caller finishes the action.
    if (step.done)
        return true;
    if (step.remove)
    {
        // Tiles come down newest first.
        discardPicture(m_tiles.back());
        m_tiles.pop_back();
    }
    updateTilesDeep();
    return false;
    VRX_CATCH("Bool RepairEffect::processRepairEffect(const Float& dt)")
}

void RepairEffect::updateTilesDeep()
{
    if (!m_unit || m_cells_in_row == 0)
        return;
    const cGameConfig& config = cGameConfig::getSingleton();
    sRepairDepths depths;
    depths.unit_deep = m_unit->getDeep();
    depths.rows = m_unit->unitType()->rows;
    depths.row_deep = config.m_repair_row_deep;
    depths.right_side_deep = config.m_right_side_deep;
    vrx::UInt index = 0;
    for (vrx::cPicture* tile : m_tiles)
    {
        // Example: with 12 cells in a row, tile 14 is cell 2 of ring 1.
        const vrx::UInt k = index % m_cells_in_row;
        const vrx::UInt ring = index / m_cells_in_row;
        tile->setDeep(repairTileDeep(depths, repairTileSide(k, m_width, m_height), k, ring));
        ++index;
    }
}

void RepairEffect::stopRepairEffect()
{
    discardPictures(m_tiles);
}

void RepairEffect::finish()
{
    VRX_TRY
    stopRepairEffect();
    // Finish and destroy drop the unit; cancel keeps it, and RepairActionItem::cancel uses it
    // before calling here.
    m_unit.reset();
    ActionItem::finish();
    VRX_CATCH("void RepairEffect::finish()")
}

void RepairEffect::cancel()
{
    VRX_TRY
    stopRepairEffect();
    if (cGame* game = cGame::getSingletonPtr())
        game->onActionFinished();
    ActionItem::cancel();
    VRX_CATCH("void RepairEffect::cancel()")
}

void RepairEffect::destroy()
{
    VRX_TRY
    stopRepairEffect();
    m_unit.reset();
    ActionItem::destroy();
    VRX_CATCH("void RepairEffect::destroy()")
}

void RepairEffect::saveTiles(Ogre::DataStream& saver) const
{
    // Only the position of the next tile and the visual flag are written; the tiles are rebuilt
    // from them.
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_row));
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_cell));
    writeValue<vrx::Bool>(saver, m_visual_done);
}

vrx::Bool RepairEffect::readTiles(cRecordReader& reader)
{
    VRX_TRY
    vrx::Int row = 0;
    vrx::Int cell = 0;
    vrx::Bool visual_done = false;
    if (!reader.read(row, "tile ring") || !reader.read(cell, "tile index") || !reader.read(visual_done, "new look flag"))
        return false;
    // Only checked, before the level's units and cells are built: the ring is measured when the
    // actions are read onto the built units.
    if (!m_unit && reader.checkOnly())
        return row >= 0 && cell >= 0 ? true : reader.fail("tile ring", "a tile before the first");
    // layoutRing resets m_row, m_cell and the visual flag, so the saved values are applied after
    // it.
    if (!layoutRing())
        return reader.fail("unit", "the unit has no cells around it");
    const vrx::Int rows = m_unit->unitType()->rows;
    const vrx::Int cells = static_cast<vrx::Int>(m_cells_in_row);
    // The next tile is at most the one after the last: ring rows, index 0.
    if (row < 0 || cell < 0 || cell >= cells || row > rows || (row == rows && cell > 0))
        return reader.fail("tile ring", "tile " + std::to_string(cell) + " of ring " + std::to_string(row) +
                                            " is past the unit's " + std::to_string(rows) + " rings of " +
                                            std::to_string(cells));
    m_row = static_cast<vrx::UInt>(row);
    m_cell = static_cast<vrx::UInt>(cell);
    m_visual_done = visual_done;
    return true;
    VRX_CATCH("Bool RepairEffect::readTiles(cRecordReader& reader)")
}

void RepairEffect::restoreTiles()
{
    VRX_TRY
    const vrx::UInt laid = m_row * m_cells_in_row + m_cell;
    // Reset so that layTile walks the ring again from its first cell and ends on the saved
    // position.
    m_row = 0;
    m_cell = 0;
    m_cur_cell = m_perimeter.begin();
    for (vrx::UInt n = 0; n < laid; ++n)
        layTile();
    updateTilesDeep();
    VRX_CATCH("void RepairEffect::restoreTiles()")
}

void RepairEffect::heldUnits(std::set<cUnitPtr>& units) const
{
    // The unit counts as held only while the action still has it; finish and destroy drop it.
    if (m_unit)
        units.insert(m_unit);
}
