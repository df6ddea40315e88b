// Measures what leaving a level by its menu leaves behind: 50 rounds of main menu, map, level 1
// loaded, the level's menu and its Main menu back to the main menu, then, in the same run, 50 rounds
// of opening and closing the options on the main menu alone. After rounds 1, 10 and 50 of each it
// prints the resident memory and the count of live views, and at the end the growth per round
// (from round 10 to the last) of the first against the second.
// Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/game_menu_rounds [rounds, 50 by default]
#include "GameTool.h"
#include "Game.h"
#include "PlayerSteps.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GameMenu.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/MapView.h"
#include "UI/Options.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using tool::residentMegabytes;

namespace
{
    int g_rounds = 50;
    // Frames of 50 ms: the fades and the loading pass in fewer frames, as a slow machine sees them.
    const float kFrame = 0.05f;
    // No step of a round takes this many frames unless something is stuck.
    const int kMostFrames = 2000;

    struct sFigures
    {
        double megabytes = 0;
        unsigned views = 0;
    };

    sFigures figures() { return {residentMegabytes(), vrx::cView::getLiveCount()}; }

    // Frames until the condition holds, pressing Continue on a loading screen; false when stuck.
    bool framesUntil(vrx::cApplication& application, const std::function<bool()>& condition)
    {
        for (int i = 0; i < kMostFrames; ++i)
        {
            if (condition())
                return true;
            vrx::test::continueWhenLoaded();
            application.processFrame(kFrame);
        }
        return condition();
    }

    bool menuArmed()
    {
        const cMainMenu* menu = cMainMenu::getSingletonPtr();
        return menu && menu->isVisible() && menu->getAlphaFade() == vrx::cAlphaBack::AF_NONE &&
               menu->startButton()->getOnClick();
    }

    void press(vrx::cTextAnimButton* button) { button->getOnClick()(button); }

    // Main menu, map, level 1 loaded, its menu, Main menu: back on the main menu.
    bool levelRound(vrx::cApplication& application)
    {
        if (!framesUntil(application, menuArmed))
            return false;
        press(cMainMenu::getSingleton().startButton());
        cLevelButton* button = nullptr;
        if (!framesUntil(application, [&] {
                cMapView* map = cMapView::current();
                button = map ? map->levelButton(1) : nullptr;
                return map && map->getAlphaFade() == vrx::cAlphaBack::AF_NONE && button && button->getOnClick();
            }))
            return false;
        cLevelButton::onClick_s(button);
        if (!framesUntil(application, [] { return cGame::getSingletonPtr() && cGame::getSingleton().m_game_state >= READY; }))
            return false;
        vrx::cInputManagerUI::getSingleton().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 0));
        application.processFrame(kFrame);
        cUGameMenu* menu = cUGameMenu::getSingletonPtr();
        if (!menu || !menu->isVisible())
            return false;
        press(menu->mainMenuButton());
        return framesUntil(application, [] { return menuArmed() && !cGame::getSingletonPtr(); });
    }

    // The options opened over the main menu and closed by their Ok.
    bool optionsRound(vrx::cApplication& application)
    {
        if (!framesUntil(application, menuArmed))
            return false;
        press(cMainMenu::getSingleton().optionsButton());
        if (!framesUntil(application, [] {
                const cOptions* options = cOptions::getSingletonPtr();
                return options && options->getAlphaFade() == vrx::cAlphaBack::AF_NONE;
            }))
            return false;
        press(cOptions::getSingleton().okButton());
        return framesUntil(application, [] { return menuArmed() && !cOptions::getSingletonPtr(); });
    }

    // The rounds, with the figures after rounds 1, 10 and the last; the growth per round from round
    // 10 (or 1) to the last.
    bool rounds(const char* name, vrx::cApplication& application, bool (*round)(vrx::cApplication&), double& mb_per_round,
                double& views_per_round)
    {
        sFigures from;
        int from_round = 0;
        for (int r = 1; r <= g_rounds; ++r)
        {
            if (!round(application))
            {
                std::printf("%s: round %d did not come back to the main menu\n", name, r);
                return false;
            }
            if (r == 1 || r == 10 || r == g_rounds)
            {
                const sFigures now = figures();
                std::printf("%-8s after round %2d: resident %7.1f MB, live views %6u\n", name, r, now.megabytes, now.views);
                if (r < g_rounds && (r == 10 || g_rounds < 10 || from_round == 0))
                {
                    from = now;
                    from_round = r;
                }
                if (r == g_rounds && from_round > 0)
                {
                    mb_per_round = (now.megabytes - from.megabytes) / (r - from_round);
                    views_per_round = static_cast<double>(static_cast<long>(now.views) - static_cast<long>(from.views)) /
                                      (r - from_round);
                }
            }
        }
        return true;
    }
}

int main(int argc, char** argv)
{
    if (argc > 1)
        g_rounds = std::max(1, std::atoi(argv[1]));
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool ok = true;
    const int status = tool::withGame("game-menu-rounds", [&ok](vrx::cApplication& application) {
        // A player who has played level 1 and read its comics and tips: Start opens the map, and
        // level 1 opens without a tip.
        vrx::cProfile::setIntProperty("Counter", 1);
        vrx::cProfile::setIntProperty("OpenedLevel", 1);
        vrx::cProfile::setIntProperty("MaxLaunchedLvl", 2);
        vrx::cProfile::setIntProperty("comics1", 1);
        for (vrx::Int tip = 0; tip < TIPS_COUNT; ++tip)
            vrx::cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
        cMainMenu::bringUp();
        double level_mb = 0, level_views = 0, options_mb = 0, options_views = 0;
        ok = rounds("level", application, &levelRound, level_mb, level_views) &&
             rounds("options", application, &optionsRound, options_mb, options_views);
        if (ok)
        {
            std::printf("growth per round     level: %+.3f MB, %+.2f views; options: %+.3f MB, %+.2f views\n", level_mb,
                        level_views, options_mb, options_views);
            std::printf("level round against options round: %+.3f MB, %+.2f views\n", level_mb - options_mb,
                        level_views - options_views);
        }
    });
    return status != 0 ? status : (ok ? 0 : 1);
}
