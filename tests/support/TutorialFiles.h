// The tutorial for a test: its file with every tip bound to the level the game asks for it in, no
// waiting times and a text each (a test may change a tip's attributes), a tip window without
// pictures, the player profile "Tester" in a temporary per-user folder when none exists, and the
// manager built on them.
#pragma once

#include "TestApplication.h"
#include "Tutorial/BriefTip.h"
#include "Tutorial/TutorialManager.h"
#include "vrxConstants.h"
#include "vrxProfile.h"
#include "vrxXmlManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vrx::test
{
    // The level of each tip, as the game asks for it; -1 for any.
    inline Int tipLevel(Int tip)
    {
        static const Int levels[TIPS_COUNT] = {1, 1, 1, 1, 1, 1, 2,  2,  2,  2,  2,  3,  3,  3,  4, 4,
                                               5, 5, -1, 6, 13, 13, 13, 13, 13, 13, -1, -1, -1, 23, 23};
        return levels[tip];
    }

    // The tutorial file; attributes holds extra attributes by tip ("Timer='2' Previous='3'"), which
    // replace the level when they name one.
    inline std::string tutorialXml(const std::map<Int, std::string>& attributes = {})
    {
        std::string text = "<Tutorial Visible='true' Enable='true'><Tips>";
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
        {
            auto extra = attributes.find(tip);
            const std::string more = extra == attributes.end() ? "" : extra->second;
            const std::string level = more.find("Level=") == std::string::npos
                                          ? " Level='" + std::to_string(tipLevel(tip)) + "'"
                                          : "";
            text += "<Tip" + level + " " + more + "><Text>Tip " + std::to_string(tip) + "</Text></Tip>";
        }
        return text + "</Tips></Tutorial>";
    }

    // A window of 80 px wide arrow bobbing 4 px, fading in and out in half a second.
    const char* const kBriefTipXml = "<BriefTip ShowTime='0.5' HideTime='0.5' ArrowAmp='4'>"
                                     "<Text Visible='true' Enable='true' Position='0 -20'/>"
                                     "<OkButton Visible='true' Enable='true' Position='0 50' Size='100 40'/>"
                                     "<Arrow Size='80 30'/></BriefTip>";

    class TestTutorial
    {
    public:
        typedef std::function<void(const std::string& name, const std::string& text)> fWrite;

        explicit TestTutorial(const fWrite& write, const std::string& tutorial = tutorialXml())
        {
            if (!cProfile::getSingletonPtr())
            {
                m_user.reset(new TemporaryUserFolder());
                if (!iConstants::getSingletonPtr())
                {
                    write("common/constants.xml", "<constants><game profiles='Profiles'/></constants>");
                    m_constants.reset(new cConstants());
                    m_constants->load("common/constants.xml");
                }
                m_profile = new cProfile(UTFString("Tester"));
            }
            write("Tutorial/Tutorial.xml", tutorial);
            write("Tutorial/BriefTip.xml", kBriefTipXml);
            // A document read before stays parsed: the new text is read again.
            for (const char* name : {"Tutorial/Tutorial.xml", "Tutorial/BriefTip.xml"})
                if (cXmlManager* xml = cXmlManager::getSingletonPtr())
                    if (Ogre::ResourcePtr read = xml->getResourceByName(name, "GameData"))
                        xml->remove(read);
            m_manager.reset(new cTutorialManager());
        }

        ~TestTutorial()
        {
            m_manager.reset();
            if (m_profile)
                delete m_profile;
            m_constants.reset();
            m_user.reset();
        }

        cTutorialManager* operator->() { return m_manager.get(); }
        cTutorialManager& operator*() { return *m_manager; }
        cTutorialManager* get() { return m_manager.get(); }
        // A new manager on the same profile and files, as a new session would make.
        void rebuild()
        {
            m_manager.reset();
            m_manager.reset(new cTutorialManager());
        }

    private:
        std::unique_ptr<TemporaryUserFolder> m_user;
        std::unique_ptr<cConstants> m_constants;
        cProfile* m_profile = nullptr;
        std::unique_ptr<cTutorialManager> m_manager;
    };
}
