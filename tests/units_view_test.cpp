// Unit views on a bare level: the state matrix picks the view state of the unit's state and upgrade
// level, feature decorations follow the feature levels, the effects the actions drive (shaking,
// the rising and sinking progress pictures, dimming) act on the shown state, bad look files are
// logged and leave play going, and every look file the game ships covers what its units reach.
#include "UnitWorldFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "RecordingSoundManager.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "Units/ViewState.h"
#include "Effects/SpriteAnimEffect.h"
#include "UI/IconTextExt.h"
#include "UI/LevelUI.h"
#include "UI/SpecialProgress.h"
#include "UI/ToolPanel.h"
#include "TutorialFiles.h"
#include "ui/views/uiTextLine.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiProgressFloat.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Drives unit views on a level built by UnitWorldFixture to pin down how a unit's upgrade
        // level and state pick a view state, and how hover, status icons, feature bars, price
        // tags, side-effect texts, upgrade bars and the level's draw order respond. The config,
        // type and look strings below feed UnitsViewTest, whose SetUp writes the hut look, builds
        // the world from them and sizes the prototypes that later checks read back. make then
        // yields player-owned units at (100, 50), and shown reads back the visible state by its
        // size. Timed effects advance through frame, and logged diagnostics are checked through
        // linesWith. A second fixture, UnitsLooksDataTest, loads the shipped config and type list
        // instead and checks every look file against the levels and states its category reaches.
        const char* kConfig = R"(<GameConfig eco_effect_distance="2" max_money_value="100000">
            <UI shake_amp="3" shake_freq="10" destroy_move_down_k="1" dimmish_color="0.5 0.5 0.5 1"
                enemy_color="1 0.4 0.4 1" UsePyro="false"
                show_bubble_time="0.2" show_status_offset="0 -10" bubble_move_time="0.2" feature_show_time="0.5"
                fade_buffer_time="0.2" fade_time="0.5" fade_alpha="0.5" waste_show_time="0.4" rent_fly_time="1"
                fly_rent_dst_pos="100 0" power_off_time="1" power_off_dt="0.25" units_pyro_deep_offset="0.5"
                eco_rent_show_time="0.4" green_unit_color="0.6 1 0.6 1" red_unit_color="1 0.5 0.5 1"/></GameConfig>)";

        // Hut has two upgrade levels and two eco and two power feature levels, so both matrix rows
        // and every feature element of its look are reachable. Bad0 to Bad3 have no look until the
        // bad-look test writes one per case index. Mill and the Ladder types charge Money per
        // level in steps of 100, which the upgrade-bar tests check against, and Spire's Height of
        // 1 3 against Block's 1 1 decides how far behind them a unit counts as covered.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Hut" Category="house" Ecology="true" Power="true" Size="1 1">
                <Upgrades><L/><L/></Upgrades>
                <EcoUps><F/><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
            <U Name="Tree" Category="decor" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Bare" Category="house" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Home" Category="house" Rent="true" Population="true" Size="1 1">
                <Upgrades><L RentValue="100" PplValue="10"/></Upgrades></U>
            <U Name="Dump" Category="waste" Size="1 1"><Upgrades><L EcoSideEffect="-0.2"/></Upgrades></U>
            <U Name="Mall" Category="commercial" Size="1 1"><Upgrades><L PplSideEffect="0.25"/></Upgrades></U>
            <U Name="Bad0" Category="house" Size="1 1"/><U Name="Bad1" Category="house" Size="1 1"/>
            <U Name="Bad2" Category="house" Size="1 1"/><U Name="Bad3" Category="house" Size="1 1"/>
            <U Name="Mill" Category="special" Size="1 1"><Upgrades><L/>
                <L><ResUp><R Name="Money" Count="100"/></ResUp></L>
                <L><ResUp><R Name="Money" Count="200"/></ResUp></L>
                <L><ResUp><R Name="Money" Count="300"/></ResUp></L></Upgrades></U>
            <U Name="RoadCell" Category="cell" Size="1 1"/>
            <U Name="Block" Category="house" Size="1 1" Height="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Spire" Category="house" Size="1 1" Height="1 3"><Upgrades><L/></Upgrades></U>
            <U Name="Ladder2" Category="special" Size="1 1"><Upgrades><L/><L><ResUp><R Name="Money" Count="100"/></ResUp></L></Upgrades></U>
            <U Name="Ladder3" Category="special" Size="1 1"><Upgrades><L/><L><ResUp><R Name="Money" Count="100"/></ResUp></L><L><ResUp><R Name="Money" Count="200"/></ResUp></L></Upgrades></U>
            <U Name="Ladder4" Category="special" Size="1 1"><Upgrades><L/><L><ResUp><R Name="Money" Count="100"/></ResUp></L><L><ResUp><R Name="Money" Count="200"/></ResUp></L><L><ResUp><R Name="Money" Count="300"/></ResUp></L></Upgrades></U>
            <U Name="Ladder5" Category="special" Size="1 1"><Upgrades><L/><L><ResUp><R Name="Money" Count="100"/></ResUp></L><L><ResUp><R Name="Money" Count="200"/></ResUp></L><L><ResUp><R Name="Money" Count="300"/></ResUp></L><L><ResUp><R Name="Money" Count="400"/></ResUp></L></Upgrades></U>
            <U Name="Ladder6" Category="special" Size="1 1"><Upgrades><L/><L><ResUp><R Name="Money" Count="100"/></ResUp></L><L><ResUp><R Name="Money" Count="200"/></ResUp></L><L><ResUp><R Name="Money" Count="300"/></ResUp></L><L><ResUp><R Name="Money" Count="400"/></ResUp></L><L><ResUp><R Name="Money" Count="500"/></ResUp></L></Upgrades></U>
            </Units>)";

        // Rows are taken in the engine's child order: by tag name first, so row 0 is the "A" row.
        // The low first level has its bubble over its own roof; the second level names none.
        const char* kHutLook = R"(<Look progress_offset="0 -40" status_offset="0 -60" level_status_offsets="0 -30"
                                        move_offset="0.25"
                                        on_clicked_sound="click">
            <UpStatesMatrix>
                <B idle="Tall" destroy="Falling"/>
                <A idle="Low" build="Rising" damaged="Broken" enemy="Nowhere"/>
            </UpStatesMatrix>
            <ViewStates>
                <S Name="Low" Size="40 40" SoundId="chime" Enable="true" PlayAnimation="true">
                    <E Size="8 8" eco_up="1" pos_offset="-10 0"/>
                    <E Size="8 8" eco_up="2" pos_offset="-5 0"/>
                    <E Size="8 8" power_up="1" pos_offset="5 0" shake="true"/>
                    <E Size="8 8" eco_up="1" power_up="1" pos_offset="10 0"/>
                    <E Size="8 8" pos_offset="0 5" deep_offset="0.5" Visible="false"/>
                </S>
                <S Name="Low" Size="40 41"/>
                <S Name="Tall" Size="40 60"/>
                <S Name="Rising">
                    <P type="progress" Size="40 40" ProgressMaxValue="1" ProgressCurrentValue="0"
                       Visible="true"/>
                </S>
                <S Name="Falling">
                    <P type="progress" Size="40 60" ProgressMaxValue="1" ProgressCurrentValue="1"
                       Visible="true" shake="true"/>
                    <Q type="progress" Size="40 60" ProgressMaxValue="1" ProgressCurrentValue="1"
                       Visible="false"/>
                </S>
                <S Name="Broken" Size="40 42">
                    <E type="wobble"/>
                    <E Size="8 8"/>
                </S>
            </ViewStates>
        </Look>)";

        // Level fixture holding the hut look and two sounds: chime, named by the Low state's
        // SoundId, and click, named by the look's on_clicked_sound. The game is shown and enabled
        // so that units, bubbles and bars made on it can become visible.
        class UnitsViewTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                // The hut look is on disk before the world is made; the other looks in this file
                // are written by the tests that need them, before their units are created.
                writeGameFile("Units/Hut.xml", kHutLook);
                makeWorld(R"(<GameSounds><Sounds><Sound id="chime" path="chime.wav"/>
                    <Sound id="click" path="click.wav"/></Sounds></GameSounds>)",
                          kConfig, kTypes);
                m_game->show();
                m_game->enable();
                // The size a popped status bubble and its button grow to; the bubble test expects
                // exactly 40 x 44 once the pop has run.
                m_game->m_status_bubble->setSize(Vector2(40, 44));
                // A max of 3 on both feature-bar prototypes fits the hut's two feature levels: a
                // bar shows level plus one, so level -1 shows 0, level 0 shows 1 and level 1 shows
                // 2.
                m_game->m_consumption_progress->setMaxValue(3.0f);
                m_game->m_eco_supply_progress->setMaxValue(3.0f);
            }

            // Every unit stands at position (100, 50) and belongs to the player; tests that need
            // another owner call setPlayer again. The side-effect tests count cells from this
            // spot, e.g. the dump's area of 98..102 by 48..52.
            cUnitPtr make(const String& type, Int upgrade = 0)
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), upgrade, Vector2(100, 50));
                unit->setPlayer(true);
                return unit;
            }

            // The shown view state, told apart by its size; zero when none is shown.
            static Vector2 shown(const cUnitPtr& unit)
            {
                // currentState is null for a type without a usable look, and a state that exists
                // but is hidden also reads as zero, so a single comparison covers both.
                cViewState* state = unit->currentState();
                return state && state->isOwnVisible() ? state->getSize() : Vector2::ZERO;
            }
        };
    }

    // Each case makes a fresh hut at its level and sets the state; a row is found by level and a
    // column by the state's name, and the chosen state is told apart by its size (40 40, 40 60, 40
    // 42).
    TEST_F(UnitsViewTest, TheMatrixNamesTheStateOfEachLevelAndUnitState)
    {
        const struct
        {
            Int level;
            eUnitState state;
            Vector2 size;
        } cases[] = {
            {0, US_IDLE, {40, 40}},    // the first of two states named "Low"
            {1, US_IDLE, {40, 60}},    // the second row in child order
            {0, US_DAMAGED, {40, 42}},
        };
        for (const auto& c : cases)
        {
            cUnitPtr unit = make("Hut", c.level);
            unit->setState(c.state, true);
            EXPECT_EQ(c.size, shown(unit)) << c.level << " " << c.state;
            // Whatever state is chosen, the unit itself stays shown.
            EXPECT_TRUE(unit->isOwnVisible());
        }
        cUnitPtr unit = make("Hut");
        // The matrix has no hidden column, so no state is found for US_HIDDEN; hiding acts on the
        // unit itself, as the next test shows.
        EXPECT_EQ(nullptr, unit->findState(US_HIDDEN));
        // Both come straight from the look's root attributes: progress_offset "0 -40" and
        // move_offset "0.25".
        EXPECT_EQ(Vector2(0, -40), unit->getProgressOffset());
        EXPECT_FLOAT_EQ(0.25f, unit->getMoveOffset());
    }

    // Hidden and the idle state share the same state object: hiding leaves it current, showing
    // brings it back, and only a real switch to another state hides the old one.
    TEST_F(UnitsViewTest, HiddenHidesTheViewAndKeepsTheStateNotSetChangesNothing)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        cViewState* idle = unit->currentState();
        // Hiding clears the unit's own visibility but leaves currentState on the idle state, so
        // the next idle call shows the same object again without choosing anew.
        unit->setState(US_HIDDEN, false);
        EXPECT_FALSE(unit->isOwnVisible());
        EXPECT_EQ(idle, unit->currentState());
        unit->setState(US_IDLE, false);
        EXPECT_TRUE(unit->isOwnVisible());
        EXPECT_TRUE(idle->isOwnVisible());

        // Build at level 0 names Rising, a different state, so the idle state is hidden and
        // replaced.
        unit->setState(US_BUILD, false);
        EXPECT_FALSE(idle->isOwnVisible());
        EXPECT_NE(idle, unit->currentState());
        // A value outside the enum picks nothing: the Rising state stays current and shown.
        unit->setState(static_cast<eUnitState>(-1), false);
        EXPECT_TRUE(unit->currentState()->isOwnVisible());
    }

    // A matrix cell that names no state, or that is empty, leaves the current state in place and
    // is logged once per state name, however often it is asked for.
    TEST_F(UnitsViewTest, AStateTheLookLacksIsLoggedOnceAndTheLookStays)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        cViewState* idle = unit->currentState();
        // Row A maps enemy to "Nowhere", which no S element in ViewStates is named.
        unit->setState(US_ENEMY, false);   // names a state that does not exist
        // Row A has no upgrade attribute at all, so the cell is empty.
        unit->setState(US_UPGRADE, false); // an empty cell
        // Asking for enemy a second time must not add a second log line; the count of 1 below
        // depends on it.
        unit->setState(US_ENEMY, false);
        EXPECT_EQ(idle, unit->currentState());
        EXPECT_TRUE(idle->isOwnVisible());
        // The log text names the state and the upgrade level, so a maintainer can find the row in
        // the look file.
        EXPECT_EQ(1u, linesWith("no view state for \"enemy\" at upgrade level 0").size());
        EXPECT_EQ(1u, linesWith("no view state for \"upgrade\"").size());

        // A level past the matrix's rows, and a type without a look file.
        cUnitPtr bare = make("Bare");
        // Bare has no look file written here: the unit still shows, with no view state at all.
        bare->setState(US_IDLE, true);
        EXPECT_TRUE(bare->isOwnVisible());
        EXPECT_EQ(nullptr, bare->currentState());
    }

    // Each case sets both feature levels on a fresh hut before choosing its idle state, then reads
    // the five elements of the first "Low" state in file order.
    TEST_F(UnitsViewTest, FeatureDecorationsFollowTheFeatureLevels)
    {
        // Elements of "Low": eco 1, eco 2, power 1, eco 1 + power 1 (power decides), plain.
        const struct
        {
            Int eco_level, power_level;
            Bool visible[5];
        } cases[] = {
            {-1, -1, {false, false, false, false, false}},
            {0, -1, {true, false, false, false, false}},
            {1, -1, {true, true, false, false, false}},
            {-1, 0, {false, false, true, true, false}},
            {1, 1, {true, true, true, true, false}},
        };
        for (const auto& c : cases)
        {
            cUnitPtr unit = make("Hut");
            unit->setEcoFeatureLevel(c.eco_level, true);
            unit->setPowerFeatureLevel(c.power_level, true);
            unit->setState(US_IDLE, true);
            const std::vector<sViewStateElement>& elements = unit->currentState()->elements();
            // Five elements: an index past them would read out of the vector, so the count is
            // asserted before the loop.
            ASSERT_EQ(5u, elements.size());
            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ(c.visible[i], elements[i].control->isOwnVisible())
                    << "eco " << c.eco_level << " power " << c.power_level << " element " << i;
        }
    }

    // An element's pos_offset and deep_offset are added to the unit's own position and depth, here
    // (0, 5) and 0.5, and follow the unit when it moves.
    TEST_F(UnitsViewTest, ElementsKeepTheirOffsetsWhenTheUnitMoves)
    {
        cUnitPtr unit = make("Hut");
        unit->setEcoFeatureLevel(1, true);
        unit->setState(US_IDLE, true);
        const sViewStateElement& plain = unit->currentState()->elements()[4];
        EXPECT_EQ(unit->getPosition() + Vector2(0, 5), plain.control->getPosition());
        EXPECT_FLOAT_EQ(unit->getDeep() + 0.5f, plain.control->getDeep());
        // Moving the unit to (300, 200) puts the element at (300, 205) at once, with no state
        // change needed.
        unit->setPosition(Vector2(300, 200));
        EXPECT_EQ(Vector2(300, 205), plain.control->getPosition());
        // The depth is read only after the state is set again, giving 7 + 0.5 = 7.5.
        unit->setDeep(7.0f);
        unit->setState(US_IDLE, false);
        EXPECT_FLOAT_EQ(7.5f, plain.control->getDeep());
    }

    // Only an element with shake="true" moves: element 2 (power_up 1, shown at power level 0)
    // swings by shake_amp, 3, along x, while element 0 keeps its place throughout.
    TEST_F(UnitsViewTest, ShakingIsASquareWaveAndStopsWhereItStarted)
    {
        cUnitPtr unit = make("Hut");
        unit->setPowerFeatureLevel(0, true);
        unit->setState(US_IDLE, true);
        unit->show();
        unit->enable();
        cViewState* state = unit->currentState();
        const sViewStateElement& shaker = state->elements()[2];
        const sViewStateElement& still = state->elements()[0];
        const Vector2 base = shaker.control->getPosition();
        const Vector2 still_base = still.control->getPosition();
        // Twelve frames of 0.037 s cover about 0.44 s, several half-periods at shake_freq 10, so
        // the shaker passes both sides of its rest position.
        state->startShaking();
        for (int i = 0; i < 12; ++i)
        {
            frame(0.037f);
            const Float dx = shaker.control->getPosition().x - base.x;
            // A square wave: the offset is +3, -3 or 0 on every frame, never a value in between,
            // and y never changes.
            EXPECT_TRUE(dx == 3.0f || dx == -3.0f || dx == 0.0f) << dx;
            EXPECT_EQ(base.y, shaker.control->getPosition().y);
            EXPECT_EQ(still_base, still.control->getPosition());
        }
        state->stopShaking();
        // Stopping puts the element back exactly at the position it had before shaking began.
        EXPECT_EQ(base, shaker.control->getPosition());
    }

    // At level 1 the destroy column of row B names "Falling", whose first progress picture is
    // shown and 60 high and whose second is hidden.
    TEST_F(UnitsViewTest, TheDestroyEffectShrinksSinksAndFadesTheShownProgressPictures)
    {
        cUnitPtr unit = make("Hut", 1);
        unit->setState(US_DESTROY, true);
        cViewState* state = unit->currentState();
        auto* shown_bar = static_cast<cProgressFloat*>(state->elements()[0].control);
        auto* hidden_bar = static_cast<cProgressFloat*>(state->elements()[1].control);
        const Vector2 start = shown_bar->getPosition();
        // Time 0.25 of 1.0: the shown bar's value and alpha both become 0.25, and it sinks by its
        // height times what is left times destroy_move_down_k, 60 * 0.75 * 1 = 45. The hidden bar
        // keeps value 1 and alpha 1.
        state->processDestroyUnitEffect(0.25f, 1.0f);
        EXPECT_FLOAT_EQ(0.25f, shown_bar->m_currentValue);
        EXPECT_FLOAT_EQ(0.25f, shown_bar->getAlpha());
        EXPECT_FLOAT_EQ(start.y + 60.0f * 0.75f, shown_bar->getPosition().y);
        EXPECT_FLOAT_EQ(1.0f, hidden_bar->m_currentValue);
        EXPECT_FLOAT_EQ(1.0f, hidden_bar->getAlpha());

        // updateProgressPics sets the current and max values of the shown picture directly.
        state->updateProgressPics(0.5f, 2.0f);
        EXPECT_FLOAT_EQ(0.5f, shown_bar->m_currentValue);
        EXPECT_FLOAT_EQ(2.0f, shown_bar->m_maxValue);
    }

    // A dimmed player unit takes dimmish_color (0.5 grey), a dimmed unit of another owner takes
    // enemy_color (1 0.4 0.4), and an undimmed one stays white; the tint reaches the state and its
    // shown element alike.
    TEST_F(UnitsViewTest, DimmingTintsThePlayersAndTheOthersUnitsApart)
    {
        const struct
        {
            Bool player, dim;
            Color colour;
        } cases[] = {
            {true, true, Color(0.5f, 0.5f, 0.5f, 1)},
            {false, true, Color(1, 0.4f, 0.4f, 1)},
            {true, false, Color(1, 1, 1, 1)},
        };
        for (const auto& c : cases)
        {
            cUnitPtr unit = make("Hut");
            unit->setPlayer(c.player);
            // Eco level 0 shows element 0, so its colour can be compared too.
            unit->setEcoFeatureLevel(0, true);
            unit->setDimmedFlag(c.dim);
            unit->setState(US_IDLE, true);
            EXPECT_EQ(c.colour, unit->currentState()->getColor());
            EXPECT_EQ(c.colour, unit->currentState()->elements()[0].control->getColor());
        }
    }

    // The chime of the Low state plays on entering the state only while the level runs, meaning
    // unpaused (m_active), in READY or PLAYING.
    TEST_F(UnitsViewTest, AStateSoundPlaysOnlyWhileTheLevelRuns)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        // Setting the first state makes no sound, since the level is still loading.
        EXPECT_TRUE(m_sound_manager->played.empty());
        // Running is being unpaused: the opening of a level whose clock has not started sounds too.
        const struct
        {
            const char* name;
            Int game_state;
            Bool running;
            Bool sounds;
        } cases[] = {
            {"a level being loaded", LOADING, false, false},
            {"the opening of a level before its first action", READY, true, true},
            {"a level in play", PLAYING, true, true},
            {"a paused level", PLAYING, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            m_game->m_game_state = c.game_state;
            m_game->m_active = c.running;
            // Going through build first makes the next idle call a real change of state; Rising
            // has no SoundId, so clearing after it leaves only the idle sound to count.
            unit->setState(US_BUILD, true);
            m_sound_manager->played.clear();
            unit->setState(US_IDLE, true);
            // A second entry within half a second is silent, so a case expects one sound at most.
            unit->setState(US_IDLE, true); // within the half second of silence
            ASSERT_EQ(c.sounds ? 1u : 0u, m_sound_manager->played.size());
            if (c.sounds)
            {
                EXPECT_NE(String::npos, m_sound_manager->played[0].find("chime"));
            }
            // A whole second passes before the next case, so its first idle entry is outside the
            // silence.
            frame(1.0f);
        }
    }

    // While the hut is damaged its current state does not play animations; repairing it plays them
    // again.
    TEST_F(UnitsViewTest, ADamagedUnitsAnimationsStandStillUntilItIsRepaired)
    {
        cUnitPtr hut = make("Hut");
        hut->setState(US_IDLE, true);
        ASSERT_TRUE(hut->currentState());
        // "Low" sets PlayAnimation="true", so the flag is on before the damage.
        EXPECT_TRUE(hut->currentState()->isPlayAnimation());
        hut->setDamaged(true);
        ASSERT_TRUE(hut->currentState());
        EXPECT_FALSE(hut->currentState()->isPlayAnimation());
        hut->setDamaged(false);
        EXPECT_TRUE(hut->currentState()->isPlayAnimation());
    }

    // Each broken look is given to its own type, Bad0 to Bad3, by index. The unit is still shown,
    // the problem is logged, and the log names the file.
    TEST_F(UnitsViewTest, BadLookFilesAreLoggedAndPlayGoesOn)
    {
        const struct
        {
            const char* text;
            const char* logged;
        } cases[] = {
            {"<Look><UpStatesMatrix><R idle=\"A\"", "does not parse"},
            {"<Look/>", "no view state for \"idle\""},
            {"<Look><UpStatesMatrix><R idle=\"A\"/></UpStatesMatrix></Look>", "no view state for \"idle\""},
            {"<Look><UpStatesMatrix><R idle=\"A\"/></UpStatesMatrix><ViewStates><S Name=\"A\"><E type=\"box\"/>"
             "</S></ViewStates></Look>",
             "unknown type \"box\""},
        };
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            const String type = "Bad" + std::to_string(i);
            writeGameFile("Units/" + type + ".xml", cases[i].text);
            cUnitPtr unit = make(type);
            unit->setState(US_IDLE, true);
            EXPECT_TRUE(unit->isOwnVisible()) << cases[i].text;
            EXPECT_FALSE(linesWith(cases[i].logged).empty()) << cases[i].text;
            EXPECT_FALSE(linesWith("Units/" + type + ".xml").empty()) << cases[i].text;
        }
    }

    // Hover sets a flag only on units that take the pointer, and a click plays the look's
    // on_clicked_sound only while the level is PLAYING and active.
    TEST_F(UnitsViewTest, HoverAndClickRules)
    {
        cUnitPtr hut = make("Hut");
        hut->setState(US_IDLE, true);
        hut->hovered();
        EXPECT_TRUE(hut->getHoveredFlag());
        hut->unhovered();
        EXPECT_FALSE(hut->getHoveredFlag());

        // Decor and locked units take no hover; unhovering still clears the flag.
        cUnitPtr tree = make("Tree");
        // Tree is decor and ignores the hover; a locked hut ignores it too, but unhover clears a
        // flag set by hand even while locked.
        tree->hovered();
        EXPECT_FALSE(tree->getHoveredFlag());
        hut->m_lock = 1;
        hut->hovered();
        EXPECT_FALSE(hut->getHoveredFlag());
        hut->setHoveredFlag(true);
        hut->unhovered();
        EXPECT_FALSE(hut->getHoveredFlag());
        hut->m_lock = 0;

        // Nothing while a building is dragged.
        m_game->m_is_dragging = true;
        hut->hovered();
        EXPECT_FALSE(hut->getHoveredFlag());
        m_game->m_is_dragging = false;

        // A click sound only while the level runs, also on a locked unit.
        hut->clicked();
        EXPECT_TRUE(m_sound_manager->played.empty());
        m_game->m_game_state = PLAYING;
        hut->m_lock = 1;
        // PLAYING but not active counts as paused: still silent, whatever the lock.
        hut->clicked();
        EXPECT_TRUE(m_sound_manager->played.empty()) << "a paused level is silent";
        m_game->m_active = true;
        // Active and PLAYING: the locked hut's click plays "click".
        hut->clicked();
        ASSERT_EQ(1u, m_sound_manager->played.size());
        EXPECT_NE(String::npos, m_sound_manager->played[0].find("click"));
    }

    // A unit carries one status icon at a time; showing one replaces the one before, and hiding an
    // icon that is not the current one changes nothing. The bubble and its button are shown
    // exactly while some icon is set.
    TEST_F(UnitsViewTest, OneStatusIconTheLastAskedForWins)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        const struct
        {
            void (*step)(cUnit&);
            Int icon;
        } steps[] = {
            {[](cUnit& u) { u.showDamagedIcon(true); }, STATUS_DAMAGED},
            {[](cUnit& u) { u.showNoPowerIcon(true); }, STATUS_NO_POWER},
            {[](cUnit& u) { u.showDamagedIcon(false); }, STATUS_NO_POWER},  // not shown: no change
            {[](cUnit& u) { u.showNoPowerIcon(false); }, STATUS_NONE},
            {[](cUnit& u) { u.setRentStatusIcon(); }, STATUS_RENT},
            {[](cUnit& u) { u.showNoPowerIcon(true); }, STATUS_NO_POWER},
            {[](cUnit& u) { u.showNoPowerIcon(false); }, STATUS_NONE},      // the rent icon stays gone
            {[](cUnit& u) { u.showNoEcoIcon(true); }, STATUS_NO_ECO},
            {[](cUnit& u) { u.hideStatusIcon(STATUS_DAMAGED); }, STATUS_NO_ECO},
            {[](cUnit& u) { u.hideStatusIcon(STATUS_NONE); }, STATUS_NONE},
        };
        for (size_t i = 0; i < std::size(steps); ++i)
        {
            steps[i].step(*unit);
            EXPECT_EQ(steps[i].icon, unit->getStatusIcon()) << "step " << i;
            ASSERT_TRUE(unit->statusBubble());
            EXPECT_EQ(steps[i].icon != STATUS_NONE, unit->statusBubble()->isOwnVisible()) << "step " << i;
            EXPECT_EQ(steps[i].icon != STATUS_NONE, unit->statusButton()->isOwnVisible()) << "step " << i;
        }
    }

    // A shown icon pops its bubble from zero size at the level's status position and grows to the
    // prototype's 40 x 44 while rising by show_status_offset.
    TEST_F(UnitsViewTest, TheBubblePopsUpOnceAndRisesByTheStatusOffset)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        // Over the roof of its first, low level, not of its tall one.
        const Vector2 start = unit->getPosition() + Vector2(0, -30);
        unit->showDamagedIcon(true);
        EXPECT_EQ(Vector2::ZERO, unit->statusBubble()->getSize());
        EXPECT_EQ(start, unit->statusBubble()->getPosition());
        // Ten frames of 0.05 s, half a second, outlast both show_bubble_time and bubble_move_time
        // (0.2 each), so the pop is done.
        for (int i = 0; i < 10; ++i)
            frame(0.05f);
        EXPECT_EQ(Vector2(40, 44), unit->statusBubble()->getSize());
        EXPECT_EQ(Vector2(40, 44), unit->statusButton()->getSize());
        // The rise is show_status_offset, (0, -10), from the start position.
        EXPECT_EQ(start + Vector2(0, -10), unit->statusBubble()->getPosition());
        // Asking again for the icon already shown does not restart the pop: the bubble keeps its
        // full size.
        unit->showDamagedIcon(true);
        EXPECT_EQ(Vector2(40, 44), unit->statusBubble()->getSize());

        // The next bubble of the tall level, which the look does not name, takes the status offset.
        unit->hideStatusIcon(STATUS_NONE);
        // Level 1 has no entry in level_status_offsets, so its bubble starts at status_offset
        // instead.
        unit->setUpgradeLevel(1, US_IDLE, false);
        unit->showNoPowerIcon(true);
        EXPECT_EQ(unit->getPosition() + unit->getStatusOffset(), unit->statusBubble()->getPosition());

        // Leaving the level takes the bubble with the unit.
        unit->destroy();
        EXPECT_EQ(nullptr, unit->statusBubble());
        EXPECT_EQ(nullptr, unit->statusButton());
        frame(0.05f);
    }

    // The eco and power bars show the feature level plus one against a max of 3 and fade in over
    // feature_show_time, 0.5 s, only while the unit is hovered.
    TEST_F(UnitsViewTest, FeatureBarsShowLevelPlusOneAndFadeInOnlyWhileHovered)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        unit->show();
        ASSERT_TRUE(unit->powerProgress());
        ASSERT_TRUE(unit->ecoProgress());
        EXPECT_FLOAT_EQ(0.0f, unit->powerProgress()->getCurrent());
        // Eco level 0 shows 1 after updateDimmish; the power bar, with no feature, stays at 0.
        unit->setEcoFeatureLevel(0, false);
        unit->updateDimmish();
        EXPECT_FLOAT_EQ(1.0f, unit->ecoProgress()->getCurrent());

        const struct
        {
            Bool hovered;
            Float dt, alpha;
            Bool shown;
        } steps[] = {
            {false, 0.1f, 0.0f, false},
            {true, 0.1f, 0.2f, true},
            {true, 0.2f, 0.6f, true},
            {true, 0.3f, 1.0f, true},   // past 1 in the view, at most 1 in the bar
            {true, 0.1f, 1.0f, true},
            {false, 0.1f, 0.0f, false},
        };
        for (const auto& s : steps)
        {
            unit->setHoveredFlag(s.hovered);
            frame(s.dt);
            // The bar of a feature bought and the bar of none yet (at 0) come and go alike.
            for (cUnitProgress* bar : {unit->ecoProgress(), unit->powerProgress()})
            {
                EXPECT_NEAR(s.alpha, bar->getAlpha(), 1e-4) << s.hovered << " " << s.dt;
                EXPECT_EQ(s.shown, bar->isOwnVisible());
            }
        }
        // With its first feature the power bar shows 1.
        unit->setPowerFeatureLevel(0, false);
        unit->updateDimmish();
        EXPECT_FLOAT_EQ(1.0f, unit->powerProgress()->getCurrent());

        // Dimmed units have dimmed bars; a unit without the feature kinds has none.
        unit->setDimmedFlag(true);
        unit->updateDimmish();
        EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), unit->powerProgress()->getColor());
        cUnitPtr tree = make("Tree");
        tree->updateDimmish();
        EXPECT_EQ(nullptr, tree->powerProgress());
        unit->destroy();
        EXPECT_EQ(nullptr, unit->powerProgress());
        EXPECT_EQ(nullptr, unit->ecoProgress());
    }

    namespace
    {
        // Counts calls to the bars' onHid hook; reset before each frame so each frame's count
        // stands alone.
        int g_bar_hides = 0;
        void countBarHide(cPicture*) { ++g_bar_hides; }
    }

    // Off the pointer the feature bars are hidden when the pointer leaves, not again every frame.
    TEST_F(UnitsViewTest, FeatureBarsAreHiddenOnceWhenThePointerLeaves)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        unit->show();
        ASSERT_TRUE(unit->powerProgress());
        ASSERT_TRUE(unit->ecoProgress());
        // One with a feature bought, one at 0.
        unit->setEcoFeatureLevel(0, false);
        unit->updateDimmish();
        // Both bars get the counting hook; one has a feature bought and one is at 0, so the count
        // of 2 shows that neither is left out.
        unit->powerProgress()->onHid = &countBarHide;
        unit->ecoProgress()->onHid = &countBarHide;
        // A frame before the table lets the start-up settle, so the first table entry sees a
        // steady state.
        frame(0.1f);
        const struct
        {
            Bool hovered;
            int hides;
        } frames[] = {{false, 0}, {false, 0}, {true, 0}, {true, 0}, {false, 2}, {false, 0}, {false, 0}};
        for (const auto& f : frames)
        {
            g_bar_hides = 0;
            unit->setHoveredFlag(f.hovered);
            frame(1.0f / 60.0f);
            EXPECT_EQ(f.hides, g_bar_hides) << f.hovered;
            EXPECT_EQ(f.hovered, unit->ecoProgress()->isOwnVisible());
            EXPECT_EQ(f.hovered, unit->powerProgress()->isOwnVisible());
        }
    }

    // A building with no feature of a kind yet still shows that bar while pointed at, at 0, on the
    // first frame of its underlay (the empty track); with a feature it shows the second.
    TEST_F(UnitsViewTest, AFeatureBarAtZeroShowsTheEmptyTrackOfNoFeatureYet)
    {
        // Both prototypes are reloaded before the hut is made, so the hut's bars are built with
        // the two-frame substrate.
        for (cUnitProgress* prototype : {m_game->m_consumption_progress, m_game->m_eco_supply_progress})
            prototype->loadXML(element("<P ProgressMaxValue='3'><Substrate Size='60 14' AnimColumns='2' "
                                       "FramesCount='2' PlayAnimation='false'/></P>"));
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        unit->show();
        const struct
        {
            Int level;
            Float shows;
            UInt frame;
        } levels[] = {{-1, 0.0f, 0}, {0, 1.0f, 1}, {1, 2.0f, 1}, {-1, 0.0f, 0}};
        for (const auto& l : levels)
        {
            unit->setPowerFeatureLevel(l.level, true);
            unit->setEcoFeatureLevel(l.level, true);
            unit->updateDimmish();
            unit->setHoveredFlag(true);
            frame(1.0f);
            for (cUnitProgress* bar : {unit->powerProgress(), unit->ecoProgress()})
            {
                ASSERT_TRUE(bar);
                EXPECT_FLOAT_EQ(l.shows, bar->getCurrent()) << l.level;
                EXPECT_TRUE(bar->isOwnVisible()) << l.level;
                EXPECT_NEAR(1.0f, bar->getAlpha(), 1e-4) << l.level;
                EXPECT_EQ(l.frame, bar->substrate().getAnimFrame()) << l.level;
            }
            // Unhovering between entries restarts the fade, so each entry checks a full fade-in.
            unit->setHoveredFlag(false);
            frame(0.1f);
        }
    }

    namespace
    {
        // A look of one idle state for the types the hut's look does not cover.
        const char* kPlainLook = R"(<Look status_offset="0 -50"><UpStatesMatrix><R idle="S"/></UpStatesMatrix>
            <ViewStates><S Name="S" Size="40 40"/></ViewStates></Look>)";
        // A Game.xml holding the SaleTag prototype: shown, disabled, 30 x 38 at depth 39.5.
        const char* kGameWithSaleTag = R"(<Game cell_offset_right='1 0' cell_offset_down='0 1'>
            <SaleTag Visible="true" Enable="false" Size="30 38" Deep="39.5"/></Game>)";
    }

    // Only a building the player can buy carries the price tag: not the player's own, not one of
    // another owner that is not for sale, and no lot, road, waste, tree or vehicle.
    TEST_F(UnitsViewTest, ABuildingForSaleCarriesAPriceTagAndNothingElseDoes)
    {
        writeGameFile("Game.xml", kGameWithSaleTag);
        forgetDocument("Game.xml");
        // Every type the cases make, besides Hut, gets the plain look, so each unit has a state to
        // sit on.
        for (const char* type : {"Mall", "Mill", "Dump", "Tree", "RoadCell", "Bare"})
            writeGameFile(std::string("Units/") + type + ".xml", kPlainLook);
        const struct
        {
            const char* type;
            Bool player;
            eSellState sell;
            Bool tag;
        } cases[] = {
            {"Hut", false, FOR_SELL, true},       {"Bare", false, FOR_SELL, true},
            {"Mall", false, FOR_SELL, true},      {"Mill", false, FOR_SELL, true},
            {"Hut", true, NOT_FOR_SELL, false},   {"Hut", false, NOT_FOR_SELL, false},
            {"Dump", false, FOR_SELL, false},     {"Tree", false, FOR_SELL, false},
            {"RoadCell", false, FOR_SELL, false},
        };
        for (const auto& c : cases)
        {
            cUnitPtr unit = make(c.type);
            unit->setPlayer(c.player);
            unit->setSellState(c.sell);
            unit->setState(US_IDLE, true);
            // The test reads the tag only after a frame has run.
            frame(0.1f);
            EXPECT_EQ(c.tag, unit->saleTag() && unit->saleTag()->isOwnVisible()) << c.type << " " << c.player;
            // destroy releases the tag, whether or not one was shown.
            unit->destroy();
            EXPECT_EQ(nullptr, unit->saleTag()) << c.type;
        }
    }

    // The tag stands over the roof, sways, fades with its building, gives way to a status bubble and
    // goes when the building is bought.
    TEST_F(UnitsViewTest, ThePriceTagFollowsItsBuildingUntilItIsBought)
    {
        writeGameFile("Game.xml", kGameWithSaleTag);
        forgetDocument("Game.xml");
        cUnitPtr hut = make("Hut");
        hut->setPlayer(false);
        hut->setSellState(FOR_SELL);
        hut->setState(US_IDLE, true);
        frame(0.1f);
        cPicture* tag = hut->saleTag();
        ASSERT_TRUE(tag);
        EXPECT_TRUE(tag->isOwnVisible());
        // It hangs over the roof and sways a little either way, back and forth.
        Float least = 0.0f, most = 0.0f;
        // Over 3 s in steps of 0.1, the tag stays within 3 units of the unit's position plus its
        // status offset while its angle is sampled.
        for (int i = 0; i < 30; ++i)
        {
            frame(0.1f);
            least = std::min(least, tag->getAngle());
            most = std::max(most, tag->getAngle());
            EXPECT_LT(tag->getPosition().distance(hut->getPosition() + hut->statusOffset()), 3.0f);
        }
        // Both sides of the sway exceed 0.05 radians but together stay under 0.5, a sway and not a
        // spin.
        EXPECT_LT(0.05f, most);
        EXPECT_GT(-0.05f, least);
        EXPECT_GT(0.5f, most - least) << "a sway, not a spin";

        // After a frame, the tag's alpha follows the alpha given to the unit's children.
        hut->setAlphaChilds(0.4f);
        frame(0.01f);
        EXPECT_NEAR(0.4f, tag->getAlpha(), 1e-4);
        hut->setAlphaChilds(1.0f);

        // A status bubble hides the tag, and the tag is shown again once the icon is gone.
        hut->showNoPowerIcon(true);
        frame(0.01f);
        EXPECT_FALSE(tag->isOwnVisible());
        hut->showNoPowerIcon(false);
        frame(0.01f);
        EXPECT_TRUE(tag->isOwnVisible());

        // Bought: once the unit is the player's and no longer for sale, the tag is hidden after a
        // frame.
        hut->setPlayer(true);
        hut->setSellState(NOT_FOR_SELL);
        frame(0.01f);
        EXPECT_FALSE(tag->isOwnVisible());
    }

    // A "Game.xml" without the tag's prototype is said once for the level, and buildings for sale
    // go without one.
    TEST_F(UnitsViewTest, ALevelWithoutAPriceTagSaysSoOnceAndShowsTheTintAlone)
    {
        // Three huts for sale on a level whose Game.xml has no SaleTag: none gets a tag, each
        // keeps enemy_color, and the lack is logged once, naming Game.xml.
        for (int i = 0; i < 3; ++i)
        {
            cUnitPtr hut = make("Hut");
            hut->setPlayer(false);
            hut->setSellState(FOR_SELL);
            hut->setState(US_IDLE, true);
            frame(0.1f);
            frame(0.1f);
            EXPECT_EQ(nullptr, hut->saleTag());
            EXPECT_EQ(Color(1, 0.4f, 0.4f, 1), hut->currentState()->getColor());
        }
        const std::vector<std::string> said = linesWith("no \"SaleTag\"");
        ASSERT_EQ(1u, said.size());
        EXPECT_NE(std::string::npos, said[0].find("Game.xml"));
    }

    TEST_F(UnitsViewTest, HoveringFadesIdleNeighboursAfterTheBufferTimeAndUnhoveringRestoresThem)
    {
        cUnitPtr back = make("Hut");
        back->setState(US_IDLE, true);
        cUnitPtr front = make("Hut");
        front->setState(US_IDLE, true);
        cUnitPtr busy = make("Hut");
        busy->setState(US_BUILD, true);
        cUnitPtr far = make("Hut");
        far->setState(US_IDLE, true);
        // far is placed three cells beyond back's bottom-right corner on both axes.
        far->setTopLeftCell(back->getBottomRightCell() + Vector2(3, 3));
        for (const cUnitPtr& u : {front, busy, far})
            back->addEdge(u);
        back->updateNeighbours();
        // The hut sets no Height, so only front and busy, which share its cells, count as
        // neighbours; far, beyond the corner, does not.
        EXPECT_EQ(2u, back->neighbours().size()); // Height 0 0: only units not beyond its corner

        back->hovered();
        const struct
        {
            Float dt, alpha;
        } timeline[] = {{0.1f, 1.0f}, {0.1f, 0.9f}, {0.25f, 0.65f}, {0.25f, 0.5f}, {0.5f, 0.5f}};
        for (const auto& step : timeline)
        {
            frame(step.dt);
            EXPECT_NEAR(step.alpha, front->currentState()->getAlpha(), 1e-4) << step.dt;
            // busy is a neighbour but in its build state, so only idle neighbours fade.
            EXPECT_FLOAT_EQ(1.0f, busy->currentState()->getAlpha());
        }
        // Unhovering puts the neighbour back to full alpha at once, without a frame.
        back->unhovered();
        EXPECT_FLOAT_EQ(1.0f, front->currentState()->getAlpha());

        // A decor unit never fades; a new unit appears over "waste_show_time".
        cUnitPtr tree = make("Tree");
        // Fading a decor unit does nothing, and startAlphaEffect fades a unit in from 0 over
        // waste_show_time, 0.4 s: 0.2 s gives 0.5, and 0.3 s more stops at 1.
        tree->startFadeEffect();
        front->startAlphaEffect();
        EXPECT_FLOAT_EQ(0.0f, front->currentState()->getAlpha());
        frame(0.2f);
        EXPECT_NEAR(0.5f, front->currentState()->getAlpha(), 1e-4);
        frame(0.3f);
        EXPECT_FLOAT_EQ(1.0f, front->currentState()->getAlpha());
    }

    // A type taller along Y than any type is along X covers the units up to its height behind it
    // along Y, and none farther.
    TEST_F(UnitsViewTest, ATypeTallerAlongYThanAnyAlongXCoversThatFarBehindIt)
    {
        // Each spire stands one cell to the right of back's corner and 1, 3 or 4 cells down along
        // Y; with a Height of 1 3 it counts as covering up to 3 cells along Y and not 4.
        cUnitPtr back = make("Hut");
        back->setState(US_IDLE, true);
        const struct
        {
            Float cells_on;
            Bool covers;
        } cases[] = {{1, true}, {3, true}, {4, false}};
        std::vector<cUnitPtr> spires;
        for (const auto& c : cases)
        {
            cUnitPtr spire = make("Spire");
            spire->setState(US_IDLE, true);
            spire->setTopLeftCell(back->getBottomRightCell() + Vector2(1, c.cells_on));
            spire->setBottomRightCell(spire->getTopLeftCell());
            back->addEdge(spire);
            spires.push_back(spire);
        }
        back->updateNeighbours();
        for (size_t i = 0; i < spires.size(); ++i)
        {
            Bool listed = false;
            // neighbours holds weak pointers, so each is locked before comparing it with the
            // spire.
            for (const cUnitWeakPtr& weak : back->neighbours())
                listed = listed || weak.lock() == spires[i];
            EXPECT_EQ(cases[i].covers, listed) << "a spire " << cases[i].cells_on << " cells on along Y";
        }
    }

    // The power-off flicker runs for power_off_time, 1 s, in ticks of power_off_dt, 0.25 s; for
    // each random seed the unit is undimmed when it starts and after the first tick, and dimmed
    // with dimmish_color at the end.
    TEST_F(UnitsViewTest, ThePowerOffFlickerNeverDimsTheFirstTickAndEndsDimmed)
    {
        for (UInt seed : {1u, 7u, 42u})
        {
            // Three seeds, so the first-tick rule is checked for more than one random flicker.
            seedRandom(seed);
            cUnitPtr unit = make("Hut");
            unit->setState(US_IDLE, true);
            unit->startPowerOffEffect();
            EXPECT_FALSE(unit->getDimmedFlag());
            frame(0.25f);
            EXPECT_FALSE(unit->getDimmedFlag()) << seed;
            // Four more ticks bring the total to 1.25 s, past power_off_time, so the time left is
            // at or below zero.
            for (int i = 0; i < 4; ++i)
                frame(0.25f);
            EXPECT_TRUE(unit->getDimmedFlag()) << seed;
            EXPECT_LE(unit->getPowerOffLeft(), 0.0f);
            EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), unit->currentState()->getColor());
        }
    }

    // The rent picture flies to fly_rent_dst_pos, (100, 0), over rent_fly_time, 1 s: x moves at a
    // steady speed and y starts from rest.
    TEST_F(UnitsViewTest, TheRentPictureFliesToTheCounter)
    {
        const struct
        {
            Vector2 from;
            Vector2 half_way;
        } flights[] = {
            {{0, 80}, {50, 60}},   // across and up, from rest
            {{100, 80}, {100, 60}}, // straight up
            {{0, 0}, {50, 0}},     // straight across at constant speed
        };
        for (const auto& f : flights)
        {
            cUnitPtr unit = make("Hut");
            unit->setState(US_IDLE, true);
            unit->startFlyRentEffect(f.from);
            ASSERT_TRUE(unit->flyingRent());
            EXPECT_TRUE(unit->flyingRent()->isOwnVisible());
            frame(0.5f);
            EXPECT_NEAR(f.half_way.x, unit->flyingRent()->getPosition().x, 1e-3) << f.from.x << " " << f.from.y;
            EXPECT_NEAR(f.half_way.y, unit->flyingRent()->getPosition().y, 1e-3);
            // The full second plus one frame ends the flight and hides the picture; destroy then
            // releases it.
            frame(0.5f);
            frame(0.1f);
            EXPECT_FALSE(unit->isRentFlying());
            EXPECT_FALSE(unit->flyingRent()->isOwnVisible());
            unit->destroy();
            EXPECT_EQ(nullptr, unit->flyingRent());
        }
        // A flight that starts at the counter ends on its first frame.
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        unit->startFlyRentEffect(Vector2(100, 0));
        frame(0.01f);
        EXPECT_FALSE(unit->isRentFlying());
    }

    // A unit still held when its level ends is freed later, through the deferred list, when the
    // next level may have begun: its bubble, flying rent and feature bars went with their level, and
    // freeing it takes nothing of the next one. A view freed while its own level runs takes its
    // pieces with it.
    TEST_F(UnitsViewTest, AViewFreedAfterItsLevelLeavesTheNextLevelWhole)
    {
        // The first unit gets a bubble, a flying rent and feature bars, all on the first level.
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        unit->showDamagedIcon(true);
        unit->startFlyRentEffect(Vector2(0, 80));
        ASSERT_TRUE(unit->statusBubble() && unit->flyingRent() && unit->powerProgress());
        frame(0.05f);

        // The first level is dropped and a new bare one made while the unit is still held.
        m_game.reset();
        m_game.reset(bareLevel());
        cUnitPtr next = make("Hut");
        next->setState(US_IDLE, true);
        next->showDamagedIcon(true);
        next->startFlyRentEffect(Vector2(0, 80));
        // Children of the new level, counted after its own unit has made its pieces.
        const size_t pieces = m_game->getChildren().size();
        unit.reset();
        // Freeing the old unit through the scavenger removes none of the new level's children, and
        // the new unit's bubble stays shown.
        cScavenger::freeAll();
        EXPECT_EQ(pieces, m_game->getChildren().size());
        EXPECT_TRUE(next->statusBubble()->isOwnVisible());
        frame(0.05f);

        // Freeing a unit whose level still runs takes its pieces out of that level's children.
        next.reset();
        cScavenger::freeAll();
        EXPECT_LT(m_game->getChildren().size(), pieces);
    }

    // A sprite effect stands units_pyro_deep_offset, 0.5, in front of the unit's depth even before
    // any view state is shown: 3 gives 3.5, and after a move to 5 a new effect gets 5.5.
    TEST_F(UnitsViewTest, SpriteEffectsStandInFrontOfTheUnitAlsoWithoutAShownState)
    {
        cSpriteAnimEffect proto(m_game.get());
        cUnitPtr unit = make("Hut");
        unit->setDeep(3.0f);
        cSpriteAnimEffect* effect = unit->startSpriteEffect(&proto);
        ASSERT_TRUE(effect);
        EXPECT_FLOAT_EQ(3.5f, effect->getDeep());
        unit->setState(US_IDLE, true);
        unit->setDeep(5.0f);
        EXPECT_FLOAT_EQ(5.0f, unit->currentState()->getDeep());
        EXPECT_FLOAT_EQ(5.5f, unit->startSpriteEffect(&proto)->getDeep());
        // The effect is placed at the unit's position.
        EXPECT_EQ(unit->getPosition(), effect->getPosition());
        // No pyro effect is made from a null prototype.
        EXPECT_EQ(nullptr, unit->startPyroEffect(nullptr));
    }

    // The dump's side-effect area reaches eco_effect_distance, 2, cells around its cell, and a
    // unit is inside when its cells share at least one cell with the area, corners included.
    TEST_F(UnitsViewTest, TheSideEffectAreaSharesAtLeastOneCell)
    {
        cUnitPtr source = make("Dump"); // area: cells 98..102 along x, 48..52 along y
        cUnitPtr house = make("Home");
        const struct
        {
            Vector2 top_left, bottom_right;
            Bool inside;
        } cases[] = {
            {{102, 52}, {103, 53}, true},  // the area's corner cell
            {{103, 48}, {104, 49}, false}, // right next to it
            {{90, 40}, {98, 48}, true},
            {{90, 40}, {97, 60}, false},
        };
        for (const auto& c : cases)
        {
            house->setTopLeftCell(c.top_left);
            house->setBottomRightCell(c.bottom_right);
            EXPECT_EQ(c.inside, source->inSideEffectArea(house)) << c.top_left.x << " " << c.top_left.y;
        }
    }

    TEST_F(UnitsViewTest, HoveringASourceShowsItsSideEffectsOnTheIdleHousesAround)
    {
        // Home gets a look with one shown element, so the house has a state whose colour can be
        // read.
        writeGameFile("Units/Home.xml", R"(<Look><UpStatesMatrix><R idle="Idle"/></UpStatesMatrix>
            <ViewStates><S Name="Idle" Size="40 40"><E Size="8 8"/></S></ViewStates></Look>)");
        // Each house is pushed into the level's unit list, where the hovered source looks for the
        // houses around it.
        auto house = [this](Bool locked, Vector2 cell) {
            cUnitPtr unit = make("Home");
            unit->setState(US_IDLE, true);
            unit->m_lock = locked ? 1 : 0;
            unit->setTopLeftCell(cell);
            unit->setBottomRightCell(cell);
            m_game->m_units.push_back(unit);
            return unit;
        };
        // near is inside the dump's area; locked is inside but locked; far, at x 110, is outside.
        cUnitPtr near = house(false, Vector2(101, 50));
        cUnitPtr locked = house(true, Vector2(99, 50));
        cUnitPtr far = house(false, Vector2(110, 50));
        cUnitPtr dump = make("Dump");
        dump->setState(US_IDLE, true);

        dump->hovered();
        ASSERT_TRUE(near->ecoRentText());
        // The expected text is the house's rent scaled by the dump's EcoSideEffect, -0.2, and
        // rounded by roundPrice; it must come out negative.
        const Int amount = roundPrice(static_cast<Float>(near->rentValue(false)) * -0.2f);
        ASSERT_LT(amount, 0);
        EXPECT_EQ(std::to_string(amount), near->ecoRentText()->getText().asUTF8());
        // The text is shown disabled, and the house takes red_unit_color for a loss; locked and
        // far houses get no text.
        EXPECT_FALSE(near->ecoRentText()->isOwnEnabled());
        EXPECT_EQ(Color(1, 0.5f, 0.5f, 1), near->currentState()->getColor());
        EXPECT_EQ(nullptr, locked->ecoRentText());
        EXPECT_EQ(nullptr, far->ecoRentText());
        frame(0.2f);
        // It fades in over eco_rent_show_time, 0.4 s, so after 0.2 s its alpha is 0.5.
        EXPECT_NEAR(0.5f, near->ecoRentText()->getAlpha(), 1e-4);
        // Unhovering removes the text and puts the house colour back to white.
        dump->unhovered();
        EXPECT_EQ(nullptr, near->ecoRentText());
        EXPECT_EQ(Color(1, 1, 1, 1), near->currentState()->getColor());

        // The player's working shop raises the people of the player's houses, rounded to nearest.
        cUnitPtr mall = make("Mall");
        mall->setState(US_IDLE, true);
        near->setPlayer(true);
        far->setPlayer(true);
        mall->hovered();
        ASSERT_TRUE(near->pplSideText());
        // Rounded to nearest by adding 0.5 before truncation: a value of 10 would give 10 * 0.25 +
        // 0.5 = 3.
        const Int people = static_cast<Int>(static_cast<Float>(near->pplValue(false)) * 0.25f + 0.5f);
        ASSERT_GT(people, 0);
        EXPECT_EQ("+" + std::to_string(people), near->pplSideText()->getText().asUTF8());
        // A gain tints the house green_unit_color; far is outside the mall's area and gets no
        // text.
        EXPECT_EQ(Color(0.6f, 1, 0.6f, 1), near->currentState()->getColor());
        EXPECT_EQ(nullptr, far->pplSideText());
        frame(0.1f);
        // It fades in over eco_rent_show_time too: 0.1 s gives 0.25.
        EXPECT_NEAR(0.25f, near->pplSideText()->getAlpha(), 1e-4);
        mall->unhovered();
        EXPECT_EQ(nullptr, near->pplSideText());
    }

    // A special unit below its last level carries an upgrade bar whose steps are one per remaining
    // level; Mill has four levels, so three steps of a third.
    TEST_F(UnitsViewTest, ASpecialUnitBelowItsLastLevelHasAnUpgradeBarAThirdAStep)
    {
        // Loaded at each level: a bar below the last, standing where the next step starts.
        for (Int level = 0; level < 4; ++level)
        {
            cUnitPtr mill = make("Mill", level);
            // Levels 0 to 2 carry the bar and level 3, the last, does not; a house type never has
            // one.
            EXPECT_EQ(level < 3, mill->specProgress() != nullptr) << level;
        }
        EXPECT_EQ(nullptr, make("Hut")->specProgress());

        cUnitPtr mill = make("Mill");
        cSpecialProgress* bar = mill->specProgress();
        ASSERT_TRUE(bar);
        // The bar stands at the unit's progress offset, with its button shown and the busy icon
        // hidden.
        EXPECT_EQ(mill->getPosition() + mill->getProgressOffset(), bar->getPosition());
        EXPECT_TRUE(bar->button()->isOwnVisible());
        EXPECT_FALSE(bar->icon()->isOwnVisible());
        const struct
        {
            Float value, start, position;
        } moves[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 1.0f / 3.0f, 0.5f}, {1.0f, 1.0f / 3.0f, 2.0f / 3.0f}};
        for (const auto& m : moves)
        {
            bar->setProgressValue(m.value, m.start);
            EXPECT_NEAR(m.position, bar->getAnimPosition(), 1e-5) << m.value << " " << m.start;
        }

        // A click starts the upgrade of the bar's unit and puts the busy icon in the button's place.
        static cUnit* upgraded = nullptr;
        cSpecialProgress::s_upgrade_unit = [](const cUnitPtr& unit) { upgraded = unit.get(); };
        cSpecialProgress::onClick_s(bar->button());
        // The hook is cleared at once so no later test calls a lambda from this one.
        cSpecialProgress::s_upgrade_unit = nullptr;
        EXPECT_EQ(mill.get(), upgraded);
        EXPECT_FALSE(bar->button()->isOwnVisible());
        EXPECT_TRUE(bar->icon()->isOwnVisible());

        // restart places the bar at the end of the step begun at the given start: from 1/3 it
        // stands at 2/3 and shows its button again.
        bar->restart(1.0f / 3.0f);
        EXPECT_NEAR(2.0f / 3.0f, bar->getAnimPosition(), 1e-5);
        EXPECT_TRUE(bar->button()->isOwnVisible());
        EXPECT_FALSE(bar->icon()->isOwnVisible());
        // Restarting the last step removes the bar from the unit and hands it to the scavenger
        // instead of freeing it at once.
        bar->restart(2.0f / 3.0f); // the last step: the bar goes
        EXPECT_EQ(nullptr, mill->specProgress());
        EXPECT_TRUE(cScavenger::isInGarbage(bar));
        frame(0.01f);
    }

    // The upgrade button's hover asks for the price tip of the next level under the button's name, at
    // the button, with nothing gained; leaving it ends the tool-button tip.
    TEST_F(UnitsViewTest, TheUpgradeButtonsTipPricesTheNextLevel)
    {
        // Records the tooltip calls the upgrade button makes in place of the level's tooltip
        // interface.
        struct PriceTips : iLevelTooltips
        {
            std::vector<std::string> calls;
            cGameResources paid, gained;
            Vector2 at;
            void showInOutResTip(const UTFString& name, const cGameResources& in, const cGameResources& out,
                                 const Vector2& pos) override
            {
                calls.push_back("price " + name.asUTF8());
                paid = in;
                gained = out;
                at = pos;
            }
            void toolBtnUnhovered() override { calls.push_back("unhovered"); }
        } tips;
        // The tooltip object is swapped in for the button's hover calls and set back to null at
        // the end.
        m_game->setInterfaces({m_game->m_level_ui, &tips, nullptr, nullptr, nullptr, nullptr, nullptr});
        // At level 1 the next level costs 200 Money, so the tip must carry exactly that as the
        // price.
        cUnitPtr mill = make("Mill", 1);
        cSpecialProgress* bar = mill->specProgress();
        ASSERT_TRUE(bar);
        cUIButton* btn = bar->button();
        btn->getLabel()->setText(UTFString("Next level"));
        ASSERT_TRUE(btn->getOnHover());
        // Hover and unhover are called directly through the button's handlers, with no pointer
        // movement.
        btn->getOnHover()(btn);
        btn->getOnUnhover()(btn);
        EXPECT_EQ((std::vector<std::string>{"price Next level", "unhovered"}), tips.calls);
        EXPECT_EQ(200, tips.paid.getItemValue(RESOURCE_MONEY));
        // The tip shows nothing gained, and is placed at the button's position.
        EXPECT_TRUE(tips.gained.items().empty());
        EXPECT_EQ(btn->getPosition(), tips.at);
        m_game->setInterfaces({m_game->m_level_ui, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    }

    TEST_F(UnitsViewTest, TheUpgradeBarTakesOneStepPerUpgradeLevelAndGoesAtTheLastWhateverTheLadder)
    {
        // For ladders of 2 to 6 levels the step is 1 / (levels - 1): Ladder4 has steps of a third,
        // Ladder5 of a quarter.
        for (Int levels = 2; levels <= 6; ++levels)
        {
            const String type = "Ladder" + std::to_string(levels);
            const Float step = 1.0f / static_cast<Float>(levels - 1);
            // Only the last level has no bar, whatever the length of the ladder.
            for (Int level = 0; level < levels; ++level)
                EXPECT_EQ(level < levels - 1, make(type, level)->specProgress() != nullptr) << type << " " << level;

            // Upgrade after upgrade: the bar stands at the start of the next step, the button prices
            // the next level, and the bar goes when the unit reaches its last level.
            cUnitPtr unit = make(type);
            cSpecialProgress* bar = unit->specProgress();
            ASSERT_TRUE(bar) << type;
            EXPECT_FLOAT_EQ(step, bar->part()) << type;
            for (Int level = 0; level + 1 < levels; ++level)
            {
                ASSERT_TRUE(bar->nextUpgrade()) << type << " " << level;
                // The next upgrade's price rises by 100 per level, as the ladder types define.
                EXPECT_EQ(100 * (level + 1), bar->nextUpgrade()->ResUp.getItemValue(RESOURCE_MONEY));
                // A full step from level * step ends at (level + 1) * step, where the next step
                // starts.
                bar->setProgressValue(1.0f, level * step);
                EXPECT_NEAR((level + 1) * step, bar->getAnimPosition(), 1e-5) << type << " " << level;
                bar->restart(level * step);
                // After the upgrade the unit keeps the same bar at the start of its next step;
                // only reaching the last level removes it.
                unit->setUpgradeLevel(level + 1, US_IDLE, false);
                if (level + 2 < levels)
                {
                    ASSERT_EQ(bar, unit->specProgress()) << type << " keeps its bar at " << level + 1;
                    EXPECT_NEAR((level + 1) * step, bar->getAnimPosition(), 1e-5);
                    EXPECT_TRUE(bar->button()->isOwnVisible());
                }
                else
                    EXPECT_EQ(nullptr, unit->specProgress()) << type << " is at its last level";
            }
            // A frame per ladder lets the bars dropped at the last level be handled while the test
            // runs.
            frame(0.01f);
        }
    }

    // The upgrade button is active exactly while the level's Money pays for the next level: Mill
    // at level 0 needs 100 and at level 2 needs 300.
    TEST_F(UnitsViewTest, TheUpgradeButtonIsActiveWhileTheStockPaysTheNextLevel)
    {
        cUnitPtr low = make("Mill", 0);
        cUnitPtr high = make("Mill", 2);
        m_game->m_units.push_back(low);
        m_game->m_units.push_back(high);
        const struct
        {
            Int money;
            Bool low_active, high_active;
        } cases[] = {{99, false, false}, {100, true, false}, {299, true, false}, {300, true, true}};
        for (const auto& c : cases)
        {
            cGameResources stock;
            // Adding the difference sets the stock to exactly the case's amount, whatever it held
            // before.
            stock.addItem(RESOURCE_MONEY, c.money - m_game->m_resources.getItemValue(RESOURCE_MONEY));
            // Adding to the resources is what updates the units' buttons; both mills are in
            // m_units so they are reached.
            m_game->m_resources += stock; // the level passes the change to every unit
            EXPECT_EQ(c.low_active, low->specProgress()->button()->isActive()) << c.money;
            EXPECT_EQ(c.high_active, high->specProgress()->button()->isActive()) << c.money;
        }
    }

    // A click opens the tool panel only for a free, unlocked unit in a READY or PLAYING level;
    // loading, goals done, a locked unit and the special Mill leave it closed.
    TEST_F(UnitsViewTest, AClickOpensTheToolPanelOnlyOnAFreeUnitOfAReadyOrRunningLevel)
    {
        cToolPanel* panel = m_game->m_tool_panel;
        ASSERT_TRUE(panel);
        const struct
        {
            const char* type;
            Int game_state;
            Bool locked;
            Bool opens;
        } cases[] = {
            {"Hut", READY, false, true},   {"Hut", PLAYING, false, true}, {"Hut", LOADING, false, false},
            {"Hut", GOALS_DONE, false, false}, {"Hut", PLAYING, true, false}, {"Mill", PLAYING, false, false},
        };
        for (const auto& c : cases)
        {
            // Each case starts from a stopped panel, so one case's open panel cannot pass the
            // next.
            panel->stop();
            m_game->m_game_state = c.game_state;
            cUnitPtr unit = make(c.type);
            unit->setState(US_IDLE, true);
            unit->m_lock = c.locked ? 1 : 0;
            unit->clicked();
            EXPECT_EQ(c.opens ? unit : cUnitPtr(), panel->currentUnit()) << c.type << " " << c.game_state;
            EXPECT_EQ(c.opens, panel->isOwnVisible()) << c.type << " " << c.game_state;
        }

        // Closing undoes the unit's hover; a unit that is gone leaves the panel on nothing.
        m_game->m_game_state = PLAYING;
        cUnitPtr hut = make("Hut");
        hut->setState(US_IDLE, true);
        hut->hovered();
        hut->clicked();
        // Stopping the panel also clears the hover of the unit it showed.
        panel->stop();
        EXPECT_FALSE(hut->getHoveredFlag());
        EXPECT_EQ(cUnitPtr(), panel->currentUnit());
        hut->clicked();
        // Once the unit is gone, the next frame leaves the panel with no unit.
        hut.reset();
        frame(0.01f);
        EXPECT_EQ(cUnitPtr(), panel->currentUnit());
        panel->stop();

        // While the tutorial allows other units only, nothing opens; a click during tip 11 closes it.
        cUnitPtr allowed = make("Hut");
        cUnitPtr other = make("Hut");
        // With a tutorial allow list in force, a unit not on it opens nothing.
        addTutorAllowedUnit(allowed);
        other->clicked();
        EXPECT_EQ(cUnitPtr(), panel->currentUnit());
        // The tutorial writes its files through the fixture, and level 3 is set so tip 11 can be
        // shown.
        TestTutorial tutorial([&](const std::string& name, const std::string& text) { writeGameFile(name, text); });
        m_game->m_level_num = 3;
        ASSERT_TRUE(tutorial->checkAndShow(11, TIP_TYPE_ACTION, false, nullptr));
        allowed->clicked();
        EXPECT_EQ(allowed, panel->currentUnit());
        // Clicking during tip 11 finishes the tip and lifts its allow list, so the other hut
        // counts as allowed again.
        EXPECT_TRUE(tutorial->isDone(11));
        EXPECT_TRUE(isTutorAllowedUnit(other)) << "the tip's restriction went with it";
        // A panel tip on screen keeps the panel open.
        ASSERT_TRUE(tutorial->checkAndShow(12, TIP_TYPE_ACTION, false, nullptr));
        // While tip 12 is on screen, stopping the panel leaves it on its unit; stopping works
        // again once the tip is gone.
        panel->stop();
        EXPECT_EQ(allowed, panel->currentUnit());
        tutorial->stopCurrentTip();
        panel->stop();
    }

    TEST_F(UnitsViewTest, LeavingARoadCellHidesTheCellPositionText)
    {
        // The cell position text is made and shown by hand; only leaving a road cell hides it, and
        // leaving a hut does not.
        m_game->m_cheat_cell_pos = new cTextLine(m_game.get());
        m_game->m_cheat_cell_pos->show();
        make("Hut")->unhovered();
        EXPECT_TRUE(m_game->m_cheat_cell_pos->isOwnVisible());
        make("RoadCell")->unhovered();
        EXPECT_FALSE(m_game->m_cheat_cell_pos->isOwnVisible());
    }

    // makeTopoSort gives each unit the neighbours drawn in front of it and deeper depths to those
    // in front, so hovering the back block fades the front one.
    TEST_F(UnitsViewTest, TheLevelsDrawOrderGivesEachUnitTheNeighboursThatCoverIt)
    {
        // Two blocks one cell apart on the diagonal, and one far off.
        writeGameFile("Units/Block.xml", R"(<Look><UpStatesMatrix><R idle="Idle"/></UpStatesMatrix>
            <ViewStates><S Name="Idle" Size="40 40"/></ViewStates></Look>)");
        // Depths grow by 1 per place in the order.
        m_game->m_units_deep_growth = 1.0f;
        const Vector2 cells[] = {{10, 10}, {11, 11}, {20, 20}};
        std::vector<cUnitPtr> blocks;
        for (const Vector2& cell : cells)
        {
            cUnitPtr block = make("Block");
            block->setTopLeftCell(cell);
            block->setBottomRightCell(cell);
            block->setState(US_IDLE, true);
            m_game->m_units.push_back(block);
            blocks.push_back(block);
        }
        m_game->makeTopoSort();
        // Only the diagonal neighbour, one cell down and right, covers block 0; the block at 20,20
        // lies beyond a Block's Height of 1 1.
        ASSERT_EQ(1u, blocks[0]->neighbours().size());
        EXPECT_EQ(blocks[1], blocks[0]->neighbours()[0].lock());
        EXPECT_TRUE(blocks[1]->neighbours().empty());
        EXPECT_LT(blocks[0]->getDeep(), blocks[1]->getDeep());

        // So hovering the back block fades the front one on a real level.
        blocks[0]->hovered();
        // 0.9 s in all passes the 0.2 s buffer and the 0.5 s fade, so the front block sits at
        // fade_alpha 0.5.
        frame(0.3f);
        frame(0.6f);
        EXPECT_FLOAT_EQ(0.5f, blocks[1]->currentState()->getAlpha());
        blocks[0]->unhovered();
        EXPECT_FLOAT_EQ(1.0f, blocks[1]->currentState()->getAlpha());
    }

    // Taking units down leaves the others' order standing: no unit is given a new depth, none is
    // sorted again, and the draw order lets the units go.
    TEST_F(UnitsViewTest, TakingUnitsDownKeepsTheDrawOrderOfTheRest)
    {
        for (int i = 0; i < 20; ++i)
        {
            cUnitPtr unit = make("Bare");
            unit->setTopLeftCell(Vector2(static_cast<Float>(i), 0));
            unit->setBottomRightCell(Vector2(static_cast<Float>(i), 0));
            unit->setState(US_IDLE, true);
            m_game->m_units.push_back(unit);
        }
        m_game->m_units_deep_growth = 1.0f;
        m_game->makeTopoSort();
        const Int before = m_game->m_draw_orders_made;
        std::vector<Float> deeps;
        for (const cUnitPtr& unit : m_game->m_units)
            deeps.push_back(unit->getDeep());
        const std::weak_ptr<cUnit> first = m_game->m_units.front();
        m_game->m_units.front()->destroy();
        // Destroying a unit makes no new draw order, and the order then holds 19 units.
        EXPECT_EQ(before, m_game->m_draw_orders_made);
        EXPECT_EQ(19u, m_game->drawOrderUnits().size());
        // m_units lost its front unit, so the survivors are compared with the depths from index 1
        // on.
        size_t k = 1;
        for (const cUnitPtr& unit : m_game->m_units)
            EXPECT_EQ(deeps[k++], unit->getDeep());
        // Once the scavenger frees the destroyed unit, no owner is left, so the draw order keeps
        // no strong pointer to it.
        cScavenger::freeAll();
        EXPECT_TRUE(first.expired()) << "the draw order holds no unit that left";
        // destroyUnits empties the units and the draw order without making a new order.
        m_game->destroyUnits();
        EXPECT_TRUE(m_game->m_units.empty());
        EXPECT_TRUE(m_game->drawOrderUnits().empty());
        EXPECT_EQ(before, m_game->m_draw_orders_made);
    }

    // A unit built or dropped as waste on a level of many units takes its place in the standing
    // draw order; the order then holds as a whole one made afresh would, and hovering finds the same
    // neighbours to fade. Only a unit that finds no room, or stands on another's cell, has the
    // order made again.
    TEST_F(UnitsViewTest, UnitsBuiltAndTakenDownKeepTheDrawOrderWhole)
    {
        m_game->m_initial_unit_deep = 10.0f;
        m_game->m_units_deep_growth = 1.0f;
        // Each unit is a Block covering w by h cells from x, y, pushed into the level's unit list.
        auto place = [&](Float x, Float y, Float w, Float h) {
            cUnitPtr unit = make("Block");
            unit->setCellPos(Vector2(x, y));
            unit->setTopLeftCell(Vector2(x, y));
            unit->setBottomRightCell(Vector2(x + w - 1, y + h - 1));
            unit->setState(US_IDLE, true);
            m_game->m_units.push_back(unit);
            return unit;
        };
        // Every drawn pair in the order of the rule: below, to the right or beyond the corner.
        auto inFront = [](const cUnitPtr& a, const cUnitPtr& b) {
            const Vector2 a1 = a->getTopLeftCell(), a2 = a->getBottomRightCell();
            const Vector2 b1 = b->getTopLeftCell(), b2 = b->getBottomRightCell();
            // b is in front of a when it starts beyond a's bottom-right corner on both axes, or
            // overlaps a's columns and starts below a, or overlaps a's rows and starts right of a.
            return (b1.x >= a2.x && b1.y >= a2.y) || (b2.x >= a1.x && b1.x <= a2.x && b1.y > a2.y) ||
                   (b2.y >= a1.y && b1.y <= a2.y && b1.x > a2.x);
        };
        // Every ordered pair in front must be deeper; each failure names both units.
        auto expectWhole = [&](const std::string& when) {
            for (const cUnitPtr& a : m_game->m_units)
                for (const cUnitPtr& b : m_game->m_units)
                    if (a != b && inFront(a, b))
                    {
                        EXPECT_LT(a->getDeep(), b->getDeep()) << when << ": " << a->unitText() << " and " << b->unitText();
                    }
        };
        // Neighbours gathered by raw pointer, so two sortings of the same units can be compared.
        auto neighbourSets = [&]() {
            std::map<const cUnit*, std::set<const cUnit*>> sets;
            for (const cUnitPtr& unit : m_game->m_units)
                for (const cUnitWeakPtr& weak : unit->neighbours())
                    if (cUnitPtr n = weak.lock())
                        sets[unit.get()].insert(n.get());
            return sets;
        };
        // A street of blocks on every third cell of a 12 x 12 square.
        for (Int y = 0; y < 12; ++y)
            for (Int x = 0; x < 12; ++x)
                if ((x + 2 * y) % 3 == 0)
                    place(static_cast<Float>(x), static_cast<Float>(y), 1, 1);
        // The one sort the rest of the test measures against.
        m_game->makeTopoSort();
        const Int sorts = m_game->m_draw_orders_made;

        // New units on free cells, some of them wider or deeper than one cell.
        struct sNew
        {
            Float x, y, w, h;
        };
        // All ten lie on free cells: (1, 0) gives 1 and (5, 3) gives 11, neither divisible by 3.
        // The last two are wider or taller, and lie partly or wholly outside the square.
        const sNew built[] = {{1, 0, 1, 1}, {5, 3, 1, 1}, {10, 11, 1, 1}, {7, 2, 1, 1}, {2, 7, 1, 1},
                              {3, 11, 1, 1}, {11, 4, 1, 1}, {8, 6, 1, 1}, {13, 2, 2, 2}, {0, 13, 2, 1}};
        for (const sNew& n : built)
        {
            m_game->addToDrawOrder(place(n.x, n.y, n.w, n.h));
            expectWhole("after a unit at " + std::to_string(n.x) + ", " + std::to_string(n.y));
        }
        EXPECT_EQ(sorts, m_game->m_draw_orders_made) << "each new unit found room between its neighbours";
        // Each new unit was inserted into the standing order rather than sorted anew.
        EXPECT_EQ(10, m_game->m_draw_order_insertions);

        // Every fourth unit taken down again.
        std::vector<cUnitPtr> leaving;
        Int i = 0;
        // Every fourth unit from index 1 is collected first, so destroying does not disturb the
        // iteration over m_units.
        for (const cUnitPtr& unit : m_game->m_units)
            if (i++ % 4 == 1)
                leaving.push_back(unit);
        for (const cUnitPtr& unit : leaving)
        {
            unit->destroy();
            // After each removal no remaining unit lists the one that left as a neighbour.
            for (const cUnitPtr& stays : m_game->m_units)
                for (const cUnitWeakPtr& weak : stays->neighbours())
                    EXPECT_NE(unit, weak.lock()) << "a unit that left is nobody's neighbour";
        }
        leaving.clear();
        expectWhole("after units were taken down");
        EXPECT_EQ(sorts, m_game->m_draw_orders_made);

        // The neighbours after insertions and removals must equal those a fresh sort gives.
        const auto placed = neighbourSets();
        m_game->makeTopoSort();
        EXPECT_EQ(neighbourSets(), placed) << "the neighbours are those an order made afresh gives";
        expectWhole("after an order made afresh");
    }

    TEST_F(UnitsViewTest, AUnitWithNoRoomInTheDrawOrderHasItMadeAgain)
    {
        // With growth 1, a gap between two depths can take at most one unit placed in its middle
        // before a new order is needed.
        m_game->m_initial_unit_deep = 10.0f;
        m_game->m_units_deep_growth = 1.0f;
        auto place = [&](Float x, Float y) {
            cUnitPtr unit = make("Block");
            unit->setTopLeftCell(Vector2(x, y));
            unit->setBottomRightCell(Vector2(x, y));
            unit->setState(US_IDLE, true);
            m_game->m_units.push_back(unit);
            return unit;
        };
        const cUnitPtr top = place(0, 0);
        const cUnitPtr bottom = place(0, 4);
        m_game->makeTopoSort();
        const Int sorts = m_game->m_draw_orders_made;

        // The first unit between the two takes the middle of the step between their depths.
        const cUnitPtr middle = place(0, 2);
        m_game->addToDrawOrder(middle);
        EXPECT_EQ(sorts, m_game->m_draw_orders_made);
        EXPECT_FLOAT_EQ((top->getDeep() + bottom->getDeep()) / 2, middle->getDeep());

        // A second one finds less than a step: the order is made again and holds.
        const cUnitPtr lower = place(0, 3);
        m_game->addToDrawOrder(lower);
        EXPECT_EQ(sorts + 1, m_game->m_draw_orders_made);
        EXPECT_LT(top->getDeep(), middle->getDeep());
        EXPECT_LT(middle->getDeep(), lower->getDeep());
        EXPECT_LT(lower->getDeep(), bottom->getDeep());

        // A unit on another's cell: made again, which tells of the two and keeps the depths.
        m_lines.clear();
        // A second unit on 0,2 overlaps middle: the order is made again, one "no draw order" line
        // is logged, and all five units are in it.
        m_game->addToDrawOrder(place(0, 2));
        EXPECT_EQ(sorts + 2, m_game->m_draw_orders_made);
        EXPECT_EQ(1u, linesWith("no draw order").size());
        EXPECT_EQ(4u + 1u, m_game->drawOrderUnits().size());

        // A unit already in the order is not placed twice.
        m_game->addToDrawOrder(top);
        EXPECT_EQ(5u, m_game->drawOrderUnits().size());
        EXPECT_EQ(sorts + 2, m_game->m_draw_orders_made);
    }

    // With each time key set to zero, the matching effect completes at once: power off darkens on
    // the call, and the bar, rent text and flying rent are done after one frame.
    TEST_F(UnitsViewTest, TimeKeysOfZeroActAtOnce)
    {
        writeGameFile("Units/Home.xml", R"(<Look><UpStatesMatrix><R idle="Idle"/></UpStatesMatrix>
            <ViewStates><S Name="Idle" Size="40 40"/></ViewStates></Look>)");
        // The config's times are changed after the world is made but before any unit starts an
        // effect.
        m_config->m_feature_show_time = 0.0f;
        m_config->m_eco_rent_show_time = 0.0f;
        m_config->m_rent_fly_time = 0.0f;
        m_config->m_fade_time = 0.0f;
        m_config->m_power_off_time = 0.0f;
        cUnitPtr hut = make("Hut");
        hut->setState(US_IDLE, true);
        cUnitPtr front = make("Hut");
        front->setState(US_IDLE, true);
        cUnitPtr home = make("Home");
        home->setState(US_IDLE, true);
        // The home lies inside the dump's side-effect area and is in m_units, so hovering the dump
        // gives it a rent text.
        home->setTopLeftCell(Vector2(101, 50));
        home->setBottomRightCell(Vector2(101, 50));
        m_game->m_units.push_back(home);
        cUnitPtr dump = make("Dump");
        dump->setState(US_IDLE, true);
        // front becomes hut's only neighbour, so hovering hut fades it.
        hut->addEdge(front);
        hut->updateNeighbours();

        hut->hovered();
        dump->hovered();
        hut->startFlyRentEffect(Vector2(0, 80));
        hut->startPowerOffEffect();
        EXPECT_TRUE(hut->getDimmedFlag()) << "\"power_off_time\": dark at once";
        frame(0.016f);
        EXPECT_FLOAT_EQ(1.0f, hut->powerProgress()->getAlpha()) << "\"feature_show_time\"";
        ASSERT_TRUE(home->ecoRentText());
        EXPECT_FLOAT_EQ(1.0f, home->ecoRentText()->getAlpha()) << "\"eco_rent_show_time\"";
        EXPECT_FALSE(hut->isRentFlying()) << "\"rent_fly_time\"";
        // The flight ended on its first frame and left the picture at fly_rent_dst_pos, (100, 0).
        EXPECT_EQ(Vector2(100, 0), hut->flyingRent()->getPosition());
        // fade_buffer_time is still 0.2 s: front fades only after that, and then reaches 0.5 at
        // once.
        frame(0.2f); // "fade_buffer_time"
        frame(0.016f);
        EXPECT_FLOAT_EQ(0.5f, front->currentState()->getAlpha()) << "\"fade_time\"";
    }

    namespace
    {
        // The shipped types and looks, read from the source tree.
        std::string sourceFile(const std::string& name)
        {
            // Read in binary, the whole file into one string; a missing file gives an empty
            // string, which the data test asserts against.
            std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }

        // Builds the world from the shipped GameConfig.xml and Units.xml with no sounds, so every
        // shipped type can be made.
        class UnitsLooksDataTest : public UnitWorldFixture
        {
        protected:
            void SetUp() override
            {
                UnitWorldFixture::SetUp();
                makeWorld("<GameSounds/>", sourceFile("GameConfig.xml"), sourceFile("Units/Units.xml"));
            }
        };

        // The states a unit of the category takes in play.
        std::vector<eUnitState> reachedStates(const cUnitPtr& unit)
        {
            // A road cell only idles; vehicles take every move state from US_MOVE00 to US_MOVE11,
            // pedestrians four of them, and waste and decor idle or go. Every other category takes
            // the full list.
            if (unit->isCategoryOf(CATEGORY_CELL))
                return {US_IDLE};
            if (unit->isCategoryOf(CATEGORY_VEHICLE))
            {
                std::vector<eUnitState> moves;
                for (int s = US_MOVE00; s <= US_MOVE11; ++s)
                    moves.push_back(static_cast<eUnitState>(s));
                return moves;
            }
            if (unit->isCategoryOf(CATEGORY_PEDS))
                return {US_MOVE00, US_MOVE03, US_MOVE06, US_MOVE09};
            if (unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE) ||
                unit->isCategoryOf(CATEGORY_DECOR))
                return {US_IDLE, US_DESTROY};
            return {US_IDLE, US_BUILD, US_UPGRADE, US_DESTROY, US_PLAYER, US_ENEMY, US_DAMAGED};
        }
    }

    // Every shipped type of every listed category needs a look with a matrix and view states, each
    // state named once, a row per upgrade level, a state for each state its category reaches, and
    // a picture file for every picture named.
    TEST_F(UnitsLooksDataTest, EveryLookCoversEveryLevelAndStateItsCategoryReaches)
    {
        tIntToUnitTypeMap types;
        for (const String* category : {&CATEGORY_CELL, &CATEGORY_HOUSE, &CATEGORY_INDUSTRIAL, &CATEGORY_ECO_UNIT,
                                       &CATEGORY_COMMERCIAL, &CATEGORY_WASTE, &CATEGORY_BASE, &CATEGORY_SPECIAL,
                                       &CATEGORY_VEHICLE, &CATEGORY_PEDS, &CATEGORY_DYNWASTE, &CATEGORY_DECOR})
            m_units->getUnitTypesByCategory(types, *category);
        ASSERT_FALSE(types.empty());
        for (const cUnitTypePtr& type : types)
        {
            // The look must exist and be non-empty for each type, or the type's checks stop here.
            const std::string text = sourceFile("Units/" + type->m_name + ".xml");
            ASSERT_FALSE(text.empty()) << type->m_name;
            iXml* look = element(text);
            iXml* matrix = nullptr;
            iXml* states = nullptr;
            ASSERT_TRUE(look->getChild("UpStatesMatrix", matrix) && matrix) << type->m_name;
            ASSERT_TRUE(look->getChild("ViewStates", states) && states) << type->m_name;
            std::map<String, iXml*> by_name;
            for (UInt i = 0; i < states->getChildrenCount(); ++i)
            {
                iXml* state = nullptr;
                ASSERT_TRUE(states->getChildAt(i, state, nullptr));
                // A duplicate Name is reported: in the hut look above, the first of two same-named
                // states is the one used.
                EXPECT_TRUE(by_name.emplace(state->getAttribute("Name"), state).second)
                    << type->m_name << " names " << state->getAttribute("Name") << " twice";
            }
            // A type with no Upgrades still needs one row, for level 0.
            const Int levels = std::max<Int>(1, static_cast<Int>(type->m_upgrades.size()));
            cUnitPtr unit = cUnit::createUnit("", type->m_type_id, 0, Vector2(0, 0));
            for (Int level = 0; level < levels; ++level)
            {
                iXml* row = nullptr;
                // Rows are taken by child index, so row i stands for upgrade level i.
                ASSERT_TRUE(matrix->getChildAt(static_cast<UInt>(level), row, nullptr)) << type->m_name << " " << level;
                for (eUnitState state : reachedStates(unit))
                {
                    // UNIT_STATE_NAMES gives the attribute name for each state; an attribute that
                    // is missing or names no state fails here.
                    auto it = by_name.find(row->getAttribute(UNIT_STATE_NAMES[state]));
                    ASSERT_NE(by_name.end(), it) << type->m_name << " level " << level << " " << UNIT_STATE_NAMES[state];
                    // Every picture the state draws is drawn by the data.
                    std::vector<iXml*> pictures{it->second};
                    Bool takes_pointer = false;
                    for (UInt i = 0; i < it->second->getChildrenCount(); ++i)
                    {
                        iXml* element = nullptr;
                        ASSERT_TRUE(it->second->getChildAt(i, element, nullptr));
                        const String kind = element->getAttribute("type");
                        // Only the kinds empty, pic, progress and abtn are accepted, and only abtn
                        // lets the unit take the pointer.
                        EXPECT_TRUE(kind.empty() || kind == "pic" || kind == "progress" || kind == "abtn")
                            << type->m_name;
                        takes_pointer = takes_pointer || kind == "abtn";
                        pictures.push_back(element);
                    }
                    // A unit is pointed at and clicked only through its buttons: a building or a
                    // waste heap the player can work on must have one wherever it stands still.
                    const Bool worked_on = !unit->isCategoryOf(CATEGORY_CELL) && !unit->isCategoryOf(CATEGORY_VEHICLE) &&
                                           !unit->isCategoryOf(CATEGORY_PEDS) && !unit->isCategoryOf(CATEGORY_DECOR);
                    // Build and destroy are passing states, so they are left out of the button
                    // check.
                    if (worked_on && state != US_BUILD && state != US_DESTROY)
                    {
                        EXPECT_TRUE(takes_pointer) << type->m_name << " level " << level << " "
                                                   << UNIT_STATE_NAMES[state] << " takes no pointer";
                    }
                    for (iXml* picture : pictures)
                    {
                        String name = picture->getAttribute("Picture");
                        if (name.empty())
                            continue;
                        // The last four characters, the file extension, are replaced by ".svg",
                        // and that file must exist in the source tree.
                        name = name.substr(0, name.size() - 4) + ".svg";
                        EXPECT_FALSE(sourceFile(name).empty()) << type->m_name << ": " << name;
                    }
                }
            }
        }
    }
}
