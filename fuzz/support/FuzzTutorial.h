// The tutorial as the fuzz targets of its files play it.
#pragma once

class cTutorialManager;

namespace vrx::fuzz
{
    // Every tip opened, then asked for in turn as each kind of tip, its waiting time run down, shown,
    // and done or cancelled; then the tips of level 1 cleared.
    void showEveryTip(cTutorialManager& tutorial);
}
