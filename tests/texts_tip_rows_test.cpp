// The build cards' tooltips on a shipped level: each card's tip shows its value rows one under the
// other from the top, with no empty row left between two of them where a value the building does
// not have would stand.
#include "ShippedLevelFixture.h"
#include "ShippedTexts.h"
#include "Tips/ToolTip.h"
#include "Tips/TooltipManager.h"
#include "UI/UIButton.h"
#include "ui/views/uiMultilineText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        using BuildCardTips = ShippedLevelFixture;

        // The types of the build menu's cards, tab by tab.
        std::vector<String> cardTypes()
        {
            std::vector<String> types;
            iXml* tabs = childAt(shippedXml("UI/HousePanel.xml"), "Tabs");
            iXml* tab = nullptr;
            iXml* card = nullptr;
            for (UInt t = 0; tabs && tabs->getChildAt(t, tab, nullptr); ++t)
                for (UInt c = 0; tab->getChildAt(c, card, nullptr); ++c)
                    types.push_back(card->getAttribute("Name"));
            return types;
        }
    }

    TEST_F(BuildCardTips, EachCardsRowsStandOneUnderTheOtherWithNoEmptyRowBetween)
    {
        // The last street: every card of the menu is open.
        loadShippedLevel(kShippedLevels);
        std::unique_ptr<TooltipManager> manager(new TooltipManager());
        std::unique_ptr<cUIButton> card(new cUIButton(nullptr));
        card->setPosition(Vector2(300, 600));
        const std::vector<String> types = cardTypes();
        ASSERT_GT(types.size(), 10u);
        for (const String& name : types)
        {
            SCOPED_TRACE(name);
            const UnitTypeId id = m_units->typeIdOrNone(name);
            ASSERT_GE(id, 0);
            manager->showBuildUnitTip(m_units->unitType(id), card.get());
            cToolTip* tip = manager->currentToolTip();
            ASSERT_TRUE(tip);
            // Each row of the layout is a height its tagged texts stand at; a row shows when one of
            // its texts does.
            std::map<Int, Bool> rows;
            for (const auto& text : tip->texts())
            {
                const Int y = static_cast<Int>(text.second->getPosition().y - tip->getPosition().y);
                rows[y] = rows[y] || text.second->isOwnVisible();
            }
            Bool shown_below = false;
            std::string empty;
            for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            {
                if (row->second)
                    shown_below = true;
                else if (shown_below)
                    empty += " " + std::to_string(row->first);
            }
            EXPECT_TRUE(empty.empty()) << "the tip leaves empty the row at" << empty << " above a row it shows";
            manager->hideAllTooltips();
        }
        manager.reset();
    }
}
