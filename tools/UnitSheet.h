// The sheet of every unit type's look, drawn by the engine from the built data as the game shows it:
// for each type of the types file the view state its look's state matrix names for an idle unit,
// at every upgrade level, as the player's own; then every building as the game shows one offered
// for sale (the same look in the colour of a unit not the player's) and one damaged (the player's
// own dimmed, under the damaged sign in its status bubble); then the waste and the decorations,
// each over its name on a lattice of grass. A building is idle when it is damaged, repaired, sold
// or bought: no other view state shows it in those cases. The sheet is laid out in pages the size
// of the window; one page shows at a time. The unit_sheet tool writes the pages to pictures and
// the sheet's window test compares the looks.
#pragma once

#include "GameConfig.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxParsers.h"
#include "vrxXmlManager.h"
#include "vrxXml.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tool
{
    class cUnitSheet
    {
    public:
        // How a look is shown: as the player's own, offered for sale, damaged.
        enum eShown
        {
            OWN,
            FOR_SALE,
            DAMAGED
        };

        struct sCell
        {
            std::string type;
            std::string category;
            int level = 0;
            eShown shown = OWN;
            int page = 0;
            // The unit's position (its footprint's centre) and the box its pictures cover, in pixels.
            vrx::Vector2 origin;
            vrx::FloatRect box;
            // Where the look puts the unit's status bubble, from the unit's position.
            vrx::Vector2 status{0, 0};
            // Where a sign stands over the look (the damaged one's bubble), from the unit's
            // position; nothing above this line is the building's own picture.
            vrx::Float marks = -1e9f;
            std::string label() const
            {
                static const char* const shownNames[] = {"", " for sale", " damaged"};
                return type + " " + std::to_string(level) + shownNames[shown];
            }
        };

        // Lays the sheet out under parent in pages of width × height pixels, in front of depth deep.
        cUnitSheet(vrx::cView* parent, vrx::Float width, vrx::Float height, vrx::Float deep)
            : m_parent(parent), m_width(width), m_height(height), m_deep(deep)
        {
            if (!cGameConfig::getSingletonPtr())
                m_config.reset(new cGameConfig());
            layGround();
            // The status bubble and the damaged sign, as the level reads them.
            const vrx::XmlResourcePtr game = vrx::cXmlManager::loadDocument("Game.xml");
            vrx::iXml* bubble = nullptr;
            if (game->getXml()->getChild("StatusBubble", bubble) && bubble)
            {
                m_bubble_picture = bubble->getAttribute("Picture");
                vrx::parseValue(m_bubble_size, bubble->getAttribute("Size"));
            }
            m_damaged_icon = game->getXml()->getAttribute("DamagedIcon");
            const vrx::XmlResourcePtr types = vrx::cXmlManager::loadDocument("Units/Units.xml");
            std::vector<sType> buildings, others;
            vrx::iXml* unit = nullptr;
            for (vrx::UInt i = 0; types->getXml()->getChildAt(i, unit, nullptr); ++i)
            {
                sType type{unit->getAttribute("Name"), unit->getAttribute("Category"), 1};
                if (type.category.empty() || type.category == "cell" || type.category == "vehicle" ||
                    type.category == "peds")
                    continue;
                vrx::iXml* upgrades = nullptr;
                if (isBuilding(type.category) && unit->getChild("Upgrades", upgrades) && upgrades)
                    type.levels = std::max<int>(1, static_cast<int>(upgrades->getChildrenCount()));
                (isBuilding(type.category) ? buildings : others).push_back(type);
            }
            for (const sType& type : buildings)
                for (int level = 0; level < type.levels; ++level)
                    add(type, level, OWN);
            for (eShown shown : {FOR_SALE, DAMAGED})
            {
                newRow();
                for (const sType& type : buildings)
                    add(type, 0, shown);
            }
            newRow();
            for (const sType& type : others)
                add(type, 0, OWN);
            showPage(0);
        }

        const std::vector<sCell>& cells() const { return m_cells; }
        int pages() const { return static_cast<int>(m_pages.size()); }

        // Shows the page and hides the others; a page past the last shows the ground alone.
        void showPage(int page)
        {
            for (int p = 0; p < pages(); ++p)
                if (p == page)
                    m_pages[p]->show();
                else
                    m_pages[p]->hide();
        }

    private:
        struct sType
        {
            std::string name, category;
            int levels;
        };

        static bool isBuilding(const std::string& category)
        {
            return category != "waste" && category != "dynwaste" && category != "decor";
        }

        static constexpr vrx::Float kGap = 12;
        static constexpr vrx::Float kLabel = 16;

        // Grass cells over the whole window, the ground the game's units stand on.
        void layGround()
        {
            vrx::cView* ground = new vrx::cView(m_parent);
            for (vrx::Float y = 0; y < m_height + 28; y += 14)
                for (vrx::Float x = (static_cast<int>(y / 14) % 2) * 28.0f; x < m_width + 56; x += 56)
                {
                    vrx::cPicture* cell = new vrx::cPicture(ground);
                    cell->setPicture("Units/Art/GrassCell.png");
                    cell->setSize(vrx::Vector2(58, 30));
                    cell->setPosition(vrx::Vector2(x, y));
                    cell->setDeep(m_deep);
                    cell->show();
                }
            ground->show();
        }

        vrx::cView* page()
        {
            if (m_pages.empty())
            {
                m_pages.push_back(new vrx::cView(m_parent));
                m_x = m_y = kGap;
                m_row = 0;
            }
            return m_pages.back();
        }

        void newRow()
        {
            m_x = kGap;
            m_y += m_row + kGap;
            m_row = 0;
        }

        // The name of the view state the look's state matrix shows for a unit in that state at that
        // upgrade level: its rows are the levels in the engine's child order.
        static std::string stateOf(vrx::iXml* look, int level, const char* state)
        {
            vrx::iXml* matrix = nullptr;
            vrx::iXml* row = nullptr;
            if (!look->getChild("UpStatesMatrix", matrix) || !matrix ||
                !matrix->getChildAt(static_cast<vrx::UInt>(level), row, nullptr) || !row)
                return std::string();
            return row->getAttribute(state);
        }

        // The elements of the look's view state of that name that draw the unit as built: its
        // pictures, without the feature decorations that only show once a feature is given.
        static std::vector<vrx::iXml*> elements(vrx::iXml* look, const std::string& state)
        {
            std::vector<vrx::iXml*> out;
            vrx::iXml* states = nullptr;
            vrx::iXml* item = nullptr;
            if (state.empty() || !look->getChild("ViewStates", states) || !states)
                return out;
            for (vrx::UInt i = 0; states->getChildAt(i, item, nullptr); ++i)
                if (item->getAttribute("Name") == state)
                {
                    vrx::iXml* element = nullptr;
                    for (vrx::UInt j = 0; item->getChildAt(j, element, nullptr); ++j)
                        if (element->getAttribute("power_up").empty() && element->getAttribute("eco_up").empty())
                            out.push_back(element);
                }
            return out;
        }

        void add(const sType& type, int level, eShown shown)
        {
            const vrx::XmlResourcePtr look = vrx::cXmlManager::loadDocument("Units/" + type.name + ".xml");
            const std::vector<vrx::iXml*> parts = elements(look->getXml(), stateOf(look->getXml(), level, "idle"));
            if (parts.empty())
                return;
            // The box the pictures cover around the unit's position.
            vrx::FloatRect box(1e9f, 1e9f, -1e9f, -1e9f);
            for (vrx::iXml* part : parts)
            {
                vrx::Vector2 size(0, 0), offset(0, 0);
                vrx::parseValue(size, part->getAttribute("Size"));
                vrx::parseValue(offset, part->getAttribute("pos_offset"));
                box.left = std::min(box.left, offset.x - size.x / 2);
                box.top = std::min(box.top, offset.y - size.y / 2);
                box.right = std::max(box.right, offset.x + size.x / 2);
                box.bottom = std::max(box.bottom, offset.y + size.y / 2);
            }
            vrx::Vector2 status(0, 0);
            vrx::parseValue(status, look->getXml()->getAttribute("status_offset"));
            const cGameConfig& config = cGameConfig::getSingleton();
            // The damaged sign's bubble, where it comes to rest, grown to its full size.
            const vrx::Vector2 sign = status + config.m_show_status_offset;
            if (shown == DAMAGED)
                box.top = std::min(box.top, sign.y - m_bubble_size.y / 2);
            const vrx::Float w = std::max(box.width(), 130.0f), h = box.height() + kLabel;
            vrx::cView* sheet = page();
            if (m_x + w > m_width - kGap)
                newRow();
            if (m_y + h > m_height - kGap)
            {
                m_pages.push_back(new vrx::cView(m_parent));
                sheet = m_pages.back();
                m_x = m_y = kGap;
                m_row = 0;
            }
            sCell cell;
            cell.type = type.name;
            cell.category = type.category;
            cell.level = level;
            cell.shown = shown;
            cell.page = pages() - 1;
            cell.status = status;
            cell.origin = vrx::Vector2(m_x + w / 2 - (box.left + box.right) / 2, m_y - box.top);
            cell.box = vrx::FloatRect(cell.origin.x + box.left, cell.origin.y + box.top, cell.origin.x + box.right,
                                      cell.origin.y + box.bottom);
            // The game tints a unit not the player's, and dims a damaged one of the player's.
            const vrx::Color tint = shown == FOR_SALE ? config.m_enemy_color
                                    : shown == DAMAGED ? config.m_dimmish_color
                                                       : vrx::Color::White;
            vrx::Float deep = m_deep + 1 + 0.01f * static_cast<vrx::Float>(m_cells.size());
            for (vrx::iXml* part : parts)
            {
                vrx::cPicture* picture = new vrx::cPicture(sheet);
                picture->loadXML(part);
                vrx::Vector2 offset(0, 0);
                vrx::parseValue(offset, part->getAttribute("pos_offset"));
                vrx::Float deep_offset = 0;
                vrx::parseValue(deep_offset, part->getAttribute("deep_offset"));
                picture->setPosition(cell.origin + offset);
                picture->setDeep(deep + deep_offset);
                picture->setColor(tint);
                picture->setAnimPosition(0);
                picture->show();
            }
            if (shown == DAMAGED)
            {
                // The game grows the sign to its bubble's size, in front of the bubble.
                cell.marks = sign.y + m_bubble_size.y / 2;
                const std::string pictures[] = {m_bubble_picture, m_damaged_icon};
                for (int k = 0; k < 2; ++k)
                {
                    vrx::cPicture* mark = new vrx::cPicture(sheet);
                    mark->setPicture(pictures[k]);
                    mark->setSize(m_bubble_size);
                    mark->setPosition(cell.origin + sign);
                    mark->setDeep(deep + 0.5f + 0.1f * static_cast<vrx::Float>(k));
                    mark->show();
                }
            }
            vrx::cTextLine* name = new vrx::cTextLine(sheet);
            name->setFont("UI/Fonts/Text");
            name->setLocalized(false);
            name->setAlign(0);
            name->setMultiplier(0.6f);
            name->setColor(vrx::Color(0.227f, 0.18f, 0.224f, 1));
            name->setText(vrx::UTFString(cell.label()));
            name->setPosition(vrx::Vector2(m_x + w / 2, m_y + box.height() + kLabel / 2));
            name->setDeep(m_deep + 5);
            name->show();
            m_cells.push_back(cell);
            m_x += w + kGap;
            m_row = std::max(m_row, h);
        }

        vrx::cView* m_parent;
        vrx::Float m_width, m_height, m_deep;
        std::unique_ptr<cGameConfig> m_config;
        std::vector<vrx::cView*> m_pages;
        std::vector<sCell> m_cells;
        vrx::Float m_x = 0, m_y = 0, m_row = 0;
        std::string m_bubble_picture, m_damaged_icon;
        vrx::Vector2 m_bubble_size{0, 0};
    };
}
