// Measures what the sound layer costs while the game's music streams: the CPU time of the whole
// process (our streaming thread, OpenAL's mixer, an idle 60 Hz frame loop) and of our streaming
// thread alone, from /proc over 10 seconds. Run from the build folder:
//   ./tools/sound_cpu [seconds]
// Without ALSOFT_DRIVERS it mixes through OpenAL's silent backend, which mixes in real time too.
#include "GameTool.h"
#include "vrxSound.h"
#include "vrxSoundManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
    // User plus system time in clock ticks from a stat file of /proc.
    long long cpuTicks(const std::string& statPath)
    {
        std::ifstream in(statPath);
        std::string line;
        std::getline(in, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            return -1;
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        long long utime = 0, stime = 0;
        // After the name: state is field 3; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && fields >> field; ++i)
        {
            if (i == 14)
                utime = std::atoll(field.c_str());
            if (i == 15)
                stime = std::atoll(field.c_str());
        }
        return utime + stime;
    }

    // The stat file of the thread named name, or empty.
    std::string threadStat(const std::string& name)
    {
        DIR* tasks = opendir("/proc/self/task");
        if (!tasks)
            return "";
        std::string found;
        while (dirent* entry = readdir(tasks))
        {
            const std::string dir = std::string("/proc/self/task/") + entry->d_name;
            std::ifstream comm(dir + "/comm");
            std::string threadName;
            if (std::getline(comm, threadName) && threadName == name)
                found = dir + "/stat";
        }
        closedir(tasks);
        return found;
    }
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const tool::sSoundPack pack("sound_cpu.log");

    vrx::cSoundManager* sound = new vrx::cSoundManager();
    sound->initialize();
    if (!sound->isInitialized())
    {
        std::fprintf(stderr, "sound_cpu: the sound system did not start\n");
        return 1;
    }
    sound->setMusicVolume(1.0f);
    vrx::SoundPtr music = sound->createMusic("Sounds/music.ogg", true, true);
    if (!music)
    {
        std::fprintf(stderr, "sound_cpu: no Sounds/music.ogg in Data/Sounds.pack (run from the build folder)\n");
        return 1;
    }

    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const std::string streamStat = threadStat("oggsound");
    const long long processStart = cpuTicks("/proc/self/stat");
    const long long streamStart = streamStat.empty() ? 0 : cpuTicks(streamStat);
    const auto wallStart = std::chrono::steady_clock::now();
    const auto end = wallStart + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        sound->update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double process = (cpuTicks("/proc/self/stat") - processStart) / tick;
    const double stream = streamStat.empty() ? -1.0 : (cpuTicks(streamStat) - streamStart) / tick;
    const bool playing = music->isPlaying();

    std::printf("sound_cpu: streaming Sounds/music.ogg (looping) for %.2f s, ALSOFT_DRIVERS=%s\n", wall,
                std::getenv("ALSOFT_DRIVERS"));
    std::printf("  whole process (streaming thread, OpenAL mixer, frame loop): %.2f s CPU = %.2f %% of one core\n", process,
                100.0 * process / wall);
    if (stream >= 0.0)
        std::printf("  streaming thread alone:                                     %.2f s CPU = %.2f %% of one core\n",
                    stream, 100.0 * stream / wall);
    std::printf("  (clock tick %.0f Hz: one tick is %.2f %% of %.0f s)\n", tick, 100.0 / tick / wall, wall);
    std::printf("  music still playing at the end: %s\n", playing ? "yes" : "NO");

    music.reset();
    sound->shutdown();
    delete sound;
    return playing ? 0 : 1;
}
