// A level fixture whose level reports to a real tutorial made by the test: the tutorial goes
// before the level, and the views and units it allowed are forgotten with it.
#pragma once

#include "Game.h"
#include "LevelFixture.h"
#include "TutorialFiles.h"

#include <memory>

namespace vrx::test
{
    class TutorialLevelFixture : public LevelFixture
    {
    protected:
        void TearDown() override
        {
            m_tutorial.reset();
            clearTutorAllowedViews();
            clearTutorAllowedUnits();
            LevelFixture::TearDown();
        }

        cTutorialManager& tutorial() { return **m_tutorial; }

        std::unique_ptr<TestTutorial> m_tutorial;
    };
}
