#include "FuzzWorld.h"

#include "GameConfig.h"
#include "ui/utils/uiLogicUI.h"

#include "vrxCaselessArchive.h"
#include "vrxConstants.h"
#include "vrxFileManager.h"
#include "vrxMaskResourceManager.h"
#include "vrxProfile.h"
#include "vrxRAWImageCodec.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <Overlay/OgreOverlaySystem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx::fuzz
{
    namespace
    {
        std::string g_root;
        // The game clock of the view world, stepped by frame().
        cTime* g_time = nullptr;

        void removeRoot()
        {
            if (g_root.rfind("/tmp/vrx-fuzz-", 0) == 0 && std::system(("rm -rf '" + g_root + "'").c_str()) != 0)
                std::fprintf(stderr, "could not remove %s\n", g_root.c_str());
        }

        void makeFolders(const std::string& path)
        {
            for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
                mkdir(path.substr(0, slash).c_str(), 0700);
            mkdir(path.c_str(), 0700);
        }
    }

    cFuzzWorld& cFuzzWorld::get()
    {
        static cFuzzWorld* world = new cFuzzWorld();
        return *world;
    }

    cFuzzWorld::cFuzzWorld()
    {
        char pattern[] = "/tmp/vrx-fuzz-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_root = g_root = pattern;
        std::atexit(removeRoot);
        setenv("XDG_DATA_HOME", (m_root + "/user").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);

        // The objects below live as long as the program: a fuzzing program ends by exiting.
        Ogre::LogManager* logs = new Ogre::LogManager();
        logs->createLog(m_root + "/fuzz.log", true, false, true);
        new Ogre::Root("", "", "");
        Ogre::Root::getSingleton().loadPlugin(VRX_OGRE_PLUGIN_DIR "/Codec_STBI");
        cRAWImageCodec::startup();
        new cFileManager();
        new cXmlManager();
        new cMaskResourceManager();

        // Files every target may find; those a target rewrites per input are made here first.
        write(dataPath("common/constants.xml"), "<constants><game profiles='Profiles'/></constants>");
        write(dataPath("common/settings.xml"),
              "<main><graph vsync='1' fsaa='0' resolution='1024 768' full_screen='0'/>"
              "<sound music_volume='50' sound_volume='50'/></main>");
        makeFolders(dataPath("folder"));
        write(dataPath("common/strings.xml"), "");
        write(dataPath("fuzz/constants.xml"), "");
        for (const char* name : {"a.xml", "b.xml", "c.xml", "fuzz.mask", "fuzz.wav", "fuzz.ogg", "GameSounds.xml",
                                 "Tutorial/Tutorial.xml", "Tutorial/BriefTip.xml"})
            write(dataPath(name), "");
        write(userPath("common/settings.xml"), "");

        // Files are found as the game finds them: whatever their case, the per-user folder over the
        // data, and a folder's name finds the folder.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("GameData");
        installCaselessArchives();
        addResourceLocationsLastWins({{m_root + "/data", "FileSystem"}, {m_root + "/user", "FileSystem"}}, "GameData");
        static cResourceLocator locator;
        groups.setLoadingListener(&locator);
        cConstants* constants = new cConstants();
        constants->load("common/constants.xml");
    }

    void cFuzzWorld::write(const std::string& path, const std::string& bytes) const
    {
        makeFolders(path.substr(0, path.rfind('/')));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void cFuzzWorld::forgetResources() const
    {
        cXmlManager::getSingleton().removeAll();
        cMaskResourceManager::getSingleton().removeAll();
    }

    void makeViewWorld()
    {
        static const bool made = [] {
            cFuzzWorld::get();
            // Like the world, these live as long as the program.
            new Ogre::OverlaySystem();
            new cResourceManager();
            g_time = new cTime();
            new cLogicUI();
            new cProfile(UTFString("Fuzzer"));
            return true;
        }();
        (void)made;
    }

    void frame(float dt)
    {
        makeViewWorld();
        g_time->update(dt);
        cLogicUI::getSingleton().update(dt);
    }

    void makeGameConfig()
    {
        if (cGameConfig::getSingletonPtr())
            return;
        static const std::string text = "<GameConfig><EcoUpgradeK><L value='4'/><L value='2'/><L value='1'/>"
                                        "</EcoUpgradeK></GameConfig>";
        // Kept for the whole run, like the configuration made from it.
        static std::unique_ptr<cXml> document(new cXml());
        document->load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream("GameConfig.xml", const_cast<char*>(text.data()),
                                                                      text.size())),
                       TIXML_ENCODING_UTF8);
        new cGameConfig(document.get());
    }
}
