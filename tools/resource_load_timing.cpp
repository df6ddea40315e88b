// Measures how long the game waits for its files from a pack and from a folder: a group of 200
// textures (PNG) and 200 XML files, made here, loaded by name through the resource manager, once
// from the loose folder and once from a zip pack of the same files, several rounds each. Run from
// the build folder on a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./tools/resource_load_timing
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"
#include "vrxXmlManager.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    namespace fs = std::filesystem;
    const int kFiles = 200;
    const int kRounds = 5;

    std::string textureName(int i) { return "UI/Pictures/picture" + std::to_string(i) + ".png"; }
    std::string xmlName(int i) { return "UI/Screens/screen" + std::to_string(i) + ".xml"; }

    // Pictures of 128 x 128 with a pattern, and screens of a few dozen elements: about what one
    // screen of the game asks for.
    void makeFiles(const fs::path& stage)
    {
        fs::create_directories(stage / "UI/Pictures");
        fs::create_directories(stage / "UI/Screens");
        for (int i = 0; i < kFiles; ++i)
        {
            Ogre::Image image(Ogre::PF_BYTE_RGBA, 128, 128);
            for (Ogre::uint32 y = 0; y < 128; ++y)
                for (Ogre::uint32 x = 0; x < 128; ++x)
                    image.setColourAt(Ogre::ColourValue((x ^ y ^ i) % 256 / 255.0f, x / 127.0f, y / 127.0f, (x + i) % 2), x, y, 0);
            image.save((stage / textureName(i)).string());

            std::ofstream xml(stage / xmlName(i));
            xml << "<Screen name=\"screen" << i << "\">\n";
            for (int e = 0; e < 40; ++e)
                xml << "  <Button name=\"button" << e << "\" Position=\"" << e * 10 << " " << e * 5
                    << "\" Size=\"64 32\" Picture=\"" << textureName(e) << "\" Visible=\"true\" Deep=\"" << e << "\"/>\n";
            xml << "</Screen>\n";
        }
    }

    struct sRound
    {
        double textures;
        double xml;
    };

    sRound loadRound(vrx::cResourceManager& manager, const vrx::sResourceLocation& location)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        vrx::addResourceLocationsLastWins({location}, vrx::kGameDataGroup);
        groups.initialiseResourceGroup(vrx::kGameDataGroup);

        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFiles; ++i)
            manager.getTexture(textureName(i));
        const auto texturesDone = std::chrono::steady_clock::now();
        for (int i = 0; i < kFiles; ++i)
            manager.getXml(xmlName(i));
        const auto xmlDone = std::chrono::steady_clock::now();

        // The next round starts from nothing loaded and no location.
        groups.destroyResourceGroup(vrx::kGameDataGroup);
        groups.createResourceGroup(vrx::kGameDataGroup);
        const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
        return {ms(start, texturesDone), ms(texturesDone, xmlDone)};
    }

    double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
}

int main()
{
    const fs::path top = fs::temp_directory_path() / ("vrx_load_timing_" + std::to_string(::getpid()));
    fs::remove_all(top);

    Ogre::LogManager logs;
    logs.createLog((top.string() + ".log"), true, false, true);
    Ogre::Root root("", "", "");
    root.loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    root.loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    root.setRenderSystem(root.getAvailableRenderers().front());
    root.initialise(false);
    root.createRenderWindow("resource load timing", 320, 240, false);

    vrx::cXmlManager xml;
    vrx::cResourceManager manager;
    manager.initialize();

    const fs::path folder = top / "Data";
    makeFiles(folder);
    const std::string zip = "cd '" + folder.string() + "' && zip -q -r '" + (top / "Data.pack").string() + "' UI";
    if (std::system(zip.c_str()) != 0)
    {
        std::fprintf(stderr, "zip failed: %s\n", zip.c_str());
        return 1;
    }

    std::vector<double> folderTextures, folderXml, packTextures, packXml;
    for (int round = 0; round < kRounds; ++round)
    {
        const sRound fromFolder = loadRound(manager, {folder.string(), "FileSystem"});
        const sRound fromPack = loadRound(manager, {(top / "Data.pack").string(), "Zip"});
        folderTextures.push_back(fromFolder.textures);
        folderXml.push_back(fromFolder.xml);
        packTextures.push_back(fromPack.textures);
        packXml.push_back(fromPack.xml);
    }

    std::printf("Loading %d textures (128x128 PNG) and %d XML files by name, median of %d rounds:\n", kFiles, kFiles, kRounds);
    std::printf("  %-8s %12s %12s\n", "from", "textures ms", "xml ms");
    std::printf("  %-8s %12.1f %12.1f\n", "folder", median(folderTextures), median(folderXml));
    std::printf("  %-8s %12.1f %12.1f\n", "pack", median(packTextures), median(packXml));

    manager.shutdown();
    fs::remove_all(top);
    fs::remove(top.string() + ".log");
    return 0;
}
