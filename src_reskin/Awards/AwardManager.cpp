/*
 * Reads the award list from "Awards/Awards.xml" into a fixed table, by position, and takes each
 * award's earned flag from the profile property named by its id. A counting award adds to the
 * profile property named by its stat_id, saves, and is earned once the counter reaches its
 * threshold. An earned award is flagged in the profile and queued. showAward hands the oldest
 * queued award to the pop-up when the pop-up is idle, and the pop-up's end, through
 * onInfoPanelFinished, makes it idle again for the next call.
 */
#include "Awards/AwardManager.h"
#include "Awards/AwardInfoPanel.h"
#include "UI/LayoutFile.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <set>
#include <string>

const vrx::String cAwardManager::AWARDS_FILE = "Awards/Awards.xml";

eAwardKind awardKind(eAwards award)
{
    // Money and population are measured against a value, and the awards the level hands out are
    // given directly. Every other award counts deeds, and only that counting kind needs a stat_id.
    switch (award)
    {
    case AWARD_MONEY:
    case AWARD_POPULATION:
        return AWARD_KIND_VALUE;
    case AWARD_TOP_PET_HOUSE:
    case AWARD_TOP_FARM:
    case AWARD_TOP_ECO_HOUSE:
    case AWARD_TOP_FOUNTAIN:
    case AWARD_NO_FREE_PLOT:
    case AWARD_CLOSE_GOLD:
    case AWARD_GREEN_TRIO:
    case AWARD_ALL_GOLD:
        return AWARD_KIND_DIRECT;
    default:
        return AWARD_KIND_COUNTER;
    }
}

namespace
{
    vrx::String childText(vrx::iXml* entry, const char* tag)
    {
        vrx::iXml* child = nullptr;
        // A missing child yields an empty string.
        if (entry->getChild(tag, child) && child)
            return child->getValue();
        return vrx::String();
    }

    void logAward(size_t index, const vrx::String& what)
    {
        vrx::logError("\"" + cAwardManager::AWARDS_FILE + "\": award " + std::to_string(index) + " " + what);
    }
}

cAwardManager::cAwardManager() : vrx::cView(nullptr)
{
    VRX_TRY
    m_info_panel = new cAwardInfoPanel(this);
    vrx::XmlResourcePtr file;
    // Without the file every id stays empty, so addNewAward refuses every award.
    if (vrx::iXml* root = openLayoutFile(AWARDS_FILE, file))
        loadXML(root);
    else
        vrx::logError("\"" + AWARDS_FILE + "\": without it no award can be earned");
    // An award without an id keeps its default earned value.
    for (sAwardInfo& award : m_awards)
        if (!award.id.empty())
            award.earned = vrx::cProfile::getIntProperty(award.id);
    VRX_CATCH("cAwardManager::cAwardManager()")
}

cAwardManager::~cAwardManager()
{
    VRX_TRY
    // The pop-up goes with its manager; its moves are dropped first, so that the end of a show
    // running now never reaches the manager of the next profile.
    if (m_info_panel)
    {
        m_info_panel->stop();
        m_info_panel->clearActions();
        if (!vrx::cScavenger::isInGarbage(m_info_panel))
            vrx::cScavenger::discard(m_info_panel);
        m_info_panel = nullptr;
    }
    VRX_CATCH("cAwardManager::~cAwardManager()")
}

void cAwardManager::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cView::loadXML(xml_doc);
    vrx::iXml* list = nullptr;
    if (!xml_doc->getChild("Awards", list) || !list)
    {
        vrx::logError("\"" + AWARDS_FILE + "\": no \"Awards\" list; no award can be earned");
        return;
    }
    const vrx::UInt count = list->getChildrenCount();
    // Entries past the table's size are reported here and then skipped by the loop's bound.
    if (count > AWARDS_COUNT)
        vrx::logError("\"" + AWARDS_FILE + "\": " + std::to_string(count) + " awards listed; those after the first " +
                      std::to_string(static_cast<vrx::Int>(AWARDS_COUNT)) + " are ignored");
    // The i-th entry of the list fills award number i, so the fifth entry is AWARD_SHOPS whatever
    // its id says.
    for (vrx::UInt i = 0; i < count && i < AWARDS_COUNT; ++i)
    {
        vrx::iXml* entry = nullptr;
        if (list->getChildAt(i, entry, nullptr) && entry)
            readAward(i, entry);
    }
    if (count < AWARDS_COUNT)
        vrx::logError("\"" + AWARDS_FILE + "\": only " + std::to_string(count) + " awards listed; the others cannot be earned");
    // Two awards with one id read and write the same profile flag, so earning one shows both as
    // earned after the next start.
    std::set<vrx::String> ids;
    for (size_t i = 0; i < AWARDS_COUNT; ++i)
        if (!m_awards[i].id.empty() && !ids.insert(m_awards[i].id).second)
            logAward(i, "repeats the id \"" + m_awards[i].id + "\" of an award before it; both share one flag");
    VRX_CATCH("void cAwardManager::loadXML(iXml* xml_doc)")
}

void cAwardManager::readAward(size_t index, vrx::iXml* entry)
{
    sAwardInfo& award = m_awards[index];
    award.id = entry->getAttribute("id");
    award.stat_id = entry->getAttribute("stat_id");
    const vrx::String& threshold = entry->getAttribute("data");
    // NaN goes in first so that a value parseValue does not write stays NaN. Such an award never
    // passes the threshold test, because any comparison with NaN is false.
    award.data = std::numeric_limits<vrx::Float>::quiet_NaN();
    vrx::parseValue(award.data, threshold);
    // An empty threshold becomes 0, so any counter of 0 or more earns the award at its first
    // increment.
    if (threshold.empty())
        award.data = 0.0f;
    else if (std::isnan(award.data))
        logAward(index, "has the threshold \"" + threshold + "\", which is not a number; it cannot be earned");
    award.name = vrx::UTFString(childText(entry, "Name"));
    award.text = vrx::UTFString(childText(entry, "Text"));
    award.icon = childText(entry, "Icon");
    if (award.id.empty())
        logAward(index, "has no \"id\"; it cannot be earned");
    // Only the counting kind is checked for a stat_id; the other kinds never read one.
    if (awardKind(static_cast<eAwards>(index)) == AWARD_KIND_COUNTER && award.stat_id.empty())
        logAward(index, "counts deeds but has no \"stat_id\"; it counts nothing");
    // Icons are looked up in the "GameData" group, and only when a resource manager exists.
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    if (award.icon.empty())
        logAward(index, "has no \"Icon\"");
    else if (resources && !resources->resourceExists(award.icon, "GameData"))
        logAward(index, "names the icon \"" + award.icon + "\", which does not exist");
}

vrx::Int cAwardManager::profileInt(const vrx::String& name)
{
    return vrx::cProfile::hasIntProperty(name) ? vrx::cProfile::getIntProperty(name) : 0;
}

void cAwardManager::saveProfile()
{
    if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
        profile->save();
}

const sAwardInfo& cAwardManager::getAward(eAwards award_type) const
{
    // The assert checks only in builds without NDEBUG.
    assert(award_type >= 0 && award_type < AWARDS_COUNT && "an award's number lies in 0..24");
    return m_awards[award_type];
}

vrx::Int cAwardManager::statParameter(eAwards award_type) const
{
    const sAwardInfo& award = getAward(award_type);
    // An award without a stat_id reports 0 without touching the profile.
    return award.stat_id.empty() ? 0 : profileInt(award.stat_id);
}

vrx::Int cAwardManager::earnedCount() const
{
    vrx::Int count = 0;
    for (const sAwardInfo& award : m_awards)
        count += award.earned != 0 ? 1 : 0;
    return count;
}

void cAwardManager::incStatParameter(eAwards award_type, vrx::Int add)
{
    VRX_TRY
    const sAwardInfo& award = getAward(award_type);
    // An award without a stat_id keeps no counter and is never earned here.
    if (award.stat_id.empty())
        return;
    const vrx::Int counter = profileInt(award.stat_id) + add;
    vrx::cProfile::setIntProperty(award.stat_id, counter);
    saveProfile();
    // With a threshold of 10 and a counter at 9, adding 1 stores 10, and 10 <= 10 earns the award;
    // the result is not used.
    ruleXmoreY(award_type, counter);
    VRX_CATCH("void cAwardManager::incStatParameter(eAwards award_type, Int add)")
}

vrx::Bool cAwardManager::ruleXmoreY(eAwards award_type, vrx::Int number)
{
    VRX_TRY
    if (getAward(award_type).data <= static_cast<vrx::Float>(number))
        return addNewAward(award_type);
    return false;
    VRX_CATCH("Bool cAwardManager::ruleXmoreY(eAwards award_type, Int number)")
}

vrx::Bool cAwardManager::addNewAward(size_t index)
{
    VRX_TRY
    assert(index < AWARDS_COUNT && "an award's number lies in 0..24");
    // An award that is already earned, or that has no id to store it under, is not queued again.
    sAwardInfo& award = m_awards[index];
    if (award.earned != 0 || award.id.empty())
        return false;
    // The award is queued for the pop-up, and its flag turns to 1 both in the table and in the
    // profile.
    m_new_awards.push_back(index);
    award.earned = 1;
    vrx::cProfile::setIntProperty(award.id, 1);
    saveProfile();
    return true;
    VRX_CATCH("Bool cAwardManager::addNewAward(size_t index)")
}

vrx::Bool cAwardManager::hasNewAwards()
{
    // True while an award waits or the pop-up is still showing one.
    return !m_new_awards.empty() || (m_info_panel && m_info_panel->shownAward() != -1);
}

void cAwardManager::showAward()
{
    // Only one award shows at a time: while the pop-up is busy, the queue waits for a later call.
    // Awards leave the queue in the order they were earned.
    VRX_TRY
    if (m_new_awards.empty() || !m_info_panel || m_info_panel->shownAward() != -1)
        return;
    const size_t index = m_new_awards.front();
    m_new_awards.pop_front();
    m_info_panel->showAward(static_cast<vrx::Int>(index));
    VRX_CATCH("void cAwardManager::showAward()")
}

void cAwardManager::onInfoPanelFinished()
{
    // The next queued award is not started here; it waits for the next call to showAward.
    VRX_TRY
    if (m_info_panel)
        m_info_panel->stop();
    VRX_CATCH("void cAwardManager::onInfoPanelFinished()")
}
