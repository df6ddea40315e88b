// Forward declarations of the sound library, so that headers which only pass its objects around
// include nothing more.
#pragma once

namespace oggsound
{
    class cOggSound;
    class cOggSoundManager;
    class cOggSoundPlugin;
    class iOggSoundListener;
}
