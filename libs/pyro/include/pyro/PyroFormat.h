// The binary ".pyro" format: little-endian, "PYRO" and a version, the images with their bytes, then
// the emitters with their layers. Reading checks every size and count before it trusts it.
#pragma once

#include "pyro/PyroEffectDesc.h"

#include <cstdint>
#include <vector>

namespace PyroParticles
{
    const std::uint16_t PYRO_FORMAT_VERSION = 1;

    std::vector<std::uint8_t> WriteEffect(const sEffectDesc& effect);

    // Throws CPyroException saying what is wrong for a foreign, truncated or malformed file.
    sEffectDesc ReadEffect(const std::vector<std::uint8_t>& bytes);
}
