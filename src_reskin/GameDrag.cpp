// Building by drag and drop: the ghost of a new building follows the pointer over the plots, which
// show where it fits; a left release on a fitting place builds it, the right button cancels. Also the
// plot grid's redraw, the fading of units that could hide the ghost, and the level's mouse handlers.
#include "Game.h"
#include "Effects/FlashEffect.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Tutorial/TutorialManager.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"
#include "Units/ViewState.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace
{
    using vrx::Bool;
    using vrx::Float;
    using vrx::Int;
    using vrx::String;
    using vrx::Vector2;

    // The drag code looks only at cells of this type; every other cell type is left alone.
    const String kLotCell = "LotCell";
    // Read once, from the "GameData" group, and only if the resource exists there.
    const String kBuildTutorFlash = "Effects/BuildTutorFlash.xml";
    // Any lock other than 0 keeps actions and panel commands off a unit: the ghosts carry this one.
    const Int kGhostLock = 12;
    // A footprint larger than this on an axis is taken as this: the loops over it stay short.
    const Int kLargestFootprint = cUnitType::MAX_SIZE;

    // The float size is truncated, so a size of 2.7 spans 2 cells.
    Int footprintSide(Float size) { return std::min(kLargestFootprint, static_cast<Int>(size)); }

    // A null unit counts as no waste; static and dynamic waste are treated alike.
    Bool isWaste(const cUnitPtr& unit)
    {
        return unit && (unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE));
    }

    // With no profile, or no such property, the result is 0, so every "OpenedLevel == 1" check
    // below fails.
    Int profileValue(const String& name)
    {
        return vrx::cProfile::getSingletonPtr() && vrx::cProfile::hasIntProperty(name)
                   ? vrx::cProfile::getIntProperty(name)
                   : 0;
    }

    // With no input manager the pointer reads as the origin.
    Vector2 pointerPosition()
    {
        const vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
        return input ? input->getMousePosition() : Vector2::ZERO;
    }

    // Whether unit could cover on screen a footprint of the given size that ends at end: it reaches
    // that footprint from the right and from below, or overlaps it, and lies less than its own
    // height in cells beyond it.
    Bool couldCover(const cUnitPtr& unit, const Vector2& end, const Vector2& size)
    {
        // A unit without a type is never counted as covering.
        const cUnitTypePtr type = unit->unitType();
        if (!type)
            return false;
        // Gaps are measured in cells past the footprint's bottom-right corner. For a ghost of size
        // 2 ending at x = 4 (cells 3..4), a unit starting at x = 6 has gap 1, and one starting at
        // x = 3 has gap -2.
        const Int gap_x = static_cast<Int>(unit->getTopLeftCell().x - end.x) - 1;
        const Int gap_y = static_cast<Int>(unit->getTopLeftCell().y - end.y) - 1;
        // The lower bound excludes units lying wholly to the left or above. With a ghost of size 2
        // and a unit of size 1, reach is 3: a unit at x = 2 gives gap -3, which fails -3 < -3,
        // correctly, since cell 2 lies left of cells 3..4.
        const Int reach_x = static_cast<Int>(size.x) + static_cast<Int>(type->Size.x);
        const Int reach_y = static_cast<Int>(size.y) + static_cast<Int>(type->Size.y);
        // The upper bound uses the unit type's HeightX and HeightY, so taller pictures count from
        // farther away.
        return -reach_x < gap_x && gap_x < type->HeightX && -reach_y < gap_y && gap_y < type->HeightY;
    }

    // Points of a plot's 56 by 28 px diamond, from its centre: the centre, halfway to each corner and
    // a quarter of the way to each side.
    const Vector2 kPlotPoints[] = {Vector2(0.0f, 0.0f),   Vector2(-14.0f, 0.0f), Vector2(14.0f, 0.0f),
                                   Vector2(0.0f, -7.0f),  Vector2(0.0f, 7.0f),   Vector2(-7.0f, -3.5f),
                                   Vector2(7.0f, -3.5f),  Vector2(-7.0f, 3.5f),  Vector2(7.0f, 3.5f)};
    // A free plot with more than half of its points under pictures is too little seen to be found.
    constexpr Int kHiddenPlotPoints = 5;

    // A standing unit's look on screen, with the box round its pictures.
    struct sStandingLook
    {
        cUnitPtr unit;
        // Points into the unit's current state. fadeDragUnitNeighbours keeps it in m_plot_hiders
        // only to compare it with the next call's look, never to read it.
        const cViewState* look;
        // The union of the rectangles of the look's visible elements; a cheap first test before
        // each element is asked.
        vrx::FloatRect box;
    };

    // The looks of the units that stand on the level (no cells, nothing being pulled down), all
    // drawn over every plot.
    std::vector<sStandingLook> standingLooks(const tUnitsPtrList& units)
    {
        std::vector<sStandingLook> looks;
        for (const cUnitPtr& unit : units)
        {
            const cViewState* look = unit->currentState();
            // Cells, hidden looks and units being destroyed are never treated as drawn over a
            // plot.
            if (!look || !look->isVisible() || unit->isCategoryOf(CATEGORY_CELL) || unit->getState() == US_DESTROY)
                continue;
            Bool any = false;
            vrx::FloatRect box;
            for (const sViewStateElement& element : look->elements())
            {
                if (!element.control || !element.control->isVisible())
                    continue;
                const vrx::FloatRect rect = element.control->getRect();
                // The first visible rectangle starts the box; each later one widens it.
                box = any ? vrx::FloatRect(std::min(box.left, rect.left), std::min(box.top, rect.top),
                                           std::max(box.right, rect.right), std::max(box.bottom, rect.bottom))
                          : rect;
                any = true;
            }
            // A look with no visible element adds nothing.
            if (any)
                looks.push_back({unit, look, box});
        }
        return looks;
    }

    // Whether a picture of the look covers the point: a building's own shape, as it takes clicks,
    // any other picture by its box.
    Bool lookCovers(const cViewState& look, const Vector2& point)
    {
        for (const sViewStateElement& element : look.elements())
            if (element.control && element.control->isVisible() && element.control->pointInRect(point))
                return true;
        return false;
    }

    // Adds the units whose pictures hide most of the plot around centre, each with its look.
    template <typename tHiders>
    void addUnitsHidingPlot(const Vector2& centre, const std::vector<sStandingLook>& looks, tHiders& hiders)
    {
        // Every distinct look that covers any of the points is gathered, even though it is used
        // only if the plot as a whole turns out to be hidden.
        std::vector<const sStandingLook*> over;
        Int covered = 0;
        for (const Vector2& point : kPlotPoints)
        {
            const Vector2 at = centre + point;
            Bool hit = false;
            for (const sStandingLook& standing : looks)
            {
                // The box test screens out a look cheaply before lookCovers asks each of its
                // pictures.
                if (at.x < standing.box.left || at.x > standing.box.right || at.y < standing.box.top ||
                    at.y > standing.box.bottom || !lookCovers(*standing.look, at))
                    continue;
                hit = true;
                // A linear search keeps each look once; a point covered by two looks counts once
                // in covered but adds both looks.
                if (std::find(over.begin(), over.end(), &standing) == over.end())
                    over.push_back(&standing);
            }
            if (hit)
                ++covered;
        }
        // Coverage is counted over all looks together: if one house covers 3 points and another
        // covers 2 different ones, 5 of 9 are hidden and both houses are added.
        if (covered >= kHiddenPlotPoints)
            for (const sStandingLook* standing : over)
                hiders[standing->unit] = standing->look;
    }

    // The tips that guide the drop: while one is on screen the right button does not cancel.
    Bool dropTipOnScreen()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        // With no tutorial manager the tip reads -1, which is none of the four, so the right
        // button cancels.
        const Int tip = tutorial ? tutorial->currentTip() : -1;
        return tip == 3 || tip == 5 || tip == 9 || tip == 25;
    }
}

void cGame::startDragHouse(cUnitTypePtr unit_type)
{
    VRX_TRY
    if (!unit_type || m_is_dragging)
        return;
    // The check keeps the release handler from being bound a second time across repeated drags.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        if (!input->isMouseReleaseBound(this, &cGame::unclick_s))
            input->bindMouseRelease(this, &cGame::unclick_s);
    // US_ENEMY marks a free plot for the whole drag; processDragHouse and fadeDragUnitNeighbours
    // look for exactly this state.
    for (const cUnitPtr& cell : m_cells)
        if (cell->isTypeOf(kLotCell) && !cell->getHolder())
            cell->setState(US_ENEMY, true);
    m_drag_start_pos = pointerPosition();
    m_drag_unit = cUnit::createUnit("drag_unit", unit_type->m_type_id, 0, m_drag_start_pos);
    m_drag_unit->setPlayer(true);
    m_drag_unit->setState(US_IDLE, true);
    m_drag_unit->m_lock = kGhostLock;
    m_drag_unit->setDeep(m_drag_unit_deep);
    // processDragHouse subtracts the same offset from the pointer before mapping it to a cell, so
    // the cell chosen is the one under the shifted ghost.
    m_drag_unit->setOffset(m_drag_unit->getOffset() + cGameConfig::getSingleton().m_units_drag_offset);
    m_drag_unit->show();
    // Waste counts as eco here, so its eco side effect is previewed on nearby houses.
    m_drag_is_eco = m_drag_unit->isCategoryOf(CATEGORY_ECO_UNIT) || isWaste(m_drag_unit);
    m_drag_is_house = m_drag_unit->isCategoryOf(CATEGORY_HOUSE);
    m_drag_is_commercial = m_drag_unit->isCategoryOf(CATEGORY_COMMERCIAL);
    m_drag_unit_type = unit_type;
    m_is_dragging = true;
    // While the building is carried only the menu button takes clicks.
    clearTutorAllowedViews();
    addTutorAllowedView(m_menu_button);
    // (-1,-1) marks "no cell yet", so the first processDragHouse repaints the plots unless the
    // pointer maps to that very cell.
    m_drag_cell = Vector2(-1.0f, -1.0f);
    if (m_level_num == 1 && profileValue("OpenedLevel") == 1)
    {
        tutorial().enableTip(5, 0.0f);
        tutorial().resetTimer(5);
    }
    const Int tip = tutorial().currentTip();
    // Tips 8 and 24 are ended as soon as a building is picked up.
    if (tip == 8 || tip == 24)
        tutorial().stopCurrentTip();
    VRX_CATCH("void cGame::startDragHouse(cUnitTypePtr unit_type)")
}

void cGame::processDragHouse(vrx::Bool force_update)
{
    VRX_TRY
    if (!m_is_dragging || !m_drag_unit || !m_drag_unit_type)
        return;
    // The offset added to the ghost in startDragHouse is taken off again, so the cell found is the
    // one under the ghost.
    const Vector2 cell = posOnMapToCell(pointerPosition() - cGameConfig::getSingleton().m_units_drag_offset);
    // If the cell is unchanged and no refresh is forced, only the tutorial is advanced, which
    // keeps a per-frame call cheap.
    if (cell == m_drag_cell && !force_update)
    {
        dragTutorialStep();
        return;
    }

    // Last cell's marks are undone first: free plots go back to US_ENEMY and waste-held plots to
    // US_DAMAGED. Without this reset, plots under the previous footprint would stay US_PLAYER.
    for (const cUnitPtr& plot : m_cells)
    {
        if (!plot->isTypeOf(kLotCell))
            continue;
        const cUnitPtr holder = plot->getHolder();
        if (!holder)
            plot->setState(US_ENEMY, true);
        else if (isWaste(holder))
            plot->setState(US_DAMAGED, true);
    }
    m_drag_cell = cell;

    m_drag_unit->setPosition(cellCenterPoint(cell));
    m_drag_unit->setDeep(m_drag_unit_deep);
    m_drag_unit->setControlColor(m_normal_drag_color);
    const Vector2 size = m_drag_unit_type->Size;
    const Vector2 top_left = getTopLeftCell(cell, size);
    const Int w = footprintSide(size.x);
    const Int h = footprintSide(size.y);
    Bool fits = true;
    for (Int i = 0; i < w; ++i)
        for (Int j = 0; j < h; ++j)
        {
            const cUnitPtr plot = getCellFromHash(top_left + Vector2(static_cast<Float>(i), static_cast<Float>(j)));
            // For a 2 by 2 footprint at (3,3), cells (3,3), (3,4), (4,3) and (4,4) are tried; only
            // free plots, which are US_ENEMY after the reset, turn US_PLAYER.
            if (plot && plot->isTypeOf(kLotCell) && plot->getState() == US_ENEMY)
                plot->setState(US_PLAYER, true);
            else
            {
                // The rest of this column is not looked at; the next column still is.
                fits = false;
                break;
            }
        }
    // On failure, every free plot in the footprint turns US_DAMAGED, including those just set to
    // US_PLAYER. That is what makes canBuildUnitHere, which demands US_PLAYER, refuse a drop
    // there.
    if (!fits)
    {
        m_drag_unit->setControlColor(m_forbid_drag_color);
        for (Int i = 0; i < w; ++i)
            for (Int j = 0; j < h; ++j)
            {
                const cUnitPtr plot = getCellFromHash(top_left + Vector2(static_cast<Float>(i), static_cast<Float>(j)));
                if (plot && plot->isTypeOf(kLotCell) && !plot->getHolder())
                    plot->setState(US_DAMAGED, true);
            }
    }

    if (m_drag_is_eco || m_drag_is_commercial)
    {
        // -1 is passed to both side-effect queries.
        const Float value = m_drag_is_eco ? m_drag_unit_type->ecoSideEffectValue(-1)
                                          : m_drag_unit_type->pplSideEffectValue(-1);
        const Float margin = cGameConfig::getSingleton().m_eco_effect_distance;
        // Grown by the configured distance on each side: top-left (3,3), size 2 by 2 and margin 2
        // give the rectangle (1,1) to (6,6).
        const vrx::FloatRect reach(top_left.x - margin, top_left.y - margin, top_left.x + size.x - 1.0f + margin,
                                   top_left.y + size.y - 1.0f + margin);
        for (const cUnitPtr& unit : m_units)
        {
            // Locked units and anything other than houses get no preview.
            if (unit->isLocked() || !unit->isCategoryOf(CATEGORY_HOUSE))
                continue;
            const vrx::FloatRect footprint(unit->getTopLeftCell().x, unit->getTopLeftCell().y,
                                           unit->getBottomRightCell().x, unit->getBottomRightCell().y);
            // Both rectangles hold inclusive cell corners, the footprint running from the unit's
            // top-left to its bottom-right cell.
            if (rectsIntersect(footprint, reach))
            {
                if (m_drag_is_eco)
                    unit->showEcoEffectRent(value);
                else
                    unit->showPplSideEffect(value);
            }
            else
            {
                // Houses out of reach lose both previews, so moving the ghost away clears them.
                unit->hideEcoEffectRent();
                unit->hidePplSideEffect();
            }
        }
    }

    // These cells must be set before fadeDragUnitNeighbours reads the ghost's bottom-right cell.
    m_drag_unit->setTopLeftCell(top_left);
    // The last cell is inclusive: (3,3) + (2,2) - (1,1) = (4,4).
    m_drag_unit->setBottomRightCell(top_left + size - Vector2(1.0f, 1.0f));
    if (m_drag_is_house)
    {
        if (fits)
        {
            // An eco effect of either sign is shown; a people effect only when positive.
            const Float eco = calcSideEcoEffect(m_drag_unit);
            const Float ppl = calcSidePplEffect(m_drag_unit);
            if (eco != 0.0f)
                m_drag_unit->showEcoEffectRent(eco);
            if (ppl > 0.0f)
                m_drag_unit->showPplSideEffect(ppl);
            // Only when neither is shown are both hidden, so a lone effect does not leave the
            // other one's old preview up.
            if (eco == 0.0f && ppl <= 0.0f)
            {
                m_drag_unit->hideEcoEffectRent();
                m_drag_unit->hidePplSideEffect();
            }
        }
        else
        {
            m_drag_unit->hideEcoEffectRent();
            m_drag_unit->hidePplSideEffect();
            m_drag_unit->setControlColor(m_forbid_drag_color);
        }
    }
    // Alpha is applied again after the colour changes above.
    m_drag_unit->setAlphaChilds(m_drag_unit_alpha);
    // Runs on every cell change, so the faded units follow the ghost.
    fadeDragUnitNeighbours(m_drag_unit);
    updateDiagInfo();
    dragTutorialStep();
    VRX_CATCH("void cGame::processDragHouse(Bool force_update)")
}

void cGame::dragTutorialStep()
{
    VRX_TRY
    if (m_level_num != 1 || tutorial().isDone(5) || profileValue("OpenedLevel") != 1)
        return;
    // Nothing more happens unless tip 5 was actually shown on this call.
    if (!tutorial().checkAndShow(5, TIP_TYPE_ACTION, false, nullptr))
        return;
    lockTutorClicks(nullptr, cUnitPtr());
    showBuildTutorUnit("SmallHouse");
    VRX_CATCH("void cGame::dragTutorialStep()")
}

void cGame::showBuildTutorUnit(const vrx::String& ut_name)
{
    VRX_TRY
    const cUnitsConfig& units = cUnitsConfig::getSingleton();
    // A name missing from the units config gives a null type, which is logged and stops the call
    // here.
    const cUnitTypePtr type = units.unitType(units.typeIdOrNone(ut_name));
    if (!type)
    {
        vrx::logError(m_level_file_name + ": the tutorial's building " + ut_name + " is no unit type");
        return;
    }
    // The member is cleared before the old unit is destroyed, so it never names a unit being torn
    // down.
    if (const cUnitPtr old = m_build_tutor_unit)
    {
        m_build_tutor_unit.reset();
        old->destroy();
    }
    m_build_tutor_unit = cUnit::createUnit("build_tutor", type->m_type_id, 0, Vector2::ZERO);
    m_build_tutor_unit->setState(US_IDLE, true);
    m_build_tutor_unit->m_lock = kGhostLock;
    m_build_tutor_unit->setDeep(m_drag_unit_deep);
    m_build_tutor_unit->show();

    Vector2 pos = Vector2::ZERO;
    const Int tip = tutorial().currentTip();
    const cTutorialManager* manager = cTutorialManager::getSingletonPtr();
    // Tips 3, 9 and 25 place the example on their arrow's cell.
    if (manager && (tip == 3 || tip == 9 || tip == 25))
        pos = cellCenterPoint(manager->tipData(tip).m_arrow);
    else
    {
        tUnitsPtrList free_cells;
        // Each free plot is marked US_PLAYER so that canBuildUnitHere, which demands that state,
        // can accept it.
        getFreeCells(free_cells);
        for (const cUnitPtr& plot : free_cells)
            plot->setState(US_PLAYER, true);
        std::vector<cUnitPtr> candidates(free_cells.begin(), free_cells.end());
        // Random picks are tried and failures removed until one fits. If none fits, the example
        // stays at the origin.
        while (!candidates.empty())
        {
            // Drawn with the game's generator, an index never past the list.
            const size_t r = static_cast<size_t>(vrx::randomBelow(static_cast<Int>(candidates.size())));
            if (canBuildUnitHere(candidates[r]->getCellPos(), type))
            {
                pos = cellCenterPoint(candidates[r]->getCellPos());
                break;
            }
            // Each failed candidate is removed, so the loop ends after at most as many draws as
            // there were free cells.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(r));
        }
    }
    m_build_tutor_unit->setPosition(pos);
    // The flash is made once and kept across calls; if its file is missing or unparsed, it runs
    // without that data.
    if (!m_build_tutor_flash)
    {
        m_build_tutor_flash = new cFlashEffect(levelUI());
        vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
        if (resources && resources->resourceExists(kBuildTutorFlash, "GameData"))
        {
            vrx::XmlResourcePtr file = resources->getXml(kBuildTutorFlash);
            if (file && file->isParsed())
                m_build_tutor_flash->loadXML(file->getXml());
        }
    }
    // It is relinked on every call to the new example's current look.
    m_build_tutor_flash->setLinkedView(m_build_tutor_unit->currentState());
    m_build_tutor_flash->start();
    VRX_CATCH("void cGame::showBuildTutorUnit(const String& ut_name)")
}

vrx::Bool cGame::canBuildUnitHere(const vrx::Vector2& cell, cUnitTypePtr ut)
{
    VRX_TRY
    if (!ut)
        return false;
    const Vector2 top_left = getTopLeftCell(cell, ut->Size);
    const Int w = footprintSide(ut->Size.x);
    const Int h = footprintSide(ut->Size.y);
    for (Int i = 0; i < w; ++i)
        for (Int j = 0; j < h; ++j)
        {
            const cUnitPtr plot = getCellFromHash(top_left + Vector2(static_cast<Float>(i), static_cast<Float>(j)));
            // Every footprint cell must exist, be a plot, be marked US_PLAYER (free and fitting
            // under the last drag) and have no holder.
            if (!plot || !plot->isTypeOf(kLotCell) || plot->getState() != US_PLAYER || plot->getHolder())
                return false;
        }
    return true;
    VRX_CATCH("Bool cGame::canBuildUnitHere(const Vector2& cell, cUnitTypePtr ut)")
}

void cGame::stopDragHouse(vrx::Bool force)
{
    VRX_TRY
    if (!m_is_dragging)
        return;
    // Read before anything is built, and it is this value that is compared with the drop tips
    // below.
    const Int noted_tip = tutorial().currentTip();
    if (!force)
    {
        if (canBuildUnitHere(m_drag_cell, m_drag_unit_type))
        {
            // The price is taken as the first upgrade's ResUp; a type with no upgrades is built
            // without any stock check.
            if (!m_drag_unit_type->m_upgrades.empty() && !m_resources.isEnough(m_drag_unit_type->m_upgrades[0]->ResUp))
                // The house panel offers only what the stock pays for; should the stock have shrunk
                // meanwhile, the building goes back rather than standing unpaid.
                vrx::logError(m_level_file_name + ": " + m_drag_unit_type->m_name +
                              " was dropped but the stock cannot pay for it; nothing is built");
            else
            {
                const Vector2 pos = cellCenterPoint(m_drag_cell);
                const cUnitPtr unit =
                    buildUnit(m_drag_unit_type->m_name, getTopLeftCell(m_drag_cell, m_drag_unit_type->Size), pos);
                if (unit)
                {
                    unit->setCellPos(m_drag_cell);
                    m_game_controller.buildUnit(unit, cUnitPtr());
                    addToDrawOrder(unit);
                }
                if (noted_tip == 3 || noted_tip == 5 || noted_tip == 9 || noted_tip == 25)
                    tutorial().stopCurrentTip();
            }
        }
        else if (!levelInterface().isPointOnHousePanel(pointerPosition()))
            return;
    }
    else if (m_level_num == 1 && profileValue("OpenedLevel") == 1)
    {
        tUnitsPtrList houses;
        getUnitsByCategory(CATEGORY_HOUSE, houses);
        if (houses.size() < 5)
        {
            tutorial().enableTip(4, 0.0f);
            tutorial().resetTimer(4);
        }
        else
            tutorial().setDone(4);
    }

    // Unbound here, so the next startDragHouse binds it afresh.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindMouseRelease(this, &cGame::unclick_s);
    // Units being destroyed keep their fade; all others stop it.
    for (const cUnitPtr& unit : m_units)
        if (unit->getState() != US_DESTROY)
            unit->stopFadeEffect();
    // Both tracked sets are emptied, so the next drag starts with nothing counted as faded.
    m_faded_units.clear();
    m_plot_hiders.clear();
    for (const cUnitPtr& unit : m_units)
    {
        unit->hideEcoEffectRent();
        unit->hidePplSideEffect();
    }
    openHousePanel(true);
    drawGraph(kLotCell);
    // The member is cleared before the ghost is hidden and destroyed.
    if (const cUnitPtr ghost = m_drag_unit)
    {
        m_drag_unit.reset();
        ghost->hide();
        ghost->destroy();
    }
    // Cleared last, after which processDragHouse and stopDragHouse both return at once.
    m_is_dragging = false;
    clearTutorAllowedViews();
    levelInterface().update();
    if (const cUnitPtr tutor = m_build_tutor_unit)
    {
        m_build_tutor_unit.reset();
        tutor->destroy();
    }
    // The flash is stopped and unlinked but kept, for showBuildTutorUnit to reuse.
    if (m_build_tutor_flash)
    {
        m_build_tutor_flash->stop();
        m_build_tutor_flash->setLinkedView(nullptr);
    }
    VRX_CATCH("void cGame::stopDragHouse(Bool force)")
}

void cGame::discardGraph(const vrx::String& cell_type)
{
    VRX_TRY
    for (const cUnitPtr& cell : m_cells)
        if (cell->isTypeOf(cell_type))
        {
            // Every cell of the type is hidden and its diagnostic info is turned off.
            cell->setState(US_HIDDEN, true);
            cell->updateDiagInfo(false);
        }
    VRX_CATCH("void cGame::discardGraph(const String& cell_type)")
}

void cGame::fadeDragUnitNeighbours(cUnitPtr drag_unit)
{
    VRX_TRY
    if (!drag_unit)
        return;
    const Vector2 ghost_size = drag_unit->unitType()->Size;
    const Vector2 ghost_end = drag_unit->getBottomRightCell();
    // Weak pointers ordered by owner_less keep their order even once a unit is gone.
    std::set<cUnitWeakPtr, std::owner_less<cUnitWeakPtr>> near;
    for (const cUnitPtr& unit : m_units)
        if (couldCover(unit, ghost_end, ghost_size))
            near.insert(unit);
    // A free plot hidden behind pictures would be lost while a building is carried, wherever the
    // ghost is: whatever hides most of one fades too, a building going up as well as one standing.
    std::map<cUnitWeakPtr, const cViewState*, std::owner_less<cUnitWeakPtr>> hiders;
    // Built once and shared by every plot tested below.
    const std::vector<sStandingLook> looks = standingLooks(m_units);
    // Only plots still US_ENEMY are tested; a fitting footprint is US_PLAYER and a refused one
    // US_DAMAGED, so plots under the ghost are skipped.
    for (const cUnitPtr& plot : m_cells)
        if (plot->isTypeOf(kLotCell) && plot->getState() == US_ENEMY)
            addUnitsHidingPlot(cellCenterPoint(plot->getCellPos()), looks, hiders);

    for (const cUnitWeakPtr& weak : near)
    {
        const cUnitPtr unit = weak.lock();
        // A near unit starts fading only if it was not faded as near last time, is idle, and is
        // not a hider, since hiders are handled next.
        if (unit && m_faded_units.count(weak) == 0 && unit->getState() == US_IDLE && hiders.count(weak) == 0)
            unit->startFadeEffect();
    }
    for (const auto& hider : hiders)
    {
        const auto was = m_plot_hiders.find(hider.first);
        const cUnitPtr unit = hider.first.lock();
        // A hider is already faded if it hid a plot last time with the same look, or was faded as
        // a near idle unit. A unit whose look changed fades again.
        const Bool faded = (was != m_plot_hiders.end() && was->second == hider.second) ||
                           (m_faded_units.count(hider.first) != 0 && unit && unit->getState() == US_IDLE);
        if (unit && !faded)
            unit->startFadeEffect();
    }
    for (const cUnitWeakPtr& weak : m_faded_units)
    {
        const cUnitPtr unit = weak.lock();
        // Units that were near but are no longer near or hiding come back, if idle.
        if (unit && near.count(weak) == 0 && hiders.count(weak) == 0 && unit->getState() == US_IDLE)
            unit->stopFadeEffect();
    }
    for (const auto& hider : m_plot_hiders)
    {
        const cUnitPtr unit = hider.first.lock();
        // Former hiders that are neither near nor hiding come back unless they are being
        // destroyed.
        if (unit && near.count(hider.first) == 0 && hiders.count(hider.first) == 0 && unit->getState() != US_DESTROY)
            unit->stopFadeEffect();
    }
    // The swap makes this call's sets the tracked ones; the old sets go away with the locals.
    m_faded_units.swap(near);
    m_plot_hiders.swap(hiders);
    VRX_CATCH("void cGame::fadeDragUnitNeighbours(cUnitPtr drag_unit)")
}

void cGame::updateUnitsHoverState()
{
    VRX_TRY
    const Vector2 mouse = pointerPosition();
    for (const cUnitPtr& unit : m_units)
    {
        // Every unit is set hovered or unhovered on each call, by whether the pointer lies in its
        // current look.
        if (unit->currentState() && unit->currentState()->pointInRect(mouse))
            unit->hovered();
        else
            unit->unhovered();
    }
    VRX_CATCH("void cGame::updateUnitsHoverState()")
}

void cGame::openHousePanel(vrx::Bool open)
{
    VRX_TRY
    levelInterface().openHousePanel(open);
    VRX_CATCH("void cGame::openHousePanel(Bool open)")
}

void cGame::onMouse(vrx::cView* /*view*/, const OIS::MouseEvent& /*evt*/)
{
    VRX_TRY
    cheatHideCellPos();
    VRX_CATCH("void cGame::onMouse(cView* view, const MouseEvent& evt)")
}

bool cGame::onMouse_s(vrx::cView* view, const OIS::MouseEvent& evt)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->onMouse(view, evt);
    return true;
    VRX_CATCH("bool cGame::onMouse_s(cView* view, const MouseEvent& evt)")
}

bool cGame::s_onMouseClick(vrx::cView* /*view*/, const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // Only left clicks are handled, and only when there is a tool panel.
    if (id != OIS::MB_Left || !game || !game->m_tool_panel)
        return false;
    const Vector2 at(static_cast<Float>(evt.state.X.abs), static_cast<Float>(evt.state.Y.abs));
    if (!game->m_tool_panel->pointInRect(at))
        game->m_tool_panel->stop();
    return false;
    VRX_CATCH("bool cGame::s_onMouseClick(cView* view, const MouseEvent& evt, MouseButtonID id)")
}

bool cGame::s_onRightMouseClick(vrx::cView* /*view*/, const OIS::MouseEvent& /*evt*/, OIS::MouseButtonID id)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // A right click cancels a drag unless a drop tip is on screen; with no drag, stopDragHouse
    // returns at once.
    if (id == OIS::MB_Right && game && !dropTipOnScreen())
        game->stopDragHouse(true);
    return false;
    VRX_CATCH("bool cGame::s_onRightMouseClick(cView* view, const MouseEvent& evt, MouseButtonID id)")
}

bool cGame::unclick_s(vrx::cView* /*view*/, const OIS::MouseEvent& /*evt*/, OIS::MouseButtonID id)
{
    VRX_TRY
    if (id == OIS::MB_Left)
        if (cGame* game = cGame::getSingletonPtr())
            game->stopDragHouse(false);
    return true;
    VRX_CATCH("bool cGame::unclick_s(cView* view, const MouseEvent& evt, MouseButtonID id)")
}
