// The loading screen on a controlled clock, windowless: the steps of registered loadables one a
// frame in order and none during the fade-in, Continue only after the last step and starting only
// the first loadable once, the dots, the hint of the level, a screen that stands still while
// disabled, one with nothing to load, a damaged layout, and a failing step that ends the loading, logged.
#include "DialogFixture.h"
#include "EffectsFixture.h"
#include "Loadable.h"
#include "UI/MainMenu.h"
#include "UI/Preloader.h"
#include "UI/UIButton.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxXmlManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // Done after a number of steps; every step and the finishing call go into a shared log as
        // "name step n" and "name finish", with the frame they came in.
        struct RecordingLoadable : iLoadable
        {
            RecordingLoadable(const std::string& name, int steps, std::vector<std::string>& log, const int& frame)
                : m_name(name), m_steps(steps), m_log(log), m_frame(frame)
            {
            }
            Bool processLoad() override
            {
                ++m_done;
                m_log.push_back(std::to_string(m_frame) + ": " + m_name + " step " + std::to_string(m_done));
                if (m_throw_at == m_done)
                    throw String("the level file went away");
                return m_done >= m_steps;
            }
            void onLoadFinish() override { m_log.push_back(std::to_string(m_frame) + ": " + m_name + " finish"); }

            std::string m_name;
            int m_steps;
            int m_done = 0;
            int m_throw_at = 0;
            std::vector<std::string>& m_log;
            const int& m_frame;
        };

        // Ten hints; the second has no picture of its own. Pictures need the window's textures, so
        // the windowless tests use a layout without any.
        std::string layout(const std::string& points_dt, bool pictures)
        {
            std::string hints;
            for (int i = 1; i <= 10; ++i)
                hints += "<Hint" +
                         std::string(i == 2 || !pictures ? "" : " icon='UI/Preloader/hint" + std::to_string((i - 1) % 3 + 1) + ".png'") +
                         " title='Hint " + std::to_string(i) + "' descr='About level " + std::to_string(i) + "'/>";
            return "<Preloader Enable='true' ShowTime='0.5' HideTime='0.5' points_dt='" + points_dt + "'>"
                   "<ContinueTxt>Continue</ContinueTxt>"
                   "<ReturnBtn Visible='true' Enable='true' Position='512 610' Size='200 58'>"
                   "<Text Visible='true' Enable='true' String='Loading' Localized='false'/></ReturnBtn>"
                   "<HintIcon Visible='true' Enable='true' Position='300 300' Size='128 128'" +
                   std::string(pictures ? " Picture='UI/Preloader/card.png'" : "") + "/>"
                   "<HintTitle Visible='true' Enable='true' Position='600 250' Size='400 40' String='A tip' Localized='false'/>"
                   "<HintDescr Visible='true' Enable='true' Position='600 350' Size='400 160' String='Goals are top right'"
                   " Localized='false'/>"
                   "<Hints>" + hints + "</Hints></Preloader>";
        }

        class PreloaderWindowTest : public DialogFixture
        {
        protected:
            void beforeStart() override { writeUserFile(cPreloader::LAYOUT_FILE, layout("0.5", true)); }
        };

        class PreloaderTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                useLayout("0.5");
            }

            // The layout with that dot interval, read afresh by the next loading screen.
            void useLayout(const std::string& points_dt)
            {
                cXmlManager& files = cXmlManager::getSingleton();
                if (const Ogre::ResourcePtr loaded = files.getResourceByName(cPreloader::LAYOUT_FILE, "GameData"))
                    files.remove(loaded);
                writeGameFile(cPreloader::LAYOUT_FILE, layout(points_dt, false));
            }

            // A frame of a quarter second, counted.
            void step(int frames = 1)
            {
                for (int i = 0; i < frames; ++i)
                {
                    ++m_frame;
                    frame(0.25f);
                }
            }

            cPreloader* start(cPreloader* preloader)
            {
                preloader->alphaShow();
                return preloader;
            }

            std::string caption(cPreloader* preloader) const { return preloader->m_button->getLabel()->getText().asUTF8(); }

            int m_frame = 0;
            std::vector<std::string> m_log;
        };
    }

    TEST_F(PreloaderTest, LoadablesStepOneAFrameInOrderAfterTheFadeIn)
    {
        RecordingLoadable comics("comics", 2, m_log, m_frame);
        RecordingLoadable level("level", 3, m_log, m_frame);
        cPreloader* preloader = new cPreloader(0);
        preloader->addLoadable(&comics);
        preloader->addLoadable(&level);
        start(preloader);
        // The fade-in of half a second ends in frame 2, and loading starts in it.
        const std::vector<std::string> steps = {"2: comics step 1", "3: comics step 2", "4: level step 1",
                                                "5: level step 2",  "6: level step 3"};
        for (int f = 1; f <= 8; ++f)
        {
            step();
            SCOPED_TRACE("frame " + std::to_string(f));
            const size_t expected = f < 2 ? 0 : std::min<size_t>(steps.size(), static_cast<size_t>(f - 1));
            EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(expected)), m_log);
            EXPECT_EQ(f >= 6, preloader->m_button->isEnabled()) << "Continue only after the last step";
            if (f >= 6)
            {
                EXPECT_EQ("Continue", caption(preloader));
            }
        }

        // Two clicks within the fade-out: the button calls the handler it has.
        for (int click = 0; click < 2; ++click)
            if (const fOnButtonEvent on_click = preloader->m_button->getOnClick())
                on_click(preloader->m_button);
        EXPECT_EQ("8: comics finish", m_log.back()) << "the first loadable starts the level, once";
        EXPECT_EQ(steps.size() + 1, m_log.size()) << "the level gets no finishing call of its own";
        const UInt live = cView::getLiveCount();
        step(3);
        EXPECT_LT(cView::getLiveCount(), live) << "the screen fades out and is freed";
    }

    TEST_F(PreloaderTest, TheDotsCountUpEveryIntervalAndStopWhenLoaded)
    {
        const struct
        {
            const char* points_dt;
            int steps;
            std::vector<std::string> captions; // after frames 1, 2, 3 ...
        } cases[] = {
            // Frames of 0.25 s; the fade-in ends in frame 2: a dot 0.5 s later, in frame 4.
            {"0.5", 9,
             {"Loading", "Loading", "Loading", "Loading.", "Loading.", "Loading..", "Loading..", "Loading...",
              "Loading...", "Continue", "Continue", "Continue"}},
            {"0", 6,
             {"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading.", "Continue", "Continue"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string("points_dt ") + c.points_dt);
            useLayout(c.points_dt);
            m_frame = 0;
            RecordingLoadable level("level", c.steps, m_log, m_frame);
            std::unique_ptr<cPreloader> preloader(new cPreloader(0));
            preloader->addLoadable(&level);
            start(preloader.get());
            std::vector<std::string> seen;
            for (size_t f = 0; f < c.captions.size(); ++f)
            {
                step();
                seen.push_back(caption(preloader.get()));
            }
            EXPECT_EQ(c.captions, seen);
        }
    }

    TEST_F(PreloaderTest, DisabledUnderTheExitQuestionItStandsStill)
    {
        RecordingLoadable level("level", 5, m_log, m_frame);
        std::unique_ptr<cPreloader> preloader(new cPreloader(0));
        preloader->addLoadable(&level);
        start(preloader.get());
        step(4);
        ASSERT_EQ(3u, m_log.size());
        const std::string dots = caption(preloader.get());
        preloader->disable();
        step(10);
        EXPECT_EQ(3u, m_log.size()) << "no step while disabled";
        EXPECT_EQ(dots, caption(preloader.get())) << "and the dots stand";
        preloader->enable();
        step(2);
        EXPECT_EQ(5u, m_log.size());
        EXPECT_TRUE(preloader->m_button->isEnabled());
    }

    TEST_F(PreloaderTest, WithNothingToLoadContinueStaysDisabled)
    {
        std::unique_ptr<cPreloader> preloader(new cPreloader(0));
        start(preloader.get());
        step(6);
        EXPECT_FALSE(preloader->m_button->isEnabled());
        EXPECT_EQ(nullptr, preloader->m_button->getOnClick());
        EXPECT_EQ(1u, linesWith("The loading screen has nothing to load").size()) << "said once";
    }

    // The layout may come damaged from the per-user folder: the screen still loads, and without a
    // Continue the player could click the level starts once loaded.
    TEST_F(PreloaderTest, ADamagedLayoutStillLoadsAndStartsTheLevel)
    {
        const struct
        {
            const char* name;
            std::string file;
            bool starts_by_itself;
        } cases[] = {
            {"empty", "", true},
            {"disabled", "<Preloader Enable='false' ShowTime='0.5' HideTime='0.5'><ReturnBtn Position='512 610' "
                         "Size='200 58'><Text String='Loading' Localized='false'/></ReturnBtn></Preloader>",
             false},
            {"button without a size", "<Preloader Enable='true'><ReturnBtn Position='512 610'/></Preloader>", true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            cXmlManager& files = cXmlManager::getSingleton();
            if (const Ogre::ResourcePtr loaded = files.getResourceByName(cPreloader::LAYOUT_FILE, "GameData"))
                files.remove(loaded);
            writeGameFile(cPreloader::LAYOUT_FILE, c.file);
            m_log.clear();
            RecordingLoadable level("level", 2, m_log, m_frame);
            cPreloader* preloader = new cPreloader(0);
            preloader->addLoadable(&level);
            start(preloader);
            step(6);
            ASSERT_LE(2u, m_log.size()) << "it loads";
            EXPECT_EQ(c.starts_by_itself, m_log.back().find("level finish") != std::string::npos);
            if (!c.starts_by_itself)
            {
                ASSERT_TRUE(preloader->m_button->isEnabled());
                preloader->m_button->getOnClick()(preloader->m_button);
                EXPECT_NE(std::string::npos, m_log.back().find("level finish"));
            }
            step(4);
        }
        EXPECT_EQ(2u, linesWith("the loading screen has no Continue to click; the level starts once loaded").size());
    }

    // A damaged layout in the per-user folder: the screen still loads, and a button nobody can
    // click gives way to the level once all is loaded.
    TEST_F(PreloaderTest, ALayoutWithoutItsButtonStartsTheLevelOnceLoaded)
    {
        const struct
        {
            const char* name;
            std::string text;
        } layouts[] = {{"empty", ""}, {"cut", layout("0.5", false).substr(0, 200)}, {"without the button", "<Preloader/>"}};
        for (const auto& damaged : layouts)
        {
            SCOPED_TRACE(damaged.name);
            cXmlManager& files = cXmlManager::getSingleton();
            if (const Ogre::ResourcePtr loaded = files.getResourceByName(cPreloader::LAYOUT_FILE, "GameData"))
                files.remove(loaded);
            writeGameFile(cPreloader::LAYOUT_FILE, damaged.text);
            m_log.clear();
            m_frame = 0;
            RecordingLoadable level("level", 2, m_log, m_frame);
            cPreloader* preloader = start(new cPreloader(0));
            preloader->addLoadable(&level);
            step(10);
            EXPECT_EQ((std::vector<std::string>{"4: level step 1", "5: level step 2", "5: level finish"}), m_log);
            EXPECT_FALSE(linesWith("the loading screen has no Continue to click").empty());
            cScavenger::freeAll();
        }
    }

    // A failing step (a level file that cannot be played) ends the loading where it fails: the
    // failure is logged with its call stack, no step follows, the screen goes, and the main menu
    // opens (the map, for a player); nothing goes on to the entry point.
    TEST_F(PreloaderTest, AFailingStepIsLoggedAndTheLoadingEndsThere)
    {
        RecordingLoadable level("level", 5, m_log, m_frame);
        level.m_throw_at = 2;
        start(new cPreloader(0))->addLoadable(&level);
        step(2);
        callStack().clear();
        m_lines.clear();
        EXPECT_NO_THROW(step());
        EXPECT_FALSE(linesWith("a loading step failed; the level is not played").empty());
        EXPECT_FALSE(linesWith("the level file went away").empty());
        EXPECT_NO_THROW(step(5));
        EXPECT_EQ(2, level.m_done) << "no step after the failure";
        EXPECT_TRUE(callStack().empty());
        EXPECT_NE(nullptr, cMainMenu::getSingletonPtr());
        delete cMainMenu::getSingletonPtr();
    }

    TEST_F(PreloaderWindowTest, LevelNShowsTheNthHint)
    {
        const struct
        {
            UInt hint_index;
            const char* title;
            const char* descr;
            const char* icon;
        } cases[] = {
            {0, "Hint 1", "About level 1", "UI/Preloader/hint1.png"},
            {9, "Hint 10", "About level 10", "UI/Preloader/hint1.png"},
            {2, "Hint 3", "About level 3", "UI/Preloader/hint3.png"},
            {1, "Hint 2", "About level 2", "UI/Preloader/card.png"},         // no picture of its own
            {11, "A tip", "Goals are top right", "UI/Preloader/card.png"}, // level 12 of 10 hints
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.hint_index);
            cPreloader preloader(c.hint_index);
            EXPECT_EQ(c.title, preloader.m_hint_title->getText().asUTF8());
            EXPECT_EQ(c.descr, preloader.m_hint_descr->getText().asUTF8());
            EXPECT_EQ(c.icon, preloader.m_hint_icon->getPictureName());
        }
    }
}
