// The screens a level reports to (interface, tooltips, tutorial, awards, comics, results, in-level
// menu) as recording stand-ins: calls lists their calls in order, as "name" or "name value";
// awards answer their threshold from thresholds and a test may queue waiting awards.
#pragma once

#include "LevelInterfaces.h"

#include <map>
#include <string>
#include <vector>

namespace vrx::test
{
    // Every call the level makes on the screens around it, in order.
    struct RecordingScreens : iLevelInterface,
                              iLevelTooltips,
                              iLevelTutorial,
                              iLevelAwards,
                              iLevelComics,
                              iLevelResults,
                              iLevelMenu
    {
        // Each entry is a name or a name with its value, e.g. setPause(true) records "ui pause 1".
        std::vector<std::string> calls;
        // Keyed by award; threshold answers 0 for an award not listed.
        std::map<Int, Float> thresholds;
        std::vector<Int> given_awards;
        // Read by hasNewAwards and counted down by showAward.
        Int waiting_awards = 0;
        // What showComics answers, false unless a test sets it.
        Bool comics_available = false;

        void note(const std::string& call) { calls.push_back(call); }
        void note(const std::string& call, Int value) { calls.push_back(call + " " + std::to_string(value)); }
        // Counts exact matches only, so "award" doesn't count "award 3".
        Int count(const std::string& call) const
        {
            Int n = 0;
            for (const std::string& c : calls)
                n += c == call ? 1 : 0;
            return n;
        }

        void init() override { note("ui init"); }
        void setPause(Bool flag) override { note("ui pause", flag); }
        void updateCurrentRent(Int rent) override { note("ui rent", rent); }
        void update() override { note("ui update"); }
        void updateGameGoals() override { note("ui goals"); }
        void updateDiagInfo(Bool, const UTFString&) override { note("ui diag"); }
        void showGoalsPanel(Bool show) override { note("ui goals panel", show); }
        void hideGoalBrief() override { note("ui goal brief hide"); }
        void hideAllTooltips() override { note("tooltips hide"); }
        void showGuiInfoTip(const UTFString& tag, cUIButton*) override { note("tooltips gui " + tag.asUTF8()); }
        void cancelActiveTip() override { note("tutorial cancel"); }
        void clearTipsForLevel(Int level) override { note("tutorial clear", level); }
        // Accepts every award, recording it both in calls and in given_awards.
        Bool addNewAward(size_t award) override
        {
            note("award", static_cast<Int>(award));
            given_awards.push_back(static_cast<Int>(award));
            return true;
        }
        // Records the rule's award number and value, and never reports the rule as met.
        Bool ruleXmoreY(eAwards award, Int value) override
        {
            note("award rule " + std::to_string(award), value);
            return false;
        }
        Bool hasNewAwards() override { return waiting_awards > 0; }
        // Records "award shown" only while awards are waiting, one fewer each time.
        void showAward() override
        {
            if (waiting_awards > 0)
            {
                --waiting_awards;
                note("award shown");
            }
        }
        // Checking count first keeps operator[] from adding a zero entry for an unknown award.
        Float threshold(eAwards award) override { return thresholds.count(award) ? thresholds[award] : 0.0f; }
        Bool showComics(Int number) override
        {
            note("comics", number);
            return comics_available;
        }
        // The results screen's start and the menu's open are recorded as "results" and "menu".
        void start() override { note("results"); }
        void open() override { note("menu"); }
    };
}
