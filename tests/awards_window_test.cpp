// The award screen and pop-up in the running game with the game's own data: the screen opened over a
// plain view is driven by real wheel turns, arrow clicks, Escape and its return button through
// xdotool, and read back from the window; the pop-up starts where the window mode says.
#include "DialogFixture.h"
#include "Awards/AwardInfoPanel.h"
#include "Awards/AwardItem.h"
#include "Awards/AwardManager.h"
#include "Awards/AwardScreen.h"
#include "Menus/FadeScreen.h"
#include "UI/IconTextExt.h"
#include "UI/ScrollBar.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The awards the test's player has earned, by their profile keys in the game's list.
        const std::vector<std::pair<Int, std::string>> kEarned = {
            {AWARD_SUN_STATIONS, "aw_sun_stations"}, {AWARD_TOP_FARM, "aw_farm"}, {AWARD_NO_FREE_PLOT, "aw_no_free_plot"}};

        class AwardScreenTest : public DialogFixture
        {
        protected:
            // The pop-up of the game's data with a start place of its own for the full screen.
            void beforeStart() override
            {
                writeUserFile("Awards/InfoPanel.xml", R"(<InfoPanel Visible="false" Enable="true"
                    Picture="Awards/InfoPanel.png" Size="440 110" Deep="150" wnd_src_pos="-230 620"
                    fscr_src_pos="-230 900" move_offset="480" move_time="0.6" wait_time="3.5"/>)");
            }

            void SetUp() override
            {
                DialogFixture::SetUp();
                new cProfile(UTFString("Tester"));
                for (const auto& earned : kEarned)
                    cProfile::setIntProperty(earned.second, 1);
                own(new cFadeScreen());
                m_awards = own(new cAwardManager());
                m_opener = own(new cView(nullptr));
                m_opener->show();
                m_opener->enable();
            }

            void open()
            {
                m_screen = cAwardScreen::open(m_opener, [this](cView* opener) { m_closed.push_back(opener); });
                ASSERT_TRUE(m_app.frames(1));
            }

            Bool armed() const
            {
                return m_screen->getAlphaFade() == cAlphaBack::AF_NONE && m_screen->returnButton()->getOnClick();
            }

            // The titles of the rows on screen, top first.
            std::vector<std::string> titles() const
            {
                std::vector<std::string> out;
                for (cAwardItem* row : m_screen->items())
                    if (row->isVisible())
                        out.push_back(row->iconTitle()->getText().asUTF8());
                return out;
            }

            std::vector<std::string> names(Int first, Int count) const
            {
                std::vector<std::string> out;
                for (Int i = first; i < first + count; ++i)
                    out.push_back(m_awards->getAward(static_cast<eAwards>(i)).name.asUTF8());
                return out;
            }

            // The centre of a control, as a point of the window.
            static Vector2 at(const cControl* control) { return control->getPosition(); }

            // The colour of the medal's rim at the left of the row's icon, from the window.
            Ogre::ColourValue rim(const cAwardItem* row)
            {
                const cPicture* icon = row->iconTitle()->getIcon();
                const Vector2 p = icon->getPosition() + Vector2(-icon->getSize().x / 2 + 6, -3);
                EXPECT_TRUE(m_app.frames(2, 0.0f));
                return m_app.windowImage("AwardScreenTest.png").getColourAt(static_cast<size_t>(p.x), static_cast<size_t>(p.y), 0);
            }

            cAwardManager* m_awards = nullptr;
            cView* m_opener = nullptr;
            cAwardScreen* m_screen = nullptr;
            std::vector<cView*> m_closed;
        };
    }

    // Nothing acts during the fade-in; afterwards the list shows the first ten awards and the count,
    // a wheel turn and clicks on the down arrow scroll to the last rows, earned rows show a gold
    // medal and the others a grey one, and Escape closes the screen once: the opener gets the
    // call after the fade-out.
    TEST_F(AwardScreenTest, ScrollsToTheLastAwardsShowsTheLooksAndClosesOnEscapeOnce)
    {
        open();
        key("Escape");
        EXPECT_TRUE(m_closed.empty());
        EXPECT_EQ(cAlphaBack::AF_SHOWING, m_screen->getAlphaFade()) << "Escape during the fade-in does nothing";
        EXPECT_TRUE(titles().empty()) << "the rows wait for the end of the fade-in";
        framesUntil([&] { return armed(); });

        EXPECT_EQ(names(0, 10), titles());
        EXPECT_EQ("3/25", m_screen->progressText()->getText().asUTF8());
        EXPECT_FLOAT_EQ(3.0f, m_screen->progress()->getCurrent());
        EXPECT_FLOAT_EQ(15.0f, m_screen->scrollBar()->m_max);

        xdotool("mousemove --window W 500 400");
        ASSERT_TRUE(m_app.frames(3));
        xdotool("click --window W 5");
        framesUntil([&] { return m_screen->first() == 1; });
        const Vector2 down = at(m_screen->scrollBar()->getRightButton());
        for (UInt first = 2; first <= 16; ++first)
            click(down, [&] { return m_screen->first() == std::min(first, 15u); });
        EXPECT_EQ(15u, m_screen->first()) << "the bar stops at 25 - 10";
        EXPECT_EQ(names(15, 10), titles());

        // Rows 0 and 1 now hold awards 15 (earned) and 16 (not).
        const Ogre::ColourValue earned = rim(m_screen->items()[0]);
        const Ogre::ColourValue open_award = rim(m_screen->items()[1]);
        m_app.windowImage("AwardScreenLooks.png");
        EXPECT_GT(earned.r - earned.b, 0.3f) << "gold " << earned;
        EXPECT_LT(std::abs(open_award.r - open_award.b), 0.15f) << "grey " << open_award;
        EXPECT_EQ(0u, m_screen->items()[0]->iconTitle()->getIcon()->getAnimFrame());
        EXPECT_EQ(1u, m_screen->items()[1]->iconTitle()->getIcon()->getAnimFrame());

        key("Escape");
        EXPECT_TRUE(m_closed.empty()) << "the opener waits for the fade-out";
        EXPECT_EQ(nullptr, m_screen->returnButton()->getOnClick()) << "the button is disarmed at once";
        key("Escape");
        framesUntil([&] { return !m_closed.empty(); });
        ASSERT_TRUE(m_app.frames(20));
        EXPECT_EQ(std::vector<cView*>{m_opener}, m_closed);
    }

    // The return button closes the screen; Escape after it does nothing more.
    TEST_F(AwardScreenTest, TheReturnButtonClosesTheScreenOnce)
    {
        open();
        framesUntil([&] { return armed(); });
        click(at(m_screen->returnButton()), [&] { return m_screen->getAlphaFade() == cAlphaBack::AF_HIDING; });
        key("Escape");
        framesUntil([&] { return !m_closed.empty(); });
        ASSERT_TRUE(m_app.frames(20));
        EXPECT_EQ(std::vector<cView*>{m_opener}, m_closed);
    }

    // The pop-up starts from the start place of the window mode in force when its show begins.
    TEST_F(AwardScreenTest, ThePopUpStartsWhereTheWindowModeSays)
    {
        cAwardInfoPanel* panel = m_awards->infoPanel();
        const struct
        {
            Bool full_screen;
            eAwards award;
        } cases[] = {{false, AWARD_MONEY}, {true, AWARD_SHOPS}, {false, AWARD_BANKS}};
        Vector2 window_start = Vector2::ZERO;
        Vector2 full_start = Vector2::ZERO;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.full_screen);
            cEngine::getSingleton().setFullScreen(c.full_screen);
            ASSERT_TRUE(m_app.frames(5));
            ASSERT_EQ(c.full_screen, cEngine::getSingleton().isFullScreen());
            m_awards->addNewAward(c.award);
            m_awards->showAward();
            ASSERT_EQ(c.award, panel->shownAward());
            (c.full_screen ? full_start : window_start) = panel->from();
            EXPECT_EQ(panel->from(), panel->getPosition());
            m_awards->onInfoPanelFinished();
        }
        EXPECT_EQ(Vector2(-230, 620), window_start);
        EXPECT_EQ(Vector2(-230, 900), full_start);
    }

    namespace
    {
        // The game's award screen with a damaged "amount" in the player's folder.
        class AwardScreenAskingManyRowsTest : public AwardScreenTest
        {
        protected:
            void beforeStart() override
            {
                AwardScreenTest::beforeStart();
                std::string layout = readFile(std::string(VRX_TEST_SOURCE_DIR) + "/data/game/Awards/AwardScreen.xml");
                const std::string amount = "amount=\"10\"";
                ASSERT_NE(std::string::npos, layout.find(amount));
                layout.replace(layout.find(amount), amount.size(), "amount=\"200000\"");
                writeUserFile("Awards/AwardScreen.xml", layout);
            }
        };
    }

    // A layout asking for more rows than awards gets one row an award, logged, every award on
    // screen and nothing to scroll; it opens at once.
    TEST_F(AwardScreenAskingManyRowsTest, HasOneRowAnAward)
    {
        open();
        framesUntil([&] { return armed(); });
        EXPECT_EQ(size_t(AWARDS_COUNT), m_screen->items().size());
        EXPECT_EQ(names(0, AWARDS_COUNT), titles());
        EXPECT_FLOAT_EQ(0.0f, m_screen->scrollBar()->m_max);
        EXPECT_NE(std::string::npos, m_app.readLog().find("Awards/AwardScreen.xml: \"amount\" 200000 asks for more rows "
                                                          "than the 25 awards; 25 rows are made"));
        key("Escape");
        framesUntil([&] { return !m_closed.empty(); });
        ASSERT_TRUE(m_app.frames(20));
    }
}
