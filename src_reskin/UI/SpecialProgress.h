// The upgrade bar over a "special" building below its last level: a bar drawn by its own animated
// picture (0 its first frame, 1 its last) with a button that starts the next upgrade and an icon
// shown in the button's place while the upgrade runs. Each upgrade fills an equal share of the bar
// (a third for four levels); the bar goes once the last level is reached. Laid out by "UI/SpecialProgress.xml".
#pragma once

#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiControl.h"

namespace vrx
{
    class cPicture;
}
class cUIButton;
class cUnitView;

class cSpecialProgress : public vrx::cControl
{
public:
    static const vrx::String LAYOUT_FILE;

    // A child of the unit view; the button is shown and the icon hidden.
    explicit cSpecialProgress(cUnitView* parent);
    ~cSpecialProgress() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // The button takes clicks only while the level's stock pays for the next upgrade.
    void setBtnActive(vrx::Bool flag);
    // The bar stands at start_part plus one upgrade's share times value.
    void setProgressValue(const vrx::Float& value, const vrx::Float& start_part);
    // After an upgrade: the button back and the bar at the start of the next step, or the bar gone
    // from its unit when that step reaches the end.
    void restart(const vrx::Float& part);
    // An upgrade runs: the icon in place of the button.
    void hideBtn();
    // The button's click: the icon in its place, and the unit's next upgrade starts.
    void onClick();

    static void onClick_s(vrx::cView* btn);
    static void onHover_s(vrx::cView* v);
    static void onUnhover_s(vrx::cView* btn);
    // The upgrade the button would order; empty at the last level.
    const cUnitUpgradePtr nextUpgrade() const;

    // Starts the upgrade of the bar's unit; the game controller's upgrade fills it in.
    typedef void (*fUpgradeUnit)(const cUnitPtr& unit);
    static fUpgradeUnit s_upgrade_unit;

    cUnitView* unitView() const { return m_unit_view; }
    cUIButton* button() const { return m_btn; }
    vrx::cPicture* icon() const { return m_icon; }
    vrx::Float part() const { return m_part; }

private:
    cUnitView* m_unit_view;
    cUIButton* m_btn = nullptr;
    vrx::cPicture* m_icon = nullptr;
    vrx::Float m_part = 1.0f / 3.0f;
};
