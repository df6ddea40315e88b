// Forward declarations of the UI framework, so that its headers include little.
#pragma once

#include <set>

namespace vrx
{
    class cView;
    class cControl;
    class cState;
    class cPicture;
    class cScavenger;
    class cUI;
    class cLogicUI;
    class cComponentUI;
    class cSpriteManager;
    class cInputManagerUI;
    class iXml;
    struct sSpriteElement;

    // Ordered by pointer value: children and every view registry.
    typedef std::set<cView*> tViewSet;
}
