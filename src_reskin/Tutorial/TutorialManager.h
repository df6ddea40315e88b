// The tutorial: 31 numbered help tips. The parts of the game that know when a tip is relevant ask
// for it by number; the manager decides whether it may appear now, shows it in its one tip window,
// pauses the level when asked, and keeps in the player's profile which tips are done, so that a
// profile sees each tip once. Texts, places, waiting times, levels and the order between tips come
// from "Tutorial/Tutorial.xml". One manager lives per current profile.
#pragma once

#include "LevelInterfaces.h"
#include "Tutorial/CommonHelpTip.h"
#include "ui/views/uiView.h"
#include "vrxSingleton.h"

#include <array>
#include <vector>

class cBriefTip;

// A tip's number, 0 to 30.
typedef vrx::Int eTips;

// The tip the workers hint asks for when the player has no free workers.
const eTips TIP_NO_WORKERS = 18;
const vrx::Int TIPS_COUNT = 31;

class cTutorialManager : public vrx::cView, public vrx::cSingleton<cTutorialManager>, public iLevelTutorial
{
public:
    static const vrx::String TUTORIAL_FILE;

    struct sTipData
    {
        vrx::Int m_index = -1;
        // Empty: the arrow alone.
        vrx::UTFString m_text;
        // Where the window's picture goes.
        vrx::Vector2 m_center = vrx::Vector2::ZERO;
        // The cell of the build hint's ghost building (tips 3, 9 and 25).
        vrx::Vector2 m_arrow = vrx::Vector2::ZERO;
        // The arrow's direction, of length 1 or 0.
        vrx::Vector2 m_dir = vrx::Vector2::ZERO;
        // The arrow's target from the pointed control's position.
        vrx::Vector2 m_offset = vrx::Vector2::ZERO;
        // The level the tip belongs to; -1 any.
        vrx::Int m_level = 0;
        // -1 keeps the window's own.
        vrx::Float m_text_mult = -1.0f;
        vrx::Float m_text_interlinear = -1.0f;
        // Seconds a request waits before the tip may appear.
        vrx::Float m_timer = 0.0f;
        // Tips that must be done first.
        std::vector<eTips> m_previous;
        vrx::Bool m_request = false;
        vrx::Float m_countdown = 0.0f;

        void loadXML(vrx::iXml* entry);
    };

    enum eTipState
    {
        TIP_OPEN = 0,
        TIP_DONE = 1
    };

    // Reads the tutorial file and the current profile's done tips, which a profile must exist for.
    // A tutorial file or window file that is missing or does not parse is logged and the tutorial
    // stays off.
    cTutorialManager();
    ~cTutorialManager() override;

    void loadXML(vrx::iXml* root) override;
    // The delay and the countdowns of the tips asked for, while no tip is on screen.
    void process() override;

    vrx::Bool checkAndShow(eTips tip, vrx::Int type, vrx::Bool pause, vrx::cControl* control) override;
    vrx::Bool isDone(eTips tip) const override;
    // Done, in the profile too; a tutorial pause ends and clicks are free again. The tip's window
    // stays: stopCurrentTip closes it.
    void setDone(eTips tip) override;
    // Open again, in memory only.
    void clearDone(eTips tip);
    void resetTimer(eTips tip) override;
    void enableTip(eTips tip, vrx::Float countdown) override;
    void clearTipsForLevel(vrx::Int level) override;
    void stopCurrentTip() override;
    // The tip on screen goes away still open; the profile keeps it open.
    void cancelActiveTip() override;
    void showActiveTip(vrx::Bool show) override;
    vrx::Bool isAnyTipVisible() override;
    vrx::Int currentTip() const override;
    // The window's OK.
    void onHideTip(cCommonHelpTip* window);

    virtual vrx::Bool& getPausedByTip() { return m_paused_by_tip; }
    void setPausedByTip(const vrx::Bool& paused) override { m_paused_by_tip = paused; }
    vrx::Bool isPausedByTip() const override { return m_paused_by_tip; }
    virtual vrx::Float& getDelay() { return m_delay; }
    virtual void setDelay(const vrx::Float& delay) { m_delay = delay; }

    vrx::Bool isTutorialOn() const { return m_tutorial_on; }
    const sTipData& tipData(eTips tip) const { return m_tips[tip]; }
    cBriefTip* window() const { return m_brief_tip; }

    vrx::Bool m_tutorial_on = true;
    std::array<sTipData, TIPS_COUNT> m_tips;
    std::array<eTipState, TIPS_COUNT> m_tip_states;
    cBriefTip* m_current_tip = nullptr;
    vrx::Float m_delay = 0.0f;
    vrx::Bool m_paused_by_tip = false;
    cBriefTip* m_brief_tip = nullptr;

private:
    void runBriefTip(eTips tip, vrx::Int type, vrx::cControl* pointed_control);
    void setProfileData(eTips tip);
    vrx::Bool getProfileData(eTips tip) const;
    // The level being played goes on when a tip had paused it.
    void endTipPause();
    // The screen the exit question pauses: the tip window while it is up, the level otherwise.
    void makeCurrentScreen(vrx::cView* screen);
};
