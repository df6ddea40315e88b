// The game's standard widgets from their own data in the running engine: the button and the scroll
// bar load their sheets and font, and real pointer clicks through the whole input path press the
// button and step the scroll bar.
#include "TestApplication.h"
#include "UI/ScrollBar.h"
#include "UI/UIButton.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "vrxEngine.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vrx
{
    namespace
    {
        // Event log shared by the callbacks. SetUp clears it, and clickAt polls its size.
        std::vector<std::string> g_events;

        void onClick(cView*) { g_events.push_back("click"); }
        // The scroll value is cut to an int, so a step to 1.0 logs "value 1".
        void onScroll(cView*, Float value) { g_events.push_back("value " + std::to_string(static_cast<int>(value))); }

        // Runs the real engine. The UI component is created when the application asks for its
        // components, Widgets.xml is loaded, and a shown, enabled root view holds the widgets
        // under test.
        class WidgetsDataTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                g_events.clear();
                // The callback is assigned before start(), so it is already in place while start
                // runs.
                m_app.delegate().onCreateComponents = [this] {
                    m_component.reset(new cComponentUI());
                    cEngine::getSingleton().installComponent(m_component.get());
                };
                m_app.start();
                m_file = iResourceManager::getSingleton().getXml("UI/Widgets/Widgets.xml");
                m_root.reset(new cView(nullptr));
                m_root->show();
                m_root->enable();
            }

            // Tears down in reverse of SetUp. The component is uninstalled only if
            // onCreateComponents made it, and the engine shuts down last.
            void TearDown() override
            {
                m_root.reset();
                cScavenger::freeAll();
                m_file.reset();
                if (m_component)
                    cEngine::getSingleton().uninstallComponent(m_component.get());
                m_component.reset();
                m_app.shutdown();
            }

            // Looks up a named child of the file's root element. If it is missing, the expectation
            // fails with the name and the function returns nullptr.
            iXml* prototype(const String& name)
            {
                iXml* element = nullptr;
                EXPECT_TRUE(m_file->getXml()->getChild(name, element)) << name;
                return element;
            }

            // A real click of the X server at a point of the window, then frames until it arrived.
            void clickAt(const Vector2& point, size_t expectedEvents)
            {
                // Takes the native window handle and has xdotool move the pointer to the point,
                // relative to that window, and press button 1. The coordinates are cut to ints,
                // and the command must exit with 0.
                size_t handle = 0;
                cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &handle);
                const std::string command = "xdotool mousemove --window " + std::to_string(handle) + " " +
                                            std::to_string(static_cast<int>(point.x)) + " " +
                                            std::to_string(static_cast<int>(point.y)) + " click 1";
                ASSERT_EQ(0, std::system(command.c_str()));
                // Pumps up to 100 frames with a 10 ms sleep after each, about one second in all.
                // It stops early once the expected number of events has arrived.
                for (int i = 0; i < 100 && g_events.size() < expectedEvents; ++i)
                {
                    ASSERT_TRUE(m_app.frames(1));
                    usleep(10000);
                }
            }

            test::TestApplication m_app;
            std::unique_ptr<cComponentUI> m_component;
            XmlResourcePtr m_file;
            std::unique_ptr<cView> m_root;
        };
    }

    TEST_F(WidgetsDataTest, StandardButtonLoadsItsSheetAndTakesARealClick)
    {
        cUIButton* button = new cUIButton(m_root.get());
        button->loadXML(prototype("Button"));
        button->setPosition(Vector2(200, 150));
        button->setOnClick(&onClick);
        EXPECT_TRUE(button->getPicture());
        EXPECT_EQ(4u, button->getFramesCount());
        // One frame is drawn before the click, and after the click the pointer stays on the
        // button. That is why its state is BS_HOVER rather than normal.
        ASSERT_TRUE(m_app.frames(1));
        clickAt(Vector2(200, 150), 1);
        EXPECT_EQ(std::vector<std::string>{"click"}, g_events);
        EXPECT_EQ(cButtonPrototype::BS_HOVER, button->getState());
    }

    TEST_F(WidgetsDataTest, ScrollBarStepsOnARealClickOnItsArrow)
    {
        cScrollBar* bar = new cScrollBar(m_root.get());
        bar->loadXML(prototype("ScrollBar"));
        bar->setPosition(Vector2(512, 400));
        bar->setOnScrollChange(&onScroll);
        ASSERT_NE(nullptr, bar->getRightButton());
        EXPECT_TRUE(bar->getPicture());
        EXPECT_TRUE(bar->getSlider()->getPicture());
        EXPECT_TRUE(bar->getRightButton()->getPicture());
        // The right arrow keeps its offset from the bar: with the bar at 512, the arrow sits at
        // 660, which is 148 to the right.
        EXPECT_EQ(Vector2(660, 400), bar->getRightButton()->getPosition()) << "the arrows travel with the bar";
        ASSERT_TRUE(m_app.frames(1));
        // One click on the right arrow steps the value to 1 and gives exactly one scroll callback.
        clickAt(bar->getRightButton()->getPosition(), 1);
        EXPECT_EQ(std::vector<std::string>{"value 1"}, g_events);
        EXPECT_EQ(1.0f, bar->m_value);
    }
}
