// The level's briefing: its pages from the level file's "Brief", paged by Next with the page sound
// (held silent for 0.2 s) and closed by the last Next, silently, or by Close; the buttons telling
// their clicks from clicks elsewhere; a level file without pages; the briefing's clicks while the
// level is in its briefing state; and a torn-down level leaving no briefing behind.
#include "LevelFixture.h"
#include "UI/Brief.h"
#include "UI/UIButton.h"
#include "ui/views/uiMultilineText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The empty config, the three unit types and the single cell at 0 0 give a level the
        // smallest content it will load with, so the only thing the tests vary is the Brief
        // element.
        const char* kConfig = "<GameConfig/>";
        const char* kTypes = R"(<Units><U Name="Money"/><U Name="Men"/><U Name="LotCell" Category="cell" Size="1 1"/></Units>)";
        // brief_page is the only sound this sounds file names, so pageSounds can count every sound
        // played as a page sound.
        const char* kSounds = R"(<GameSounds><Sounds><Sound id="brief_page" path="page.wav"/></Sounds></GameSounds>)";
        // The tests treat Position as a centre: Next at 400 480 and 200 by 58 spans 300 to 500
        // across and 451 to 509 down, so kNextAt plus 99 28 still lies on it.
        const char* kBriefLayout = R"(<Brief Position='512 384' Size='520 300'>
            <Title Visible='true' Enable='true' Position='512 280' Size='440 40'/>
            <Text Visible='true' Enable='true' Position='512 370' Size='440 120'/>
            <NextBtn Visible='true' Enable='true' Position='400 480' Size='200 58'/>
            <CloseBtn Visible='true' Enable='true' Position='624 480' Size='200 58'/></Brief>)";
        const Vector2 kNextAt(400, 480);
        const Vector2 kCloseAt(624, 480);
        // 200 200 lies left of the window, whose 520 width about 512 starts at 252, so a click
        // here is on no button and outside the briefing.
        const Vector2 kElsewhere(200, 200);

        // An empty brief gives a level file with no Brief element at all, one of the two page-less
        // cases.
        std::string levelWith(const std::string& brief)
        {
            return "<Level><Goals><G type='0' number='1000000'/></Goals><Cells><C Type='LotCell' Pos='0 0'/></Cells>" +
                   brief + "</Level>";
        }
        // Pages may have any tag; the third has no text.
        const std::string kThreePages = "<Brief><Sheet title='One' text='First'/><Sheet title='Two' text='Second'/>"
                                        "<Sheet title='Three'/></Brief>";

        class LevelBriefTest : public LevelFixture
        {
        protected:
            // The level numbered number (a level file once read stays loaded: another text needs
            // another number).
            cBrief* load(const std::string& brief, Int number = 1)
            {
                // The layout is written before every load, so each level numbered anew reads the
                // same window.
                writeGameFile("UI/Brief.xml", kBriefLayout);
                loadLevel(kConfig, kTypes, levelWith(brief), number, kGameXml, kSounds);
                // The level clears m_brief when the window goes, so tests keep this pointer to
                // check the window after it closes.
                return m_game->m_brief;
            }

            std::pair<std::string, std::string> page(const cBrief* brief) const
            {
                return {brief->m_title->getText().asUTF8(), brief->m_text->getText().asUTF8()};
            }

            size_t pageSounds() const { return m_sound_manager->played.size(); }

            // Calls the click handler directly, without hit testing, so paging and closing are
            // tested apart from where the buttons lie.
            static void press(cUIButton* button) { button->getOnClick()(button); }
        };
    }

    TEST_F(LevelBriefTest, NextTurnsThePagesWithTheirSoundAndTheLastCloses)
    {
        cBrief* brief = load(kThreePages);
        ASSERT_NE(nullptr, brief) << "the last loading step fills the briefing";
        EXPECT_FALSE(brief->isOwnVisible()) << "the level keeps it hidden";
        const std::vector<std::pair<std::string, std::string>> expected = {{"One", "First"}, {"Two", "Second"}, {"Three", ""}};
        ASSERT_EQ(3u, brief->pages().size());
        EXPECT_EQ(expected[0], page(brief));
        for (size_t next = 1; next < 3; ++next)
        {
            press(brief->m_next);
            EXPECT_EQ(expected[next], page(brief));
            // Pages are counted from 0: after the first Next the page is 1 and one sound has
            // played, after the second, page 2 and two.
            EXPECT_EQ(next, pageSounds()) << "each page turned sounds";
            // 15 frames of 1/60 s make 0.25 s, past the 0.2 s silence, so the next turn is not
            // held silent.
            runFrames(15, 1.0f / 60.0f);
        }
        press(brief->m_next);
        EXPECT_EQ(2u, pageSounds()) << "the window closes silently";
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_FALSE(brief->isOwnEnabled());
        EXPECT_EQ(nullptr, m_game->m_brief) << "the level forgets a window that goes";
        const UInt live = cView::getLiveCount();
        // The closed window is only freed by the next frame, so the live count drops after it and
        // not at the close.
        frame(0.01f);
        EXPECT_LT(cView::getLiveCount(), live) << "freed after the frame";
    }

    TEST_F(LevelBriefTest, TwoNextsWithinTheSilenceSoundOnce)
    {
        cBrief* brief = load("<Brief><P title='1'/><P title='2'/><P title='3'/><P title='4'/></Brief>");
        press(brief->m_next);
        frame(0.1f);
        // 0.1 s after the first sounded turn: the page turns to 2 but plays nothing.
        press(brief->m_next);
        EXPECT_EQ(2u, brief->currentPage());
        EXPECT_EQ(1u, pageSounds());
        frame(0.15f);
        // 0.15 s after the silent press but 0.25 s after the sounded one: the sound here shows the
        // silence runs from the last sound, not the last press.
        press(brief->m_next);
        EXPECT_EQ(2u, pageSounds()) << "after 0.2 s the page sounds again";
    }

    TEST_F(LevelBriefTest, CloseOnTheFirstPageClosesAtOnce)
    {
        cBrief* brief = load(kThreePages);
        press(brief->m_ok);
        EXPECT_FALSE(brief->isOwnVisible());
        EXPECT_EQ(nullptr, m_game->m_brief);
        EXPECT_EQ(0u, pageSounds());
    }

    TEST_F(LevelBriefTest, APointOnEitherButtonIsTheButtons)
    {
        cBrief* brief = load(kThreePages);
        const struct
        {
            Vector2 at;
            Bool on_buttons;
        } cases[] = {{kNextAt, true}, {kCloseAt, true}, {kNextAt + Vector2(99, 28), true},
                     {kElsewhere, false}, {Vector2(512, 384), false}};
        for (const auto& c : cases)
            EXPECT_EQ(c.on_buttons, brief->pointInRect(c.at)) << c.at;
    }

    TEST_F(LevelBriefTest, WithoutPagesNextIsDisabledAndTheTextsEmpty)
    {
        // A level file once read stays loaded, so each element gets its own number, 1 then 2.
        Int number = 0;
        for (const char* brief_element : {"", "<Brief/>"})
        {
            SCOPED_TRACE(brief_element);
            cBrief* brief = load(brief_element, ++number);
            EXPECT_TRUE(brief->pages().empty());
            EXPECT_FALSE(brief->m_next->isOwnEnabled());
            EXPECT_EQ(std::make_pair(std::string(), std::string()), page(brief));
            brief->showNextPage();
            EXPECT_EQ(brief, m_game->m_brief) << "a page request without pages does nothing";
            EXPECT_EQ(0u, pageSounds());
            press(brief->m_ok);
            EXPECT_EQ(nullptr, m_game->m_brief) << "Close still closes";
        }
    }

    TEST_F(LevelBriefTest, InTheBriefingStateClicksElsewhereTurnThePage)
    {
        cBrief* brief = load(kThreePages);
        // A known place for the menu button, so a click on it can be checked not to turn the page.
        m_game->m_menu_button->setPosition(Vector2(980, 40));
        m_game->m_menu_button->setSize(Vector2(60, 60));
        // The briefing state with the pause lifted is what shows the window with the level.
        m_game->m_game_state = BRIEF;
        m_game->setPause(false);
        EXPECT_TRUE(brief->isOwnVisible()) << "the briefing shows with the level";
        const struct
        {
            const char* where;
            Vector2 at;
            size_t page;
        } clicks[] = {{"elsewhere", kElsewhere, 1}, {"on Close", kCloseAt + Vector2(50, 0), 1},
                      {"on Next", kNextAt - Vector2(50, 0), 1}, {"on the menu button", Vector2(980, 40), 1},
                      {"elsewhere again", kElsewhere, 2}};
        for (const auto& c : clicks)
        {
            input()->mousePressed(OIS::MouseEvent(nullptr, mouseState(c.at)), OIS::MB_Left);
            EXPECT_EQ(c.page, brief->currentPage()) << c.where;
        }
        m_game->setPause(true);
        EXPECT_FALSE(brief->isOwnVisible()) << "and hides with its pause";
        input()->mousePressed(OIS::MouseEvent(nullptr, mouseState(kElsewhere)), OIS::MB_Left);
        EXPECT_EQ(2u, brief->currentPage()) << "no paging while paused";
    }

    TEST_F(LevelBriefTest, ATornDownLevelLeavesNoBriefingBehind)
    {
        const struct
        {
            const char* how;
            std::function<void(cGame&)> tear_down;
        } cases[] = {
            {"finished, then deleted",
             [](cGame& level) {
                 level.finishLevel();
                 EXPECT_EQ(nullptr, level.m_brief) << "the level lets go of it";
             }},
            {"deleted at once, as quitting does", [](cGame&) {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.how);
            // A first level made and freed before the count is taken, so the count compares a
            // second level's teardown against a state one whole level has already passed through.
            load(kThreePages);
            m_game.reset();
            cScavenger::freeAll();
            const UInt before = cView::getLiveCount();
            load(kThreePages);
            c.tear_down(*m_game);
            m_game.reset();
            // The frame frees what the teardown left for freeing, after which the live count must
            // be back where it was.
            frame(0.01f);
            EXPECT_EQ(before, cView::getLiveCount());
        }
    }
}
