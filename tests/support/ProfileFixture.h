// Profiles in a temporary per-user folder: the configuration fixture, constants naming the
// profiles folder "Profiles", a sound manager whose volumes the profiles keep, and helpers to read,
// write and list the files of the profiles folder.
#pragma once

#include "ConfigFixture.h"
#include "TestApplication.h"
#include "vrxConstants.h"
#include "vrxProfile.h"
#include "vrxSoundManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vrx::test
{
    // The names of a profile's list, in its order.
    inline std::vector<std::string> names(const cProfile& profile)
    {
        cProfile::NAME_LIST list;
        profile.getNames(list);
        std::vector<std::string> out;
        for (const UTFString& name : list)
            out.push_back(name.asUTF8());
        return out;
    }

    // The stamp a save wrote into a list or property file; 0 for none.
    inline unsigned long long stampIn(const std::string& text)
    {
        const std::string key = "Saved=\"";
        const size_t at = text.find(key);
        return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + key.size(), nullptr, 10);
    }

    // A list or property file's text without its stamp, as it was written before the stamps.
    inline std::string withoutStamp(const std::string& text)
    {
        const std::string key = " Saved=\"";
        const size_t at = text.find(key);
        if (at == std::string::npos)
            return text;
        return text.substr(0, at) + text.substr(text.find('"', at + key.size()) + 1);
    }

    class ProfileFixture : public ConfigFixture
    {
    protected:
        void SetUp() override
        {
            ConfigFixture::SetUp();
            m_user.reset(new TemporaryUserFolder());
            writeData("data/common/constants.xml", "<constants><game profiles='Profiles'/></constants>");
            addLocations({"data"});
            m_constants.reset(new cConstants());
            m_constants->load("common/constants.xml");
            m_sound.reset(new cSoundManager());
        }

        void TearDown() override
        {
            delete cProfile::getSingletonPtr();
            m_sound.reset();
            m_constants.reset();
            m_user.reset();
            ConfigFixture::TearDown();
        }

        // Replaces the current profile object by one for name, as the profile dialogs do.
        cProfile& switchTo(const UTFString& name)
        {
            delete cProfile::getSingletonPtr();
            return *new cProfile(name);
        }

        // No profile object and an empty profiles folder, with no sub-folder either.
        void startOver()
        {
            delete cProfile::getSingletonPtr();
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(dir(), error))
                std::filesystem::remove_all(entry.path(), error);
        }

        std::string dir() const { return cProfile::getProfilesDir(); }

        std::string read(const std::string& name) const
        {
            std::ifstream in(dir() + name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        void write(const std::string& name, const std::string& bytes)
        {
            m_files->createDirectories(dir());
            std::ofstream(dir() + name, std::ios::binary) << bytes;
        }

        bool exists(const std::string& name) const { return std::ifstream(dir() + name).good(); }

        void remove(const std::string& name) const { std::remove((dir() + name).c_str()); }

        // The plain files of the profiles folder, sorted.
        std::vector<std::string> files() const
        {
            std::vector<std::string> names;
            if (DIR* folder = opendir(dir().c_str()))
            {
                while (dirent* entry = readdir(folder))
                {
                    if (entry->d_type == DT_REG)
                        names.push_back(entry->d_name);
                }
                closedir(folder);
            }
            std::sort(names.begin(), names.end());
            return names;
        }

        std::unique_ptr<TemporaryUserFolder> m_user;
        std::unique_ptr<cConstants> m_constants;
        std::unique_ptr<cSoundManager> m_sound;
    };
}
