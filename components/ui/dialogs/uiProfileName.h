// Which characters a player may type into a profile name. Names end up in the profile list file,
// so anything that file would have to escape, or could not hold at all, is kept out.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    // False for the blank, the ASCII punctuation other than the hyphen, a few typographic marks,
    // the numero sign and every control character; Backspace passes so that the field can edit.
    Bool isProfileNameChar(UInt code);
}
