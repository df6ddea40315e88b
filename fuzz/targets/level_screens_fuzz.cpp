// The layouts of the level's screens as the level reads them: the same bytes laid out as the
// briefing, the results screen, the build menu, the goals panel, the tool panel, the tips, the
// upgrade bar of a special building and the pause menu. A level with goals and a briefing is
// started on them and played as the player would: the briefing paged through, the build menu opened
// and every tab and building hovered, the goals hovered and opened, a house and a special building
// built, clicked and their buttons hovered, the pause menu opened and left, and the level won.
// Nothing a layout says may stop the program; the world's own level comes back after it.
#include "FuzzLevel.h"
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "Game.h"
#include "LevelGeometry.h"
#include "Tips/TooltipManager.h"
#include "UI/Brief.h"
#include "UI/GCYesNo.h"
#include "UI/GameMenu.h"
#include "UI/GoalItem.h"
#include "UI/GoalsPanel.h"
#include "UI/HousePanel.h"
#include "UI/HouseView.h"
#include "UI/LevelAchievements.h"
#include "UI/LevelUI.h"
#include "UI/SpecialProgress.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiButtonPrototype.h"
#include "ui/views/uiTextAnimButton.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
    const std::vector<std::string> kLayouts = {"UI/Brief.xml",      "UI/Achievements.xml", "UI/HousePanel.xml",
                                    "UI/GoalsPanel.xml", "UI/ToolPanel.xml",    "UI/Tooltip.xml",
                                    "UI/SpecialProgress.xml", "GameMenu.xml"};
    const char* const kLevelFile = "Levels/n1.xml";

    // Level 1 of lots with a goal of each kind, times for the results and a briefing of two pages.
    std::string levelFile()
    {
        std::string lots;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                lots += "<C Type='LotCell' Pos='" + std::to_string(x) + " " + std::to_string(y) + "'/>";
        std::string goals;
        for (int type = 0; type < 8; ++type)
            goals += "<Goal type='" + std::to_string(type) + "' number='3' object='SmallHouse' title='Goal' "
                     "descr='A goal.' text='Reach it'/>";
        return "<Level><Goals>" + goals + "</Goals><Results GoldTime='60' SilverTime='120'/>"
               "<Brief><Page title='One' text='The first page.'/><Page title='Two' text='The second.'/></Brief>"
               "<Cells>" + lots + "</Cells></Level>";
    }

    void frames(cGame& level, int count)
    {
        for (int i = 0; i < count; ++i)
            vrx::fuzz::levelFrame(level, 0.25f);
    }

    void readBriefing(cGame& level)
    {
        cBrief* brief = level.m_brief;
        if (!brief)
            return;
        brief->show();
        brief->enable();
        brief->showPage(0);
        frames(level, 2);
        for (int page = 0; page < 3 && level.m_brief; ++page)
        {
            level.m_brief->showNextPage();
            frames(level, 1);
        }
        if (level.m_brief)
            level.m_brief->close();
        frames(level, 1);
    }

    void useBuildMenu(cGame& level, cHousePanel& panel)
    {
        vrx::fuzz::pass(panel.mainButton());
        panel.onMainBtnClick();
        frames(level, 4);
        for (size_t tab = 0; tab < panel.tabCount(); ++tab)
        {
            vrx::fuzz::pass(panel.getTabBtn(tab));
            panel.setCurrentTab(tab);
            frames(level, 2);
            for (cHouseView* house : panel.tabHouses(tab))
                vrx::fuzz::pass(house);
        }
        panel.close();
        frames(level, 4);
    }

    void useGoals(cGame& level, cGoalsPanel& panel)
    {
        for (cGoalItem* item : panel.goalItems())
        {
            vrx::fuzz::pass(item);
            panel.showGoalBrief(item);
            frames(level, 1);
            panel.hideBrief();
        }
        level.setPause(false);
        frames(level, 1);
    }

    // The unit built on the level's lots and clicked: the tool panel opens on it, its buttons are
    // hovered, the unit's tip is shown; then the panel closes.
    cUnitPtr buildAndClick(cGame& level, const cUnitsConfig& units, const char* type_name, const vrx::Vector2& cell)
    {
        const cUnitTypePtr type = vrx::fuzz::typeNamed(units, type_name);
        if (!type)
            return cUnitPtr();
        cUnitPtr unit = level.buildUnit(type->m_name, getTopLeftCell(cell, type->Size), level.cellCenterPoint(cell));
        if (!unit)
            return unit;
        unit->setCellPos(cell);
        unit->setPlayer(true);
        frames(level, 2);
        if (TooltipManager* tips = TooltipManager::getSingletonPtr())
        {
            tips->unitHovered(unit.get());
            frames(level, 2);
            tips->unitUnhovered();
        }
        if (cToolPanel* tools = level.m_tool_panel)
        {
            tools->start(unit.get());
            frames(level, 3);
            for (vrx::Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                vrx::fuzz::pass(tools->button(slot));
            tools->refreshActions();
            tools->stop();
            frames(level, 1);
        }
        return unit;
    }

    void useSpecialBar(cGame& level, const cUnitPtr& unit)
    {
        cSpecialProgress* bar = unit ? unit->specProgress() : nullptr;
        if (!bar)
            return;
        bar->setBtnActive(true);
        vrx::fuzz::pass(bar->button());
        vrx::fuzz::press(bar->button());
        for (int i = 0; i < 12 && unit->specProgress(); ++i)
            frames(level, 1);
    }

    void usePauseMenu(cGame& level)
    {
        level.openMenu();
        frames(level, 2);
        if (cUGameMenu* menu = cUGameMenu::getSingletonPtr())
        {
            for (vrx::cTextAnimButton* button : {menu->continueButton(), menu->optionsButton(), menu->mapButton(),
                                                 menu->restartButton(), menu->mainMenuButton(), menu->helpButton()})
                vrx::fuzz::pass(button);
            // Map asks first; No keeps the menu, Continue goes back to the level.
            vrx::fuzz::press(menu->mapButton());
            frames(level, 2);
            cUGameMenu::onDecline(menu->yesNo());
            frames(level, 1);
            cUGameMenu::onContinue(menu->continueButton());
        }
        frames(level, 2);
    }
}

VRX_FUZZ_TARGET(level_screens)
{
    vrx::fuzz::cFuzzWorld& world = vrx::fuzz::cFuzzWorld::get();
    vrx::fuzz::makeViewWorld();
    vrx::fuzz::makeGameConfig();
    world.writeAll(kLayouts, std::string(reinterpret_cast<const char*>(data), size));
    world.write(world.dataPath(kLevelFile), levelFile());
    {
        cUnitsConfig units(vrx::fuzz::levelUnitTypes());
        std::unique_ptr<cGame> level = vrx::fuzz::startLevel();
        readBriefing(*level);
        if (cLevelUI* ui = level->m_level_ui)
        {
            if (cHousePanel* houses = ui->housePanel())
                useBuildMenu(*level, *houses);
            if (cGoalsPanel* goals = ui->goalsPanel())
                useGoals(*level, *goals);
        }
        buildAndClick(*level, units, "SmallHouse", vrx::Vector2(1.0f, 1.0f));
        buildAndClick(*level, units, "Shop", vrx::Vector2(1.0f, 5.0f));
        useSpecialBar(*level, buildAndClick(*level, units, "PetHouse", vrx::Vector2(5.0f, 5.0f)));
        usePauseMenu(*level);
        level->showAchievements();
        frames(*level, 8);
        if (cLevelAchievements* results = level->m_achievements)
            for (vrx::cView* button : results->getChildren())
                vrx::fuzz::pass(dynamic_cast<vrx::cButtonPrototype*>(button));
        frames(*level, 2);
    }
    vrx::cScavenger::freeAll();
    vrx::fuzz::frame(0.1f);
    world.restoreData(kLevelFile);
    world.restoreAll(kLayouts);
}
