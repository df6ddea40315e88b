// Draws the effect compiler's procedural particle images (white shapes on alpha, tinted by the
// particles' colours) and encodes them as PNG, so effect sources need no picture files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PyroParticles
{
    // kind: "glow", "dot", "star" or "puff"; size: a power of two from 8 to 256. Throws
    // CPyroException for anything else.
    std::vector<std::uint8_t> PaintParticleImage(const std::string& kind, int size);

    // RGBA rows, top first, four bytes a pixel.
    std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);
}
