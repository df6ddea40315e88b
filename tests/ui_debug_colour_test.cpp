// The interface's debug colouring in the running engine: F9 switches it only where the engine has
// its debug overlay, through the engine's own input path, and the key listener leaves with the
// interface.
#include "TestApplication.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiDebugUI.h"
#include "ui/utils/uiSpriteManager.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vrx
{
    namespace
    {
        // Each run starts a fresh test application with or without the engine's debug overlay, as
        // the parameter says, and installs one component interface while the engine creates its
        // components.
        class DebugColourTest : public ::testing::TestWithParam<Bool>
        {
        protected:
            void SetUp() override
            {
                // Both settings go on the delegate before start() is called, so they are in place
                // when the application starts.
                m_app.delegate().engineDebug = GetParam();
                // The component is made inside the creation callback, so it is installed during
                // the engine's own component creation and not after start has returned.
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
            }

            void TearDown() override
            {
                // The component is uninstalled while the application still runs, and only then is
                // the application shut down.
                uninstall();
                m_app.shutdown();
            }

            void uninstall()
            {
                // The test body may already have uninstalled the component, so this guard turns
                // the second call from TearDown into a no-op.
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
            }

            // Keys go in where the engine's keyboard hands them on.
            static void press(OIS::KeyCode key)
            {
                // The event has no device and no text character, and only the key code is filled
                // in.
                static_cast<cInputManager&>(iInputManager::getSingleton()).keyPressed(OIS::KeyEvent(nullptr, key, 0));
            }
            static void release(OIS::KeyCode key)
            {
                static_cast<cInputManager&>(iInputManager::getSingleton()).keyReleased(OIS::KeyEvent(nullptr, key, 0));
            }
            // This is the sprite manager's flag that F9 is expected to toggle.
            static Bool colouring() { return cSpriteManager::getSingleton().isDebugColour(); }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
        };
    }

    TEST_P(DebugColourTest, F9SwitchesTheColouringOnlyWithTheEnginesDebugOverlay)
    {
        const Bool debug = GetParam();
        cDebugUI* object = cDebugUI::getSingletonPtr();
        // The debug interface object exists exactly when the overlay is on, and the next check
        // expects its key listener under the same condition.
        ASSERT_EQ(debug, object != nullptr);
        EXPECT_EQ(debug, iInputManager::getSingleton().hasKeyListener(object));

        struct Row
        {
            const char* what;
            void (*send)(OIS::KeyCode);
            OIS::KeyCode key;
            Bool on; // with the debug overlay
        };
        // The rows run in order and share state, so each expected value depends on every row
        // before it. `on` is the state expected with the overlay. Without the overlay the
        // expectation `debug && row.on` is always off.
        const Row rows[] = {
            {"F9 switches it on", press, OIS::KC_F9, true},
            {"releasing F9 changes nothing", release, OIS::KC_F9, true},
            {"another key changes nothing", press, OIS::KC_F8, true},
            {"F9 again switches it off", press, OIS::KC_F9, false},
        };
        for (const Row& row : rows)
        {
            row.send(row.key);
            EXPECT_EQ(debug && row.on, colouring()) << row.what;
        }
        ASSERT_TRUE(m_app.frames(1));

        if (!debug)
            return;
        // A second debug interface is refused while one exists, and the singleton stays the first
        // object.
        EXPECT_THROW(new cDebugUI(), Ogre::Exception) << "one at a time";
        EXPECT_EQ(object, cDebugUI::getSingletonPtr());
        uninstall();
        EXPECT_FALSE(cDebugUI::getSingletonPtr());
        EXPECT_FALSE(iInputManager::getSingleton().hasKeyListener(object)) << "the interface took it away";
        // This F9 goes to an input manager that no longer holds the removed listener.
        press(OIS::KC_F9);
    }

    // Instances are named by overlay state, so a failure reads DebugOverlayOff or DebugOverlayOn
    // rather than a bare 0 or 1.
    INSTANTIATE_TEST_SUITE_P(EngineDebug, DebugColourTest, ::testing::Values(false, true),
                             [](const ::testing::TestParamInfo<Bool>& info) {
                                 return std::string(info.param ? "DebugOverlayOn" : "DebugOverlayOff");
                             });
}
