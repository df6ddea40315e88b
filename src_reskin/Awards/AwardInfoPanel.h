// The pop-up of a newly earned award: it slides in from a side of the screen, plays the award
// fanfare, rests, and slides back out; its manager then shows the next waiting award. Clicking it
// changes nothing. It lies over whatever screen is current, in practice the running level.
#pragma once

#include "UI/UIButton.h"

class cActionsController;
class cAwardItem;
class cAwardManager;

class cAwardInfoPanel : public cUIButton
{
public:
    static const vrx::String LAYOUT_FILE;

    // A hidden root view laid out from "Awards/InfoPanel.xml".
    explicit cAwardInfoPanel(cAwardManager* parent);
    ~cAwardInfoPanel() override;

    void loadXML(vrx::iXml* xml_doc) override;

    // Starts the show of the award: from the start position of the window mode in force now, out,
    // rest, back.
    void showAward(vrx::Int index);
    // Back to idle: hidden, no award.
    void stop();
    // Drops the moves of the show, without their callbacks.
    void clearActions();

    static void onClick(vrx::cView* view);
    // What a click on the panel opens; nothing yet.
    void showRoom() {}
    static void onMoveDownFinished_s(void* data);
    static void onEffectFinished_s(void* data);

    // The award on show, -1 while idle.
    vrx::Int shownAward() const { return m_award; }
    cAwardItem* item() const { return m_item; }
    cActionsController* actions() const { return m_actions; }
    const vrx::Vector2& from() const { return m_from; }
    const vrx::Vector2& to() const { return m_to; }

private:
    cAwardManager* m_manager;
    vrx::Int m_award = -1;
    cAwardItem* m_item = nullptr;
    vrx::Vector2 m_from = vrx::Vector2::ZERO;
    vrx::Vector2 m_to = vrx::Vector2::ZERO;
    vrx::Float m_move_time = 0.0f;
    vrx::Float m_wait_time = 0.0f;
    vrx::Float m_move_offset = 0.0f;
    vrx::Vector2 m_wnd_src_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_fscr_src_pos = vrx::Vector2::ZERO;
    cActionsController* m_actions = nullptr;
};
