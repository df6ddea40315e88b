/*
 * Drives one vehicle cell by cell along road cells. start places the vehicle on its source cell,
 * makes it that cell's occupant, takes speed and acceleration from its current upgrade and lets
 * testNextGeometry choose the next cell. Each Update accelerates, or brakes while the cell ahead
 * has an occupant, steps the position, and once the target is reached and free moves the occupancy
 * there and chooses again. A cell's occupant is the only thing keeping vehicles apart. On an exit,
 * or where the road breaks off, the vehicle is hidden and the action leaves its owner.
 */
#include "MoveActionItem.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameController.h"
#include "TrafficLevel.h"
#include "Units/Unit.h"
#include "Units/UnitUpgrade.h"
#include "vrxCallStack.h"
#include "vrxRandom.h"
#include "vrxTime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
    using vrx::Bool;
    using vrx::Float;
    using vrx::Int;
    using vrx::Vector2;

    Bool isTurn(Int kind) { return kind == TURN_PLUS || kind == TURN_MINUS; }
}

MoveActionItem::MoveActionItem() : ActionItem(MoveActionItemType) {}

MoveActionItem::MoveActionItem(cUnitPtr vehicle, cUnitPtr src_cell)
    : ActionItem(MoveActionItemType), m_vehicle(vehicle), m_current_cell(src_cell)
{
}

MoveActionItem::~MoveActionItem() = default;

void MoveActionItem::start()
{
    VRX_TRY
    assert(m_current_cell && "m_current_cell");
    assert(m_vehicle && "a vehicle to drive");
    // The position is kept in cell coordinates; the screen position is worked out from it each
    // frame.
    m_position = m_current_cell->getCellPos();
    m_current_cell->setOccupant(m_vehicle);
    m_vehicle->setMovePos(m_position);
    m_vehicle->show();
    const cUnitUpgradePtr upgrade = m_vehicle->currentUpgrade();
    m_speed_cap = upgrade->MoveSpeed;
    m_vehicle->setMoveSpeed(m_speed_cap);
    m_speed = m_speed_cap;
    m_acceleration = upgrade->Acceleration;
    // This may call finish at once, which clears m_vehicle.
    testNextGeometry();
    // A vehicle that left at once is not started, so the controller does not keep it.
    if (m_vehicle)
        ActionItem::start();
    VRX_CATCH("void MoveActionItem::start()")
}

void MoveActionItem::testNextGeometry()
{
    VRX_TRY
    cGame& game = cGame::getSingleton();
    const cUnitPtr cur = m_current_cell;
    // An exit cell frees itself and ends the drive with no next cell.
    if (cur->getRoadType() == ROAD_EXIT)
    {
        cur->setOccupant(cUnitPtr());
        finish();
        return;
    }
    const Vector2 d = cur->getRoadDir();
    const Vector2 p = cur->getCellPos();
    // A cell with a zero direction has no cell ahead, which is treated like a missing road.
    const cUnitPtr next = d == Vector2::ZERO ? cUnitPtr() : game.getCellFromHash(p + d);
    if (!isRoadCell(next))
    {
        leave("no road cell lies ahead of the road cell at " + cellText(p) + "; a vehicle leaves the map there");
        return;
    }
    m_turn_time = 0.0f;
    m_turn_time_left = 0.0f;
    const Int next_type = next->getRoadType();
    // A plain or exit cell ahead is driven into straight, without a turn timer.
    if (next_type == ROAD_PLAIN || next_type == ROAD_EXIT)
    {
        m_turn_kind = TURN_NEXT;
        m_next_cell = next;
        return;
    }
    if (next_type != ROAD_JUNCTION)
    {
        leave("the road cell at " + cellText(p) + " leads onto " +
              (next_type == ROAD_ENTRY ? "an entry" : "a road cell without a road shape") + " at " +
              cellText(p + d) + "; a vehicle leaves the map there");
        return;
    }
    // The ways out of a junction depend on which side of the road the level drives on.
    const std::vector<sWayOn> ways = junctionWaysOn(p, d, game.m_right_side_roads, levelRoadTypes(game));
    if (ways.empty())
    {
        leave("the junction ahead of the road cell at " + cellText(p) +
              " has no way on; a vehicle leaves the map there");
        return;
    }
    // Each way out is equally likely.
    const sWayOn& way = ways[vrx::randomBelow(static_cast<Int>(ways.size()))];
    m_turn_kind = way.kind;
    m_next_cell = game.getCellFromHash(way.cell);
    m_pivot = way.pivot;
    if (isTurn(way.kind))
    {
        // A turn lasts as long as its own arc takes, the far turn twice the near one whatever the
        // side of the road.
        m_turn_time = ::turnTime(way.radius, cGameConfig::getSingleton().m_max_turn_speed, m_speed_cap);
        m_turn_time_left = m_turn_time;
    }
    VRX_CATCH("void MoveActionItem::testNextGeometry()")
}

void MoveActionItem::leave(const vrx::String& why)
{
    // The cell is freed and the next cell cleared before finish hides the vehicle.
    logRoadFaultOnce(cGame::getSingleton(), m_current_cell, why);
    m_current_cell->setOccupant(cUnitPtr());
    m_next_cell.reset();
    finish();
}

void MoveActionItem::Update()
{
    VRX_TRY
    if (!m_vehicle)
    {
        // A vehicle already gone ends the action; finish guards against a missing vehicle, so
        // repeating it is harmless.
        finish();
        return;
    }
    if (m_paused)
        return;
    assert(m_next_cell && "m_next_cell");
    cGame& game = cGame::getSingleton();
    const Float max_turn_speed = cGameConfig::getSingleton().m_max_turn_speed;
    const Bool right_side = game.m_right_side_roads;
    const Vector2 target = m_next_cell->getCellPos();

    // Blocking is worked out afresh every frame.
    m_blocked = 0;
    Float a = m_acceleration;
    if (const cUnitPtr ahead = m_next_cell->occupant())
    {
        // A faster vehicle behind raises the cap of the one in front, so a queue moves as one.
        m_blocked = 1;
        // A blocked vehicle brakes with the same magnitude it would accelerate with.
        a = -a;
        const Float faster = std::max(m_vehicle->getMoveSpeed(), ahead->getMoveSpeed());
        m_vehicle->setMoveSpeed(faster);
        ahead->setMoveSpeed(faster);
    }

    const Float dt = vrx::iTime::getSingleton().getFrameTime();
    m_speed += dt * a;
    m_speed_cap = m_vehicle->getMoveSpeed();
    // Worked values: cap 2, speed 1.9, acceleration 0.5, dt 0.5 gives 2.15, kept at 2; blocked at
    // speed 0.2 with acceleration -1 gives -0.3, kept at 0.
    m_speed = m_blocked ? std::max(m_speed, 0.0f) : std::min(m_speed, m_speed_cap);

    Vector2 u, o;
    vehicleHeading(static_cast<eTurnKind>(m_turn_kind), m_position, target, m_pivot, m_vehicle->getMoveOffset(),
                   right_side, u, o);
    // Without a turn speed a turn runs at the vehicle's own speed.
    if (isTurn(m_turn_kind) && max_turn_speed > 0.0f)
        m_speed = std::min(m_speed, max_turn_speed);

    // A zero heading gives a zero velocity rather than a normalised one.
    const Vector2 v = normOrZero(u) * m_speed;
    Vector2 step = v * dt;
    // A long frame must not carry the vehicle past the cell it heads for, or it would swing
    // about that cell for good.
    if (!isTurn(m_turn_kind) && step.squaredLength() > u.squaredLength())
        step = u;
    m_position += step;
    m_vehicle->setMovePos(m_position);
    // A stopped vehicle keeps the facing it last had.
    if (v.x * v.x + v.y * v.y > 0.0f)
        setDirectionState(m_vehicle, v);

    const Vector2 screen = game.fromCellsToScreenPos(m_position + o);
    m_vehicle->setPosition(screen);
    // Draw order follows the cell the vehicle occupies, not the one it heads for.
    m_vehicle->setDeep(m_current_cell->getSortDeep());

    if (m_turn_time > 0.0f)
        m_turn_time_left -= dt;
    // A straight move ends when the screen position lies in the target cell; a turn also ends when
    // its timer runs out.
    const Bool reached =
        game.posOnMapToCell(screen) == target || (m_turn_time > 0.0f && m_turn_time_left <= 0.0f);
    // Even when the target is reached, the vehicle waits while the cell ahead is occupied.
    if (!reached || m_blocked)
        return;
    // Occupancy moves before m_current_cell changes, so the old cell is freed and the new one
    // claimed.
    m_current_cell->setOccupant(cUnitPtr());
    m_next_cell->setOccupant(m_vehicle);
    m_current_cell = m_next_cell;
    m_next_cell.reset();
    testNextGeometry();
    VRX_CATCH("void MoveActionItem::Update()")
}

void MoveActionItem::setDirectionState(cUnitPtr unit, const Vector2& dir)
{
    unit->setState(vehicleDirectionState(dir), false);
}

void MoveActionItem::finish()
{
    VRX_TRY
    if (m_vehicle)
        m_vehicle->hide();
    m_vehicle.reset();
    // Clearing m_started before leaveOwner keeps the controller's Update from driving this action
    // again.
    m_started = false;
    leaveOwner();
    VRX_CATCH("void MoveActionItem::finish()")
}

void MoveActionItem::destroy()
{
    VRX_TRY
    m_vehicle.reset();
    ActionItem::destroy();
    VRX_CATCH("void MoveActionItem::destroy()")
}

void MoveActionItem::pause()
{
    // The flag stops Update from moving the vehicle; the vehicle itself is disabled too.
    m_paused = true;
    if (m_vehicle)
        m_vehicle->disable();
}

void MoveActionItem::unpause()
{
    m_paused = false;
    if (m_vehicle)
        m_vehicle->enable();
}
