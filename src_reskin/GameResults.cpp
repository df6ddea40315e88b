// The end of a won level: the result by the time it took (gold, silver or a plain pass) in the
// player's profile, the next level opened, the district's reputation, and the level's own awards.
#include "Game.h"
#include "Awards/AwardManager.h"
#include "GameConfig.h"
#include "LevelSave.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxXml.h"

#include <string>

namespace
{
    // A key the profile lacks reads as 0.
    vrx::Int profileInt(const vrx::String& name)
    {
        return vrx::cProfile::hasIntProperty(name) ? vrx::cProfile::getIntProperty(name) : 0;
    }
}

// Without a Results child, GoldTime and SilverTime keep the values they had.
void sLevelResults::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::iXml* results = nullptr;
    if (!xml_doc->getChild("Results", results) || !results)
        return;
    vrx::parseValue(GoldTime, results->getAttribute("GoldTime"));
    vrx::parseValue(SilverTime, results->getAttribute("SilverTime"));
    VRX_CATCH("void sLevelResults::loadXML(iXml* xml_doc)")
}

// The reputation points for each result come from the game configuration, not from the level file,
// and are set anew on every load.
void cGame::loadResults()
{
    VRX_TRY
    m_results.loadXML(m_level_xml);
    const cGameConfig& config = cGameConfig::getSingleton();
    m_results.m_gold_points = config.m_gold_rep;
    m_results.m_silver_points = config.m_silver_rep;
    m_results.m_weak_points = config.m_weak_rep;
    VRX_CATCH("void cGame::loadResults()")
}

// The district is ignored: level 7 of any district keys as "LR7", so the all-gold check in
// giveLevelAwards can pass 0 for it.
vrx::String cGame::uniqueLvlId(vrx::Int /*district*/, vrx::Int lvl)
{
    return "LR" + std::to_string(lvl);
}

// Both limits include their own value and gold is tested first. With GoldTime 300 and SilverTime
// 600, a time of 300 gives gold, 450 gives silver and 601 gives a plain pass.
vrx::Int cGame::levelResult(vrx::Float time) const
{
    if (time <= static_cast<vrx::Float>(m_results.GoldTime))
        return LEVEL_GOLD;
    if (time <= static_cast<vrx::Float>(m_results.SilverTime))
        return LEVEL_SILVER;
    return LEVEL_PASSED;
}

vrx::Int cGame::getReputePoints(eLevelResults result) const
{
    switch (result)
    {
    case LEVEL_LOCKED:
    case LEVEL_OPENED:
        return 0;
    case LEVEL_PASSED:
        return m_results.m_weak_points;
    case LEVEL_SILVER:
        return m_results.m_silver_points;
    case LEVEL_GOLD:
        return m_results.m_gold_points;
    }
    // An edited profile may hold any number: it earns nothing.
    vrx::logError(m_level_file_name + ": level result " + std::to_string(static_cast<vrx::Int>(result)) +
                  " is none of 0 to 4; it earns no reputation");
    return 0;
}

// Only a better result changes the level's and the district's keys. With an old silver and a new
// gold, the gain is gold points minus silver points, added to the district key and to the level
// info. An equal or worse result leaves both keys unchanged and only opens the next level.
void cGame::saveLevelToProfile()
{
    VRX_TRY
    // The level ends with its result: the save it was continued from has served.
    deleteBinarySave();
    vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    if (!profile)
    {
        vrx::logError(m_level_file_name + ": no player profile; the level's result is not kept");
        return;
    }
    const vrx::String level_key = uniqueLvlId(m_district_num, m_level_num);
    const vrx::String next_key = uniqueLvlId(m_district_num, m_level_num + 1);
    const vrx::String district_key = "DR" + std::to_string(m_district_num);
    vrx::Int old_result = profileInt(level_key);
    if (old_result < LEVEL_LOCKED || old_result > LEVEL_GOLD)
    {
        vrx::logError(m_level_file_name + ": profile key " + level_key + " holds " + std::to_string(old_result) +
                      ", none of 0 to 4; it counts as a level never finished");
        old_result = LEVEL_LOCKED;
    }
    vrx::Int district = profileInt(district_key);
    const vrx::Int result = levelResult(m_level_time);
    // Only a next level still at 0 (missing or locked) is opened, so a result already stored there
    // is never lowered.
    if (profileInt(next_key) == 0)
        vrx::cProfile::setIntProperty(next_key, LEVEL_OPENED);
    if (result > old_result)
    {
        const vrx::Int gain = getReputePoints(static_cast<eLevelResults>(result)) -
                              getReputePoints(static_cast<eLevelResults>(old_result));
        district += gain;
        m_level_info.m_reputation += gain;
        vrx::cProfile::setIntProperty(level_key, result);
        vrx::cProfile::setIntProperty(district_key, district);
    }
    profile->save();
    VRX_CATCH("void cGame::saveLevelToProfile()")
}

// The process loop calls this after saveLevelToProfile, so the current level's gold result is
// already in the profile when the all-gold check reads it.
void cGame::giveLevelAwards()
{
    VRX_TRY
    const vrx::Float time = m_level_time;
    const vrx::Float gold = static_cast<vrx::Float>(m_results.GoldTime);
    if (freeCellsNumber() == 0)
        awards().addNewAward(AWARD_NO_FREE_PLOT);
    // The win must beat the gold time by no more than the award's threshold. With gold 300 and
    // threshold 10, a time of 292 qualifies and 289 does not.
    if (time <= gold && gold - time <= awards().threshold(AWARD_CLOSE_GOLD))
        awards().addNewAward(AWARD_CLOSE_GOLD);
    vrx::Bool garden = false, park = false, forest = false;
    // Every unit of the level counts here, whoever owns it; the trio needs at least one garden,
    // one park and one forest reserve.
    for (const cUnitPtr& unit : m_units)
    {
        garden = garden || cGameGoals::isGardenType(unit->unitType()->m_name);
        park = park || unit->isTypeOf("Park");
        forest = forest || unit->isTypeOf("ForestReserve");
    }
    if (garden && park && forest)
        awards().addNewAward(AWARD_GREEN_TRIO);
    if (time <= gold)
    {
        vrx::Bool all_gold = true;
        // Walks levels 1 to the last level and stops at the first one that is not gold.
        for (vrx::Int i = 1; i <= m_level_info.m_last_level && all_gold; ++i)
            all_gold = profileInt(uniqueLvlId(0, i)) == LEVEL_GOLD;
        if (all_gold)
            awards().addNewAward(AWARD_ALL_GOLD);
    }
    VRX_CATCH("void cGame::giveLevelAwards()")
}
