/*
 * Runs the interface's part of each frame. While registered, it owns the UI input manager that
 * onRegister makes and onUnregister destroys. An update that is not paused runs the absolute and
 * process passes only when no view is fading, advances every fade, and drops views whose fade has
 * ended. It then calls the post-frame hook. Every update then frees discarded views, rebuilds the
 * sprite list from the render controls only when its version has changed, and prepares the sprite
 * frame.
 */
#include "uiLogicUI.h"
#include "ui/input/uiInputManager.h"
#include "uiScavenger.h"
#include "uiSpriteManager.h"
#include "uiUI.h"
#include "ui/views/uiButtonPrototype.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"

#include <vector>

namespace vrx
{
    const String& cLogicUI::getName() const
    {
        static const String name = "UI component sub-logic";
        return name;
    }

    void cLogicUI::onRegister()
    {
        m_input_manager = new cInputManagerUI();
        m_input_manager->initialize();
    }

    void cLogicUI::onUnregister()
    {
        // Unregistering without an earlier registration does nothing.
        if (!m_input_manager)
            return;
        m_input_manager->shutdown();
        delete m_input_manager;
        m_input_manager = nullptr;
    }

    void cLogicUI::addControlSprites(cControl* control)
    {
        cSpriteManager* sprites = cSpriteManager::getSingletonPtr();
        // A control whose picture could not be loaded draws nothing rather than a blank quad.
        if (!sprites || control->getAlpha() < 0.01f || control->isPictureMissing())
            return;
        if (control->getMultiSprites() || control->isOffsetMode())
        {
            for (const sSpriteElement& sprite : control->getSprites())
                sprites->addSprite(&sprite);
            return;
        }
        sprites->addSprite(&control->getSprite());
        if (control->getDoubleAnimRender())
            sprites->addSprite(&control->getSecondSprite());
    }

    void cLogicUI::update(Float)
    {
        VRX_TRY
        if (!m_paused)
        {
            tViewSet& fading = cUI::getTransparenty();
            if (fading.empty())
            {
                cUI::runAbsolutePass();
                cUI::runProcessPass();
            }
            // Finished views are collected and erased after the walk, because erasing from the set
            // under the loop's iterator would invalidate it; the vector is static so its storage
            // is reused each frame.
            static std::vector<cView*> finished;
            finished.clear();
            for (tViewSet::iterator it = fading.begin(); it != fading.end(); ++it)
            {
                VRX_TRY
                (*it)->changeTransparency();
                if ((*it)->getFadeState() == FS_NONE)
                    finished.push_back(*it);
                VRX_CATCH("for (tViewSet::iterator it = cUI::getTransparenty().begin(); it != cUI::getTransparenty().end(); ++it)")
            }
            for (cView* view : finished)
            {
                VRX_TRY
                fading.erase(view);
                VRX_CATCH("for (tViewSet::iterator it = views.begin(); it != views.end(); ++it)")
            }
            finished.clear();
            if (m_post_frame)
                m_post_frame(m_post_frame_data);
        }
        // Discarded views are freed even in paused frames.
        cScavenger::freeAll();
        // Taken before the walk: a change made while walking shows in the next frame's count.
        const std::uint64_t version = cUI::getSpritesVersion();
        cSpriteManager* sprites = cSpriteManager::getSingletonPtr();
        // The list is rebuilt whenever the manager cannot reuse the previous one for this version;
        // with no sprite manager the walk still runs, and addControlSprites returns at once for
        // every control.
        if (!sprites || !sprites->reuseSprites(version))
        {
            if (sprites)
                sprites->clearSprites();
            cUI::forEachRenderControl(&cLogicUI::addControlSprites);
            if (sprites)
                sprites->setSpritesVersion(version);
        }
        if (sprites)
            sprites->prepareFrame();
        // The top button and the press of this frame live until the next update.
        cButtonPrototype::resetTopButton();
        VRX_CATCH("void cLogicUI::update(float dt)")
    }
}
