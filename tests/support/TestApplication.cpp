#include "TestApplication.h"

#include "vrxCallStack.h"
#include "vrxEngine.h"

#include <OgreDataStream.h>
#include <OgreRenderWindow.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vrx::test
{
    TemporaryUserFolder::TemporaryUserFolder()
    {
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
        {
            m_previous = previous;
            m_had_previous = true;
        }
        char pattern[] = "/tmp/vrx-test-XXXXXX";
        if (char* made = mkdtemp(pattern))
            m_path = made;
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }

    TemporaryUserFolder::~TemporaryUserFolder()
    {
        if (!m_path.empty() && m_path.rfind("/tmp/vrx-test-", 0) == 0)
            std::system(("rm -rf '" + m_path + "'").c_str());
        if (m_had_previous)
            setenv("XDG_DATA_HOME", m_previous.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    TestApplication::TestApplication(int width, int height)
        : TestApplication(std::unique_ptr<XvfbDisplay>(new XvfbDisplay(width, height)))
    {
    }

    TestApplication::TestApplication(const XvfbDisplay& shared) : TestApplication(std::unique_ptr<XvfbDisplay>())
    {
        m_display = &shared;
        if (!shared.isRunning())
            ADD_FAILURE() << "the shared display is not running";
    }

    TestApplication::TestApplication(std::unique_ptr<XvfbDisplay> own_display)
        : m_own_display(std::move(own_display)), m_display(m_own_display.get())
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof(cwd)))
            m_previous_dir = cwd;
        if (chdir(VRX_TEST_BINARY_DIR) != 0)
            ADD_FAILURE() << "can't enter the build folder " << VRX_TEST_BINARY_DIR;
        m_application.reset(new cApplication(&m_delegate));
    }

    TestApplication::~TestApplication()
    {
        shutdown();
        m_application.reset();
        if (!m_previous_dir.empty() && chdir(m_previous_dir.c_str()) != 0)
            ADD_FAILURE() << "can't return to " << m_previous_dir;
    }

    namespace
    {
        // Each start of the engine loads the GL render system and, under it, the whole GL driver
        // stack; its shutdown unloads them all. The game does that once a process. A test process
        // that starts the engine a few hundred times (a window test repeated) had a start fail
        // after about two hundred such rounds: "Unexpected failure to determine a GLXFBConfig".
        // What a start loaded stays loaded for the rest of the process, as in the game.
        void keepLoadedLibraries()
        {
            std::vector<std::string> names;
            dl_iterate_phdr(
                [](dl_phdr_info* info, size_t, void* data) {
                    if (info->dlpi_name && *info->dlpi_name)
                        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
                    return 0;
                },
                &names);
            // The handles are never closed: that is what keeps the libraries.
            for (const std::string& name : names)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }

    void TestApplication::start(const Ogre::NameValuePairList* params)
    {
        try
        {
            m_application->run(params, false);
            keepLoadedLibraries();
        }
        catch (const String& stack)
        {
            failWith("the start", stack);
        }
        catch (const std::exception& e)
        {
            // Described here, while the library that threw it is loaded: its texts live there.
            failWith("the start", e.what());
        }
    }

    bool TestApplication::frames(int count, Float dt)
    {
        try
        {
            for (int i = 0; i < count; ++i)
                if (!m_application->processFrame(dt))
                    return false;
        }
        catch (const String& stack)
        {
            failWith("a frame", stack);
        }
        catch (const std::exception& e)
        {
            failWith("a frame", e.what());
        }
        return true;
    }

    void TestApplication::failWith(const std::string& what, const String& stack) const
    {
        // The game's own call stack is a plain text, which a test would report only as an unknown
        // exception: it goes on as one that says where it came from, why, and what the log holds.
        throw std::runtime_error(gameFailure(what.c_str(), stack) + "\n--- the log ---\n" + readLog());
    }

    void TestApplication::shutdown()
    {
        if (m_shut_down || !m_application)
            return;
        m_shut_down = true;
        m_application->shutdown();
    }

    std::string TestApplication::sharedDir() const
    {
        return m_user_folder.path() + "/" + m_delegate.sharedFolder + "/";
    }

    std::string TestApplication::readLog() const { return readFile(sharedDir() + "vrx.log"); }

    Ogre::Image TestApplication::windowImage(const std::string& file) const
    {
        // The tests of one suite run side by side, each in its own process: each writes its own file,
        // or one would read a picture the other is still writing.
        std::string name = file;
        if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(test->name()) + "." + file;
        // A parameterised test's name ends in "/<index>".
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string path = std::string(VRX_TEST_BINARY_DIR) + "/" + name;
        cEngine::getSingleton().getRenderWindow()->writeContentsToFile(path);
        Ogre::Image image;
        std::ifstream in(path, std::ios::binary);
        Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&in, false));
        image.load(stream, "png");
        return image;
    }

    void TestApplication::writeUserFile(const std::string& name, const std::string& text) const
    {
        const std::string path = sharedDir() + name;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        std::ofstream(path) << text;
    }

    bool TestApplication::xdotool(std::string arguments) const
    {
        size_t window = 0;
        cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &window);
        for (size_t at = arguments.find('W'); at != std::string::npos; at = arguments.find('W', at + 1))
            arguments.replace(at, 1, std::to_string(window));
        return std::system(("xdotool " + arguments + " 2>/dev/null").c_str()) == 0;
    }

    OIS::MouseEvent mouseAt(OIS::MouseState& state, int x, int y)
    {
        state.width = 1024;
        state.height = 768;
        state.X.abs = x;
        state.Y.abs = y;
        return OIS::MouseEvent(nullptr, state);
    }

    sNativeWindow nativeWindow(Ogre::RenderWindow* window)
    {
        sNativeWindow native;
        window->getCustomAttribute("XDISPLAY", &native.display);
        window->getCustomAttribute("WINDOW", &native.handle);
        return native;
    }

    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ::testing::AssertionResult containsInOrder(const std::string& text, const std::vector<std::string>& expected)
    {
        size_t at = 0;
        for (const std::string& line : expected)
        {
            const size_t found = text.find(line, at);
            if (found == std::string::npos)
                return ::testing::AssertionFailure() << "missing, or out of order: \"" << line << "\"";
            at = found + line.size();
        }
        return ::testing::AssertionSuccess();
    }
}
