// A level with its comics, windowless: an unseen comics plays over the paused level and its end
// opens the level and marks it seen; a seen one, a continued level and a comics the file cannot make
// let the level go on, the last one left unseen until its file is mended; the last level plays the
// closing comics after its goals, then its results.
#include "LevelFixture.h"
#include "UI/Comics.h"

#include <gtest/gtest.h>

#include <string>

namespace vrx::test
{
    namespace
    {
        const char* kConfig = R"(<GameConfig gold_rep="5" silver_rep="3" weak_rep="1" show_eco_param_lvl="100"
            show_worker_param_lvl="100" show_ppl_param_lvl="100" show_power_param_lvl="100"/>)";

        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/>
            <U Name="LotCell" Category="cell" Size="1 1"/>
            <U Name="Hut" Category="house" Population="true" Size="1 1"><Upgrades><L PplValue="10"/></Upgrades></U>
            </Units>)";

        // A hut of the player's on one lot; its goal, one hut, is met as soon as the level is played.
        std::string level(const std::string& root)
        {
            return "<Level " + root + R"(><Goals><G type="12" unit_type="Hut" number="1"/></Goals>
                <Results GoldTime="120" SilverTime="300"/>
                <Cells><C Type="LotCell" Pos="0 0"/></Cells>
                <Units><U Type="Hut" Id="hut" Cell="0 0" IsPlayer="true"/></Units></Level>)";
        }

        // Comics 2 and 5 of one scene of 2 s each.
        const char* kComics = R"(<Comics FadeInTime="0.5" FadeOutTime="0.5"><Fade/>
            <Comics2><Scene1 TimeShowing="2"/></Comics2><Comics5><Scene1 TimeShowing="2"/></Comics5></Comics>)";

        class LevelComicsTest : public LevelFixture
        {
        protected:
            void SetUp() override
            {
                LevelFixture::SetUp();
                writeGameFile("Comics/Comics.xml", kComics);
            }

            void TearDown() override
            {
                delete cComics::getSingletonPtr();
                LevelFixture::TearDown();
            }

            // The level loaded with the game's own comics player in place of the recording one.
            void load(const std::string& root, Int number = 3)
            {
                loadLevel(kConfig, kTypes, level(root), number);
                m_game->setInterfaces({&m_screens, &m_screens, &m_screens, &m_screens, nullptr, &m_screens, &m_screens});
            }
        };
    }

    TEST_F(LevelComicsTest, AnUnseenComicsPlaysOverThePausedLevelAndItsEndOpensTheLevel)
    {
        load("comics='2'");
        m_game->start();
        ASSERT_NE(nullptr, cComics::getSingletonPtr());
        EXPECT_EQ(2, cComics::getSingleton().getComicsNumber());
        runFrames(60);
        EXPECT_EQ(LOADING, m_game->m_game_state) << "the level waits under the comics";
        EXPECT_FALSE(m_game->m_active);
        EXPECT_EQ(0, profileInt("comics2"));
        ASSERT_TRUE(runUntil([] { return cComics::getSingletonPtr() == nullptr; }, 300));
        EXPECT_EQ(1, profileInt("comics2")) << "seen";
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state >= READY; }, 10));

        load("comics='2'");
        m_game->start();
        EXPECT_EQ(nullptr, cComics::getSingletonPtr()) << "a seen comics is not played again";
        EXPECT_TRUE(runUntil([&] { return m_game->m_game_state >= READY; }, 10));
    }

    TEST_F(LevelComicsTest, AComicsTheFileLacksEndsAtOnceAndTheLevelGoesOn)
    {
        load("comics='4'");
        m_game->start();
        EXPECT_FALSE(linesWith("Comics4").empty());
        ASSERT_TRUE(runUntil([&] { return m_game->m_game_state >= READY; }, 10));
        EXPECT_EQ(nullptr, cComics::getSingletonPtr());
        EXPECT_EQ(0, profileInt("comics4")) << "not marked seen: it never played";
        EXPECT_EQ(1, m_screens.count("ui init"));

        // The file mended, the level started again plays it and marks it seen.
        forgetDocument(cComics::COMICS_FILE);
        writeGameFile("Comics/Comics.xml", R"(<Comics FadeInTime="0.5" FadeOutTime="0.5"><Fade/>
            <Comics4><Scene1 TimeShowing="2"/></Comics4></Comics>)");
        load("comics='4'");
        m_game->start();
        ASSERT_NE(nullptr, cComics::getSingletonPtr());
        EXPECT_FALSE(cComics::getSingleton().isRefused());
        ASSERT_TRUE(runUntil([] { return cComics::getSingletonPtr() == nullptr; }, 300));
        EXPECT_EQ(1, profileInt("comics4"));
    }

    TEST_F(LevelComicsTest, TheLastLevelPlaysTheClosingComicsAfterItsGoalsThenItsResults)
    {
        m_info.m_last_level = 3;
        for (Int seen : {0, 1})
        {
            SCOPED_TRACE(seen ? "seen before" : "first time");
            m_profile->setIntProperty("comics5", seen);
            load("");
            ASSERT_TRUE(startLevel());
            m_game->runLevel();
            ASSERT_TRUE(runUntil([&] { return m_game->m_game_state >= FINAL_COMICS; }, 10));
            if (!seen)
            {
                EXPECT_EQ(FINAL_COMICS, m_game->m_game_state);
                ASSERT_NE(nullptr, cComics::getSingletonPtr());
                EXPECT_EQ(5, cComics::getSingleton().getComicsNumber());
                EXPECT_EQ(1u, cComics::getSingleton().getScenes().size()) << "loaded whole in that frame";
                EXPECT_FALSE(m_game->m_active);
                EXPECT_EQ(0, m_screens.count("results"));
                ASSERT_TRUE(runUntil([&] { return m_game->m_game_state == RESULTS; }, 300));
                EXPECT_EQ(1, profileInt("comics5"));
            }
            EXPECT_EQ(RESULTS, m_game->m_game_state);
            EXPECT_EQ(1, m_screens.count("results"));
            m_screens.calls.clear();
        }
    }
}
