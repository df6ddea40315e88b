// The 25 awards of the current player: their names, texts and thresholds from "Awards/Awards.xml",
// the counters that deeds feed and the earned flags, both kept in the player's profile, and the
// queue of awards just earned that the pop-up shows one at a time. One manager lives per current
// profile; whoever sets the profile makes a new one.
#pragma once

#include "Awards/AwardsPrerequisites.h"
#include "LevelInterfaces.h"
#include "ui/views/uiView.h"
#include "vrxSingleton.h"

#include <array>
#include <list>

// One award as the file and the profile give it.
struct sAwardInfo
{
    // The profile property that holds the earned flag; empty: the award cannot be earned.
    vrx::String id;
    // The profile property that holds the counter of a counting award.
    vrx::String stat_id;
    vrx::String icon;
    vrx::UTFString name;
    vrx::UTFString text;
    // The threshold of the award's rule. One the file gives as no number is not a number here
    // either: every comparison with it fails, so the award is never earned.
    vrx::Float data = 0.0f;
    vrx::Int earned = 0;
};

class cAwardManager : public vrx::cView, public vrx::cSingleton<cAwardManager>, public iLevelAwards
{
public:
    static const vrx::String AWARDS_FILE;

    // Reads the awards file and the current profile's earned flags, and makes the pop-up. A file
    // that is missing or does not parse is logged and leaves no award to earn.
    cAwardManager();
    ~cAwardManager() override;

    void loadXML(vrx::iXml* xml_doc) override;

    // Adds to the award's counter in the profile and saves it, then earns the award when the counter
    // has reached the threshold. Counting goes on after the award is earned.
    void incStatParameter(eAwards award_type, vrx::Int add) override;
    // Earns the award when number has reached its threshold; true when this call earned it.
    vrx::Bool ruleXmoreY(eAwards award_type, vrx::Int number) override;
    // Earns the award: queued for the pop-up and saved in the profile. False, and nothing written,
    // when it was earned already or cannot be earned.
    vrx::Bool addNewAward(size_t index) override;
    // True while an award waits for the pop-up or is on show.
    vrx::Bool hasNewAwards() override;
    // Starts the pop-up of the next waiting award while the pop-up is idle; called every frame.
    void showAward() override;
    vrx::Float threshold(eAwards award_type) override { return getAward(award_type).data; }
    // The pop-up's show has run to its end.
    void onInfoPanelFinished();

    const sAwardInfo& getAward(eAwards award_type) const;
    // The counter so far; 0 for an award that counts nothing.
    vrx::Int statParameter(eAwards award_type) const;
    vrx::Int earnedCount() const;
    const std::list<size_t>& newAwards() const { return m_new_awards; }
    cAwardInfoPanel* infoPanel() const { return m_info_panel; }

private:
    // The profile's Int property, 0 when it has none (reading it adds nothing).
    static vrx::Int profileInt(const vrx::String& name);
    static void saveProfile();
    void readAward(size_t index, vrx::iXml* entry);

    std::array<sAwardInfo, AWARDS_COUNT> m_awards;
    // Earned and not yet shown, first earned first.
    std::list<size_t> m_new_awards;
    cAwardInfoPanel* m_info_panel = nullptr;
};
