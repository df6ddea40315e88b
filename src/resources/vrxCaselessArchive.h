// Folders and packs whose file names are found whatever their case, as the game's data spells one
// folder several ways. Each wraps the rendering library's own folder or zip archive, whose names
// are matched exactly on this platform. The per-user folder is listed by a walk of our own that
// never follows a link: a link to "." or to a large system folder there would make the listing go
// round for ever, or for minutes, before the window opens.
#pragma once

#include "vrxTypes.h"

#include <OgreArchive.h>
#include <OgreArchiveFactory.h>

#include <map>
#include <memory>
#include <set>

namespace vrx
{
    // How deep below the per-user folder its walk goes.
    const UInt kMostFolderDepth = 16;

    class cCaselessArchive : public Ogre::Archive
    {
    public:
        // linkFree: the per-user folder, listed by walkFolder, not by the rendering library, and read
        // only where a file there is the player's own that he can read.
        cCaselessArchive(const String& name, const String& type, Ogre::ArchiveFactory& inner, Bool readOnly,
                         Bool linkFree = false);
        ~cCaselessArchive() override;

        bool isCaseSensitive() const override { return false; }
        bool isReadOnly() const override { return m_inner->isReadOnly(); }
        void load() override;
        void unload() override;
        Ogre::DataStreamPtr open(const String& filename, bool readOnly = true) const override;
        Ogre::DataStreamPtr create(const String& filename) override;
        void remove(const String& filename) override;
        StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
        Ogre::FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
        StringVectorPtr find(const String& pattern, bool recursive = true, bool dirs = false) const override;
        Ogre::FileInfoListPtr findFileInfo(const String& pattern, bool recursive = true, bool dirs = false) const override;
        bool exists(const String& filename) const override;
        time_t getModifiedTime(const String& filename) const override;

    private:
        // The name as the archive spells it, or the name itself when it holds no such file.
        String spelling(const String& filename) const;
        // The infos as this archive's own; of files, the regular ones only.
        Ogre::FileInfoListPtr ownInfos(Ogre::FileInfoListPtr infos, bool dirs) const;
        // Whether the name may be read: only a regular file is, and in the per-user folder only one
        // of the player's that he can read, never a link, and no longer than its loader takes.
        // Anything else at a file's name (a pack's folder; in a folder, a folder, pipe, socket or
        // device, which is logged, as is a file too large) is passed over, so that the file of
        // that name in a place of lower precedence is found.
        Bool readable(const String& name) const;
        StringVectorPtr readableOnly(StringVectorPtr names) const;
        // The path of a name of the per-user folder.
        String userPath(const String& name) const;
        // Tells the log, once for each path, what stands at a per-user name that can't be read, or
        // that it is too large.
        void nameUnreadable(const String& path, const String& what) const;
        // The per-user file's bytes as read by the one per-user reader; a file grown past what its
        // loader takes since the look is refused as one that can't be read.
        Ogre::DataStreamPtr openUserFile(const String& name) const;
        // The inner archive's names and infos, or those of walkFolder.
        StringVectorPtr innerFind(const String& pattern, bool recursive, bool dirs) const;
        Ogre::FileInfoListPtr innerFindInfo(const String& pattern, bool recursive, bool dirs) const;
        // The folder's files (dirs false) or folders (dirs true) whose names match the pattern's last
        // part, below the folder the pattern names, as the rendering library's folders list them
        // (hidden names left out), but with no link taken: a link is neither listed nor entered.
        // Folders deeper than kMostFolderDepth are not entered.
        void walkFolder(const String& directory, const String& mask, bool recursive, bool dirs, StringVector* names,
                        Ogre::FileInfoList* infos, UInt depth) const;

        Ogre::ArchiveFactory& m_factory;
        Ogre::Archive* m_inner;
        std::map<String, String> m_spellings;
        // The pack's folders, in lower case.
        std::set<String> m_folders;
        Bool m_link_free;
        // The folders too deep to walk that the log has named.
        mutable std::set<String> m_too_deep;
        // The per-user files that can't be read that the log has named.
        mutable std::set<String> m_unreadable_named;
    };


    class cCaselessArchiveFactory : public Ogre::ArchiveFactory
    {
    public:
        cCaselessArchiveFactory(const String& type, std::unique_ptr<Ogre::ArchiveFactory> inner, Bool linkFree = false);

        const String& getType() const override { return m_type; }
        using Ogre::ArchiveFactory::createInstance;
        Ogre::Archive* createInstance(const String& name, bool readOnly) override;
        void destroyInstance(Ogre::Archive* archive) override { delete archive; }

    private:
        String m_type;
        std::unique_ptr<Ogre::ArchiveFactory> m_inner;
        Bool m_link_free;
    };

    // Registers the archive types "CaselessFileSystem", "CaselessZip" and "CaselessUserFolder" (a
    // folder listed without following links) with the current root (the library keeps its own
    // "FileSystem" and "Zip"). The factories live as long as the process,
    // since the root destroys its archives through them after every engine service has gone.
    void installCaselessArchives();

    // The caseless type that stands for the rendering library's type "FileSystem" or "Zip", or for
    // "UserFolder" (the per-user folder); any other type is returned unchanged.
    String caselessArchiveType(const String& type);
}
