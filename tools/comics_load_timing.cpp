// Measures the loading of the closing comics (comics 5 of the game's data): loaded whole within one
// call, as the last level loads it in the frame its goals are met, and step by step, as the loading
// screen would, in one run. It prints the main thread's CPU time of the one call (median of the
// runs), the largest single step, their ratio, and the one call as a share of a 16.7 ms frame.
// Run from the build folder on a display (RUNS, 9 by default, counts the first, unmeasured one):
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/comics_load_timing [RUNS]
#include "GameTool.h"
#include "UI/Comics.h"
#include "ui/utils/uiScavenger.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using tool::cpuMilliseconds;
using tool::median;

namespace
{
    int g_runs = 9;
    const vrx::Int kClosingComics = 5;
}

int main(int argc, char** argv)
{
    if (argc > 1)
        g_runs = std::max(2, std::atoi(argv[1]));
    return tool::withGame("comics-load", [](vrx::cApplication&) {
        // The first load reads the file and the pictures; the measured runs find them loaded, as a
        // player who saw the comics' pictures before would not, so the first is measured apart.
        double first = 0.0;
        std::vector<double> whole;
        double largest_step = 0.0;
        int steps = 0;
        for (int run = 0; run < g_runs; ++run)
        {
            const double start = cpuMilliseconds();
            cComics* comics = new cComics(kClosingComics);
            comics->loadWhole();
            const double took = cpuMilliseconds() - start;
            if (comics->isRefused())
            {
                std::printf("comics %d cannot be made from the game's data\n", kClosingComics);
                delete comics;
                return;
            }
            if (run == 0)
                first = took;
            else
                whole.push_back(took);
            delete comics;
            vrx::cScavenger::freeAll();

            double step_start = cpuMilliseconds();
            comics = new cComics(kClosingComics);
            double step_took = cpuMilliseconds() - step_start;
            largest_step = std::max(largest_step, step_took);
            int count = 0;
            for (bool done = false; !done;)
            {
                step_start = cpuMilliseconds();
                done = comics->processLoad();
                step_took = cpuMilliseconds() - step_start;
                largest_step = std::max(largest_step, step_took);
                ++count;
            }
            steps = count;
            delete comics;
            vrx::cScavenger::freeAll();
        }
        const double one_call = median(whole);
        std::printf("closing comics: %d load steps\n", steps);
        std::printf("whole in one call: %.3f ms (median of %d; the first, reading the files: %.3f ms)\n", one_call,
                    g_runs - 1, first);
        std::printf("largest single step (the construction counted as one): %.3f ms\n", largest_step);
        std::printf("one call / largest step: %.2f\n", largest_step > 0 ? one_call / largest_step : 0.0);
        std::printf("one call as a share of a 16.7 ms frame: %.1f %%\n", 100.0 * one_call / (1000.0 / 60.0));
    });
}
