// One page of the map: the level buttons of one district of the town. It copies the map's prototype
// that fits each level's result in the player's profile, lays the buttons out on the map's grid, and
// shows or hides them, with the district's name, as its page is opened or closed. It knows the most
// reputation its levels give.
#pragma once

#include "ui/views/uiControl.h"

#include <cstddef>
#include <vector>

class cLevelButton;
class cMapView;

namespace vrx
{
    class cTextLine;
}

class cDistrict : public vrx::cControl
{
public:
    // A page of the map, a child of the map; number is its page and the n of its "DR" + n.
    cDistrict(cMapView* map, vrx::Int number);
    ~cDistrict() override;

    void process() override;
    // The control's keys, "traffic_density", the line "Name" and one button per child of "Levels",
    // numbered from start_level; "OpenedLevel" is written back to the profile.
    virtual void loadXML(vrx::iXml* xml_doc, size_t start_level);
    virtual const vrx::Int& getMaxRepute() const { return m_max_repute; }
    virtual void setMaxRepute(const vrx::Int& repute) { m_max_repute = repute; }

    // Shows every button and the name; close hides them. The page itself stays.
    void open();
    void close();
    // Places the buttons on the map's grid and shows them; those past rows × columns stay hidden.
    void updateLevelsGrid();

    vrx::Int getNumber() const { return m_number; }
    const std::vector<cLevelButton*>& buttons() const { return m_buttons; }
    const vrx::Vector2& trafficDensity() const { return m_traffic_density; }
    vrx::cTextLine* name() const { return m_name; }

    // The value of "DR" + n that opens every level of the district.
    static const vrx::Int UNLOCK_ALL_REPUTE = 738291;

private:
    using vrx::cControl::loadXML;
    // The level's result in the profile; one that is none of 0 to 4 is logged and the level locked.
    static vrx::Int levelResult(vrx::Int level);
    // The button of a level by its result; an opened level may raise the opened level.
    cLevelButton* makeButton(vrx::Int level, vrx::Int result, vrx::Int& opened);

    cMapView* m_map;
    std::vector<cLevelButton*> m_buttons;
    // The district's name on its page; a child of the page.
    vrx::cTextLine* m_name;
    vrx::Int m_number;
    vrx::Int m_max_repute = 0;
    vrx::Vector2 m_traffic_density = vrx::Vector2::ZERO;
};
