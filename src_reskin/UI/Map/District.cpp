/*
 * Turns one district's XML element and the player's profile into a page of level buttons. The map
 * builds each district in turn and passes the first level number it owns. loadXML reads each
 * level's "LR" result, copies the map prototype that fits it through makeButton, and threads the
 * profile's "OpenedLevel" through every button before writing it back. updateLevelsGrid then
 * places the buttons on the map's grid. The map's page changes call open and close, which only
 * show or hide the buttons and the name.
 */
#include "UI/Map/District.h"
#include "GameConfig.h"
#include "UI/LayoutFile.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/MapView.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxXml.h"
#include "ui/views/uiTextLine.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
    // A level's result as the level writes it.
    enum eLevelResult
    {
        RESULT_LOCKED = 0,
        RESULT_OPENED = 1,
        RESULT_PASSED = 2,
        RESULT_SILVER = 3,
        RESULT_GOLD = 4
    };
}

cDistrict::cDistrict(cMapView* map, vrx::Int number)
    : vrx::cControl(map), m_map(map), m_name(new vrx::cTextLine(this)), m_number(number)
{
}

cDistrict::~cDistrict()
{
    // The buttons are children and go with the page.
    m_buttons.clear();
}

void cDistrict::process() { vrx::cControl::process(); }

vrx::Int cDistrict::levelResult(vrx::Int level)
{
    const vrx::Int result = vrx::cProfile::getIntProperty("LR" + std::to_string(level));
    // The bounds rely on the enum's order. For example, 5 or -1 fails the test, is logged, and the
    // level falls back to RESULT_LOCKED.
    if (result >= RESULT_LOCKED && result <= RESULT_GOLD)
        return result;
    vrx::logError("Map: profile key LR" + std::to_string(level) + " holds " + std::to_string(result) +
                  ", none of 0 to 4; the level is locked");
    return RESULT_LOCKED;
}

cLevelButton* cDistrict::makeButton(vrx::Int level, vrx::Int result, vrx::Int& opened)
{
    const cLevelButton* proto = nullptr;
    vrx::Int active = -1;
    // Only the two playable states set active. The finished states keep whatever active flag the
    // copy takes from its prototype.
    switch (result)
    {
    case RESULT_LOCKED:
        // A locked first level means a player who has opened nothing yet. It is shown as new and
        // playable, and opened becomes 1.
        if (level == 1)
        {
            proto = m_map->levelPrototype(cMapView::LVL_BTN_NEW);
            active = 1;
            opened = 1;
        }
        else
        {
            proto = m_map->levelPrototype(cMapView::LVL_BTN_LOCKED);
            active = 0;
        }
        break;
    case RESULT_OPENED:
        proto = m_map->levelPrototype(cMapView::LVL_BTN_NEW);
        active = 1;
        // Here opened only rises. With levels 3 and 5 both opened, it ends at 5 in either order.
        if (level > opened)
            opened = level;
        break;
    case RESULT_PASSED:
        proto = m_map->levelPrototype(cMapView::LVL_BTN_NORMAL);
        break;
    case RESULT_SILVER:
        proto = m_map->levelPrototype(cMapView::LVL_BTN_SILVER);
        break;
    default:
        proto = m_map->levelPrototype(cMapView::LVL_BTN_GOLD);
        break;
    }
    cLevelButton* button = new cLevelButton(*proto);
    if (active >= 0)
        button->active(active == 1);
    return button;
}

void cDistrict::loadXML(vrx::iXml* xml_doc, size_t start_level)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    const vrx::Int repute = vrx::cProfile::getIntProperty("DR" + std::to_string(m_number));
    vrx::Int opened = vrx::cProfile::getIntProperty("OpenedLevel");
    vrx::parseValue(m_traffic_density, xml_doc->getAttribute("traffic_density"));
    loadLayoutChildren(xml_doc, {{"Name", m_name}});
    m_max_repute = 0;
    m_buttons.clear();
    vrx::iXml* levels = nullptr;
    if (xml_doc->getChild("Levels", levels) && levels)
    {
        const vrx::UInt count = levels->getChildrenCount();
        const cGameConfig* config = cGameConfig::getSingletonPtr();
        // A configuration from the per-user folder may ask for more than an Int holds.
        const long long most = static_cast<long long>(count) * (config ? config->m_gold_rep : 0);
        // Example: 12 levels with m_gold_rep 25 give 300. Without a game configuration the most is
        // 0.
        m_max_repute = static_cast<vrx::Int>(
            std::clamp<long long>(most, std::numeric_limits<vrx::Int>::min(), std::numeric_limits<vrx::Int>::max()));
        for (vrx::UInt i = 0; i < count; ++i)
        {
            vrx::iXml* node = nullptr;
            if (!levels->getChildAt(i, node, nullptr) || !node)
                continue;
            // Levels are numbered across the whole map: with start_level 13 the third child is
            // level 15. A skipped child still uses up its number.
            const vrx::Int level = static_cast<vrx::Int>(start_level + i);
            const vrx::Int result = levelResult(level);
            cLevelButton* button = makeButton(level, result, opened);
            if (result >= RESULT_PASSED)
                button->loadDecor(node);
            button->setParent(this);
            button->showDecor();
            sLevelInfo info;
            info.m_district = m_number;
            info.m_level = level;
            info.m_traffic_delay = m_traffic_density;
            m_buttons.push_back(button);
            // The button stays hidden until updateLevelsGrid places it, so a button past the
            // grid's last cell is never shown.
            button->hide();
            // The unlock value in "DR" makes every level clickable, and update below then shows
            // its number in the corner.
            if (repute == UNLOCK_ALL_REPUTE)
                button->active(true);
            button->update(info);
        }
    }
    vrx::cProfile::setIntProperty("OpenedLevel", opened);
    updateLevelsGrid();
    show();
    VRX_CATCH("void cDistrict::loadXML(iXml* xml_doc, size_t start_level)")
}

void cDistrict::updateLevelsGrid()
{
    VRX_TRY
    vrx::cProfile::setIntProperty("DP" + std::to_string(m_number), 0);
    const size_t rows = m_map->levelRows();
    const size_t columns = m_map->levelColumns();
    const vrx::Vector2& origin = m_map->firstLevelPosition();
    const vrx::Vector2& step = m_map->nextLevelOffset();
    // Without columns there is no cell to place a button in, and k / columns below would divide by
    // zero. The buttons stay hidden.
    if (columns == 0)
        return;
    for (size_t k = 0; k < m_buttons.size() && k < rows * columns; ++k)
    {
        // Buttons fill the grid row by row. With 4 columns the sixth button, k = 5, goes to row 1,
        // column 1, one step from the origin each way.
        const vrx::Float row = static_cast<vrx::Float>(k / columns);
        const vrx::Float column = static_cast<vrx::Float>(k % columns);
        m_buttons[k]->setPosition(vrx::Vector2(origin.x + column * step.x, origin.y + row * step.y));
        m_buttons[k]->show();
    }
    VRX_CATCH("void cDistrict::updateLevelsGrid()")
}

void cDistrict::open()
{
    for (cLevelButton* button : m_buttons)
        button->show();
    m_name->show();
}

void cDistrict::close()
{
    for (cLevelButton* button : m_buttons)
        button->hide();
    m_name->hide();
}
