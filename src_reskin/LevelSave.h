// The level save: one binary file per player profile, beside the profile's own files, written when
// the player quits a level that is being played and offered for continuing on the next visit. It
// is written to "<ID>.save.tmp", synced and renamed over the old one, so a crash leaves the old save
// or the new one. Before anything of it is used the whole file is read and checked: a save that
// fails is logged (file, reason, offset), renamed "<ID>.save.bad" (or "<ID>.save.bad-2", ... beside
// an earlier one), and the level starts fresh. A save that can't be read (a link, a pipe, no
// permission) is left exactly as it is: it is neither continued, removed nor written over.
// A continued level keeps its save while it is played, until a newer save replaces it or the level
// ends with its result; a new level of the profile removes it once loaded. A level saved while it
// goes on (the exit question saves it before it asks, and No plays on) keeps that save alike, and
// leaving the street gives up either.
#pragma once

#include "LevelInfo.h"
#include "vrxTypes.h"

#include <string>

namespace vrx
{
    class iXml;
    class cXmlResource;
}

// The header of the save: what the level object keeps of itself, in file order.
struct sLevelSaveHeader
{
    vrx::Int level_num = 0;
    vrx::Int district_num = 0;
    sLevelInfo info;
    vrx::Float level_time = 0.0f;
    vrx::Float rent_timer = 0.0f;
    vrx::Float damage_timer = 0.0f;
    vrx::Float garbage_timer = 0.0f;
    vrx::Int men_count = 0;
    vrx::Bool destroy_done = false;
    vrx::Bool power_shortage = false;
};

// The header's length in the file; the player's stock follows it.
const size_t LEVEL_SAVE_HEADER_SIZE = 62;
// A larger file is refused unread.
const size_t LEVEL_SAVE_MOST_BYTES = 8u << 20;

// The save of the current profile: the profiles folder (its exact name), the profile's ID and
// ".save". The profile service must exist.
vrx::String getBinarySaveName();
class cGame;

// The level that is saved when the game ends (the exit question's Yes, a stop signal): the one
// being played; null when there is none.
cGame* levelInPlay();
// What stops the current profile's level from being saved: no player, a player whose progress is
// not kept, the failure of the last save of the level in play (a full disk), or, by the look the
// save itself makes first, what stands at the save's name, at its temporary's name or in its
// folder. Empty when the save can be made.
vrx::String whatStopsTheLevelSave();
// Whether the current profile has a save that passes the check; a save that fails it is refused
// (logged and renamed). False without a profile, and while the level file the save continues
// cannot be played (the save is kept for when it is mended).
vrx::Bool hasBinarySave();
// Removes the current profile's save, when there is one that is the player's own regular file; a
// player held in memory only removes nothing.
void deleteBinarySave();
// The level the current profile's save continues, its continue flag set, when the save passes the
// check; false otherwise.
vrx::Bool getBinarySaveInfo(sLevelInfo& info);

// The goals a level file gives: one save record each.
vrx::Int levelGoalCount(vrx::iXml* level_root);
// Why the level file cannot be played, or empty: it is missing, empty or not XML, or has no goals.
vrx::String levelFileFault(const vrx::cXmlResource* file);

// Reads the file at path (at most LEVEL_SAVE_MOST_BYTES) and checks all of it for the level of
// level_num and district_num (either -1: any) whose file has goal_count goals, or, with goal_count
// -1, for the level file the header names. A save that passes fills bytes and header; one that
// fails is logged with the path, the reason and the offset and kept apart as "<name>.bad" (or the
// first free "<name>.bad-N"). A missing file is neither; a file that can't be read, and a save
// whose level file cannot be played, are logged and left as they are.
vrx::Bool readCheckedLevelSave(const vrx::String& path, vrx::Int level_num, vrx::Int district_num,
                               vrx::Int goal_count, std::string& bytes, sLevelSaveHeader& header);
// The same check on bytes already read; false (logged as the save of the name) when they fail.
// With goal_count -1, a level file that is missing, not XML or without goals stops the check and
// sets level_unreadable: the save may be good, and is not refused for it.
vrx::Bool checkLevelSave(const std::string& bytes, const vrx::String& name, vrx::Int level_num,
                         vrx::Int district_num, vrx::Int goal_count, sLevelSaveHeader& header,
                         vrx::Bool* level_unreadable = nullptr);
