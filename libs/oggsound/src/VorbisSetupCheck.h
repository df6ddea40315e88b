// A walk over the codebooks of a Vorbis setup header before the Vorbis library unpacks it. That
// library divides by a codebook's dimensions when it decodes, and a book of no dimensions, or one
// whose codeword lengths it refuses (it keeps the books it made before, half made), would end the
// game instead of going silent.
#pragma once

#include <OgreString.h>

#include <vector>

namespace oggsound
{
    // True when the packet is a Vorbis setup header whose codebooks all have dimensions, entries
    // and codeword lengths that make a whole code, and end inside the packet. Otherwise false with what was wrong. The rest of the
    // header, after the codebooks, is left to the Vorbis library.
    bool checkVorbisSetup(const std::vector<unsigned char>& packet, Ogre::String& fault);
}
