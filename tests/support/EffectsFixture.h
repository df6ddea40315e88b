// What the game's widgets and effects need without a window: a rendering root with fonts, XML files
// written by the test into "GameData", the resource lookups, the game clock and the interface's
// frame, and a shown, enabled root view to hang effects under.
#pragma once

#include "ConfigFixture.h"
#include "GameCalls.h"
#include "XmlText.h"
#include "Game.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiView.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    class EffectsFixture : public ConfigFixture
    {
    protected:
        void SetUp() override
        {
            ConfigFixture::SetUp();
            m_overlays.reset(new Ogre::OverlaySystem());
            addLocations({"data"});
            m_resources.reset(new cResourceManager());
            m_time.reset(new cTime());
            m_logic.reset(new cLogicUI());
            m_root.reset(new cView(nullptr));
            m_root->show();
            m_root->enable();
            seedRandom(1);
        }

        void TearDown() override
        {
            m_root.reset();
            cScavenger::freeAll();
            m_logic.reset();
            m_time.reset();
            m_resources.reset();
            m_overlays.reset();
            ConfigFixture::TearDown();
        }

        // One frame of the game: the clock, then the interface's passes and the deferred deletions.
        void frame(Float dt)
        {
            gameCall("a frame", [this, dt] {
                m_time->update(dt);
                m_logic->update(dt);
            });
        }

        // The data folder is indexed when it is added, so it is added again after every new file.
        void writeGameFile(const std::string& name, const std::string& text)
        {
            writeData("data/" + name, text);
            Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_dir + "/data", "GameData");
            addLocations({"data"});
        }

        // A document read before stays parsed: after this its file is read again when next asked for.
        static void forgetDocument(const std::string& name)
        {
            if (cXmlManager* xml = cXmlManager::getSingletonPtr())
                if (Ogre::ResourcePtr read = xml->getResourceByName(name, "GameData"))
                    xml->remove(read);
        }

        // The flying texts a level shows for prices, gains and a building's figures, each flying up
        // for a second.
        void writeFlyingTextFiles()
        {
            writeGameFile("Effects/FlyingIconText.xml", "<FlyingIconText fly_up_time='1'/>");
            writeGameFile("Effects/FlyRentText.xml", "<FlyRentText Localized='false'/>");
            for (const char* name : {"FlyEcoText", "FlyPplText", "FlyPowerText", "FlyEcoRentText"})
                writeGameFile(std::string("Effects/") + name + ".xml",
                              std::string("<") + name + " Localized='false' fly_up_time='1'/>");
        }

        // An element parsed from text, kept until the test ends.
        iXml* element(const String& text) { return parseElement(m_documents, text); }

        // A level with nothing on it, for what reads the level: "Game.xml" with cells one pixel apart
        // and the empty level file "Levels/n1.xml". The game configuration and the unit registry
        // must exist.
        cGame* bareLevel()
        {
            writeGameFile("Game.xml", "<Game cell_offset_right='1 0' cell_offset_down='0 1'/>");
            writeGameFile("Levels/n1.xml", "<Level/>");
            sLevelInfo info;
            info.m_level = 1;
            return new cGame(info);
        }

        std::unique_ptr<Ogre::OverlaySystem> m_overlays;
        std::unique_ptr<cResourceManager> m_resources;
        std::unique_ptr<cTime> m_time;
        std::unique_ptr<cLogicUI> m_logic;
        std::unique_ptr<cView> m_root;
        std::vector<std::unique_ptr<cXml>> m_documents;
    };
}
