// The tutorial's arrows on every street, played by a new player at a player's pace: a tip's arrow,
// anywhere along its bobbing, is drawn over no word of the level's interface (the tabs' names, the
// build cards' names and prices, the figures, the goals) and over no button but the one it points
// at and those holding it (a neighbouring tab or card, a tool button); on the button it points at it
// keeps off that button's own words. A button's tip, drawn over the card, hides the arrow instead.
// Every arrow tip of a street is seen there, and a picture of each is kept in the build folder
// ("...Level13.arrow24.png").
#include "ScreenBoxes.h"
#include "ShippedLevelFixture.h"
#include "Tutorial/BriefTip.h"
#include "ui/views/uiButtonPrototype.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace vrx::test
{
    namespace
    {
        constexpr Float kFrame = 0.1f;

        // What the player reads on the interface, where, and how deep it is drawn.
        struct sReadPart
        {
            sBox box;
            std::string name;
            Float deep;
        };

        std::string nameOf(const cView* view) { return typeid(*view).name(); }

        Bool holds(const cView* view, const cView* pointed)
        {
            for (const cView* up = pointed; up; up = up->getParent())
                if (up == view)
                    return true;
            return false;
        }

        // The words and the buttons a view shows, itself and everything under it: a shown line with
        // words, and a shown button other than the pointed one and those holding it (whose words
        // count all the same).
        void readParts(cView* view, const cView* pointed, std::vector<sReadPart>& parts)
        {
            if (!view->isOwnVisible())
                return;
            if (cMultilineText* text = dynamic_cast<cMultilineText*>(view))
            {
                for (cTextLine* line : text->getLines())
                    readParts(line, pointed, parts);
                return;
            }
            if (cTextLine* line = dynamic_cast<cTextLine*>(view))
            {
                if (!line->getText().empty() && line->getAlpha() > 0.0f && line->getWidth() > 0.0f)
                    parts.push_back({lineBox(line), "the words \"" + line->getText().asUTF8() + "\"", line->getDeep()});
                return;
            }
            const cButtonPrototype* button = dynamic_cast<const cButtonPrototype*>(view);
            if (button && !holds(view, pointed) && button->getAlpha() > 0.0f && button->getSize().x > 1.0f &&
                button->getSize().y > 1.0f)
                parts.push_back({boxOf(button), "the button " + nameOf(view), button->getDeep()});
            for (cView* child : view->getChildren())
                readParts(child, pointed, parts);
        }

        class TutorialArrows : public ShippedLevelFixture, public ::testing::WithParamInterface<Int>
        {
        protected:
            TutorialArrows() : ShippedLevelFixture(1024, 768) {}

            // The box the arrow takes wherever it bobs: from its rest, its point on the target, to
            // its farthest swing back, and where it is drawn now.
            static sBox arrowSweep(const cBriefTip& card)
            {
                const cPicture* arrow = card.m_arrow_pic;
                const Vector2 rest = card.m_arrow_target - card.m_arrow_dir * card.m_arrow_half;
                const Vector2 back = rest - card.m_arrow_dir * (2.0f * card.m_arrow_amp);
                return turnedBoxAt(arrow, rest).merged(turnedBoxAt(arrow, back)).merged(turnedBoxAt(arrow, arrow->getPosition()));
            }

            // One frame of play: an arrow that is whole on screen is held against what the player
            // reads under it.
            void look()
            {
                const Int tip = m_tutorial->currentTip();
                const cBriefTip* card = m_tutorial->window();
                if (tip < 0 || !card->isVisible() || card->getAlphaFade() != cAlphaBack::AF_NONE ||
                    !card->m_arrow_pic->isOwnVisible() || !card->m_pointed_control)
                    return;
                if (m_seen.insert(tip).second)
                {
                    EXPECT_TRUE(m_app.frames(2, 0.0f));
                    m_app.windowImage("arrow" + std::to_string(tip) + ".png");
                }
                const sBox arrow = arrowSweep(*card);
                std::vector<sReadPart> parts;
                readParts(m_game->m_level_ui, card->m_pointed_control, parts);
                // A tip drawn over the card hides the arrow, not the other way round.
                for (const sReadPart& part : parts)
                    if (part.deep <= card->m_arrow_pic->getDeep() && arrow.overlaps(part.box) && m_covered.insert(std::to_string(tip) + part.name).second)
                        m_faults.push_back("tip " + std::to_string(tip) + "'s arrow (" + arrow.describe() + ") lies over " +
                                           part.name + " (" + part.box.describe() + ")");
            }

            std::set<Int> m_seen;
            std::set<std::string> m_covered;
            std::vector<std::string> m_faults;
        };
    }

    TEST_P(TutorialArrows, NoArrowCoversWordsOrAButtonBesideWhatItPointsAt)
    {
        const Int level = GetParam();
        const sSolution solution = parseSolution(readShippedSolution(level));
        ASSERT_TRUE(solution.error.empty()) << solution.error;
        seedRandom(11);
        loadShippedLevelWithTutorial(level);
        m_game->setInterfaces({m_game->m_level_ui, nullptr, nullptr, &m_screens, &m_screens, &m_screens, &m_screens});
        ASSERT_TRUE(startLevel()) << "level " << level;

        cSolutionPlayer player(*m_game, [&](Float step) {
            frame(step);
            look();
        });
        player.atPlayersPace();
        const sSolutionRun run = player.play(solution, 3.0f * static_cast<Float>(m_game->m_results.GoldTime), kFrame);
        EXPECT_TRUE(run.won) << "level " << level << ": " << run.stuck;
        for (const std::string& fault : m_faults)
            ADD_FAILURE() << "level " << level << ", " << fault;
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
        {
            const cTutorialManager::sTipData& data = m_tutorial->tipData(tip);
            const Bool arrow_tip = data.m_level == level && data.m_dir != Vector2::ZERO;
            EXPECT_TRUE(!arrow_tip || m_seen.count(tip) == 1u) << "level " << level << ": the arrow of tip " << tip << " never came";
        }
    }

    INSTANTIATE_TEST_SUITE_P(ShippedLevels, TutorialArrows, ::testing::Range(1, ShippedLevelFixture::kShippedLevels + 1),
                             [](const ::testing::TestParamInfo<Int>& info) { return "Level" + std::to_string(info.param); });
}
