// The level save on the windowless level: a level played, saved and continued comes back with the
// same figures and writes the same bytes again; damaged saves are refused whole, logged with the
// file, the reason and the offset, put aside as "<ID>.save.bad", and the level starts fresh, while
// a save whose level file cannot be played is kept whole until the file is mended; a writer killed at
// any moment leaves a save that passes; and the save is deleted when a new level has loaded, while a
// continued one keeps it until a newer save or the level's result replaces it. The close of the
// window saves the player and the street before the exit question, which tells what those saves
// found (a full disk among it); a player whose progress is not kept continues no save.
#include "AnotherUser.h"
#include "LevelFixture.h"
#include "OwnMounts.h"
#include "AppDelegate.h"
#include "Controllers/ActionItem.h"
#include "LevelSave.h"
#include "SaveRecord.h"
#include "UI/SpecialProgress.h"
#include "UI/UIButton.h"
#include "ExitQuestion.h"
#include "UI/YesNoExit.h"
#include "XmlText.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "Units/UnitType.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig destroy_time_factor="0.5" destroy_men_factor="0.5" destroy_resin_k="0.1"
                destroy_resout_k="0.3" destroy_resout_cracked="0.15" repair_mats_factor="0.3" repair_men_factor="0.5"
                repair_time_factor="1" max_money_value="999999" max_workers_value="999" sell_slow_time="30"
                houses_rent_kk="1" auto_rent_time="0" show_eco_param_lvl="100" show_worker_param_lvl="100"
                show_ppl_param_lvl="100" show_power_param_lvl="100">
            <UI feature_show_time="0.5" UsePyro="false" hide_features_time_k="0.5" destroy_move_down_k="0"
                repair_tiles_time="2" repair_row_deep="0.1" right_side_deep="0.5" repair_tiles_offset="-10 -14"
                build_pyro_deep="0.5" start_smoke_time_k="0.5"/>
            <EcoUpgradeK><L value="4"/><L value="2"/><L value="1"/></EcoUpgradeK>
        </GameConfig>)";

        // Type numbers: Money 0, Men 1, Home 2, LotCell 3, Block 4, Farm 5, Heap 6.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Home" Category="house" Rent="true" Trade="true" Population="true" Size="1 1"><Upgrades>
                <L UpgradeTime="4" ProduceTime="5" RentValue="35" PplValue="4"/><L UpgradeTime="4" ProduceTime="5"/>
                </Upgrades><EcoUps><F/></EcoUps><PowerUps><F/><F/></PowerUps></U>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Block" Category="house" Power="true" Ecology="true" Population="true" Damage="2" rows="2"
               Size="2 3">
                <Upgrades><L UpgradeTime="10" PowerConsumption="3" PplValue="8" EcoParam="-2">
                    <ResUp><R Name="Money" Count="400"/><R Name="Men" Count="6"/></ResUp></L></Upgrades>
                <PowerUps><F PowerSupply="2"/><F PowerSupply="2"/></PowerUps>
                <EcoUps><F EcoParam="1"/><F EcoParam="2"/></EcoUps></U>
            <U Name="Farm" Category="special" Size="1 1"><Upgrades>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
                <L UpgradeTime="4"><ResUp><R Name="Money" Count="100"/><R Name="Men" Count="2"/></ResUp></L>
            </Upgrades></U>
            <U Name="Heap" Category="waste" Size="2 2"><Upgrades><L UpgradeTime="4" EcoParam="-4">
                <ResUp><R Name="Money" Count="100"/><R Name="Men" Count="4"/></ResUp></L></Upgrades></U>
            <U Name="Mill" Category="special" Size="1 1"><Upgrades><L UpgradeTime="4"/><L UpgradeTime="4"/>
                <L UpgradeTime="4"/></Upgrades></U>
            </Units>)";

        const Int kLevel = 3;
        const Int kDistrict = 1;
        const Int kGoals = 2;
        const size_t kLevelUnits = 6;

        // Plots from (0, 0) to (9, 5); homes, two blocks (one damaged), a farm and a heap.
        std::string levelText()
        {
            std::string text = R"(<Level Power="4"><InitialResources><R Name="Money" Count="5000"/>
                <R Name="Men" Count="50"/></InitialResources>
                <Goals><G type="1" unit_type="Farm" number="3"/><G type="0" number="90000"/></Goals>
                <Results GoldTime="120" SilverTime="300"/><Cells>)";
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 6; ++y)
                    text += "<C Type='LotCell' Pos='" + std::to_string(x) + " " + std::to_string(y) + "'/>";
            text += R"(</Cells><Units>
                <U Type="Home" Id="home" Cell="0 0" IsPlayer="true"/>
                <U Type="Home" Id="for sale" Cell="1 0" IsPlayer="true"/>
                <U Type="Block" Id="block" Cell="2 1" IsPlayer="true"/>
                <U Type="Block" Id="broken" Cell="4 1" IsPlayer="true" Damaged="true"/>
                <U Type="Farm" Id="farm" Cell="6 0" IsPlayer="true"/>
                <U Type="Heap" Id="heap" Cell="7 0"/>
                </Units></Level>)";
            return text;
        }

        std::string fileBytes(const std::string& path)
        {
            std::ifstream file(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        }

        void writeFile(const std::string& path, const std::string& bytes)
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }

        Bool exists(const std::string& path)
        {
            struct stat info;
            return stat(path.c_str(), &info) == 0;
        }

        Int intAt(const std::string& bytes, size_t offset)
        {
            std::uint32_t value = 0;
            for (int k = 0; k < 4; ++k)
                value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + k])) << (8 * k);
            return static_cast<Int>(value);
        }

        std::string patched(std::string bytes, size_t offset, Int value)
        {
            for (int k = 0; k < 4; ++k)
                bytes[offset + k] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * k)) & 0xff);
            return bytes;
        }

        std::string patched(const std::string& bytes, size_t offset, Float value)
        {
            Int bits = 0;
            std::memcpy(&bits, &value, 4);
            return patched(bytes, offset, bits);
        }

        std::string withByte(std::string bytes, size_t offset, char value)
        {
            bytes[offset] = value;
            return bytes;
        }

        // Where the blocks of a save start.
        struct sLayout
        {
            size_t goals = 0;
            size_t unit_count = 0;
            // The first unit record, and its fields after the id's bytes.
            size_t first_unit = 0;
            size_t first_unit_tail = 0;
            size_t second_unit_tail = 0;
            size_t actions = 0;
        };

        // The bytes with every unit's status icon cleared: the reader drops the icon, and the unit
        // shows it again from its own state when it is next updated.
        std::string withoutStatusIcons(std::string bytes, size_t unit_count_at)
        {
            size_t unit = unit_count_at + 4;
            for (Int k = 0; k < intAt(bytes, unit_count_at); ++k)
            {
                const size_t id = static_cast<size_t>(intAt(bytes, unit + 12));
                bytes = patched(bytes, unit + 16 + id + 42, Int(0));
                unit += 71 + id + 8 * static_cast<size_t>(intAt(bytes, unit + 66 + id + 1));
            }
            return bytes;
        }

        sLayout layoutOf(const std::string& bytes)
        {
            sLayout at;
            at.goals = LEVEL_SAVE_HEADER_SIZE + 5 + 8 * static_cast<size_t>(intAt(bytes, LEVEL_SAVE_HEADER_SIZE + 1));
            at.unit_count = at.goals + 9 * kGoals;
            at.first_unit = at.unit_count + 4;
            size_t unit = at.first_unit;
            for (Int k = 0; k < intAt(bytes, at.unit_count); ++k)
            {
                const size_t id = static_cast<size_t>(intAt(bytes, unit + 12));
                if (k == 0)
                    at.first_unit_tail = unit + 16 + id;
                if (k == 1)
                    at.second_unit_tail = unit + 16 + id;
                unit += 71 + id + 8 * static_cast<size_t>(intAt(bytes, unit + 66 + id + 1));
            }
            at.actions = unit;
            return at;
        }

        class LevelSaveTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                m_info.m_district = kDistrict;
            }

            // The level, new or continued from the profile's save, loaded step by step.
            void load(Bool continued)
            {
                m_info.m_continue = continued;
                loadLevel(kConfig, kTypes, levelText(), kLevel);
            }

            // A new level played: a farm built, then a second farm, a sale, an upgrade, a feature, a
            // repair and a demolition running beside the rent.
            void play()
            {
                load(false);
                ASSERT_TRUE(startLevel());
                m_game->runLevel();
                ASSERT_EQ(PLAYING, m_game->m_game_state);
                cUnitPtr lot = m_game->getCellFromHash(Vector2(0, 4));
                cUnitPtr farm = m_game->buildUnit("Farm", Vector2(0, 4), m_game->cellCenterPoint(Vector2(0, 4)));
                farm->setCellPos(Vector2(0, 4));
                controller().buildUnit(farm, lot);
                runFrames(300, 1.0f / 60.0f);
                cUnitPtr second = m_game->buildUnit("Farm", Vector2(1, 4), m_game->cellCenterPoint(Vector2(1, 4)));
                second->setCellPos(Vector2(1, 4));
                controller().buildUnit(second, m_game->getCellFromHash(Vector2(1, 4)));
                controller().sellUnit(unit("for sale"), false);
                controller().upgradeUnit(unit("farm"));
                controller().giveUnitFeature(unit("block"), true);
                controller().repairUnit(unit("broken"));
                controller().destroyUnit(unit("heap"));
                runFrames(30, 1.0f / 60.0f);
            }

            std::string path() const { return getBinarySaveName(); }
            std::string saved() const { return fileBytes(path()); }

            // The exit question's layout, with texts of the test's own.
            void writeExitQuestion()
            {
                writeGameFile(cYesNoExit::LAYOUT_FILE, "<YesNoExit><Text String='kept'/><TextNotKept String='not kept'/>"
                                                       "<TextStreetNotKept String='street not kept'/></YesNoExit>");
            }

            // The action kinds of the controller, in id order.
            std::vector<Int> actionKinds()
            {
                std::vector<Int> kinds;
                for (const auto& entry : controller().startedActions())
                    kinds.push_back(entry.second->type());
                return kinds;
            }

            // What a unit of the level is, as one line.
            static std::string describe(const cUnitPtr& unit)
            {
                return unit->getId() + " " + unit->unitType()->m_name + " (" +
                       std::to_string(unit->getCellPos().x) + "," + std::to_string(unit->getCellPos().y) + ") L" +
                       std::to_string(unit->upgradeLevel()) + " P" + std::to_string(unit->powerUpLevel()) +
                       " E" + std::to_string(unit->ecoUpLevel()) + " S" + std::to_string(unit->getState()) +
                       (unit->isPlayer() ? " player" : "") + (unit->isDamaged() ? " damaged" : "") + " lock" +
                       std::to_string(unit->m_lock) + " money" + std::to_string(unit->m_resources.getItemValue("Money"));
            }

            std::vector<std::string> describeUnits()
            {
                std::vector<std::string> units;
                for (const cUnitPtr& unit : m_game->m_units)
                    units.push_back(describe(unit));
                return units;
            }
        };
    }

    TEST_F(LevelSaveTest, TheSaveLiesBesideTheProfilesInTheirFolderAsItIsNamed)
    {
        const std::string name = getBinarySaveName();
        EXPECT_EQ(cProfile::getProfilesDir() + m_profile->getProfileID() + ".save", name);
        const std::string tail = "/Profiles/" + m_profile->getProfileID() + ".save";
        EXPECT_EQ(tail, name.substr(name.size() - std::min(name.size(), tail.size())))
            << "the folder keeps its capital";
        EXPECT_FALSE(hasBinarySave());
        deleteBinarySave();
        EXPECT_FALSE(exists(name));
    }

    TEST_F(LevelSaveTest, ALevelSavedInPlayIsContinuedWithItsFiguresAndWritesTheSameBytes)
    {
        play();
        const std::vector<Int> kinds = actionKinds();
        ASSERT_EQ(8u, kinds.size()) << "the rent of both homes and the six orders";
        const std::vector<std::string> units = describeUnits();
        const Float time = m_game->m_level_time;
        const Int money = m_game->m_resources.getItemValue("Money");
        const Int men = m_game->m_resources.getItemValue("Men");
        const Int built = m_game->m_goals.m_goals[0].m_current;
        ASSERT_EQ(1, built) << "the farm is built";
        const Int supply = m_game->m_power_supply;
        const Int eco = m_game->m_eco_value;
        const Int people = m_game->m_ppl_value;
        const Int rent = m_game->m_common_rent;
        m_game->m_destroy_done = true;
        m_game->m_men_count = 77;
        m_game->m_damage_timer = 12.5f;
        m_game->m_garbage_timer = -0.5f;
        m_game->m_rent_timer = 3.25f;
        ASSERT_TRUE(m_game->save());
        const std::string first = saved();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(kLevel, intAt(first, 0));
        EXPECT_EQ(kDistrict, intAt(first, 4));
        EXPECT_EQ(std::string(3, '\0'), first.substr(9, 3)) << "padding is zeros";
        EXPECT_TRUE(hasBinarySave());
        sLevelInfo info;
        ASSERT_TRUE(getBinarySaveInfo(info));
        EXPECT_TRUE(info.m_continue);
        EXPECT_EQ(kLevel, info.m_level);
        EXPECT_EQ(kDistrict, info.m_district);

        load(true);
        ASSERT_TRUE(m_game->m_continued);
        EXPECT_TRUE(m_game->m_level_info.m_continue) << "the continue flag reads back set";
        EXPECT_EQ(units, describeUnits());
        EXPECT_EQ(kinds, actionKinds());
        EXPECT_FLOAT_EQ(time, m_game->m_level_time);
        EXPECT_FLOAT_EQ(12.5f, m_game->m_damage_timer);
        EXPECT_FLOAT_EQ(-0.5f, m_game->m_garbage_timer);
        EXPECT_FLOAT_EQ(3.25f, m_game->m_rent_timer);
        EXPECT_EQ(77, m_game->m_men_count);
        EXPECT_TRUE(m_game->m_destroy_done);
        EXPECT_EQ(money, m_game->m_resources.getItemValue("Money"));
        EXPECT_EQ(men, m_game->m_resources.getItemValue("Men"));
        EXPECT_TRUE(m_game->m_resources.notifies());
        EXPECT_EQ(built, m_game->m_goals.m_goals[0].m_current);
        EXPECT_TRUE(exists(path())) << "kept while the level loads";

        // Written again as it was read: the same bytes but the continue flag and the status icons.
        ASSERT_TRUE(m_game->save());
        const size_t unit_count_at = layoutOf(first).unit_count;
        EXPECT_EQ(withoutStatusIcons(withByte(first, 8, 1), unit_count_at),
                  withoutStatusIcons(saved(), unit_count_at));

        // Started, it has the figures it had; its save stays while it plays.
        m_game->start();
        EXPECT_EQ(supply, m_game->m_power_supply);
        EXPECT_EQ(eco, m_game->m_eco_value);
        EXPECT_EQ(people, m_game->m_ppl_value);
        EXPECT_EQ(rent, m_game->m_common_rent);
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state >= READY; }, 100));
        EXPECT_EQ(PLAYING, m_game->m_game_state) << "a continued level plays at once";
        EXPECT_TRUE(exists(path()));
        EXPECT_FALSE(m_game->m_level_info.m_continue);
        runFrames(60);
        EXPECT_GT(m_game->m_level_time, time);
    }

    TEST_F(LevelSaveTest, ASpecialBuildingComesBackWithTheUpgradeBarOfItsSavedLevel)
    {
        load(false);
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        // The farm is upgraded to its last level as the player does it; the mills are placed at
        // their levels.
        controller().upgradeUnit(unit("farm"));
        ASSERT_TRUE(runUntil([&] { return unit("farm")->upgradeLevel() == 1 && !unit("farm")->isLocked(); }, 600));
        ASSERT_EQ(nullptr, unit("farm")->specProgress());
        for (Int level : {0, 1, 2})
        {
            const Vector2 cell(static_cast<Float>(level), 5.0f);
            cUnitPtr mill = m_game->buildUnit("Mill", cell, m_game->cellCenterPoint(cell));
            mill->setCellPos(cell);
            mill->setId("mill" + std::to_string(level));
            mill->setPlayer(true);
            mill->setUpgradeLevel(level, US_IDLE, false);
        }
        ASSERT_TRUE(m_game->save());

        load(true);
        ASSERT_TRUE(m_game->m_continued);
        const struct
        {
            const char* id;
            Bool bar;
            Float position;
        } cases[] = {
            {"farm", false, 0.0f},
            {"mill0", true, 0.0f},
            {"mill1", true, 0.5f},
            {"mill2", false, 0.0f},
        };
        for (const auto& k : cases)
        {
            SCOPED_TRACE(k.id);
            cUnitPtr special = unit(k.id);
            ASSERT_TRUE(special);
            cSpecialProgress* bar = special->specProgress();
            ASSERT_EQ(k.bar, bar != nullptr) << "a building at its last level has no bar";
            if (!bar)
                continue;
            EXPECT_NEAR(k.position, bar->getAnimPosition(), 1e-5);
            EXPECT_TRUE(bar->button()->isOwnVisible());
        }
        ASSERT_TRUE(startLevel());
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == PLAYING; }, 100));
        cUIButton* button = unit("mill1")->specProgress()->button();
        gameCall("a click on the upgrade bar", [button] { button->getOnClick()(button); });
        ASSERT_TRUE(runUntil([&] { return unit("mill1")->upgradeLevel() == 2; }, 600)) << "the bar's click upgrades";
        EXPECT_EQ(nullptr, unit("mill1")->specProgress());
    }

    TEST_F(LevelSaveTest, UnitsHeldByOthersAreHeldAgainInAContinuedLevel)
    {
        load(false);
        ASSERT_TRUE(startLevel());
        // A farm inside the block, a heap inside the farm.
        unit("block")->addInsideUnits(unit("farm"));
        unit("farm")->addInsideUnits(unit("heap"));
        ASSERT_TRUE(m_game->save());
        load(true);
        ASSERT_TRUE(m_game->m_continued);
        EXPECT_EQ(unit("block"), unit("farm")->getHolder());
        EXPECT_EQ(unit("farm"), unit("heap")->getHolder());
        EXPECT_FALSE(unit("block")->getHolder());
    }

    TEST_F(LevelSaveTest, AContinuedLevelCountsItsComicsAsSeen)
    {
        std::string text = levelText();
        text.replace(text.find("<Level "), 7, "<Level comics=\"2\" ");
        m_info.m_continue = false;
        loadLevel(kConfig, kTypes, text, kLevel);
        EXPECT_EQ(0, m_game->m_comics_seen) << "a new level asks the profile";
        ASSERT_TRUE(m_game->save());
        cProfile::setIntProperty("comics2", 0);
        m_info.m_continue = true;
        loadLevel(kConfig, kTypes, text, kLevel);
        ASSERT_TRUE(m_game->m_continued);
        EXPECT_EQ(1, m_game->m_comics_seen);
    }

    TEST_F(LevelSaveTest, DamagedSavesAreRefusedLoggedPutAsideAndTheLevelStartsFresh)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string good = saved();
        const sLayout at = layoutOf(good);
        ASSERT_EQ(m_game->m_units.size(), static_cast<size_t>(intAt(good, at.unit_count)));
        ASSERT_EQ(RentActionItemType, intAt(good, at.actions + 4)) << "the layout walks the units";
        const Float nan = std::numeric_limits<Float>::quiet_NaN();
        const size_t units = static_cast<size_t>(intAt(good, at.unit_count));
        struct sCase
        {
            const char* name;
            std::string bytes;
            const char* logged;
        };
        const sCase cases[] = {
            {"empty", std::string(), "the save ends inside it"},
            {"cut in the header", good.substr(0, 30), "the save ends inside it"},
            {"cut in the stock", good.substr(0, LEVEL_SAVE_HEADER_SIZE + 3), "the save ends inside it"},
            {"cut in the goals", good.substr(0, at.goals + 4), "the save ends inside it"},
            {"cut in the unit count", good.substr(0, at.unit_count + 2), "the save ends inside it"},
            {"cut in a unit", good.substr(0, at.first_unit + 20), "count"},
            {"cut in the actions", good.substr(0, at.actions + 2), "the save ends inside it"},
            {"last byte cut", good.substr(0, good.size() - 1), "the save ends inside it"},
            {"a byte after the end", good + std::string(1, '\0'), "after the last action"},
            {"another level's save", patched(patched(good, 0, kLevel + 1), 16, kLevel + 1), "not of level"},
            {"another district's save", patched(patched(good, 4, kDistrict + 1), 12, kDistrict + 1),
             "not of level"},
            {"level record against the header", patched(good, 16, kLevel + 1), "level record"},
            {"level 0", patched(patched(good, 0, 0), 16, 0), "level number"},
            {"continue flag 7", withByte(good, 8, 7), "continue flag"},
            {"NaN level time", patched(good, 40, nan), "level time"},
            {"infinite rent countdown", patched(good, 44, std::numeric_limits<Float>::infinity()), "rent countdown"},
            {"negative level time", patched(good, 40, -1.0f), "level time"},
            {"demolition flag 2", withByte(good, 60, 2), "demolition flag"},
            {"shortage flag 255", withByte(good, 61, static_cast<char>(255)), "power shortage flag"},
            {"a stock that does not report", withByte(good, LEVEL_SAVE_HEADER_SIZE, 0), "notify flag"},
            {"a resource of no name", patched(good, LEVEL_SAVE_HEADER_SIZE + 5, 999), "item id"},
            {"stock count past the file", patched(good, LEVEL_SAVE_HEADER_SIZE + 1, 0x7fffffff), ""},
            {"goal recount flag 2", withByte(good, at.goals + 8, 2), "recount"},
            {"unit count 2^31-1", patched(good, at.unit_count, 0x7fffffff), "count"},
            {"unit count -1", patched(good, at.unit_count, -1), "count"},
            {"one unit less", patched(good, at.unit_count, static_cast<Int>(units) - 1), ""},
            {"unit of no type", patched(good, at.first_unit, 999), "type id"},
            {"unit id length -1", patched(good, at.first_unit + 12, -1), "id"},
            {"unit id length past the file", patched(good, at.first_unit + 12, 0x7ffffff0), "id"},
            {"unit upgrade level 9", patched(good, at.first_unit_tail, 9), "upgrade level"},
            {"unit player flag 3", withByte(good, at.first_unit_tail + 12, 3), "player flag"},
            {"holder past the units", patched(good, at.first_unit_tail + 32, static_cast<Int>(units)), "holder index"},
            {"unit inside itself", patched(good, at.first_unit_tail + 32, 0), "inside itself"},
            {"two units inside each other", patched(patched(good, at.first_unit_tail + 32, 1), at.second_unit_tail + 32, 0),
             "inside itself"},
            {"NaN cell", patched(good, at.first_unit + 4, nan), "cell x"},
            {"action count 2^31-1", patched(good, at.actions, 0x7fffffff), ""},
            {"action of no kind", patched(good, at.actions + 4, 77), "no action has kind 77"},
            {"action on no unit", patched(good, at.actions + 14, static_cast<Int>(units) + 5), "unit"},
        };
        // Each refused save is kept under a name of its own: "<ID>.save.bad", then ".bad-2", ...
        auto keptAs = [this](size_t index) { return path() + (index == 0 ? ".bad" : ".bad-" + std::to_string(index + 1)); };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            const size_t index = static_cast<size_t>(&c - cases);
            sLevelSaveHeader header;
            EXPECT_FALSE(checkLevelSave(c.bytes, "check.save", kLevel, kDistrict, kGoals, header));
            writeFile(path(), c.bytes);
            m_lines.clear();
            load(true);
            EXPECT_FALSE(m_game->m_continued);
            EXPECT_FALSE(m_game->m_level_info.m_continue);
            EXPECT_EQ(kLevelUnits, m_game->m_units.size()) << "the level file's units, nothing of the save";
            EXPECT_EQ(5000, m_game->m_resources.getItemValue("Money"));
            EXPECT_EQ(0, m_game->m_goals.m_goals[0].m_current);
            EXPECT_TRUE(controller().startedActions().empty());
            EXPECT_FALSE(linesWith("Save " + path()).empty());
            EXPECT_FALSE(linesWith("(at byte ").empty());
            EXPECT_FALSE(linesWith(c.logged).empty());
            EXPECT_FALSE(exists(path()));
            EXPECT_EQ(c.bytes, fileBytes(keptAs(index)));
            EXPECT_EQ(1u, linesWith("is refused and kept as " + keptAs(index)).size());
            EXPECT_FALSE(hasBinarySave());
        }
        for (const sCase& c : cases)
            EXPECT_EQ(c.bytes, fileBytes(keptAs(static_cast<size_t>(&c - cases)))) << c.name << ": no kept copy is written over";

        // Cut anywhere, the save is refused.
        sLevelSaveHeader header;
        for (size_t cut = 0; cut < good.size(); ++cut)
            EXPECT_FALSE(checkLevelSave(good.substr(0, cut), "check.save", kLevel, kDistrict, kGoals, header)) << cut;
        EXPECT_TRUE(checkLevelSave(good, "check.save", kLevel, kDistrict, kGoals, header));
        EXPECT_FALSE(checkLevelSave(good, "check.save", kLevel, kDistrict, kGoals + 1, header))
            << "a record per goal of the level file";
    }

    // A refused save that can't be kept apart (every name from "<ID>.save.bad" to ".bad-1000" is
    // taken) is left at its name as it is, and the log says so: for the rest of the session no save
    // of the level is written over it, and a new level does not remove it either.
    TEST_F(LevelSaveTest, ARefusedSaveThatCantBeKeptApartIsLeftAsItIs)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string damaged = saved().substr(0, 30);
        const std::string older = "an older refused save";
        writeFile(path() + ".bad", older);
        for (int number = 2; number <= 1000; ++number)
            writeFile(path() + ".bad-" + std::to_string(number), older);
        writeFile(path(), damaged);
        m_lines.clear();
        load(true);
        EXPECT_FALSE(m_game->m_continued);
        EXPECT_EQ(damaged, saved()) << "refused, it stays at its name";
        EXPECT_EQ(1u, linesWith("Save " + path() + " is refused and can't be kept apart (every name up to '" + path() +
                                ".bad-1000' is taken): it is left as it is, and no level is saved over it")
                          .size());

        EXPECT_FALSE(m_game->save());
        EXPECT_EQ(damaged, saved()) << "no level is saved over it";
        EXPECT_FALSE(linesWith("The level is not saved: '" + path() + "' can't be saved: it is a refused save").empty());
        load(false);
        EXPECT_EQ(damaged, saved()) << "a new level leaves it";
        EXPECT_EQ(older, fileBytes(path() + ".bad"));
        EXPECT_EQ(older, fileBytes(path() + ".bad-1000"));
    }

    // The save is checked against the goals of the level file it names. While that file cannot be
    // played, the save is neither offered nor refused: it stays as it is, and once the file is
    // mended the level is offered and continued again.
    TEST_F(LevelSaveTest, ASaveWhoseLevelFileCannotBePlayedIsKeptUntilTheFileIsMended)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string good = saved();
        m_game.reset();
        cScavenger::freeAll();
        const std::string file = "Levels/n" + std::to_string(kLevel) + ".xml";
        std::string garbage(4096, '\0');
        for (size_t k = 0; k < garbage.size(); ++k)
            garbage[k] = static_cast<char>(k * 7919 + 13);
        const struct
        {
            const char* name;
            std::string text;
            bool missing; // no file at all
            const char* logged;
        } cases[] = {
            {"4 KB of garbage", garbage, false, "the level file is empty or not XML"},
            {"empty", "", false, "the level file is empty or not XML"},
            {"cut short", levelText().substr(0, 300), false, "the level file is empty or not XML"},
            {"no goals", "<Level Power=\"4\"><Units/></Level>", false, "the level file has no goals"},
            {"missing", "", true, ""},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            writeGameFile(file, c.text);
            if (c.missing)
            {
                std::remove((m_dir + "/data/" + file).c_str());
                Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/data", "GameData");
                addLocations({"data"});
            }
            forgetDocument(file);
            m_lines.clear();
            sLevelInfo info;
            EXPECT_FALSE(getBinarySaveInfo(info));
            EXPECT_EQ(good, saved()) << "the save is kept as it is";
            EXPECT_FALSE(exists(path() + ".bad"));
            EXPECT_EQ(1u, linesWith("Save " + path() + ": level " + std::to_string(kLevel) + ": " + file).size());
            EXPECT_FALSE(linesWith(std::string(c.logged) + "; the save is kept as it is").empty());
        }

        writeGameFile(file, levelText());
        forgetDocument(file);
        sLevelInfo info;
        ASSERT_TRUE(getBinarySaveInfo(info)) << "mended, the level is offered again";
        EXPECT_EQ(kLevel, info.m_level);
        load(true);
        EXPECT_TRUE(m_game->m_continued);
        EXPECT_EQ(good, saved());
    }

    TEST_F(LevelSaveTest, AFailedWriteKeepsTheOldSave)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string old = saved();
        m_game->m_level_time += 10.0f;
        // A folder where the temporary file would go: the write cannot begin.
        ASSERT_EQ(0, mkdir((path() + ".tmp").c_str(), 0700));
        m_lines.clear();
        EXPECT_FALSE(m_game->save());
        EXPECT_FALSE(linesWith("The level is not saved").empty());
        EXPECT_EQ(old, saved());
        rmdir((path() + ".tmp").c_str());
        EXPECT_TRUE(m_game->save());
        EXPECT_NE(old, saved());
    }

    // The exit question promises a street in play only where its save can be put at its name, by
    // the look the save itself makes: where a pipe, a folder, a link, a read-only file, another
    // user's file or something at its temporary's name stands in the way, it says the street is
    // not kept, the save is refused, and what stands there is left as it stood.
    TEST_F(LevelSaveTest, TheExitQuestionPromisesAStreetOnlyWhereItsSaveCanBePut)
    {
        play();
        const std::string elsewhere = cProfile::getProfilesDir() + "elsewhere";
        writeFile(elsewhere, "not a save");
        const struct
        {
            const char* name;
            const char* at; // the ending of the name the thing stands at
            std::function<bool(const std::string&)> plant;
        } cases[] = {
            {"nothing", "", [](const std::string&) { return true; }},
            {"a pipe", "", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
            {"a folder", "", [](const std::string& at) { return mkdir(at.c_str(), 0700) == 0; }},
            {"a link", "", [&](const std::string& at) { return symlink(elsewhere.c_str(), at.c_str()) == 0; }},
            {"a read-only file", "",
             [](const std::string& at) {
                 writeFile(at, "an old street");
                 return chmod(at.c_str(), 0400) == 0;
             }},
            {"another user's file", "",
             [](const std::string& at) {
                 writeFile(at, "their street");
                 return geteuid() == 0 && chown(at.c_str(), 65534, 65534) == 0;
             }},
            {"a pipe at the temporary's name", ".tmp", [](const std::string& at) { return mkfifo(at.c_str(), 0600) == 0; }},
        };
        const String layout = "<YesNoExit><Text String='kept'/><TextNotKept String='not kept'/>"
                              "<TextStreetNotKept String='street not kept'/></YesNoExit>";
        std::vector<std::unique_ptr<cXml>> documents;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            std::remove(path().c_str());
            const std::string at = path() + c.at;
            if (!c.plant(at))
                continue;
            struct stat before{};
            lstat(at.c_str(), &before);
            // A pipe is never opened: it would wait for a writer.
            const auto bytesAt = [](const std::string& name, const struct stat& info) {
                return S_ISREG(info.st_mode) ? fileBytes(name) : std::string();
            };
            const std::string bytes = bytesAt(at, before);
            const bool free = std::string(c.name) == "nothing";
            {
                const std::unique_ptr<cYesNoExit> box(new cYesNoExit());
                box->loadXML(test::parseElement(documents, layout));
                EXPECT_EQ(free ? "kept" : "street not kept", box->text()->getText().asUTF8());
            }
            EXPECT_EQ(free, m_game->save());
            if (!free)
            {
                struct stat after{};
                ASSERT_EQ(0, lstat(at.c_str(), &after));
                EXPECT_EQ(before.st_ino, after.st_ino);
                EXPECT_EQ(before.st_mode, after.st_mode);
                EXPECT_EQ(bytes, bytesAt(at, after));
                if (*c.at)
                {
                    EXPECT_FALSE(exists(path())) << "no save is made beside it";
                }
                std::system(("rm -rf '" + at + "'").c_str());
            }
        }
        EXPECT_EQ("not a save", fileBytes(elsewhere));
    }

    // A folder that can be written but not listed can't be synced either: the level is saved all the
    // same, and the log says what was not synced instead of calling the level not saved.
    TEST_F(LevelSaveTest, ASaveIntoAFolderThatCantBeSyncedIsNotCalledUnsaved)
    {
        if (geteuid() == 0 && !whyNoOtherUser().empty())
            GTEST_SKIP() << whyNoOtherUser();
        play();
        const std::string folder = path().substr(0, path().rfind('/'));
        const std::string fault = withFolderMode({m_user->path(), m_dir}, folder, 0300, [this, &folder]() {
            m_lines.clear();
            std::string answer;
            if (!m_game->save())
                answer += "the level is not saved; ";
            if (!linesWith("not saved").empty())
                answer += "the level is called not saved; ";
            if (linesWith("'" + path() + "' is saved, but the folder '" + folder +
                          "' can't be synced (Permission denied): a crash soon after may lose the change")
                    .size() != 1)
                answer += "no line says that the save is saved but not synced; ";
            return answer;
        });
        EXPECT_EQ("", fault);
        sLevelSaveHeader header;
        EXPECT_TRUE(checkLevelSave(saved(), path(), kLevel, kDistrict, kGoals, header)) << "the level is saved whole";
        EXPECT_FLOAT_EQ(m_game->m_level_time, header.level_time);
    }

    // A player held in memory only (a damaged list that can be neither set aside nor kept apart:
    // here a mount point, which no rename moves) plays, but no save is written.
    TEST_F(LevelSaveTest, APlayerWhoseProgressIsNotKeptWritesNoSave)
    {
        delete cProfile::getSingletonPtr();
        m_profile = nullptr;
        const std::string folder = cProfile::getProfilesDir();
        const std::string list = folder + "profiles.xml";
        writeFile(list, "<Profiles NextID=\"2\" Curr");
        std::remove((folder + "b_profiles.xml").c_str());
        const std::string fault = test::inOwnMounts([&]() -> std::string {
            if (mount(list.c_str(), list.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return test::mountFault("no mount on a file here");
            std::string answer;
            m_profile = new cProfile(UTFString("Nobody"));
            if (m_profile->keepsProgress())
                answer += "the player claims to keep his progress; ";
            play();
            m_lines.clear();
            if (m_game->save())
                answer += "the level is saved; ";
            if (linesWith("the player's progress is not kept; the level is not saved").empty())
                answer += "the log does not say why the level is not saved; ";
            if (exists(path()))
                answer += "a save is there; ";
            if (::testing::Test::HasFailure())
                answer += "a check failed while the level played; ";
            return answer;
        });
        if (fault.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << fault;
        EXPECT_EQ("", fault);
        EXPECT_EQ("<Profiles NextID=\"2\" Curr", fileBytes(list));
    }

    // A player held in memory (here his list is a link, which can't be read, and has no backup) has
    // the ID 0: "00000000.save" is then a file of the player's that no level of his wrote. A new
    // level, a save, leaving a continued street and the level's result all leave it as it is.
    TEST_F(LevelSaveTest, APlayerHeldInMemoryRemovesNoSave)
    {
        delete cProfile::getSingletonPtr();
        m_profile = nullptr;
        const std::string folder = cProfile::getProfilesDir();
        std::remove((folder + "profiles.xml").c_str());
        std::remove((folder + "b_profiles.xml").c_str());
        ASSERT_EQ(0, symlink("elsewhere.xml", (folder + "profiles.xml").c_str()));
        m_profile = new cProfile(UTFString("Nobody"));
        ASSERT_FALSE(m_profile->keepsProgress());
        ASSERT_EQ(folder + "00000000.save", path());
        // Planted again before each step, so that each is seen on its own.
        const std::string own = "the player's own";
        writeFile(path(), own);
        load(false);
        EXPECT_EQ(own, saved()) << "a new level";
        ASSERT_TRUE(startLevel());
        m_game->runLevel();
        ASSERT_EQ(PLAYING, m_game->m_game_state);
        writeFile(path(), own);
        EXPECT_FALSE(m_game->save());
        EXPECT_EQ(own, saved()) << "a save";
        writeFile(path(), own);
        deleteBinarySave();
        EXPECT_EQ(own, saved()) << "a continued street left";
        writeFile(path(), own);
        for (sGoal& goal : m_game->m_goals.m_goals)
            goal.m_current = goal.m_number;
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state > PLAYING; }, 10));
        EXPECT_EQ(own, saved()) << "the level's result";
    }

    // A player whose progress is not kept continues nothing that lies at his save's name, nor sets
    // it aside: a player held in memory (ID 0, whose save's name no level of his wrote) and a
    // player of his own ID whose list is read-only each start the level fresh, the file as it was.
    TEST_F(LevelSaveTest, APlayerWhoseProgressIsNotKeptContinuesNoSave)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string good = saved();
        m_game.reset();
        cScavenger::freeAll();
        const std::string folder = cProfile::getProfilesDir();
        const auto listALink = [&folder] {
            std::remove((folder + "profiles.xml").c_str());
            std::remove((folder + "b_profiles.xml").c_str());
            return symlink("elsewhere.xml", (folder + "profiles.xml").c_str()) == 0;
        };
        const struct
        {
            const char* what;
            const char* player;
            std::function<bool()> lay;
            std::string bytes; // at his save's name
        } cases[] = {
            {"his own ID, his list read-only", "Tester",
             [&folder] { return chmod((folder + "profiles.xml").c_str(), 0444) == 0; }, good},
            {"held in memory, a save that passes at ID 0", "Nobody", listALink, good},
            {"held in memory, a damaged file at ID 0", "Nobody", [] { return true; }, "the player's own"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            delete cProfile::getSingletonPtr();
            m_profile = nullptr;
            ASSERT_TRUE(c.lay());
            m_profile = new cProfile(UTFString(c.player));
            ASSERT_FALSE(m_profile->keepsProgress());
            writeFile(path(), c.bytes);
            m_lines.clear();
            load(true);
            EXPECT_FALSE(m_game->m_continued);
            EXPECT_EQ(kLevelUnits, m_game->m_units.size()) << "the level starts fresh";
            EXPECT_EQ(1u, linesWith("the player's progress is not kept; the level starts fresh").size());
            EXPECT_EQ(c.bytes, saved()) << "the file stays as it was";
            EXPECT_FALSE(exists(path() + ".bad"));
            m_game.reset();
            cScavenger::freeAll();
        }
        chmod((folder + "profiles.xml").c_str(), 0600);
    }

    // The close saves the profile and the street in play before it asks, and the question tells
    // what those saves found, though no look finds it: a street whose save needs more room than the
    // disk has left is not promised, nor is anything on a disk that filled since the last save. Yes
    // saves again and ends the level, the old save staying as it was where the new one can't be
    // written; No gives the level back as it was, and it plays on.
    TEST_F(LevelSaveTest, TheExitQuestionIsAskedAfterTheSavesItSpeaksOf)
    {
        enum eRoom
        {
            ROOM_FOR_BOTH,
            ROOM_FOR_THE_PROFILE, // one page: each of the profile's small files is replaced in turn
            NO_ROOM
        };
        const struct
        {
            const char* what;
            eRoom room;
            bool yes;
            const char* asked;
        } cases[] = {
            {"room for both, No", ROOM_FOR_BOTH, false, "kept"},
            {"room for both, Yes", ROOM_FOR_BOTH, true, "kept"},
            {"room for the profile only, No", ROOM_FOR_THE_PROFILE, false, "street not kept"},
            {"room for the profile only, Yes", ROOM_FOR_THE_PROFILE, true, "street not kept"},
            {"a disk that filled, Yes", NO_ROOM, true, "not kept"},
        };
        writeExitQuestion();
        const std::string folder = cProfile::getProfilesDir();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            const std::string fault = test::inOwnMounts([&]() -> std::string {
                if (mount("exit-question", folder.substr(0, folder.size() - 1).c_str(), "tmpfs", 0,
                          "size=1m,mode=0700") != 0)
                    return test::mountFault("no small file system here");
                std::string said;
                // The child's own checks: it comes with the failures of the rows before it.
                const auto checksFailed = [] {
                    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
                };
                const int failedBefore = checksFailed();
                // A street continued from its save and played on; the profile's files lie on the disk.
                // Farms off the lots make the street's save take more than the one page left to the
                // profile's small files.
                play();
                for (int k = 0; k < 60; ++k)
                {
                    const Vector2 cell(20.0f + static_cast<Float>(k), 20.0f);
                    if (cUnitPtr farm = m_game->buildUnit("Farm", cell, m_game->cellCenterPoint(cell)))
                    {
                        farm->setCellPos(cell);
                        farm->setState(US_IDLE, true);
                    }
                }
                m_profile->save();
                if (!m_game->save())
                    return "the first save failed";
                load(true);
                if (!startLevel() || !m_game->m_continued)
                    return "the street is not continued " + testing::PrintToString(linesWith("Save "));
                m_game->runLevel();
                runFrames(60);
                const std::string old = saved();
                if (old.size() <= 4096)
                    return "the street's save fits in one page";
                if (c.room != ROOM_FOR_BOTH && !fillDisk(folder, c.room == ROOM_FOR_THE_PROFILE ? 1 : 0))
                    return "the disk can't be filled";
                const std::vector<std::string> units = describeUnits();
                const Float time = m_game->m_level_time;

                cAppDelegate delegate;
                delegate.setCurrentScreen(m_game.get());
                m_lines.clear();
                delegate.onClose();
                cYesNoExit* question = exitQuestion();
                if (!question)
                    return "no question";
                if (c.room == ROOM_FOR_THE_PROFILE && linesWith("No space left on device").size() != 1)
                    said += "the log does not tell the full disk once; ";
                const std::string asked = question->text()->getText().asUTF8();
                if (asked != c.asked)
                    said += "the question says \"" + asked + "\"; ";
                const std::string atTheQuestion = saved();
                if (c.room == ROOM_FOR_BOTH && atTheQuestion == old)
                    said += "the street is not saved before the question; ";
                if (c.yes)
                {
                    cYesNoExit::onYesButton(question->yesButton());
                    if (cGame::getSingletonPtr())
                        return said + "the level goes on after Yes";
                    m_game.release();
                }
                else
                {
                    cYesNoExit::onNoButton(question->noButton());
                    if (!m_game->m_active || m_game->m_game_state != PLAYING)
                        said += "the level is not given back; ";
                    if (describeUnits() != units || m_game->m_level_time != time)
                        said += "the level is not as it was; ";
                    runFrames(30);
                    if (!(m_game->m_level_time > time))
                        said += "the level does not play on; ";
                }
                sLevelSaveHeader header;
                if (c.room != ROOM_FOR_BOTH && saved() != old)
                    said += "the old save changed; ";
                if (c.room == ROOM_FOR_BOTH &&
                    !(checkLevelSave(saved(), path(), kLevel, kDistrict, kGoals, header) && header.level_time == time))
                    said += "the street is not saved as the question left it; ";
                if (checksFailed() != failedBefore)
                    said += "a check failed in the child; ";
                return said;
            });
            if (fault.rfind("skip: ", 0) == 0)
                GTEST_SKIP() << fault;
            EXPECT_EQ("", fault);
        }
    }

    // Over no street, too, the question is asked after the player's progress is saved: a disk that
    // filled since his last save, which no look finds, is told.
    TEST_F(LevelSaveTest, TheExitQuestionTellsADiskThatFilledSinceTheLastSave)
    {
        writeExitQuestion();
        const std::string folder = cProfile::getProfilesDir();
        for (const bool full : {false, true})
        {
            SCOPED_TRACE(full ? "a disk that filled" : "room on the disk");
            const std::string fault = test::inOwnMounts([&]() -> std::string {
                if (mount("exit-question", folder.substr(0, folder.size() - 1).c_str(), "tmpfs", 0,
                          "size=256k,mode=0700") != 0)
                    return test::mountFault("no small file system here");
                m_profile->save();
                if (!m_profile->whatStopsKeeping().empty())
                    return "the profile can't be kept to begin with";
                if (full && !fillDisk(folder, 0))
                    return "the disk can't be filled";
                cAppDelegate delegate;
                delegate.onClose();
                const std::string asked = exitQuestion() ? exitQuestion()->text()->getText().asUTF8() : "no question";
                return asked == (full ? "not kept" : "kept") ? std::string() : "the question says \"" + asked + "\"";
            });
            if (fault.rfind("skip: ", 0) == 0)
                GTEST_SKIP() << fault;
            EXPECT_EQ("", fault);
        }
    }

    // A street saved at the close and played on after No keeps that save as a continued street
    // keeps its own: the level's result ends it, and so does a new level (a replay starts one).
    TEST_F(LevelSaveTest, AStreetSavedAtTheCloseAndPlayedOnLeavesNoSaveBehind)
    {
        writeExitQuestion();
        const struct
        {
            const char* then;
            std::function<void()> end;
        } cases[] = {
            {"the level won",
             [this] {
                 for (sGoal& goal : m_game->m_goals.m_goals)
                     goal.m_current = goal.m_number;
                 ASSERT_TRUE(runUntil([&] { return m_game->m_game_state > PLAYING; }, 10));
             }},
            {"a new level", [this] { load(false); }},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.then);
            play();
            ASSERT_FALSE(exists(path()));
            {
                cAppDelegate delegate;
                delegate.setCurrentScreen(m_game.get());
                delegate.onClose();
                ASSERT_NE(nullptr, exitQuestion());
                EXPECT_EQ("kept", exitQuestion()->text()->getText().asUTF8());
                cYesNoExit::onNoButton(exitQuestion()->noButton());
                ASSERT_TRUE(m_game->m_active);
            }
            ASSERT_TRUE(hasBinarySave()) << "the close saved the street";
            runFrames(30);
            c.end();
            EXPECT_FALSE(exists(path()));
            EXPECT_FALSE(hasBinarySave());
        }
    }

    // A writer killed at seeded moments leaves the old save or the new one, whole.
    TEST_F(LevelSaveTest, AWriterKilledAtAnyMomentLeavesASaveThatPasses)
    {
        play();
        m_game->setPause(true);
        ASSERT_TRUE(m_game->save());
        const std::string a = saved();
        m_game->m_level_time += 1.0f;
        ASSERT_TRUE(m_game->save());
        const std::string b = saved();
        ASSERT_NE(a, b);
        std::mt19937 moments(24);
        for (int round = 0; round < 20; ++round)
        {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
            {
                for (int k = 0;; ++k)
                {
                    m_game->m_level_time += (k % 2 == 0) ? -1.0f : 1.0f;
                    m_game->save();
                }
            }
            usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 20000)(moments)));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            const std::string now = saved();
            EXPECT_TRUE(now == a || now == b) << "round " << round;
            sLevelSaveHeader header;
            EXPECT_TRUE(checkLevelSave(now, path(), kLevel, kDistrict, kGoals, header)) << "round " << round;
        }
    }

    TEST_F(LevelSaveTest, ANewLevelDeletesTheSaveAndAContinuedOneKeepsItUntilReplacedOrFinished)
    {
        play();
        ASSERT_TRUE(m_game->save());
        const std::string good = saved();

        // A new level of the profile: once loaded, no save remains.
        load(false);
        EXPECT_FALSE(exists(path()));
        EXPECT_FALSE(exists(path() + ".bad"));

        // A continued level quit during its opening keeps its save, and can be continued again.
        writeFile(path(), good);
        load(true);
        ASSERT_TRUE(m_game->m_continued);
        m_game->start();
        EXPECT_TRUE(exists(path()));
        load(true);
        ASSERT_TRUE(m_game->m_continued);
        EXPECT_TRUE(exists(path()));
        ASSERT_TRUE(startLevel());
        EXPECT_EQ(PLAYING, m_game->m_game_state);
        EXPECT_EQ(good, saved()) << "played, it keeps its save";

        // A save that cannot be written (a folder where its temporary file goes) leaves the old one,
        // which the next start continues.
        runFrames(60);
        ASSERT_EQ(0, mkdir((path() + ".tmp").c_str(), 0700));
        EXPECT_FALSE(m_game->save());
        rmdir((path() + ".tmp").c_str());
        EXPECT_EQ(good, saved());
        EXPECT_TRUE(hasBinarySave());

        // A newer save replaces it, and the level's result ends it.
        ASSERT_TRUE(m_game->save());
        EXPECT_NE(good, saved());
        for (sGoal& goal : m_game->m_goals.m_goals)
            goal.m_current = goal.m_number;
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state > PLAYING; }, 10));
        EXPECT_FALSE(exists(path())) << "the level ended with its result";

        // Asked to continue without a save, a level starts fresh.
        m_lines.clear();
        load(true);
        EXPECT_FALSE(m_game->m_continued);
        EXPECT_EQ(kLevelUnits, m_game->m_units.size());
        EXPECT_FALSE(linesWith("starts fresh").empty());
    }
}
