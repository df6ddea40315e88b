// Measures what the engine costs over the rendering library's floor: the time from process start
// to the first rendered frame and the resident memory after it, for the engine with the game's
// data and for a bare OGRE root with a GL window. Then, for as many seconds each (30 unless given),
// the frames of the loop and the frames drawn a second and the CPU of the whole process and of its
// main thread (from /proc): of the bare window asking for vsync and paced as the engine paces
// itself, and of the game on the new player's name dialog, under the exit question over a paused
// level 1 and in level 1 with its traffic, drawing only frames that change and drawing every frame.
// Run from the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/startup_cost [seconds]
#include "AppDelegate.h"
#include "Game.h"
#include "PlayerSteps.h"
#include "ui/dialogs/uiNewProfile.h"
#include "vrxApplication.h"
#include "vrxEngine.h"
#include "vrxFrameChanges.h"
#include "vrxFramePacer.h"
#include "vrxPlatform.h"
#include "vrxProfile.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{
    const double kWarmUp = 2.0;  // seconds after a screen is up before counting
    int g_seconds = 30;          // each screen's count

    double now()
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    // Seconds of CPU as /proc tells them: of the whole process, or of its main thread.
    double procCpuSeconds(const std::string& stat)
    {
        std::ifstream in(stat);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i)
        {
            if (i == 14)
                utime = std::atof(field.c_str());
            if (i == 15)
                stime = std::atof(field.c_str());
        }
        return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    double processCpu() { return procCpuSeconds("/proc/self/stat"); }
    double mainThreadCpu() { return procCpuSeconds("/proc/self/task/" + std::to_string(getpid()) + "/stat"); }

    // Frames of the loop, frames drawn and CPU over g_seconds, from a start the owner calls.
    class cScreenCount
    {
    public:
        void start()
        {
            m_started = true;
            m_start = now();
            m_frames = 0;
            m_drawn = vrx::cFrameChanges::drawnFrames();
            m_cpu = processCpu();
            m_main = mainThreadCpu();
        }
        // True once the count is over.
        bool frame()
        {
            if (!m_started)
                return false;
            ++m_frames;
            const double span = now() - m_start;
            if (span < g_seconds)
                return false;
            std::printf("%.1f %.1f %.1f %.1f\n", m_frames / span,
                        static_cast<double>(vrx::cFrameChanges::drawnFrames() - m_drawn) / span,
                        100.0 * (processCpu() - m_cpu) / span, 100.0 * (mainThreadCpu() - m_main) / span);
            std::fflush(stdout);
            m_started = false;
            return true;
        }
        // The bare window counts its own drawn frames.
        void frameDrawn() { --m_drawn; }
        bool started() const { return m_started; }

    private:
        bool m_started = false;
        double m_start = 0, m_cpu = 0, m_main = 0;
        long m_frames = 0;
        std::uint64_t m_drawn = 0;
    };

    enum eScreen
    {
        SCREEN_NAME,
        SCREEN_EXIT_QUESTION,
        SCREEN_TRAFFIC
    };

    // The game brought to one screen and counted there: the new player's name dialog, the exit
    // question over a paused level 1, or level 1 played with its traffic.
    class cScreenDelegate : public vrx::cAppDelegate, public Ogre::FrameListener
    {
    public:
        explicit cScreenDelegate(eScreen screen) : m_screen(screen) {}

        void createComponents() override
        {
            vrx::cAppDelegate::createComponents();
            if (m_screen != SCREEN_NAME)
            {
                // A player who saw level 1's comics: the menu's Start leads straight to the level.
                new vrx::cProfile(vrx::UTFString("Counter"));
                vrx::cProfile::setIntProperty("comics1", 1);
            }
            Ogre::Root::getSingleton().addFrameListener(this);
        }
        void onShutdown() override
        {
            Ogre::Root::getSingleton().removeFrameListener(this);
            vrx::cAppDelegate::onShutdown();
        }

        bool frameEnded(const Ogre::FrameEvent&) override
        {
            if (m_count.started())
            {
                if (m_count.frame())
                    vrx::cApplication::getSingleton().stop();
                return true;
            }
            if (m_ready == 0)
                pressOn();
            if (m_ready == 0 && ready())
                m_ready = now();
            if (m_ready != 0 && now() - m_ready >= kWarmUp)
                m_count.start();
            return true;
        }

    private:
        // The player's way to the screen: a key on each logo, then, for level 1, the menu's Start,
        // the loading screen's Continue and the skip of the opening comics.
        void pressOn()
        {
            if (m_screen == SCREEN_NAME)
                vrx::test::skipLogoWhenShown();
            else
                vrx::test::pressWhatIsOffered();
        }

        bool ready()
        {
            const cGame* game = cGame::getSingletonPtr();
            switch (m_screen)
            {
            case SCREEN_NAME:
                return vrx::cNewProfile::getSingletonPtr() != nullptr;
            case SCREEN_EXIT_QUESTION:
                if (!game || game->m_game_state != PLAYING)
                    return false;
                onClose();
                return true;
            case SCREEN_TRAFFIC:
                return game && game->m_game_state == PLAYING;
            }
            return false;
        }

        eScreen m_screen;
        double m_ready = 0;
        cScreenCount m_count;
    };

    int runEngineScreen(eScreen screen, bool everyFrame)
    {
        // A new player each time: a per-user folder of its own.
        char folder[] = "/tmp/vrx-screen-XXXXXX";
        if (!mkdtemp(folder))
            return 1;
        setenv("XDG_DATA_HOME", folder, 1);
        vrx::cFrameChanges::setDrawEveryFrame(everyFrame);
        {
            cScreenDelegate delegate(screen);
            vrx::cApplication application(&delegate);
            application.run(nullptr, true); // until the count stops it
            application.shutdown();
        }
        std::system((std::string("rm -rf '") + folder + "'").c_str());
        return 0;
    }

    struct sScreen
    {
        double fps = 0, drawn = 0, cpu = 0, main = 0;
    };

    // Runs this program again with the given arguments and its standard output on a pipe; the
    // read end goes to out.
    pid_t startChild(const char* self, const std::vector<std::string>& args, int& out)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0)
        {
            dup2(fds[1], 1);
            close(fds[0]);
            std::vector<char*> argv{const_cast<char*>(self)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(self, argv.data());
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

    sScreen measureScreen(const char* self, const std::vector<std::string>& args)
    {
        int fd = -1;
        const pid_t pid = startChild(self, args, fd);
        if (pid < 0)
            return {};
        const std::string out = readLine(fd);
        close(fd);
        waitpid(pid, nullptr, 0);
        sScreen screen;
        std::sscanf(out.c_str(), "%lf %lf %lf %lf", &screen.fps, &screen.drawn, &screen.cpu, &screen.main);
        return screen;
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

    // A bare OGRE root with a GL window: one frame for the start-up figures, or, when counting,
    // frames with vsync asked for and kept to the display's rate as the engine keeps its own.
    int runBare(bool count)
    {
        Ogre::LogManager logs;
        logs.createLog("startup_cost_bare.log", true, false, true);
        Ogre::Root root("", "", "");
        root.loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root.setRenderSystem(root.getAvailableRenderers().front());
        root.initialise(false);
        Ogre::NameValuePairList params{{"vsync", "true"}};
        Ogre::RenderWindow* window = root.createRenderWindow("bare", 1024, 768, false, count ? &params : nullptr);
        Ogre::SceneManager* scene = root.createSceneManager();
        window->addViewport(scene->createCamera("camera"));
        if (count)
        {
            const vrx::Float rate = vrx::getDisplayRefreshRate();
            vrx::cFramePacer pacer(1.0f / (rate >= 20.0f && rate <= 500.0f ? rate : 60.0f));
            cScreenCount counter;
            const double started = now();
            while (root.renderOneFrame())
            {
                counter.frameDrawn();
                if (!counter.started() && now() - started >= kWarmUp)
                    counter.start();
                else if (counter.frame())
                    break;
                vrx::sleepSeconds(pacer.frameEnded(now() - started));
            }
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
        const pid_t pid = startChild(self, {mode}, fd);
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
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "engine")
        return runEngine();
    if (mode == "bare")
        return runBare(false);
    // The count's length comes last.
    if (argc > 1)
        g_seconds = std::max(1, std::atoi(argv[argc - 1]));
    if (mode == "bare-count")
        return runBare(true);
    if (mode == "screen" && argc > 4)
        return runEngineScreen(static_cast<eScreen>(std::atoi(argv[2])), std::string(argv[3]) == "every");

    // The engine's per-user folder for this run stays out of the player's own.
    char folder[] = "/tmp/vrx-startup-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string seconds = std::to_string(g_seconds);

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
    std::printf("engine's own cost        %8.1f ms  %8ld KiB   (%.2f x bare)\n", e.milliseconds - b.milliseconds,
                e.kib - b.kib, b.milliseconds > 0 ? e.milliseconds / b.milliseconds : 0.0);

    const std::string title = std::to_string(g_seconds) + " s on each screen";
    std::printf("\n%-56s %9s %10s %12s %16s\n", title.c_str(), "loop f/s", "drawn f/s", "CPU process", "CPU main thread");
    auto row = [](const char* name, const sScreen& s) {
        std::printf("%-56s %9.1f %10.1f %10.1f %% %14.1f %%\n", name, s.fps, s.drawn, s.cpu, s.main);
    };
    row("bare OGRE window, vsync, paced", measureScreen(argv[0], {"bare-count", seconds}));
    const char* screens[] = {"name dialog", "exit question over paused level 1", "level 1 with traffic"};
    for (int screen = 0; screen < 3; ++screen)
        for (const char* way : {"skip", "every"})
        {
            const std::string name = std::string(screens[screen]) + (way[0] == 's' ? "" : ", every frame drawn");
            row(name.c_str(), measureScreen(argv[0], {"screen", std::to_string(screen), way, seconds}));
        }
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    return 0;
}
