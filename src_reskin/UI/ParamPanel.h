// The block of the level interface with the level's figures: ecology, people and power, each a
// number with an icon and a tip button, and beside it the builders: the free ones out of all the
// player's builders, with a button that buys more. The level chooses the figures by the player's
// progress when its opening starts; the blocks then slide into place and the last slide to arrive
// ends the opening.
#pragma once

#include "ui/views/uiControl.h"

namespace vrx
{
    class cPicture;
}
class cActionsController;
class cFlashEffect;
class cIconTextExt;
class cLevelUI;
class cUIButton;

class cParamPanel : public vrx::cControl
{
public:
    explicit cParamPanel(cLevelUI* parent);
    ~cParamPanel() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    void enabled() override;
    void disabled() override;

    // Ecology always; people, power and the builders by the flags. The blocks slide in x from where
    // they stand; slides of an earlier call are dropped and never report.
    void showPanel(vrx::Bool ppl, vrx::Bool power, vrx::Bool workers);
    // The four figures, their warning flashes and the men button, with men_amount free builders.
    void update(vrx::Int men_amount);

    // The tutorial's tip on each figure, read by OK; the level waits while it is up.
    void showTutorForEcoParam();
    void showTutorForBuilders();
    void showTutorForPeople();
    void showTutorForPower();

    static void onTipParamHover_s(vrx::cView* _btn);
    static void onTipBtnHover_s(vrx::cView* _btn);
    static void onHideTips_s(vrx::cView* _btn);
    static void onMenClick_s(vrx::cView* btn);
    static void onMoveFinished_s(void* panel);

    cIconTextExt* menText() const { return m_men_text; }
    cIconTextExt* ecoText() const { return m_eco_text; }
    cIconTextExt* pplText() const { return m_ppl_text; }
    cIconTextExt* powerText() const { return m_power_text; }
    cFlashEffect* ecoFlash() const { return m_eco_flash; }
    cFlashEffect* pplFlash() const { return m_ppl_flash; }
    cFlashEffect* powerFlash() const { return m_power_flash; }
    cFlashEffect* menFlash() const { return m_men_flash; }
    vrx::cPicture* paramBack() const { return m_param_back; }
    const vrx::String& backFor(vrx::Int figures) const { return m_backs[figures - 1]; }
    vrx::cPicture* menBack() const { return m_men_back; }
    cUIButton* menBtn() const { return m_men_btn; }
    cUIButton* ecoTipBtn() const { return m_eco_tip_btn; }
    cUIButton* pplTipBtn() const { return m_ppl_tip_btn; }
    cUIButton* powerTipBtn() const { return m_power_tip_btn; }
    cUIButton* menTipBtn() const { return m_men_tip_btn; }
    vrx::Int movingCount() const { return m_moving_count; }
    vrx::Float moveTime() const { return m_move_time; }
    const vrx::Vector2& position(vrx::Int index) const { return m_positions[index]; }

    // Set by the level while it wants the tip on the men button.
    vrx::Bool m_builders_tutor = false;

private:
    void slide(cActionsController* mover, vrx::cControl* block, vrx::Float target_x);
    void onMoveFinished();
    void onMenClick();
    void showFigureTutor(vrx::Int tip, vrx::cControl* figure);

    cIconTextExt* m_men_text = nullptr;
    cLevelUI* m_level_ui;
    // The figures' back for one, two and three figures; an empty name keeps the loaded picture.
    vrx::String m_backs[3];
    vrx::cPicture* m_param_back = nullptr;
    cIconTextExt* m_eco_text = nullptr;
    cIconTextExt* m_ppl_text = nullptr;
    cIconTextExt* m_power_text = nullptr;
    cFlashEffect* m_power_flash = nullptr;
    cFlashEffect* m_eco_flash = nullptr;
    cFlashEffect* m_ppl_flash = nullptr;
    // The free builders have no flash of their own in the layout: a copy of the root's prototype.
    cFlashEffect* m_men_flash = nullptr;
    cUIButton* m_eco_tip_btn = nullptr;
    cUIButton* m_ppl_tip_btn = nullptr;
    cUIButton* m_power_tip_btn = nullptr;
    cUIButton* m_men_tip_btn = nullptr;
    vrx::cPicture* m_men_back = nullptr;
    cUIButton* m_men_btn = nullptr;
    vrx::Vector2 m_positions[5];
    cActionsController* m_param_mover = nullptr;
    cActionsController* m_men_mover = nullptr;
    // With no "move_time" the blocks arrive at once.
    vrx::Float m_move_time = 0.0f;
    vrx::Int m_moving_count = 0;
    // The missing price row is logged once.
    vrx::Bool m_price_logged = false;
};
