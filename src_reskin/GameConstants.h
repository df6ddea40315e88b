// The game's named strings, shared so that every place spells them one way: the sound ids, the
// eco ambience of each district, the unit state and category names and the folder of the interface
// pictures; and the two small formatters of clock texts and prices.
#pragma once

#include "vrxTypes.h"
#include "vrxXmlResource.h"

// Sound ids; "GameSounds.xml" names the file of each.
extern const vrx::String SOUND_MAIN_MENU_MUSIC;
extern const vrx::String SOUND_MAP_MUSIC;
extern const vrx::String SOUND_GAME_MUSIC;
extern const vrx::String SOUND_BTN_HOVERED;
extern const vrx::String SOUND_BTN_CLICKED;
extern const vrx::String SOUND_UNIT_UPGRADED;
extern const vrx::String SOUND_UNIT_POWER_OFF;
extern const vrx::String SOUND_POWER_UPGRADE;
extern const vrx::String SOUND_ECO_UPGRADE;
extern const vrx::String SOUND_REPAIR_UNIT;
extern const vrx::String SOUND_RENT_CYCLE;
extern const vrx::String SOUND_BUY_SELL;
extern const vrx::String SOUND_GAME_GOAL;
extern const vrx::String SOUND_GOLD_TIME;
extern const vrx::String SOUND_SILVER_TIME;
extern const vrx::String SOUND_BRIEF_PAGE;
extern const vrx::String SOUND_FANFARE_AWARD;
extern const vrx::String SOUND_FINISH_LEVEL;
extern const vrx::String SOUND_TUTOR_ARROW;

// The ambience a level plays while its ecology is good or bad, by the level's district (0 to 5).
const vrx::Int DISTRICTS_COUNT = 6;
extern const vrx::String GOOD_ECO_SOUNDS[DISTRICTS_COUNT];
extern const vrx::String BAD_ECO_SOUNDS[DISTRICTS_COUNT];

// A unit's state; its value indexes UNIT_STATE_NAMES, whose names are also the columns of a unit
// type's state matrix. US_MOVE00 to US_MOVE11 are the twelve driving directions.
enum eUnitState
{
    US_HIDDEN = 0,
    US_IDLE,
    US_BUILD,
    US_UPGRADE,
    US_DESTROY,
    US_MOVE,
    US_PLAYER,
    US_ENEMY,
    US_DAMAGED,
    US_MOVE00,
    US_MOVE01,
    US_MOVE02,
    US_MOVE03,
    US_MOVE04,
    US_MOVE05,
    US_MOVE06,
    US_MOVE07,
    US_MOVE08,
    US_MOVE09,
    US_MOVE10,
    US_MOVE11,
    US_COUNT
};
extern const vrx::String UNIT_STATE_NAMES[US_COUNT];

// Unit categories, as the units file writes a type's Category.
extern const vrx::String CATEGORY_CELL;
extern const vrx::String CATEGORY_HOUSE;
extern const vrx::String CATEGORY_INDUSTRIAL;
extern const vrx::String CATEGORY_ECO_UNIT;
extern const vrx::String CATEGORY_COMMERCIAL;
extern const vrx::String CATEGORY_WASTE;
extern const vrx::String CATEGORY_BASE;
extern const vrx::String CATEGORY_SPECIAL;
extern const vrx::String CATEGORY_VEHICLE;
extern const vrx::String CATEGORY_PEDS;
extern const vrx::String CATEGORY_DYNWASTE;
extern const vrx::String CATEGORY_DECOR;

// The type of the road cells.
extern const vrx::String TYPE_ROAD_CELL;

// The folder of the interface pictures; a goal's icon is this + its name + ".png".
extern const vrx::String UI_IMAGES_PATH;

// "MM:SS" of a duration: minutes and seconds with two digits each, whole hours dropped (3725 s is
// "02:05"). A negative duration reads as 0.
vrx::UTFString convertTimeToStr(vrx::Int seconds);

// The price as a multiple of 5, halves away from zero; 0 for any price whose whole part is 0. A
// price that is not a number is 0, and one past the range of Int stops at the last multiple of 5
// inside it.
vrx::Int roundPrice(vrx::Float price);

// A document of the game's data by name. One the data lacks is logged by name, as the player's
// only clue, and its error goes on to end whatever needed it.
vrx::XmlResourcePtr loadGameXml(const vrx::String& name);
