// Ogg Vorbis files through the sound library.
#include "FuzzSound.h"
#include "FuzzTarget.h"

VRX_FUZZ_TARGET(sound_ogg) { vrx::fuzz::playSoundFile("fuzz.ogg", data, size); }
