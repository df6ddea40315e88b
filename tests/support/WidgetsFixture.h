// The game's widgets without a window: the effects' set-up plus the interface's input manager, fed
// mouse events the way the engine's input hands them over, one frame after each.
#pragma once

#include "EffectsFixture.h"
#include "ui/input/uiInputManager.h"

#include <OIS/OISMouse.h>

#include <memory>

namespace vrx::test
{
    // Each mouse helper feeds cInputManagerUI an OIS event built by pointer, wrapped in gameCall
    // with a label, and then runs one 0.01 s frame, so the widgets react to each event before the
    // next one arrives.
    class WidgetsFixture : public EffectsFixture
    {
    protected:
        // The input manager is made only after the effects' set-up is in place, and TearDown
        // removes it before that set-up goes.
        void SetUp() override
        {
            EffectsFixture::SetUp();
            m_input.reset(new cInputManagerUI());
        }

        void TearDown() override
        {
            // Teardown runs in reverse: m_root first, then cScavenger::freeAll, then the input
            // manager, and the effects' set-up last.
            m_root.reset();
            cScavenger::freeAll();
            m_input.reset();
            EffectsFixture::TearDown();
        }

        // The state is sized 1024 x 768 with no buttons held; the position is cut toward zero
        // (10.7 gives 10), and the wheel goes in as a relative Z step.
        static OIS::MouseState pointer(Float x, Float y, int wheel = 0)
        {
            OIS::MouseState state;
            state.width = 1024;
            state.height = 768;
            state.X.abs = static_cast<int>(x);
            state.Y.abs = static_cast<int>(y);
            state.Z.rel = wheel;
            return state;
        }

        void moveTo(Float x, Float y, int wheel = 0)
        {
            gameCall("a mouse move", [&] { m_input->mouseMoved(OIS::MouseEvent(nullptr, pointer(x, y, wheel))); });
            frame(0.01f);
        }

        void press(Float x, Float y)
        {
            gameCall("a mouse press", [&] { m_input->mousePressed(OIS::MouseEvent(nullptr, pointer(x, y)), OIS::MB_Left); });
            frame(0.01f);
        }

        void release(Float x, Float y)
        {
            gameCall("a mouse release", [&] { m_input->mouseReleased(OIS::MouseEvent(nullptr, pointer(x, y)), OIS::MB_Left); });
            frame(0.01f);
        }

        // A click is a press and a release at the same point, so it takes two frames.
        void click(Float x, Float y)
        {
            press(x, y);
            release(x, y);
        }

        std::unique_ptr<cInputManagerUI> m_input;
    };
}
