// The button of one level on a map page. The map holds one hidden prototype per level state (locked,
// new, finished, silver, gold); a district copies the one that fits the level's result. A button
// carries the record of its level, shows the level's number in its corner while it is active, may
// carry a decoration drawn on the map for a finished level, and starts its level when clicked.
#pragma once

#include "LevelInfo.h"
#include "UI/UIButton.h"

namespace vrx
{
    class cAlphaBack;
}
class cIconText;
class cMapView;

class cLevelButton : public cUIButton
{
public:
    // A prototype, a child of the map.
    explicit cLevelButton(cMapView* map);
    // A copy with the prototype's look and active flag, a fresh record, no decoration and a copy
    // of the corner; the caller gives it its parent.
    cLevelButton(const cLevelButton& proto);
    ~cLevelButton() override;

    // The button's keys, then "Corner"; the corner stays hidden until the record comes.
    void loadXML(vrx::iXml* xml_doc) override;
    // The decoration follows the button's visibility, state and fading.
    void showed() override;
    void hid() override;
    void enabled() override;
    void disabled() override;
    void setAlpha(vrx::Float v) override;

    // The "Decor" of the level's element, when it has one: a view of its own, without a parent.
    void loadDecor(vrx::iXml* level_node);
    void showDecor();
    // Takes the record; an active button shows the level's number in its corner, an inactive one
    // an empty, disabled corner. The click starts the level.
    void update(const sLevelInfo& lvl_info);

    // Starts the button's level once: the button is disabled at once.
    static void onClick_s(vrx::cView* _btn);

    const sLevelInfo& levelInfo() const { return m_lvl_info; }
    // The prototype a copy was made from; null for a prototype.
    const cLevelButton* prototype() const { return m_prototype; }
    cIconText* corner() const { return m_corner; }
    vrx::cAlphaBack* decor() const { return m_decor; }

private:
    cMapView* m_map;
    const cLevelButton* m_prototype = nullptr;
    sLevelInfo m_lvl_info;
    vrx::cAlphaBack* m_decor = nullptr;
    cIconText* m_corner;
};
