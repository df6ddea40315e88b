#include "FuzzWorld.h"
#include "FuzzTextures.h"
#include "PyroRecordingDevice.h"

#include "GameConfig.h"
#include "ui/pyro/uiPyroRoot.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/views/uiButtonPrototype.h"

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
            if (g_root.find("/vrx-fuzz-") != std::string::npos && std::system(("rm -rf '" + g_root + "'").c_str()) != 0)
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
        // In memory where the system offers it: the game writes its profile safely, synced to the
        // disk, several times an input.
        struct stat shared;
        std::string pattern = stat("/dev/shm", &shared) == 0 && S_ISDIR(shared.st_mode) && access("/dev/shm", W_OK) == 0
                                  ? "/dev/shm/vrx-fuzz-"
                                  : "/tmp/vrx-fuzz-";
        // The process's number in the name: tools/fuzz.sh removes the folders of processes that
        // are gone (a crash skips the removal at exit), and leaves those of running ones alone.
        pattern += std::to_string(getpid()) + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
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
        makeData("common/constants.xml", "<constants><game profiles='Profiles'/></constants>");
        makeData("common/settings.xml",
                 "<main><graph vsync='1' fsaa='0' resolution='1024 768' full_screen='0'/>"
                 "<sound music_volume='50' sound_volume='50'/></main>");
        makeFolders(dataPath("folder"));
        makeData("common/strings.xml", "");
        makeData("fuzz/constants.xml", "");
        for (const char* name : {"a.xml", "b.xml", "c.xml", "fuzz.mask", "fuzz.wav", "fuzz.ogg", "GameSounds.xml",
                                 "Tutorial/Tutorial.xml", "Tutorial/BriefTip.xml",
                                 "Effects/Clouds/Clouds.xml", "UI/SystemMessage.xml", "UI/YesNoExit.xml",
                                 "UI/Credits.xml", "Units/FuzzLook.xml", "Tutorial/ActionTip.xml",
                                 "Tutorial/ArrowHelpTip.xml", "Tutorial/CommonHelpTip.xml",
                                 "Effects/BuildTutorFlash.xml", "Effects/PyroPuzzle.xml", "Effects/PyroPuzzleTail.xml",
                                 "UI/FadeScreen.xml", "UI/MainMenu.xml", "UI/FixedBack.xml", "UI/Options.xml",
                                 "UI/SelectUser.xml", "UI/NewUser.xml", "UI/YesNo.xml", "UI/Map.xml", "UI/Preloader.xml",
                                 "UI/Brief.xml", "UI/Achievements.xml", "UI/HousePanel.xml", "UI/GoalsPanel.xml",
                                 "UI/ToolPanel.xml", "UI/Tooltip.xml", "UI/SpecialProgress.xml", "GameMenu.xml"})
            makeData(name, "");
        write(userPath("common/settings.xml"), "");
        // A small level of lots, for the units of the unit types target.
        std::string lots;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                lots += "<C Type='LotCell' Pos='" + std::to_string(x) + " " + std::to_string(y) + "'/>";
        makeData("Game.xml",
                 "<Game cell_offset_right='20 10' cell_offset_down='-20 10'><UnitProgress Size='40 6' "
                 "ProgressMaxValue='1' ProgressCurrentValue='0'><Text Localized='false'/></UnitProgress>"
                 "<LeftRepairTile Size='8 8'/><BottomRepairTile Size='8 8'/><RightRepairTile Size='8 8'/>"
                 "<TopRepairTile Size='8 8'/></Game>");
        // A goal out of reach: a level without goals is refused as damaged.
        makeData("Levels/n1.xml", "<Level><Goals><G type='0' number='1000000'/></Goals><Cells>" + lots +
                                      "</Cells></Level>");
        // The texts that fly up from a building when it is paid for.
        for (const char* name : {"FlyingIconText", "FlyRentText", "FlyEcoText", "FlyPplText", "FlyPowerText",
                                 "FlyEcoRentText"})
            makeData(std::string("Effects/") + name + ".xml",
                     std::string("<") + name + " Localized='false' fly_up_time='1'/>");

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

    void cFuzzWorld::makeData(const std::string& relative, const std::string& bytes)
    {
        m_made[relative] = bytes;
        write(dataPath(relative), bytes);
    }

    void cFuzzWorld::restoreData(const std::string& relative) const
    {
        auto made = m_made.find(relative);
        write(dataPath(relative), made == m_made.end() ? std::string() : made->second);
    }

    void cFuzzWorld::writeAll(const std::vector<std::string>& relatives, const std::string& bytes) const
    {
        for (const std::string& relative : relatives)
            write(dataPath(relative), bytes);
        forgetResources();
    }

    void cFuzzWorld::restoreAll(const std::vector<std::string>& relatives) const
    {
        for (const std::string& relative : relatives)
            restoreData(relative);
        forgetResources();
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
            makeTextures();
            new cResourceManager();
            g_time = new cTime();
            new cLogicUI();
            new cProfile(UTFString("Fuzzer"));
            // Particle effects load their files and play on a device that draws nothing.
            if (!cPyroRoot::getSingletonPtr())
                (new cPyroRoot())->initialize(std::make_unique<test::PyroRecordingDevice>());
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

    void pass(cButtonPrototype* button)
    {
        if (!button)
            return;
        button->hovered();
        frame(0.1f);
        button->unhovered();
    }

    void press(cButtonPrototype* button)
    {
        if (button && button->isEnabled() && !button->isFrozen() && button->getOnClick())
            button->getOnClick()(button);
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
