// How every screen starts a level (the main menu, the map, a restart and a replay) and ends one.
// A start is a loading screen showing the level's hint, the level built from the record (its
// unseen comics registering with the loading screen first), then the level itself registered, and
// the loading screen fading in as the current screen.
#pragma once

#include "LevelInfo.h"

class cPreloader;

// The loading screen; the level is cGame's one instance. A level that cannot be built takes its
// loading screen with it and passes its failure on.
cPreloader* startLevel(const sLevelInfo& info);

// The level in play, if any, finishes (its units, cells, tips and brief go) and is deleted.
void endLevel();
