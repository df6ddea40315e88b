/*
 * Gives the file manager its work through the rendering library's file-system archives. Each call
 * splits its path into folder and name, opens a short-lived archive on the folder, does one
 * operation through it, and lets the archive go when the call returns. Backslashes in a path are
 * read as slashes, and a path with no folder works in the current directory. Folders are made, and
 * files moved, through system calls instead of an archive. Before a file is read or tested,
 * anything at the path that is not a regular file is refused and logged.
 */
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxPlatform.h"
#include "vrxUserFiles.h"

#include <OgreFileSystem.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace vrx
{
    namespace
    {
        // Backslashes become slashes; the folder part keeps its final slash.
        void splitPath(const String& path, String& folder, String& name)
        {
            String normal = path;
            std::replace(normal.begin(), normal.end(), '\\', '/');
            // Example: 'saves\p\1.xml' gives the folder 'saves/p/' and the name '1.xml'. A path
            // that ends in a slash gives an empty name.
            const size_t slash = normal.rfind('/');
            if (slash == String::npos)
            {
                folder.clear();
                name = normal;
            }
            else
            {
                folder = normal.substr(0, slash + 1);
                name = normal.substr(slash + 1);
            }
        }

        // A file-system archive of the rendering library on one folder, for one operation.
        class cFolder
        {
        public:
            // An empty folder becomes '.', so a bare file name is looked up in the current
            // directory.
            cFolder(const String& folder, bool readOnly)
                : m_archive(factory().createInstance(folder.empty() ? String(".") : folder, readOnly))
            {
            }
            // The same factory that made the archive destroys it, so each archive lasts only as
            // long as the call that made it.
            ~cFolder() { factory().destroyInstance(m_archive); }
            Ogre::Archive* operator->() const { return m_archive; }

        private:
            // One factory, made on first use, serves every cFolder.
            static Ogre::FileSystemArchiveFactory& factory()
            {
                static Ogre::FileSystemArchiveFactory instance;
                return instance;
            }
            Ogre::Archive* m_archive;
        };
    }

    Bool isReadableOrAbsent(const String& path)
    {
        const String kind = notRegularFile(path);
        // An empty answer covers both a regular file and nothing at the path. Any other answer
        // names what lies there, for the log.
        if (kind.empty())
            return true;
        logMessage("Error: '" + path + "' is not a regular file but " + kind + ": it is left alone");
        return false;
    }

    void cFileManager::setDirs(const String& root, const String& work)
    {
        m_root_dir = root;
        m_work_dir = work;
    }

    StringVectorPtr cFileManager::findFiles(const String& folder, Bool recursive)
    {
        cFolder archive(folder, true);
        // The last argument, false, leaves folders out. The names come back relative to folder, so
        // each one is joined to folder and normalised.
        StringVectorPtr found = archive->find("*.*", recursive, false);
        StringVectorPtr result(new StringVector());
        for (const String& name : *found)
            result->push_back(Ogre::StringUtil::normalizeFilePath(folder + "/" + name, false));
        return result;
    }

    Ogre::DataStreamPtr cFileManager::openFile(const String& path)
    {
        // This throws ERR_FILE_NOT_FOUND, so a caller that handles a missing file handles this
        // case the same way.
        if (!isReadableOrAbsent(path))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + path + "' is not a regular file",
                        "cFileManager::openFile");
        String folder, name;
        splitPath(path, folder, name);
        cFolder archive(folder, true);
        archive->load();
        return archive->open(name, true);
    }

    // The archive is opened writable here. The second argument is ignored.
    Ogre::DataStreamPtr cFileManager::createFile(const String& path, Bool)
    {
        String folder, name;
        splitPath(path, folder, name);
        cFolder archive(folder, false);
        archive->load();
        return archive->create(name);
    }

    Bool cFileManager::removeFile(const String& path)
    {
        String folder, name;
        splitPath(path, folder, name);
        // Any failure, whether the archive can't be made or the remove fails, gives false instead
        // of an exception.
        try
        {
            cFolder archive(folder, false);
            archive->load();
            archive->remove(name);
        }
        catch (...)
        {
            return false;
        }
        return true;
    }

    Bool cFileManager::fileExists(const String& path)
    {
        String folder, name;
        splitPath(path, folder, name);
        // An empty name, from a path that ends in a slash, counts as no file, as does anything
        // that is not a regular file.
        if (name.empty() || !isReadableOrAbsent(path))
            return false;
        cFolder archive(folder, true);
        return archive->exists(name);
    }

    void cFileManager::createDirectories(const String& path)
    {
        String copy = path;
        // A final slash is added so that the loop also makes the last folder: 'a/b' becomes
        // 'a/b/', which makes 'a' and then 'a/b'.
        if (copy.empty() || copy.back() != '/')
            copy += '/';
        for (size_t slash = copy.find('/'); slash != String::npos; slash = copy.find('/', slash + 1))
        {
            const String folder = copy.substr(0, slash);
            // An absolute path gives an empty first prefix, which is skipped: '/x/y/' makes '/x'
            // and then '/x/y'.
            if (!folder.empty())
                mkdir(folder.c_str(), 0700); // a folder that exists already is fine
        }
    }

    Bool cFileManager::createNewFolder(const String& path)
    {
        // mkdir fails when anything already lies at the path, so true means that this call made
        // the folder.
        return !path.empty() && mkdir(path.c_str(), 0700) == 0;
    }

    Bool cFileManager::moveFile(const String& from, const String& to)
    {
        // A link at the target counts as something there: nothing is moved over it.
        String reason;
        // The reason renameNoReplace gives is dropped; the caller gets only true or false.
        return renameNoReplace(from, to, reason);
    }
}
