// A strict walk over an Ogg file's pages before the Vorbis library sees it. That library trusts
// the framing: pages of a second stream, a hole in the numbering or bytes between pages send its
// seeking off to stale pages, and a damaged file would then end the game instead of going silent.
#pragma once

#include <OgreDataStream.h>

namespace oggsound
{
    // True when the stream, read from where it stands to its end, is nothing but the pages of one
    // logical stream: whole, checksummed, numbered in order, flagged consistently and with
    // granule positions that never go back; and, for a Vorbis stream, whose setup header passes
    // checkVorbisSetup. Otherwise false with what was wrong and where.
    bool checkOggPages(Ogre::DataStream& stream, Ogre::String& fault);
}
