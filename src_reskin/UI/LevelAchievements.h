// The results of a won level: its time, a gold, silver or plain badge by the level's times, and the
// district's reputation over its most. Ok ends the level and opens the map at it; Replay asks, and
// Yes ends the level and starts it again from its record through the loading screen. The level
// makes the screen when it is built; once started, only the screen's own leaving frees it, and a
// level gone before that takes it along.
#pragma once

#include "LevelInfo.h"
#include "LevelInterfaces.h"
#include "ui/views/uiAlphaBack.h"

namespace vrx
{
    class cTextLine;
}
class cIconText;
class cUIButton;

class cLevelAchievements : public vrx::cAlphaBack, public iLevelResults
{
public:
    static const vrx::String LAYOUT_FILE;

    enum eBadge
    {
        BADGE_GOLD = 0,
        BADGE_SILVER = 1,
        BADGE_PLAIN = 2
    };
    // The limits count as inside: a time of gold_time is gold.
    static eBadge badgeFor(vrx::Float time, vrx::Int gold_time, vrx::Int silver_time);

    // A root view laid out from "UI/Achievements.xml", hidden until the level shows it.
    cLevelAchievements();
    ~cLevelAchievements() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // Fills the screen from the level, raises the player's best finished level and fades in.
    void start() override;
    // The fade, then the short wait before a replayed level starts.
    void process() override;
    void onAlphaShow() override {}
    // The fade-out of Ok or Yes has ended: the level goes, then the map or the level again.
    void onAlphaHide() override;

    static void onOkButton(vrx::cView* btn);
    static void onReplayButton(vrx::cView* btn);
    // Hides the screen under the question whether to play the level again.
    void replay();
    static void onReplayConfirm(vrx::cView* _sender);
    static void onDecline(vrx::cView* _sender);

    vrx::Bool isStarted() const { return m_started; }
    // Set when the player leaves by Ok or Yes: from then on the screen, not the level, ends itself.
    vrx::Bool isLeaving() const { return m_leaving; }
    eBadge badge() const { return m_badge; }

    vrx::cTextLine* m_time_text;
    vrx::cTextLine* m_level_repute;
    vrx::cTextLine* m_local_repute;
    vrx::cTextLine* m_global_repute;
    cIconText* m_gold_text;
    cIconText* m_silver_text;
    cIconText* m_normal_text;
    cUIButton* m_ok_btn;
    cUIButton* m_replay_btn;
    vrx::Bool m_replay = false;
    sLevelInfo m_level_info;
    vrx::Bool m_replay_pending = false;
    vrx::Float m_replay_delay = 0.1f;
    vrx::UTFString m_replay_text;

private:
    // Both buttons act, or neither: leaving by one must not leave the other armed.
    void armButtons(vrx::Bool arm);
    // The screen as the current screen over the dimming layer.
    void showOverFade();

    vrx::Bool m_started = false;
    vrx::Bool m_leaving = false;
    vrx::Int m_level_number = 0;
    eBadge m_badge = BADGE_PLAIN;
};
