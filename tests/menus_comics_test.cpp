// The comics player without a window, on a controlled clock: loading one element a step for scenes
// of every shape, the scene records it keeps, comics files that lack what they need (refused, logged,
// ended at once), the timelines of its items, the camera's zoom, Next (on slow frames too), Skip, and
// pausing and resuming in the opening fade, mid-scene and while it closes.
#include "EffectsFixture.h"
#include "Effects/FadeEffect.h"
#include "UI/Comics.h"
#include "UI/ComicsItem.h"
#include "UI/ComicsPicture.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // The picture item built on a plain control. An item given an empty Mesh is expected to
        // come out as this type, and the timeline test builds one directly.
        typedef cComicsItem<cComicsPicture<cControl>> tFlatPicture;
        // The text item built on multiline text. Its text lines are checked to carry the same
        // alpha as the control.
        typedef cComicsItem<cMultilineText> tText;

        // A scene of the file: its attributes and its containers' items, written as elements.
        struct sScene
        {
            // Raw text placed inside the scene's opening tag, such as "TimeShowing='9'". An empty
            // string still yields a valid "<Scene1 >".
            std::string attributes;
            // Each string holds the attributes of one element in that container. Elements are
            // numbered from 1 in list order.
            std::vector<std::string> texts;
            std::vector<std::string> pictures;
            std::vector<std::string> cameras;
        };

        // Builds "<container><prefix1 .../><prefix2 .../></container>". For example, ("Pictures",
        // "p", {"a", "b"}) gives "<Pictures><p1 a/><p2 b/></Pictures>".
        std::string items(const char* container, const char* prefix, const std::vector<std::string>& list)
        {
            // An empty list writes no container at all, not an empty one. The loading test counts
            // a step for a missing container, while an empty "<Pictures/>" is refused.
            if (list.empty())
                return "";
            std::string out = std::string("<") + container + ">";
            for (size_t i = 0; i < list.size(); ++i)
                out += "<" + std::string(prefix) + std::to_string(i + 1) + " " + list[i] + "/>";
            return out + "</" + container + ">";
        }

        // Names the scenes Scene1, Scene2 and so on in list order. Inside each scene it writes the
        // texts, then the pictures, then the camera keys.
        std::string scenes(const std::vector<sScene>& list)
        {
            std::string out;
            for (size_t k = 0; k < list.size(); ++k)
            {
                const std::string name = "Scene" + std::to_string(k + 1);
                // Camera keys also use the prefix "p". For example, {"TimeShowing='1'", {}, {},
                // {}} becomes "<Scene1 TimeShowing='1'></Scene1>" with no containers.
                out += "<" + name + " " + list[k].attributes + ">" + items("MultilineTexts", "t", list[k].texts) +
                       items("Pictures", "p", list[k].pictures) + items("Cameras", "p", list[k].cameras) + "</" +
                       name + ">";
            }
            return out;
        }

        // Tests create each comics with new and leave it to end itself or to TearDown. Several
        // tests reach it back through the singleton pointer.
        class ComicsTest : public test::EffectsFixture
        {
        protected:
            void TearDown() override
            {
                // Removes whichever comics is still alive so the next test starts without one.
                // Deleting a null pointer does nothing, which covers a comics that has already
                // gone.
                delete cComics::getSingletonPtr();
                EffectsFixture::TearDown();
            }

            // "Comics/Comics.xml" with the screen's buttons, its cover and the body's comics.
            void writeComics(const std::string& body)
            {
                // The engine keeps a document it has read: the new text is read afresh.
                if (m_xml->resourceExists(cComics::COMICS_FILE, "GameData"))
                    m_xml->remove(cComics::COMICS_FILE, "GameData");
                // The body sits between the fixed screen elements and the closing tag. The 0.5 s
                // fade times are the ones the tests count on: the 5.5 s stay, Skip's closing
                // frames and the 7-frame closing limits.
                writeGameFile("Comics/Comics.xml",
                              "<Comics FadeInTime='0.5' FadeOutTime='0.5'>"
                              "<NextButton Visible='true' Enable='true' Position='900 700' Size='100 40'/>"
                              "<SkipButton Visible='true' Enable='true' Position='100 700' Size='100 40'/>"
                              "<Fade Position='512 384' Size='1024 768' Deep='170'/>" +
                                  body + "</Comics>");
            }

            // Comics 2 of these scenes, loaded whole.
            cComics* loaded(const std::vector<sScene>& list)
            {
                // The number 2 passed to the constructor selects the "Comics2" element, so the
                // scenes are always written under it.
                writeComics("<Comics2>" + scenes(list) + "</Comics2>");
                // The constructor reads the file; loadWhole then finishes the loading that the
                // first test drives one processLoad step at a time.
                cComics* comics = new cComics(2);
                comics->loadWhole();
                return comics;
            }

            // Shown; its clock runs from the next frame.
            cComics* playing(const std::vector<sScene>& list)
            {
                cComics* comics = loaded(list);
                comics->showComics();
                return comics;
            }

            // Frames of dt until the condition holds (at most limit); false when it never did.
            bool framesUntil(const std::function<bool()>& condition, Float dt = 0.25f, int limit = 1000)
            {
                // The condition is tested before each frame, so no frame runs when it already
                // holds. The limit bounds how many frames run.
                for (int i = 0; i < limit && !condition(); ++i)
                    frame(dt);
                // Tested again after the last frame, so the result reflects the state that was
                // reached rather than the loop count.
                return condition();
            }

            // A finished comics is expected to destroy itself, which the tests observe as a null
            // singleton pointer.
            static bool gone() { return cComics::getSingletonPtr() == nullptr; }
        };
    }

    // Steps are one head per scene plus one per element, with one more for each missing container.
    // Two scenes: head + 2 texts + 1 picture + missing cameras = 5, and head + missing texts +
    // missing pictures + 2 keys = 5, giving 10.
    TEST_F(ComicsTest, AStepLoadsOneElementAndAScenesStepsFollowItsShape)
    {
        // Every item shares the same attributes, because only how many elements there are and
        // where they sit affects the step count.
        const std::string text = "TimeShow='1'";
        const std::string picture = "TimeShow='1'";
        const std::string key = "time='1'";
        const struct
        {
            const char* shape;
            std::vector<sScene> scenes;
            int steps;
        } rows[] = {
            {"an empty scene: head, and one step for each missing container", {{"TimeShowing='1'", {}, {}, {}}}, 4},
            {"three texts", {{"", {text, text, text}, {}, {}}}, 6},
            {"a text, two pictures, three camera keys", {{"", {text}, {picture, picture}, {key, key, key}}}, 7},
            {"two scenes", {{"", {text, text}, {picture}, {}}, {"", {}, {}, {key, key}}}, 10},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.shape);
            // Clears any comics still alive before this row's comics is built.
            delete cComics::getSingletonPtr();
            writeComics("<Comics2>" + scenes(row.scenes) + "</Comics2>");
            // Built on the stack, unlike in the other tests, so it is destroyed at the end of each
            // row.
            cComics comics(2);
            ASSERT_FALSE(comics.isRefused());
            // Counts processLoad calls, including the one that returns true. The cap of 100 stops
            // a load that never reports done.
            int steps = 1;
            while (!comics.processLoad() && steps < 100)
                ++steps;
            EXPECT_EQ(row.steps, steps);
            // A second call after completion must still report done rather than start over.
            EXPECT_TRUE(comics.processLoad()) << "a loaded comics stays loaded";
            EXPECT_EQ(row.scenes.size(), comics.getScenes().size());
        }
    }

    TEST_F(ComicsTest, ASceneKeepsItsItemsTextTimesAndCameraKeysWithTheClosingKeyAtItsEnd)
    {
        // The first scene has texts only and the second has pictures and keys only, so each
        // scene's derived closing key can be checked on its own.
        cComics* comics = loaded({
            // Texts out of time order, one gone after 2 s, one whose fade-out is counted in its stay.
            {"TimeShowing='9'",
             {"TimeShow='3' TimeShowing='2'", "TimeShow='1'", "TimeShow='2' TimeShowing='6' SpeedHiding='2'"},
             {},
             {}},
            {"",
             {},
             {"TimeShow='0' TimeShowing='3' Position='500 300'", "Mesh='' TimeShow='1' TimeShowing='2'"},
             {"pos='400 300' time='0' scale='1'", "pos='420 310' time='4' scale='2'"}},
        });
        const std::vector<sComicsScene>& scenes = comics->getScenes();
        ASSERT_EQ(2u, scenes.size());

        const sComicsScene& texts = scenes[0];
        // The first scene takes its explicit TimeShowing. The second, without one, is expected to
        // have zero.
        EXPECT_FLOAT_EQ(9.0f, texts.time_showing);
        EXPECT_EQ((std::vector<Float>{3.0f, 1.0f, 2.0f}), texts.text_times) << "in item order, not sorted";
        ASSERT_EQ(3u, texts.texts.size());
        EXPECT_FLOAT_EQ(5.5f, texts.texts[2]->getTimeShowing()) << "6 s less the 0.5 s fade-out";
        ASSERT_EQ(2u, texts.cameras.size()) << "the plain key and the closing key";
        // Without camera keys in the file, the scene still gets a starting key at the origin with
        // scale 1 and time 0.
        EXPECT_EQ(Vector2::ZERO, texts.cameras[0].pos);
        EXPECT_FLOAT_EQ(1.0f, texts.cameras[0].scale);
        EXPECT_FLOAT_EQ(0.0f, texts.cameras[0].time);
        // The first text ends at 3 + 2 = 5 s and the second has no planned end, so the third
        // text's end is the latest one.
        EXPECT_FLOAT_EQ(7.5f, texts.cameras[1].time) << "the last planned end: 2 + 5.5";
        EXPECT_FLOAT_EQ(1.0f, texts.cameras[1].scale);

        const sComicsScene& pictures = scenes[1];
        EXPECT_FLOAT_EQ(0.0f, pictures.time_showing) << "absent: the scene ends in its first frame";
        EXPECT_TRUE(pictures.text_times.empty());
        ASSERT_EQ(2u, pictures.pictures.size());
        // dynamic_cast returns null unless the item really is the flat picture type.
        EXPECT_NE(nullptr, dynamic_cast<tFlatPicture*>(pictures.pictures[1])) << "an empty Mesh is a flat picture";
        // The picture's home position is taken from its Position attribute.
        EXPECT_EQ(Vector2(500, 300), pictures.pictures[0]->getHomePosition());
        ASSERT_EQ(3u, pictures.cameras.size());
        // Two keys from the file plus a closing key. Because the last key at 4 s is later than the
        // items' end at 3 s, the closing key keeps that key's time, scale and position.
        EXPECT_FLOAT_EQ(4.0f, pictures.cameras[2].time) << "the items end by 3 s, the last key is at 4 s";
        EXPECT_FLOAT_EQ(2.0f, pictures.cameras[2].scale);
        EXPECT_EQ(Vector2(420, 310), pictures.cameras[2].pos);
        // getTextTimes is expected to hold the first scene's text times, in the same order, as a
        // deque.
        EXPECT_EQ((std::deque<Float>{3.0f, 1.0f, 2.0f}), comics->getTextTimes()) << "the first scene's texts wait";
    }

    TEST_F(ComicsTest, AComicsTheFileCannotMakeIsRefusedLoggedAndEndsInItsFirstFrame)
    {
        const struct
        {
            // Each row gives a short label, the comics text to write (null for none), and a piece
            // of text the log must contain.
            const char* fault;
            const char* comics;
            const char* logged;
        } rows[] = {
            {"no file", nullptr, "Comics/Comics.xml"},
            {"a file that does not parse", "<Comics2>", "Comics/Comics.xml"},
            {"no element for the number", "<Comics1><Scene1/></Comics1>", "Comics2"},
            {"a comics without scenes", "<Comics2/>", "Comics2/Scene1"},
            {"four children, three scenes", "<Comics2><Scene1/><Scene2/><Scene3/><Note/></Comics2>", "Comics2/Scene4"},
            {"a text the count calls for",
             "<Comics2><Scene1><MultilineTexts><t1/><t3/></MultilineTexts></Scene1></Comics2>",
             "Comics2/Scene1/MultilineTexts/t2"},
            {"an empty container", "<Comics2><Scene1><Pictures/></Scene1></Comics2>", "Comics2/Scene1/Pictures/p1"},
            {"a camera key", "<Comics2><Scene1><Cameras><p1/><p3/></Cameras></Scene1></Comics2>",
             "Comics2/Scene1/Cameras/p2"},
            {"a model the data lacks",
             "<Comics2><Scene1><Pictures><p1 Mesh='Meshes/None.mesh'/></Pictures></Scene1></Comics2>",
             "Comics2/Scene1/Pictures/p1's Mesh \"Meshes/None.mesh\""},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.fault);
            // Cleared so that only this row's log lines are searched.
            m_lines.clear();
            if (row.comics)
                writeComics(row.comics);
            // Created with new because a refused comics is expected to delete itself in its first
            // frame, as the final check shows.
            cComics* comics = new cComics(2);
            EXPECT_TRUE(comics->isRefused());
            EXPECT_FALSE(linesWith(row.logged).empty()) << "the missing element is named";
            // A refused comics reports done on its first processLoad call instead of stepping
            // through the file.
            EXPECT_TRUE(comics->processLoad()) << "loaded at once";
            comics->showComics();
            // Showing it must not make any of its children visible, buttons and cover included.
            for (const cView* child : comics->getChildren())
                EXPECT_FALSE(child->isOwnVisible()) << "nothing of it is seen";
            frame(0.25f);
            EXPECT_TRUE(gone()) << "it ends in its first frame";
        }
    }

    TEST_F(ComicsTest, ItemsFadeInStayAndFadeOutOnTheFrameTime)
    {
        // Seconds after the start, the alpha then (or the one its layout gave it), and whether the
        // item is still shown.
        const Float kLayoutAlpha = -1.0f;
        struct sSample
        {
            Float at;
            Float alpha;
            Bool shown;
        };
        const struct
        {
            const char* keys;
            std::vector<sSample> samples;
        } rows[] = {
            {"TimeShow='1' TimeShowing='3' SpeedShowing='2' SpeedHiding='1'",
             {{0.0f, 0.0f, true}, {0.25f, 0.5f, true}, {0.5f, 1.0f, true}, {2.0f, 1.0f, true}, {2.5f, 0.5f, true},
              {3.0f, 0.0f, false}}},
            {"TimeShowing='0.5' SpeedHiding='1'", {{0.0f, 1.0f, true}, {10.0f, 1.0f, true}}},
            {"TimeShowing='2'", {{2.0f, 1.0f, true}, {2.25f, 0.0f, false}}},
            {"SpeedShowing='-4' TimeShowing='1' SpeedHiding='4'",
             {{0.0f, 0.0f, true}, {0.25f, 1.0f, true}, {0.75f, 1.0f, true}, {1.0f, 0.0f, false}}},
            {"TimeShow='-1' SpeedShowing='2' Color='1 1 1 0.6'", {{0.0f, kLayoutAlpha, true}, {1.0f, kLayoutAlpha, true}}},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.keys);
            for (int kind = 0; kind < 2; ++kind)
            {
                SCOPED_TRACE(kind == 0 ? "a picture" : "a text");
                std::unique_ptr<cControl> control;
                iComicsItem* item = nullptr;
                // The same element serves both kinds. String is there for the text item.
                const std::string element = "<p1 " + std::string(row.keys) + " String='Hello'/>";
                if (kind == 0)
                {
                    // Parented to the fixture's root; the unique_ptr releases it at the end of
                    // each pass.
                    tFlatPicture* picture = new tFlatPicture(m_root.get());
                    picture->loadXML(this->element(element));
                    control.reset(picture);
                    item = picture;
                }
                else
                {
                    tText* text = new tText(m_root.get());
                    text->loadXML(this->element(element));
                    control.reset(text);
                    item = text;
                }
                EXPECT_FALSE(control->isOwnVisible()) << "it waits hidden";
                // Read before startShowing, since showing may change the alpha.
                const Float layout_alpha = control->getAlpha();
                item->startShowing();
                Float now = 0.0f;
                for (const sSample& sample : row.samples)
                {
                    // Frames are 0.25 s and sample times are multiples of 0.25. The 0.001 margin
                    // keeps float rounding from running one extra frame.
                    while (now < sample.at - 0.001f)
                    {
                        frame(0.25f);
                        now += 0.25f;
                    }
                    SCOPED_TRACE(sample.at);
                    EXPECT_NEAR(sample.alpha == kLayoutAlpha ? layout_alpha : sample.alpha, control->getAlpha(), 1e-4f);
                    EXPECT_EQ(sample.shown, control->isOwnVisible());
                    // Being enabled is expected to follow being shown at every sample.
                    EXPECT_EQ(sample.shown, control->isOwnEnabled());
                }
                if (kind == 1)
                {
                    for (cTextLine* line : static_cast<tText*>(item)->getLines())
                        EXPECT_NEAR(control->getAlpha(), line->getAlpha(), 1e-4f) << "the lines carry the alpha";
                }
            }
        }
        // No parent; it is only loaded, never shown.
        tFlatPicture signs(nullptr);
        signs.loadXML(element("<p1 SpeedShowing='-4' SpeedHiding='4'/>"));
        // Sign handling: the showing speed is stored as positive and the hiding speed as negative,
        // whatever signs the file gave.
        EXPECT_FLOAT_EQ(4.0f, signs.getSpeedShowing());
        EXPECT_FLOAT_EQ(-4.0f, signs.getSpeedHiding());
    }

    // The camera's zoom moves a picture away from its point and enlarges it alike, so that the scene
    // comes closer rather than drifting apart; a text stays as it is.
    TEST_F(ComicsTest, TheCameraZoomsThePicturesAboutItsPoint)
    {
        // TimeShow -1 shows the picture at once, so its position can be read from the first sample
        // on.
        const std::string home = "TimeShow='-1' Position='500 300' Size='40 20'";
        struct sSample
        {
            Float time;
            Vector2 at;
            Float zoom;
        };
        const struct
        {
            const char* camera;
            std::vector<std::string> keys;
            std::vector<sSample> at;
        } rows[] = {
            {"zoomed from 1 to 2 about 400 300 in 4 s",
             {"pos='400 300' time='0' scale='1'", "pos='400 300' time='4' scale='2'"},
             {{0.0f, Vector2(500, 300), 1.0f}, {2.0f, Vector2(550, 300), 1.5f}, {4.0f, Vector2(600, 300), 2.0f},
              {6.0f, Vector2(600, 300), 2.0f}}},
            {"moved, never zoomed", {"pos='0 0' time='0'", "pos='300 200' time='4'"},
             {{2.0f, Vector2(500, 300), 1.0f}, {5.0f, Vector2(500, 300), 1.0f}}},
            {"a first key at 2 s holds before it",
             {"pos='400 300' time='2' scale='2'", "pos='400 300' time='4' scale='3'"},
             {{0.0f, Vector2(600, 300), 2.0f}, {1.0f, Vector2(600, 300), 2.0f}, {3.0f, Vector2(650, 300), 2.5f}}},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.camera);
            // Each row builds a new comics, so the previous row's comics is removed first.
            delete cComics::getSingletonPtr();
            cScavenger::freeAll();
            cComics* comics =
                playing({{"TimeShowing='20'", {"TimeShow='0' Position='512 650' Size='300 40'"}, {home + " TimeShowing='3'"}, row.keys}});
            iComicsItem* picture = comics->getScenes()[0].pictures[0];
            iComicsItem* text = comics->getScenes()[0].texts[0];
            for (const sSample& sample : row.at)
            {
                // Runs frames until the comics clock reaches the sample time, failing the row if
                // it never does.
                ASSERT_TRUE(framesUntil([&] { return comics->getTime() >= sample.time; }));
                // The frame that reads the clock at that time places the pictures.
                frame(0.25f);
                SCOPED_TRACE(sample.time);
                EXPECT_NEAR(sample.at.x, picture->control()->getPosition().x, 1e-3f);
                EXPECT_NEAR(sample.at.y, picture->control()->getPosition().y, 1e-3f);
                EXPECT_NEAR(40.0f * sample.zoom, picture->control()->getSize().x, 1e-3f) << "the picture grows with the zoom";
                EXPECT_NEAR(20.0f * sample.zoom, picture->control()->getSize().y, 1e-3f);
                EXPECT_EQ(Vector2(512, 650), text->control()->getPosition()) << "the text stays";
                EXPECT_EQ(Vector2(300, 40), text->control()->getSize());
            }
        }
    }

    TEST_F(ComicsTest, NextHurriesTheClockToTheNextTextButNotTheItemsFades)
    {
        // Texts at 1 s and 3 s, a picture due at 0.5 s with a 1 s fade-in, and a zoom key at 2 s.
        cComics* comics = playing({{"TimeShowing='10'",
                                    {"TimeShow='1'", "TimeShow='3'"},
                                    {"TimeShow='0.5' SpeedShowing='1'"},
                                    {"time='0'", "time='2' scale='2'"}}});
        iComicsItem* picture = comics->getScenes()[0].pictures[0];
        const Float dt = 1.0f / 60.0f;
        // The first frame starts the clock, so the press lands on a running scene.
        frame(dt);
        cComics::onNextButton(comics->getNextButton());
        EXPECT_FLOAT_EQ(100.0f, comics->getSpeed());
        // At speed 100 one 1/60 s frame would cover about 1.67 s; the clock is expected to stop at
        // the text's 1 s instead.
        frame(dt);
        EXPECT_FLOAT_EQ(1.0f, comics->getTime()) << "a hundred times as fast, up to the text's time";
        EXPECT_FLOAT_EQ(1.0f, comics->getSpeed()) << "the text's time is passed";
        // The reached time is expected to leave the queue, leaving only the 3 s text ahead.
        EXPECT_EQ(std::deque<Float>{3.0f}, comics->getTextTimes());
        frame(dt);
        EXPECT_TRUE(picture->isShown()) << "the picture on the way starts";
        // Thirty frames of 1/60 s make 0.5 s; at SpeedShowing 1 that brings the alpha to about
        // 0.5.
        for (int i = 0; i < 30; ++i)
            frame(dt);
        EXPECT_NEAR(0.5f, picture->control()->getAlpha(), 0.02f) << "its fade-in keeps its own pace";
        EXPECT_EQ(0u, comics->getCurrentScene());
    }

    // On frames of 0.1 s a hurried frame would pass ten seconds of the scene: each Next brings the
    // next caption on screen and never one beyond it.
    TEST_F(ComicsTest, NextOnSlowFramesShowsEveryCaptionInTurn)
    {
        // Three captions inside an 8 s scene. One hurried 0.1 s frame would run 10 s and pass them
        // all and the scene's end.
        cComics* comics = playing({{"TimeShowing='8'", {"TimeShow='1'", "TimeShow='3'", "TimeShow='6'"}, {}, {}}});
        const std::vector<iComicsItem*>& texts = comics->getScenes()[0].texts;
        frame(0.1f);
        for (size_t i = 0; i < texts.size(); ++i)
        {
            SCOPED_TRACE(i);
            cComics::onNextButton(comics->getNextButton());
            frame(0.1f);
            // Each caption's own TimeShow is the stop, so captions are reached in order, one per
            // press.
            EXPECT_FLOAT_EQ(texts[i]->getTimeShow(), comics->getTime()) << "the clock stops at the caption's time";
            frame(0.1f);
            ASSERT_FALSE(gone());
            ASSERT_EQ(0u, comics->getCurrentScene()) << "the scene is still on";
            EXPECT_TRUE(texts[i]->isShown()) << "the caption is on screen";
            for (size_t later = i + 1; later < texts.size(); ++later)
                EXPECT_FALSE(texts[later]->isShown()) << "the caption after it waits";
        }
    }

    // A scene that ends before its next caption's time carries the hurry into the next scene, which
    // hurries only up to its own first caption: a short scene does not lose it.
    TEST_F(ComicsTest, AHurryCarriedIntoTheNextSceneStopsAtItsFirstCaption)
    {
        // Scene one ends at 2 s, before its 5 s caption. Scene two's caption is at 0.5 s within
        // its 1 s. Scene three has no caption.
        cComics* comics = playing({{"TimeShowing='2'", {"TimeShow='5'"}, {}, {}},
                                   {"TimeShowing='1'", {"TimeShow='0.5'"}, {}, {}},
                                   {"TimeShowing='5'", {}, {}, {}}});
        const Float dt = 1.0f / 60.0f;
        // Waits past the opening fade and half a second of scene one before pressing Next.
        ASSERT_TRUE(framesUntil([&] { return comics->getCover()->isFinished() && comics->getTime() > 0.5f; }, dt));
        cComics::onNextButton(comics->getNextButton());
        // At speed 100 each 1/60 s frame covers about 1.67 s, so scene one's remaining time is
        // gone within ten frames.
        ASSERT_TRUE(framesUntil([&] { return comics->getCurrentScene() == 1; }, dt, 10));
        EXPECT_FLOAT_EQ(100.0f, comics->getSpeed()) << "the hurry survives the change";
        frame(dt);
        EXPECT_FLOAT_EQ(0.5f, comics->getTime()) << "up to the caption's time, not past the scene";
        EXPECT_FLOAT_EQ(1.0f, comics->getSpeed());
        frame(dt);
        EXPECT_TRUE(comics->getScenes()[1].texts[0]->isShown());
        EXPECT_EQ(1u, comics->getCurrentScene());
    }

    TEST_F(ComicsTest, NextWithoutATextAheadChangesSceneOnceTheCoverIsIdle)
    {
        // A 5 s scene whose only item is a picture shown at once, so Next has no text to hurry to.
        const sScene plain{"TimeShowing='5'", {}, {"TimeShow='-1'"}, {}};
        const struct
        {
            const char* case_;
            int scenes;
            int presses;
            int scene_after;
            bool hiding;
        } rows[] = {
            {"once during the opening fade", 3, 1, 1, false},
            {"twice while the change waits", 3, 2, 2, false},
            {"more often than scenes remain", 3, 3, 0, true},
            {"on the last scene", 1, 1, 0, true},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.case_);
            delete cComics::getSingletonPtr();
            cScavenger::freeAll();
            // The scene count comes from the row, with every scene a copy of the plain one.
            cComics* comics = playing(std::vector<sScene>(static_cast<size_t>(row.scenes), plain));
            // One 0.1 s frame keeps the presses inside the 0.5 s opening fade.
            frame(0.1f);
            iComicsItem* first = comics->getScenes()[0].pictures[0];
            EXPECT_TRUE(first->isShown());
            for (int i = 0; i < row.presses; ++i)
                cComics::onNextButton(comics->getNextButton());
            EXPECT_EQ(row.hiding, comics->isHiding());
            if (row.hiding)
            {
                EXPECT_FALSE(comics->isOwnEnabled()) << "its clock, items and buttons stop";
                // Seven frames of 0.1 s cover the 0.5 s fade-out with a little to spare.
                EXPECT_TRUE(framesUntil(gone, 0.1f, 7)) << "the cover closes within its fade-out time";
                continue;
            }
            // The change is expected to wait instead of happening at once.
            EXPECT_TRUE(comics->isScenePending());
            frame(0.1f);
            EXPECT_EQ(0u, comics->getCurrentScene()) << "the cover is still fading away";
            // Ten frames of 0.1 s give the cover up to 1 s to finish before the change is checked.
            ASSERT_TRUE(framesUntil([&] { return !comics->isScenePending(); }, 0.1f, 10));
            EXPECT_EQ(static_cast<UInt>(row.scene_after), comics->getCurrentScene());
            EXPECT_FALSE(first->control()->isOwnVisible()) << "the scene left hides its items";
            frame(0.1f);
            // The frame after the change is expected to show the new scene's picture.
            EXPECT_TRUE(comics->getScenes()[comics->getCurrentScene()].pictures[0]->isShown());
        }
    }

    TEST_F(ComicsTest, ASceneWithoutTimeIsLeftInItsFirstFrameAndTheNextOnePlays)
    {
        // The first scene has no TimeShowing, so its time is zero; the next two run 3 s each.
        cComics* comics = playing({{"", {}, {}, {}}, {"TimeShowing='3'", {}, {}, {}}, {"TimeShowing='3'", {}, {}, {}}});
        ASSERT_TRUE(framesUntil([&] { return comics->getCurrentScene() == 1; }, 0.1f, 20));
        EXPECT_FALSE(comics->isHiding());
        frame(0.1f);
        frame(0.1f);
        EXPECT_EQ(1u, comics->getCurrentScene()) << "the second scene plays for its 3 s";
        // The clock has started again from zero for the second scene.
        EXPECT_GT(comics->getTime(), 0.0f);
    }

    TEST_F(ComicsTest, SkipInTheOpeningFadeClosesFromTheCoversAlpha)
    {
        cComics* comics = playing({{"TimeShowing='5'", {}, {}, {}}});
        frame(0.1f);
        frame(0.1f);
        // The comics uses the 0.5 s opening fade, so two 0.1 s frames are 0.2 s into it. The cover
        // fade is expected to be 0.6 at that point.
        const Float alpha = comics->getCover()->getFade();
        EXPECT_NEAR(0.6f, alpha, 1e-4f);
        // Skip is pressed mid-fade, while the cover is partly transparent.
        cComics::onSkipButton(comics->getSkipButton());
        EXPECT_TRUE(comics->isHiding());
        frame(0.1f);
        // One 0.1 s frame moves the fade by 0.2, at the same rate as the opening fade.
        EXPECT_NEAR(0.8f, comics->getCover()->getFade(), 1e-4f) << "toward opaque from where it stood";
        // One more frame reaches 1.0; the comics is then expected to be gone within the
        // three-frame limit.
        EXPECT_TRUE(framesUntil(gone, 0.1f, 3)) << "the rest of the fade, then the end";
    }

    TEST_F(ComicsTest, APausedComicsStandsStillAndPlaysOnWhereItStood)
    {
        // A 9 s scene with one picture due at 1 s that fades in over 1 s.
        const std::vector<sScene> scene = {{"TimeShowing='9'", {}, {"TimeShow='1' SpeedShowing='1'"}, {}}};
        {
            SCOPED_TRACE("in the opening fade");
            // The three blocks share this one comics: the later ones fetch it through the
            // singleton, so the blocks must run in this order.
            cComics* comics = playing(scene);
            frame(0.1f);
            // Paused one frame into the opening fade.
            comics->setPause(true);
            const Float time = comics->getTime();
            const Float cover = comics->getCover()->getFade();
            for (int i = 0; i < 10; ++i)
                frame(0.1f);
            EXPECT_FLOAT_EQ(time, comics->getTime());
            EXPECT_FLOAT_EQ(cover, comics->getCover()->getFade());
            comics->setPause(false);
            // Resuming re-enables the comics while the cover is still fading in.
            EXPECT_TRUE(comics->isOwnEnabled()) << "the opening fade goes on with the comics";
            frame(0.1f);
            EXPECT_GT(comics->getTime(), time);
            EXPECT_TRUE(framesUntil([&] { return comics->getCover()->isFinished(); }, 0.1f, 10));
            EXPECT_TRUE(comics->isOwnEnabled());
        }
        {
            SCOPED_TRACE("mid-scene, with an item fading in");
            cComics* comics = cComics::getSingletonPtr();
            iComicsItem* picture = comics->getScenes()[0].pictures[0];
            // SpeedShowing 1 adds 0.1 alpha per 0.1 s frame, so the test waits until the fade-in
            // is well under way but not finished.
            ASSERT_TRUE(framesUntil([&] { return picture->isShown() && picture->control()->getAlpha() >= 0.3f; }, 0.1f, 30));
            comics->setPause(true);
            const Float time = comics->getTime();
            const Float alpha = picture->control()->getAlpha();
            for (int i = 0; i < 10; ++i)
                frame(0.1f);
            EXPECT_FLOAT_EQ(time, comics->getTime());
            EXPECT_FLOAT_EQ(alpha, picture->control()->getAlpha()) << "items neither fade nor count down";
            comics->setPause(false);
            frame(0.1f);
            // One frame after resuming advances the clock and the alpha by exactly one frame's
            // worth, as if the pause had not happened.
            EXPECT_NEAR(time + 0.1f, comics->getTime(), 1e-4f);
            EXPECT_NEAR(alpha + 0.1f, picture->control()->getAlpha(), 1e-4f);
        }
        {
            SCOPED_TRACE("while it closes");
            cComics* comics = cComics::getSingletonPtr();
            // startHiding is called directly here, rather than through the Skip button.
            comics->startHiding();
            frame(0.1f);
            comics->setPause(true);
            // Pausing and resuming at once must not re-enable a comics that is closing.
            comics->setPause(false);
            EXPECT_FALSE(comics->isOwnEnabled()) << "the closing fade keeps it still";
            // Seven 0.1 s frames cover the rest of the 0.5 s closing fade.
            EXPECT_TRUE(framesUntil(gone, 0.1f, 7));
        }
    }
}
