// The work shown on a unit by repairs and new features: scaffolding tiles put up ring by ring
// around the border cells of its footprint, the unit's new look at half time (the subclass's
// makeVisualRepair), and the tiles taken down newest first as the work ends. The repair and the
// feature actions derive from it; it never runs alone.
#pragma once

#include "ActionItem.h"
#include "RepairTiles.h"

#include <list>

namespace vrx
{
    class cPicture;
}

class RepairEffect : public ActionItem
{
public:
    // type is the kind of the subclass (the effect alone is kind 7 and is never made).
    RepairEffect(ActionTypes type, cUnitPtr unit);
    ~RepairEffect() override;

    // The tiles' ring must have been laid out (startRepairEffect) before.
    void start() override;
    void cancel() override;
    void destroy() override;
    void finish() override;
    void heldUnits(std::set<cUnitPtr>& units) const override;
    // The subclass's change of the unit's look at half time.
    virtual void makeVisualRepair() {}

    // The tile block inside the subclass's record: the ring and index of the next tile, and whether
    // the new look was shown.
    void saveTiles(Ogre::DataStream& saver) const;
    // Reads the block once the unit and the work's time are read, and lays out the ring; false
    // (logged) for a unit without border cells, or a ring or index past the unit's tiles.
    vrx::Bool readTiles(cRecordReader& reader);
    // Puts up again, in their places, the tiles laid before the save.
    void restoreTiles();
    // One frame of the work, after the subclass has advanced m_elapsed; true once it is over.
    vrx::Bool processRepairEffect(const vrx::Float& dt);
    // Lays out the ring of border cells; false (logged) when the unit has none, and then the work
    // must not start.
    vrx::Bool startRepairEffect();
    void updateTilesDeep();
    void stopRepairEffect();

    cUnitPtr unit() const { return m_unit; }
    vrx::Float time() const { return m_time; }
    vrx::Float elapsed() const { return m_elapsed; }
    const std::list<vrx::cPicture*>& tiles() const { return m_tiles; }
    vrx::UInt tilesCount() const { return m_tiles_count; }
    vrx::UInt cellsInRow() const { return m_cells_in_row; }
    vrx::Bool visualDone() const { return m_visual_done; }

protected:
    // The ring of border cells and the counts; false when there is no border cell.
    vrx::Bool layoutRing();
    void layTile();
    sRepairTiming timing() const;

    cUnitPtr m_unit;
    vrx::Float m_time = 0.0f;
    vrx::Float m_elapsed = 0.0f;
    vrx::Float m_tiles_time = 0.0f;
    tUnitsPtrList m_perimeter;
    vrx::UInt m_cells_in_row = 0;
    vrx::UInt m_tiles_count = 0;
    vrx::Float m_half_time = 0.0f;
    vrx::UInt m_row = 0;
    vrx::UInt m_cell = 0;
    tUnitsPtrList::const_iterator m_cur_cell;
    vrx::Int m_width = 0;
    vrx::Int m_height = 0;
    std::list<vrx::cPicture*> m_tiles;
    vrx::Bool m_visual_done = false;
};
