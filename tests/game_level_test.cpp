// A level built in the running engine, call by call: the step count, the cells with their keys and
// road shapes, the units of a level file (fallbacks of the feature levels, owner, damage, the plots
// they hold), the draw order on small fixtures, the faults a level file can carry (unknown types,
// cells no key can hold, a draw cycle, a road piece without a shape), a second level and a missing
// file; and the shipped levels, which load without one complaint.
#include "DialogFixture.h"
#include "Effects/SpriteAnimEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "UI/IconTextExt.h"
#include "vrxConstants.h"

#include <OgreLogManager.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <sstream>

namespace vrx
{
    namespace
    {
        // Cells drawn as a map from (x0, y0): '.' a plot, '#' a road piece, 'w' a plot under waste,
        // anything else no cell.
        std::string cells(int x0, int y0, const std::vector<std::string>& rows)
        {
            // Each kept character becomes one Cell element at (x0 + x, y0 + y). For example,
            // cells(5, 5, {"###"}) gives road cells at (5, 5), (6, 5) and (7, 5). Rows may differ
            // in length, so a ragged map is read just as it is drawn.
            std::ostringstream out;
            out << "<Cells>";
            for (size_t y = 0; y < rows.size(); ++y)
                for (size_t x = 0; x < rows[y].size(); ++x)
                {
                    const char c = rows[y][x];
                    // Spaces and all other characters leave a gap. The road fixtures use this to
                    // carve arms and empty margins.
                    if (c != '.' && c != '#' && c != 'w')
                        continue;
                    // A 'w' is still written as a LotCell, only with Waste='true' added, so a
                    // waste plot counts as a plot.
                    out << "<Cell Type='" << (c == '#' ? "RoadCell" : "LotCell") << "' Pos='" << x0 + x << " "
                        << y0 + y << "'" << (c == 'w' ? " Waste='true'" : "") << "/>";
                }
            out << "</Cells>";
            return out.str();
        }

        // A goal far off: a level without one is refused.
        std::string level(const std::string& body, const std::string& root = "")
        {
            // The root text is pasted inside the Level tag, so it must carry its own attribute
            // quoting. With the default it yields "<Level >", which the tests load as well.
            return "<Level " + root + "><Goals><G type='0' number='1000000'/></Goals>" + body + "</Level>";
        }

        // Each road cell of a level, by its position, with its road type and direction.
        typedef std::map<std::pair<int, int>, std::pair<Int, Vector2>> tRoads;

        // The fixture is also a log listener. Each message the engine logs during a test is kept
        // in m_lines, and the tests check complaints by substring through linesWith.
        class GameLevel : public test::DialogFixture, public Ogre::LogListener
        {
        protected:
            // This runs before the engine starts, so the three files are in the user folder when a
            // test builds level 101, 102 or 103 by number. All three share one 6 × 6 plot field
            // above a two-row road eight cells long.
            void beforeStart() override
            {
                // Plots 0..5 by 0..5 around a road across x at rows 6 and 7.
                const std::string field = cells(0, 0, {"......", "......", "......", "......", "......", "......",
                                                       "########", "########"});
                // n101 holds three houses and the root keys read by the construction test. The
                // third house is player-owned, damaged and named. The delays and garbage numbers
                // are pairs that are read as Vector2.
                writeUserFile("Levels/n101.xml", level(field + "<Units>"
                    "<Unit Type='SmallHouse' Cell='0 0' IsPlayer='true'/>"
                    "<Unit Type='SmallHouse' Cell='2 0'/>"
                    "<Unit Type='SmallHouse' Cell='4 0' IsPlayer='true' Damaged='true' Id='mended'/>"
                    "</Units>", "Power='7' comics='3' no_damage_delay='5 9' dyn_garbage_delay='1 2' "
                                "dyn_garbage_number='3 4' no_lot_delay='6 8'"));
                // n102 has an empty Units element and n103 has none at all. The step counts show
                // that both take the same path.
                writeUserFile("Levels/n102.xml", level(field + "<Units/>"));
                writeUserFile("Levels/n103.xml", level(field));
            }

            void SetUp() override
            {
                // The listener is attached only after the base set-up, so messages logged while
                // the engine starts are not in m_lines. The config is made afterwards for its road
                // table.
                DialogFixture::SetUp();
                Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
                m_config.reset(new cGameConfig());
            }

            void TearDown() override
            {
                // Order matters here. The listener goes first so teardown messages are not caught.
                // The game is destroyed before the scavenger frees what it holds. The units
                // registry, which building a level makes when it is absent, is deleted so the next
                // test starts without one.
                Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
                m_game.reset();
                cScavenger::freeAll();
                delete cUnitsConfig::getSingletonPtr();
                m_config.reset();
                DialogFixture::TearDown();
            }

            void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                               bool&) override
            {
                // Only the text is kept; the level, the debug flag and the log name are dropped.
                m_lines.push_back(message);
            }

            std::vector<std::string> linesWith(const std::string& text) const
            {
                // The match may fall anywhere in a line, so callers can check a file name and a
                // message separately on the same line.
                std::vector<std::string> out;
                for (const std::string& line : m_lines)
                    if (line.find(text) != std::string::npos)
                        out.push_back(line);
                return out;
            }

            cGame* start(int number, const std::string& text = "")
            {
                // An empty text means the file is already there, written in beforeStart or
                // shipped. Otherwise the file is written under that number before the game reads
                // it.
                if (!text.empty())
                    writeUserFile("Levels/n" + std::to_string(number) + ".xml", text);
                sLevelInfo info;
                info.m_level = number;
                // District 2 is checked back by the construction test.
                info.m_district = 2;
                // The reset destroys any earlier game before the new one is constructed. This
                // matters because the constructor refuses a second live level.
                m_game.reset(new cGame(info));
                return m_game.get();
            }

            // Loading steps until the level says it is loaded; the number of calls.
            int load(cGame* game, int limit = 1000)
            {
                // The call that returns true is counted, so a level needing n steps gives n. If
                // loading never ends, the result is the limit, and the caller's count check fails
                // instead of the test hanging.
                int calls = 0;
                while (calls < limit)
                {
                    ++calls;
                    if (game->processLoad())
                        break;
                }
                return calls;
            }

            cGame* loaded(int number, const std::string& text = "")
            {
                // The call count is dropped here; callers that need it use start and load
                // themselves.
                cGame* game = start(number, text);
                load(game);
                return game;
            }

            tRoads roads(cGame* game)
            {
                // Road cells are keyed by whole-number cell position so lookups compare exactly;
                // plots are left out.
                tRoads out;
                for (const cUnitPtr& cell : game->m_cells)
                    if (cell->isTypeOf("RoadCell"))
                        out[{static_cast<int>(cell->getCellPos().x), static_cast<int>(cell->getCellPos().y)}] = {
                            cell->getRoadType(), cell->getRoadDir()};
                return out;
            }

            // This holds the road table, from neighbour mask to road type and direction, that the
            // road tests compare against.
            std::unique_ptr<cGameConfig> m_config;
            // The game is owned here so TearDown can destroy the level before the registry and the
            // config.
            std::unique_ptr<cGame> m_game;
            // Only tests that load several levels in a row clear this, so that each case sees just
            // its own complaints.
            std::vector<std::string> m_lines;
        };
    }

    TEST_F(GameLevel, ConstructionReadsGameXmlAndTheLevelsRoot)
    {
        // The constructor alone reads the level file's root and Game.xml. No load step has run
        // yet, so the state is LOADING, the step is 0 and no unit exists.
        cGame* game = start(101);
        EXPECT_EQ(game, cGame::getSingletonPtr());
        EXPECT_EQ(LOADING, game->m_game_state);
        EXPECT_EQ(101, game->m_level_num);
        EXPECT_EQ(2, game->m_district_num);
        // Power, comics and the four delay pairs come from n101's root attributes. no_lot_delay
        // comes out as (6, 8) even though it is written last there.
        EXPECT_EQ(7, game->m_level_power);
        EXPECT_EQ(3, game->m_comics);
        EXPECT_EQ(Vector2(6, 8), game->m_no_lot_delay);
        EXPECT_EQ(Vector2(5, 9), game->m_no_damage_delay);
        EXPECT_EQ(Vector2(1, 2), game->m_dyn_garbage_delay);
        EXPECT_EQ(Vector2(3, 4), game->m_dyn_garbage_number);
        EXPECT_EQ(0, game->m_load_step);
        EXPECT_FALSE(game->m_active);
        ASSERT_NE(nullptr, cUnitsConfig::getSingletonPtr()) << "the level makes the registry when it is missing";
        // The shipped "Game.xml": a lattice that can be inverted, depths and prototypes, all hidden.
        EXPECT_TRUE(isLatticeUsable(game->m_cell_offset_right, game->m_cell_offset_down));
        // Cells sit at a depth below the first unit's, and each later sort place adds a positive
        // growth step.
        EXPECT_GT(game->m_units_deep_growth, 0.0f);
        EXPECT_LT(game->m_cells_deep, game->m_initial_unit_deep);
        EXPECT_FALSE(game->m_damaged_icon.empty());
        // The shipped Game.xml has no CheatCellPos element, so this stays null; the GameXmlKeys
        // test makes one.
        EXPECT_EQ(nullptr, game->m_cheat_cell_pos);
        // Each prototype is a template view and is kept hidden, so it never draws on its own.
        for (cView* prototype : std::vector<cView*>{game->m_status_bubble, game->m_fly_rent, game->m_dust_effect,
                                                     game->m_fireworks_effect, game->m_money_effect, game->m_diag_text,
                                                     game->m_eco_side_effect_icon, game->m_pause_pic})
            EXPECT_FALSE(prototype->isOwnVisible());
        EXPECT_TRUE(game->m_fireworks_effect->getAutoDestroy());
        ASSERT_TRUE(game->m_tutor_unit);
        EXPECT_EQ("tutor_unit", game->m_tutor_unit->getId());
        EXPECT_TRUE(game->m_units.empty());
    }

    TEST_F(GameLevel, OneStepACallAndOneUnitACall)
    {
        struct sCase
        {
            int level;
            int calls;
            size_t units;
        };
        // Three units load in 3 + 6 calls; an empty "Units" or none completes step 4 at once.
        const sCase cases[] = {{101, 9, 3}, {102, 7, 0}, {103, 7, 0}};
        for (const sCase& c : cases)
        {
            cGame* game = start(c.level);
            // Each call before the last must report the level unfinished; the ASSERT ends the case
            // at the first early true.
            for (int call = 1; call < c.calls; ++call)
                ASSERT_FALSE(game->processLoad()) << "level " << c.level << ", call " << call;
            EXPECT_TRUE(game->processLoad()) << "level " << c.level;
            EXPECT_TRUE(game->processLoad()) << "level " << c.level << ": and on every later call";
            EXPECT_EQ(c.units, game->m_units.size()) << "level " << c.level;
            // 52 cells are the 36 plots of the 6 × 6 field plus 16 road pieces in two rows of
            // eight.
            EXPECT_EQ(52u, game->m_cells.size()) << "level " << c.level;
            // Each case destroys its level and frees its objects before the next one, because a
            // second level cannot exist beside the first.
            m_game.reset();
            cScavenger::freeAll();
        }
    }
}

namespace vrx
{
    namespace
    {
        // A 2 × 2 block of road at cells (3..4, 3..4) with arms three cells long toward the sides
        // asked for, in an 8 × 8 map.
        std::vector<std::string> junction(bool left, bool right, bool up, bool down)
        {
            // The map is eight rows of eight spaces. Only road is written; everything else stays
            // empty.
            std::vector<std::string> rows(8, std::string(8, ' '));
            // i runs over the block's two rows, and transposed over its two columns. j walks the
            // whole 8-cell line, so one loop draws both the horizontal and the vertical arms.
            for (int i = 3; i <= 4; ++i)
                for (int j = 0; j < 8; ++j)
                {
                    const bool onBlock = j == 3 || j == 4;
                    // Along x the road lies in rows 3 and 4, with arms at columns 0..2 on the left
                    // and 5..7 on the right.
                    if (onBlock || (j < 3 && left) || (j > 4 && right))
                        rows[i][j] = '#';
                    // This is the same test transposed: columns 3 and 4, with arms at rows 0..2 up
                    // and 5..7 down. For example, junction(true, false, true, false) is a corner
                    // that joins the left arm and the upper arm.
                    if (onBlock || (j < 3 && up) || (j > 4 && down))
                        rows[j][i] = '#';
                }
            return rows;
        }

        // Every kind of road piece: a crossing, the four T junctions and the four corners, each with
        // straight arms that end, along x and along y. Pieces lie 11 cells apart, so no piece sees
        // another's road.
        std::string everyRoadPiece()
        {
            // Each row is {left, right, up, down}. First comes the crossing, then the four T
            // junctions, each missing one side, then the four corners.
            const bool kinds[9][4] = {{true, true, true, true},   {true, true, true, false}, {true, true, false, true},
                                      {true, false, true, true},  {false, true, true, true}, {true, false, true, false},
                                      {true, false, false, true}, {false, true, true, false}, {false, true, false, true}};
            // Piece k sits at column (k % 3) * 11 and row (k / 3) * 11, so the last piece ends at
            // 22 + 7 = 29, inside the 33-cell map.
            std::vector<std::string> map(33, std::string(33, ' '));
            for (int k = 0; k < 9; ++k)
            {
                const std::vector<std::string> piece = junction(kinds[k][0], kinds[k][1], kinds[k][2], kinds[k][3]);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        map[(k / 3) * 11 + y][(k % 3) * 11 + x] = piece[y][x];
            }
            return cells(0, 0, map);
        }
    }

    TEST_F(GameLevel, EveryRowOfTheRoadTableHasItsPieceInTheTestLevel)
    {
        cGame* game = loaded(110, level(everyRoadPiece()));
        // front() is reached only when the check fails, that is, only when the list holds a line.
        EXPECT_TRUE(linesWith("no road shape").empty()) << linesWith("no road shape").front();
        const tRoads shapes = roads(game);
        std::set<UInt> masks;
        for (const auto& road : shapes)
        {
            const Vector2 at(static_cast<Float>(road.first.first), static_cast<Float>(road.first.second));
            // The mask is worked out again from the loaded road set itself, so the engine's choice
            // is checked against the config row for the same neighbourhood.
            const UInt mask = roadNeighbourMask(at, [&](const Vector2& p) {
                return shapes.count({static_cast<int>(p.x), static_cast<int>(p.y)}) != 0;
            });
            masks.insert(mask);
            const auto row = m_config->m_road_types.find(mask);
            ASSERT_NE(m_config->m_road_types.end(), row) << at;
            EXPECT_EQ(row->second.first, road.second.first) << at;
            EXPECT_EQ(row->second.second, road.second.second) << at;
        }
        std::set<UInt> table;
        for (const auto& row : m_config->m_road_types)
            table.insert(row.first);
        // Every row of the table is hit by some cell of the fixture, and no cell produces a mask
        // outside the table.
        EXPECT_EQ(table, masks);
        EXPECT_EQ(45u, masks.size());
    }

    TEST_F(GameLevel, ARoadPieceWithoutAShapeIsLoggedAndKeepsNone)
    {
        // A two-track stretch three cells long: its middle cells have no shape, its ends have.
        cGame* game = loaded(111, level(cells(5, 5, {"###", "###"})));
        // In the 3 × 2 block the two middle cells see road on three sides, a mask the table has no
        // row for, so they get road type −1. The four end cells do have a row.
        const tRoads shapes = roads(game);
        EXPECT_EQ(-1, shapes.at({6, 5}).first);
        EXPECT_EQ(-1, shapes.at({6, 6}).first);
        EXPECT_NE(-1, shapes.at({5, 5}).first);
        EXPECT_NE(-1, shapes.at({7, 6}).first);
        // There is one line for each shapeless cell, (6, 5) first and then (6, 6). Each line names
        // the file, the cell and the mask in hex.
        const std::vector<std::string> lines = linesWith("no road shape");
        ASSERT_EQ(2u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("Levels/n111.xml: the road cell at (6, 5)")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find("0x46")) << lines[0];
        // A shapeless piece does not stop the steps from running to the end.
        EXPECT_EQ(LOADING, game->m_game_state);
    }

    TEST_F(GameLevel, CellsByTheirKeys)
    {
        cGame* game = loaded(112, level("<Cells>"
            "<Cell Type='LotCell' Pos='1 2'/>"
            "<Cell Type='RoadCell' Pos='1 2'/>"
            "<Cell Type='LotCell' Pos='3 -1'/>"
            "<Cell Type='LotCell' Pos='3 1000'/>"
            "<Cell Type='Meadow' Pos='4 4'/>"
            "<Cell Type='LotCell' Pos='2 999' Waste='true'/>"
            "<Cell Pos='5 5'/>"
            "<Cell Type='LotCell'/>"
            "</Cells>"));
        // Both cells of one place stay in the list; the later one is the one found there.
        ASSERT_EQ(4u, game->m_cells.size());
        // The list keeps the accepted cells in file order: the LotCell at (1, 2), the RoadCell at
        // (1, 2), the waste plot at (2, 999), and the cell without Pos. That is four kept out of
        // eight elements.
        EXPECT_TRUE(game->m_cells.front()->isTypeOf("LotCell"));
        // The lookup gives the RoadCell because the later cell at the same place overwrites the
        // earlier one's entry.
        EXPECT_TRUE(game->getCellFromHash(Vector2(1, 2))->isTypeOf("RoadCell"));
        EXPECT_EQ(game->m_cells.back(), game->getCellFromHash(Vector2(0, 0))) << "Pos is (0, 0) when absent";
        ASSERT_EQ(1u, game->m_waste_cells.size());
        EXPECT_EQ(game->getCellFromHash(Vector2(2, 999)), game->m_waste_cells[0]);
        EXPECT_TRUE(game->m_waste_cells[0]->getWasteCell());
        // (3, -1) would be found at the key of (2, 999), and (3, 1000) at that of (4, 0).
        EXPECT_FALSE(game->getCellFromHash(Vector2(3, -1)));
        EXPECT_FALSE(game->getCellFromHash(Vector2(4, 0)));
        // Two cells are refused for position, the ones at (3, -1) and (3, 1000).
        EXPECT_EQ(2u, linesWith("refused: no cell can be there").size());
        // Cells are numbered from 1 in file order. Meadow is the fifth element and the element
        // without Type is the seventh.
        EXPECT_EQ(1u, linesWith("Levels/n112.xml: cell 5 of unknown type \"Meadow\" skipped").size());
        EXPECT_EQ(1u, linesWith("Levels/n112.xml: cell 7 of unknown type \"\" skipped").size());
        // Every cell, road or plot, starts hidden and placed at its lattice centre.
        for (const cUnitPtr& cell : game->m_cells)
        {
            EXPECT_EQ(US_HIDDEN, cell->getState());
            EXPECT_EQ(game->cellCenterPoint(cell->getCellPos()), cell->getPosition());
        }
    }

    TEST_F(GameLevel, ASecondLevelIsRefusedAndTheFirstGoesOn)
    {
        cGame* first = start(101);
        // One step is taken first, so the first level is partway through loading when the second
        // is tried.
        ASSERT_FALSE(first->processLoad());
        sLevelInfo info;
        info.m_level = 102;
        try
        {
            // The constructor throws before a second level comes into being; the message is
            // matched by substring.
            cGame second(info);
            FAIL() << "a second level was made";
        }
        catch (const std::exception& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("Object already exist.")) << e.what();
        }
        EXPECT_EQ(first, cGame::getSingletonPtr());
        EXPECT_EQ(101, first->m_level_num);
        // One call was already used above, so the remaining calls plus one make the usual 9 for
        // n101.
        EXPECT_EQ(9, load(first) + 1);
        EXPECT_EQ(3u, first->m_units.size());
    }

    TEST_F(GameLevel, AMissingLevelFileLeavesNoLevel)
    {
        sLevelInfo info;
        // No test writes a file for level 999, and the test expects its construction to throw.
        info.m_level = 999;
        try
        {
            cGame game(info);
            FAIL() << "a level without its file was made";
        }
        catch (const String& stack)
        {
            EXPECT_NE(std::string::npos, stack.find("cGame::cGame()")) << stack;
        }
        // A failed construction leaves no level registered.
        EXPECT_EQ(nullptr, cGame::getSingletonPtr());
        // And a level can be made afterwards.
        EXPECT_EQ(9, load(start(101)));
    }
}

namespace vrx
{
    TEST_F(GameLevel, DrawOrderOnSmallFixtures)
    {
        struct sCase
        {
            const char* what;
            const char* units;
            // Sort numbers in the order of the unit list.
            std::vector<Int> order;
        };
        // For "wholly right", the unit at (1, 1) has the one at (3, 1) to its right on the same
        // row, so it gets 0 and the other gets 1. In "a chain", (1, 1) comes before (1, 3) below
        // it and before (3, 3) beyond its corner, and (1, 3) comes before (3, 3) on its row,
        // giving 0, 1, 2.
        const sCase cases[] = {
            {"wholly right", "<Unit Type='SmallHouse' Cell='3 1'/><Unit Type='SmallHouse' Cell='1 1'/>", {1, 0}},
            {"wholly below", "<Unit Type='SmallHouse' Cell='1 3'/><Unit Type='SmallHouse' Cell='1 1'/>", {1, 0}},
            {"beyond the corner", "<Unit Type='SmallHouse' Cell='2 2'/><Unit Type='SmallHouse' Cell='1 1'/>", {1, 0}},
            // Neither rule holds either way: the later unit comes first.
            {"unrelated", "<Unit Type='SmallHouse' Cell='3 0'/><Unit Type='SmallHouse' Cell='1 2'/>", {1, 0}},
            {"unrelated, swapped", "<Unit Type='SmallHouse' Cell='1 2'/><Unit Type='SmallHouse' Cell='3 0'/>", {1, 0}},
            {"a chain", "<Unit Type='SmallHouse' Cell='1 1'/><Unit Type='SmallHouse' Cell='1 3'/>"
                        "<Unit Type='SmallHouse' Cell='3 3'/>", {0, 1, 2}},
        };
        // Four rows of six plots and no road, so only the houses take part in the ordering.
        const std::string field = cells(0, 0, {"......", "......", "......", "......"});
        // A level file of its own for each case: a file is parsed once and kept.
        int number = 150;
        // In "unrelated", (3, 0) and (1, 2) share no column or row span, and neither lies beyond
        // the other's corner, so no edge joins them. As plainOrder works it, searches started from
        // unit 0 and then unit 1, each finished unit pushed to the front, put unit 1 first however
        // the two are listed.
        for (const sCase& c : cases)
        {
            cGame* game = loaded(number++, level(field + "<Units>" + c.units + "</Units>"));
            std::vector<Int> order;
            for (const cUnitPtr& unit : game->m_units)
            {
                order.push_back(unit->m_sort_index);
                // Depth is linear in the sort number: initial_unit_deep plus one growth step per
                // place.
                EXPECT_FLOAT_EQ(unit->m_sort_index * game->m_units_deep_growth + game->m_initial_unit_deep,
                                unit->getDeep())
                    << c.what;
            }
            EXPECT_EQ(c.order, order) << c.what;
            m_game.reset();
            cScavenger::freeAll();
        }
        // None of these fixtures has a cycle.
        EXPECT_TRUE(linesWith("no draw order").empty());
    }

    TEST_F(GameLevel, RoadCellsTakeTheirDepthForTheTrafficOnThem)
    {
        // The map is two plots above two road rows of four.
        cGame* game = loaded(121, level(cells(0, 0, {"..", "####", "####"}) +
                                        "<Units><Unit Type='SmallHouse' Cell='0 0'/></Units>"));
        const cUnitPtr house = game->m_units.front();
        // Every road piece lies at or beyond the house's corner, so the house comes first and
        // takes 0.
        EXPECT_EQ(0, house->m_sort_index) << "every road piece lies below the house";
        for (const cUnitPtr& cell : game->m_cells)
        {
            if (!cell->isTypeOf("RoadCell"))
                continue;
            EXPECT_GT(cell->m_sort_index, 0);
            // For road pieces the sort depth is kept apart from the view depth. getSortDeep
            // carries the computed value while getDeep stays at 0.
            EXPECT_FLOAT_EQ(cell->m_sort_index * game->m_units_deep_growth + game->m_initial_unit_deep,
                            cell->getSortDeep());
            EXPECT_EQ(0.0f, cell->getDeep()) << "a road piece's own depth is its view's";
        }
    }

    TEST_F(GameLevel, TwoUnitsOnOneCellAreLoggedAndKeepTheirDepths)
    {
        // The first and third units both stand at (1, 1). Each lies at the other's bottom-right
        // corner, so each has an edge to the other and the two form a cycle.
        cGame* game = loaded(122, level(cells(0, 0, {"....", "...."}) +
                                        "<Units><Unit Type='SmallHouse' Cell='1 1'/><Unit Type='SmallHouse' Cell='3 0'/>"
                                        "<Unit Type='SmallHouse' Cell='1 1'/></Units>"));
        const std::vector<std::string> lines = linesWith("no draw order");
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("Levels/n122.xml")) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find("SmallHouse at (1, 1) and SmallHouse at (1, 1)")) << lines[0];
        // On a cycle no depth is given to any unit, including the one at (3, 0) that is not part
        // of it.
        for (const cUnitPtr& unit : game->m_units)
            EXPECT_EQ(0.0f, unit->getDeep());
        EXPECT_TRUE(game->processLoad()) << "the level goes on loading";
        // A later run starts from nothing again.
        game->m_units.pop_back();
        game->makeTopoSort();
        EXPECT_EQ(1u, linesWith("no draw order").size());
        EXPECT_NE(0.0f, game->m_units.front()->getDeep());
    }
}

namespace vrx
{
    TEST_F(GameLevel, EveryNeighbourMaskOfARoadCellOnBothSidesOfTheRoad)
    {
        struct sRow
        {
            UInt mask;
            Int type;
            Vector2 dir; // right-hand traffic; left-hand trades types 1 and 2 and turns the direction
        };
        // Any mask not listed must give type −1 and a zero direction, which are the defaults the
        // lookup below starts from.
        const sRow table[] = {
            {0x2c, 1, {1, 0}},  {0x43, 1, {-1, 0}}, {0xc4, 1, {0, 1}},  {0x32, 1, {0, -1}}, {0x4c, 2, {-1, 0}},
            {0x23, 2, {1, 0}},  {0xc2, 2, {0, -1}}, {0x34, 2, {0, 1}},  {0x4e, 0, {-1, 0}}, {0x4f, 0, {-1, 0}},
            {0x47, 0, {-1, 0}}, {0x2e, 0, {1, 0}},  {0x2f, 0, {1, 0}},  {0x27, 0, {1, 0}},  {0xe4, 0, {0, 1}},
            {0xf4, 0, {0, 1}},  {0x74, 0, {0, 1}},  {0xe2, 0, {0, -1}}, {0xf2, 0, {0, -1}}, {0x72, 0, {0, -1}},
            {0x33, 3, {0, 0}},  {0x37, 3, {0, 0}},  {0x3c, 3, {0, 0}},  {0x3e, 3, {0, 0}},  {0x3f, 3, {0, 0}},
            {0x73, 3, {0, 0}},  {0x77, 3, {0, 0}},  {0x7c, 3, {0, 0}},  {0x7e, 3, {0, 0}},  {0x7f, 3, {0, 0}},
            {0xc3, 3, {0, 0}},  {0xc7, 3, {0, 0}},  {0xcc, 3, {0, 0}},  {0xce, 3, {0, 0}},  {0xcf, 3, {0, 0}},
            {0xe3, 3, {0, 0}},  {0xe7, 3, {0, 0}},  {0xec, 3, {0, 0}},  {0xee, 3, {0, 0}},  {0xef, 3, {0, 0}},
            {0xf3, 3, {0, 0}},  {0xf7, 3, {0, 0}},  {0xfc, 3, {0, 0}},  {0xfe, 3, {0, 0}},  {0xff, 3, {0, 0}},
        };
        // Each mask around its own road cell, six cells from the next one, so that no cell of one
        // mask is a neighbour of another mask's centre.
        const int offsets[8][2] = {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {0, -2}, {0, -1}, {0, 1}, {0, 2}};
        std::ostringstream map;
        map << "<Cells>";
        for (int mask = 0; mask < 256; ++mask)
        {
            // Centres lie on a 16 × 16 grid six apart, starting from (2, 2). For example, mask 17
            // sits at (8, 8). The ring reaches two cells out, so no position goes below 0.
            const int x = mask % 16 * 6 + 2, y = mask / 16 * 6 + 2;
            map << "<Cell Type='RoadCell' Pos='" << x << " " << y << "'/>";
            // Bit b of the mask puts a road at offsets[b] and a plot there otherwise, so every
            // neighbour cell exists and only its type varies.
            for (int bit = 0; bit < 8; ++bit)
                map << "<Cell Type='" << ((mask >> bit) & 1 ? "RoadCell" : "LotCell") << "' Pos='"
                    << x + offsets[bit][0] << " " << y + offsets[bit][1] << "'/>";
        }
        map << "</Cells>";
        // This file is written once and loaded only in the left-hand pass.
        writeUserFile("common/left_roads.xml", "<constants><game right_side_roads='false'/></constants>");
        writeUserFile("Levels/n130.xml", level(map.str()));

        for (const bool right : {true, false})
        {
            SCOPED_TRACE(right ? "right-hand traffic" : "left-hand traffic");
            if (!right)
            {
                // Loading this file sets right_side_roads to false in the constants, and the
                // config is rebuilt. The first reset destroys the old config before the new
                // constructor runs.
                static_cast<cConstants*>(iConstants::getSingletonPtr())->load("common/left_roads.xml");
                m_config.reset();
                m_config.reset(new cGameConfig());
            }
            cGame* game = start(130);
            // Only the static map is built from the parsed level. That is enough to give each road
            // cell its shape without running the load steps.
            game->loadStaticMap(game->m_level_xml);
            EXPECT_EQ(right, game->m_right_side_roads);
            for (int mask = 0; mask < 256; ++mask)
            {
                const Vector2 centre(static_cast<Float>(mask % 16 * 6 + 2), static_cast<Float>(mask / 16 * 6 + 2));
                const cUnitPtr cell = game->getCellFromHash(centre);
                ASSERT_TRUE(cell);
                Int type = -1;
                Vector2 dir = Vector2::ZERO;
                for (const sRow& row : table)
                    if (row.mask == static_cast<UInt>(mask))
                    {
                        // Left-hand traffic swaps types 1 and 2, since 3 − 1 = 2 and 3 − 2 = 1,
                        // and keeps types 0 and 3. The direction is negated in every case, which
                        // leaves type 3's (0, 0) unchanged.
                        type = right || row.type == 0 || row.type == 3 ? row.type : 3 - row.type;
                        dir = right ? row.dir : -row.dir;
                    }
                EXPECT_EQ(type, cell->getRoadType()) << "mask " << mask;
                EXPECT_EQ(dir, cell->getRoadDir()) << "mask " << mask;
            }
            m_game.reset();
            cScavenger::freeAll();
        }
        // Reloading the shipped constants brings right-hand roads back for the tests that follow.
        static_cast<cConstants*>(iConstants::getSingletonPtr())->load("common/constants.xml");
    }
}

namespace vrx
{
    TEST_F(GameLevel, TheShippedLevelsLoadWithoutOneComplaint)
    {
        struct sCase
        {
            int level;
            size_t least_units;
        };
        // The unit counts are floors for each shipped level.
        const sCase cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 20}, {5, 10}, {6, 10}, {7, 12}, {8, 12}};
        for (const sCase& c : cases)
        {
            SCOPED_TRACE("level " + std::to_string(c.level));
            m_lines.clear();
            cGame* game = start(c.level);
            const int calls = load(game);
            // Six steps plus one per unit, as with n101.
            EXPECT_EQ(static_cast<int>(game->m_units.size()) + 6, calls);
            EXPECT_GE(game->m_units.size(), c.least_units);
            for (const cUnitPtr& cell : game->m_cells)
                EXPECT_TRUE(!cell->isTypeOf("RoadCell") || cell->getRoadType() != -1) << cell->getCellPos();
            // Every unit stands on plots of its own, all of them on the screen.
            for (const cUnitPtr& unit : game->m_units)
            {
                const Vector2 size = unit->unitType()->Size;
                // A w × h type holds w·h plots, so each footprint cell was claimed.
                EXPECT_EQ(static_cast<size_t>(size.x * size.y), unit->getInsideUnits().size()) << unit->getCellPos();
                const Vector2 at = game->cellCenterPoint(unit->getCellPos());
                // The bounds are a 1024 × 768 field.
                EXPECT_TRUE(at.x > 0 && at.x < 1024 && at.y > 0 && at.y < 768) << unit->getCellPos();
            }
            // These are the complaints the tests above provoke on purpose; none may appear for
            // shipped data.
            for (const char* complaint : {"no road shape", "unknown type", "no draw order", "refused", "beyond its type"})
                EXPECT_TRUE(linesWith(complaint).empty()) << linesWith(complaint).front();
            m_game.reset();
            cScavenger::freeAll();
        }
    }
}

namespace vrx
{
    TEST_F(GameLevel, UnitsOfTheLevelFileAsATable)
    {
        // HousingComplex: 2 × 2, three upgrade levels, three power and three eco features;
        // SmallHouse: 1 × 1, two upgrade levels, no power feature, two eco features.
        cGame* game = loaded(140, level(cells(0, 0, {"......", "......", "......", "......", "......", "......"}) +
            "<Units>"
            "<Unit Type='HousingComplex' Cell='0 0' Level='2'/>"
            "<Unit Type='HousingComplex' Cell='2 0' Level='2' PowerLevel='0'/>"
            "<Unit Type='HousingComplex' Cell='4 0' PowerLevel='3' EcoLevel='2' IsPlayer='true'/>"
            "<Unit Type='SmallHouse' Cell='0 2' Level='1' IsPlayer='true' Damaged='true' HDWD='true' Id='mended'/>"
            "<Unit Type='HousingComplex' Cell='2 2' Level='5' PowerLevel='9' EcoLevel='-4'/>"
            "<Unit Type='Dragon' Cell='4 2'/>"
            "<Unit Type='SmallHouse' Cell='1 -1'/>"
            "<Unit Type='SmallHouse' Cell='4 4' Id='corner'/>"
            "<Unit Type='Garbage' Cell='5 5'/>"
            "</Units>"));
        struct sRow
        {
            Vector2 cell;
            Int upgrade, power, eco;
            bool player, damaged, hdwd;
            const char* id;
        };
        // PowerLevel='3' gives 2 and EcoLevel='2' gives 1, so a file's feature attribute is one
        // above the level kept, and PowerLevel='0' gives −1. Unit 5's Level='5' is held to 2. Its
        // PowerLevel='9' is logged as 8 and held to 2, and its EcoLevel='-4' is logged as −5 and
        // held to −1.
        const sRow rows[] = {
            {{0, 0}, 2, 1, 1, false, false, false, ""},
            {{2, 0}, 2, -1, -1, false, false, false, ""},
            {{4, 0}, 0, 2, 1, true, false, false, ""},
            // Level 1 stands in for the power feature level the type has none of.
            {{0, 2}, 1, -1, 0, true, true, true, "mended"},
            {{2, 2}, 2, 2, -1, false, false, false, ""},
            {{4, 4}, 0, -1, -1, false, false, false, "corner"},
        };
        // Waste leaves the plot under it in view.
        const cUnitPtr garbage = game->m_units.back();
        // The garbage is last in the list. It is taken out so the row loop covers only the
        // buildings, and it is checked on its own first.
        game->m_units.pop_back();
        EXPECT_TRUE(garbage->isTypeOf("Garbage"));
        ASSERT_EQ(1u, garbage->getInsideUnits().size());
        EXPECT_EQ(US_IDLE, garbage->getInsideUnits().front()->getState());
        EXPECT_TRUE(garbage->getInsideUnits().front()->isOwnVisible());
        EXPECT_EQ(garbage, garbage->getInsideUnits().front()->getHolder());
        // Seven of the nine units remain. Dragon, the sixth element, is skipped, and the seventh,
        // at (1, -1), has no plot to stand on.
        ASSERT_EQ(std::size(rows), game->m_units.size());
        auto unit = game->m_units.begin();
        for (const sRow& row : rows)
        {
            const cUnitPtr u = *unit++;
            SCOPED_TRACE(u->unitType()->m_name + " at " + std::to_string(int(row.cell.x)) + ", " +
                         std::to_string(int(row.cell.y)));
            EXPECT_EQ(row.cell, u->getCellPos());
            // A unit is drawn at its cell's centre plus its own offset.
            EXPECT_EQ(game->cellCenterPoint(row.cell), u->getPosition() - u->getOffset());
            EXPECT_EQ(row.upgrade, u->upgradeLevel());
            EXPECT_EQ(row.power, u->powerUpLevel());
            EXPECT_EQ(row.eco, u->ecoUpLevel());
            EXPECT_EQ(row.player, u->isPlayer());
            // Player units are not for sale; all others are.
            EXPECT_EQ(row.player ? NOT_FOR_SELL : FOR_SELL, u->getSellState());
            EXPECT_EQ(row.damaged, u->isDamaged());
            EXPECT_EQ(row.hdwd, u->getHDWD());
            EXPECT_EQ(row.id, u->getId());
            EXPECT_EQ(US_IDLE, u->getState()) << "setting the damage leaves a unit idle";
            EXPECT_FALSE(u->isOwnEnabled()) << "no unit takes input until the level fades in";
            // The plots of its footprint are hidden and held by it.
            const Vector2 size = u->unitType()->Size;
            EXPECT_EQ(static_cast<size_t>(size.x * size.y), u->getInsideUnits().size());
            for (const cUnitPtr& cell : u->getInsideUnits())
            {
                EXPECT_EQ(u, cell->getHolder());
                EXPECT_EQ(US_HIDDEN, cell->getState());
            }
        }
        // Units are numbered from 1 in file order, counting the skipped and refused ones.
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 4 has power feature level 0, beyond its type; -1 is used").size());
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 5 has Level 5, beyond its type; 2 is used").size());
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 5 has power feature level 8, beyond its type; 2 is used").size());
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 5 has eco feature level -5, beyond its type; -1 is used").size());
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 6 of unknown type \"Dragon\" skipped").size());
        EXPECT_EQ(1u, linesWith("Levels/n140.xml: unit 7 at (1, -1) refused").size());
        // The queries over them.
        EXPECT_EQ(game->m_units.back(), game->getUnitById("corner"));
        EXPECT_FALSE(game->getUnitById("nobody"));
        tUnitsPtrList houses;
        game->getUnitsByCategory("house", houses);
        game->getUnitsByCategory("house", houses);
        EXPECT_EQ(12u, houses.size()) << "appended twice, the list not emptied";
        // 36 plots: 4 × 4 under the complexes, 2 under the small houses, 1 under the waste.
        EXPECT_EQ(36 - 16 - 2 - 1, game->freeCellsNumber());
        // For the 2 × 2 complex at (0, 0), the list has eight entries, each of four cells twice.
        tUnitsPtrList perimeter;
        game->getUnitPerimeter(game->m_units.front(), perimeter);
        EXPECT_EQ(8u, perimeter.size());
        std::map<cUnit*, int> times;
        for (const cUnitPtr& cell : perimeter)
            ++times[cell.get()];
        for (const auto& t : times)
            EXPECT_EQ(2, t.second);
        perimeter.clear();
        // For the 1 × 1 house at (4, 4), the list has four entries, and the first and last are its
        // own cell.
        game->getUnitPerimeter(game->m_units.back(), perimeter);
        ASSERT_EQ(4u, perimeter.size());
        EXPECT_EQ(game->getCellFromHash(Vector2(4, 4)), perimeter.front());
        EXPECT_EQ(perimeter.front(), perimeter.back());
    }
}

namespace vrx
{
    namespace
    {
        // The level's screen file replaced by one of the test's own, found before the shipped one.
        class GameLevelOwnScreen : public GameLevel
        {
        protected:
            // Game.xml is written after the base files and is found before the shipped one, so
            // each derived fixture sets the screen keys for a whole test.
            void beforeStart() override
            {
                GameLevel::beforeStart();
                writeUserFile("Game.xml", gameXml());
            }
            virtual std::string gameXml() const = 0;
        };

        class GameXmlKeys : public GameLevelOwnScreen
        {
        protected:
            std::string gameXml() const override
            {
                // Each key has its own value, so a key read into the wrong member shows up.
                return "<Game field_offset='1 2' cell_offset_right='3 4' cell_offset_down='-5 6' negative_cell_index='7'"
                       " cells_deep='8' initial_unit_deep='9' units_deep_growth='10' base_ecology='11' rent_time='12'"
                       " normal_drag_color='0.1 0.2 0.3 0.4' forbid_drag_color='0.5 0.6 0.7 0.8' CloudsPeriod='13'"
                       " CloudsPossibility='14' CloudsDestination='15' DamagedIcon='a.png' NoMoneyIcon='b.png'"
                       " NoPowerIcon='c.png' RentIcon='d.png' BadEcoIcon='e.png' drag_unit_alpha='16'"
                       " drag_unit_deep='17'><CheatCellPos Visible='true' Font='UI/Fonts/Text'/></Game>";
            }
        };

        class GameXmlWithoutALattice : public GameLevelOwnScreen
        {
        protected:
            // Both steps lie along y. The vectors are parallel and span no area, so no cell could
            // be recovered from a screen point.
            std::string gameXml() const override { return "<Game cell_offset_right='0 4' cell_offset_down='0 6'/>"; }
        };
    }

    TEST_F(GameXmlKeys, EveryRootKeyHasItsMember)
    {
        cGame* game = start(101);
        EXPECT_EQ(Vector2(1, 2), game->m_field_offset);
        EXPECT_EQ(Vector2(3, 4), game->m_cell_offset_right);
        EXPECT_EQ(Vector2(-5, 6), game->m_cell_offset_down);
        EXPECT_EQ(7, game->m_negative_cell_index);
        EXPECT_EQ(8.0f, game->m_cells_deep);
        EXPECT_EQ(9.0f, game->m_initial_unit_deep);
        EXPECT_EQ(10.0f, game->m_units_deep_growth);
        EXPECT_EQ(11, game->m_base_ecology);
        EXPECT_EQ(12.0f, game->m_rent_time);
        EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f), game->m_normal_drag_color);
        EXPECT_EQ(Color(0.5f, 0.6f, 0.7f, 0.8f), game->m_forbid_drag_color);
        EXPECT_EQ(13.0f, game->m_clouds_period);
        EXPECT_EQ(14.0f, game->m_clouds_possibility);
        EXPECT_EQ(15.0f, game->m_clouds_destination);
        EXPECT_EQ("a.png", game->m_damaged_icon);
        EXPECT_EQ("b.png", game->m_no_money_icon);
        EXPECT_EQ("c.png", game->m_no_power_icon);
        EXPECT_EQ("d.png", game->m_rent_icon);
        EXPECT_EQ("e.png", game->m_bad_eco_icon);
        EXPECT_EQ(16.0f, game->m_drag_unit_alpha);
        EXPECT_EQ(17.0f, game->m_drag_unit_deep);
        ASSERT_NE(nullptr, game->m_cheat_cell_pos);
        // Visible='true' in the file still leaves the cheat text hidden at the start; it is a
        // child of the game view.
        EXPECT_EQ(game, game->m_cheat_cell_pos->getParent());
        EXPECT_FALSE(game->m_cheat_cell_pos->isOwnVisible());
        // Units are placed by this lattice.
        EXPECT_EQ(Vector2(1 + 2 * 3 - 5, 2 + 2 * 4 + 6), game->cellCenterPoint(Vector2(2, 1)));
        // Worked example: cell (2, 1) maps to field (1, 2) + 2 × right (3, 4) + 1 × down (−5, 6) =
        // (2, 16), and posOnMapToCell maps that point back.
        EXPECT_EQ(Vector2(2, 1), game->posOnMapToCell(Vector2(1 + 2 * 3 - 5, 2 + 2 * 4 + 6)));
    }

    TEST_F(GameXmlWithoutALattice, ASquareLatticeStandsInAndIsLogged)
    {
        cGame* game = start(101);
        EXPECT_EQ(Vector2(1, 0), game->m_cell_offset_right);
        EXPECT_EQ(Vector2(0, 1), game->m_cell_offset_down);
        EXPECT_EQ(1u, linesWith("Game.xml: the cell steps cannot make a lattice").size());
        // The level still loads in 9 steps on the square lattice.
        EXPECT_EQ(9, load(game));
    }
}

namespace vrx
{
    namespace
    {
        // The draw order as the pair rules give it, worked out the plain way: every ordered pair
        // tested, edge lists in the order of the work list, one depth-first search after another.
        struct sPlainOrder
        {
            // Units come first, then road pieces, each in their own list order; plots take no
            // part.
            std::vector<const cUnit*> list;
            // edges[a] lists, in list order, each b that must come after a.
            std::vector<std::vector<size_t>> edges;
            // numbers[v] is v's place in the finished order.
            std::vector<Int> numbers;
        };

        sPlainOrder plainOrder(const cGame& game)
        {
            sPlainOrder order;
            for (const cUnitPtr& unit : game.m_units)
                order.list.push_back(unit.get());
            for (const cUnitPtr& cell : game.m_cells)
                if (cell->isTypeOf("RoadCell"))
                    order.list.push_back(cell.get());
            const size_t n = order.list.size();
            order.edges.resize(n);
            for (size_t a = 0; a < n; ++a)
                for (size_t b = 0; b < n; ++b)
                {
                    const Vector2 a1 = order.list[a]->getTopLeftCell(), a2 = order.list[a]->getBottomRightCell();
                    const Vector2 b1 = order.list[b]->getTopLeftCell(), b2 = order.list[b]->getBottomRightCell();
                    // There are three pair rules. In the first, b's top-left is at or beyond a's
                    // bottom-right on both axes. In the second, b overlaps a's columns and starts
                    // below a. In the third, b overlaps a's rows and starts to the right of a. All
                    // n² ordered pairs are tested.
                    if (a != b && ((b1.x >= a2.x && b1.y >= a2.y) || (b2.x >= a1.x && b1.x <= a2.x && b1.y > a2.y) ||
                                   (b2.y >= a1.y && b1.y <= a2.y && b1.x > a2.x)))
                        order.edges[a].push_back(b);
                }
            // State 0 means unseen, 1 on the search path, 2 finished. A vertex met again in state
            // 1, as in a cycle, is skipped like a finished one, so a cycle yields some order
            // rather than an error.
            std::vector<int> state(n, 0);
            std::list<size_t> sorted;
            std::function<void(size_t)> search = [&](size_t v) {
                if (state[v] != 0)
                    return;
                state[v] = 1;
                for (size_t next : order.edges[v])
                    search(next);
                state[v] = 2;
                // Pushing each finished vertex to the front builds reverse finish order, which
                // puts every a before the targets of its edges when there is no cycle.
                sorted.push_front(v);
            };
            // Searches start in list order, so unrelated units come out with the later one first.
            for (size_t v = 0; v < n; ++v)
                search(v);
            order.numbers.assign(n, 0);
            Int number = 0;
            for (size_t v : sorted)
                order.numbers[v] = number++;
            return order;
        }

        // 64-bit FNV-1a over the sort numbers.
        std::uint64_t digest(const std::vector<Int>& numbers)
        {
            // The hash starts from the 64-bit FNV offset value. Each number is fed in as four
            // bytes, low to high, with a multiply by the FNV prime after each xor.
            std::uint64_t hash = 1469598103934665603ull;
            for (Int number : numbers)
                for (int shift = 0; shift < 32; shift += 8)
                    hash = (hash ^ ((static_cast<std::uint32_t>(number) >> shift) & 0xff)) * 1099511628211ull;
            return hash;
        }

        // A side × side grid of plots crossed by two-lane roads on every eighth row and column, with
        // count buildings of the busy level's kinds on every other plot, and waste on some plots left.
        std::string busyLevel(int side, int count)
        {
            // Seven kinds are used in turn: unit k gets types[k % 7].
            const char* const types[] = {"SmallHouse", "OldHouseSmall", "Shop", "WindGenerator",
                                         "Garden",     "CityFountain",  "Garbage"};
            // Rows and columns 3, 4, 11, 12, 19, 20 and so on are road, two lanes every eight
            // cells.
            auto road = [](int i) { return i % 8 == 3 || i % 8 == 4; };
            std::vector<std::string> rows(side, std::string(side, '.'));
            std::ostringstream units;
            int plot = 0, placed = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    // A road row or column wins over any plot, so buildings go only between roads.
                    if (road(x) || road(y))
                    {
                        rows[y][x] = '#';
                        continue;
                    }
                    // plot counts only plots. Even plots take buildings until count are placed.
                    // Odd plots with plot % 8 == 1 (1, 9, 17, ...) become waste at any time, so
                    // waste never shares a plot with a building. With side 24 there are 18 × 18 =
                    // 324 plots, and 100 buildings fill the even plots up to 198.
                    if (plot % 2 == 0 && placed < count)
                        units << "<Unit Type='" << types[placed++ % 7] << "' Cell='" << x << " " << y << "'/>";
                    else if (plot % 8 == 1)
                        rows[y][x] = 'w';
                    ++plot;
                }
            return level(cells(0, 0, rows) + "<Units>" + units.str() + "</Units>");
        }

        // Blocks of 6 × 6 plots between the roads, each with a 2 × 2 building and four small ones
        // around it, so that footprints of two sizes meet.
        std::string mixedLevel()
        {
            auto road = [](int i) { return i % 8 == 3 || i % 8 == 4; };
            // In a 32 × 32 map with roads at 3, 4, 11, 12, 19, 20, 27 and 28, the 6-plot blocks
            // start at 5, 13, 21 and 29; the block at 29 stays empty.
            std::vector<std::string> rows(32, std::string(32, '.'));
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (road(x) || road(y))
                        rows[y][x] = '#';
            std::ostringstream units;
            for (int by : {5, 13, 21})
                for (int bx : {21, 5, 13})
                {
                    // The complex at (bx+1, by+1) covers bx+1..bx+2 and by+1..by+2. The four small
                    // houses at (bx+4, by), (bx+4, by+4), (bx, by+4) and (bx+5, by+2) sit outside
                    // it, giving 9 blocks × 5 = 45 units.
                    units << "<Unit Type='HousingComplex' Cell='" << bx + 1 << " " << by + 1 << "'/>";
                    for (const auto& at : {std::make_pair(4, 0), std::make_pair(4, 4), std::make_pair(0, 4),
                                           std::make_pair(5, 2)})
                        units << "<Unit Type='SmallHouse' Cell='" << bx + at.first << " " << by + at.second << "'/>";
                }
            return level(cells(0, 0, rows) + "<Units>" + units.str() + "</Units>");
        }
    }

    TEST_F(GameLevel, TheDrawOrderOfShippedAndGeneratedLevelsFollowsThePairRules)
    {
        struct sCase
        {
            int level;
            std::string text; // empty for a shipped level
            // The sort numbers' digest as the plain way gave it when this table was made; 0 for the
            // shipped levels, whose maps may yet change.
            std::uint64_t digest;
        };
        // Each generated level has its own number, since a file is parsed once and kept. The
        // shipped levels are checked only against plainOrder.
        const sCase cases[] = {
            {1, "", 0}, {2, "", 0}, {3, "", 0}, {4, "", 0}, {5, "", 0}, {6, "", 0}, {7, "", 0}, {8, "", 0},
            {160, busyLevel(24, 100), 14936495457686611759ull},
            {161, busyLevel(32, 200), 15700183387366935415ull},
            {162, busyLevel(40, 400), 14073220386034765031ull},
            {163, mixedLevel(), 2987403070889015628ull},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE("level " + std::to_string(c.level));
            m_lines.clear();
            // Shipped levels pass an empty text, so their files are not overwritten.
            cGame* game = loaded(c.level, c.text);
            const sPlainOrder order = plainOrder(*game);
            std::vector<Int> numbers;
            for (const cUnit* unit : order.list)
                numbers.push_back(unit->m_sort_index);
            // The engine's sort numbers must equal the plain search's, entry for entry.
            EXPECT_EQ(order.numbers, numbers);
            if (c.digest != 0)
            {
                EXPECT_EQ(c.digest, digest(numbers));
            }
            // A unit's neighbours: the units it has an edge to whose top-left cell lies within their
            // type's height of its bottom-right corner.
            for (size_t a = 0; a < order.list.size(); ++a)
            {
                const cUnit* unit = order.list[a];
                if (unit->isCategoryOf("cell"))
                    continue;
                std::vector<const cUnit*> expected, actual;
                for (size_t b : order.edges[a])
                {
                    const cUnit* other = order.list[b];
                    // gx and gy count the free cells between the unit's bottom-right and the
                    // other's top-left, so touching units give 0. For example, a unit ending at x
                    // 2 and another starting at x 3 give 3 − 2 − 1 = 0.
                    const Int gx = static_cast<Int>(other->getTopLeftCell().x - unit->getBottomRightCell().x) - 1;
                    const Int gy = static_cast<Int>(other->getTopLeftCell().y - unit->getBottomRightCell().y) - 1;
                    if (gx < other->unitType()->HeightX && gy < other->unitType()->HeightY)
                        expected.push_back(other);
                }
                // The engine's neighbour list must match both in content and in edge order.
                for (const cUnitWeakPtr& weak : unit->neighbours())
                    actual.push_back(weak.lock().get());
                EXPECT_EQ(expected, actual) << unit->unitText();
            }
            // The last logged line is shown on failure as a hint.
            EXPECT_TRUE(linesWith("refused").empty() && linesWith("no draw order").empty() &&
                        linesWith("unknown type").empty())
                << (m_lines.empty() ? "" : m_lines.back());
            m_game.reset();
            cScavenger::freeAll();
        }
    }
}
