// A failure in the game's code that a test drives (a frame, a mouse press, any call through the
// harness's one conversion, or a call made straight into the game) reaches the test as a failure
// that says why and where, never as an unknown exception.
#include "GameCalls.h"
#include "WidgetsFixture.h"
#include "vrxCallStack.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vrx
{
    namespace
    {
        void readCount(const char* text)
        {
            VRX_TRY
            static_cast<void>(std::stoull(text));
            VRX_CATCH("void readCount(const char* text)")
        }

        void readSound()
        {
            VRX_TRY
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "Sounds/a.wav - error from zziplib: buffer error",
                        "ZipDataStream::read");
            VRX_CATCH("void readSound()")
        }

        // A view that fails in its frame once told to.
        class cFailingView : public cView
        {
        public:
            using cView::cView;
            void process() override
            {
                if (failing)
                    readCount("profiles");
            }
            bool failing = false;
        };

        Bool failOnPress(cView*, const OIS::MouseEvent&, OIS::MouseButtonID)
        {
            readSound();
            return true;
        }

        // What the test would report of the call: the text of what reached it.
        std::string reported(const std::function<void()>& call)
        {
            try
            {
                call();
            }
            catch (const std::exception& e)
            {
                return e.what();
            }
            catch (...)
            {
                return "Unknown C++ exception";
            }
            return "nothing";
        }

        class HarnessReports : public test::WidgetsFixture
        {
        protected:
            void TearDown() override
            {
                if (m_view)
                    m_input->unbindMousePress(m_view.get(), &failOnPress);
                m_view.reset();
                test::WidgetsFixture::TearDown();
            }

            cFailingView* view()
            {
                m_view.reset(new cFailingView(m_root.get()));
                m_view->show();
                m_view->enable();
                return m_view.get();
            }

            std::unique_ptr<cFailingView> m_view;
        };
    }

    TEST_F(HarnessReports, AFailureInAFrameOrAnInputEventSaysWhyAndWhere)
    {
        struct sCase
        {
            const char* driven;
            std::function<void()> arm;
            std::function<void()> drive;
            std::string said;
        };
        const sCase cases[] = {
            {"a frame", [this] { view()->failing = true; }, [this] { frame(0.01f); },
             "a frame ended in the game's code: std::invalid_argument: stoull\nvoid readCount(const char* text)"},
            {"a mouse press", [this] { m_input->bindMousePress(view(), &failOnPress); }, [this] { press(10, 10); },
             "a mouse press ended in the game's code: "},
            {"any call", nullptr, [] { test::gameCall("a call", [] { readSound(); }); },
             "a call ended in the game's code: "},
            // A call a test makes straight into the game, past the harness, still says why and where.
            {"a direct call", nullptr, [] { readCount("profiles"); },
             "std::invalid_argument: stoull\nvoid readCount(const char* text)"},
            {"a direct call the rendering library fails", nullptr, [] { readSound(); }, ""},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.driven);
            if (c.arm)
                c.arm();
            const std::string said = reported(c.drive);
            EXPECT_EQ(0u, said.find(c.said)) << said;
            if (c.said.find("stoull") == std::string::npos)
            {
                EXPECT_NE(std::string::npos, said.find("Sounds/a.wav - error from zziplib: buffer error")) << said;
                EXPECT_NE(std::string::npos, said.find("\nvoid readSound()")) << said;
            }
            if (m_view)
                m_input->unbindMousePress(m_view.get(), &failOnPress);
            m_view.reset();
        }
    }
}
