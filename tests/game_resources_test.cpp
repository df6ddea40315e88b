// Resource bundles: covering a price, arithmetic and the two limits, setting items, reading a block
// of the data, and the record of the level save byte by byte.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "GameResources.h"
#include "Units/UnitsConfig.h"

#include <OgreDataStream.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vrx::test
{
    namespace
    {
        // The limits the arithmetic and loading tests expect, 1000 for Money and 20 for Men, are
        // the max_money_value and max_workers_value given here. Wood has no such attribute and no
        // limit.
        class GameResourcesTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                // The base fixture is set up first, because both configs are built from its
                // element() helper.
                EffectsFixture::SetUp();
                m_config.reset(new cGameConfig(element(R"(<GameConfig max_money_value="1000" max_workers_value="20"/>)")));
                m_units.reset(new cUnitsConfig(element(R"(<Units><U Name="Money"/><U Name="Men"/><U Name="Wood"/></Units>)")));
            }

            void TearDown() override
            {
                // The units and then the config are released before the base fixture is torn down,
                // the reverse of the order they were made in.
                m_units.reset();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            // A bundle of the given (name, count) items.
            static cGameResources bundle(std::initializer_list<std::pair<const char*, Int>> items)
            {
                // addItem sets a count rather than adding to it, so a name given twice in the list
                // keeps its last count.
                cGameResources made;
                for (const auto& item : items)
                    made.addItem(item.first, item.second);
                return made;
            }

            static std::string record(const cGameResources& resources)
            {
                // The 64-byte stream holds every record these tests write, the largest being 21
                // bytes. tell() gives the bytes save wrote, so the string excludes the unused part
                // of the buffer.
                Ogre::MemoryDataStream stream(64);
                resources.save(stream);
                return std::string(reinterpret_cast<const char*>(stream.getPtr()), stream.tell());
            }

            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
        };
    }

    TEST_F(GameResourcesTest, IsEnough)
    {
        // A missing stock item passes a need of zero, but an empty stock fails a need of -9. A
        // missing item is therefore not simply compared as a count of 0. Negative counts in both
        // bundles compare as numbers: -3 covers -9, but -9 does not cover -3.
        const struct
        {
            cGameResources stock;
            cGameResources needed;
            Bool enough;
        } cases[] = {
            {bundle({}), bundle({}), true},
            {bundle({}), bundle({{"Money", 0}, {"Men", 0}}), true},
            {bundle({{"Money", 50}}), bundle({{"Money", 50}}), true},
            {bundle({{"Money", 49}}), bundle({{"Money", 50}}), false},
            {bundle({{"Money", 500}}), bundle({{"Money", 50}, {"Men", 1}}), false},
            {bundle({{"Men", -9}}), bundle({{"Men", -3}}), false},
            {bundle({{"Men", -3}}), bundle({{"Men", -9}}), true},
            {bundle({}), bundle({{"Men", -9}}), false},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.enough, c.stock.isEnough(c.needed));
    }

    TEST_F(GameResourcesTest, ArithmeticKeepsNegativeCountsAndCapsMoneyAndWorkers)
    {
        // Trace: subtracting makes Men 0-3 = -3 and Wood 5-8 = -3. Adding then gives Money 1300,
        // capped to 1000, Men 37, capped to 20, and Wood 4997.
        cGameResources stock = bundle({{"Money", 900}, {"Wood", 5}});
        stock -= bundle({{"Men", 3}, {"Wood", 8}});
        EXPECT_EQ(-3, stock.getItemValue("Men"));
        EXPECT_EQ(-3, stock.getItemValue("Wood"));
        stock += bundle({{"Money", 400}, {"Men", 40}, {"Wood", 5000}});
        EXPECT_EQ(1000, stock.getItemValue("Money"));
        EXPECT_EQ(20, stock.getItemValue("Men"));
        EXPECT_EQ(4997, stock.getItemValue("Wood")) << "other resources have no limit";
        // 4997 plus the largest Int would overflow, so the sum is expected to saturate.
        stock += bundle({{"Wood", 2147483647}});
        EXPECT_EQ(2147483647, stock.getItemValue("Wood")) << "but stop at the largest count instead of wrapping";
        // Adding to an empty bundle creates only Wood; the Money and Men limits do not create
        // those items.
        cGameResources empty;
        empty += bundle({{"Wood", 1}});
        EXPECT_EQ(1u, empty.items().size()) << "a missing item gets nothing added by the limits";
    }

    TEST_F(GameResourcesTest, AddItemSetsTheCount)
    {
        cGameResources made;
        // Setting by name and then by the unit's int type for the same name replaces the count, so
        // the result is 7, not 11.
        made.addItem("Men", 4);
        made.addItem(m_units->unitIntType("Men"), 7);
        EXPECT_EQ(7, made.getItemValue("Men"));
        EXPECT_EQ(0, made.getItemValue("Money"));
        EXPECT_EQ(1u, made.items().size()) << "reading creates no item";
    }

    TEST_F(GameResourcesTest, LoadXmlLaterChildrenWinAndCountsDefaultToZero)
    {
        // Children apply in order. Money becomes 100, then 50, then 5000, which is capped to 1000.
        // Men without a Count gets 0. The nameless child adds nothing, so only Wood, Money and Men
        // remain.
        cGameResources made = bundle({{"Wood", 3}});
        made.loadXML(element(R"(<ResUp><R Name="Money" Count="100"/><R Name="Money" Count="50"/><R Name="Men"/>
                                   <R Count="9"/><R Name="Money" Count="5000" Other="1"/></ResUp>)"));
        EXPECT_EQ(1000, made.getItemValue("Money")) << "the last Money, within the limit";
        EXPECT_EQ(0, made.getItemValue("Men"));
        EXPECT_EQ(3, made.getItemValue("Wood")) << "items no child names keep their counts";
        EXPECT_EQ(3u, made.items().size());
    }

    TEST_F(GameResourcesTest, RecordBytes)
    {
        // An empty, default-made bundle records as five zero bytes.
        EXPECT_EQ(std::string(5, '\0'), record(cGameResources()));
        cGameResources stock(true);
        stock.addItem("Wood", 258);
        stock.addItem("Money", -2);
        // The length is given explicitly because the literal holds zero bytes, and the
        // char-pointer constructor would stop at the first one.
        const std::string expected("\x01\x02\x00\x00\x00"
                                   "\x00\x00\x00\x00\xfe\xff\xff\xff"
                                   "\x02\x00\x00\x00\x02\x01\x00\x00",
                                   21);
        EXPECT_EQ(expected, record(stock));
    }

    TEST_F(GameResourcesTest, LoadKeepsItemsAlreadyHeldAndStopsAtTheEndOfTheStream)
    {
        cGameResources source(true);
        source.addItem("Money", 70);
        source.addItem("Men", 4);
        std::string bytes = record(source);
        Ogre::MemoryDataStream whole(&bytes[0], bytes.size());
        // This bundle already holds Money 5, and load keeps it even though the record carries
        // Money 70; Men 4 is added.
        cGameResources loaded = bundle({{"Money", 5}});
        EXPECT_TRUE(loaded.load(whole));
        // The bundle was made without the flag, so load takes notifies from the record of the
        // flagged source.
        EXPECT_TRUE(loaded.notifies());
        EXPECT_EQ(5, loaded.getItemValue("Money"));
        EXPECT_EQ(4, loaded.getItemValue("Men"));

        // The stream is one byte short. load reports failure but keeps the items it read before
        // the cut: Money 70 and nothing else.
        Ogre::MemoryDataStream cut(&bytes[0], bytes.size() - 1);
        cGameResources partial;
        EXPECT_FALSE(partial.load(cut));
        EXPECT_EQ(70, partial.getItemValue("Money"));
        EXPECT_EQ(1u, partial.items().size());
    }

    TEST_F(GameResourcesTest, CopiesNeverNotify)
    {
        cGameResources stock(true);
        // A copy of a flagged bundle does not take its notifies flag.
        cGameResources copy(stock);
        EXPECT_FALSE(copy.notifies());
        cGameResources assigned;
        assigned = stock;
        EXPECT_FALSE(assigned.notifies()) << "assignment keeps the target's flag";
    }
}
