#include "vrxEngine.h"
#include "vrxApplication.h"
#include "vrxConstants.h"
#include "vrxEngineDebug.h"
#include "vrxFileManager.h"
#include "vrxFrameChanges.h"
#include "vrxHelpers.h"
#include "vrxInputManager.h"
#include "vrxLog.h"
#include "vrxLogOutput.h"
#include "vrxLogic.h"
#include "vrxPlatform.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"
#include "vrxRandom.h"
#include "vrxSettings.h"
#include "vrxStringManager.h"
#include "vrxSoundManager.h"
#include "vrxTime.h"
#include "vrxUserFiles.h"
#include "vrxVersion.h"
#include "vrxWindowEvents.h"
#include "vrxXmlManager.h"

#include <Ogre.h>
#include <OgreWorkQueue.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vrx
{
    namespace
    {
        const char* const kInitializeSource = "cApplication::initialize()";

        cStaticPluginLoader* g_plugin_loader = nullptr;
        Ogre::OverlaySystem* g_overlay_system = nullptr;
        Ogre::LogManager* g_log_manager = nullptr;
        cLogOutput* g_log_output = nullptr;

        void logMissingProperty(const String& section, const String& key)
        {
            logMessage("Can't get property '" + key + "' from section '" + section + "' set it to default");
        }

        // Typed reads of the constants and settings stores for start-up's own keys; false while a
        // store does not exist or lacks the key, and the value keeps its default.
        template <class T>
        Bool readConstant(const String& section, const String& key, T& value)
        {
            iConstants* constants = iConstants::getSingletonPtr();
            if (constants && constants->getProperty(section, key, value))
                return true;
            logMissingProperty(section, key);
            return false;
        }

        template <class T>
        Bool readSetting(const String& section, const String& key, T& value)
        {
            iSettings* settings = iSettings::getSingletonPtr();
            if (settings && settings->getProperty(section, key, value))
                return true;
            logMissingProperty(section, key);
            return false;
        }

        void writeSetting(const String& section, const String& key, Bool value)
        {
            if (iSettings* settings = iSettings::getSingletonPtr())
                settings->setProperty(section, key, value);
        }

        String boolText(Bool value) { return value ? "true" : "false"; }

        // A service's own shutdown, then the service itself; nothing when start-up never made it.
        template <class T>
        void takeDown(T*& service)
        {
            if (!service)
                return;
            service->shutdown();
            delete service;
            service = nullptr;
        }

        // A data file the game cannot start without: say which, then stop start-up.
        void requireReadable(const String& path, Bool folder)
        {
            struct stat info;
            const bool present = (stat(path.c_str(), &info) == 0) && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
            if (present && access(path.c_str(), folder ? (R_OK | X_OK) : R_OK) == 0)
                return;
            const String what = folder ? "data folder" : "data file";
            logError("Can't open " + what + " '" + path + "'");
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Can't open " + what + " '" + path + "'", kInitializeSource);
        }

        // Two numbers, each side finite and within the engine's bounds.
        Bool readResolution(const String& text, Vector2& size)
        {
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            String x, y, more;
            if (!(in >> x >> y) || (in >> more))
                return false;
            char* end = nullptr;
            size.x = std::strtof(x.c_str(), &end);
            if (*end)
                return false;
            size.y = std::strtof(y.c_str(), &end);
            if (*end)
                return false;
            return std::isfinite(size.x) && std::isfinite(size.y) && size.x >= cEngine::kMinResolution.x &&
                   size.y >= cEngine::kMinResolution.y && size.x <= cEngine::kMaxResolutionSide &&
                   size.y <= cEngine::kMaxResolutionSide;
        }

        Bool isPackEntry(const String& entry)
        {
            String lower = entry;
            Ogre::StringUtil::toLowerCase(lower);
            return Ogre::StringUtil::endsWith(lower, ".pack", false) || Ogre::StringUtil::match(lower, "*.pack/*", false);
        }
    }

    cStaticPluginLoader::cStaticPluginLoader(Ogre::Root* root)
    {
        const String folder = VRX_OGRE_PLUGIN_DIR;
        root->loadPlugin(folder + "/RenderSystem_GL");
        root->loadPlugin(folder + "/Codec_STBI");
    }

    const Vector2 cEngine::kMinResolution(640, 480);

    String cEngine::resolutionBoundsText()
    {
        const String most = std::to_string(static_cast<int>(kMaxResolutionSide));
        return std::to_string(static_cast<int>(kMinResolution.x)) + " " + std::to_string(static_cast<int>(kMinResolution.y)) +
               " to " + most + " " + most;
    }

    cEngine::cEngine() = default;

    cEngine::~cEngine()
    {
        m_listeners.clear();
        m_components.clear();
    }

    void cEngine::initialize(const Ogre::NameValuePairList* params)
    {
        cApplication& application = cApplication::getSingleton();

        m_file_manager = new cFileManager();
        m_file_manager->setDirs(m_data_folder, m_data_folder);

        String sharedName = "vrxApplication";
        if (params && params->count("sharedDir"))
            sharedName = params->at("sharedDir");

        const String common = getCommonAppDataFolder().asUTF8();
        if (!common.empty())
            m_shared_folder = Ogre::StringUtil::standardisePath(common + "/" + sharedName + "/");
        // No per-user folder ends a start: the game plays, and where the folder can't be trusted to
        // keep the player's files, this session keeps nothing there, as for a player held in
        // memory. Each start judges the folder afresh.
        keepNothingInUserFolder(String());
        String reason;
        const ePrivateFolder folderState = preparePrivateFolder(
            m_shared_folder.empty() ? m_shared_folder : m_shared_folder.substr(0, m_shared_folder.size() - 1), reason);
        // "'/home/ada/.local/share/…/' is read-only"
        const String folder = "'" + (m_shared_folder.empty() ? sharedName : m_shared_folder) + "' " + reason;
        String folderNote;
        switch (folderState)
        {
        case PF_READY:
            break;
        case PF_TIGHTENED:
            folderNote = "The per-user folder '" + m_shared_folder + "' was open to other users: its mode is now 0700";
            break;
        case PF_OPEN_TO_READ:
            folderNote = "The per-user folder " + folder + ": it is used as it is";
            break;
        case PF_KEEPS_NOTHING:
            keepNothingInUserFolder("the per-user folder " + folder);
            folderNote = "The per-user folder " + folder + ": the game plays, and this session's settings and progress "
                         "are not kept";
            break;
        case PF_REFUSED:
            // Another user's folder, or whatever stands in its place, is not read either.
            readNothingInUserFolder("the per-user folder " + folder);
            folderNote = "The per-user folder " + folder + ": nothing in it is read, and this session's settings and "
                         "progress are not kept";
            break;
        }

        // The log goes to "vrx.log" in the per-user folder; the last session's stays beside it where
        // that name may be written. Whatever else lies at the log's name (a read-only file too) is
        // left alone, and so is a folder that keeps nothing this session: the log then goes to
        // standard error, which a desktop session or a terminal keeps. The rendering library's own
        // log writes no file: its lines come to the log output.
        String logNote, logRefused;
        if (whyUserFolderKeepsNothing().empty())
        {
            logNote = startLogFile(m_shared_folder + "vrx.log", logRefused);
            if (!logRefused.empty())
                std::fprintf(stderr, "The log '%s' %s: it is left alone, and this session's log goes to standard error\n",
                             (m_shared_folder + "vrx.log").c_str(), logRefused.c_str());
            else
                m_log_path = m_shared_folder + "vrx.log";
        }
        g_log_output = new cLogOutput(m_log_path);
        m_log_path = g_log_output->path();
        g_log_manager = new Ogre::LogManager();
        g_log_manager->createLog(m_shared_folder + "vrx.log", true, false, true)->addListener(g_log_output);
        m_root = new Ogre::Root("", "", m_shared_folder + "vrx.log");
        g_overlay_system = new Ogre::OverlaySystem();

        seedRandom(static_cast<UInt>(static_cast<std::uint32_t>(std::time(nullptr)) * 123456789u));

        logInitialize("engine version: " + engineVersion().toString());
        if (!logNote.empty())
            logMessage(logNote);
        if (!instanceLockNote().empty())
            logMessage(instanceLockNote());
        if (folderState == PF_TIGHTENED || folderState == PF_OPEN_TO_READ)
            logMessage(folderNote);
        else if (!folderNote.empty())
            logError(folderNote);

        g_plugin_loader = new cStaticPluginLoader(m_root);

        m_xml_manager = new cXmlManager();
        m_resource_manager = new cResourceManager();
        m_resource_manager->initialize();

        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (params && params->count("gameData"))
        {
            m_data_folder = "./" + params->at("gameData");
            requireReadable(m_data_folder, true);
            requireReadable(m_data_folder + "/engine.pack", false);
            if (!groups.resourceGroupExists("Internal"))
                groups.createResourceGroup("Internal");
            groups.addResourceLocation(m_data_folder + "/engine.pack", "Zip", "Internal", true);
        }
        else
        {
            m_data_folder = Ogre::StringUtil::normalizeFilePath("./", false);
        }
        addResourceLocations();

        (new cConstants())->load("common/constants.xml");
        m_settings = new cSettings("common/settings.xml");
        m_settings->load();
        m_string_manager = new cStringManager();
        m_string_manager->load();

        Ogre::RenderSystemList renderers = m_root->getAvailableRenderers();
        if (renderers.empty() || !renderers.front())
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Can't find suitable render", kInitializeSource);
        m_root->setRenderSystem(renderers.front());

        UInt vsyncInterval = 1, colorDepth = 32, defaultMipMaps = 0;
        Bool depthBuffer = true, outerDimension = false;
        readConstant("graph", "vsync_interval", vsyncInterval);
        readConstant("graph", "color_depth", colorDepth);
        readConstant("graph", "depth_buffer", depthBuffer);
        readConstant("graph", "outer_dimension", outerDimension);
        readConstant("graph", "default_mip_maps", defaultMipMaps);
        Bool vsync = true, fullScreen = false;
        UInt fsaa = 0;
        readSetting("graph", "vsync", vsync);
        readSetting("graph", "fsaa", fsaa);
        String resolutionText;
        if (readSetting("graph", "resolution", resolutionText) && !readResolution(resolutionText, m_resolution))
        {
            // The text as the player wrote it; the size used is written back at shutdown, so the
            // refusal is told once.
            m_resolution = Vector2(1024, 768);
            logError("Resolution '" + resolutionText + "' is out of bounds (" + resolutionBoundsText() +
                     "): 1024 768 is used");
            m_settings->setProperty("graph", "resolution", m_resolution);
        }
        readSetting("graph", "full_screen", fullScreen);
        // The flag as shutdown writes it ("false" reads as "0"), so that only a change of the
        // player's tells the settings from how they started.
        writeSetting("graph", "full_screen", fullScreen);
        m_full_screen_setting = fullScreen;
        m_settings->markStart();
        // Some drivers (the software one among them) show a frame at once even with vsync on:
        // the main loop then keeps to the display's rate by itself.
        if (vsync)
        {
            const Float rate = getDisplayRefreshRate();
            m_frame_period = 1.0f / (rate >= 20.0f && rate <= 500.0f ? rate : 60.0f);
        }

        Ogre::NameValuePairList windowParams;
        if (params)
            windowParams = *params;
        windowParams["vsync"] = boolText(vsync);
        windowParams["vsyncInterval"] = std::to_string(vsyncInterval);
        windowParams["colourDepth"] = std::to_string(colorDepth);
        windowParams["depthBuffer"] = boolText(depthBuffer);
        windowParams["FSAA"] = std::to_string(fsaa);
        windowParams["outerDimensions"] = boolText(outerDimension);
        windowParams["border"] = "fixed";
        windowParams["iconId"] = std::to_string(application.getIconId());
        windowParams["wndClassName"] = windowClassName(application.getSharedFolder());

        UTFString title = "VRX: Engine";
        readConstant("game", "window_title", title);

        // Resource work runs on the main thread: the work queue gets no worker threads.
        if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(m_root->getWorkQueue()))
            queue->setWorkerThreadCount(0);
        m_root->initialise(false, "OGRE Render Window");

        // Full screen for this run only: the setting stays the player's.
        m_forced_full_screen = !fullScreen && !isWindowedModeAllowed(m_resolution);
        if (m_forced_full_screen)
        {
            fullScreen = true;
            logMessage("A window of " + Ogre::StringConverter::toString(m_resolution) + " does not fit the desktop: the game runs in full screen");
        }

        // The window opens as a window and enters full screen as Alt+Enter takes it there: a window
        // the rendering library makes full screen where no window manager does it for it stays
        // full screen to the library for good, and could never be a window again.
        m_window = m_root->createRenderWindow(title.asUTF8(), static_cast<unsigned>(m_resolution.x),
                                              static_cast<unsigned>(m_resolution.y), false, &windowParams);
        if (!m_window)
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "Can't create render window", kInitializeSource);
        cWindowEventUtilities::attachWindow(m_window, windowParams);
        if (fullScreen)
        {
            const Vector2 desktop = getDesktopSize();
            cWindowEventUtilities::setFullScreen(m_window, true, static_cast<unsigned>(desktop.x),
                                                 static_cast<unsigned>(desktop.y));
        }
        // A new window shows nothing until a frame is drawn into it.
        cFrameChanges::mark();

        setWindowTitle(m_window, title);
        m_window->setDeactivateOnFocusChange(false);
        Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(defaultMipMaps);

        m_input_manager = new cInputManager();
        m_input_manager->initialize(m_window);

        m_scene_manager = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "Default");
        m_scene_manager->addRenderQueueListener(g_overlay_system);
        m_camera = m_scene_manager->createCamera("Default");
        m_scene_manager->getRootSceneNode()->createChildSceneNode()->attachObject(m_camera);

        Color background(0, 0, 0, 1);
        readConstant("graph", "back_color", background);
        m_viewport = m_window->addViewport(m_camera, 0, 0, 0, 1, 1);
        m_viewport->setBackgroundColour(background);

        m_camera->setAutoAspectRatio(true);
        m_camera->setAspectRatio(static_cast<Ogre::Real>(m_viewport->getActualWidth()) /
                                 static_cast<Ogre::Real>(m_viewport->getActualHeight()));
        m_camera->setNearClipDistance(1);
        m_camera->setFarClipDistance(10000);

        Ogre::Math::setAngleUnit(Ogre::Math::AU_DEGREE);
        groups.initialiseAllResourceGroups();

        m_time = new cTime();

        m_sound_manager = new cSoundManager();
        m_sound_manager->initialize();

        m_logic = new cLogic();
        m_logic->initialize();

        if (application.useEngineDebug())
        {
            m_engine_debug = new cEngineDebug();
            m_engine_debug->initialize();
            Bool showFps = false;
            readConstant("debug", "show_fps", showFps);
            m_engine_debug->setOverlayVisible(showFps, true);
        }

        initializeHelpers();

        Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(defaultMipMaps);
        m_window->resetStatistics();
        m_root->clearEventTimes();
    }

    void cEngine::addResourceLocations()
    {
        // The game wants the location added last to win for a file name that several hold: the
        // packs, then the data folder, then the per-user folder.
        std::vector<sResourceLocation> locations;
        StringVectorPtr packs = cApplication::getSingleton().getPackList();
        for (const String& entry : *packs)
        {
            const String path = m_data_folder + "/" + entry;
            const bool zip = isPackEntry(entry);
            if (zip && !Ogre::StringUtil::match(entry, "*.pack/*", false))
                requireReadable(path, false);
            else if (!zip)
                requireReadable(path, true);
            locations.push_back({path, zip ? "Zip" : "FileSystem"});
        }
        if (userFolderIsRead())
            locations.push_back({m_shared_folder, "UserFolder"});
        addResourceLocationsLastWins(locations, kGameDataGroup);
    }

    void cEngine::update(Float dt)
    {
        m_time->update(dt);
        // Background resource answers first, then the player's input, then sound, and the logic
        // last, so that it sees all of them in the same frame.
        m_resource_manager->update(dt);
        m_input_manager->capture();
        m_sound_manager->update(dt);
        m_logic->update(m_time->getFrameTime());
        if (m_engine_debug)
            m_engine_debug->update();
    }

    void cEngine::shutdown()
    {
        shutdownHelpers();
        takeDown(m_engine_debug);
        // Shutdown also takes down an engine whose start-up failed half way.
        if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
            overlays->destroyAll();

        takeDown(m_logic);
        takeDown(m_sound_manager);
        delete m_time;
        m_time = nullptr;

        takeDown(m_resource_manager);
        takeDown(m_string_manager);
        delete m_xml_manager;
        m_xml_manager = nullptr;

        takeDown(m_input_manager);

        if (m_settings)
        {
            if (m_window && !m_forced_full_screen)
                writeSetting("graph", "full_screen", isFullScreen());
            // A settings file that can't be written costs the player the changes, not the rest of
            // the shutdown; the reason is in the log already.
            try
            {
                m_settings->save();
            }
            catch (...)
            {
                logError("The settings were not saved");
            }
            delete m_settings;
            m_settings = nullptr;
        }
        delete iConstants::getSingletonPtr();

        delete g_plugin_loader;
        g_plugin_loader = nullptr;

        if (m_window)
            cWindowEventUtilities::detachWindow(m_window);
        if (m_scene_manager)
            m_scene_manager->removeRenderQueueListener(g_overlay_system);
        if (m_root)
            m_root->shutdown();
        delete g_overlay_system;
        g_overlay_system = nullptr;
        m_window = nullptr;
        m_viewport = nullptr;
        m_scene_manager = nullptr;
        m_camera = nullptr;

        if (m_file_manager)
            m_file_manager->shutdown();
        delete m_file_manager;
        m_file_manager = nullptr;

        logShutdown("engine");
        delete m_root;
        m_root = nullptr;
        delete g_log_manager;
        g_log_manager = nullptr;
        delete g_log_output;
        g_log_output = nullptr;
    }

    Bool cEngine::isFullScreen() const { return m_window && cWindowEventUtilities::isFullScreen(m_window); }

    Bool cEngine::optionsChanged() const
    {
        if (!m_settings)
            return false;
        // The window mode as shutdown writes it: full screen forced on a window too large for the
        // desktop is written as the player left it.
        if (m_window && !m_forced_full_screen && isFullScreen() != m_full_screen_setting)
            return true;
        // The volumes are the player's profile's to keep: it gives them back when he is chosen.
        return m_settings->changedSinceStart({"sound"});
    }

    String cEngine::whatStopsKeepingOptions() const
    {
        if (!optionsChanged())
            return String();
        const String stop = m_settings->whatStopsSaving();
        return stop.empty() ? stop : "the settings can't be saved: " + stop;
    }

    Bool cEngine::isWindowedModeAllowed(const Vector2& size) const
    {
        const Vector2 desktop = getDesktopSize();
        const Vector2 framed = getFramedWindowSize(size);
        return framed.x <= desktop.x && framed.y <= desktop.y;
    }

    void cEngine::setFullScreen(Bool fullScreen)
    {
        if (!isWindowedModeAllowed(m_resolution) && !fullScreen)
            return;
        if (!m_window || isFullScreen() == fullScreen)
            return;
        const Vector2 size = fullScreen ? getDesktopSize() : m_resolution;
        cWindowEventUtilities::setFullScreen(m_window, fullScreen, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y));
        writeSetting("graph", "full_screen", fullScreen);
        cFrameChanges::mark();
        m_window->update(true);
        m_window->windowMovedOrResized();
        const std::vector<iEngineListener*> listeners = m_listeners;
        for (iEngineListener* listener : listeners)
            listener->onFullScreenChanged(fullScreen);
    }

    void cEngine::toggleFullScreen() { setFullScreen(!isFullScreen()); }

    void cEngine::windowMovedOrResized()
    {
        cFrameChanges::mark();
        if (m_window)
            m_window->windowMovedOrResized();
    }

    Vector2 cEngine::getWindowSize() const
    {
        if (!m_viewport)
            return Vector2::ZERO;
        return Vector2(static_cast<Float>(m_viewport->getActualWidth()), static_cast<Float>(m_viewport->getActualHeight()));
    }

    void cEngine::registerListener(iEngineListener* listener)
    {
        if (hasListener(listener))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Listener already registered",
                        "void cEngine::registerListener(iEngineListener *listener)");
        m_listeners.push_back(listener);
    }

    void cEngine::unregisterListener(iEngineListener* listener)
    {
        auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (found == m_listeners.end())
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Listener doesn't registered",
                        "void cEngine::unregisterListener(iEngineListener *listener)");
        m_listeners.erase(found);
    }

    Bool cEngine::hasListener(iEngineListener* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }

    void cEngine::notifyFullScreenChanged(Bool fullScreen)
    {
        const std::vector<iEngineListener*> listeners = m_listeners;
        for (iEngineListener* listener : listeners)
            listener->onFullScreenChanged(fullScreen);
    }

    Bool cEngine::installComponent(iComponent* component)
    {
        if (hasComponent(component))
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Component '" + component->getName() + "' already installed",
                        "bool cEngine::installComponent(iComponent *component)");
        m_components.push_back(component);
        logMessage("Register: component '" + component->getName() + "'");
        component->initialize();
        return true;
    }

    void cEngine::uninstallComponent(iComponent* component)
    {
        auto found = std::find(m_components.begin(), m_components.end(), component);
        if (found == m_components.end())
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM,
                        "There are no insyalled component '" + component->getName() + "'",
                        "void cEngine::uninstallComponent(iComponent *component)");
        logMessage("Unregister: component '" + component->getName() + "'");
        component->shutdown();
        m_components.erase(std::find(m_components.begin(), m_components.end(), component));
    }

    Bool cEngine::hasComponent(iComponent* component) const
    {
        return std::find(m_components.begin(), m_components.end(), component) != m_components.end();
    }
}
