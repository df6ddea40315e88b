#include "vrxUserFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    String fileKindName(unsigned int mode)
    {
        if (S_ISFIFO(mode))
            return "a pipe";
        if (S_ISSOCK(mode))
            return "a socket";
        if (S_ISDIR(mode))
            return "a folder";
        if (S_ISLNK(mode))
            return "a link";
        if (S_ISREG(mode))
            return "a file";
        return "a device";
    }

    namespace
    {
        const UInt kMostKeptNames = 1000;

        String systemError(int error) { return std::strerror(error); }

        // What the session found of one file at a name: it stands for that very file only, so that
        // another file put at the name later is looked at afresh.
        struct sMark
        {
            String what;
            dev_t device;
            ino_t inode;
        };

        // The files this session found unreadable: one whose read failed on an I/O error looks
        // like any other until it is read again. And the files it leaves alone whatever a later read
        // finds (a damaged file that could not be kept apart).
        std::mutex g_marks_lock;
        std::map<String, sMark> g_unreadable;
        std::map<String, sMark> g_left_alone;
        String g_folder_keeps_nothing;
        Bool g_folder_unread = false;

        Bool folderUnread()
        {
            std::lock_guard<std::mutex> hold(g_marks_lock);
            return g_folder_unread;
        }

        void mark(std::map<String, sMark>& marks, const String& path, const String& what, const struct stat& info)
        {
            std::lock_guard<std::mutex> hold(g_marks_lock);
            if (what.empty())
                marks.erase(path);
            else
                marks[path] = sMark{what, info.st_dev, info.st_ino};
        }

        String marked(const std::map<String, sMark>& marks, const String& path, const struct stat& info)
        {
            const auto found = marks.find(path);
            if (found == marks.end() || found->second.device != info.st_dev || found->second.inode != info.st_ino)
                return String();
            return found->second.what;
        }

        // What the session knows of the regular file at path that lstat described.
        String remembered(const String& path, const struct stat& info)
        {
            std::lock_guard<std::mutex> hold(g_marks_lock);
            const String left = marked(g_left_alone, path, info);
            return left.empty() ? marked(g_unreadable, path, info) : left;
        }

        // "a link to 'target'", with what stands at the target when that is not a plain file.
        String describeLink(const String& path)
        {
            char target[4096];
            const ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
            if (length < 0)
                return "a link";
            const String to(target, static_cast<size_t>(length));
            struct stat info;
            if (stat(path.c_str(), &info) != 0)
            {
                if (errno == ELOOP)
                    return "a link to '" + to + "' that goes round in a loop";
                if (errno == ENOENT)
                    return "a link to '" + to + "', where nothing stands";
                return "a link to '" + to + "' (" + systemError(errno) + ")";
            }
            if (S_ISREG(info.st_mode))
                return "a link to '" + to + "'";
            return "a link to '" + to + "', " + fileKindName(info.st_mode);
        }

        // What a look found, when it is not a regular file of this user's; empty for one. Written
        // over by the game, another user's file would become the player's and be lost to its
        // owner, and the other way round when the game runs as another user.
        String notOwnFile(const struct stat& info)
        {
            if (!S_ISREG(info.st_mode))
                return fileKindName(info.st_mode);
            if (info.st_uid != geteuid())
                return "a file of another user";
            return String();
        }

        // What stands at path, from lstat alone: empty for nothing or for a regular file of ours.
        // absent tells the two apart.
        String kindAt(const String& path, Bool& absent, struct stat& info)
        {
            absent = false;
            if (folderUnread())
            {
                absent = true;
                return String();
            }
            if (lstat(path.c_str(), &info) != 0)
            {
                // A file standing where a folder on the way should be leaves no room for the name.
                if (errno == ENOENT || errno == ENOTDIR)
                {
                    absent = true;
                    return String();
                }
                // A folder on the way that may not be entered, a loop of links on the way.
                return "a name that can't be reached (" + systemError(errno) + ")";
            }
            if (S_ISLNK(info.st_mode))
                return describeLink(path);
            return notOwnFile(info);
        }

        // What stands at path now, when a second look finds something other than a regular file of
        // the player's: the reader tells that, and info becomes what that look found.
        void retell(const String& path, String& what, struct stat& info)
        {
            Bool absent = false;
            struct stat now;
            const String kind = kindAt(path, absent, now);
            if (absent || kind.empty())
                return;
            what = kind;
            info = now;
        }

        int openForReading(const String& path)
        {
            for (;;)
            {
                const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (fd >= 0 || errno != EINTR)
                    return fd;
            }
        }
    }

    sUserFile readUserFile(const String& path, size_t mostBytes)
    {
        sUserFile file;
        Bool absent = false;
        struct stat info;
        file.what = kindAt(path, absent, info);
        if (absent)
        {
            mark(g_unreadable, path, String(), info);
            return file;
        }
        file.state = UF_UNREADABLE;
        if (file.what.empty())
        {
            const int fd = openForReading(path);
            struct stat opened;
            if (fd < 0)
            {
                file.what = "a file that can't be read (" + systemError(errno) + ")";
                // A link put at the name since the look is refused by the open: it is told as a link.
                retell(path, file.what, info);
            }
            else if (fstat(fd, &opened) != 0 || opened.st_ino != info.st_ino || opened.st_dev != info.st_dev ||
                     !S_ISREG(opened.st_mode))
            {
                // Something else took the name between the look and the open.
                file.what = "a file that changed while it was opened";
                retell(path, file.what, info);
            }
            else
            {
                // Read to the end, not to the size the folder gives: a file may say less than it
                // holds, and the end is where a read error shows. The room first made holds the
                // size given and the byte that shows the end, so that the bytes of a file that
                // tells its size are held once, never copied as the room grows.
                const size_t wanted = mostBytes + 1;
                const size_t given = static_cast<size_t>(opened.st_size);
                size_t done = 0;
                int error = 0;
                while (done < wanted && !error)
                {
                    if (done == file.bytes.size())
                        file.bytes.resize(std::min(wanted, std::max<size_t>({done * 2, 64u << 10, done ? 0 : given + 1})));
                    const ssize_t got = read(fd, &file.bytes[done], file.bytes.size() - done);
                    if (got < 0 && errno != EINTR)
                        error = errno;
                    else if (got == 0)
                        break;
                    else if (got > 0)
                        done += static_cast<size_t>(got);
                }
                file.size = std::max(static_cast<size_t>(opened.st_size), done);
                file.bytes.resize(done);
                if (error)
                    file.what = "a file that can't be read (" + systemError(error) + ")";
                else
                {
                    file.state = UF_READ;
                    file.modified = static_cast<long long>(opened.st_mtim.tv_sec) * 1000000000LL + opened.st_mtim.tv_nsec;
                }
            }
            if (fd >= 0)
                close(fd);
        }
        if (file.state != UF_READ)
            file.bytes.clear();
        mark(g_unreadable, path, file.what, info);
        return file;
    }

    Bool nothingAt(const String& path)
    {
        Bool absent = false;
        struct stat info;
        kindAt(path, absent, info);
        return absent;
    }

    namespace
    {
        // info: what the look found at path, for callers that ask more of the same file.
        String unreadableFileAt(const String& path, Bool& absent, struct stat& info)
        {
            const String what = kindAt(path, absent, info);
            if (absent || !what.empty())
                return what;
            // Asked, not opened: the one read of the file is readUserFile's.
            if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
                return "a file that can't be read (" + systemError(errno) + ")";
            return remembered(path, info);
        }
    }

    String unreadableFileAt(const String& path)
    {
        Bool absent = false;
        struct stat info;
        return unreadableFileAt(path, absent, info);
    }

    String unreadableFileAt(const String& path, size_t& size)
    {
        Bool absent = false;
        struct stat info;
        const String what = unreadableFileAt(path, absent, info);
        size = what.empty() && !absent ? static_cast<size_t>(info.st_size) : 0;
        return what;
    }

    String unwritableFileAt(const String& path)
    {
        Bool absent = false;
        struct stat info;
        const String what = unreadableFileAt(path, absent, info);
        if (!what.empty() || absent)
            return what;
        return unwritableFile(info);
    }

    String unwritableFile(const struct stat& info)
    {
        const String what = notOwnFile(info);
        if (!what.empty())
            return what;
        // The mode, not the right to write: root may write anything, and a file the player made
        // read-only is his word that it stays as it is.
        if (!(info.st_mode & S_IWUSR))
            return "a read-only file";
        return String();
    }

    String folderOf(const String& path)
    {
        const size_t slash = path.rfind('/');
        return slash == String::npos ? String(".") : (slash == 0 ? String("/") : path.substr(0, slash));
    }

    namespace
    {
        // Why nothing may be made in the folder; empty when it may, or when it is no folder yet (it
        // is made when first written, and the write says what stops it).
        String folderStops(const String& folder)
        {
            struct stat info;
            if (stat(folder.c_str(), &info) != 0)
            {
                if (errno == ENOENT || errno == ENOTDIR)
                    return String();
                return "its folder '" + folder + "' can't be reached (" + systemError(errno) + ")";
            }
            if (!S_ISDIR(info.st_mode))
                return String();
            // The mode, not the right alone: a folder the player made read-only stays so for root.
            if ((info.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
                return "its folder '" + folder + "' is read-only";
            if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
                return "its folder '" + folder + "' can't be written (" + systemError(errno) + ")";
            return String();
        }
    }

    void keepNothingInUserFolder(const String& why)
    {
        std::lock_guard<std::mutex> hold(g_marks_lock);
        g_folder_keeps_nothing = why;
        g_folder_unread = false;
    }

    void readNothingInUserFolder(const String& why)
    {
        std::lock_guard<std::mutex> hold(g_marks_lock);
        g_folder_keeps_nothing = why;
        g_folder_unread = !why.empty();
    }

    String whyUserFolderKeepsNothing()
    {
        std::lock_guard<std::mutex> hold(g_marks_lock);
        return g_folder_keeps_nothing;
    }

    Bool userFolderIsRead() { return !folderUnread(); }

    String whatStopsSaving(const String& path)
    {
        const String whole = whyUserFolderKeepsNothing();
        if (!whole.empty())
            return whole;
        const String folder = folderStops(folderOf(path));
        if (!folder.empty())
            return folder;
        const String what = unwritableFileAt(path);
        if (!what.empty())
            return "it is " + what + ", which is left as it is";
        const String temporary = path + ".tmp";
        const String left = unwritableFileAt(temporary);
        if (!left.empty())
            return "its temporary '" + temporary + "' is " + left + ", which is left as it is";
        return String();
    }

    Bool removeUserFile(const String& path, String& why)
    {
        const String what = unwritableFileAt(path);
        if (!what.empty())
        {
            why = "is not removed: it is " + what + ", which is left as it is";
            return false;
        }
        if (nothingAt(path))
            return true;
        const String whole = whyUserFolderKeepsNothing();
        const String folder = whole.empty() ? folderStops(folderOf(path)) : whole;
        if (!folder.empty())
        {
            why = "is not removed: " + folder;
            return false;
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
        {
            why = "can't be removed: " + systemError(errno);
            return false;
        }
        return true;
    }

    void leaveAlone(const String& path, const String& what)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) == 0)
            mark(g_left_alone, path, what, info);
    }

    Bool renameNoReplace(const String& from, const String& to, String& reason)
    {
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
        {
            reason = "'" + to + "' is taken";
            return false;
        }
        if (errno != EINVAL && errno != ENOSYS)
        {
            reason = systemError(errno);
            return false;
        }
        // A file system that cannot refuse the target itself: a hard link can be made only where
        // nothing stands, and the old name then goes.
        if (link(from.c_str(), to.c_str()) == 0)
        {
            if (unlink(from.c_str()) == 0)
                return true;
            reason = systemError(errno);
            unlink(to.c_str());
            return false;
        }
        if (errno == EEXIST)
        {
            reason = "'" + to + "' is taken";
            return false;
        }
        struct stat info;
        if (lstat(to.c_str(), &info) == 0)
        {
            reason = "'" + to + "' is taken";
            return false;
        }
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        reason = systemError(errno);
        return false;
    }

    String keepApart(const String& path, const std::function<String(UInt)>& nameOf, String& reason)
    {
        reason = whyUserFolderKeepsNothing();
        if (!reason.empty())
            return String();
        for (UInt number = 1; number <= kMostKeptNames; ++number)
        {
            const String kept = nameOf(number);
            String why;
            if (renameNoReplace(path, kept, why))
                return kept;
            struct stat info;
            if (lstat(kept.c_str(), &info) != 0)
            {
                // Not a taken name: the move itself failed.
                reason = why;
                return String();
            }
        }
        reason = "every name up to '" + nameOf(kMostKeptNames) + "' is taken";
        return String();
    }

    String keptCopyName(const String& first, UInt number)
    {
        return number == 1 ? first : first + "-" + std::to_string(number);
    }

    Bool folderNames(const String& folder, StringVector& names, String& why)
    {
        names.clear();
        if (folderUnread())
            return true;
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A folder not made yet holds nothing.
        if (fd < 0 && errno == ENOENT)
            return true;
        if (fd < 0)
        {
            why = systemError(errno);
            return false;
        }
        DIR* listing = fdopendir(fd);
        if (!listing)
        {
            why = systemError(errno);
            close(fd);
            return false;
        }
        int error = 0;
        for (;;)
        {
            // Only errno tells the end of the listing from a read that broke off.
            errno = 0;
            const dirent* entry = readdir(listing);
            if (!entry)
            {
                error = errno;
                break;
            }
            const String name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(listing);
        if (!error)
            return true;
        names.clear();
        why = systemError(error);
        return false;
    }
}
