// Measures what loading the largest level costs: its construction and every loading step run back to
// back, on the first start (the unit-type registry, the parsing of the files and the decoding of the
// pictures included), again with only the pictures kept, and again with everything kept, beside a bare TinyXML parse of the same files read from the pack ("Game.xml",
// "Units/Units.xml" and the level file), with the number of steps and how long they take on screen
// at 60 frames a second, one step (and one unit) a frame. Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/level_load_timing [level number, 4 by default]
#include "AppDelegate.h"
#include "Game.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "vrxApplication.h"
#include "vrxXmlManager.h"

#include <Ogre.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace
{
    // CPU time of the process, so a busy machine's waiting is not counted.
    double cpuMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    struct sRun
    {
        double construction = 0;
        double steps = 0;
        int calls = 0;
        int units = 0;
    };

    sRun loadLevel(int level)
    {
        sRun run;
        sLevelInfo info;
        info.m_level = level;
        const double start = cpuMilliseconds();
        cGame* game = new cGame(info);
        const double built = cpuMilliseconds();
        // A bound, so that a level that never finishes cannot hold the tool.
        while (run.calls < 100000)
        {
            ++run.calls;
            if (game->processLoad())
                break;
        }
        const double loaded = cpuMilliseconds();
        run.construction = built - start;
        run.steps = loaded - built;
        run.units = static_cast<int>(game->m_units.size());
        delete game;
        vrx::cScavenger::freeAll();
        return run;
    }

    // Reads each file from the pack and parses it with TinyXML alone; the best of several rounds.
    double bareParse(const std::string& levelFile)
    {
        const char* files[] = {"Game.xml", "Units/Units.xml", levelFile.c_str()};
        double best = 1e30;
        for (int round = 0; round < 5; ++round)
        {
            const double start = cpuMilliseconds();
            for (const char* name : files)
            {
                Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(name, "GameData");
                const std::string text = stream->getAsString();
                TiXmlDocument document;
                document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
                if (document.Error())
                    std::printf("%s does not parse: %s\n", name, document.ErrorDesc());
            }
            best = std::min(best, cpuMilliseconds() - start);
        }
        return best;
    }

    void print(const char* what, const sRun& run)
    {
        std::printf("%-44s %9.2f ms %9.2f ms %9.2f ms\n", what, run.construction, run.steps, run.construction + run.steps);
    }
}

int main(int argc, char** argv)
{
    const int level = argc > 1 ? std::atoi(argv[1]) : 4;
    char folder[] = "/tmp/vrx-level-load-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);

    int result = 0;
    {
        vrx::cAppDelegate delegate;
        vrx::cApplication application(&delegate);
        application.run(nullptr, false);
        application.processFrame(0.0f);

        const std::string levelFile = "Levels/n" + std::to_string(level) + ".xml";
        // Everything from nothing: the registry, the files parsed, the pictures decoded.
        const sRun first = loadLevel(level);
        // The pictures stay decoded, but the registry and the parsed files are made afresh: the
        // loading's own work.
        delete cUnitsConfig::getSingletonPtr();
        vrx::cXmlManager::getSingleton().unloadAll();
        vrx::cXmlManager::getSingleton().removeAll();
        const sRun fresh = loadLevel(level);
        // Everything kept from before.
        const sRun second = loadLevel(level);
        const double bare = bareParse(levelFile);

        std::printf("%s: %d units, loaded in %d calls\n", levelFile.c_str(), first.units, first.calls);
        std::printf("%-44s %12s %12s %12s\n", "CPU time", "construction", "steps", "together");
        print("first start (registry, files, pictures)", first);
        print("again, pictures kept (registry, files)", fresh);
        print("again, everything kept", second);
        std::printf("%-44s %38.2f ms\n", "bare TinyXML parse of the 3 files", bare);
        std::printf("%-44s %38.1f x\n", "first start / bare parse", (first.construction + first.steps) / bare);
        std::printf("%-44s %38.1f x\n", "pictures kept / bare parse", (fresh.construction + fresh.steps) / bare);
        std::printf("on screen at 60 frames a second: %d frames, %.2f s\n", first.calls, first.calls / 60.0);
        if (first.calls != first.units + 6)
        {
            std::printf("the step count is not the units + 6\n");
            result = 1;
        }
        delete cUnitsConfig::getSingletonPtr();
        application.shutdown();
    }
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return result;
}
