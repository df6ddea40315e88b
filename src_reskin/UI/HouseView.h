// The build menu's button of one building type: the type's picture, the name of its first plan,
// its price in workers and money, a grid as large as its footprint, a lock while the type is not
// open yet and a badge while it is new. Releasing the mouse on it starts dragging a new building of
// the type. When its tab opens it rises from below the screen. The panel copies every button from
// one prototype.
#pragma once

#include "UI/UIButton.h"
#include "Units/UnitsPrerequisites.h"

namespace vrx
{
    class cMultilineText;
    class cPicture;
}
class cActionsController;
class cHousePanel;
class cIconTextExt;

class cHouseView : public cUIButton
{
public:
    explicit cHouseView(vrx::cView* _parent);
    // The copy's children are copies of the prototype's, placed at the copy's position plus their
    // offset; the panel places and binds the copy.
    cHouseView(const cHouseView& proto);
    ~cHouseView() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void unclicked() override;
    virtual const vrx::Bool& getEndsMoveUp() const { return m_ends_move_up; }
    virtual void setEndsMoveUp(const vrx::Bool& v) { m_ends_move_up = v; }

    // Binds the button to its type; a type not open yet gets a lock and no prices or tip.
    void init(cUnitTypePtr unit_type, const vrx::String& icon_path, vrx::Bool is_available);
    // The player can (enable) or cannot (disable) pay for the type.
    void enable();
    void disable();
    // The player's workers and money against the prices.
    void update(vrx::Int men, vrx::Int mats);
    void showNewIcon(cHouseView* proto);
    // The grid of the type's footprint, centred in the frame of the largest footprint.
    void drawUnitSize();
    // Rises into its place over time seconds, or is put there at once without the effect.
    void startMoveUp(vrx::Float time, vrx::Bool with_effect);

    cUnitTypePtr getUnitType() const { return m_unit_type; }
    vrx::Bool isAvailable() const { return m_is_available; }
    vrx::cPicture* icon() const { return m_icon; }
    vrx::cPicture* lockIcon() const { return m_lock_icon; }
    vrx::cPicture* newIcon() const { return m_new_icon; }
    cIconTextExt* menField() const { return m_men_field; }
    cIconTextExt* matsField() const { return m_mats_field; }
    vrx::cMultilineText* nameText() const { return m_name_text; }
    cActionsController* moveActions() const { return m_move_actions; }
    const vrx::Vector2& targetPos() const { return m_target_pos; }
    const vrx::Vector2& startPos() const { return m_start_pos; }
    // The grid's cells, in the order they were laid.
    const std::vector<vrx::cPicture*>& cells() const { return m_cells; }
    const vrx::Color& normIconColor() const { return m_norm_icon_color; }
    const vrx::Color& badIconColor() const { return m_bad_icon_color; }

    static void onHovered_s(vrx::cView* _btn);
    static void onHideTips_s(vrx::cView* _btn);
    static void onMoveUpFinished_s(void* data);

private:
    cUnitTypePtr m_unit_type;
    cHousePanel* m_panel = nullptr;
    vrx::Bool m_is_available = false;
    vrx::cPicture* m_icon = nullptr;
    vrx::cPicture* m_lock_icon = nullptr;
    vrx::cPicture* m_new_icon = nullptr;
    vrx::cMultilineText* m_name_text = nullptr;
    cIconTextExt* m_men_field = nullptr;
    cIconTextExt* m_mats_field = nullptr;
    vrx::Color m_norm_icon_color = vrx::Color(1, 1, 1, 1);
    vrx::Color m_bad_icon_color = vrx::Color(1, 1, 1, 1);
    vrx::Vector2 m_first_cell_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_next_cell_pos = vrx::Vector2::ZERO;
    vrx::cPicture* m_cell_proto = nullptr;
    // Has no parent: the button discards it when it goes, so that a move under way never reaches a
    // freed button.
    cActionsController* m_move_actions = nullptr;
    vrx::Vector2 m_start_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_target_pos = vrx::Vector2::ZERO;
    vrx::Bool m_ends_move_up = false;
    std::vector<vrx::cPicture*> m_cells;
};
