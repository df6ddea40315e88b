// The game's data loose in a folder of the build folder, with some of its files left out, for a
// test delegate's data folder: a start without a file the game ships. Removed at the end.
#pragma once

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace vrx::test
{
    class LooseData
    {
    public:
        // The files are named as the game asks for them ("GameConfig.xml", "Logo/Logo2.png").
        explicit LooseData(const std::vector<std::string>& without)
            : m_folder("LooseData." + std::to_string(getpid())), m_path(std::string(VRX_TEST_BINARY_DIR) + "/" + m_folder)
        {
            const std::string binary = VRX_TEST_BINARY_DIR;
            std::string line = "rm -rf '" + m_path + "' && cp -r '" + binary + "/data-stage/Data.pack' '" + m_path +
                               "' && cp '" + binary + "/Data/engine.pack' '" + binary + "/Data/Sounds.pack' '" + m_path + "/'";
            for (const std::string& file : without)
                line += " && rm '" + m_path + "/" + file + "'";
            EXPECT_EQ(0, std::system(line.c_str())) << line;
        }
        ~LooseData() { std::system(("rm -rf '" + m_path + "'").c_str()); }

        // Points the delegate at the folder; the sounds still come from their pack.
        void use(TestApplication& app) const
        {
            app.delegate().dataFolder = m_folder;
            app.delegate().packs = {"Sounds.pack"};
        }

    private:
        std::string m_folder;
        std::string m_path;
    };
}
