#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#undef Bool
#undef Status

#include "vrxPlatform.h"
#include "vrxUserFiles.h"
#include "vrxWindowEvents.h"

#include <OgreException.h>
#include <OgreRenderWindow.h>


#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vrx
{
    namespace
    {
        // The instance locks stay open for the life of the process: the lock file's and the
        // per-user folder's own.
        int g_instance_lock = -1;
        int g_folder_lock = -1;
        String g_instance_lock_path;
        String g_instance_lock_note;

        const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
        volatile std::sig_atomic_t g_stop_signal = 0;
        struct sigaction g_previous_actions[3];
        bool g_catching = false;

        void noteStopSignal(int number) { g_stop_signal = number; }

        String systemError(int error) { return std::strerror(error); }

        // The account's home folder: $HOME when set, else the password database's entry.
        String homeFolder()
        {
            const char* home = std::getenv("HOME");
            if (home && home[0] == '/')
                return home;
            if (const passwd* account = getpwuid(getuid()))
                if (account->pw_dir && account->pw_dir[0] == '/')
                    return account->pw_dir;
            return String();
        }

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
            // Never a folder shared by all users: without a home there is no per-user folder.
            const String home = homeFolder();
            if (home.empty())
                return UTFString();
            folder = home + "/.local/share";
        }
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        createPrivateDirectories(folder);
        return UTFString(folder);
    }

    String getWorkingFolder() { return "."; }

    void sleep(UInt milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    void sleepSeconds(Float seconds)
    {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<Float>(seconds));
    }

    Float getDisplayRefreshRate()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return 0;
        Float rate = 0;
        int eventBase = 0, errorBase = 0;
        if (XRRQueryExtension(display, &eventBase, &errorBase))
        {
            if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display)))
            {
                rate = XRRConfigCurrentRate(config);
                XRRFreeScreenConfigInfo(config);
            }
        }
        XCloseDisplay(display);
        return rate;
    }

    Int getScreenOrientation() { return 0; }

    String windowClassName(const String& sharedFolder) { return "Sorvane_" + sharedFolder; }

    namespace
    {
        enum eLockTry
        {
            LT_LOCKED,
            LT_HELD_BY_ANOTHER,
            LT_UNAVAILABLE // this kind of lock does not work here; errno says why
        };

        eLockTry tryLock(int fd)
        {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0)
                return LT_LOCKED;
            return errno == EWOULDBLOCK ? LT_HELD_BY_ANOTHER : LT_UNAVAILABLE;
        }

        // The lock file at path, made when missing, when it is a plain file of this account; -1 for
        // whatever else stands there (described in what), which is never opened: a pipe would hold
        // the start up in its open, and a link would lead to a file elsewhere. -1 with what empty
        // when nothing stood there and none could be made.
        int openLockFile(const String& path, String& what)
        {
            struct stat info;
            if (lstat(path.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || info.st_uid != geteuid()))
            {
                what = S_ISREG(info.st_mode) ? "a file of another user" : fileKindName(info.st_mode);
                return -1;
            }
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
            if (fd < 0)
            {
                // Nothing stood there (a folder that can't be written): what stays empty, and errno
                // says why.
                const int error = errno;
                if (lstat(path.c_str(), &info) == 0)
                    what = "a file that can't be opened (" + systemError(error) + ")";
                errno = error;
                return -1;
            }
            // Whatever took the name's place between the look and the open is refused as well.
            if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
            {
                close(fd);
                what = "no file of this account";
                return -1;
            }
            return fd;
        }
    }

    Bool isAnotherInstanceRunning(const String& sharedFolder)
    {
        const String common = getCommonAppDataFolder().asUTF8();
        const String folder = common + "/" + sharedFolder;
        const String path = folder + "/instance.lock";
        if ((g_instance_lock >= 0 || g_folder_lock >= 0) && g_instance_lock_path == path)
            return false; // this process is the running instance
        // Without a home there is no per-user folder, and a folder that is not ours is left
        // untouched: the start says why, and this copy runs without a lock.
        String reason;
        if (common.empty() || !isUsablePrivateFolder(folder, reason) || !createPrivateDirectories(folder))
        {
            g_instance_lock_note = "This copy runs without an instance lock: the per-user folder can't hold one";
            return false;
        }
        // Two locks, and a copy that finds either held is the second. The per-user folder's own
        // lock holds whatever stands at the lock file's name (a folder, a pipe, another user's
        // file), none of which this copy may open or move; the lock file holds where a folder
        // cannot be locked (some network file systems).
        const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const eLockTry folder_lock = folder_fd >= 0 ? tryLock(folder_fd) : LT_UNAVAILABLE;
        const int folder_error = errno;
        String note;
        int fd = -1;
        eLockTry file_lock = LT_UNAVAILABLE;
        if (folder_lock != LT_HELD_BY_ANOTHER)
        {
            const String instead = folder_lock == LT_LOCKED ? String("the per-user folder itself holds this copy's lock")
                                                            : "this copy runs without a lock (the per-user folder can't be "
                                                              "locked: " + systemError(folder_error) + ")";
            // Nothing is made or removed in a folder its owner may not write (one made read-only
            // stays so for root) or that others may write: the folder's own lock holds there.
            struct stat info;
            const Bool changeable = stat(folder.c_str(), &info) == 0 &&
                                    (info.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR) &&
                                    (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
            const Bool standing = lstat(path.c_str(), &info) == 0;
            // A link holds nothing of the player's: it goes, and a lock file of our own takes its place.
            if (changeable && standing && S_ISLNK(info.st_mode) && unlink(path.c_str()) == 0)
                note = "A link at '" + path + "' was removed: the instance lock is a file of its own";
            String what;
            if (!changeable && !(standing && !S_ISLNK(info.st_mode)))
            {
                if (folder_lock != LT_LOCKED)
                    note = "No instance lock is made in the per-user folder '" + folder + "', which is read-only or "
                           "open to other users: " + instead;
            }
            else if ((fd = openLockFile(path, what)) >= 0)
            {
                file_lock = tryLock(fd);
                if (file_lock == LT_UNAVAILABLE && folder_lock != LT_LOCKED)
                    note = "The instance lock '" + path + "' can't be taken (" + systemError(errno) +
                           "): this copy runs without one";
            }
            else if (what.empty())
                note = "The instance lock '" + path + "' can't be made (" + systemError(errno) + "): " + instead;
            else
                note = "'" + path + "' is " + what + ": it is left alone, and " + instead;
        }
        if (folder_lock == LT_HELD_BY_ANOTHER || file_lock == LT_HELD_BY_ANOTHER)
        {
            if (fd >= 0)
                close(fd);
            if (folder_fd >= 0)
                close(folder_fd);
            bringToFront(windowClassName(sharedFolder));
            return true;
        }
        if (g_instance_lock >= 0)
            close(g_instance_lock);
        if (g_folder_lock >= 0)
            close(g_folder_lock);
        g_instance_lock = file_lock == LT_LOCKED ? fd : -1;
        if (fd >= 0 && file_lock != LT_LOCKED)
            close(fd);
        g_folder_lock = folder_lock == LT_LOCKED ? folder_fd : -1;
        if (folder_fd >= 0 && folder_lock != LT_LOCKED)
            close(folder_fd);
        g_instance_lock_path = path;
        g_instance_lock_note = note;
        return false;
    }

    String instanceLockNote() { return g_instance_lock_note; }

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
        // The opener runs as a grandchild that init adopts; the child in between is waited for
        // here, so no finished child is left behind whatever the opener does.
        const pid_t pid = fork();
        if (pid == 0)
        {
            setsid();
            if (fork() == 0)
            {
                execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            _exit(0);
        }
        if (pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
            {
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

    Bool isUsablePrivateFolder(const String& path, String& reason)
    {
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
        {
            if (errno == ENOENT)
                return true;
            reason = "can't be examined: " + systemError(errno);
            return false;
        }
        if (!S_ISDIR(info.st_mode))
        {
            reason = "is not a folder";
            return false;
        }
        if (info.st_uid != geteuid())
        {
            reason = "belongs to another user";
            return false;
        }
        return true;
    }

    ePrivateFolder preparePrivateFolder(const String& path, String& reason)
    {
        if (path.empty() || path[0] != '/')
        {
            reason = "has no home folder to live in";
            return PF_REFUSED;
        }
        if (!isUsablePrivateFolder(path, reason))
            return PF_REFUSED;
        if (!createPrivateDirectories(path))
        {
            reason = "can't be created: " + systemError(errno);
            return PF_REFUSED;
        }
        struct stat info;
        if (stat(path.c_str(), &info) != 0 || !isUsablePrivateFolder(path, reason))
        {
            if (reason.empty())
                reason = "can't be examined: " + systemError(errno);
            return PF_REFUSED;
        }
        // The mode, not the right alone: a folder the player made read-only stays so for root.
        if ((info.st_mode & (S_IRUSR | S_IWUSR | S_IXUSR)) != (S_IRUSR | S_IWUSR | S_IXUSR))
        {
            reason = "is read-only";
            return PF_KEEPS_NOTHING;
        }
        if (access(path.c_str(), R_OK | W_OK | X_OK) != 0)
        {
            reason = "is not writable (" + systemError(errno) + ")";
            return PF_KEEPS_NOTHING;
        }
        if ((info.st_mode & 077) == 0)
            return PF_READY;
        if (chmod(path.c_str(), 0700) == 0)
            return PF_TIGHTENED;
        // A disk that keeps no modes (a FAT disk, some network shares). Others who may read the
        // player's files learn little; others who may write could put anything in their place.
        const String why = systemError(errno);
        if (info.st_mode & (S_IWGRP | S_IWOTH))
        {
            reason = "is open to other users to write, and its mode can't be changed (" + why + ")";
            return PF_KEEPS_NOTHING;
        }
        reason = "is open to other users to read, and its mode can't be changed (" + why + ")";
        return PF_OPEN_TO_READ;
    }

    String notRegularFile(const String& path)
    {
        struct stat info;
        if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
            return String();
        return fileKindName(info.st_mode);
    }

    namespace
    {
        Bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

        // Removes the temporary only when it is the very file written through fd: whatever else
        // stands at its name by now is not the game's to remove.
        void removeWritten(const String& temporary, int fd)
        {
            struct stat written, there;
            if (fstat(fd, &written) == 0 && lstat(temporary.c_str(), &there) == 0 && sameFile(written, there))
                unlink(temporary.c_str());
        }

        // Moves the temporary written through fd to path, and only over what the look at path found:
        // nothing, or a writable regular file of this user's. That file is held by its place (never
        // opened for reading or writing) from the look until the check after the move, so that no
        // file made at the name meanwhile can be given its number. Whatever took the name after the
        // look goes back to it, or, where the file system can't exchange two names, is never moved.
        // Answers the failure, or empty; the temporary is gone either way unless the answer says
        // where it stays.
        String putInPlace(const String& temporary, int fd, const String& path)
        {
            const String changed = "Can't replace file '" + path + "': something else took its name while it was written";
            const int held = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (held < 0)
            {
                const int error = errno;
                String reason;
                if (error == ENOENT && renameNoReplace(temporary, path, reason))
                    return String();
                removeWritten(temporary, fd);
                if (error != ENOENT)
                    return "Can't replace file '" + path + "': " + systemError(error);
                return reason == "'" + path + "' is taken" ? changed : "Can't replace file '" + path + "': " + reason;
            }
            struct stat looked;
            if (fstat(held, &looked) != 0 || !unwritableFile(looked).empty())
            {
                close(held);
                removeWritten(temporary, fd);
                return changed;
            }
            if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
            {
                int error = errno;
                if (error == EINVAL || error == ENOSYS)
                {
                    // A file system that can't exchange two names (a network one, often): the plain
                    // rename is all there is, and what it replaces can't be put back. So the name must
                    // still hold the very file looked at, which the save holds, so that its number
                    // can't have gone to a file made since. A file put at the name in the short gap
                    // between this look and the rename is still replaced: such a file system gives no
                    // way to close it.
                    struct stat there;
                    if (lstat(path.c_str(), &there) != 0 || !sameFile(there, looked))
                    {
                        close(held);
                        removeWritten(temporary, fd);
                        return changed;
                    }
                    if (std::rename(temporary.c_str(), path.c_str()) == 0)
                    {
                        close(held);
                        return String();
                    }
                    error = errno;
                }
                close(held);
                removeWritten(temporary, fd);
                return "Can't replace file '" + path + "': " + systemError(error);
            }
            struct stat swapped;
            const Bool same = lstat(temporary.c_str(), &swapped) == 0 && sameFile(swapped, looked);
            close(held);
            if (same)
            {
                unlink(temporary.c_str());
                return String();
            }
            // Something else stood at the name by the time of the exchange: it goes back.
            if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0)
            {
                removeWritten(temporary, fd);
                return changed;
            }
            const int error = errno;
            // It stays at the temporary's name, where no later save may take it for a left-over.
            leaveAlone(temporary, "a file that took the name '" + path + "' while it was saved");
            return changed + ", and stays as '" + temporary + "' (" + systemError(error) + ")";
        }
    }

    String replaceFile(const String& path, const String& bytes, String* unsynced)
    {
        const String stop = whatStopsSaving(path);
        if (!stop.empty())
            return "Can't replace file '" + path + "': " + stop;
        const String temporary = path + ".tmp";
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        int fd = open(temporary.c_str(), flags, 0600);
        if (fd < 0 && errno == EEXIST)
        {
            // Left over from a crash: only the game's own file goes, as the look at any file tells.
            const String left = unwritableFileAt(temporary);
            if (!left.empty())
                return "Can't create file '" + temporary + "': it is " + left + ", which is left as it is";
            if (unlink(temporary.c_str()) == 0)
                fd = open(temporary.c_str(), flags, 0600);
        }
        if (fd < 0)
            return "Can't create file '" + temporary + "': " + systemError(errno);

        int error = 0;
        for (size_t done = 0; done < bytes.size() && !error;)
        {
            const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno != EINTR)
                error = errno;
            else if (written > 0)
                done += static_cast<size_t>(written);
        }
        if (!error && fsync(fd) != 0)
            error = errno;
        if (error)
        {
            removeWritten(temporary, fd);
            close(fd);
            return "Can't write file '" + temporary + "': " + systemError(error);
        }
        // The written file stays open until it is in place: it is told from any other by it.
        const String refused = putInPlace(temporary, fd, path);
        close(fd);
        if (!refused.empty())
            return refused;
        // The rename itself lasts only once the folder that holds the name is on disk. The file is
        // in place all the same, so a folder that can't be synced is no failure to write it.
        const String folder = folderOf(path);
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        error = dir < 0 ? errno : (fsync(dir) != 0 ? errno : 0);
        if (dir >= 0)
            close(dir);
        if (error && unsynced)
            *unsynced = "'" + path + "' is saved, but the folder '" + folder + "' can't be synced (" + systemError(error) +
                        "): a crash soon after may lose the change";
        return String();
    }

    String previousLogPath(const String& path)
    {
        const String suffix = ".log";
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return path.substr(0, path.size() - suffix.size()) + ".old.log";
        return path + ".old";
    }

    String startLogFile(const String& path, String& refused)
    {
        refused.clear();
        String note;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0)
        {
            if (S_ISLNK(info.st_mode))
            {
                // Whatever it points at is not ours to write.
                if (unlink(path.c_str()) == 0)
                    note = "A link at '" + path + "' was removed: the log is a file of its own";
            }
            else if (S_ISREG(info.st_mode))
            {
                // The player's word that the file stays as it is, root's too: no log this session.
                const String what = unwritableFileAt(path);
                if (!what.empty())
                {
                    refused = "is " + what;
                    return note;
                }
                // The older log goes only when it is the player's own writable file, and the last
                // one then takes a name where nothing stands: whatever came meanwhile stays.
                const String previous = previousLogPath(path);
                const String standing = unwritableFileAt(previous);
                String why;
                if (!standing.empty())
                    note = "The last log can't be kept as '" + previous + "': it is " + standing +
                           ", which is left as it is";
                else if (!removeUserFile(previous, why) || !renameNoReplace(path, previous, why))
                    note = "The last log can't be kept as '" + previous + "': " + why;
            }
        }
        // Made here, never through a link; the log then opens this very file. Why it could not be
        // made (no space, no free inode, no right to the folder) is the reason the log is not
        // written: the open below then only finds nothing there.
        int create_error = 0;
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0)
            {
                close(fd);
                create_error = 0;
                break;
            }
            create_error = errno == EEXIST ? 0 : errno;
            if (errno != EEXIST || lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) ||
                unlink(path.c_str()) != 0)
                break;
        }
        // The log is then opened by name and written as a stream: only a regular file may lie there.
        // A pipe would hold the start up for ever in its open, waiting for a reader.
        const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
        {
            const int error = errno;
            if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
                refused = "is " + fileKindName(info.st_mode) + ", not a file";
            else
                refused = "can't be written: " + systemError(error == ENOENT && create_error != 0 ? create_error : error);
            return note;
        }
        // The very file opened is held to the look's rule: one put at the name since is left as it is.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            refused = "is " + fileKindName(info.st_mode) + ", not a file";
        else if (const String what = unwritableFile(info); !what.empty())
            refused = "is " + what;
        else if (info.st_size != 0 && ftruncate(fd, 0) != 0)
            refused = "can't be written: " + systemError(errno);
        close(fd);
        return note;
    }

    void ignoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

    void catchStopSignals()
    {
        if (g_catching)
            return;
        g_stop_signal = 0;
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = &noteStopSignal;
        sigemptyset(&action.sa_mask);
        // Every further signal is noted too: a second one while the shutdown runs must not end the
        // game half way, before the settings and the log are written. The start, which the signal
        // does not cut short, goes on as if none had come: calls it interrupts are taken up again.
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < 3; ++i)
            sigaction(kStopSignals[i], &action, &g_previous_actions[i]);
        g_catching = true;
    }

    void releaseStopSignals()
    {
        if (!g_catching)
            return;
        for (int i = 0; i < 3; ++i)
            sigaction(kStopSignals[i], &g_previous_actions[i], nullptr);
        g_catching = false;
    }

    Int stopSignal() { return g_stop_signal; }
}
