/*
 * Walks one pedestrian frame by frame. start places it on its source cell, gives it its upgrade's
 * move speed and the configured life time, then calls selectPath. selectPath tries the four axis
 * directions in random order and keeps the first whose probe finds more than two cells, recording
 * the cell where the next choice is due. Update moves the position along that direction, pinned to
 * the road edge on plain cells and aimed at the next cell's centre on junctions, and maps it back
 * to a cell; reaching the target cell calls selectPath again. finish drops the pedestrian, and
 * start and Update both take a null pedestrian as a walk that has ended.
 */
#include "MovePedAction.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameController.h"
#include "TrafficGeometry.h"
#include "TrafficLevel.h"
#include "Units/Unit.h"
#include "Units/UnitUpgrade.h"
#include "vrxCallStack.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <cassert>
#include <cmath>

namespace
{
    using vrx::Float;
    using vrx::Int;
    using vrx::Vector2;

    // Gives -1, 0 or 1, so the vehicle offset below moves the depth by exactly one step, or not at
    // all when both stand level on that axis.
    Float sign(Float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
}

MovePedAction::MovePedAction() : ActionItem(MovePedActionType) {}

MovePedAction::MovePedAction(cUnitPtr ped, cUnitPtr src_cell)
    : ActionItem(MovePedActionType), m_ped(ped), m_src_cell(src_cell)
{
}

MovePedAction::~MovePedAction() = default;

void MovePedAction::start()
{
    VRX_TRY
    m_life = cGameConfig::getSingleton().m_ped_live_time;
    assert(m_src_cell && "m_src_cell");
    assert(m_ped && "a pedestrian to walk");
    m_position = m_src_cell->getCellPos();
    m_ped->show();
    m_speed = m_ped->currentUpgrade()->MoveSpeed;
    // The target starts as the source cell; selectPath replaces it only when a probe finds more
    // than one cell.
    m_target_cell = m_src_cell;
    // On an entry or exit cell selectPath calls finish, which resets m_ped; the check below relies
    // on that.
    selectPath();
    // A pedestrian that left at once is not started, so the controller does not keep it.
    if (m_ped)
        ActionItem::start();
    VRX_CATCH("void MovePedAction::start()")
}

void MovePedAction::selectPath()
{
    VRX_TRY
    const Int here = m_src_cell->getRoadType();
    if (here == ROAD_ENTRY || here == ROAD_EXIT)
    {
        finish();
        return;
    }
    cGame& game = cGame::getSingleton();
    const tRoadTypeAt roads = levelRoadTypes(game);
    const Vector2 p = m_src_cell->getCellPos();
    // Each direction is removed once drawn, so each is tried at most once and the loop ends after
    // four tries.
    std::vector<Vector2> candidates = {Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0), Vector2(0, -1)};
    while (!candidates.empty())
    {
        const Int index = vrx::randomBelow(static_cast<Int>(candidates.size()));
        m_direction = candidates[index];
        candidates.erase(candidates.begin() + index);
        const sWalkProbe probe = probeWalk(p, m_direction, roads);
        // A stretch of exactly two cells records its target but does not end the search; if no
        // later direction finds more, the last direction tried and the last target recorded stand,
        // and the view state is left unchanged.
        if (probe.count > 1)
            m_target_cell = game.getCellFromHash(probe.target);
        if (probe.count > 2)
        {
            setDirectionState(m_ped, m_direction);
            return;
        }
    }
    VRX_CATCH("void MovePedAction::selectPath()")
}

void MovePedAction::setDirectionState(cUnitPtr unit, const Vector2& dir)
{
    unit->setState(pedDirectionState(dir), true);
}

void MovePedAction::Update()
{
    VRX_TRY
    if (!m_ped)
    {
        finish();
        return;
    }
    // The return comes before the life countdown, so paused time does not use up the pedestrian's
    // life.
    if (m_paused)
        return;
    const Float dt = vrx::iTime::getSingleton().getFrameTime();
    m_life -= dt;
    if (m_life < 0.0f)
    {
        finish();
        return;
    }
    cGame& game = cGame::getSingleton();
    const Vector2 src = m_src_cell->getCellPos();
    // Depth follows the current cell every frame, then a vehicle on the cell may shift it by one
    // below.
    m_ped->setDeep(m_src_cell->getSortDeep());
    if (m_src_cell->getRoadType() == ROAD_JUNCTION)
    {
        const cUnitPtr next = game.getCellFromHash(src + m_direction);
        if (!next)
        {
            finish();
            return;
        }
        // Towards the next cell's centre, without passing it in a long frame.
        const Vector2 to_centre = next->getCellPos() - m_position;
        Vector2 step = normOrZero(to_centre) * (m_speed * dt);
        // Example: speed 2, dt 0.5 gives a step of 1, but with the centre 0.3 away the step
        // becomes 0.3 and the pedestrian lands exactly on the centre.
        if (step.squaredLength() > to_centre.squaredLength())
            step = to_centre;
        m_position += step;
    }
    else
    {
        m_position += m_direction * (m_speed * dt);
        // Whether the cell beside the walk is a road cell is passed to pedSide, which picks the
        // edge to walk on; pedEdgePosition then holds the position on that edge.
        const Vector2 outer = rotMinus90(m_direction);
        const Vector2 side = pedSide(m_direction, isRoadCell(game.getCellFromHash(src + outer)));
        m_position = pedEdgePosition(m_position, src, side, m_ped->getMoveOffset());
        if (const cUnitPtr vehicle = m_src_cell->occupant())
        {
            // One depth step before or behind the vehicle, by which of the two is drawn further on.
            const Vector2 apart = m_ped->getPosition() - vehicle->getPosition();
            // Compares on the screen axis where side is larger, so the sign says which of the two
            // is drawn further along that axis.
            const Float along = std::fabs(side.x) > std::fabs(side.y) ? apart.x : apart.y;
            m_ped->setDeep(m_src_cell->getSortDeep() + sign(along));
        }
    }
    const Vector2 screen = game.fromCellsToScreenPos(m_position);
    m_ped->setPosition(screen);
    // The cell is derived back from the drawn screen position, so cell changes follow what the
    // player sees.
    const Vector2 c = game.posOnMapToCell(screen);
    if (c == src)
        return;
    m_src_cell = game.getCellFromHash(c);
    if (!m_src_cell)
    {
        finish();
        return;
    }
    // The next choice is made from the new source cell.
    if (m_src_cell == m_target_cell)
        selectPath();
    VRX_CATCH("void MovePedAction::Update()")
}

void MovePedAction::finish()
{
    VRX_TRY
    if (m_ped)
        m_ped->hide();
    m_ped.reset();
    m_started = false;
    leaveOwner();
    VRX_CATCH("void MovePedAction::finish()")
}

void MovePedAction::destroy()
{
    VRX_TRY
    m_ped.reset();
    ActionItem::destroy();
    VRX_CATCH("void MovePedAction::destroy()")
}

void MovePedAction::pause()
{
    // m_paused alone stops Update; disabling only freezes the view.
    m_paused = true;
    if (m_ped)
        m_ped->disable();
}

void MovePedAction::unpause()
{
    m_paused = false;
    if (m_ped)
        m_ped->enable();
}
