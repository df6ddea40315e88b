// Files outside the resource system: what the game writes and reads back in the per-user folder
// (profiles, settings, the level save) and the folders it makes there. Every file comes back as
// the rendering library's data stream, like the resources do.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreDataStream.h>

namespace vrx
{
    // False, logged with the path, when something other than a regular file lies at path (a pipe,
    // a socket, a folder, a device): the game neither reads nor removes it. True otherwise, also
    // when nothing is there.
    Bool isReadableOrAbsent(const String& path);

    class iFileManager : public cSingleton<iFileManager>
    {
    public:
        virtual const String& getWorkDir() const = 0;
        virtual const String& getRootDir() const = 0;
        // Every file (no folders) matching "*.*" below folder, as "folder/name".
        virtual StringVectorPtr findFiles(const String& folder, Bool recursive) = 0;
        // Only a regular file is opened; anything else throws as a missing file does.
        virtual Ogre::DataStreamPtr openFile(const String& path) = 0;
        virtual Ogre::DataStreamPtr createFile(const String& path, Bool unused) = 0;
        virtual Bool removeFile(const String& path) = 0;
        // A regular file is at path (something else there is logged and counts as nothing).
        virtual Bool fileExists(const String& path) = 0;
        virtual void reserved(const String&, Int) {}
        virtual void createDirectories(const String& path) = 0;
        // Makes the one folder at path, private to the user; false when anything lies there
        // already or it cannot be made, so that a folder made here holds nobody else's files.
        virtual Bool createNewFolder(const String& path) = 0;
        // Moves a file within its file system; false, and nothing moved, when something lies at
        // the target already or the move fails.
        virtual Bool moveFile(const String& from, const String& to) = 0;
    };

    class cFileManager : public iFileManager
    {
    public:
        void setDirs(const String& root, const String& work);
        void shutdown() {}

        const String& getWorkDir() const override { return m_work_dir; }
        const String& getRootDir() const override { return m_root_dir; }
        StringVectorPtr findFiles(const String& folder, Bool recursive) override;
        Ogre::DataStreamPtr openFile(const String& path) override;
        Ogre::DataStreamPtr createFile(const String& path, Bool unused) override;
        Bool removeFile(const String& path) override;
        Bool fileExists(const String& path) override;
        // Makes each folder along a slash-separated path; folders are private to the user (0700).
        void createDirectories(const String& path) override;
        Bool createNewFolder(const String& path) override;
        Bool moveFile(const String& from, const String& to) override;

    private:
        String m_root_dir;
        String m_work_dir;
    };
}
