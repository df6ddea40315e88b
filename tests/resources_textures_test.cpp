// Textures asked of the resource manager in a real GL window: loaded from a pack whatever the case
// of the name, without mipmaps, and a hit mask made from a grey picture's brightness; a picture of
// the per-user folder that does not decode gives way to the game's own, and a font there is read
// once, for its check and its load alike.
#include "LogLines.h"
#include "OpenWatch.h"
#include "XvfbDisplay.h"
#include "vrxMask.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"

#include <Ogre.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;

        // The GL renderer and one small window on the root, and the picture codec where pictures
        // are read.
        void openWindow(Ogre::Root& root, const String& name, bool pictures)
        {
            // The plugin path comes from the build's VRX_OGRE_PLUGIN_DIR. The GL render system has
            // to be loaded before a renderer can be chosen below.
            root.loadPlugin(String(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
            // The font test passes false because it decodes no picture, so only the renderer is
            // loaded for it.
            if (pictures)
                root.loadPlugin(String(VRX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
            // The Root is built with an empty plugins file, so the available renderers are only
            // those loaded just above, and front() takes the GL one.
            root.setRenderSystem(root.getAvailableRenderers().front());
            // With false, initialise makes no window of its own. The small window made next is the
            // one that gives the textures their GL context.
            root.initialise(false);
            root.createRenderWindow(name, 64, 64, false);
        }

        TEST(ResourceTextures, PicturesFromAPackLoadWithoutMipmapsAndGreyOnesMakeMasks)
        {
            // The GL window needs an X display. If that display did not start, the test stops here
            // rather than failing later inside the renderer.
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            // The process id in the folder name keeps test runs in parallel apart. remove_all
            // clears anything left behind by an earlier run that had the same id.
            const fs::path top = fs::temp_directory_path() / ("vrx_textures_" + std::to_string(::getpid()));
            fs::remove_all(top);
            fs::create_directories(top / "stage/UI");
            {
                // With empty plugin and config file names, nothing is loaded except what
                // openWindow asks for. The log goes into the temporary folder. The inner scope
                // ends the Root before that folder is removed.
                Ogre::Root root("", "", (top / "ogre.log").string());
                openWindow(root, "textures", true);

                // An 8 by 4 picture of a single colour. Its size is what the width and height
                // checks on the texture expect.
                Ogre::Image colour(Ogre::PF_BYTE_RGBA, 8, 4);
                for (Ogre::uint32 y = 0; y < 4; ++y)
                    for (Ogre::uint32 x = 0; x < 8; ++x)
                        colour.setColourAt(Ogre::ColourValue(1, 0.5f, 0, 1), x, y, 0);
                colour.save((top / "stage/UI/Logo.png").string());
                // Dark pixels stay clear, any brightness counts as hit.
                Ogre::Image grey(Ogre::PF_L8, 3, 1);
                // Three luminance levels, one per pixel: 0 should read as clear, and both 1 and
                // 255 as set, which gives the mask ".##".
                const std::uint8_t levels[] = {0, 1, 255};
                std::copy(levels, levels + 3, grey.getData());
                grey.save((top / "stage/UI/Shape.png").string());
                // zip runs inside the stage folder, so the pack's entries are "UI/Logo.png" and
                // "UI/Shape.png" with that exact case. A non-zero exit, such as zip missing from
                // the path, stops the test.
                const String zip = "cd '" + (top / "stage").string() + "' && zip -q -r '" + (top / "Data.pack").string() + "' .";
                ASSERT_EQ(0, std::system(zip.c_str()));

                cResourceManager manager;
                manager.initialize();
                // initialiseResourceGroup indexes the pack's entries for the game data group, and
                // the manager's lookups below search that index.
                addResourceLocationsLastWins({{(top / "Data.pack").string(), "Zip"}}, kGameDataGroup);
                Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGameDataGroup);

                // The default is raised to 4 mipmaps, so a count of 0 below shows the manager
                // loaded this texture without them, rather than only inheriting a default of none.
                Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(4);
                {
                    // "ui/LOGO.png" differs in case from the pack's "UI/Logo.png" in both the
                    // folder and the file name, so finding it shows the lookup ignores case.
                    const Ogre::TexturePtr texture = Ogre::static_pointer_cast<Ogre::Texture>(manager.getTexture("ui/LOGO.png"));
                    EXPECT_TRUE(texture->isLoaded());
                    EXPECT_EQ(8u, texture->getWidth());
                    EXPECT_EQ(4u, texture->getHeight());
                    EXPECT_EQ(0u, texture->getNumMipmaps());

                    // Again the case differs from the pack entry "UI/Shape.png". Levels 0, 1 and
                    // 255 map to '.', '#', '#'.
                    const MaskPtr mask = Ogre::static_pointer_cast<cMask>(manager.getMask("UI/shape.png"));
                    String bits;
                    // The height check in the loop condition keeps isSet from reading a row that
                    // is not there. A mask of another shape leaves bits short, and the expectation
                    // fails.
                    for (UInt x = 0; x < mask->getWidth() && mask->getHeight() == 1; ++x)
                        bits += mask->isSet(x, 0) ? '#' : '.';
                    EXPECT_EQ(".##", bits);
                }
                // shutdown runs while the Root and its window still exist, before the inner scope
                // destroys them.
                manager.shutdown();
            }
            fs::remove_all(top);
        }

        // The player's copy of a picture is used when it decodes; an empty, cut or garbage one (or
        // another kind of file under the name) gives way to the game's own copy, and the log names
        // it: the main menu never goes without its board.
        TEST(ResourceTextures, APictureOfThePerUserFolderThatDoesNotDecodeGivesWayToTheGamesOwn)
        {
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            // A folder of its own per process, with the game's copy staged for the pack and a
            // per-user folder beside it.
            const fs::path top = fs::temp_directory_path() / ("vrx_fallback_" + std::to_string(::getpid()));
            fs::remove_all(top);
            fs::create_directories(top / "stage/UI/MainMenu");
            fs::create_directories(top / "user/UI/MainMenu");
            {
                Ogre::Root root("", "", (top / "ogre.log").string());
                test::LogLines log;
                // The listener is added before the window opens, so every later log line is
                // caught. It is removed again before the Root that owns the log is destroyed.
                Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&log);
                openWindow(root, "fallback", true);

                // The game's copy is 8 pixels wide and the player's is 2, so the loaded texture's
                // width tells which copy was used.
                Ogre::Image own(Ogre::PF_BYTE_RGBA, 8, 4);
                own.save((top / "stage/UI/MainMenu/Board.png").string());
                Ogre::Image players(Ogre::PF_BYTE_RGBA, 2, 2);
                players.save((top / "players.png").string());
                // These are the bytes of a picture that decodes. The cases below use them whole,
                // cut them in half, or replace them.
                std::ifstream in(top / "players.png", std::ios::binary);
                const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                const String zip = "cd '" + (top / "stage").string() + "' && zip -q -r '" + (top / "Data.pack").string() + "' .";
                ASSERT_EQ(0, std::system(zip.c_str()));

                cResourceManager manager;
                manager.initialize();
                // The user folder is listed after the pack. The first case expects width 2, the
                // player's copy, so for a name found in both locations the later one is tried
                // first.
                addResourceLocationsLastWins({{(top / "Data.pack").string(), "Zip"}, {(top / "user").string(), "UserFolder"}},
                                             kGameDataGroup);
                Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGameDataGroup);

                // Each case's bytes are written at the player's path. A width of 8 means the
                // pack's copy was used instead.
                const struct
                {
                    const char* what;
                    std::string bytes;
                    Ogre::uint32 width; // of the copy used
                } cases[] = {
                    {"the player's own picture", good, 2},
                    {"an empty file", "", 8},
                    {"a cut picture", good.substr(0, good.size() / 2), 8},
                    {"garbage", std::string(4096, '\x5a'), 8},
                    {"a text under a picture's name", "<Board/>", 8},
                };
                for (const auto& c : cases)
                {
                    SCOPED_TRACE(c.what);
                    // trunc replaces the previous case's file. The empty case leaves a zero-byte
                    // file at the name.
                    std::ofstream(top / "user/UI/MainMenu/Board.png", std::ios::binary | std::ios::trunc) << c.bytes;
                    // Cleared so that only the lines logged while this case loads are counted.
                    log.lines.clear();
                    // An exception is turned into a failure instead of ending the loop, so every
                    // case still runs and reports.
                    try
                    {
                        const Ogre::TexturePtr texture =
                            Ogre::static_pointer_cast<Ogre::Texture>(manager.getTexture("UI/MainMenu/Board.png"));
                        EXPECT_TRUE(texture && texture->isLoaded());
                        EXPECT_EQ(c.width, texture ? texture->getWidth() : 0u);
                    }
                    catch (const Ogre::Exception& e)
                    {
                        ADD_FAILURE() << "no picture: " << e.getDescription();
                    }
                    // Removing the texture makes the next case load afresh instead of getting back
                    // the one cached for this case.
                    Ogre::TextureManager::getSingleton().remove("UI/MainMenu/Board.png", kGameDataGroup);
                    size_t named = 0;
                    for (const std::string& line : log.lines)
                        if (line.find("\"UI/MainMenu/Board.png\" in '" + (top / "user").string() +
                                      "' is no picture the game reads: the one in '" + (top / "Data.pack").string() +
                                      "' is used") != std::string::npos)
                            ++named;
                    // Exactly one such line is expected per fallback, meaning width 8, and none
                    // when the player's copy decodes.
                    EXPECT_EQ(c.width == 8 ? 1u : 0u, named);
                }
                manager.shutdown();
                Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&log);
            }
            fs::remove_all(top);
        }

        // A font is checked to be one before the rendering library loads it: the library loads the
        // very bytes checked, and the player's file is opened once for both.
        TEST(ResourceTextures, AFontOfThePerUserFolderIsOpenedOnceForItsCheckAndItsLoad)
        {
            test::XvfbDisplay display;
            ASSERT_TRUE(display.isRunning());
            const fs::path top = fs::temp_directory_path() / ("vrx_font_" + std::to_string(::getpid()));
            fs::remove_all(top);
            fs::create_directories(top / "user/UI");
            {
                Ogre::Root root("", "", (top / "ogre.log").string());
                openWindow(root, "font", false);
                // The overlay system is kept alive for the whole scope; the font manager used
                // below is reached through it.
                Ogre::OverlaySystem overlays;

                cResourceManager manager;
                manager.initialize();
                addResourceLocationsLastWins({{(top / "user").string(), "UserFolder"}}, kGameDataGroup);
                Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGameDataGroup);

                const struct
                {
                    const char* what;
                    fs::path copiedFrom; // empty for a file that is no font
                    bool loads;
                } cases[] = {
                    {"a font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", true},
                    {"no font", "", false},
                };
                for (const auto& c : cases)
                {
                    SCOPED_TRACE(c.what);
                    const fs::path file = top / "user/UI/Face.ttf";
                    // The "no font" case writes plain text under a font's name.
                    if (c.copiedFrom.empty())
                        std::ofstream(file, std::ios::binary | std::ios::trunc) << "no font at all";
                    else
                        fs::copy_file(c.copiedFrom, file, fs::copy_options::overwrite_existing);
                    // The font is made afresh each pass and removed at the end, so every getFont
                    // call loads rather than returning an earlier result.
                    Ogre::FontPtr font = Ogre::FontManager::getSingleton().create("Face", kGameDataGroup);
                    font->setType(Ogre::FT_TRUETYPE);
                    font->setSource("UI/Face.ttf");
                    font->setTrueTypeSize(16);
                    font->setTrueTypeResolution(96);
                    // The watch starts after the file is written, so only the opens made by the
                    // check and the load are counted.
                    test::OpenWatch watch((top / "user/UI").string());
                    ASSERT_TRUE(watch.isWatching());
                    try
                    {
                        // This line, and the expectation that the case loads, are reached only if
                        // getFont returned without throwing.
                        EXPECT_TRUE(manager.getFont("Face")->isLoaded());
                        EXPECT_TRUE(c.loads);
                    }
                    catch (const Ogre::Exception& e)
                    {
                        // For a file that is no font, the throw is the expected outcome. Its
                        // description is printed only if the case should have loaded.
                        EXPECT_FALSE(c.loads) << e.getDescription();
                    }
                    // Both cases expect one open: a real font is opened once for its check and its
                    // load together, and a rejected file is opened once for its check.
                    EXPECT_EQ(1, watch.take("Face.ttf").opens);
                    Ogre::FontManager::getSingleton().remove("Face", kGameDataGroup);
                }
                manager.shutdown();
            }
            fs::remove_all(top);
        }
    }
}
