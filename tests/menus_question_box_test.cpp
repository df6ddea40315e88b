// The game's question box: its Yes held back for the layout's delay after every showing, on a
// controlled clock; answers reaching the opener's callbacks, or discarding the box without them;
// Escape answering No, once, only while the box is up; in the window, a real click on Yes ignored
// while it waits and taken afterwards; and in the running game, Escape on the question of each
// screen that asks: the question's No and nothing else, then that screen's own Escape.
#include "DialogFixture.h"
#include "Game.h"
#include "GameFixture.h"
#include "LevelSave.h"
#include "UI/GCSelectProfile.h"
#include "UI/GCYesNo.h"
#include "UI/GameMenu.h"
#include "UI/LevelAchievements.h"
#include "UI/MainMenu.h"
#include "UI/Map/MapView.h"
#include "WidgetsFixture.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        std::vector<cView*> g_answers;
        void answerYes(cView* box) { g_answers.push_back(box); }
        // The answers in order, the box left as it stands: the worst case for answering twice.
        std::string g_said;
        void sayYes(cView*) { g_said += 'Y'; }
        void sayNo(cView*) { g_said += 'N'; }

        // A box of that delay whose Yes starts as the layout says.
        std::string boxLayout(const std::string& pause, const std::string& yes_enabled)
        {
            return "<YesNo PauseYes='" + pause + "' Enable='true'>"
                   "<YesButton Visible='true' Enable='" + yes_enabled + "' Position='400 470' Size='200 58'/>"
                   "<NoButton Visible='true' Enable='true' Position='624 470' Size='200 58'/>"
                   "<Text Visible='true' Enable='true' Position='512 350' Size='440 130'/>"
                   "</YesNo>";
        }

        class QuestionBoxTest : public WidgetsFixture
        {
        protected:
            void TearDown() override
            {
                g_answers.clear();
                g_said.clear();
                WidgetsFixture::TearDown();
            }

            // A key as the engine's input hands it over, then a frame; whether a view took it.
            bool key(OIS::KeyCode code)
            {
                const bool taken = m_input->keyPressed(OIS::KeyEvent(nullptr, code, 0));
                frame(0.1f);
                return taken;
            }
        };

        class QuestionBoxWindowTest : public DialogFixture
        {
        };

        // The screens that ask in the box, each met as the player meets it.
        enum ePlace
        {
            PAUSE_MAP,      // the level's menu, Map
            PAUSE_RESTART,  // the level's menu, Restart
            MAP_OFFER,      // the map, offering the level saved in play
            RESULTS_REPLAY, // the level's results, Replay
            PLAYER_DELETE,  // the player chooser over the main menu, Delete
        };

        class QuestionBoxPlaces : public GameFixture, public ::testing::WithParamInterface<ePlace>
        {
        protected:
            static cGame* level() { return cGame::getSingletonPtr(); }
            static cUGameMenu* menu() { return cUGameMenu::getSingletonPtr(); }
            cView* current() const { return m_game.getCurrentScreen(); }
            cGCYesNo* question() const { return dynamic_cast<cGCYesNo*>(current()); }
            static bool takesEscape(cView* view, fOnKeyEvent handler)
            {
                return cInputManagerUI::getSingleton().isKeyPressBound(view, handler);
            }

            // A real Escape, and time for any fade it starts to end.
            void escape()
            {
                ASSERT_TRUE(m_app.xdotool("key --window W Escape"));
                ASSERT_TRUE(m_app.frames(30));
            }

            static void press(cTextAnimButton* button)
            {
                ASSERT_TRUE(button->getOnClick());
                button->getOnClick()(button);
            }

            // The place's question up, its fade-in over.
            void ask()
            {
                switch (GetParam())
                {
                case PAUSE_MAP:
                case PAUSE_RESTART:
                    seasonedPlayerWithoutMenu("Iona");
                    playLevel(7);
                    level()->runLevel();
                    escape();
                    ASSERT_NE(nullptr, menu());
                    press(GetParam() == PAUSE_MAP ? menu()->mapButton() : menu()->restartButton());
                    break;
                case MAP_OFFER:
                    seasonedPlayerWithoutMenu("Mira");
                    playLevel(7);
                    ASSERT_TRUE(level()->save());
                    delete level();
                    ASSERT_TRUE(m_app.frames(2));
                    cMainMenu::bringUp();
                    ASSERT_TRUE(menuArmed());
                    press(cMainMenu::getSingleton().startButton());
                    break;
                case RESULTS_REPLAY:
                    seasonedPlayerWithoutMenu("Rhea");
                    playLevel(1);
                    level()->m_level_time = 100.0f;
                    level()->showAchievements();
                    ASSERT_TRUE(framesUntil([] { return level()->m_achievements->getAlphaFade() == cAlphaBack::AF_NONE; },
                                            120, false));
                    press(level()->m_achievements->m_replay_btn);
                    break;
                case PLAYER_DELETE:
                    new cProfile(UTFString("Bo"));
                    delete cProfile::getSingletonPtr();
                    new cProfile(UTFString("Ada"));
                    ASSERT_TRUE(menuArmed());
                    press(cMainMenu::getSingleton().changeUserButton());
                    ASSERT_TRUE(framesUntil([this] { return cGCSelectProfile::instance() && current() == cGCSelectProfile::instance(); },
                                            120, false));
                    ASSERT_TRUE(m_app.frames(30));
                    press(cGCSelectProfile::instance()->getDeleteButton());
                    break;
                }
                ASSERT_TRUE(framesUntil([this] { return question() != nullptr; }, 120, false));
                m_box = question();
                ASSERT_TRUE(m_app.frames(30));
                EXPECT_TRUE(takesEscape(m_box, &cGCYesNo::onEscapeKey));
                m_serial = level() ? level()->serial() : 0;
            }

            // The screen under the question as its No leaves it, with nothing else having acted on
            // the Escape; `again`: after a second Escape, which belongs to that screen alone.
            void expectBelow(bool again)
            {
                EXPECT_FALSE(m_game.isExitDialogShown());
                EXPECT_EQ(nullptr, question());
                EXPECT_FALSE(takesEscape(m_box, &cGCYesNo::onEscapeKey));
                switch (GetParam())
                {
                case PAUSE_MAP:
                case PAUSE_RESTART:
                    ASSERT_NE(nullptr, level());
                    EXPECT_EQ(m_serial, level()->serial()) << "the same level";
                    EXPECT_EQ(nullptr, cMapView::current());
                    if (again)
                    {
                        EXPECT_EQ(nullptr, menu()) << "the menu's Escape is its Continue";
                        EXPECT_TRUE(level()->m_active);
                        EXPECT_EQ(static_cast<cView*>(level()), current());
                        break;
                    }
                    ASSERT_NE(nullptr, menu()) << "the menu stays";
                    EXPECT_TRUE(menu()->isVisible());
                    EXPECT_TRUE(menu()->isEnabled());
                    EXPECT_FALSE(menu()->isRestarting());
                    EXPECT_EQ(static_cast<cView*>(menu()), current());
                    EXPECT_TRUE(takesEscape(menu(), &cUGameMenu::onEscapeKey));
                    EXPECT_FALSE(level()->m_active);
                    break;
                case MAP_OFFER:
                    // The map has no Escape of its own: the second does nothing either.
                    ASSERT_NE(nullptr, cMapView::current());
                    EXPECT_EQ(static_cast<cView*>(cMapView::current()), current());
                    EXPECT_TRUE(cMapView::current()->isOwnEnabled());
                    EXPECT_TRUE(hasBinarySave()) << "No keeps the save";
                    EXPECT_EQ(nullptr, level());
                    EXPECT_EQ(nullptr, currentPreloader());
                    EXPECT_EQ(nullptr, cMainMenu::getSingletonPtr());
                    break;
                case RESULTS_REPLAY:
                {
                    // Nor have the results.
                    ASSERT_NE(nullptr, level());
                    EXPECT_EQ(m_serial, level()->serial());
                    cLevelAchievements* results = level()->m_achievements;
                    ASSERT_NE(nullptr, results);
                    EXPECT_TRUE(results->isVisible());
                    EXPECT_EQ(static_cast<cView*>(results), current());
                    EXPECT_TRUE(results->m_ok_btn->getOnClick());
                    EXPECT_TRUE(results->m_replay_btn->getOnClick());
                    EXPECT_EQ(nullptr, cMapView::current());
                    break;
                }
                case PLAYER_DELETE:
                    EXPECT_EQ(UTFString("Ada"), cProfile::getSingleton().m_name);
                    if (again)
                    {
                        EXPECT_TRUE(framesUntil([] { return cGCSelectProfile::instance() == nullptr; }, 120, false))
                            << "the chooser's Escape leaves it";
                        EXPECT_TRUE(menuArmed());
                        EXPECT_FALSE(m_game.isExitDialogShown()) << "and is not the menu's Escape too";
                        break;
                    }
                    cGCSelectProfile* chooser = cGCSelectProfile::instance();
                    ASSERT_NE(nullptr, chooser);
                    EXPECT_TRUE(chooser->isVisible());
                    EXPECT_TRUE(chooser->isEnabled());
                    EXPECT_EQ(static_cast<cView*>(chooser), current());
                    EXPECT_TRUE(takesEscape(chooser, &cSelectProfile::onEscapeKey));
                    EXPECT_EQ(2u, chooser->getUserList()->getRows().size()) << "nobody deleted";
                    EXPECT_FALSE(cMainMenu::getSingleton().isVisible());
                    break;
                }
            }

            cGCYesNo* m_box = nullptr;
            UInt m_serial = 0;
        };

        std::string placeName(const ::testing::TestParamInfo<ePlace>& info)
        {
            const char* names[] = {"PauseMap", "PauseRestart", "MapOffer", "ResultsReplay", "PlayerDelete"};
            return names[info.param];
        }
    }

    TEST_F(QuestionBoxTest, YesWaitsOutTheDelayAfterEveryShowing)
    {
        // Frames of half a second; "1" where Yes is enabled after that many frames (0 to 5), for the
        // first showing and again for a second one.
        const struct
        {
            const char* pause;
            const char* yes_enabled;
            const char* frames;
        } cases[] = {
            {"0", "true", "111111"},   // no delay: Yes is never touched
            {"0", "false", "000000"},  // nor enabled when the opener keeps it off
            {"1.5", "true", "000011"}, // the frame that lands the timer on 0 still holds it
            {"0.4", "true", "011111"},
        };
        int file = 0;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string("PauseYes ") + c.pause + ", Yes enabled " + c.yes_enabled);
            // A file once read stays loaded: each case has its own.
            const std::string name = "UI/Test/Box" + std::to_string(++file) + ".xml";
            writeGameFile(name, boxLayout(c.pause, c.yes_enabled));
            cGCYesNo box(name);
            EXPECT_FALSE(box.isOwnVisible()) << "hidden until its opener shows it";
            for (int showing = 0; showing < 2; ++showing)
            {
                box.hide();
                box.show();
                std::string seen;
                std::string no;
                for (int frames = 0; frames < 6; ++frames)
                {
                    if (frames > 0)
                        frame(0.5f);
                    seen += box.m_yes_button->isEnabled() ? '1' : '0';
                    no += box.m_no_button->isEnabled() ? '1' : '0';
                }
                EXPECT_EQ(c.frames, seen) << "showing " << showing + 1;
                EXPECT_EQ("111111", no) << "No is never held";
            }
        }
    }

    TEST_F(QuestionBoxTest, AnswersGoToTheOpenerOrDiscardTheBox)
    {
        writeGameFile("UI/Test/Box.xml", boxLayout("0", "true"));
        cGCYesNo* asked = new cGCYesNo("UI/Test/Box.xml");
        asked->setOnYes(&answerYes);
        asked->setText(UTFString("Leave the level for the map?"));
        EXPECT_FALSE(asked->m_text->getLines().empty()) << "the question is laid out at once";
        cGCYesNo::onYes(asked->m_yes_button);
        EXPECT_EQ(std::vector<cView*>{asked}, g_answers) << "the callback gets the box";
        EXPECT_EQ(0u, cScavenger::getGarbageCount()) << "and decides what becomes of it";
        cGCYesNo::onNo(asked->m_no_button);
        EXPECT_EQ(1u, cScavenger::getGarbageCount()) << "No without a callback of the opener's discards the box";
        frame(0.1f);

        for (auto answer : {&cGCYesNo::onYes, &cGCYesNo::onNo})
        {
            cGCYesNo* box = new cGCYesNo("UI/Test/Box.xml");
            answer(answer == &cGCYesNo::onYes ? static_cast<cView*>(box->m_yes_button) : box->m_no_button);
            EXPECT_EQ(1u, cScavenger::getGarbageCount());
            frame(0.1f);
            EXPECT_EQ(0u, cScavenger::getGarbageCount()) << "freed after the frame";
        }
        EXPECT_EQ(1u, g_answers.size());
    }

    // Steps on one box, then the answers its opener heard: s shows it as the openers do, h hides it,
    // f fades it out, d and e disable and enable it, y and n click Yes and No, x is Escape and r
    // Return.
    TEST_F(QuestionBoxTest, EscapeAnswersNoOnceWhileTheBoxIsUp)
    {
        writeGameFile("UI/Test/Box.xml", boxLayout("0", "true"));
        const struct
        {
            const char* steps;
            const char* said;
        } cases[] = {
            {"sx", "N"},      {"sr", ""},     {"x", ""},      {"sdx", ""},     {"sdex", "N"},
            {"shx", ""},      {"sfx", ""},    {"snx", "N"},   {"syx", "Y"},    {"sxx", "N"},
            {"sxhsx", "NN"}, // the pause menu asks again in the same box
            {"snhsxx", "NN"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.steps);
            g_said.clear();
            cGCYesNo* box = new cGCYesNo("UI/Test/Box.xml");
            box->setOnYes(&sayYes);
            box->setOnNo(&sayNo);
            for (const char* step = c.steps; *step; ++step)
            {
                switch (*step)
                {
                case 's':
                    box->hide();
                    box->showTransparently();
                    box->enable();
                    break;
                case 'h': box->hide(); break;
                case 'f': box->hideTransparently(); break;
                case 'd': box->disable(); break;
                case 'e': box->enable(); break;
                case 'y': box->m_yes_button->getOnClick()(box->m_yes_button); break;
                case 'n': box->m_no_button->getOnClick()(box->m_no_button); break;
                case 'x': key(OIS::KC_ESCAPE); break;
                case 'r': EXPECT_FALSE(key(OIS::KC_RETURN)) << "only Escape is the box's"; break;
                }
                frame(0.1f);
            }
            EXPECT_EQ(c.said, g_said);
            // Up and unanswered, the box goes with its Escape: a key after it reaches nothing.
            box->hide();
            box->showTransparently();
            delete box;
            EXPECT_FALSE(m_input->isKeyPressBound(box, &cGCYesNo::onEscapeKey));
            EXPECT_FALSE(key(OIS::KC_ESCAPE));
        }
    }

    TEST_F(QuestionBoxTest, AMissingLayoutLeavesAPlainBox)
    {
        cGCYesNo box("UI/Test/NoSuchBox.xml");
        EXPECT_EQ(0.0f, box.getPauseYes());
        EXPECT_FALSE(linesWith("\"UI/Test/NoSuchBox.xml\": the layout file is missing").empty());
    }

    TEST_F(QuestionBoxWindowTest, ARealClickOnYesWaitsForTheDelay)
    {
        cGCYesNo* box = own(new cGCYesNo(""));
        ASSERT_EQ(1.0f, box->getPauseYes()) << "the shipped box holds Yes for a second";
        box->setOnYes(&answerYes);
        box->setText(UTFString("Start the level again?"));
        box->showTransparently();
        ASSERT_TRUE(m_app.frames(2));
        click(box->m_yes_button->getPosition(), [] { return true; });
        EXPECT_TRUE(g_answers.empty()) << "Yes waits";
        ASSERT_TRUE(m_app.frames(70));
        click(box->m_yes_button->getPosition(), [] { return !g_answers.empty(); });
        EXPECT_EQ(std::vector<cView*>{box}, g_answers);
        g_answers.clear();
    }

    TEST_P(QuestionBoxPlaces, EscapeAnswersNoThenTheScreenBelowHasItsOwn)
    {
        ask();
        ASSERT_NE(nullptr, m_box);
        escape();
        expectBelow(false);
        escape();
        expectBelow(true);
    }

    INSTANTIATE_TEST_SUITE_P(Screens, QuestionBoxPlaces,
                             ::testing::Values(PAUSE_MAP, PAUSE_RESTART, MAP_OFFER, RESULTS_REPLAY, PLAYER_DELETE),
                             placeName);
}
