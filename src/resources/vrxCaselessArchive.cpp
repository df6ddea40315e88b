#include "vrxCaselessArchive.h"
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxUserFiles.h"
#include "vrxXml.h"

#include <OggSoundManager.h>
#include <pyro/PyroEffectDesc.h>

#include <OgreArchiveManager.h>
#include <OgreFileSystem.h>
#include <OgreZip.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace vrx
{
    namespace
    {
        String lowered(const String& text)
        {
            String result = text;
            Ogre::StringUtil::toLowerCase(result);
            return result;
        }

        // The most bytes of a per-user file that are read: the reader's own bound, or that of the
        // loader the file's ending calls for where it is smaller. A longer file would be read whole
        // into memory only for its loader to refuse it.
        size_t mostBytesOf(const String& name)
        {
            const struct
            {
                const char* ending;
                size_t most;
            } loaders[] = {
                {".xml", cXml::kMaxFileBytes},
                {".ogg", oggsound::kMaxSoundFileBytes},
                {".wav", oggsound::kMaxSoundFileBytes},
                {".pyro", PyroParticles::Limits::MAX_FILE_BYTES},
            };
            const String lower = lowered(name);
            for (const auto& loader : loaders)
                if (Ogre::StringUtil::endsWith(lower, loader.ending, false))
                    return std::min(kMostUserFileBytes, loader.most);
            return kMostUserFileBytes;
        }

        String tooLarge(size_t size, size_t most)
        {
            return "too large (" + std::to_string(size) + " bytes; at most " + std::to_string(most) + " are read)";
        }
    }

    cCaselessArchive::cCaselessArchive(const String& name, const String& type, Ogre::ArchiveFactory& inner, Bool readOnly,
                                       Bool linkFree)
        : Ogre::Archive(name, type), m_factory(inner), m_inner(inner.createInstance(name, readOnly)), m_link_free(linkFree)
    {
    }

    cCaselessArchive::~cCaselessArchive() { m_factory.destroyInstance(m_inner); }

    void cCaselessArchive::load()
    {
        m_inner->load();
        m_spellings.clear();
        m_folders.clear();
        const Bool pack = m_inner->getType() != "FileSystem";
        for (bool dirs : {false, true})
        {
            StringVectorPtr names = innerFind("*", true, dirs);
            for (const String& name : *names)
            {
                m_spellings.emplace(lowered(name), name);
                if (dirs && pack)
                    m_folders.insert(lowered(name));
            }
        }
    }

    void cCaselessArchive::unload()
    {
        m_inner->unload();
        m_spellings.clear();
        m_folders.clear();
    }

    String cCaselessArchive::spelling(const String& filename) const
    {
        auto found = m_spellings.find(lowered(filename));
        return found == m_spellings.end() ? filename : found->second;
    }

    Bool cCaselessArchive::readable(const String& name) const
    {
        // Only a regular file is opened: a folder read as a file gives a stream that never ends, and
        // a pipe holds the reading up for ever. A pack holds files and folders only, fixed when it
        // was loaded; a folder's names lead to the file system, which may hold anything at any time.
        if (m_inner->getType() != "FileSystem")
            return m_folders.count(lowered(name)) == 0;
        if (!m_link_free)
            return isReadableOrAbsent(getName() + "/" + name);
        // The per-user folder is the player's: a file there that can't be read (no permission,
        // another user's) or that is longer than its loader takes gives way to the game's own,
        // where there is one, and stays as it is. The size is the look's, so that such a file is
        // neither indexed nor opened.
        const String path = userPath(name);
        size_t size = 0;
        const String what = unreadableFileAt(path, size);
        if (!what.empty())
        {
            nameUnreadable(path, what);
            return false;
        }
        const size_t most = mostBytesOf(name);
        if (size <= most)
            return true;
        nameUnreadable(path, tooLarge(size, most));
        return false;
    }

    String cCaselessArchive::userPath(const String& name) const
    {
        const String& folder = getName();
        return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
    }

    void cCaselessArchive::nameUnreadable(const String& path, const String& what) const
    {
        if (m_unreadable_named.insert(path).second)
            logMessage("Error: '" + path + "' is " + what + ": it is left as it is, and the game reads its own copy, if any");
    }

    StringVectorPtr cCaselessArchive::readableOnly(StringVectorPtr names) const
    {
        names->erase(std::remove_if(names->begin(), names->end(), [this](const String& name) { return !readable(name); }),
                     names->end());
        return names;
    }

    Ogre::DataStreamPtr cCaselessArchive::open(const String& filename, bool readOnly) const
    {
        const String name = spelling(filename);
        if (m_link_free)
            return openUserFile(name);
        if (!readable(name))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + name + "' is not a regular file",
                        "cCaselessArchive::open");
        return m_inner->open(name, readOnly);
    }

    Ogre::DataStreamPtr cCaselessArchive::openUserFile(const String& name) const
    {
        // The file is read whole here and its bytes are what the game gets: opened again by name,
        // it could by then be a pipe that holds the start up, or a link to a file not the player's.
        // No more is read than its loader takes, however long it has grown since the look.
        const String path = userPath(name);
        const size_t most = mostBytesOf(name);
        const sUserFile file = readUserFile(path, most);
        if (file.state == UF_ABSENT)
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot open file: " + name, "cCaselessArchive::open");
        if (file.state != UF_READ)
        {
            nameUnreadable(path, file.what);
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + name + "' is not a regular file",
                        "cCaselessArchive::open");
        }
        if (file.bytes.size() > most)
        {
            nameUnreadable(path, tooLarge(file.size, most));
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + name + "' is too large", "cCaselessArchive::open");
        }
        Ogre::MemoryDataStreamPtr stream(new Ogre::MemoryDataStream(name, file.bytes.size(), true, true));
        std::copy(file.bytes.begin(), file.bytes.end(), stream->getPtr());
        return stream;
    }

    Ogre::DataStreamPtr cCaselessArchive::create(const String& filename)
    {
        const String name = spelling(filename);
        Ogre::DataStreamPtr stream = m_inner->create(name);
        m_spellings.emplace(lowered(name), name);
        return stream;
    }

    void cCaselessArchive::remove(const String& filename)
    {
        const String name = spelling(filename);
        m_inner->remove(name);
        m_spellings.erase(lowered(name));
    }

    StringVectorPtr cCaselessArchive::list(bool recursive, bool dirs) const
    {
        StringVectorPtr names = innerFind("*", recursive, dirs);
        return dirs ? names : readableOnly(names);
    }

    Ogre::FileInfoListPtr cCaselessArchive::listFileInfo(bool recursive, bool dirs) const
    {
        return ownInfos(innerFindInfo("*", recursive, dirs), dirs);
    }

    StringVectorPtr cCaselessArchive::find(const String& pattern, bool recursive, bool dirs) const
    {
        StringVectorPtr names = innerFind(pattern, recursive, dirs);
        return dirs ? names : readableOnly(names);
    }

    Ogre::FileInfoListPtr cCaselessArchive::findFileInfo(const String& pattern, bool recursive, bool dirs) const
    {
        return ownInfos(innerFindInfo(pattern, recursive, dirs), dirs);
    }

    namespace
    {
        // "Units/*.xml" -> "Units/" and "*.xml".
        void splitPattern(const String& pattern, String& directory, String& mask)
        {
            const size_t slash = pattern.find_last_of("/\\");
            directory = slash == String::npos ? String() : pattern.substr(0, slash + 1);
            mask = slash == String::npos ? pattern : pattern.substr(slash + 1);
        }
    }

    StringVectorPtr cCaselessArchive::innerFind(const String& pattern, bool recursive, bool dirs) const
    {
        if (!m_link_free)
            return m_inner->find(pattern, recursive, dirs);
        StringVectorPtr names(new StringVector());
        String directory, mask;
        splitPattern(pattern, directory, mask);
        walkFolder(directory, mask, recursive, dirs, names.get(), nullptr, 0);
        return names;
    }

    Ogre::FileInfoListPtr cCaselessArchive::innerFindInfo(const String& pattern, bool recursive, bool dirs) const
    {
        if (!m_link_free)
            return m_inner->findFileInfo(pattern, recursive, dirs);
        Ogre::FileInfoListPtr infos(new Ogre::FileInfoList());
        String directory, mask;
        splitPattern(pattern, directory, mask);
        walkFolder(directory, mask, recursive, dirs, nullptr, infos.get(), 0);
        return infos;
    }

    void cCaselessArchive::walkFolder(const String& directory, const String& mask, bool recursive, bool dirs,
                                      StringVector* names, Ogre::FileInfoList* infos, UInt depth) const
    {
        const String path = getName() + "/" + directory;
        // Opened without following a link, so that the folder read is the one whose entry was looked at.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        DIR* folder = fdopendir(fd);
        if (!folder)
        {
            close(fd);
            return;
        }
        StringVector below;
        while (const dirent* entry = readdir(folder))
        {
            const String name = entry->d_name;
            // Hidden names (and "." and "..") are passed over, as the rendering library's folders do.
            if (name.empty() || name[0] == '.')
                continue;
            struct stat info;
            if (fstatat(dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode))
                continue;
            const bool isFolder = S_ISDIR(info.st_mode);
            if (isFolder)
                below.push_back(name);
            if (isFolder != dirs || fnmatch(mask.c_str(), name.c_str(), 0) != 0)
                continue;
            if (names)
                names->push_back(directory + name);
            if (infos)
            {
                Ogre::FileInfo file;
                file.archive = this;
                file.filename = directory + name;
                file.path = directory;
                file.basename = name;
                file.compressedSize = file.uncompressedSize = static_cast<size_t>(info.st_size);
                infos->push_back(file);
            }
        }
        closedir(folder);
        if (!recursive)
            return;
        std::sort(below.begin(), below.end());
        for (const String& name : below)
        {
            if (depth + 1 >= kMostFolderDepth)
            {
                if (m_too_deep.insert(path + name).second)
                    logError("Error: '" + path + name + "' lies more than " + std::to_string(kMostFolderDepth) +
                             " folders deep: what it holds is not looked at");
                continue;
            }
            walkFolder(directory + name + "/", mask, recursive, dirs, names, infos, depth + 1);
        }
    }

    bool cCaselessArchive::exists(const String& filename) const
    {
        const String name = spelling(filename);
        return m_inner->exists(name) && readable(name);
    }

    time_t cCaselessArchive::getModifiedTime(const String& filename) const
    {
        return m_inner->getModifiedTime(spelling(filename));
    }

    // Callers compare an entry's archive with the one they asked.
    Ogre::FileInfoListPtr cCaselessArchive::ownInfos(Ogre::FileInfoListPtr infos, bool dirs) const
    {
        for (Ogre::FileInfo& info : *infos)
            info.archive = this;
        if (dirs)
            return infos;
        infos->erase(std::remove_if(infos->begin(), infos->end(),
                                    [this](const Ogre::FileInfo& info) { return !readable(info.filename); }),
                     infos->end());
        return infos;
    }

    cCaselessArchiveFactory::cCaselessArchiveFactory(const String& type, std::unique_ptr<Ogre::ArchiveFactory> inner,
                                                     Bool linkFree)
        : m_type(type), m_inner(std::move(inner)), m_link_free(linkFree)
    {
    }

    Ogre::Archive* cCaselessArchiveFactory::createInstance(const String& name, bool readOnly)
    {
        return new cCaselessArchive(name, m_type, *m_inner, readOnly, m_link_free);
    }

    void installCaselessArchives()
    {
        static cCaselessArchiveFactory folders("CaselessFileSystem", std::make_unique<Ogre::FileSystemArchiveFactory>());
        static cCaselessArchiveFactory packs("CaselessZip", std::make_unique<Ogre::ZipArchiveFactory>());
        static cCaselessArchiveFactory user("CaselessUserFolder", std::make_unique<Ogre::FileSystemArchiveFactory>(), true);
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&folders);
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&packs);
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&user);
    }

    String caselessArchiveType(const String& type)
    {
        if (type == "FileSystem" || type == "Zip" || type == "UserFolder")
            return "Caseless" + type;
        return type;
    }
}
