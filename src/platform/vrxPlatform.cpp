#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef Status

#include "vrxPlatform.h"
#include "vrxWindowEvents.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>


#include <cerrno>
#include <cmath>
#include <vector>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        // The instance lock stays open for the life of the process.
        int g_instance_lock = -1;
        String g_instance_lock_path;

        Window findWindowByClass(Display* display, Window parent, const String& className, int depth)
        {
            if (depth > 8)
                return 0;
            XClassHint hint;
            if (XGetClassHint(display, parent, &hint))
            {
                const bool match = (hint.res_class && className == hint.res_class);
                if (hint.res_name)
                    XFree(hint.res_name);
                if (hint.res_class)
                    XFree(hint.res_class);
                if (match)
                    return parent;
            }
            Window root, parentOut;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
                return 0;
            Window found = 0;
            for (unsigned int i = 0; i < count && !found; ++i)
                found = findWindowByClass(display, children[i], className, depth + 1);
            if (children)
                XFree(children);
            return found;
        }

        bool isIconic(Display* display, Window window)
        {
            Atom wmState = XInternAtom(display, "WM_STATE", False);
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            bool iconic = false;
            if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &items, &after,
                                   &data) == Success && data)
            {
                if (items > 0 && format == 32)
                    iconic = (reinterpret_cast<long*>(data)[0] == IconicState);
                XFree(data);
            }
            return iconic;
        }

        // Restores a minimised window, or brings an open one to the front.
        void bringToFront(const String& className)
        {
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                return;
            Window root = DefaultRootWindow(display);
            if (Window window = findWindowByClass(display, root, className, 0))
            {
                if (isIconic(display, window))
                    XMapRaised(display, window);
                else
                    XRaiseWindow(display, window);
                XEvent event{};
                event.xclient.type = ClientMessage;
                event.xclient.window = window;
                event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
                event.xclient.format = 32;
                event.xclient.data.l[0] = 1; // from an application
                event.xclient.data.l[1] = CurrentTime;
                XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
                XFlush(display);
            }
            XCloseDisplay(display);
        }

        unsigned long nativeWindow(Ogre::RenderWindow* window, Display** display)
        {
            unsigned long handle = 0;
            *display = nullptr;
            if (!window)
                return 0;
            try
            {
                window->getCustomAttribute("WINDOW", &handle);
                window->getCustomAttribute("XDISPLAY", display);
            }
            catch (const Ogre::Exception&)
            {
                return 0;
            }
            return *display ? handle : 0;
        }
    }

    Vector2 getDesktopSize()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return Vector2(1024, 768);
        const int screen = DefaultScreen(display);
        Vector2 size(static_cast<Float>(DisplayWidth(display, screen)), static_cast<Float>(DisplayHeight(display, screen)));
        XCloseDisplay(display);
        return size;
    }

    Vector2 getFramedWindowSize(const Vector2& clientSize)
    {
        const Vector2 whole(static_cast<Float>(static_cast<Int>(clientSize.x)), static_cast<Float>(static_cast<Int>(clientSize.y)));
        return whole + cWindowEventUtilities::frameExtents();
    }

    UTFString getCommonAppDataFolder()
    {
        String folder;
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome && dataHome[0] == '/')
            folder = dataHome;
        else
        {
            const char* home = std::getenv("HOME");
            folder = String(home && home[0] ? home : "/tmp") + "/.local/share";
        }
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        createPrivateDirectories(folder);
        return UTFString(folder);
    }

    String getWorkingFolder() { return "."; }

    void sleep(UInt milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    Int getScreenOrientation() { return 0; }

    String windowClassName(const String& sharedFolder) { return "Sorvane_" + sharedFolder; }

    Bool isAnotherInstanceRunning(const String& sharedFolder)
    {
        const String folder = getCommonAppDataFolder().asUTF8() + "/" + sharedFolder;
        const String path = folder + "/instance.lock";
        if (g_instance_lock >= 0 && g_instance_lock_path == path)
            return false; // this process is the running instance
        if (!createPrivateDirectories(folder))
            return false; // no per-user folder: start as the first instance, start-up reports the folder
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            close(fd);
            bringToFront(windowClassName(sharedFolder));
            return true;
        }
        if (g_instance_lock >= 0)
            close(g_instance_lock);
        g_instance_lock = fd;
        g_instance_lock_path = path;
        return false;
    }

    void setWindowTitle(Ogre::RenderWindow* window, const UTFString& title)
    {
        Display* display;
        const unsigned long handle = nativeWindow(window, &display);
        if (!handle)
            return;
        const String text = title.asUTF8();
        XStoreName(display, handle, text.c_str());
        XChangeProperty(display, handle, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XFlush(display);
    }

    void setWindowIcon(Ogre::RenderWindow* window, Int iconId)
    {
        Display* display;
        const unsigned long handle = nativeWindow(window, &display);
        if (!handle)
            return;
        const Atom netIcon = XInternAtom(display, "_NET_WM_ICON", False);
        if (iconId != 101)
        {
            // No icon of our own: the desktop shows its standard application icon.
            XDeleteProperty(display, handle, netIcon);
            XFlush(display);
            return;
        }
        // The game's icon: a bloom of five petals on a leaf-green disc, drawn at 32 by 32.
        const int size = 32;
        std::vector<unsigned long> pixels(2 + size * size);
        pixels[0] = size;
        pixels[1] = size;
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const float dx = x - 15.5f, dy = y - 15.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float angle = std::atan2(dy, dx);
                const float petal = 9.0f + 5.0f * std::cos(5.0f * angle);
                unsigned long argb = 0;
                if (r < 4.0f)
                    argb = 0xFFF6D55Cul;
                else if (r < petal)
                    argb = 0xFFE86A92ul;
                else if (r < 15.5f)
                    argb = 0xFF3CAEA3ul;
                pixels[2 + y * size + x] = argb;
            }
        }
        XChangeProperty(display, handle, netIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(pixels.data()), static_cast<int>(pixels.size()));
        XFlush(display);
    }

    void openWithShell(const String& path)
    {
        const pid_t pid = fork();
        if (pid == 0)
        {
            setsid();
            execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    Bool createPrivateDirectories(const String& path)
    {
        if (path.empty())
            return false;
        String copy = path;
        if (copy.back() != '/')
            copy += '/';
        for (size_t slash = copy.find('/', 1); slash != String::npos; slash = copy.find('/', slash + 1))
        {
            const String part = copy.substr(0, slash);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
}
