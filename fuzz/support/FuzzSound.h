// Sound files as the sound library plays them, on OpenAL's silent device: decoded whole as an
// effect, and opened as a stream that is played, moved and stopped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrx::fuzz
{
    // The input becomes the file name of the data folder, which must be one FuzzWorld makes.
    void playSoundFile(const char* name, const std::uint8_t* data, size_t size);
}
