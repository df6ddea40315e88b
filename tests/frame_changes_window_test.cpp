// Which frames the running engine draws: every kind of change to what the window shows (a view
// shown, hidden, moved, resized, re-coloured, re-textured or faded, a text changed, a sprite
// animation, a particle effect, a 3D entity or a tween running, the window uncovered, resized or
// switched to full screen) draws the next frame, and a frame without one draws nothing; and a
// player's session shows the same pictures, frame by frame, whether every frame is drawn or not.
#include "AppDelegate.h"
#include "DialogFixture.h"
#include "Effects/FadeEffect.h"
#include "Game.h"
#include "GameFixture.h"
#include "UI/Comics.h"
#include "UI/YesNoExit.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "XmlText.h"
#include "ui/dialogs/uiNewProfile.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiControl3d.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "ui/views/uiTextLine.h"
#include "vrxFrameChanges.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxXmlResource.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#undef Bool
#undef Status

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vrx::test
{
    namespace
    {
        class FrameChanges : public DialogFixture
        {
        protected:
            void SetUp() override
            {
                DialogFixture::SetUp();
                cFrameChanges::setDrawEveryFrame(false);
                m_root = own(new cView(nullptr));
                m_picture = new cPicture(m_root);
                m_picture->loadXML(element("<P Visible='true' Enable='true' Position='200 200' Size='40 40' "
                                           "Picture='UI/Test/red.png'/>"));
                m_hidden = new cPicture(m_root);
                m_hidden->loadXML(element("<P Visible='false' Enable='true' Position='300 200' Size='40 40' "
                                          "Picture='UI/Test/red.png'/>"));
                m_text = new cTextLine(m_root);
                m_text->loadXML(element("<T Visible='true' Enable='true' Position='400 300' Font='UI/Fonts/Text' "
                                        "Localized='false' String='still'/>"));
                m_sheet = new cPicture(m_root);
                m_sheet->loadXML(element("<S Visible='true' Enable='true' Position='500 200' Size='32 32' "
                                         "Picture='UI/Test/Controls/sheet.png' AnimColumns='4' FramesCount='4' "
                                         "AnimLength='0.05' PlayAnimation='false'/>"));
                m_root->show();
                m_root->enable();
            }

            void TearDown() override
            {
                cFrameChanges::setDrawEveryFrame(false);
                DialogFixture::TearDown();
            }

            iXml* element(const String& text) { return parseElement(m_documents, text); }

            // Frames until three in a row draw nothing (a change shows a frame after the one that
            // made it, and a view let go of is freed at the end of a frame).
            void settle()
            {
                for (int i = 0; i < 30 && drawnIn(3) != 0; ++i)
                {
                }
            }

            // How many of the next count frames were drawn.
            int drawnIn(int count)
            {
                const std::uint64_t before = cFrameChanges::drawnFrames();
                EXPECT_TRUE(m_app.frames(count));
                return static_cast<int>(cFrameChanges::drawnFrames() - before);
            }

            cView* m_root = nullptr;
            cPicture* m_picture = nullptr;
            cPicture* m_hidden = nullptr;
            cTextLine* m_text = nullptr;
            cPicture* m_sheet = nullptr;
            std::vector<std::unique_ptr<cXml>> m_documents;
        };
    }

    TEST_F(FrameChanges, EveryKindOfChangeDrawsTheNextFrameAndNothingElseDoes)
    {
        XmlResourcePtr models(iResourceManager::getSingleton().getXml("UI/Test/Models.xml"));
        iXml* screen = models->getXml();
        iXml* millXml = nullptr;
        iXml* sparkleXml = nullptr;
        ASSERT_TRUE(screen->getChild("Windmill", millXml) && screen->getChild("Sparkle", sparkleXml));
        cActionsController* tweens = new cActionsController(m_root);
        tweens->show();
        tweens->enable();
        const sNativeWindow window = nativeWindow(cEngine::getSingleton().getRenderWindow());

        struct sCase
        {
            const char* what;
            std::function<void()> change;
            // Frames drawn of the five after the change: one for a change made once, more while
            // something runs, none when nothing shown changed.
            int least, most;
        };
        const sCase cases[] = {
            {"nothing", [] {}, 0, 0},
            {"a view shown", [&] { m_hidden->show(); }, 1, 1},
            {"a view hidden", [&] { m_hidden->hide(); }, 1, 1},
            {"a view moved", [&] { m_picture->setPosition(Vector2(210, 200)); }, 1, 1},
            {"a view resized", [&] { m_picture->setSize(Vector2(50, 50)); }, 1, 1},
            {"a view re-coloured", [&] { m_picture->setColor(Color(0.5f, 1, 1, 1)); }, 1, 1},
            {"a view re-textured", [&] { m_picture->setPicture("UI/Test/blue.png"); }, 1, 1},
            {"a view faded", [&] { m_picture->setAlpha(0.5f); }, 1, 1},
            {"a text changed", [&] { m_text->setText(UTFString("changed")); }, 1, 1},
            {"a sprite animation running", [&] { m_sheet->setPlayAnimation(true); }, 4, 5},
            {"a sprite animation stopped", [&] { m_sheet->setPlayAnimation(false); }, 0, 1},
            {"a fade running", [&] { m_root->hideTransparently(); }, 4, 5},
            {"a tween running",
             [&] {
                 cAction* slide = new cAction();
                 slide->addParam(new cTweenPositionsParam(m_picture, m_picture->getPosition(),
                                                          m_picture->getPosition() + Vector2(100, 0), 1.0f, 0.0f,
                                                          slide));
                 tweens->addAction(slide);
                 tweens->start();
             },
             3, 5},
            {"a particle effect running",
             [&] {
                 seedRandom(3);
                 cPyroEffect* sparkle = new cPyroEffect(m_root, "");
                 sparkle->loadXML(sparkleXml);
                 sparkle->start(true, 0.5f, nullptr, nullptr);
             },
             // An effect advances at its own pace, not always every frame.
             2, 5},
            {"a 3D entity running",
             [&] {
                 cControl3d* mill = new cControl3d(m_root);
                 mill->loadXML(millXml);
                 mill->playAnimation("Turn", true, false);
             },
             4, 5},
            {"a hidden view moved, sized and tinted",
             [&] {
                 m_hidden->setPosition(Vector2(320, 220));
                 m_hidden->setSize(Vector2(10, 10));
                 m_hidden->setColor(Color(0, 1, 0, 1));
             },
             0, 0},
            {"a view given what it shows already",
             [&] {
                 m_text->setText(m_text->getText());
                 m_picture->setAlpha(m_picture->getAlpha());
                 m_picture->setPosition(m_picture->getPosition());
             },
             0, 0},
            {"the window uncovered",
             [&] {
                 XClearArea(static_cast<Display*>(window.display), window.handle, 0, 0, 0, 0, True);
                 XSync(static_cast<Display*>(window.display), False);
             },
             1, 1},
            {"the window resized", [&] { ASSERT_TRUE(m_app.xdotool("windowsize --sync W 800 600")); }, 1, 2},
            {"the window back to its size", [&] { ASSERT_TRUE(m_app.xdotool("windowsize --sync W 1024 768")); }, 1, 2},
            {"full screen", [] { cEngine::getSingleton().toggleFullScreen(); }, 1, 2},
            {"back to a window", [] { cEngine::getSingleton().toggleFullScreen(); }, 1, 2},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            settle();
            // Whatever ran in the last case has ended or been stopped by now.
            EXPECT_EQ(0, drawnIn(3)) << "a still screen draws nothing";
            c.change();
            const int drawn = drawnIn(5);
            EXPECT_LE(c.least, drawn);
            EXPECT_GE(c.most, drawn);
            // Running things stop before the next case.
            m_root->show();
            tweens->clear();
            m_sheet->setPlayAnimation(false);
            for (cView* child : std::vector<cView*>(m_root->getChildren().begin(), m_root->getChildren().end()))
                if (dynamic_cast<cControl3d*>(child) || dynamic_cast<cPyroEffect*>(child))
                    cScavenger::discard(child);
            for (int i = 0; i < 60 && cUI::getTransparenty().count(m_root); ++i)
                EXPECT_TRUE(m_app.frames(1));
        }
    }

    namespace
    {
        // What the window showed after each frame of a run, and the step of the session it belonged to.
        struct sShownFrames
        {
            std::vector<std::uint64_t> pictures;
            std::vector<std::string> steps;
            std::vector<Bool> drawn;
            // Whether the window had another size than after the frame before.
            std::vector<Bool> resized;
            // Whether the session was played to its end.
            bool finished = false;
        };

        // The window's pixels as the X server holds them, that is as the player sees them. They come
        // through memory shared with the server, which takes a frame's pixels without sending them
        // down the display's socket (a session reads a thousand frames twice over).
        class cShownWindow
        {
        public:
            explicit cShownWindow(Ogre::RenderWindow* render_window)
            {
                render_window->getCustomAttribute("DISPLAY", &m_gl_display);
                const sNativeWindow window = nativeWindow(render_window);
                m_display = static_cast<Display*>(window.display);
                m_window = window.handle;
                // Room for the whole screen, the largest the window gets (in full screen).
                const int screen = DefaultScreen(m_display);
                const size_t bytes = static_cast<size_t>(DisplayWidth(m_display, screen)) *
                                     static_cast<size_t>(DisplayHeight(m_display, screen)) * 4;
                m_shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
                if (m_shm.shmid < 0)
                    return;
                m_shm.shmaddr = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
                m_shm.readOnly = False;
                // Marked for removal at once: it goes with the last process that holds it, even
                // when the test dies.
                shmctl(m_shm.shmid, IPC_RMID, nullptr);
                m_attached = m_shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(m_display, &m_shm);
                XSync(m_display, False);
            }

            ~cShownWindow()
            {
                if (m_image)
                {
                    m_image->data = nullptr;
                    XDestroyImage(m_image);
                }
                if (m_attached)
                {
                    XShmDetach(m_display, &m_shm);
                    XSync(m_display, False);
                }
                if (m_shm.shmaddr && m_shm.shmaddr != reinterpret_cast<char*>(-1))
                    shmdt(m_shm.shmaddr);
            }

            cShownWindow(const cShownWindow&) = delete;
            cShownWindow& operator=(const cShownWindow&) = delete;

            // Reads what the window shows now; its hash, 0 when it could not be read.
            std::uint64_t take(std::pair<int, int>* window_size)
            {
                m_size = 0;
                if (!m_attached)
                {
                    ADD_FAILURE() << "no memory shared with the X server";
                    return 0;
                }
                // The last frame's pixels may still be on their way to the server.
                if (m_gl_display)
                    XSync(m_gl_display, False);
                XWindowAttributes attributes;
                if (!XGetWindowAttributes(m_display, m_window, &attributes))
                    return 0;
                *window_size = std::make_pair(attributes.width, attributes.height);
                if (!m_image || m_image->width != attributes.width || m_image->height != attributes.height)
                {
                    if (m_image)
                    {
                        m_image->data = nullptr;
                        XDestroyImage(m_image);
                    }
                    m_image = XShmCreateImage(m_display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                              nullptr, &m_shm, static_cast<unsigned>(attributes.width),
                                              static_cast<unsigned>(attributes.height));
                    if (!m_image)
                        return 0;
                    m_image->data = m_shm.shmaddr;
                }
                if (!XShmGetImage(m_display, m_window, m_image, 0, 0, AllPlanes))
                    return 0;
                m_size = static_cast<size_t>(m_image->bytes_per_line) * static_cast<size_t>(m_image->height);
                // A word at a time: each step is one to one, so two pictures that differ anywhere
                // hash apart unless a later word happens to cancel the difference.
                std::uint64_t hash = 1469598103934665603ull ^ static_cast<std::uint64_t>(attributes.width) << 32 ^
                                     static_cast<std::uint64_t>(attributes.height);
                const size_t words = m_size / sizeof(std::uint64_t);
                for (size_t i = 0; i < words; ++i)
                {
                    std::uint64_t word;
                    std::memcpy(&word, m_image->data + i * sizeof(word), sizeof(word));
                    hash = (hash ^ word) * 1099511628211ull;
                }
                for (size_t i = words * sizeof(std::uint64_t); i < m_size; ++i)
                    hash = (hash ^ static_cast<unsigned char>(m_image->data[i])) * 1099511628211ull;
                return hash;
            }

            // The pixels the last take read, as the X server gave them.
            void save(const std::string& file) const
            {
                std::ofstream(file, std::ios::binary).write(m_shm.shmaddr, static_cast<std::streamsize>(m_size));
            }

        private:
            Display* m_gl_display = nullptr;
            Display* m_display = nullptr;
            Window m_window = 0;
            XShmSegmentInfo m_shm{};
            bool m_attached = false;
            XImage* m_image = nullptr;
            size_t m_size = 0;
        };

        // A frame of a session: long enough that each fade and each step of play takes a few dozen
        // frames, each of which is drawn, read back and compared.
        constexpr Float kSessionFrame = 1.0f / 30.0f;

        // Plays the same session as a new player: the name typed into the first screen's dialog
        // and confirmed, the story's opening with its turning windmill skipped, level 1 with its
        // traffic and its first tip fading in, the level paused under the exit question and
        // resumed by No, the window to full screen and back with Alt+Enter. Every frame runs as
        // long and the generator starts from the same seed, so two runs differ only in what they
        // draw. compare_with: the pictures of an earlier run, frame by frame; the first frame that
        // shows something else is written to a picture file and the run stops there.
        sShownFrames playSession(Bool every_frame, const sShownFrames* compare_with = nullptr)
        {
            setenv("ALSOFT_DRIVERS", "null", 1);
            cFrameChanges::setDrawEveryFrame(every_frame);
            sShownFrames shown;
            cAppDelegate game;
            TestApplication app;
            withoutLogos(app);
            app.delegate().onCreateComponents = [&game] {
                seedRandom(37);
                game.createComponents();
            };
            app.delegate().onShutdownCall = [&game] { game.onShutdown(); };
            app.start();
            std::string step = "start";
            bool differs = false;
            std::pair<int, int> last_size;
            cShownWindow window(cEngine::getSingleton().getRenderWindow());
            // One frame, and what the window shows after it.
            auto frame = [&]() -> bool {
                const std::uint64_t drawn_before = cFrameChanges::drawnFrames();
                if (differs || !app.frames(1, kSessionFrame))
                    return false;
                const size_t index = shown.pictures.size();
                const bool checked = compare_with && index < compare_with->pictures.size();
                std::pair<int, int> size;
                shown.pictures.push_back(window.take(&size));
                shown.steps.push_back(step);
                shown.drawn.push_back(cFrameChanges::drawnFrames() != drawn_before);
                shown.resized.push_back(index > 0 && size != last_size);
                last_size = size;
                // In the frame the window takes its new size, what it shows is the X server's, not
                // the game's: a frame drawn then is black. From the next frame on the two agree.
                const bool transitional = checked && compare_with->resized[index];
                if (checked && !transitional && compare_with->pictures[index] != shown.pictures.back())
                {
                    differs = true;
                    const std::string file = std::string(VRX_TEST_BINARY_DIR) + "/FrameSkipping." + std::to_string(index) + ".rgbx";
                    window.save(file);
                    ADD_FAILURE() << "frame " << index << " (" << step << ", " << (shown.drawn.back() ? "drawn" : "not drawn")
                                  << ") shows another picture than when every frame is drawn: " << file;
                }
                return true;
            };
            // Frames until done holds; a step that never gets there fails the run.
            auto framesUntil = [&](const std::function<bool()>& done, int most) {
                for (int i = 0; i < most && !done(); ++i)
                    if (!frame())
                        return false;
                if (!done())
                    ADD_FAILURE() << "the session never got past: " << step;
                return done();
            };
            // The frames that show the given time.
            auto lasting = [](Float seconds) { return static_cast<int>(seconds / kSessionFrame + 0.5f); };
            auto frames = [&](int count) {
                for (int i = 0; i < count; ++i)
                    if (!frame())
                        return false;
                return true;
            };
            auto xdotool = [&](const std::string& arguments) {
                EXPECT_TRUE(app.xdotool(arguments)) << arguments;
            };
            // The pointer moves onto the button in a frame of its own, so that it hovers first.
            auto click = [&](const cControl* button) {
                const Vector2& at = button->getPosition();
                xdotool("mousemove --window W " + std::to_string(static_cast<int>(at.x)) + " " +
                        std::to_string(static_cast<int>(at.y)));
                if (!frames(5))
                    return false;
                xdotool("click --window W 1");
                return true;
            };

            step = "the name dialog fades in";
            if (!framesUntil([] { return cNewProfile::getSingletonPtr() != nullptr; }, 60) || !frames(lasting(0.5f)))
                return shown;
            step = "a name typed into the dialog, its caret blinking";
            xdotool("type --window W --delay 5 Ada");
            if (!framesUntil([] { return cNewProfile::getSingleton().getName() == UTFString("Ada"); }, 30) || !frames(lasting(0.7f)))
                return shown;
            step = "the name confirmed";
            if (!click(cNewProfile::getSingleton().getOkButton()) ||
                !framesUntil([] { return cProfile::getSingletonPtr() != nullptr; }, 30))
                return shown;
            step = "the main menu fades in";
            if (!framesUntil([] { return cMainMenu::getSingletonPtr() && cMainMenu::getSingleton().isVisible() &&
                                         cMainMenu::getSingleton().startButton()->getOnClick(); },
                             120) ||
                !click(cMainMenu::getSingleton().startButton()))
                return shown;
            step = "the loading screen";
            if (!framesUntil([] { return currentPreloader() && !currentPreloader()->isLoading() &&
                                         currentPreloader()->m_button->isEnabled(); },
                             600) ||
                !click(currentPreloader()->m_button))
                return shown;
            step = "the story plays, its windmill turning";
            if (!framesUntil([] { return cComics::getSingletonPtr() && cComics::getSingleton().isVisible() &&
                                         cComics::getSingleton().getCover()->isFinished(); },
                             300) ||
                !frames(lasting(0.5f)))
                return shown;
            step = "the story skipped";
            if (!click(cComics::getSingleton().getSkipButton()) ||
                !framesUntil([] { return cComics::getSingletonPtr() == nullptr && cGame::getSingletonPtr() &&
                                         cGame::getSingleton().m_game_state == PLAYING; },
                             300))
                return shown;
            step = "level 1 with traffic, its first tip fading in";
            if (!frames(lasting(1.5f)))
                return shown;
            step = "the level paused under the exit question";
            game.onClose();
            if (!frames(lasting(0.75f)))
                return shown;
            step = "No resumes the level";
            cYesNoExit* question = nullptr;
            for (cView* view : cUI::getProcessSet())
                if (cYesNoExit* box = dynamic_cast<cYesNoExit*>(view))
                    question = box;
            EXPECT_NE(nullptr, question);
            if (!question || !click(question->noButton()) ||
                !framesUntil([] { return cGame::getSingleton().m_active; }, 30) || !frames(lasting(0.75f)))
                return shown;
            step = "full screen";
            xdotool("key --window W alt+Return");
            if (!frames(lasting(0.5f)))
                return shown;
            step = "back to a window";
            xdotool("key --window W alt+Return");
            if (frames(lasting(0.5f)))
                shown.finished = true;
            return shown;
        }
    }

    // Pixels never go stale: a session gives the same pictures, frame by frame, whether every frame
    // is drawn or only the frames in which something the window shows changed.
    TEST(FrameSkipping, ASessionShowsTheSamePicturesWhenOnlyChangedFramesAreDrawn)
    {
        const sShownFrames every_frame = playSession(true);
        cFrameChanges::setDrawEveryFrame(false);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(every_frame.finished);
        const sShownFrames changed_only = playSession(false, &every_frame);
        EXPECT_TRUE(changed_only.finished);
        EXPECT_EQ(every_frame.pictures.size(), changed_only.pictures.size());
        const size_t skipped = static_cast<size_t>(std::count(changed_only.drawn.begin(), changed_only.drawn.end(), false));
        EXPECT_LT(0u, skipped) << "the still screens draw nothing";
        std::cout << skipped << " of " << changed_only.drawn.size() << " frames not drawn\n";
    }
}
