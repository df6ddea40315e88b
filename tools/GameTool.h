// What the measuring tools share: the main thread's CPU clock, the resident memory, the median and
// percentiles of a run of figures, the game's application started in a fresh per-user folder
// without a sound device, and for the sound tools a bare OGRE with the game's sound pack.
#pragma once

#include "AppDelegate.h"
#include "UI/Preload.h"
#include "vrxApplication.h"
#include "vrxProfile.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tool
{
    // CPU time of the main thread, so the machine's other work is not counted.
    inline double cpuMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    // The process's resident memory in MB, as /proc/self/statm gives it; 0 when it cannot be read.
    inline double residentMegabytes()
    {
        long pages = 0, resident = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm)
            return 0;
        const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
        std::fclose(statm);
        return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
    }

    // The value that a share (0 to 1) of the figures do not exceed: 0.5 the median, 0.99 the 99th
    // percentile; 0 for no figures.
    inline double percentile(std::vector<double> values, double share)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t at = static_cast<size_t>(share * static_cast<double>(values.size()));
        return values[std::min(at, values.size() - 1)];
    }

    inline double median(std::vector<double> values) { return percentile(std::move(values), 0.5); }

    // Runs body with the game's application started, one frame drawn and a player profile chosen
    // (a level reads and writes the player's progress), its settings, profiles and log in a folder
    // of its own under /tmp (named after name) that is removed afterwards.
    // The exit status: 1 when no folder could be made.
    inline int withGame(const std::string& name, const std::function<void(vrx::cApplication&)>& body)
    {
        std::string folder = "/tmp/vrx-" + name + "-XXXXXX";
        if (!mkdtemp(&folder[0]))
            return 1;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        {
            vrx::cAppDelegate delegate;
            vrx::cApplication application(&delegate);
            application.run(nullptr, false);
            // The tool builds its own level: the first screen, whose logos and menu would ask for a player,
            // goes before its first frame.
            if (!vrx::cProfile::getSingletonPtr())
                new vrx::cProfile(vrx::UTFString("Tool"));
            delete cPreload::getSingletonPtr();
            application.processFrame(0.0f);
            body(application);
            // As the game's own exit does: the sound device is closed before the process ends,
            // which OpenAL's exit handler otherwise finds open (and at times aborts on).
            application.shutdown();
        }
        std::system(("rm -rf '" + folder + "'").c_str());
        return 0;
    }

    // OGRE without a window, the game's sound pack as the "GameData" group, the tool's own log and
    // OpenAL's silent device unless another is asked for; run from the build folder.
    struct sSoundPack
    {
        explicit sSoundPack(const std::string& log_name)
        {
            setenv("ALSOFT_DRIVERS", "null", 0);
            logs->createLog(log_name, true, false, true);
            root = new Ogre::Root("", "", "");
            Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
            groups.createResourceGroup("GameData");
            groups.addResourceLocation("Data/Sounds.pack", "Zip", "GameData", true);
        }
        ~sSoundPack()
        {
            delete root;
            delete logs;
        }
        sSoundPack(const sSoundPack&) = delete;
        sSoundPack& operator=(const sSoundPack&) = delete;

        Ogre::LogManager* logs = new Ogre::LogManager();
        Ogre::Root* root = nullptr;
    };
}
