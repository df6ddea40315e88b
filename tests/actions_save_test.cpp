// The unit and action records of the level save: their bytes from a small fixture level, a level
// written, read back into a fresh level and written again giving the same bytes, and damaged
// records refused whole, logged with the save and the field, with nothing applied.
#include "ActionsFixture.h"
#include "Controllers/BaseActionsItem.h"
#include "Controllers/BuildActionItem.h"
#include "Controllers/RentActionItem.h"
#include "Controllers/SellUnitAction.h"
#include "SaveRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig auto_rent_time="0" sell_slow_time="10" houses_rent_kk="1"
                max_money_value="999999" max_workers_value="99">
            <UI feature_show_time="0.5"/></GameConfig>)";

        // Type numbers: Money 0, Men 1, Home 2.
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="Home" Category="house" Rent="true" Trade="true" Size="1 1"><Upgrades>
                <L UpgradeTime="4" ProduceTime="5" RentValue="35"><ResUp><Res Name="Money" Count="100"/>
                    <Res Name="Men" Count="3"/></ResUp></L></Upgrades>
</U>
            </Units>)";

        // Spells each byte as two lowercase hex digits, high nibble first, so a byte of 255 gives
        // "ff" and a byte of 2 gives "02". Each char is taken as unsigned char so that bytes above
        // 0x7f index the digit table with 8 to 15 and not with a negative value.
        std::string hex(const std::string& bytes)
        {
            static const char* digits = "0123456789abcdef";
            std::string text;
            for (unsigned char c : bytes)
            {
                text += digits[c >> 4];
                text += digits[c & 15];
            }
            return text;
        }

        // Reverses hex two digits at a time. Because the loop needs k + 1 < size, a lone trailing
        // digit is dropped, and std::stoi throws if a pair is not hex.
        std::string unhex(const std::string& text)
        {
            std::string bytes;
            for (size_t k = 0; k + 1 < text.size(); k += 2)
                bytes += static_cast<char>(std::stoi(text.substr(k, 2), nullptr, 16));
            return bytes;
        }

        // The bytes with 4 of them at offset replaced by an int32 or a float.
        std::string patched(std::string bytes, size_t offset, Int value)
        {
            // Writes the value low byte first. For example, Int(-5) becomes fb ff ff ff and
            // Int(999) becomes e7 03 00 00. Casting to unsigned makes the right shift of a
            // negative value well defined. The offset is not checked, so offset + 4 must not pass
            // the end of bytes.
            for (int k = 0; k < 4; ++k)
                bytes[offset + k] = static_cast<char>((static_cast<unsigned>(value) >> (8 * k)) & 0xff);
            return bytes;
        }

        std::string patched(std::string bytes, size_t offset, Float value)
        {
            // Copies the float's IEEE bit pattern into an Int through memcpy and writes it as an
            // int. For example, 2.0f has the bits 0x40000000 and comes out as "00000040", the same
            // spelling the records use for 2 s.
            Int bits = 0;
            std::memcpy(&bits, &value, 4);
            return patched(bytes, offset, bits);
        }

        // A home of the player's at cell (2, 3) with an empty id and nothing carried.
        const std::string kHomeRecord = "02000000" "00000040" "00004040" "00000000"
                                        "00000000" "ffffffff" "ffffffff" "01000100"
                                        "ffffffff" "00000000" "00000000" "ffffffff" "ffffffff"
                                        "00000000" "0000" "ffffffff" "01000000" "0000000000";

        // Builds the level from kConfig and kTypes before each test and adds helpers that write
        // the level the way a save does and read it into a new level the way a load does.
        class ActionsSaveTest : public ActionsFixture
        {
        protected:
            // Gives the player 1000 Money and 10 Men. This covers the Home upgrade's cost of 100
            // Money and 3 Men, so a build of a Home can start and hold its workers.
            void SetUp() override
            {
                SetUpLevel(kConfig, kTypes);
                m_game->m_resources.addItem("Money", 1000);
                m_game->m_resources.addItem("Men", 10);
            }

            // What the level writes: the unit count, the units numbered in list order, the actions.
            std::string saveLevel()
            {
                // Numbers the units 0, 1, 2 and so on in list order. Each unit gets the map's size
                // just before it is inserted, and these numbers are the indexes that loadLevel's
                // units vector will hold.
                tUnitsIDs ids;
                for (const cUnitPtr& unit : m_game->m_units)
                    ids.emplace(unit, static_cast<Int>(ids.size()));
                // The unit count comes first, then the units, then the action block. loadLevel
                // reads them back in exactly this order, so the two helpers must change together.
                return bytesOf([&](Ogre::DataStream& s) {
                    writeValue<Int>(s, static_cast<Int>(m_game->m_units.size()));
                    for (const cUnitPtr& unit : m_game->m_units)
                        cUnit::saveUnit(s, unit, ids);
                    controller().save(s, ids);
                });
            }

            // A fresh level that reads the save back as the level's loader does.
            Bool loadLevel(std::string bytes)
            {
                // The old game is stopped and released before a new cGame is made. The readback
                // therefore lands in a level that holds none of the units written, and equal bytes
                // on the second save come only from what was read.
                controller().Stop();
                m_game.reset();
                cScavenger::freeAll();
                sLevelInfo info;
                info.m_level = 1;
                m_game.reset(new cGame(info));
                m_game->m_game_state = READY;
                // The stream reads the caller's copy of the bytes in place, with freeOnClose false
                // and readOnly true. That copy is a by-value parameter, so it outlives the stream.
                Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
                cRecordReader reader(stream, "level");
                Int count = 0;
                // A unit count outside 0 to 1000 makes the load fail before any unit is read.
                if (!reader.readInRange(count, 0, 1000, "unit count"))
                    return false;
                tUnitsPtrVector units;
                for (Int k = 0; k < count; ++k)
                {
                    cUnitPtr unit;
                    // loadUnit reports success with -1, as the good-record check further down
                    // shows. Any other result, UNIT_REFUSED among them, ends the load with false.
                    if (cUnit::loadUnit(stream, unit) != -1)
                        return false;
                    units.push_back(unit);
                }
                // The action block gives its units as indexes into this vector, which holds the
                // units in the order they were read. That matches the numbering saveLevel wrote.
                return controller().load(stream, units);
            }

            // Places a player's Home, by default at cell (2, 3), which is the unit kHomeRecord is
            // written from.
            cUnitPtr home(Vector2 cell = Vector2(2, 3)) { return place("Home", true, cell); }
        };
    }

    TEST_F(ActionsSaveTest, AUnitRecordIsItsFieldsBackToBack)
    {
        cUnitPtr unit = home();
        const std::string bytes = bytesOf([&](Ogre::DataStream& s) { cUnit::saveUnit(s, unit, tUnitsIDs()); });
        // 71 bytes is the full length of kHomeRecord: its 142 hex digits taken two to a byte.
        EXPECT_EQ(71u, bytes.size());
        EXPECT_EQ(kHomeRecord, hex(bytes));
    }

    TEST_F(ActionsSaveTest, ActionRecordsAreTheCommonPartAndTheirFields)
    {
        cUnitPtr built = m_game->buildUnit("Home", Vector2(0, 0), m_game->cellCenterPoint(Vector2(0, 0)));
        cUnitPtr renting = home(Vector2(4, 0));
        cUnitPtr sold = home(Vector2(6, 0));
        m_game->m_game_state = PLAYING;
        controller().buildUnit(built, cUnitPtr());
        controller().produceRent(renting);
        controller().sellUnit(sold, false);
        // These numbers 0, 1 and 2 are the unit fields written into the build, rent and sale
        // records below.
        const tUnitsIDs ids{{built, 0}, {renting, 1}, {sold, 2}};
        const std::string bytes = bytesOf([&](Ogre::DataStream& s) { controller().save(s, ids); });
        EXPECT_EQ("03000000"
                  // build: kind, started, paused, speed 2; unit 0, 4 s, 0 s, 3 workers, 100 money
                  "03000000" "0100" "00000040" "00000000" "00008040" "00000000"
                  "00" "01000000" "01000000" "03000000" "00" "01000000" "00000000" "64000000"
                  // rent: unit 1, a cycle of 5 s, nothing run, nothing ready, no countdown
                  "06000000" "0100" "00000040" "01000000" "0000a040" "00000000" "00000000" "00000000"
                  // sale: unit 2, 10 s, nothing run, slow
                  "09000000" "0100" "00000040" "02000000" "00002041" "00000000" "00",
                  hex(bytes));
        // A unit the numbering lacks is written as none, never as the first unit.
        const std::string lost = bytesOf([&](Ogre::DataStream& s) { controller().save(s, tUnitsIDs()); });
        // The offset skips the block's 4-byte count and the first action's 10-byte common part: a
        // 4-byte kind, 2 flag bytes and a 4-byte speed. What follows is the build's unit field,
        // which with an empty numbering must be -1.
        EXPECT_EQ("ffffffff", hex(lost.substr(4 + 10, 4)));
    }

    TEST_F(ActionsSaveTest, ALevelReadBackIsWrittenAgainToTheSameBytes)
    {
        cUnitPtr built = m_game->buildUnit("Home", Vector2(0, 0), m_game->cellCenterPoint(Vector2(0, 0)));
        cUnitPtr renting = home(Vector2(4, 0));
        cUnitPtr sold = home(Vector2(6, 0));
        sold->setId("corner house");
        sold->setHDWD(true);
        sold->m_resources.addItem("Money", 12);
        // A level being played: its rent started with it.
        m_game->m_game_state = PLAYING;
        controller().buildUnit(built, cUnitPtr());
        controller().produceRent(renting);
        controller().sellUnit(sold, false);
        // One second of play, with the build's elapsed time at 1.0 s. Pausing afterwards means the
        // record carries the paused flag as well.
        play(1.0f);
        controller().setPause(true);
        const std::string first = saveLevel();
        ASSERT_TRUE(loadLevel(first));
        // The comparison is made as hex so that a failure shows which bytes differ.
        EXPECT_EQ(hex(first), hex(saveLevel()));

        // What the records held is back: the build resumes where it stood, held and paused.
        ASSERT_EQ(3u, controller().startedActions().size());
        auto build = std::dynamic_pointer_cast<BuildActionItem>(controller().startedActions().at(1));
        ASSERT_TRUE(build);
        // This is the 1.0 s played before the save, read back from the record.
        EXPECT_FLOAT_EQ(1.0f, build->elapsed());
        EXPECT_TRUE(build->isPaused());
        EXPECT_EQ(BuildActionItemType, build->unit()->m_lock);
        EXPECT_EQ(US_BUILD, build->unit()->getState());
        EXPECT_TRUE(build->progress());
        const cUnitPtr building = build->unit();
        controller().setPause(false);
        // The build's time is 4 s, and 1 s had already passed before the save. The 3 s played here
        // take it exactly to its end, after which the Home is idle and its lock is released.
        play(3.0f);
        EXPECT_EQ(US_IDLE, building->getState());
        EXPECT_FALSE(building->isLocked());
        // The workers come back to the fresh level's stock.
        EXPECT_EQ(3, m_game->m_resources.getItemValue("Men"));
    }

    TEST_F(ActionsSaveTest, DamagedUnitRecordsAreRefusedWholeAndLogged)
    {
        const std::string good = unhex(kHomeRecord);
        const Float nan = std::numeric_limits<Float>::quiet_NaN();
        struct Case
        {
            const char* name;
            std::string bytes;
            const char* field;
        };
        std::string flag = good;
        // The player flag at byte 28 is a single byte, so it is set directly to 2 and not through
        // the 4-byte patched helper.
        flag[28] = 2;
        const Case cases[] = {
            {"type 999", patched(good, 0, Int(999)), "type id"},
            {"NaN cell", patched(good, 4, nan), "cell x"},
            {"cell far off", patched(good, 8, 1e9f), "cell y"},
            {"id length 2^31", patched(good, 12, Int(0x80000000u)), "id"},
            {"id longer than the save", patched(good, 12, Int(0x7fffffff)), "id"},
            {"upgrade level 5", patched(good, 16, Int(5)), "upgrade level"},
            {"power level -2", patched(good, 20, Int(-2)), "power feature level"},
            {"eco level 1", patched(good, 24, Int(1)), "eco feature level"},
            {"flag byte 2", flag, "player flag"},
            {"sell state 3", patched(good, 44, Int(3)), "sell state"},
            {"holder -5", patched(good, 48, Int(-5)), "holder index"},
            {"lock 7", patched(good, 52, Int(7)), "lock"},
            {"status icon 50", patched(good, 58, Int(50)), "status icon"},
            {"state 99", patched(good, 62, Int(99)), "state"},
            {"resource count -1", patched(good, 67, Int(-1)), "item count"},
        };
        // The count of units before the loads: a refused record must not have added a unit to the
        // level on the way.
        const size_t units_before = m_game->m_units.size();
        for (const auto& c : cases)
        {
            // The log is cleared for each case so that the checks on "Save test.sav: " and the
            // field name see only the lines from this load.
            m_lines.clear();
            std::string bytes = c.bytes;
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            cUnitPtr unit;
            // Refused whole means the result is UNIT_REFUSED and unit is left null, not a
            // half-read unit.
            EXPECT_EQ(cUnit::UNIT_REFUSED, cUnit::loadUnit(stream, unit)) << c.name;
            EXPECT_FALSE(unit) << c.name;
            EXPECT_EQ(units_before, m_game->m_units.size()) << c.name;
            EXPECT_FALSE(linesWith(std::string("Save test.sav: ")).empty()) << c.name;
            EXPECT_FALSE(linesWith(c.field).empty()) << c.name;
        }
        // Every prefix of the good record, from 0 bytes to 70 bytes, must be refused the same way.
        // An empty prefix is included, and &bytes[0] is still valid for it.
        for (size_t cut = 0; cut < good.size(); ++cut)
        {
            std::string bytes = good.substr(0, cut);
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            cUnitPtr unit;
            EXPECT_EQ(cUnit::UNIT_REFUSED, cUnit::loadUnit(stream, unit)) << cut;
            EXPECT_EQ(units_before, m_game->m_units.size()) << cut;
        }
        // The untouched record still loads. It returns -1 and gives the player's Home at (2, 3),
        // which shows that each case above fails only because of its patched field.
        std::string bytes = good;
        Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
        cUnitPtr unit;
        EXPECT_EQ(-1, cUnit::loadUnit(stream, unit));
        ASSERT_TRUE(unit);
        EXPECT_EQ(Vector2(2, 3), unit->getCellPos());
        EXPECT_TRUE(unit->isPlayer());
    }

    TEST_F(ActionsSaveTest, DamagedActionRecordsAreRefusedWholeAndLogged)
    {
        cUnitPtr a = home(Vector2(0, 0));
        cUnitPtr b = home(Vector2(4, 0));
        cUnitPtr c = home(Vector2(6, 0));
        const tUnitsIDs ids{{a, 0}, {b, 1}, {c, 2}};
        a->setState(US_BUILD, true);
        // Each record is a block of one action, so the case offsets count the block's 4-byte count
        // as well.
        auto record = [&](const ActionItemPtr& action) {
            return bytesOf([&](Ogre::DataStream& s) {
                writeValue<Int>(s, 1);
                action->save(s, ids);
            });
        };
        auto build = std::make_shared<BuildActionItem>(a, cUnitPtr());
        build->start();
        auto rent = std::make_shared<RentActionItem>(b);
        rent->start();
        auto sale = std::make_shared<SellUnitAction>(c, false);
        sale->start();
        const std::string build_bytes = record(build);
        const std::string rent_bytes = record(rent);
        const std::string sale_bytes = record(sale);
        // The original actions are destroyed so that, after a refused load, the only thing that
        // could lock a or c would be something the load applied.
        build->destroy();
        rent->destroy();
        sale->destroy();
        const Float nan = std::numeric_limits<Float>::quiet_NaN();
        // Offsets after the block's count (4) and the common part (10).
        const struct
        {
            const char* name;
            std::string bytes;
            const char* field;
        } cases[] = {
            {"build of unit -5", patched(build_bytes, 14, Int(-5)), "unit"},
            {"build of unit 999", patched(build_bytes, 14, Int(999)), "unit"},
            {"build of no unit", patched(build_bytes, 14, Int(-1)), "unit"},
            {"build time 0", patched(build_bytes, 18, 0.0f), "build time"},
            {"build time NaN", patched(build_bytes, 18, nan), "build time"},
            {"build elapsed -1", patched(build_bytes, 22, -1.0f), "elapsed"},
            {"build workers count -3", patched(build_bytes, 27, Int(-3)), "workers held"},
            {"rent of unit 999", patched(rent_bytes, 14, Int(999)), "unit"},
            {"rent cycle 0", patched(rent_bytes, 18, 0.0f), "cycle time"},
            {"rent elapsed infinite", patched(rent_bytes, 22, std::numeric_limits<Float>::infinity()), "elapsed"},
            {"rent countdown -1", patched(rent_bytes, 30, -1.0f), "auto-collect countdown"},
            {"sale time -1", patched(sale_bytes, 18, -1.0f), "sell time"},
            {"sale elapsed NaN", patched(sale_bytes, 22, nan), "elapsed"},
            {"speed NaN", patched(sale_bytes, 10, nan), "progress speed"},
        };
        const tUnitsPtrVector units{a, b, c};
        for (const auto& k : cases)
        {
            m_lines.clear();
            std::string bytes = k.bytes;
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            // A refused block starts no action. The checks that follow confirm nothing is started,
            // nothing is locked and the field is named in the log.
            EXPECT_FALSE(controller().load(stream, units)) << k.name;
            EXPECT_TRUE(controller().startedActions().empty()) << k.name;
            EXPECT_FALSE(a->isLocked() || c->isLocked()) << k.name;
            EXPECT_FALSE(linesWith(k.field).empty()) << k.name;
        }
        // GameController::check checks a block without a level, given only the number of units its
        // indexes may refer to. Here that is 3, for a, b and c. Each shorter prefix must fail and
        // the whole record must pass.
        for (const std::string& good : {build_bytes, rent_bytes, sale_bytes})
        {
            for (size_t cut = 0; cut < good.size(); ++cut)
            {
                std::string bytes = good.substr(0, cut);
                Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
                EXPECT_FALSE(GameController::check(stream, 3)) << cut;
            }
            std::string bytes = good;
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            EXPECT_TRUE(GameController::check(stream, 3));
        }
        // A rent whose building was gone when saved comes back and ends on its first update.
        std::string bytes = patched(rent_bytes, 14, Int(-1));
        Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
        // Unlike a build, whose unit of -1 is refused above, a rent with no unit is accepted.
        ASSERT_TRUE(controller().load(stream, units));
        play(0.1f);
        EXPECT_TRUE(controller().startedActions().empty());
    }

    TEST_F(ActionsSaveTest, ABlockWhereTwoActionsHoldOneUnitIsRefusedAndASequenceHoldsItsChildrensUnits)
    {
        cUnitPtr a = home(Vector2(0, 0));
        cUnitPtr b = home(Vector2(4, 0));
        const tUnitsIDs ids{{a, 0}, {b, 1}};
        auto build = std::make_shared<BuildActionItem>(a, cUnitPtr());
        build->start();
        auto sale_of_b = std::make_shared<SellUnitAction>(b, false);
        sale_of_b->start();
        // Makes an unstarted BaseActionsItem holding the given actions as its children.
        auto sequence = [](std::vector<ActionItemPtr> children) {
            auto item = std::make_shared<BaseActionsItem>();
            for (const ActionItemPtr& child : children)
                item->addAction(child);
            return item;
        };
        // Writes a block with the given numbering. With b_as_a, both a and b are written as unit
        // 0, so b's sale reads back as a sale of a.
        auto block = [&](std::vector<ActionItemPtr> actions, const tUnitsIDs& numbers) {
            return bytesOf([&](Ogre::DataStream& s) {
                writeValue<Int>(s, static_cast<Int>(actions.size()));
                for (const ActionItemPtr& action : actions)
                    action->save(s, numbers);
            });
        };
        // The sale of b written as a sale of a.
        const tUnitsIDs b_as_a{{a, 0}, {b, 0}};
        const struct
        {
            const char* name;
            std::string bytes;
        } cases[] = {
            {"a build and a sale of one unit", block({build, sale_of_b}, b_as_a)},
            {"two sales of one unit", block({sale_of_b, sale_of_b}, ids)},
            {"a sequence of a build and a sale of one unit", block({sequence({build, sale_of_b})}, b_as_a)},
            {"a sale beside a sequence holding its unit", block({sequence({build}), sale_of_b}, b_as_a)},
            {"two sequences holding one unit", block({sequence({sale_of_b}), sequence({sale_of_b})}, ids)},
        };
        // Written as a running sequence: after the block's count and the sequence's kind, its started flag.
        std::string good = block({sequence({build}), sale_of_b}, ids);
        good[8] = 1;
        const tUnitsPtrVector units{a, b};
        // The locks that the started build and sale set on a and b are noted here. They are put
        // back before the good block is loaded, after destroy has run on both actions.
        const Int a_lock = a->m_lock;
        const Int b_lock = b->m_lock;
        build->destroy();
        sale_of_b->destroy();
        for (const auto& k : cases)
        {
            SCOPED_TRACE(k.name);
            std::string bytes = k.bytes;
            // check is run on a stream of its own, because it consumes the bytes. The load then
            // reads from a new stream over the same bytes.
            Ogre::MemoryDataStream checked("test.sav", &bytes[0], bytes.size(), false, true);
            EXPECT_FALSE(GameController::check(checked, 2)) << "refused before the level is built";
            m_lines.clear();
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            EXPECT_FALSE(controller().load(stream, units));
            EXPECT_TRUE(controller().startedActions().empty());
            EXPECT_FALSE(linesWith("is held by another action too").empty());
        }

        // A sequence read back keeps the lock of the build it holds, which finishes as a build does.
        a->m_lock = a_lock;
        b->m_lock = b_lock;
        std::string bytes = good;
        Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
        ASSERT_TRUE(controller().load(stream, units));
        EXPECT_EQ(BuildActionItemType, a->m_lock) << "the sequence's child still holds its unit";
        EXPECT_EQ(SellUnitActionType, b->m_lock);
        // 60 frames of 0.1 s give 6 s, more than the 4 s build that was saved before any time
        // passed. The bound stops the loop if the build never ends.
        for (int frame = 0; frame < 60 && a->isLocked(); ++frame)
            play(0.1f);
        EXPECT_FALSE(a->isLocked()) << "the build has finished";
        EXPECT_EQ(US_IDLE, a->getState());
    }

    TEST_F(ActionsSaveTest, TheSaveFuzzSeedsAreWholeSavesTheCheckAccepts)
    {
        for (const char* name : {"level.sav", "empty.sav", "gone.sav"})
        {
            // The seed saves kept for fuzzing must be saves that the checks accept in full.
            std::ifstream file(std::string(VRX_TEST_SOURCE_DIR) + "/fuzz/seeds/save/" + name, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(bytes.empty()) << name;
            Ogre::MemoryDataStream stream(name, &bytes[0], bytes.size(), false, true);
            cRecordReader reader(stream, "level");
            Int count = 0;
            ASSERT_TRUE(reader.read(count, "unit count")) << name;
            for (Int k = 0; k < count; ++k)
                EXPECT_TRUE(cUnit::checkUnit(stream, count)) << name << " " << k;
            EXPECT_TRUE(GameController::check(stream, count)) << name;
            // The checks must consume the whole file, which means no bytes are left over after the
            // last action record.
            EXPECT_EQ(bytes.size(), stream.tell()) << name;
        }
    }
}
