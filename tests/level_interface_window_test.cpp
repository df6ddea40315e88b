// The level's interface in the running engine's window on a 16:9 display: the window-mode watcher
// moves the marked controls to the window's edges in full screen and back, and a player buys
// builders with the mouse on the game's own layout and pictures.
#include "LevelWindowFixture.h"
#include "UI/IconText.h"
#include "UI/IconTextExt.h"
#include "UI/LevelUI.h"
#include "UI/ParamPanel.h"
#include "UI/UIButton.h"
#include "UI/WindowModeWatcher.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiPicture.h"
#include "vrxProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        std::string sourceFile(const std::string& name) { return test::readFile(std::string(VRX_TEST_SOURCE_DIR) + "/" + name); }

        // 1000 money and no builders; a level that waits for the player's first action and goes on
        // until the player has far more money.
        const char* kLevel = R"(<Level><InitialResources><R Name="Money" Count="1000"/><R Name="Men" Count="0"/>
            </InitialResources><Goals><G type="0" number="100000"/></Goals>
            <Results GoldTime="60" SilverTime="120"/></Level>)";

        class LevelInterfaceWindowTest : public test::LevelWindowFixture
        {
        protected:
            LevelInterfaceWindowTest() : test::LevelWindowFixture(1920, 1080) {}

            // The game's layout and configuration, with room for one purchase of builders only.
            void startGameLevel()
            {
                std::string config = sourceFile("data/game/GameConfig.xml");
                const std::string workers = "max_workers_value=\"99\"";
                ASSERT_NE(std::string::npos, config.find(workers));
                config.replace(config.find(workers), workers.size(), "max_workers_value=\"5\"");
                const std::string game = sourceFile("data/game/Game.xml");
                startLevel({{"Game.xml", game}, {"Levels/n3.xml", kLevel}}, config.substr(config.find("<GameConfig")), "",
                           3, [this] { prepare(); });
            }

            // The delegate's watcher and a profile that has seen the fifth level: every figure shows.
            void prepare()
            {
                m_watcher = new cWindowModeWatcher();
                cEngine::getSingleton().registerListener(m_watcher);
                new cProfile(UTFString("Tester"));
                cProfile::setIntProperty("MaxLaunchedLvl", 5);
            }

            void TearDown() override
            {
                m_game.reset();
                cScavenger::freeAll();
                delete m_watcher;
                delete cProfile::getSingletonPtr();
                if (cEngine::getSingleton().isFullScreen())
                    cEngine::getSingleton().setFullScreen(false);
                test::LevelWindowFixture::TearDown();
            }

            // Where a point of the interface lands in the window.
            static Vector2 onWindow(const Vector2& ui)
            {
                const cSpriteManager& sprites = cSpriteManager::getSingleton();
                return Vector2(sprites.getScreenOffset()[0] + ui.x * sprites.getScreenScale()[0],
                               sprites.getScreenOffset()[1] + ui.y * sprites.getScreenScale()[1]);
            }

            cWindowModeWatcher* m_watcher = nullptr;
        };
    }

    TEST_F(LevelInterfaceWindowTest, MarkedControlsKeepToTheWindowEdgesInFullScreenAndGoBackInAWindow)
    {
        startLevel({}, "", "", 1, [this] { m_watcher = new cWindowModeWatcher(); });
        cEngine& engine = cEngine::getSingleton();
        engine.registerListener(m_watcher);
        const struct
        {
            const char* attribute;
            Float shift; // -1 to the left edge, 1 to the right, 0 not moved
        } rows[] = {{"", 0}, {"fs_h_align='0'", 0}, {"fs_h_align='-1'", 0}, {"fs_h_align='1'", -1}, {"fs_h_align='2'", 1}};
        std::vector<std::unique_ptr<cPicture>> pictures;
        for (const auto& row : rows)
        {
            pictures.emplace_back(new cPicture(nullptr));
            pictures.back()->setPosition(Vector2(300, 200));
            m_watcher->loadXML(pictures.back().get(), element(std::string("<P ") + row.attribute + "/>"));
        }
        for (int round = 0; round < 2; ++round)
        {
            engine.setFullScreen(true);
            ASSERT_TRUE(m_app.frames(2));
            ASSERT_TRUE(engine.isFullScreen());
            // 1920 × 1080 shows the 4:3 area 1440 wide in the middle: margins of 240 px, 170.67 units.
            const Float margin = cSpriteManager::getSingleton().getScreenOffset()[0] /
                                 cSpriteManager::getSingleton().getScreenScale()[0];
            EXPECT_NEAR(170.67f, margin, 0.01f);
            EXPECT_NEAR(-margin, m_watcher->left(), 0.01f);
            EXPECT_NEAR(1024.0f + margin, m_watcher->right(), 0.01f);
            for (size_t i = 0; i < pictures.size(); ++i)
            {
                EXPECT_NEAR(300.0f + rows[i].shift * margin, pictures[i]->getPosition().x, 0.01f)
                    << rows[i].attribute << ", round " << round;
                EXPECT_EQ(200.0f, pictures[i]->getPosition().y);
            }
            engine.setFullScreen(false);
            ASSERT_TRUE(m_app.frames(2));
            for (size_t i = 0; i < pictures.size(); ++i)
                EXPECT_EQ(Vector2(300, 200), pictures[i]->getPosition()) << rows[i].attribute << ", round " << round;
        }

        // Registered in full screen: placed at once. A discarded control stays; after clear nothing moves.
        engine.setFullScreen(true);
        ASSERT_TRUE(m_app.frames(2));
        pictures.emplace_back(new cPicture(nullptr));
        pictures.back()->setPosition(Vector2(10, 10));
        m_watcher->loadXML(pictures.back().get(), element("<P fs_h_align='1'/>"));
        EXPECT_NEAR(10.0f + m_watcher->left(), pictures.back()->getPosition().x, 0.01f);
        cPicture* discarded = pictures[3].release();
        cScavenger::discard(discarded);
        const Vector2 kept = discarded->getPosition();
        engine.setFullScreen(false);
        ASSERT_TRUE(m_app.frames(1));
        EXPECT_EQ(kept, discarded->getPosition()) << "a discarded control is not moved";
        cScavenger::freeAll();
        m_watcher->clear();
        engine.setFullScreen(true);
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_EQ(Vector2(10, 10), pictures.back()->getPosition()) << "after clear nothing moves";
        EXPECT_EQ(Vector2(300, 200), pictures[4]->getPosition());
        engine.setFullScreen(false);
        ASSERT_TRUE(m_app.frames(1));
    }

    TEST_F(LevelInterfaceWindowTest, APlayerBuysBuildersWithTheMouseAndAltEnterTakesTheMoneyToTheWindowEdge)
    {
        startGameLevel();
        for (int step = 0; step < 100000 && !m_game->processLoad(); ++step)
        {
        }
        m_game->start();
        framesUntil([&] { return m_game->m_game_state == READY; });
        ASSERT_EQ(READY, m_game->m_game_state);
        cLevelUI& ui = *m_game->m_level_ui;
        cParamPanel& panel = *ui.paramsPanel();
        ASSERT_TRUE(panel.menBack()->isVisible()) << "the builders are shown to this profile";
        ASSERT_TRUE(panel.menBtn()->isActive());
        EXPECT_EQ(UTFString("0/0"), panel.menText()->getText());

        const Vector2 button = panel.menBtn()->getPosition();
        click(button, [&] { return m_game->m_men_count > 0; });
        EXPECT_EQ(5, m_game->m_men_count);
        EXPECT_EQ(5, m_game->m_resources.getItemValue(RESOURCE_MEN));
        EXPECT_EQ(900, m_game->getScore());
        EXPECT_EQ(PLAYING, m_game->m_game_state) << "the purchase starts the level";
        EXPECT_EQ(UTFString("5/5"), panel.menText()->getText());
        EXPECT_EQ(UTFString("900"), ui.money()->getText());
        // At the most builders the button shows its grey inactive frame, though the pointer is on it:
        // grey between the arms of its faded plus.
        EXPECT_FALSE(panel.menBtn()->isActive());
        EXPECT_TRUE(test::sameColour(Ogre::ColourValue(0x8d / 255.0f, 0x92 / 255.0f, 0x9a / 255.0f),
                                     pixel(button + Vector2(-7, -7)), 10.0f / 255.0f));

        // Alt+Enter: full screen, the money at the window's left edge; again: back in the window.
        const Vector2 designed = ui.money()->getPosition();
        key("alt+Return", [&] { return cEngine::getSingleton().isFullScreen(); });
        ASSERT_TRUE(cEngine::getSingleton().isFullScreen());
        EXPECT_NEAR(designed.x + m_watcher->left(), ui.money()->getPosition().x, 0.01f);
        const Vector2 icon = onWindow(ui.money()->getIcon()->getPosition());
        EXPECT_LT(icon.x, 100.0f) << "the coin stands in the left margin";
        const Ogre::ColourValue coin = pixel(icon);
        EXPECT_GT(coin.r, 0.8f);
        EXPECT_LT(coin.b, 0.4f);
        key("alt+Return", [&] { return !cEngine::getSingleton().isFullScreen(); });
        ASSERT_FALSE(cEngine::getSingleton().isFullScreen());
        EXPECT_EQ(designed, ui.money()->getPosition());
    }
}
