// Every fuzz target on its seeds and on the damaged files kept under tests/fuzz_cases: whatever
// the bytes, a loader logs and goes on. Run under tools/sanitize.sh, a memory fault or undefined
// behaviour in any of them fails the test. And what tools/fuzz.sh says a target's run came to.
#include "FuzzTarget.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace vrx::test
{
    namespace
    {
        namespace fs = std::filesystem;

        // The files a line of the seed list names: "folder/*.ext" (every file below the folder
        // whose name ends so), "folder/*" or one file; "source" lines are in the source tree,
        // "staged" lines in the data the build makes.
        void addFiles(const std::string& where, const std::string& pattern, std::vector<fs::path>& out)
        {
            // The list's second word picks the root. Only exactly "staged" selects the build's
            // data-stage folder; any other word, "source" included, reads from the source tree.
            const fs::path root = where == "staged" ? fs::path(VRX_TEST_BINARY_DIR) / "data-stage" : fs::path(VRX_TEST_SOURCE_DIR);
            const size_t star = pattern.find('*');
            if (star == std::string::npos)
            {
                // A pattern without a star names one file. It is added only when it exists as a
                // regular file, so a missing path or a folder adds nothing.
                if (fs::is_regular_file(root / pattern))
                    out.push_back(root / pattern);
                return;
            }
            const fs::path folder = root / pattern.substr(0, star);
            const std::string ending = pattern.substr(star + 1);
            // A missing folder adds nothing here, so the recursive iterator is never built on it.
            if (!fs::is_directory(folder))
                return;
            // The walk goes into subfolders too. Files come in the filesystem's iteration order,
            // which is not sorted.
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            {
                const std::string name = entry.path().filename().string();
                // The size check comes first so that compare never gets an offset from a name
                // shorter than the ending.
                if (entry.is_regular_file() && name.size() >= ending.size() &&
                    name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                    out.push_back(entry.path());
            }
        }

        // Gathers the files of every seed-list entry that names this target, in the list's order.
        // A file covered by two entries appears twice.
        std::vector<fs::path> filesOf(const std::string& target)
        {
            // If the list can't be opened, the loop reads nothing and the result is empty; the
            // replay test then reports the target as seedless.
            std::ifstream list(VRX_TEST_BINARY_DIR "/fuzz/fuzz_seeds.txt");
            std::vector<fs::path> files;
            std::string name, where, pattern;
            // Entries are read three words at a time, whatever the line breaks. A line with a
            // missing or extra word shifts every entry after it.
            while (list >> name >> where >> pattern)
            {
                if (name == target)
                    addFiles(where, pattern, files);
            }
            return files;
        }

        // These names become the suite's instances and, through the naming lambda below, the
        // tests' own names. Google Test therefore needs them unique and made only of letters,
        // digits and underscores.
        std::vector<std::string> targetNames()
        {
            std::vector<std::string> names;
            for (const fuzz::sTarget& target : fuzz::targets())
                names.push_back(target.name);
            return names;
        }
    }

    class FuzzReplay : public ::testing::TestWithParam<std::string>
    {
    };

    TEST_P(FuzzReplay, SeedsAndDamagedFiles)
    {
        // A linear search by name; if two targets share a name, the last one found is used.
        const fuzz::sTarget* target = nullptr;
        for (const fuzz::sTarget& t : fuzz::targets())
            if (t.name == GetParam())
                target = &t;
        // ASSERT ends the test here, so a name with no target never reaches the replay.
        ASSERT_NE(nullptr, target);
        const std::vector<fs::path> files = filesOf(target->name);
        // EXPECT rather than ASSERT: the test is marked failed but still runs, replaying nothing.
        EXPECT_FALSE(files.empty()) << "a target without seeds fuzzes blind";
        for (const fs::path& file : files)
        {
            // Ties any Google Test failure raised during this file's replay to its path.
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            // The file's whole content is copied in binary mode. An empty or unreadable file
            // becomes an empty input, passed with size 0.
            bytes << in.rdbuf();
            const std::string input = bytes.str();
            // No result is checked. The test fails here only if the call crashes or a sanitizer
            // reports an error, which is what the run under sanitizers relies on.
            target->function(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        }
    }

    // The naming lambda uses the target's name as the test's name, so the instances read as
    // FuzzReplay/<target>.
    INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                             [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

    namespace
    {
        // What a shell command printed on its standard output, and its exit status (-1 where it
        // did not exit).
        struct sShellRun
        {
            std::string said;
            // The status stays -1 when popen fails or when the shell did not exit normally.
            int status = -1;
        };

        sShellRun runShell(const std::string& command)
        {
            sShellRun run;
            // The command goes through the shell with only its standard output captured. Standard
            // error reaches the test's own unless the command redirects it.
            FILE* shell = popen(command.c_str(), "r");
            if (!shell)
                return run;
            char buffer[512];
            // Output is read in 512-byte pieces. A longer line comes in several pieces and is
            // joined back unchanged.
            while (std::fgets(buffer, sizeof(buffer), shell))
                run.said += buffer;
            // pclose waits for the shell and returns its wait status, which the next lines decode.
            const int status = pclose(shell);
            if (WIFEXITED(status))
                run.status = WEXITSTATUS(status);
            return run;
        }

        std::string readFile(const fs::path& path)
        {
            // A missing file leaves nothing to copy, so it reads as an empty string.
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

        // A log short enough to be shown whole, as the outcome shows it: each line indented.
        std::string shownWhole(const std::string& log)
        {
            std::istringstream lines(log);
            std::string shown, line;
            // Every line gets four spaces, empty ones included, and a last line without a newline
            // gains one. For example, "a\nb" becomes "    a\n    b\n".
            while (std::getline(lines, line))
                shown += "    " + line + "\n";
            return shown;
        }

        // A folder of this process's own in the temporary folder, removed with the test. Not named
        // "vrx-fuzz-...": tools/fuzz.sh removes such folders that no running process holds.
        struct sScratch
        {
            fs::path folder;
            // The process id in the name keeps concurrent test processes apart.
            explicit sScratch(const std::string& name)
                : folder(fs::temp_directory_path() / ("vrx-fuzzing-" + name + "-" + std::to_string(getpid())))
            {
                // Clears anything left at this name by an earlier process with the same id, so
                // each test starts with an empty folder.
                fs::remove_all(folder);
                fs::create_directories(folder);
            }
            // The folder is removed however the test ends, its contents with it.
            ~sScratch() { fs::remove_all(folder); }
        };
    }

    // A run is passed over only where it went its whole time cleanly. Any other run is said to have
    // failed, with its exit status, what ended it, the input of a fault where one is kept, and the
    // lines of its log to read first; an error report with no input kept (a fault while the target
    // sets up, a leak found at exit) fails the run as much as a kept input does.
    TEST(FuzzOutcome, SaysWhatEndedTheRun)
    {
        const sScratch scratch("outcome");
        // A real file, so that the kept-input cases point the script at an input that exists.
        const fs::path kept = scratch.folder / "crash-0123abcd";
        // The temporary stream writes the text and closes when the statement ends, before the
        // script ever reads the file.
        std::ofstream(kept) << "the input";
        struct sCase
        {
            const char* what;
            int status;
            std::string log;
            std::string said; // its first line; "" where the run went its whole time cleanly
            std::string shown; // the log's lines shown below it
        };
        // One log path serves every case; each case overwrites it before the script runs.
        const std::string logPath = (scratch.folder / "profile.log").string();
        // Every failing outcome line ends by pointing at this log.
        const std::string see = "; see " + logPath;
        // A sanitizer report with no "Test unit written" line: an error with no kept input, from a
        // run that stopped early.
        const std::string setUpFault = "INFO: Running with entropic power schedule (0xFF, 100).\n"
                                       "INFO: Seed: 329414692\n"
                                       "=================================================================\n"
                                       "==13176==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000011\n"
                                       "READ of size 1 at 0x602000000011 thread T0\n"
                                       "    #0 0x562592b0c9b4 in LLVMFuzzerInitialize fuzz/targets/profile_fuzz.cpp:12:5\n"
                                       "    #1 0x562592a4ee72 in main\n"
                                       "\n"
                                       "SUMMARY: AddressSanitizer: heap-use-after-free fuzz/targets/profile_fuzz.cpp:12:5 in LLVMFuzzerInitialize\n"
                                       "Shadow bytes around the buggy address:\n"
                                       "  0x601ffffffd80: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                                       "Shadow byte legend (one shadow byte represents 8 application bytes):\n"
                                       "  Addressable:           00\n"
                                       "  Heap left redzone:       fa\n"
                                       "  Freed heap region:       fd\n"
                                       "==13176==ABORTING\n";
        const std::string leakAtExit = "#6000\tDONE   cov: 812 ft: 2034 corp: 310/41Kb\n"
                                       "Done 6000 runs in 300 second(s)\n"
                                       "\n"
                                       "=================================================================\n"
                                       "==13180==ERROR: LeakSanitizer: detected memory leaks\n"
                                       "\n"
                                       "Direct leak of 40 byte(s) in 1 object(s) allocated from:\n"
                                       "    #0 0x55a5210d7bfe in malloc\n"
                                       "    #1 0x55a521112955 in LLVMFuzzerInitialize fuzz/targets/profile_fuzz.cpp:9:20\n"
                                       "\n"
                                       "SUMMARY: AddressSanitizer: 40 byte(s) leaked in 1 allocation(s).\n";
        // Each run of left-out lines becomes a single "    ..." line. Here the progress lines and
        // the separator before the report are left out, and so is the line between the report's
        // first line and its stack.
        const std::string leakShown = "    ...\n"
                                      "    ==13180==ERROR: LeakSanitizer: detected memory leaks\n"
                                      "    ...\n"
                                      "        #0 0x55a5210d7bfe in malloc\n"
                                      "        #1 0x55a521112955 in LLVMFuzzerInitialize fuzz/targets/profile_fuzz.cpp:9:20\n"
                                      "    \n"
                                      "    SUMMARY: AddressSanitizer: 40 byte(s) leaked in 1 allocation(s).\n";
        // An undefined-behaviour line on its own. The cases below treat it as an error report even
        // under exit status 0.
        const std::string overflow =
            "profile_loader.cpp:88:17: runtime error: signed integer overflow: 2147483647 + 1 cannot be represented in type 'int'\n";
        const std::string asanAbort = "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000000\n"
                                      "SUMMARY: AddressSanitizer: SEGV profile_loader.cpp:88:17 in cProfileLoader::read\n"
                                      "==1==ABORTING\n";
        const std::string keptLine = "artifact_prefix='x'; Test unit written to " + kept.string() + "\n";
        // Names a file that is never made, so the script must say "no kept input" even though the
        // log claims one.
        const std::string goneLine = "Test unit written to " + (scratch.folder / "gone").string() + "\n";
        // With it, a log counts as a run that went its whole time; the case "the whole time in
        // separate processes" passes on it.
        const std::string forkFinished = "INFO: fuzzed for 300 seconds, wrapping up soon\n";
        // A run that stepped over faults, each reported with a line of its stack, then ran its time:
        // the log, and what is shown of it (the first six reports only, and the last four lines).
        const auto stepped = [&forkFinished](int faults) {
            // The first string is the log to feed the script; the second is the excerpt the script
            // is expected to show.
            std::pair<std::string, std::string> log;
            for (int k = 1; k <= faults; ++k)
            {
                // Each fault names a different line (81, 82, and so on), so the six shown reports
                // can be told apart from the rest.
                const std::string fault =
                    "profile_loader.cpp:" + std::to_string(80 + k) + ":17: runtime error: signed integer overflow\n";
                log.first += fault + "    #0 0x55a521112955 in cProfileLoader::read\n";
                // Only the first six reports enter the expected excerpt, and each report's stack
                // line is left out as "...". For stepped(8), reports 1 to 6 are shown, while 7 and
                // 8 and every stack line are elided.
                if (k <= 6)
                    log.second += std::string(k > 1 ? "    ...\n" : "") + "    " + fault;
            }
            // These four lines close the log, and the excerpt always shows them whole, after one
            // "...".
            const std::string last = "#4096\tpulse  cov: 812\n#8192\tpulse  cov: 812\n#16384\tpulse  cov: 812\n" + forkFinished;
            log.first += last;
            log.second += "    ...\n" + shownWhole(last);
            return log;
        };
        const auto sixFaults = stepped(6);
        // Six and eight faults check that the excerpt stops at six reports.
        const auto eightFaults = stepped(8);
        // A status of 128 plus N stands for a process ended by signal N: 137 and 134 are expected
        // as signals 9 and 6. Status 72, together with libFuzzer's interrupt line, is expected as
        // an interruption.
        const sCase cases[] = {
            {"the whole time", 0, "#6000\tDONE   cov: 812\nDone 6000 runs in 300 second(s)\n", "", ""},
            {"the whole time in separate processes", 0, forkFinished + "INFO: exiting: 0 time: 301s\n", "", ""},
            {"a sanitizer's error while the target sets up, no input kept", 1, setUpFault,
             "fuzzing profile failed with exit status 1: it stopped before its time was up, its log holding an error "
             "report but no kept input" + see,
             "    ...\n"
             "    ==13176==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000011\n"
             "    ...\n"
             "    SUMMARY: AddressSanitizer: heap-use-after-free fuzz/targets/profile_fuzz.cpp:12:5 in LLVMFuzzerInitialize\n"
             "    ...\n"
             "      Addressable:           00\n"
             "      Heap left redzone:       fa\n"
             "      Freed heap region:       fd\n"
             "    ==13176==ABORTING\n"},
            {"a leak found at exit, status 0", 0, leakAtExit,
             "fuzzing profile failed with exit status 0: it ran its time, its log holding an error report but no kept "
             "input" + see,
             leakShown},
            {"a leak found at exit, its input kept", 1, leakAtExit + keptLine,
             "fuzzing profile failed with exit status 1: it ran its time, and the input of a fault it found is kept in " +
                 kept.string() + see,
             "    ...\n"
             "    ==13180==ERROR: LeakSanitizer: detected memory leaks\n"
             "    ...\n"
             "        #1 0x55a521112955 in LLVMFuzzerInitialize fuzz/targets/profile_fuzz.cpp:9:20\n"
             "    \n"
             "    SUMMARY: AddressSanitizer: 40 byte(s) leaked in 1 allocation(s).\n"
             "    " + keptLine},
            {"status 0, undefined behaviour in the log", 0, overflow + "#6000\tDONE   cov: 812\nDone 6000 runs in 300 second(s)\n",
             "fuzzing profile failed with exit status 0: it ran its time, its log holding an error report but no kept "
             "input" + see,
             shownWhole(overflow + "#6000\tDONE   cov: 812\nDone 6000 runs in 300 second(s)\n")},
            {"status 0, libFuzzer never finished", 0, "#4096\tpulse  cov: 812\n",
             "fuzzing profile failed with exit status 0: it ended without libFuzzer saying it had finished, its log "
             "holding no error report and no kept input" + see,
             shownWhole("#4096\tpulse  cov: 812\n")},
            {"the whole time in separate processes, faults stepped over", 1, overflow + overflow + forkFinished,
             "fuzzing profile failed with exit status 1: it ran its time, its log holding an error report but no kept "
             "input" + see,
             shownWhole(overflow + overflow + forkFinished)},
            {"six faults stepped over, each report shown", 1, sixFaults.first,
             "fuzzing profile failed with exit status 1: it ran its time, its log holding an error report but no kept "
             "input" + see,
             sixFaults.second},
            {"eight faults stepped over, the first six reports shown", 1, eightFaults.first,
             "fuzzing profile failed with exit status 1: it ran its time, its log holding an error report but no kept "
             "input" + see,
             eightFaults.second},
            {"a crash with its input kept", 1, "==1== ERROR: AddressSanitizer\n" + keptLine,
             "fuzzing profile failed with exit status 1: it stopped before its time was up, and the input of a fault it "
             "found is kept in " + kept.string() + see,
             shownWhole("==1== ERROR: AddressSanitizer\n" + keptLine)},
            {"ended by a signal, an older find in the folder", 128 + 9, "#4096\tpulse  cov: 812\n",
             "fuzzing profile failed with exit status 137: it was ended by signal 9 before its time was up, its log "
             "holding no error report and no kept input" + see,
             shownWhole("#4096\tpulse  cov: 812\n")},
            {"ended by a signal after a sanitizer's report", 128 + 6, asanAbort,
             "fuzzing profile failed with exit status 134: it was ended by signal 6 before its time was up, its log "
             "holding an error report but no kept input" + see,
             shownWhole(asanAbort)},
            {"interrupted", 72, "==1== libFuzzer: run interrupted; exiting\n",
             "fuzzing profile failed with exit status 72: it was interrupted by a signal before its time was up, its "
             "log holding no error report and no kept input" + see,
             shownWhole("==1== libFuzzer: run interrupted; exiting\n")},
            {"stopped, its input not kept", 1, goneLine,
             "fuzzing profile failed with exit status 1: it stopped before its time was up, its log holding no error "
             "report and no kept input" + see,
             shownWhole(goneLine)},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Overwrites the shared log with this case's text before the script reads it.
            std::ofstream(logPath) << c.log;
            // Sources the script and calls its function with the target name "profile", the case's
            // status and the log path.
            const sShellRun run = runShell(". '" VRX_TEST_SOURCE_DIR "/tools/fuzz_outcome.sh' && fuzz_outcome profile " +
                                           std::to_string(c.status) + " '" + logPath + "'");
            // A clean run prints nothing at all. A failing run prints its outcome line followed by
            // the excerpt.
            EXPECT_EQ(c.said.empty() ? "" : c.said + "\n" + c.shown, run.said);
            // The words "nothing found" never appear in any outcome.
            EXPECT_EQ(std::string::npos, run.said.find("nothing found"));
            // The function's exit status is 0 exactly for a clean run.
            EXPECT_EQ(c.said.empty(), run.status == 0) << "a run that was not clean fails the script";
        }
    }

    // tools/fuzz.sh itself, run with stand-ins for clang and CMake on stand-in targets (scripts
    // printing what libFuzzer and the sanitizers print): it names every target that did not run
    // its whole time cleanly and then fails, and passes only where every target did.
    TEST(FuzzOutcome, TheScriptFailsForEveryUnfinishedTarget)
    {
        const sScratch scratch("script");
        const fs::path& top = scratch.folder;
        // Each body becomes a small shell program imitating a target's output. The map's
        // alphabetical order is also the order the seed list is written in.
        const std::map<std::string, std::string> targets = {
            {"finished", "printf '#10\\tDONE   cov: 5\\nDone 10 runs in 1 second(s)\\n'"},
            {"finished_too", "printf 'Done 12 runs in 1 second(s)\\n'"},
            {"setup_fault", "echo '==7==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000011'\n"
                            "echo 'SUMMARY: AddressSanitizer: heap-use-after-free in LLVMFuzzerInitialize'\n"
                            "exit 1"},
            {"leak_at_exit", "printf 'Done 10 runs in 1 second(s)\\n==7==ERROR: LeakSanitizer: detected memory leaks\\n'"},
            {"killed", "kill -KILL $$"},
            {"interrupted", "echo '==7== libFuzzer: run interrupted; exiting'; exit 72"},
            {"kept_input", "for a; do case $a in -artifact_prefix=*) at=${a#*=} ;; esac; done\n"
                           "echo the input >\"${at}crash-1\"\n"
                           "echo \"==7==ERROR: AddressSanitizer: SEGV\"; echo \"Test unit written to ${at}crash-1\"\n"
                           "exit 1"},
        };
        // A private tree to run fuzz.sh in: its scripts under tools, stub programs under bin, and
        // the targets with their seed list under build-fuzz/fuzz.
        fs::create_directories(top / "tools");
        fs::create_directories(top / "bin");
        fs::create_directories(top / "build-fuzz/fuzz");
        // Copies of the real scripts, so that fuzz.sh runs against this tree and not the source
        // tree.
        for (const char* script : {"fuzz.sh", "fuzz_outcome.sh"})
            fs::copy_file(fs::path(VRX_TEST_SOURCE_DIR) / "tools" / script, top / "tools" / script);
        const auto writeProgram = [](const fs::path& path, const std::string& body) {
            std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
            // Owner read, write and execute are added so that the shell can run the file as a
            // program.
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        };
        // Nothing to build: the targets are already there.
        writeProgram(top / "bin/cmake", "exit 0");
        writeProgram(top / "bin/clang++", "exit 0");
        // The list is written in the three-word form that filesOf reads.
        std::ofstream seedList(top / "build-fuzz/fuzz/fuzz_seeds.txt");
        for (const auto& [name, body] : targets)
        {
            writeProgram(top / "build-fuzz/fuzz" / ("fuzz_" + name), body);
            seedList << name << " source fuzz/seeds/" << name << "/*\n";
        }
        // Closed here so the list is flushed before any script reads it.
        seedList.close();

        struct sCase
        {
            const char* what;
            // Passed as FUZZ_JOBS, the number of targets run at once.
            int jobs;
            std::vector<std::string> run;
            std::set<std::string> unfinished;
        };
        // With three jobs at a time, three of the five targets must still be named as failed.
        const sCase cases[] = {
            {"every target finished", 1, {"finished", "finished_too"}, {}},
            {"a sanitizer's error while a target sets up", 1, {"finished", "setup_fault", "finished_too"}, {"setup_fault"}},
            {"a leak found at exit after a status 0", 1, {"leak_at_exit", "finished"}, {"leak_at_exit"}},
            {"several at a time", 3,
             {"finished", "killed", "kept_input", "finished_too", "interrupted"},
             {"killed", "kept_input", "interrupted"}},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::string names;
            // The targets follow the script's first argument, each after a space.
            for (const std::string& name : c.run)
                names += " " + name;
            const fs::path errors = top / "errors.txt";
            // The stub folder goes first on PATH, so cmake and clang++ resolve to the stubs.
            // FUZZ_FLAGS is set empty, the first argument is 1, and standard error goes to its own
            // file while standard output is captured.
            const sShellRun run = runShell("cd '" + top.string() + "' && PATH='" + (top / "bin").string() +
                                           "':\"$PATH\" FUZZ_JOBS=" + std::to_string(c.jobs) +
                                           " FUZZ_FLAGS= sh tools/fuzz.sh 1" + names + " 2>'" + errors.string() + "'");
            // The script passes exactly when no target should fail; its output is shown with any
            // failure.
            EXPECT_EQ(c.unfinished.empty(), run.status == 0) << run.said;
            for (const std::string& name : c.run)
            {
                // A target counts as failed when the output holds its "fuzzing <name> failed"
                // line.
                const bool failed = run.said.find("fuzzing " + name + " failed with exit status") != std::string::npos;
                // Each target run must be named as failed if and only if it is among the expected
                // failures.
                EXPECT_EQ(c.unfinished.count(name) == 1, failed) << name << " in\n" << run.said;
            }
            // Its last words name the targets that did not run cleanly, in the order they ended.
            const std::string tally = readFile(errors);
            const std::string opening = "not every target ran its whole time cleanly: ";
            if (c.unfinished.empty())
            {
                // A run with no failures writes nothing to standard error.
                EXPECT_EQ("", tally);
                continue;
            }
            // rfind with a start position of 0 matches only at the beginning, so this checks that
            // the tally begins with the opening.
            ASSERT_EQ(0u, tally.rfind(opening, 0)) << tally;
            // The names after the opening are split at whitespace.
            std::istringstream named(tally.substr(opening.size()));
            std::set<std::string> said;
            for (std::string name; named >> name;)
                said.insert(name);
            // They are compared as a set, so neither their order nor any repeated name is checked
            // here.
            EXPECT_EQ(c.unfinished, said);
        }
    }
}
