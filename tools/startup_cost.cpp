// Measures what the engine costs over the rendering library's floor: the time from process start
// to the first rendered frame and the resident memory after it, then the frame rate and CPU use
// while idle (nothing on screen, the main loop running until SIGTERM), for the engine with the
// game's data, and for a bare OGRE root with a GL window that asks for vsync. Run from the build
// folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/startup_cost
#include "AppDelegate.h"
#include "vrxApplication.h"
#include "vrxEngine.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
    const double kIdleWarmUp = 1.0; // seconds after the first frame before counting
    const int kIdleSeconds = 6;     // the whole idle run, start-up included

    double cpuSeconds()
    {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }

    // Counts the frames after the warm-up and the process's CPU time over them.
    class cIdleCounter : public Ogre::FrameListener
    {
    public:
        bool frameEnded(const Ogre::FrameEvent&) override
        {
            const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            if (m_first == 0)
                m_first = now;
            else if (m_start == 0 && now - m_first >= kIdleWarmUp)
            {
                m_start = now;
                m_cpu_start = cpuSeconds();
            }
            else if (m_start != 0)
            {
                ++m_frames;
                m_last = now;
                m_cpu_last = cpuSeconds();
            }
            return true;
        }

        void print() const
        {
            const double span = m_last - m_start;
            if (m_frames == 0 || span <= 0)
                std::printf("0 0\n");
            else
                std::printf("%.1f %.1f\n", m_frames / span, 100.0 * (m_cpu_last - m_cpu_start) / span);
            std::fflush(stdout);
        }

    private:
        double m_first = 0, m_start = 0, m_last = 0, m_cpu_start = 0, m_cpu_last = 0;
        long m_frames = 0;
    };

    // The game's delegate with the counter on the engine's frames.
    class cIdleDelegate : public vrx::cAppDelegate
    {
    public:
        void createComponents() override
        {
            vrx::cAppDelegate::createComponents();
            Ogre::Root::getSingleton().addFrameListener(&counter);
        }
        void onShutdown() override
        {
            Ogre::Root::getSingleton().removeFrameListener(&counter);
            vrx::cAppDelegate::onShutdown();
        }
        cIdleCounter counter;
    };

    int runEngineIdle()
    {
        cIdleDelegate delegate;
        vrx::cApplication application(&delegate);
        application.run(nullptr, true); // until the measuring parent sends SIGTERM
        application.shutdown();
        delegate.counter.print();
        return 0;
    }

    struct sIdle
    {
        double fps = 0, cpu = 0;
    };

    // Runs this program again in the given mode with its standard output on a pipe; the read end
    // goes to out.
    pid_t startChild(const char* self, const char* mode, int& out)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            execl(self, self, mode, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
        return pid;
    }

    std::string readLine(int fd)
    {
        std::string line;
        char c;
        while (read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    sIdle measureIdle(const char* self, const char* mode)
    {
        int fd = -1;
        const pid_t pid = startChild(self, mode, fd);
        if (pid < 0)
            return {};
        sleep(kIdleSeconds);
        kill(pid, SIGTERM);
        const std::string out = readLine(fd);
        close(fd);
        waitpid(pid, nullptr, 0);
        sIdle idle;
        std::sscanf(out.c_str(), "%lf %lf", &idle.fps, &idle.cpu);
        return idle;
    }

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

    volatile std::sig_atomic_t g_bare_stop = 0;

    // A bare OGRE root with a GL window: one frame for the start-up figures, or, when idle, frames
    // until SIGTERM with vsync asked for.
    int runBare(bool idle)
    {
        Ogre::LogManager logs;
        logs.createLog("startup_cost_bare.log", true, false, true);
        Ogre::Root root("", "", "");
        root.loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root.setRenderSystem(root.getAvailableRenderers().front());
        root.initialise(false);
        Ogre::NameValuePairList params{{"vsync", "true"}};
        Ogre::RenderWindow* window = root.createRenderWindow("bare", 1024, 768, false, idle ? &params : nullptr);
        Ogre::SceneManager* scene = root.createSceneManager();
        window->addViewport(scene->createCamera("camera"));
        if (idle)
        {
            cIdleCounter counter;
            root.addFrameListener(&counter);
            std::signal(SIGTERM, [](int) { g_bare_stop = 1; });
            while (!g_bare_stop && root.renderOneFrame())
            {
            }
            root.removeFrameListener(&counter);
            counter.print();
            return 0;
        }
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
        const auto start = std::chrono::steady_clock::now();
        int fd = -1;
        const pid_t pid = startChild(self, mode, fd);
        if (pid < 0)
            return {0, 0};
        const std::string out = readLine(fd);
        const auto ready = std::chrono::steady_clock::now();
        close(fd);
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
        return runBare(false);
    if (argc > 1 && std::string(argv[1]) == "engine-idle")
        return runEngineIdle();
    if (argc > 1 && std::string(argv[1]) == "bare-idle")
        return runBare(true);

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

    const sIdle bareIdle = measureIdle(argv[0], "bare-idle");
    const sIdle engineIdle = measureIdle(argv[0], "engine-idle");
    std::printf("\nidle, nothing on screen  frames/s   CPU (whole process)\n");
    std::printf("bare OGRE window, vsync  %8.1f  %6.1f %%\n", bareIdle.fps, bareIdle.cpu);
    std::printf("engine with game data    %8.1f  %6.1f %%\n", engineIdle.fps, engineIdle.cpu);
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
