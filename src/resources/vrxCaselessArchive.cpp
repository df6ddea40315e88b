#include "vrxCaselessArchive.h"
#include "vrxFileManager.h"

#include <OgreArchiveManager.h>
#include <OgreFileSystem.h>
#include <OgreZip.h>

#include <algorithm>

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
    }

    cCaselessArchive::cCaselessArchive(const String& name, const String& type, Ogre::ArchiveFactory& inner, Bool readOnly)
        : Ogre::Archive(name, type), m_factory(inner), m_inner(inner.createInstance(name, readOnly))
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
            StringVectorPtr names = m_inner->list(true, dirs);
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
        return isReadableOrAbsent(getName() + "/" + name);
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
        if (!readable(name))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + name + "' is not a regular file",
                        "cCaselessArchive::open");
        return m_inner->open(name, readOnly);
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
        StringVectorPtr names = m_inner->list(recursive, dirs);
        return dirs ? names : readableOnly(names);
    }

    Ogre::FileInfoListPtr cCaselessArchive::listFileInfo(bool recursive, bool dirs) const
    {
        return ownInfos(m_inner->listFileInfo(recursive, dirs), dirs);
    }

    StringVectorPtr cCaselessArchive::find(const String& pattern, bool recursive, bool dirs) const
    {
        StringVectorPtr names = m_inner->find(pattern, recursive, dirs);
        return dirs ? names : readableOnly(names);
    }

    Ogre::FileInfoListPtr cCaselessArchive::findFileInfo(const String& pattern, bool recursive, bool dirs) const
    {
        return ownInfos(m_inner->findFileInfo(pattern, recursive, dirs), dirs);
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

    cCaselessArchiveFactory::cCaselessArchiveFactory(const String& type, std::unique_ptr<Ogre::ArchiveFactory> inner)
        : m_type(type), m_inner(std::move(inner))
    {
    }

    Ogre::Archive* cCaselessArchiveFactory::createInstance(const String& name, bool readOnly)
    {
        return new cCaselessArchive(name, m_type, *m_inner, readOnly);
    }

    void installCaselessArchives()
    {
        static cCaselessArchiveFactory folders("CaselessFileSystem", std::make_unique<Ogre::FileSystemArchiveFactory>());
        static cCaselessArchiveFactory packs("CaselessZip", std::make_unique<Ogre::ZipArchiveFactory>());
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&folders);
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&packs);
    }

    String caselessArchiveType(const String& type)
    {
        if (type == "FileSystem" || type == "Zip")
            return "Caseless" + type;
        return type;
    }
}
