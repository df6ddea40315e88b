// WAV files through the sound library.
#include "FuzzSound.h"
#include "FuzzTarget.h"

VRX_FUZZ_TARGET(sound_wav) { vrx::fuzz::playSoundFile("fuzz.wav", data, size); }
