// Unit views on a bare level: the state matrix picks the view state of the unit's state and upgrade
// level, feature decorations follow the feature levels, the effects the actions drive (shaking,
// the rising and sinking progress pictures, dimming) act on the shown state, bad look files are
// logged and leave play going, and every look file the game ships covers what its units reach.
#include "EffectsFixture.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "RecordingSoundManager.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "Units/ViewState.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiProgressFloat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig eco_effect_distance="2">
            <UI shake_amp="3" shake_freq="10" destroy_move_down_k="1" dimmish_color="0.5 0.5 0.5 1"
                enemy_color="1 0.4 0.4 1" UsePyro="false"/></GameConfig>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Hut" Category="house" Ecology="true" Power="true" Size="1 1">
                <Upgrades><L/><L/></Upgrades>
                <EcoUps><F/><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
            <U Name="Tree" Category="decor" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Bare" Category="house" Size="1 1"><Upgrades><L/></Upgrades></U>
            <U Name="Bad0" Category="house" Size="1 1"/><U Name="Bad1" Category="house" Size="1 1"/>
            <U Name="Bad2" Category="house" Size="1 1"/><U Name="Bad3" Category="house" Size="1 1"/>
            </Units>)";

        // Rows are taken in the engine's child order: by tag name first, so row 0 is the "A" row.
        const char* kHutLook = R"(<Look progress_offset="0 -40" status_offset="0 -60" move_offset="0.25"
                                        on_clicked_sound="click">
            <UpStatesMatrix>
                <B idle="Tall" destroy="Falling"/>
                <A idle="Low" build="Rising" damaged="Broken" enemy="Nowhere"/>
            </UpStatesMatrix>
            <ViewStates>
                <S Name="Low" Picture="low.png" Size="40 40" SoundId="chime" Enable="true">
                    <E Picture="e1.png" Size="8 8" eco_up="1" pos_offset="-10 0"/>
                    <E Picture="e2.png" Size="8 8" eco_up="2" pos_offset="-5 0"/>
                    <E Picture="p1.png" Size="8 8" power_up="1" pos_offset="5 0" shake="true"/>
                    <E Picture="ep.png" Size="8 8" eco_up="1" power_up="1" pos_offset="10 0"/>
                    <E Picture="plain.png" Size="8 8" pos_offset="0 5" deep_offset="0.5" Visible="false"/>
                </S>
                <S Name="Low" Picture="other.png" Size="40 41"/>
                <S Name="Tall" Picture="tall.png" Size="40 60"/>
                <S Name="Rising">
                    <P type="progress" Picture="low.png" Size="40 40" ProgressMaxValue="1" ProgressCurrentValue="0"
                       Visible="true"/>
                </S>
                <S Name="Falling">
                    <P type="progress" Picture="tall.png" Size="40 60" ProgressMaxValue="1" ProgressCurrentValue="1"
                       Visible="true" shake="true"/>
                    <Q type="progress" Picture="tall.png" Size="40 60" ProgressMaxValue="1" ProgressCurrentValue="1"
                       Visible="false"/>
                </S>
                <S Name="Broken" Picture="broken.png" Size="40 42">
                    <E type="wobble" Picture="x.png"/>
                    <E Picture="crack.png" Size="8 8"/>
                </S>
            </ViewStates>
        </Look>)";

        class UnitsViewTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                writeGameFile("GameSounds.xml", R"(<GameSounds><Sounds><Sound id="chime" path="chime.wav"/>
                    <Sound id="click" path="click.wav"/></Sounds></GameSounds>)");
                writeGameFile("Units/Hut.xml", kHutLook);
                m_sound_manager.reset(new cRecordingSoundManager());
                m_sounds.reset(new cGameSounds());
                m_config.reset(new cGameConfig(element(kConfig)));
                m_units.reset(new cUnitsConfig(element(kTypes)));
                m_game.reset(new cGame(nullptr));
            }

            void TearDown() override
            {
                m_game.reset();
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                m_sounds.reset();
                m_sound_manager.reset();
                EffectsFixture::TearDown();
            }

            cUnitPtr make(const String& type, Int upgrade = 0)
            {
                cUnitPtr unit = cUnit::createUnit("", m_units->unitIntType(type), upgrade, Vector2(100, 50));
                unit->setPlayer(true);
                return unit;
            }

            // The shown view state, told apart by its size; zero when none is shown.
            static Vector2 shown(const cUnitPtr& unit)
            {
                cViewState* state = unit->currentState();
                return state && state->isOwnVisible() ? state->getSize() : Vector2::ZERO;
            }

            std::unique_ptr<cRecordingSoundManager> m_sound_manager;
            std::unique_ptr<cGameSounds> m_sounds;
            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<cGame> m_game;
        };
    }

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
            EXPECT_TRUE(unit->isOwnVisible());
        }
        cUnitPtr unit = make("Hut");
        EXPECT_EQ(nullptr, unit->findState(US_HIDDEN));
        EXPECT_EQ(Vector2(0, -40), unit->getProgressOffset());
        EXPECT_FLOAT_EQ(0.25f, unit->getMoveOffset());
    }

    TEST_F(UnitsViewTest, HiddenHidesTheViewAndKeepsTheStateNotSetChangesNothing)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        cViewState* idle = unit->currentState();
        unit->setState(US_HIDDEN, false);
        EXPECT_FALSE(unit->isOwnVisible());
        EXPECT_EQ(idle, unit->currentState());
        unit->setState(US_IDLE, false);
        EXPECT_TRUE(unit->isOwnVisible());
        EXPECT_TRUE(idle->isOwnVisible());

        unit->setState(US_BUILD, false);
        EXPECT_FALSE(idle->isOwnVisible());
        EXPECT_NE(idle, unit->currentState());
        unit->setState(static_cast<eUnitState>(-1), false);
        EXPECT_TRUE(unit->currentState()->isOwnVisible());
    }

    TEST_F(UnitsViewTest, AStateTheLookLacksIsLoggedOnceAndTheLookStays)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        cViewState* idle = unit->currentState();
        unit->setState(US_ENEMY, false);   // names a state that does not exist
        unit->setState(US_UPGRADE, false); // an empty cell
        unit->setState(US_ENEMY, false);
        EXPECT_EQ(idle, unit->currentState());
        EXPECT_TRUE(idle->isOwnVisible());
        EXPECT_EQ(1u, linesWith("no view state for \"enemy\" at upgrade level 0").size());
        EXPECT_EQ(1u, linesWith("no view state for \"upgrade\"").size());

        // A level past the matrix's rows, and a type without a look file.
        cUnitPtr bare = make("Bare");
        bare->setState(US_IDLE, true);
        EXPECT_TRUE(bare->isOwnVisible());
        EXPECT_EQ(nullptr, bare->currentState());
    }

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
            ASSERT_EQ(5u, elements.size());
            for (size_t i = 0; i < 5; ++i)
                EXPECT_EQ(c.visible[i], elements[i].control->isOwnVisible())
                    << "eco " << c.eco_level << " power " << c.power_level << " element " << i;
        }
    }

    TEST_F(UnitsViewTest, ElementsKeepTheirOffsetsWhenTheUnitMoves)
    {
        cUnitPtr unit = make("Hut");
        unit->setEcoFeatureLevel(1, true);
        unit->setState(US_IDLE, true);
        const sViewStateElement& plain = unit->currentState()->elements()[4];
        EXPECT_EQ(unit->getPosition() + Vector2(0, 5), plain.control->getPosition());
        EXPECT_FLOAT_EQ(unit->getDeep() + 0.5f, plain.control->getDeep());
        unit->setPosition(Vector2(300, 200));
        EXPECT_EQ(Vector2(300, 205), plain.control->getPosition());
        unit->setDeep(7.0f);
        unit->setState(US_IDLE, false);
        EXPECT_FLOAT_EQ(7.5f, plain.control->getDeep());
    }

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
        state->startShaking();
        for (int i = 0; i < 12; ++i)
        {
            frame(0.037f);
            const Float dx = shaker.control->getPosition().x - base.x;
            EXPECT_TRUE(dx == 3.0f || dx == -3.0f || dx == 0.0f) << dx;
            EXPECT_EQ(base.y, shaker.control->getPosition().y);
            EXPECT_EQ(still_base, still.control->getPosition());
        }
        state->stopShaking();
        EXPECT_EQ(base, shaker.control->getPosition());
    }

    TEST_F(UnitsViewTest, TheDestroyEffectShrinksSinksAndFadesTheShownProgressPictures)
    {
        cUnitPtr unit = make("Hut", 1);
        unit->setState(US_DESTROY, true);
        cViewState* state = unit->currentState();
        auto* shown_bar = static_cast<cProgressFloat*>(state->elements()[0].control);
        auto* hidden_bar = static_cast<cProgressFloat*>(state->elements()[1].control);
        const Vector2 start = shown_bar->getPosition();
        state->processDestroyUnitEffect(0.25f, 1.0f);
        EXPECT_FLOAT_EQ(0.25f, shown_bar->m_currentValue);
        EXPECT_FLOAT_EQ(0.25f, shown_bar->getAlpha());
        EXPECT_FLOAT_EQ(start.y + 60.0f * 0.75f, shown_bar->getPosition().y);
        EXPECT_FLOAT_EQ(1.0f, hidden_bar->m_currentValue);
        EXPECT_FLOAT_EQ(1.0f, hidden_bar->getAlpha());

        state->updateProgressPics(0.5f, 2.0f);
        EXPECT_FLOAT_EQ(0.5f, shown_bar->m_currentValue);
        EXPECT_FLOAT_EQ(2.0f, shown_bar->m_maxValue);
    }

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
            unit->setEcoFeatureLevel(0, true);
            unit->setDimmedFlag(c.dim);
            unit->setState(US_IDLE, true);
            EXPECT_EQ(c.colour, unit->currentState()->getColor());
            EXPECT_EQ(c.colour, unit->currentState()->elements()[0].control->getColor());
        }
    }

    TEST_F(UnitsViewTest, AStateSoundPlaysOnlyWhileTheLevelRuns)
    {
        cUnitPtr unit = make("Hut");
        unit->setState(US_IDLE, true);
        EXPECT_TRUE(m_sound_manager->played.empty());
        unit->setState(US_BUILD, true);
        m_game->m_game_state = PLAYING;
        unit->setState(US_IDLE, true);
        unit->setState(US_IDLE, true); // within the half second of silence
        ASSERT_EQ(1u, m_sound_manager->played.size());
        EXPECT_NE(String::npos, m_sound_manager->played[0].find("chime"));
    }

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
        hut->clicked();
        ASSERT_EQ(1u, m_sound_manager->played.size());
        EXPECT_NE(String::npos, m_sound_manager->played[0].find("click"));
    }

    namespace
    {
        // The shipped types and looks, read from the source tree.
        std::string sourceFile(const std::string& name)
        {
            std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }

        class UnitsLooksDataTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                m_config.reset(new cGameConfig(element(sourceFile("GameConfig.xml"))));
                m_units.reset(new cUnitsConfig(element(sourceFile("Units/Units.xml"))));
                m_game.reset(new cGame(nullptr));
            }

            void TearDown() override
            {
                m_game.reset();
                cScavenger::freeAll();
                m_units.reset();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            std::unique_ptr<cGame> m_game;
        };

        // The states a unit of the category takes in play.
        std::vector<eUnitState> reachedStates(const cUnitPtr& unit)
        {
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
            const std::string look = sourceFile("Units/" + type->m_name + ".xml");
            ASSERT_FALSE(look.empty()) << type->m_name;
            writeGameFile("Units/" + type->m_name + ".xml", look);
            const Int levels = std::max<Int>(1, static_cast<Int>(type->m_upgrades.size()));
            for (Int level = 0; level < levels; ++level)
            {
                cUnitPtr unit = cUnit::createUnit("", type->m_type_id, level, Vector2(0, 0));
                for (eUnitState state : reachedStates(unit))
                {
                    cViewState* view_state = unit->findState(state);
                    ASSERT_TRUE(view_state) << type->m_name << " level " << level << " " << UNIT_STATE_NAMES[state];
                    for (const sViewStateElement& element : view_state->elements())
                        EXPECT_TRUE(element.control) << type->m_name << " " << UNIT_STATE_NAMES[state];
                }
            }
        }
        EXPECT_TRUE(linesWith("no view state").empty());
        EXPECT_TRUE(linesWith("unknown type").empty());
        EXPECT_TRUE(linesWith("does not parse").empty());
    }
}
