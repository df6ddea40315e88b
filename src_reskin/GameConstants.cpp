/*
 * Defines the string constants that GameConstants.h declares, along with three helpers: a clock
 * formatter, a price rounder and a loader for XML the game cannot do without. The constants are
 * namespace-scope globals with dynamic initialisation, so C++ does not fix their order against
 * static initialisers in other files, and those initialisers should not read them. roundPrice and
 * convertTimeToStr are pure functions of their argument. loadGameXml passes every failure on after
 * logging the document's name.
 */
#include "GameConstants.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

const vrx::String SOUND_MAIN_MENU_MUSIC = "main_menu_music";
const vrx::String SOUND_MAP_MUSIC = "map_music";
const vrx::String SOUND_GAME_MUSIC = "game_music";
const vrx::String SOUND_BTN_HOVERED = "btn_hovered";
const vrx::String SOUND_BTN_CLICKED = "btn_clicked";
const vrx::String SOUND_UNIT_UPGRADED = "unit_upgraded";
const vrx::String SOUND_UNIT_POWER_OFF = "unit_power_off";
const vrx::String SOUND_POWER_UPGRADE = "power_upgrade";
const vrx::String SOUND_ECO_UPGRADE = "eco_upgrade";
const vrx::String SOUND_REPAIR_UNIT = "repair_unit";
const vrx::String SOUND_RENT_CYCLE = "rent_cycle";
const vrx::String SOUND_BUY_SELL = "buy_sell";
const vrx::String SOUND_GAME_GOAL = "game_goal";
const vrx::String SOUND_GOLD_TIME = "gold_time";
const vrx::String SOUND_SILVER_TIME = "silver_time";
const vrx::String SOUND_BRIEF_PAGE = "brief_page";
const vrx::String SOUND_FANFARE_AWARD = "fanfare_award";
const vrx::String SOUND_FINISH_LEVEL = "finish_level";
const vrx::String SOUND_TUTOR_ARROW = "tutor_arrow";

// Districts 3 and 4 are suburbs too.
const vrx::String GOOD_ECO_SOUNDS[DISTRICTS_COUNT] = {"good_eco_beach",  "good_eco_suburb", "good_eco_business",
                                                      "good_eco_suburb", "good_eco_suburb", "good_eco_industrial"};
// Indexed by district in the same order as GOOD_ECO_SOUNDS, so any change to one list must be made
// at the same place in the other.
const vrx::String BAD_ECO_SOUNDS[DISTRICTS_COUNT] = {"bad_eco_beach",  "bad_eco_suburb", "bad_eco_business",
                                                     "bad_eco_suburb", "bad_eco_suburb", "bad_eco_industrial"};

// A state's enum value indexes this list, so its 21 names must follow eUnitState's order exactly:
// 9 named states, then move00 to move11. A new state needs its name inserted at the same position.
const vrx::String UNIT_STATE_NAMES[US_COUNT] = {
    "hidden", "idle",   "build",  "upgrade", "destroy", "move",   "player", "enemy",  "damaged", "move00", "move01",
    "move02", "move03", "move04", "move05",  "move06",  "move07", "move08", "move09", "move10",  "move11"};

const vrx::String CATEGORY_CELL = "cell";
const vrx::String CATEGORY_HOUSE = "house";
const vrx::String CATEGORY_INDUSTRIAL = "industrial";
const vrx::String CATEGORY_ECO_UNIT = "eco_unit";
const vrx::String CATEGORY_COMMERCIAL = "commercial";
const vrx::String CATEGORY_WASTE = "waste";
const vrx::String CATEGORY_BASE = "base";
const vrx::String CATEGORY_SPECIAL = "special";
const vrx::String CATEGORY_VEHICLE = "vehicle";
const vrx::String CATEGORY_PEDS = "peds";
const vrx::String CATEGORY_DYNWASTE = "dynwaste";
const vrx::String CATEGORY_DECOR = "decor";

const vrx::String TYPE_ROAD_CELL = "RoadCell";

const vrx::String UI_IMAGES_PATH = "UI/Images/";

vrx::UTFString convertTimeToStr(vrx::Int seconds)
{
    // With the clamp, both fields below are in 0..59, so the text is always exactly five
    // characters.
    if (seconds < 0)
        seconds = 0;
    // Five characters plus the terminating NUL fit in 8 bytes.
    char text[8];
    // Traced for 3725 s: 3725 / 60 = 62, and 62 % 60 = 2; 3725 % 60 = 5; result "02:05".
    std::snprintf(text, sizeof(text), "%02d:%02d", (seconds / 60) % 60, seconds % 60);
    return vrx::UTFString(text);
}

vrx::Int roundPrice(vrx::Float price)
{
    // A NaN returns 0 before any conversion to Int is attempted.
    if (std::isnan(price))
        return 0;
    const double whole = std::trunc(static_cast<double>(price));
    // The sign comes from the whole part, so any price strictly between -1 and 1 gives sign 0 and
    // a result of 0 (0.9 gives 0, not 5).
    const vrx::Int sign = whole > 0.0 ? 1 : (whole < 0.0 ? -1 : 0);
    // The fifth is taken in single precision, as the prices were tuned with it.
    const vrx::Float fifth = std::fabs(price) / 5.0f;
    // Adding 0.5 to a non-negative fifth and truncating rounds halves up: 12.5 gives 2.5, then 3
    // steps, then 15; -7.5 gives 1.5, then 2 steps, then -10.
    const double steps = std::trunc(static_cast<double>(fifth) + 0.5);
    // An infinite or huge quotient (a price divided by a factor near 0) stops at the last multiple of
    // 5 that an Int holds, instead of converting a value the Int cannot hold.
    const double most = std::numeric_limits<vrx::Int>::max() / 5;
    // The cap is a whole number of steps, so n * 5 cannot pass Int's maximum, and multiplying by a
    // sign of -1, 0 or 1 cannot overflow either.
    const vrx::Int n = static_cast<vrx::Int>(steps < most ? steps : most);
    return n * sign * 5;
}

vrx::XmlResourcePtr loadGameXml(const vrx::String& name)
{
    try
    {
        // Only Ogre::Exception is caught and logged here; any other exception type passes through
        // without a log line.
        return vrx::iResourceManager::getSingleton().getXml(name);
    }
    catch (const Ogre::Exception& e)
    {
        // The call stack that ends start-up does not carry the library's words: name the file here.
        vrx::logError("The game cannot go on without \"" + name + "\": " + e.getDescription());
        // A bare rethrow passes the same exception object up unchanged.
        throw;
    }
}
