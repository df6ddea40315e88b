#include "uiComponentUI.h"
#include "uiDebugUI.h"
#include "uiLogicUI.h"
#include "ui/pyro/uiPyroRoot.h"
#include "uiScavenger.h"
#include "uiSpriteManager.h"
#include "uiUI.h"
#include "ui/views/uiAlphaBack.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxEngineDebug.h"

#include <initializer_list>
#include <set>

namespace vrx
{
    namespace
    {
        // Fading out on its way to the scavenger, which takes it when the fade ends.
        Bool isDiscarding(const cView* view)
        {
            const cAlphaBack* back = dynamic_cast<const cAlphaBack*>(view);
            return view->getFadeState() == FS_DISCARDING || (back && back->getAlphaFade() == cAlphaBack::AF_DISCARDING);
        }
    }

    Bool cComponentUI::initialize()
    {
        VRX_TRY
        m_logic = new cLogicUI();
        iLogic::getSingleton().addSubLogic(m_logic);

        // The particle root is a singleton of its own; the component makes and frees it.
        (new cPyroRoot())->initialize();

        cEngine& engine = cEngine::getSingleton();
        m_sprite_manager = new cSpriteManager();
        m_sprite_manager->initialize(engine.getSceneManager(), engine.getViewport(), 100);

        if (iConstants* constants = iConstants::getSingletonPtr())
            constants->getProperty("ui", "no_pyro", m_no_pyro);
        // F9's debug colouring only where the engine shows its own debug overlay.
        if (cEngineDebug::getSingletonPtr())
            new cDebugUI();
        return true;
        VRX_CATCH("bool cComponentUI::initialize()")
    }

    void cComponentUI::shutdown()
    {
        VRX_TRY
        // A view still fading out when the game stops (the loading screen the player has just left,
        // a question just answered) would never reach the scavenger: it goes now with the rest
        // rather than outlive the interface it is bound to.
        std::set<cView*> leaving;
        for (const tViewSet* views : std::initializer_list<const tViewSet*>{&cUI::getProcessSet(), &cUI::getTransparenty()})
            for (cView* view : *views)
                if (isDiscarding(view) && !cScavenger::isInGarbage(view))
                    leaving.insert(view);
        for (cView* view : leaving)
            cScavenger::discard(view);
        cScavenger::freeAll();
        // Gone before the renderer, so F9 never reaches a deleted one.
        delete cDebugUI::getSingletonPtr();
        if (m_sprite_manager)
        {
            m_sprite_manager->shutdown();
            delete m_sprite_manager;
            m_sprite_manager = nullptr;
        }
        delete cPyroRoot::getSingletonPtr();
        if (m_logic)
        {
            iLogic::getSingleton().removeSubLogic(m_logic);
            delete m_logic;
            m_logic = nullptr;
        }
        VRX_CATCH("void cComponentUI::shutdown()")
    }

    const String& cComponentUI::getName() const
    {
        static const String name = "ui";
        return name;
    }
}
