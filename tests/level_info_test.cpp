// The level record's image, as the save writes it byte for byte: fields at their offsets,
// little-endian, and the padding after the flag always zero.
#include "LevelInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace
{
    std::vector<unsigned char> image(const sLevelInfo& info)
    {
        std::vector<unsigned char> bytes(sizeof(info));
        std::memcpy(bytes.data(), &info, sizeof(info));
        return bytes;
    }

    TEST(LevelInfo, ANewRecordIsAllZeros)
    {
        // Made over memory full of other bytes, as a record on a used stack would be.
        alignas(sLevelInfo) unsigned char place[sizeof(sLevelInfo)];
        std::memset(place, 0xab, sizeof(place));
        const sLevelInfo* info = new (place) sLevelInfo;
        EXPECT_EQ(std::vector<unsigned char>(32, 0), image(*info));
    }

    TEST(LevelInfo, FieldsLieWhereTheSaveHasThem)
    {
        sLevelInfo info;
        info.m_continue = true;
        info.m_district = 2;
        info.m_level = 0x0105;
        info.m_reputation = -1;
        info.m_max_reputation = 300;
        info.m_traffic_delay = vrx::Vector2(5.0f, 12.0f);
        info.m_last_level = 40;
        const sLevelInfo copy = info;
        const std::vector<unsigned char> expected = {
            1, 0, 0, 0,                  // continue, padding
            2, 0, 0, 0,                  // district
            0x05, 0x01, 0, 0,            // level
            0xff, 0xff, 0xff, 0xff,      // reputation
            0x2c, 0x01, 0, 0,            // most reputation
            0x00, 0x00, 0xa0, 0x40,      // traffic delay 5.0f
            0x00, 0x00, 0x40, 0x41,      // and 12.0f
            40, 0, 0, 0,                 // last level
        };
        EXPECT_EQ(expected, image(copy));
    }

    TEST(LevelInfo, PaddingReadBackFromASaveIsDropped)
    {
        std::vector<unsigned char> saved(32, 0);
        saved[0] = 1;
        saved[1] = 0x5a;
        saved[2] = 0x5a;
        saved[3] = 0x5a;
        saved[8] = 7;
        sLevelInfo info;
        std::memcpy(&info, saved.data(), saved.size());
        info.clearPadding();
        EXPECT_TRUE(info.m_continue);
        EXPECT_EQ(7, info.m_level);
        EXPECT_EQ(0, image(info)[1] | image(info)[2] | image(info)[3]);
    }
}
