// The game's tuning file as the configuration reads it, then its upgrade factors asked at every
// level and past each end. The program's own configuration is put back afterwards.
#include "FuzzTarget.h"
#include "FuzzWorld.h"

#include "GameConfig.h"
#include "vrxXml.h"

#include <OgreDataStream.h>

VRX_FUZZ_TARGET(game_config)
{
    vrx::fuzz::cFuzzWorld::get();
    vrx::cXml document;
    document.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream("GameConfig.xml", const_cast<std::uint8_t*>(data), size)),
                  TIXML_ENCODING_UTF8);
    delete cGameConfig::getSingletonPtr();
    {
        cGameConfig config(&document);
        for (vrx::Int level = -2; level < static_cast<vrx::Int>(config.m_eco_upgrades_k.size()) + 2; ++level)
            config.ecoUpgradeK(level);
        config.showWorkerParam();
    }
    vrx::fuzz::makeGameConfig();
}
