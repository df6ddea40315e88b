// Which level to play and the district figures its results need: built by whoever starts a level,
// copied whole by the level, and written byte for byte into the level save.
#pragma once

#include "vrxTypes.h"

#include <cstddef>
#include <cstdint>

struct sLevelInfo
{
    // True: the level resumes from the profile's save instead of its level file.
    vrx::Bool m_continue = false;
    // The three bytes after the flag go into the save as they stand, so they are kept at zero:
    // nothing left over in memory ever reaches a file.
    std::uint8_t m_padding[3] = {0, 0, 0};
    // 0-based district (map page).
    vrx::Int m_district = 0;
    // 1-based level number over all districts: the level file is "Levels/n" + number + ".xml".
    vrx::Int m_level = 0;
    // The player's total reputation over all districts.
    vrx::Int m_reputation = 0;
    // The most reputation the level's district can give.
    vrx::Int m_max_reputation = 0;
    // Spawn delays of vehicles and pedestrians are drawn between x and y.
    vrx::Vector2 m_traffic_delay = vrx::Vector2(0.0f, 0.0f);
    // The number of the game's last level.
    vrx::Int m_last_level = 0;

    // A record read back from a save keeps its fields; what stood in the padding is dropped.
    void clearPadding() { m_padding[0] = m_padding[1] = m_padding[2] = 0; }
};

// The record's memory image is its image in the save.
static_assert(sizeof(sLevelInfo) == 32, "the level record is 32 bytes in the save");
static_assert(sizeof(vrx::Bool) == 1 && sizeof(vrx::Vector2) == 8, "the save's field sizes");
static_assert(offsetof(sLevelInfo, m_district) == 4 && offsetof(sLevelInfo, m_level) == 8 &&
                  offsetof(sLevelInfo, m_reputation) == 12 && offsetof(sLevelInfo, m_max_reputation) == 16 &&
                  offsetof(sLevelInfo, m_traffic_delay) == 20 && offsetof(sLevelInfo, m_last_level) == 28,
              "the level record's fields lie where the save has them");
