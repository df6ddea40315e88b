// The interface's tips beside the tutorial, on the streets it speaks on, played by a new player at a
// player's pace (the pointer rests on what it clicks, so each button's tip comes up): no tip card
// lies over a shown tip, that of the button the card points at above all, and no tip stays up once
// the pointer has left what it belongs to (the garden's tip after it is put down and the pointer
// goes to the card). On every street's start the line that waits for the first click covers no
// status bubble, and a clicked building's tip keeps its figures off the tool panel's buttons.
// Pictures of each case are kept in the build folder.
#include "ScreenBoxes.h"
#include "ShippedLevelFixture.h"
#include "Tips/CascadeTip.h"
#include "Tips/ChildTip.h"
#include "Tips/Tip.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/BriefTip.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/ViewState.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        constexpr Float kFrame = 0.1f;
        // A tip may take this long to go once the pointer has left what it belongs to.
        constexpr Int kStrayFrames = 3;

        // Each tutorial tip that points at a button with a tip of its own, by street: the goal line,
        // the build menu's button, cards and tabs, the tool panel's buttons, the workers' button.
        const std::map<Int, std::vector<Int>> kButtonTips = {
            {1, {0, 1, 2}},   {2, {7, 8, 10}}, {3, {12, 13}},      {4, {15}},
            {5, {17}},        {13, {22, 23, 24}}, {23, {30}}};

        class TutorialTooltips : public ShippedLevelFixture
        {
        protected:
            TutorialTooltips() : ShippedLevelFixture(1024, 768) {}

            // The street as a new player meets it, with the level's own tips.
            void startStreet(Int level)
            {
                m_solution = parseSolution(readShippedSolution(level));
                ASSERT_TRUE(m_solution.error.empty()) << m_solution.error;
                seedRandom(11);
                loadShippedLevelWithTutorial(level);
                m_game->setInterfaces({m_game->m_level_ui, nullptr, nullptr, &m_screens, &m_screens, &m_screens, &m_screens});
                ASSERT_TRUE(startLevel()) << "level " << level;
            }

            // What the window shows now, kept in a picture file of that name in the build folder.
            Ogre::Image picture(const std::string& file)
            {
                EXPECT_TRUE(m_app.frames(2, 0.0f));
                return m_app.windowImage(file);
            }

            Vector2 pointer() const { return cInputManagerUI::getSingleton().getMousePosition(); }

            // The tips up now, each with what it belongs to: the build menu's, the interface's and the
            // goals' tips hang on their button; the tool panel's tip belongs to the button under the
            // pointer; a unit's tip to its unit.
            struct sShownTip
            {
                const cControl* tip;
                const cControl* owner;
                std::string name;
            };

            std::vector<sShownTip> shownTips() const
            {
                std::vector<sShownTip> shown;
                TooltipManager* tips = TooltipManager::getSingletonPtr();
                if (!tips)
                    return shown;
                if (cToolTip* tool = tips->currentToolTip())
                    if (tool->isOwnVisible() && tool->getAlpha() > 0.0f)
                        shown.push_back({tool, dynamic_cast<const cControl*>(tool->getParent()), "the button tip"});
                cTip* button_tip = tips->toolBtnTip();
                if (button_tip->isOwnVisible() && button_tip->getAlpha() > 0.0f)
                {
                    const cControl* owner = nullptr;
                    if (m_game->m_tool_panel)
                        for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                            if (const cUIButton* button = m_game->m_tool_panel->button(slot))
                                if (button->isVisible() && button->pointInRect(pointer()))
                                    owner = button;
                    shown.push_back({button_tip, owner, "the tool panel's tip"});
                }
                for (cTip* unit_tip : {tips->normalUnitTip(), tips->problemUnitTip()})
                    if (unit_tip->isOwnVisible() && unit_tip->getAlpha() > 0.0f)
                    {
                        const cUnitPtr unit = tips->tipUnit();
                        const cControl* look = unit ? unit->currentState() : nullptr;
                        shown.push_back({unit_tip, look, "the tip of " + (unit ? unit->unitType()->m_name : "no unit")});
                    }
                return shown;
            }

            // One frame of play, then what it shows: a tip up away from the pointer for longer than a
            // moment, and a card over a shown tip.
            void look()
            {
                for (const sShownTip& shown : shownTips())
                {
                    const Bool owned = shown.owner && shown.owner->isVisible() && shown.owner->pointInRect(pointer());
                    Int& frames = m_stray[shown.tip];
                    frames = owned ? 0 : frames + 1;
                    if (frames == kStrayFrames + 1)
                        m_faults.push_back(shown.name + " stays up with the pointer at " + std::to_string(pointer().x) +
                                           " " + std::to_string(pointer().y) + " (tip " +
                                           std::to_string(m_tutorial->currentTip()) + " on screen)");
                }
                const Int tip = m_tutorial->currentTip();
                const cBriefTip* card = m_tutorial->window();
                if (tip < 0 || !card->isVisible() || card->getAlphaFade() != cAlphaBack::AF_NONE)
                    return;
                std::vector<const cControl*> card_parts;
                for (const cControl* part : {static_cast<const cControl*>(card->m_image), static_cast<const cControl*>(card->m_text),
                                             static_cast<const cControl*>(card->m_ok_button),
                                             static_cast<const cControl*>(card->m_arrow_pic)})
                    if (part->isOwnVisible())
                        card_parts.push_back(part);
                for (const sShownTip& shown : shownTips())
                {
                    // Whole: the tip has waited its delay and faded in.
                    if (shown.tip->getAlpha() < 1.0f)
                        continue;
                    if (shown.owner && shown.owner == card->m_pointed_control && m_pointed_tips.insert(tip).second)
                        picture("tip" + std::to_string(tip) + ".png");
                    std::vector<const cControl*> parts;
                    drawnParts(shown.tip, parts);
                    if (const cCascadeTip* cascade = dynamic_cast<const cCascadeTip*>(shown.tip))
                        drawnParts(cascade->child(), parts);
                    for (const cControl* part : parts)
                        for (const cControl* over : card_parts)
                            if (over->getDeep() >= part->getDeep() && boxOf(over).overlaps(boxOf(part)))
                            {
                                // Once for each part and card part, wherever the arrow bobs.
                                const std::string what = "tip " + std::to_string(tip) + ": " + shown.name + "'s " +
                                                         typeid(*part).name() + " under the card's " + typeid(*over).name();
                                if (m_covered.insert(what + std::to_string(part->getDeep())).second)
                                    m_faults.push_back("tip " + std::to_string(tip) + ": " + shown.name + "'s " +
                                                       describe(part) + " lies under the card's " + describe(over));
                            }
                }
            }

            // A left click through the interface's input at `at`, the pointer resting a frame on the
            // spot first, then `frames` frames for what the click opens.
            void clickAt(const Vector2& at, Int frames)
            {
                const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
                OIS::MouseState state;
                cInputManagerUI& input = cInputManagerUI::getSingleton();
                gameCall("a mouse move", [&] { input.mouseMoved(mouseAt(state, x, y)); });
                frame(kFrame);
                gameCall("a mouse press", [&] { input.mousePressed(mouseAt(state, x, y), OIS::MB_Left); });
                frame(kFrame);
                gameCall("a mouse release", [&] { input.mouseReleased(mouseAt(state, x, y), OIS::MB_Left); });
                for (Int i = 0; i < frames; ++i)
                    frame(kFrame);
            }

            // Plays the street's solution at a player's pace; after each frame `after` has a look.
            sSolutionRun playSolution(const std::function<void(cSolutionPlayer&)>& after)
            {
                cSolutionPlayer player(*m_game, [&](Float step) {
                    frame(step);
                    after(player);
                });
                player.atPlayersPace();
                return player.play(m_solution, 3.0f * static_cast<Float>(m_game->m_results.GoldTime), kFrame);
            }

            sSolution m_solution;
            std::map<const cControl*, Int> m_stray;
            std::vector<std::string> m_faults;
            std::set<std::string> m_covered;
            // The tips whose pointed button's own tip was seen whole while the card was up.
            std::set<Int> m_pointed_tips;
        };

        class TutorialStreets : public TutorialTooltips, public ::testing::WithParamInterface<Int>
        {
        };
    }

    // Each tip of the table: the pointer rests on the button the tip points at, and the button's own
    // tip comes up whole over the card (a picture of each is kept, "...Level13.tip22.png").
    TEST_P(TutorialStreets, NoCardHidesATipAndNoTipOutstaysThePointer)
    {
        const Int level = GetParam();
        ASSERT_NO_FATAL_FAILURE(startStreet(level));
        const sSolutionRun run = playSolution([this](cSolutionPlayer&) { look(); });
        EXPECT_TRUE(run.won) << "level " << level << ": " << run.stuck;
        for (const std::string& fault : m_faults)
            ADD_FAILURE() << "level " << level << ", " << fault;
        for (Int tip : kButtonTips.at(level))
            EXPECT_EQ(1u, m_pointed_tips.count(tip))
                << "level " << level << ": the tip of the button tip " << tip << " points at never came up under its card";
    }

    INSTANTIATE_TEST_SUITE_P(TutorialLevels, TutorialStreets, ::testing::Values(1, 2, 3, 4, 5, 13, 23),
                             [](const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); });
}

namespace vrx::test
{
    // Street 2: the garden put down on its lot, the card asks for the house's leaf button; the
    // player reads the card, the pointer on it, away from the garden. No tip is left standing: not
    // the garden's, nor the build menu's card it came from (a picture is kept).
    TEST_F(TutorialTooltips, NoTipStaysOnceTheGardenIsDownAndThePointerLeavesIt)
    {
        ASSERT_NO_FATAL_FAILURE(startStreet(2));
        Bool looked_away = false;
        std::vector<std::string> left_up;
        const sSolutionRun run = playSolution([&](cSolutionPlayer&) {
            look();
            if (looked_away || m_tutorial->currentTip() != 10 || m_game->isDragging())
                return;
            looked_away = true;
            const cBriefTip* card = m_tutorial->window();
            const Vector2 reading = card->m_image->getPosition();
            OIS::MouseState state;
            cInputManagerUI::getSingleton().mouseMoved(
                mouseAt(state, static_cast<int>(reading.x), static_cast<int>(reading.y)));
            for (Int i = 0; i < 20; ++i)
                frame(kFrame);
            for (const sShownTip& shown : shownTips())
                left_up.push_back(shown.name);
            picture("StreetTwoAfterTheGarden.png");
        });
        EXPECT_TRUE(run.won) << run.stuck;
        ASSERT_TRUE(looked_away) << "the leaf button's tip never came";
        for (const std::string& name : left_up)
            ADD_FAILURE() << name << " is up with the pointer on the card";
        for (const std::string& fault : m_faults)
            ADD_FAILURE() << fault;
    }
}

namespace vrx::test
{
    // Street 2, the house given its eco feature: clicked with the pointer resting on it, its tip with
    // its figures (ecology, people, the rent's coin) keeps off the tool panel's buttons, the red
    // cross among them (a picture is kept).
    TEST_F(TutorialTooltips, AHouseWithAnEcoFeatureShowsItsFiguresClearOfItsToolPanel)
    {
        ASSERT_NO_FATAL_FAILURE(startStreet(2));
        Bool opened = false;
        std::vector<std::string> covered;
        playSolution([&](cSolutionPlayer& player) {
            if (opened || !m_tutorial->isDone(10))
                return;
            const cUnitPtr house = player.unitOn(Vector2(4, 4));
            if (!house || house->ecoUpLevel() < 0 || house->isLocked() || m_game->isDragging())
                return;
            opened = true;
            const Vector2 at = m_game->cellCenterPoint(Vector2(4, 4)) + Vector2(0, -20);
            ASSERT_TRUE(house->currentState()->pointInRect(at));
            clickAt(at, 20);
            // A tip that starts again while the pointer rests on the house is looked at once whole.
            const cTip* tip = TooltipManager::getSingleton().normalUnitTip();
            for (Int i = 0; i < 20 && !(tip->isOwnVisible() && tip->getAlpha() >= 1.0f); ++i)
                frame(kFrame);
            EXPECT_TRUE(tip->isOwnVisible() && tip->getAlpha() >= 1.0f) << "the house's tip is up";
            EXPECT_EQ(house, m_game->m_tool_panel->currentUnit());
            std::vector<const cControl*> parts;
            drawnParts(tip, parts);
            for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                if (const cUIButton* button = m_game->m_tool_panel->button(slot))
                    for (const cControl* part : parts)
                        if (button->isOwnVisible() && boxOf(part).overlaps(boxOf(button)))
                            covered.push_back(describe(part) + " under " + describe(button));
            picture("ToolPanelEco.png");
        });
        EXPECT_TRUE(opened);
        for (const std::string& what : covered)
            ADD_FAILURE() << "the house's tip's " << what;
    }
}

namespace vrx::test
{
    namespace
    {
        class StartLine : public TutorialTooltips, public ::testing::WithParamInterface<Int>
        {
        };
    }

    // Every street opened by a player the tutorial has nothing more to tell. The line that waits for
    // the first click lies over no status bubble (the "!" of a broken building) of the street's
    // buildings; street 12's start is kept as a picture. Then each building of the player's is
    // clicked with the pointer resting on it: its tip, figures and all, keeps off the tool panel's
    // buttons (a picture of the first whose panel has two buttons or more is kept).
    TEST_P(StartLine, LiesOverNoStatusBubbleAndNoToolButtonOverAFigure)
    {
        const Int level = GetParam();
        loadShippedLevel(level);
        m_game->setInterfaces({m_game->m_level_ui, nullptr, nullptr, &m_screens, &m_screens, &m_screens, &m_screens});
        ASSERT_TRUE(startLevel()) << "level " << level;
        for (Int i = 0; i < 60; ++i)
            frame(kFrame);
        if (m_game->m_pause_text.isVisible())
        {
            std::vector<const cControl*> line;
            drawnParts(&m_game->m_pause_text, line);
            ASSERT_FALSE(line.empty());
            Int bubbles = 0;
            for (const cUnitPtr& unit : m_game->m_units)
            {
                const cControl* bubble = unit->statusBubble();
                if (!bubble || !bubble->isVisible())
                    continue;
                ++bubbles;
                for (const cControl* part : line)
                    EXPECT_FALSE(boxOf(part).overlaps(boxOf(bubble)))
                        << "level " << level << ": the start line's " << describe(part) << " lies over the bubble of "
                        << unit->unitType()->m_name << " at " << unit->getTopLeftCell().x << " "
                        << unit->getTopLeftCell().y << ", " << describe(bubble);
            }
            if (level == 12)
            {
                EXPECT_GT(bubbles, 0) << "street 12 starts with broken houses";
                picture("StreetTwelveStart.png");
            }
        }

        const std::vector<cUnitPtr> units(m_game->m_units.begin(), m_game->m_units.end());
        Bool kept = false;
        for (const cUnitPtr& unit : units)
        {
            if (!unit->isPlayer() || unit->isLocked() || !unit->currentState() || unit->isCategoryOf(CATEGORY_DECOR))
                continue;
            const Vector2 at = unit->getPosition();
            if (!unit->currentState()->pointInRect(at))
                continue;
            clickAt(at, 8);
            TooltipManager* tips = TooltipManager::getSingletonPtr();
            cToolPanel* panel = m_game->m_tool_panel;
            if (!tips || !panel || panel->currentUnit() != unit)
                continue;
            std::vector<const cControl*> buttons;
            for (Int slot = 0; slot < ACTIONS_COUNT; ++slot)
                if (const cUIButton* button = panel->button(slot))
                    if (button->isOwnVisible())
                        buttons.push_back(button);
            for (cTip* tip : {tips->normalUnitTip(), tips->problemUnitTip()})
            {
                std::vector<const cControl*> parts;
                drawnParts(tip, parts);
                for (const cControl* part : parts)
                    for (const cControl* button : buttons)
                        EXPECT_FALSE(boxOf(part).overlaps(boxOf(button)))
                            << "level " << level << ": " << unit->unitType()->m_name << " at " << unit->getTopLeftCell().x
                            << " " << unit->getTopLeftCell().y << ": its tip's " << describe(part)
                            << " lies under the tool panel's " << describe(button);
            }
            if (!kept && buttons.size() >= 2 && tips->normalUnitTip()->isOwnVisible())
            {
                kept = true;
                picture("ToolPanelAndTip.png");
            }
        }
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, StartLine, ::testing::Range(1, ShippedLevelFixture::kShippedLevels + 1),
                             [](const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); });
}
