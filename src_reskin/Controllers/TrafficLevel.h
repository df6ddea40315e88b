// What the traffic asks of the level it drives on: its road cells of one road type in the order of
// the level file, what stands at a cell position, and the log line of a road fault, written once
// for each road cell however many vehicles meet it.
#pragma once

#include "TrafficGeometry.h"
#include "Units/UnitsPrerequisites.h"

class cGame;

// The road cells of the level of that road type, in the level file's order of cells.
tUnitsPtrList roadCellsOfType(const cGame& game, vrx::Int road_type);
// Whether the unit is a road cell.
vrx::Bool isRoadCell(const cUnitPtr& unit);
// What stands at a cell position of the level (NO_ROAD_CELL or the road cell's road type).
tRoadTypeAt levelRoadTypes(cGame& game);
// Whether the level's traffic delay range lets the spawners run: its upper bound is above 0 (a
// range of 0 to 0 means no traffic).
vrx::Bool trafficRuns(const cGame& game);
// One frame of a spawner's countdown: true when the spawner tries now. A delay drawn at 0 or less
// tries on the next frame; nothing is ever tried while the traffic does not run.
vrx::Bool countDownToSpawn(vrx::Float& countdown, vrx::Bool traffic_on, vrx::Float dt);
// Logs "<level file>: <text>" unless a line was already written for this road cell.
void logRoadFaultOnce(const cGame& game, const cUnitPtr& cell, const vrx::String& text);
