// Textures asked of the resource manager in a real GL window: loaded from a pack whatever the case
// of the name, without mipmaps, and a hit mask made from a grey picture's brightness.
#include "XvfbDisplay.h"
#include "vrxMask.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;

        TEST(ResourceTextures, PicturesFromAPackLoadWithoutMipmapsAndGreyOnesMakeMasks)
        {
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            const fs::path top = fs::temp_directory_path() / ("vrx_textures_" + std::to_string(::getpid()));
            fs::remove_all(top);
            fs::create_directories(top / "stage/UI");
            {
                Ogre::Root root("", "", (top / "ogre.log").string());
                root.loadPlugin(String(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
                root.loadPlugin(String(VRX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
                root.setRenderSystem(root.getAvailableRenderers().front());
                root.initialise(false);
                root.createRenderWindow("textures", 64, 64, false);

                Ogre::Image colour(Ogre::PF_BYTE_RGBA, 8, 4);
                for (Ogre::uint32 y = 0; y < 4; ++y)
                    for (Ogre::uint32 x = 0; x < 8; ++x)
                        colour.setColourAt(Ogre::ColourValue(1, 0.5f, 0, 1), x, y, 0);
                colour.save((top / "stage/UI/Logo.png").string());
                // Dark pixels stay clear, any brightness counts as hit.
                Ogre::Image grey(Ogre::PF_L8, 3, 1);
                const std::uint8_t levels[] = {0, 1, 255};
                std::copy(levels, levels + 3, grey.getData());
                grey.save((top / "stage/UI/Shape.png").string());
                const String zip = "cd '" + (top / "stage").string() + "' && zip -q -r '" + (top / "Data.pack").string() + "' .";
                ASSERT_EQ(0, std::system(zip.c_str()));

                cResourceManager manager;
                manager.initialize();
                addResourceLocationsLastWins({{(top / "Data.pack").string(), "Zip"}}, kGameDataGroup);
                Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGameDataGroup);

                Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(4);
                {
                    const Ogre::TexturePtr texture = Ogre::static_pointer_cast<Ogre::Texture>(manager.getTexture("ui/LOGO.png"));
                    EXPECT_TRUE(texture->isLoaded());
                    EXPECT_EQ(8u, texture->getWidth());
                    EXPECT_EQ(4u, texture->getHeight());
                    EXPECT_EQ(0u, texture->getNumMipmaps());

                    const MaskPtr mask = Ogre::static_pointer_cast<cMask>(manager.getMask("UI/shape.png"));
                    String bits;
                    for (UInt x = 0; x < mask->getWidth() && mask->getHeight() == 1; ++x)
                        bits += mask->isSet(x, 0) ? '#' : '.';
                    EXPECT_EQ(".##", bits);
                }
                manager.shutdown();
            }
            fs::remove_all(top);
        }
    }
}
