/*
 * Sets up a windowless engine root over a fresh temporary folder, in the order the engine's
 * singletons need. A log manager comes first, with this fixture listening so that linesWith can
 * search every message; then come the root, the file manager, the XML manager, and the "GameData"
 * group that writeData and addLocations fill. TearDown destroys them in reverse and deletes the
 * folder.
 */
#include "ConfigFixture.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <cstdlib>
#include <fstream>

namespace vrx::test
{
    void ConfigFixture::SetUp()
    {
        char pattern[] = "/tmp/vrx_config_XXXXXX";
        // mkdtemp fills in the XXXXXX in place and makes the folder; if it fails the test stops
        // before m_dir is set, so TearDown removes nothing.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_dir = pattern;
        // A log of our own first, so that the root writes into it and not to the console.
        m_logs.reset(new Ogre::LogManager());
        m_logs->createLog(m_dir + "/test.log", true, false, false)->addListener(this);
        m_root.reset(new Ogre::Root("", "", m_dir + "/test.log"));
        m_files.reset(new cFileManager());
        m_xml.reset(new cXmlManager());
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup("GameData");
    }

    void ConfigFixture::TearDown()
    {
        // Reverse order of creation, with the log manager last, so the root still has its log
        // while it shuts down.
        m_xml.reset();
        m_files.reset();
        m_root.reset();
        m_logs.reset();
        if (!m_dir.empty() && std::system(("rm -rf '" + m_dir + "'").c_str()) != 0)
            ADD_FAILURE() << "could not remove " << m_dir;
    }

    std::string ConfigFixture::writeData(const std::string& relative, const std::string& bytes)
    {
        const std::string path = m_dir + "/" + relative;
        // The folder is everything before the last slash: "a/b.xml" gives m_dir + "/a".
        m_files->createDirectories(path.substr(0, path.rfind('/')));
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    void ConfigFixture::addLocations(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
        {
            m_files->createDirectories(m_dir + "/" + folder);
            // The final true adds the folder recursively, so files in its subfolders are found by
            // name too.
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_dir + "/" + folder, "FileSystem", "GameData",
                                                                           true);
        }
    }

    std::vector<std::string> ConfigFixture::linesWith(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
        {
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
}
