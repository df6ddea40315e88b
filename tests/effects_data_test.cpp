// The game's own effect files in the running engine: every picture and font they name loads, and
// each effect plays to its end and removes itself, or keeps blinking until stopped.
#include "TestApplication.h"
#include "Effects/Clouds.h"
#include "Effects/FlashEffect.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "Effects/MeltingText.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxEngine.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <gtest/gtest.h>

#include <memory>

namespace vrx
{
    namespace
    {
        // Starts the game with a UI component and an empty root view to hold the effects under
        // test.
        class EffectsDataTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The component is made when the engine creates its components during start, so it
                // exists before any view is built.
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
                // The root is shown and enabled, since effects hung under it are only updated in a
                // live view.
                m_root.reset(new cView(nullptr));
                m_root->show();
                m_root->enable();
            }

            void TearDown() override
            {
                // The root goes first so its effects are released while the component and engine
                // still exist. After that, scavenged views are freed, the component is uninstalled
                // and the game shuts down.
                m_root.reset();
                cScavenger::freeAll();
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            // Frames of 0.1 s until the root has no children left; the seconds that took.
            Float secondsUntilAllGone(Float limit)
            {
                Float seconds = 0.0f;
                // The loop stops at the limit, so a result equal to the limit means some child
                // never went. Tests therefore check that the result is below it.
                while (!m_root->getChildren().empty() && seconds < limit)
                {
                    m_app.frames(1, 0.1f);
                    seconds += 0.1f;
                }
                return seconds;
            }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            std::unique_ptr<cView> m_root;
        };
    }

    TEST_F(EffectsDataTest, CloudsCrossTheScreenAndGo)
    {
        for (int i = 0; i < 6; ++i)
        {
            // Six clouds, each of which must have loaded its picture and be moving.
            cClouds* cloud = new cClouds(m_root.get());
            EXPECT_TRUE(cloud->getPicture()) << cloud->getPictureName();
            EXPECT_GT(cloud->getSpeed(), 0.0f);
        }
        // The slowest variant needs about 114 s.
        EXPECT_LT(secondsUntilAllGone(200.0f), 200.0f);
    }

    TEST_F(EffectsDataTest, FlyingTextsLoadTheirIconsAndFontsAndGo)
    {
        // Both icon kinds of the plain flying text must load a picture and a font.
        for (Int icon : {0, 1})
        {
            cFlyingIconText* text = new cFlyingIconText(m_root.get(), Vector2(300, 300), "+25", icon, true,
                                                        "Effects/FlyingIconText.xml");
            EXPECT_TRUE(text->getIcon()->getPicture()) << icon;
            EXPECT_TRUE(text->getText()->getFont());
        }
        for (const char* file : {"Effects/FlyEcoText.xml", "Effects/FlyPplText.xml", "Effects/FlyPowerText.xml",
                                 "Effects/FlyEcoRentText.xml"})
        {
            cFlyingIconTextExt* text = new cFlyingIconTextExt(m_root.get(), Vector2(300, 300), "+3", 0.2f, file);
            EXPECT_TRUE(text->getIcon()->getPicture()) << file;
            EXPECT_TRUE(text->getFont()) << file;
        }
        cMeltingText* rent = new cMeltingText(m_root.get(), "Effects/FlyRentText.xml");
        rent->setPosition(Vector2(400, 400));
        rent->setText("120");
        EXPECT_TRUE(rent->getFont());
        // All these texts must be gone within 3 s, well under the 10 s limit.
        EXPECT_LT(secondsUntilAllGone(10.0f), 3.0f);
    }

    TEST_F(EffectsDataTest, TutorialFlashBlinksUntilStopped)
    {
        XmlResourcePtr file = iResourceManager::getSingleton().getXml("Effects/BuildTutorFlash.xml");
        cFlashEffect* flash = new cFlashEffect(m_root.get());
        // The flash is loaded from the game's own file, so its picture must come from that data.
        flash->loadXML(file->getXml());
        EXPECT_TRUE(flash->getPicture());
        cPicture* ghost = new cPicture(m_root.get());
        // The flash drives the linked view. After stop, that view's alpha goes back to 1 and the
        // flash hides.
        flash->setLinkedView(ghost);
        flash->start();
        // After 3 s the flash is still running, so it blinks until stopped rather than ending by
        // itself.
        m_app.frames(30, 0.1f);
        EXPECT_TRUE(flash->isRunning());
        flash->stop();
        EXPECT_EQ(1.0f, ghost->getAlpha());
        EXPECT_FALSE(flash->isVisible());
    }
}
