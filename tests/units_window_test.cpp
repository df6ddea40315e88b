// Unit views drawn in the running engine's window, on looks of solid-colour test pictures over the
// black window: each look rule is one row of what a pixel at the unit shows (the matrix's pick, a
// feature decoration, dimming, the side-effect tints, the fade and appear alphas, the round
// progress's frame). The mouse comes in through the engine's own input: hovering a unit and
// clicking it follow the hover and click rules, and on a sorted level hovering fades the unit in front.
#include "LevelWindowFixture.h"
#include "GameConstants.h"
#include "UI/ToolPanel.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "Units/ViewState.h"
#include "vrxInputManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // The rows' expected colours come from these values: dimmish_color is the grey of the
        // player's dimmed unit, enemy_color another's, green_unit_color and red_unit_color the
        // rent gain and loss tints, and fade_alpha the 0.5 that a faded white unit shows over
        // black.
        const char* kConfig = R"(<GameConfig eco_effect_distance="1" max_money_value="100000">
            <UI dimmish_color="0.5 0.5 0.5 1" enemy_color="1 0.4 0.4 1" green_unit_color="0.6 1 0.6 1"
                red_unit_color="1 0.5 0.5 1" fade_buffer_time="0.1" fade_time="0.2" fade_alpha="0.5"
                waste_show_time="0.4" feature_show_time="0.2" eco_rent_show_time="0.2" show_bubble_time="0.2"
                bubble_move_time="0.2" power_off_time="1" power_off_dt="0.25" rent_fly_time="1"/></GameConfig>)";

        // Shade is the one rent house, with two levels and one eco feature. Park and Dump differ
        // only in the sign of their side effect. Knob, Bush and Tower share a look and differ by
        // category and upgrade count, which is what the hover rows vary.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Shade" Category="house" Rent="true" Ecology="true" Size="1 1">
                <Upgrades><L RentValue="100"/><L RentValue="100"/></Upgrades><EcoUps><F/></EcoUps></U>
            <U Name="Park" Category="eco_unit" Size="1 1"><Upgrades><L EcoSideEffect="0.2"/></Upgrades></U>
            <U Name="Dump" Category="waste" Size="1 1"><Upgrades><L EcoSideEffect="-0.2"/></Upgrades></U>
            <U Name="Knob" Category="house" Size="1 1" Height="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Bush" Category="decor" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Tower" Category="special" Size="1 1"><Upgrades><L/><L/></Upgrades></U>
            </Units>)";

        // Level 0 white with a red decoration to its right for the first eco feature, level 1 blue.
        const char* kShadeLook = R"(<Look eco_rent_offset="0 -300">
            <UpStatesMatrix><A idle="White" enemy="White"/><B idle="Blue"/></UpStatesMatrix>
            <ViewStates>
                <S Name="White" Picture="UI/Test/white.png" Size="40 40">
                    <E Picture="UI/Test/red.png" Size="10 10" pos_offset="30 0" eco_up="1" Visible="true"/>
                </S>
                <S Name="Blue" Picture="UI/Test/blue.png" Size="40 40"/>
            </ViewStates></Look>)";

        // A white square that is all button: it hovers and clicks its unit (the look's own quad is a
        // dot at its centre).
        const char* kKnobLook = R"(<Look>
            <UpStatesMatrix><A idle="Idle"/><B idle="Idle"/></UpStatesMatrix>
            <ViewStates>
                <S Name="Idle" Size="2 2" Enable="true">
                    <B type="abtn" Picture="UI/Test/white.png" Size="40 40" Visible="true" Enable="true"/>
                </S>
            </ViewStates></Look>)";

        // The test samples at the progress's position plus this offset. With animation off, the
        // shown frame follows only the current value.
        const char* kProgress = R"(<UnitProgress Size="40 6" ProgressMaxValue="1" ProgressCurrentValue="0"
                Visible="true" Enable="true">
            <RoundProgress Picture="UI/Test/frames.png" Position="0 40" Size="24 24" AnimColumns="8" FramesCount="8"
                PlayAnimation="false" Visible="true"/></UnitProgress>)";

        // Black is the empty window; white, red and blue are the solid test pictures.
        const Ogre::ColourValue kBlack(0, 0, 0), kWhite(1, 1, 1), kRed(1, 0, 0), kBlue(0, 0, 1);

        class UnitsWindowTest : public test::LevelWindowFixture
        {
        protected:
            void SetUp() override
            {
                // Each type gets one of two looks, so a pixel's colour depends on the look while
                // the behaviour comes from the type's category in kTypes.
                startLevel({{"Units/Shade.xml", kShadeLook}, {"Units/Dump.xml", kShadeLook}, {"Units/Park.xml", kShadeLook},
                            {"Units/Knob.xml", kKnobLook}, {"Units/Bush.xml", kKnobLook}, {"Units/Tower.xml", kKnobLook}},
                           kConfig, kTypes);
                m_game->m_game_state = READY;
            }

            // An idle unit of the player's standing on the cell of its position (cells are a pixel).
            cUnitPtr make(const String& type, Vector2 at, Int level = 0)
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), level, at);
                unit->setPlayer(true);
                unit->setState(US_IDLE, true);
                return unit;
            }

            // The cast assumes the input singleton is the concrete manager, which has the mouse
            // handlers.
            cInputManager& input() { return static_cast<cInputManager&>(iInputManager::getSingleton()); }

            // Each event in a frame of its own, as a player's would come.
            void move(const Vector2& point)
            {
                // The point is truncated to whole pixels. A failed ASSERT here returns only from
                // this helper, so the calling test keeps running.
                input().mouseMoved(test::mouseAt(m_mouse, static_cast<int>(point.x), static_cast<int>(point.y)));
                ASSERT_TRUE(m_app.frames(1));
            }
            void click(const Vector2& point)
            {
                const int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
                // Press and release each get a frame, so the engine sees a full click over two
                // frames.
                input().mousePressed(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
                input().mouseReleased(test::mouseAt(m_mouse, x, y), OIS::MB_Left);
                ASSERT_TRUE(m_app.frames(1));
            }

            // One mouse state is reused for every event of a test.
            OIS::MouseState m_mouse;
        };

        ::testing::AssertionResult near(const Ogre::ColourValue& expected, const Ogre::ColourValue& actual)
        {
            // The tolerance is 4/255 per channel, about four steps of an 8-bit channel.
            return test::sameColour(expected, actual, 4.0f / 255.0f);
        }
    }

    TEST_F(UnitsWindowTest, EachLookRuleShowsInThePixelsAtTheUnit)
    {
        // A house beside the side-effect sources below; sources are not drawn where it is looked at.
        auto beside = [this](const char* source, const Vector2& where) {
            // The house stands at the sampled pixel. The source is drawn 300 px below it, so the
            // pixel shows only the house with its tint.
            cUnitPtr house = make("Shade", where);
            // Only the house joins the game's unit list; the loop clears that list after each row.
            m_game->m_units.push_back(house);
            cUnitPtr unit = make(source, where + Vector2(0, 300));
            // The source's cell is moved onto the house's cell. Its effect area spans one cell on
            // every side, so the house lies inside it.
            unit->setTopLeftCell(where);
            unit->setBottomRightCell(where);
            unit->setEffectTopLeft(where - Vector2(1, 1));
            unit->setEffectBottomRight(where + Vector2(1, 1));
            // Hovering the source is what shows its side effect on the house.
            unit->hovered();
            return std::vector<cUnitPtr>{house, unit};
        };
        const struct
        {
            const char* rule;
            std::function<std::vector<cUnitPtr>(const Vector2&)> build;
            Vector2 look; // from the unit's position
            Ogre::ColourValue colour;
        } rows[] = {
            {"the matrix picks level 0's look", [this](const Vector2& p) { return std::vector<cUnitPtr>{make("Shade", p)}; },
             {0, 0}, kWhite},
            {"the matrix picks level 1's look", [this](const Vector2& p) { return std::vector<cUnitPtr>{make("Shade", p, 1)}; },
             {0, 0}, kBlue},
            {"an eco feature shows its decoration",
             [this](const Vector2& p) {
                 // The decoration's pos_offset is 30 0 at size 10 10, so the pixel at {30, 0} is
                 // red only while the feature is on.
                 cUnitPtr unit = make("Shade", p);
                 unit->setEcoFeatureLevel(0, true);
                 // The idle state is set again after the feature level changes, before the pixel
                 // is read.
                 unit->setState(US_IDLE, false);
                 return std::vector<cUnitPtr>{unit};
             },
             {30, 0}, kRed},
            {"no feature, no decoration", [this](const Vector2& p) { return std::vector<cUnitPtr>{make("Shade", p)}; },
             {30, 0}, kBlack},
            {"a dimmed unit of the player's",
             [this](const Vector2& p) {
                 cUnitPtr unit = make("Shade", p);
                 unit->setDimmedFlag(true);
                 // The dimmed flag alone is not checked; updateDimmish applies the colour. For a
                 // player's unit that is dimmish_color: white times 0.5 gives 0.5 grey.
                 unit->updateDimmish();
                 return std::vector<cUnitPtr>{unit};
             },
             {0, 0}, Ogre::ColourValue(0.5f, 0.5f, 0.5f)},
            {"a dimmed unit of another's",
             [this](const Vector2& p) {
                 cUnitPtr unit = make("Shade", p);
                 // With the unit no longer the player's, the same dimming gives enemy_color
                 // instead.
                 unit->setPlayer(false);
                 unit->setDimmedFlag(true);
                 unit->updateDimmish();
                 return std::vector<cUnitPtr>{unit};
             },
             {0, 0}, Ogre::ColourValue(1, 0.4f, 0.4f)},
            {"a rent gain tints the house", [&](const Vector2& p) { return beside("Park", p); }, {0, 0},
             Ogre::ColourValue(0.6f, 1, 0.6f)},
            {"a rent loss tints the house", [&](const Vector2& p) { return beside("Dump", p); }, {0, 0},
             Ogre::ColourValue(1, 0.5f, 0.5f)},
            {"a neighbour of the hovered unit fades",
             [this](const Vector2& p) {
                 cUnitPtr front = make("Shade", p);
                 cUnitPtr back = make("Shade", p + Vector2(0, 300));
                 // Back is drawn 300 px lower but shares front's cells, so the pixel at p shows
                 // only front.
                 back->setTopLeftCell(front->getTopLeftCell());
                 back->setBottomRightCell(front->getBottomRightCell());
                 // The edge and updateNeighbours make front a neighbour of back, which is what
                 // hovering back fades.
                 back->addEdge(front);
                 back->updateNeighbours();
                 back->hovered();
                 m_app.frames(1, 0.1f); // "fade_buffer_time"
                 // After 0.4 s in all, the alpha has settled at fade_alpha 0.5, so white over
                 // black reads as 0.5 grey.
                 m_app.frames(3, 0.1f); // "fade_time" and past it
                 return std::vector<cUnitPtr>{front, back};
             },
             {0, 0}, Ogre::ColourValue(0.5f, 0.5f, 0.5f)},
            {"a new unit half way through its appearing",
             [this](const Vector2& p) {
                 cUnitPtr unit = make("Shade", p);
                 unit->startAlphaEffect();
                 // Two 0.1 s frames pass before the read. The row expects white at half alpha, 0.5
                 // grey.
                 m_app.frames(2, 0.1f);
                 return std::vector<cUnitPtr>{unit};
             },
             {0, 0}, Ogre::ColourValue(0.5f, 0.5f, 0.5f)},
        };
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            // There are ten rows at x 60, 150, … 870, 90 px apart. A 40 px look plus its
            // decoration at +30 stays clear of the next place.
            const Vector2 place(60.0f + 90.0f * static_cast<Float>(i % 10), 100.0f);
            std::vector<cUnitPtr> units = rows[i].build(place);
            EXPECT_TRUE(near(rows[i].colour, pixel(place + rows[i].look))) << rows[i].rule;
            for (const cUnitPtr& unit : units)
            {
                // Side-effect tints are removed before the units go, so no tint or hidden unit is
                // left drawn into the next row.
                unit->hideNeighboursSideEffect();
                unit->destroy();
                unit->hide();
            }
            // Clearing the list keeps the next row's hover from finding this row's houses.
            m_game->m_units.clear();
        }
    }

    TEST_F(UnitsWindowTest, TheRoundProgressShowsTheFrameOfItsValue)
    {
        // The prototype only holds the loaded layout; the shown progress is a copy of it.
        cIconProgress prototype(nullptr);
        prototype.loadXML(element(kProgress));
        const struct
        {
            Float value;
            Ogre::ColourValue frame;
        } rows[] = {
            {-0.5f, kRed}, {0.0f, kRed}, {0.49f, Ogre::ColourValue(1, 1, 0)}, {0.999f, Ogre::ColourValue(1, 0.5f, 0)},
            {1.0f, Ogre::ColourValue(1, 0.5f, 0)}, {2.0f, Ogre::ColourValue(1, 0.5f, 0)},
        };
        cIconProgress progress(prototype, -1);
        progress.setRoundProgress(true);
        // The sampled pixel 200,340 is this position plus the round progress's offset of 0 40.
        progress.setPosition(Vector2(200, 300));
        progress.show();
        for (const auto& row : rows)
        {
            // Values outside 0 to 1 show the end frames. -0.5 reads the same red as 0, and 2.0 the
            // same as 1.0 and 0.999, while 0.49 shows a frame of its own.
            progress.setCurrent(row.value);
            EXPECT_TRUE(near(row.frame, pixel(Vector2(200, 340)))) << row.value;
        }
    }

    TEST_F(UnitsWindowTest, TheMouseHoversAndClicksUnitsByTheirRules)
    {
        cToolPanel* panel = m_game->m_tool_panel;
        const struct
        {
            const char* type;
            Bool locked, hovers, opens_panel;
        } rows[] = {
            {"Knob", false, true, true},
            {"Knob", true, false, false},  // an action works on it
            {"Bush", false, false, true},  // decor takes no hover
            {"Tower", false, true, false}, // worked through its upgrade bar
        };
        // A point far from every unit, so each row starts and ends with nothing hovered.
        const Vector2 away(900, 700);
        for (const auto& row : rows)
        {
            const Vector2 place(300, 300);
            cUnitPtr unit = make(row.type, place);
            // The lock is set directly. A locked Knob neither hovers nor opens the panel.
            unit->m_lock = row.locked ? 1 : 0;
            // Moving away first makes the move onto the unit a fresh hover even when the previous
            // row left the mouse there.
            move(away);
            move(place);
            EXPECT_EQ(row.hovers, unit->getHoveredFlag()) << row.type << " " << row.locked;
            click(place);
            EXPECT_EQ(row.opens_panel ? unit : cUnitPtr(), panel->currentUnit()) << row.type << " " << row.locked;
            move(away);
            EXPECT_FALSE(unit->getHoveredFlag()) << row.type << " " << row.locked;
            // Stopping the panel and removing the unit keep the next row's panel check from seeing
            // this row's unit.
            panel->stop();
            unit->destroy();
            unit->hide();
        }

        // On a sorted level, resting on a unit fades the one in front of it, and leaving restores it.
        cUnitPtr back = make("Knob", Vector2(300, 300));
        cUnitPtr front = make("Knob", Vector2(500, 300));
        // Back's cell 10,10 and front's cell 11,11 are the only inputs to the sort. The units
        // stand 200 px apart on screen, so the fade comes from the sort order, not from overlap.
        back->setTopLeftCell(Vector2(10, 10));
        back->setBottomRightCell(Vector2(10, 10));
        front->setTopLeftCell(Vector2(11, 11));
        front->setBottomRightCell(Vector2(11, 11));
        m_game->m_units.push_back(back);
        m_game->m_units.push_back(front);
        m_game->makeTopoSort();
        move(Vector2(300, 300));
        // 0.4 s covers fade_buffer_time 0.1 and fade_time 0.2, so front's alpha has reached
        // fade_alpha.
        ASSERT_TRUE(m_app.frames(4, 0.1f));
        EXPECT_FLOAT_EQ(0.5f, front->currentState()->getAlpha());
        // The pixel lies inside front's 40 px white button: white at 0.5 alpha over black is 0.5
        // grey.
        EXPECT_TRUE(near(Ogre::ColourValue(0.5f, 0.5f, 0.5f), pixel(Vector2(510, 310))));
        move(away);
        // The alpha is back to 1 one frame after leaving, with no fade back.
        EXPECT_FLOAT_EQ(1.0f, front->currentState()->getAlpha());
    }
}
