// A running game with the interface component, whose window tests drive with xdotool: typing,
// keys and clicks arrive through the whole input path, and frames run until their effect shows.
#pragma once

#include "TestApplication.h"
#include "ui/utils/uiComponentUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiListBox.h"
#include "ui/views/uiTextInput.h"
#include "vrxEngine.h"
#include "vrxProfile.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class DialogFixture : public ::testing::Test
    {
    protected:
        // The private display is width × height pixels.
        explicit DialogFixture(int width = 1280, int height = 1024) : m_app(width, height) {}

        void SetUp() override
        {
            beforeStart();
            m_app.delegate().onCreateComponents = [this] {
                m_component.reset(new cComponentUI());
                cEngine::getSingleton().installComponent(m_component.get());
            };
            m_app.start();
            ASSERT_TRUE(m_app.frames(2));
            cEngine::getSingleton().getRenderWindow()->getCustomAttribute("WINDOW", &m_window);
            ASSERT_NE(0ul, m_window);
        }

        void TearDown() override
        {
            // Views first, while the interface that they unbind from is still there.
            cScavenger::freeAll();
            for (cView* view : m_owned)
                delete view;
            cScavenger::freeAll();
            delete cProfile::getSingletonPtr();
            if (m_component)
                cEngine::getSingleton().uninstallComponent(m_component.get());
            m_component.reset();
            m_app.shutdown();
        }

        // Runs before the game starts: the place to lay files into the per-user folder.
        virtual void beforeStart() {}

        // Deleted at the end of the test unless the test deleted it first (then call disown).
        template <class T>
        T* own(T* view)
        {
            m_owned.push_back(view);
            return view;
        }
        void disown(cView* view) { m_owned.erase(std::remove(m_owned.begin(), m_owned.end(), view), m_owned.end()); }

        void writeUserFile(const std::string& name, const std::string& text) { m_app.writeUserFile(name, text); }

        // Runs xdotool against the game's window; "W" stands for the window.
        void xdotool(std::string arguments)
        {
            for (size_t at = arguments.find('W'); at != std::string::npos; at = arguments.find('W', at + 1))
                arguments.replace(at, 1, std::to_string(m_window));
            const std::string line = "xdotool " + arguments + " 2>/dev/null";
            ASSERT_EQ(0, std::system(line.c_str())) << line;
        }

        // Renders frames until done() holds; a bounded number, and a few more so that late events
        // have arrived too.
        void framesUntil(const std::function<bool()>& done)
        {
            for (int i = 0; i < 300 && !done(); ++i)
                ASSERT_TRUE(m_app.frames(1));
            ASSERT_TRUE(m_app.frames(3));
            ASSERT_TRUE(done());
        }

        void type(const std::string& text, cTextInput* field, const std::string& expected)
        {
            xdotool("type --window W --delay 20 '" + text + "'");
            framesUntil([&] { return field->getText() == UTFString(expected); });
        }

        void key(const std::string& name)
        {
            xdotool("key --window W " + name);
            ASSERT_TRUE(m_app.frames(8));
        }

        // Moves there first, so that a button hovers in a frame of its own, then clicks.
        void click(const Vector2& at, const std::function<bool()>& done)
        {
            const std::string place = std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y));
            xdotool("mousemove --window W " + place);
            ASSERT_TRUE(m_app.frames(5));
            xdotool("click --window W 1");
            framesUntil(done);
        }

        // A view shown and enabled as the game does it, after frames to settle.
        template <class T>
        T* open(T* view)
        {
            view->show();
            view->enable();
            EXPECT_TRUE(m_app.frames(2));
            return view;
        }

        // Profiles made straight through the profile store, the last one current.
        static void makeProfiles(const std::vector<std::string>& names)
        {
            for (const std::string& name : names)
            {
                delete cProfile::getSingletonPtr();
                new cProfile(UTFString(name));
            }
        }

        // The first view of type T among the views processed every frame (shown and enabled).
        template <class T>
        static T* processed()
        {
            for (cView* view : cUI::getProcessSet())
                if (T* found = dynamic_cast<T*>(view))
                    return found;
            return nullptr;
        }

        static std::vector<std::string> names(const cListBox* list)
        {
            std::vector<std::string> out;
            for (const cListBox::cRow* row : list->getRows())
                out.push_back(row->getLabel()->getText().asUTF8());
            return out;
        }

        // The plain files of the profiles folder, sorted.
        static std::vector<std::string> profileFiles()
        {
            std::vector<std::string> out;
            if (DIR* folder = opendir(cProfile::getProfilesDir().c_str()))
            {
                while (dirent* entry = readdir(folder))
                    if (entry->d_type == DT_REG)
                        out.push_back(entry->d_name);
                closedir(folder);
            }
            std::sort(out.begin(), out.end());
            return out;
        }

        static std::string listFile() { return readFile(cProfile::getProfilesDir() + "profiles.xml"); }

        TestApplication m_app;
        std::unique_ptr<cComponentUI> m_component;
        unsigned long m_window = 0;
        std::vector<cView*> m_owned;
    };
}
