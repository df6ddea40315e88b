// Which frames the running engine draws: every kind of change to what the window shows (a view
// shown, hidden, moved, resized, re-coloured, re-textured or faded, a text changed, a sprite
// animation, a particle effect, a 3D entity or a tween running, the window uncovered, resized or
// switched to full screen) draws the next frame, and a frame without one draws nothing.
#include "DialogFixture.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "XmlText.h"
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
#undef Bool
#undef Status

#include <functional>
#include <memory>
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
                cFrameChanges::setDrawEveryFrame(true);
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
}

