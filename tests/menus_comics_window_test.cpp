// The comics in the running game with its data, as a new player meets them: level 1 loads and plays
// comics 1 over the paused level (its first scene drawn with its backdrop, houses and the turning
// windmill), the exit question holds it and No lets it play on, a real click on Skip ends it and
// play goes on with "comics1" set; the level started again plays no comics. The shipped comics 2 to 5
// play through to their end with every scene and caption; each scene's picture shows what its words
// say.
#include "AppDelegate.h"
#include "Effects/FadeEffect.h"
#include "Game.h"
#include "GameFixture.h"
#include "UI/Comics.h"
#include "UI/LevelStart.h"
#include "UI/ComicsItem.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "UI/YesNoExit.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiControl3d.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
#include "vrxProfile.h"

#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace vrx::test
{
    namespace
    {
        class ComicsWindowTest : public GameFixture
        {
        protected:
            static cYesNoExit* exitQuestion()
            {
                for (cView* view : cUI::getProcessSet())
                    if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                        return box;
                return nullptr;
            }
        };

        bool near(const Ogre::ColourValue& colour, int r, int g, int b)
        {
            const float tolerance = 8.0f / 255.0f;
            return std::abs(colour.r - r / 255.0f) < tolerance && std::abs(colour.g - g / 255.0f) < tolerance &&
                   std::abs(colour.b - b / 255.0f) < tolerance;
        }
    }

    TEST_F(ComicsWindowTest, LevelOnePlaysItsComicsUntilSkipAndThenPlayGoesOn)
    {
        new cProfile(UTFString("Tester"));
        // Only one picture is looked at: the window, inactive otherwise, draws no frame, while each
        // frame's input, time, logic and views run as ever.
        Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
        window->setActive(false);
        ASSERT_TRUE(framesUntil([] { return startWhenOffered() || (currentPreloader() && cComics::getSingletonPtr()); }, 60, false));
        ASSERT_TRUE(currentPreloader() && cComics::getSingletonPtr()) << "Start gives the level and its comics";
        EXPECT_FALSE(cComics::getSingleton().isVisible()) << "it loads behind the loading screen";
        ASSERT_TRUE(framesUntil([] {
            const cComics* comics = cComics::getSingletonPtr();
            return comics && comics->isVisible() && comics->getCover()->isFinished() && comics->getTime() > 2.0f;
        })) << "level 1 loads and its comics plays";
        cComics& comics = cComics::getSingleton();
        EXPECT_EQ(1, comics.getComicsNumber());
        EXPECT_EQ(&comics, m_game.getCurrentScreen());
        ASSERT_NE(nullptr, cGame::getSingletonPtr());
        EXPECT_LT(cGame::getSingleton().m_game_state, READY) << "the level waits under the comics";
        EXPECT_FALSE(cGame::getSingleton().m_active);

        const sComicsScene& scene = comics.getScenes()[0];
        cControl3d* mill = nullptr;
        for (iComicsItem* picture : scene.pictures)
            if (cControl3d* model = dynamic_cast<cControl3d*>(picture->control()))
                mill = model;
        ASSERT_NE(nullptr, mill) << "the first scene has the windmill";
        ASSERT_TRUE(mill->isAnimationPlaying());
        EXPECT_EQ("Turn", mill->getCurrentAnimation()) << "the first animation of its skeleton";

        // The two frames before the picture drawn whole.
        window->setActive(true);
        for (int frame = 0; frame < 2; ++frame)
        {
            cFrameChanges::mark();
            ASSERT_TRUE(m_app.frames(1));
        }
        const Ogre::Image shot = m_app.windowImage("ComicsWindowTestScene.png");
        window->setActive(false);
        EXPECT_TRUE(near(shot.getColourAt(300, 60, 0), 0xb9, 0xd3, 0xe6)) << "the sky of the first backdrop";
        EXPECT_TRUE(near(shot.getColourAt(20, 300, 0), 0xef, 0xe6, 0xd2)) << "the page around the frame";

        // The exit question holds the comics; No lets it play on where it stood.
        EXPECT_FALSE(m_game.onClose());
        const Float held = comics.getTime();
        ASSERT_TRUE(m_app.frames(20));
        EXPECT_FLOAT_EQ(held, comics.getTime());
        ASSERT_NE(nullptr, exitQuestion());
        cYesNoExit::onNoButton(exitQuestion()->noButton());
        // Nothing is processed while the question fades away.
        ASSERT_TRUE(framesUntil([] { return cUI::getTransparenty().empty(); }, 120));
        ASSERT_TRUE(m_app.frames(2));
        EXPECT_GT(comics.getTime(), held);
        EXPECT_LT(comics.getTime(), held + 0.1f) << "from where it stood";

        ASSERT_TRUE(m_app.xdotool("mousemove --window W 140 737"));
        ASSERT_TRUE(m_app.frames(5));
        ASSERT_TRUE(m_app.xdotool("click --window W 1"));
        ASSERT_TRUE(framesUntil([] { return cComics::getSingletonPtr() == nullptr; }, 120)) << "Skip ends it";
        ASSERT_TRUE(framesUntil([] { return cGame::getSingleton().m_game_state >= READY; }, 120)) << "play goes on";
        // The level, or the first help tip over it.
        EXPECT_TRUE(m_game.getCurrentScreen() == cGame::getSingletonPtr() ||
                    m_game.getCurrentScreen() == static_cast<cView*>(cTutorialManager::getSingleton().window()));
        EXPECT_EQ(1, cProfile::getIntProperty("comics1"));

        // Level 1 again: its comics is seen.
        sLevelInfo info = cGame::getSingleton().m_level_info;
        info.m_continue = false;
        delete cGame::getSingletonPtr();
        cPreloader* preloader = startLevel(info);
        ASSERT_TRUE(framesUntil([&] { return !preloader->isLoading() && preloader->currentLoadable() > 0; }, 600, false));
        EXPECT_EQ(1, preloader->currentLoadable()) << "the level alone was loaded";
        EXPECT_EQ(nullptr, cComics::getSingletonPtr());
        ASSERT_TRUE(framesUntil([] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; }));
        EXPECT_EQ(nullptr, cComics::getSingletonPtr());
    }

    // The shipped comics 2 to 5 load whole from the game's file and play through the player to their
    // end on frames of 0.1 s with Next pressed every half second: every scene comes and every
    // caption is shown.
    TEST_F(ComicsWindowTest, TheShippedComicsPlayThroughWithEveryCaption)
    {
        new cProfile(UTFString("Reader"));
        ASSERT_TRUE(menuArmed());
        for (Int number = 2; number <= 5; ++number)
        {
            SCOPED_TRACE(number);
            cComics* comics = new cComics(number);
            comics->loadWhole();
            ASSERT_FALSE(comics->isRefused());
            size_t captions = 0;
            for (const sComicsScene& scene : comics->getScenes())
                captions += scene.texts.size();
            const size_t scenes = comics->getScenes().size();
            EXPECT_LT(0u, captions);
            std::set<const iComicsItem*> shown;
            std::set<UInt> played;
            comics->showComics();
            for (int frame = 0; frame < 3000 && cComics::getSingletonPtr(); ++frame)
            {
                played.insert(comics->getCurrentScene());
                for (const iComicsItem* text : comics->getScenes()[comics->getCurrentScene()].texts)
                    if (text->isShown())
                        shown.insert(text);
                if (frame % 5 == 4)
                    cComics::onNextButton(comics->getNextButton());
                ASSERT_TRUE(m_app.frames(1, 0.1f));
            }
            ASSERT_EQ(nullptr, cComics::getSingletonPtr()) << "it ends";
            EXPECT_EQ(scenes, played.size());
            EXPECT_EQ(captions, shown.size());
        }
    }

    // Each shipped scene as the player sees it near its end, written as "Comics<n>Scene<k>.png" beside
    // the other window tests' pictures: the houses of the old street stand beside its road, the mill
    // of the decline stands still where it turned, and the comics of the river works and of the market
    // hill show their own district; a scene's captions follow each other, never over each other.
    TEST_F(ComicsWindowTest, EachSceneShowsWhatItsWordsSay)
    {
        new cProfile(UTFString("Looker"));
        ASSERT_TRUE(menuArmed());
        // The old street's road in the comics' hills, on the screen (Comics/Hills.svg).
        const Vector2 road_from(470, 432), road_to(578, 596);
        const struct
        {
            Int comics;
            const char* backdrop; // the first scene's backdrop
        } rows[] = {{1, "Comics/Hills.png"}, {2, "Comics/RiverWorksDry.png"}, {3, "Comics/MarketHill.png"},
                    {4, "Comics/HillsDry.png"}, {5, "Comics/HillsBloom.png"}};
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.comics);
            cComics* comics = new cComics(row.comics);
            comics->loadWhole();
            ASSERT_FALSE(comics->isRefused());
            ASSERT_EQ(row.backdrop, comics->getScenes()[0].pictures[0]->control()->getPictureName());
            for (size_t k = 0; k < comics->getScenes().size(); ++k)
                for (const iComicsItem* picture : comics->getScenes()[k].pictures)
                {
                    const cControl* control = const_cast<iComicsItem*>(picture)->control();
                    if (control->getPictureName() != "Comics/House.png" ||
                        comics->getScenes()[k].pictures[0]->control()->getPictureName() != "Comics/Hills.png")
                        continue;
                    // Where a house stands: the lower half of its picture.
                    const Vector2 at = picture->getHomePosition(), size = control->getSize();
                    const bool on_road = at.x + size.x / 2 > road_from.x && at.x - size.x / 2 < road_to.x &&
                                         at.y + size.y / 2 > road_from.y && at.y < road_to.y;
                    EXPECT_FALSE(on_road) << "scene " << k + 1 << ": a house on the road at " << at.x << " " << at.y;
                }
            if (row.comics == 1)
            {
                const cControl3d* still = nullptr;
                for (iComicsItem* picture : comics->getScenes()[1].pictures)
                    if (const cControl3d* model = dynamic_cast<const cControl3d*>(picture->control()))
                        still = model;
                ASSERT_NE(nullptr, still) << "the mill of the decline stands where it was";
                EXPECT_FALSE(still->isAnimationPlaying()) << "and stands still";
            }
            const size_t scenes = comics->getScenes().size();
            comics->showComics();
            std::set<UInt> shot;
            // Only the frames of the last second before a scene's picture is taken are drawn: the
            // window, inactive before, draws none, while each frame's time, logic and views run as ever.
            Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
            for (int frame = 0; frame < 3000 && cComics::getSingletonPtr(); ++frame)
            {
                const UInt scene = comics->getCurrentScene();
                // A caption waits for the one before it in its place to have faded out.
                std::map<std::pair<Float, Float>, int> captions;
                for (iComicsItem* text : comics->getScenes()[scene].texts)
                {
                    const cControl* control = text->control();
                    if (control->isVisible() && control->getAlpha() > 0.0f &&
                        ++captions[{text->getHomePosition().x, text->getHomePosition().y}] > 1)
                        ADD_FAILURE() << "scene " << scene + 1 << " at " << comics->getTime()
                                      << " s: two captions over each other";
                }
                const bool drawn = !shot.count(scene) && comics->getTime() > comics->getScenes()[scene].time_showing - 1.5f;
                if (drawn != window->isActive())
                {
                    window->setActive(drawn);
                    // What the window shows is all drawn anew.
                    cFrameChanges::mark();
                }
                if (!shot.count(scene) && comics->getTime() > comics->getScenes()[scene].time_showing - 0.5f)
                {
                    shot.insert(scene);
                    m_app.windowImage("Comics" + std::to_string(row.comics) + "Scene" + std::to_string(scene + 1) + ".png");
                }
                ASSERT_TRUE(m_app.frames(1, 0.1f));
            }
            window->setActive(true);
            ASSERT_EQ(nullptr, cComics::getSingletonPtr()) << "it ends";
            EXPECT_EQ(scenes, shot.size()) << "every scene drawn";
        }
    }
}
