// Measures what the engine costs over the rendering library's floor: the time from process start
// to the first rendered frame and the resident memory after it, for the engine with the game's
// data, and for a bare OGRE root with a GL window. Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/startup_cost
#include "AppDelegate.h"
#include "vrxApplication.h"
#include "vrxEngine.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    long residentKiB()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return -1;
    }

    int runEngine()
    {
        vrx::cAppDelegate delegate;
        vrx::cApplication application(&delegate);
        application.run(nullptr, false);
        application.processFrame(0.0f);
        std::printf("%ld\n", residentKiB());
        std::fflush(stdout);
        application.shutdown();
        return 0;
    }

    int runBare()
    {
        Ogre::LogManager logs;
        logs.createLog("startup_cost_bare.log", true, false, true);
        Ogre::Root root("", "", "");
        root.loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root.setRenderSystem(root.getAvailableRenderers().front());
        root.initialise(false);
        Ogre::RenderWindow* window = root.createRenderWindow("bare", 1024, 768, false);
        Ogre::SceneManager* scene = root.createSceneManager();
        Ogre::Camera* camera = scene->createCamera("camera");
        window->addViewport(camera);
        root.renderOneFrame();
        std::printf("%ld\n", residentKiB());
        std::fflush(stdout);
        return 0;
    }

    struct sSample
    {
        double milliseconds;
        long kib;
    };

    sSample measure(const char* self, const char* mode)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {0, 0};
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(self, self, mode, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string out;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            out += c;
        const auto ready = std::chrono::steady_clock::now();
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        return {std::chrono::duration<double, std::milli>(ready - start).count(), std::atol(out.c_str())};
    }

    sSample median(std::vector<sSample> samples)
    {
        std::sort(samples.begin(), samples.end(), [](const sSample& a, const sSample& b) { return a.milliseconds < b.milliseconds; });
        return samples[samples.size() / 2];
    }
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "engine")
        return runEngine();
    if (argc > 1 && std::string(argv[1]) == "bare")
        return runBare();

    // The engine's per-user folder for this run stays out of the player's own.
    char folder[] = "/tmp/vrx-startup-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);

    const int runs = 5;
    std::vector<sSample> engine, bare;
    for (int i = 0; i < runs; ++i)
    {
        bare.push_back(measure(argv[0], "bare"));
        engine.push_back(measure(argv[0], "engine"));
    }
    const sSample e = median(engine), b = median(bare);
    std::printf("median of %d starts      first frame   resident\n", runs);
    std::printf("bare OGRE root + window  %8.1f ms  %8ld KiB\n", b.milliseconds, b.kib);
    std::printf("engine with game data    %8.1f ms  %8ld KiB\n", e.milliseconds, e.kib);
    std::printf("engine's own cost        %8.1f ms  %8ld KiB\n", e.milliseconds - b.milliseconds, e.kib - b.kib);
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
