// The game's shipped data as the data build packs it, without a window: the pack in the game's
// resource group, the game configuration and the unit types read from it.
#pragma once

#include "EffectsFixture.h"
#include "GameConfig.h"
#include "Units/UnitsConfig.h"

#include <OgreResourceGroupManager.h>

#include <memory>
#include <string>

namespace vrx::test
{
    class ShippedDataFixture : public EffectsFixture
    {
    protected:
        void SetUp() override
        {
            EffectsFixture::SetUp();
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Data.pack",
                                                                           "Zip", "GameData", true);
            m_config.reset(new cGameConfig());
            m_units.reset(new cUnitsConfig());
        }

        void TearDown() override
        {
            m_units.reset();
            m_config.reset();
            EffectsFixture::TearDown();
        }

        static Bool exists(const String& file)
        {
            return Ogre::ResourceGroupManager::getSingleton().resourceExists("GameData", file);
        }

        std::unique_ptr<cGameConfig> m_config;
        std::unique_ptr<cUnitsConfig> m_units;
    };
}
