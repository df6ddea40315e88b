// A rendering root without a window, a temporary data folder of XML files in the group "GameData",
// and the log lines said while a test runs: enough to load documents and configuration stores.
#pragma once

#include "vrxFileManager.h"
#include "vrxXmlManager.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class ConfigFixture : public ::testing::Test, public Ogre::LogListener
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        // Writes a file below the temporary folder (folders made as needed); returns its full path.
        std::string writeData(const std::string& relative, const std::string& bytes);
        // Adds folders below the temporary folder to "GameData" in lookup order: the first holding
        // a name wins, as the engine arranges for its per-user folder.
        void addLocations(const std::vector<std::string>& folders);
        // The log lines said so far that contain text.
        std::vector<std::string> linesWith(const std::string& text) const;

        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                           bool&) override
        {
            m_lines.push_back(message);
        }

        std::string m_dir;
        std::unique_ptr<Ogre::LogManager> m_logs;
        std::unique_ptr<Ogre::Root> m_root;
        std::unique_ptr<cFileManager> m_files;
        std::unique_ptr<cXmlManager> m_xml;
        std::vector<std::string> m_lines;
    };
}
