// The engine: owns the rendering root, the render window, scene manager, camera and viewport, and
// every engine service. The application creates it, initialises it once, updates it once a frame
// and shuts it down at the end.
#pragma once

#include "vrxSingleton.h"
#include "vrxTypes.h"

#include <OgreCommon.h>

#include <vector>

namespace Ogre
{
    class Root;
    class RenderWindow;
    class Viewport;
    class SceneManager;
    class Camera;
    class Plugin;
}

namespace vrx
{
    class iLogic;
    class cLogic;
    class iTime;
    class cTime;
    class cFileManager;
    class cInputManager;
    class cResourceManager;
    class cXmlManager;
    class cSettings;
    class cStringManager;
    class iComponent;
    class iEngineListener;
    class cSoundManager;
    class cEngineDebug;

    // Loads the render system and the image codec from the rendering library's plugin folder.
    class cStaticPluginLoader
    {
    public:
        explicit cStaticPluginLoader(Ogre::Root* root);
        virtual ~cStaticPluginLoader() = default;
    };

    class cEngine : public cSingleton<cEngine>
    {
    public:
        cEngine();
        ~cEngine() override;

        void initialize(const Ogre::NameValuePairList* params);
        void update(Float dt);
        void shutdown();

        void setFullScreen(Bool fullScreen);
        void toggleFullScreen();
        Bool isFullScreen() const;
        // Whether an option that the settings alone keep was changed this session: the window mode,
        // as shutdown would write it now, or any other value of the settings but the sound volumes
        // (the player's profile keeps those too). What the start-up put right is no change.
        Bool optionsChanged() const;
        // What stops such a change from reaching the next start, by the look the settings' save
        // makes first (a read-only file, one left as it is, a read-only folder, a session that
        // keeps nothing); empty when no such option changed or the settings can be saved.
        String whatStopsKeepingOptions() const;
        // Whether a window whose client area is size fits on the desktop with its frame.
        Bool isWindowedModeAllowed(const Vector2& size) const;
        void windowMovedOrResized();
        Vector2 getWindowSize() const;

        void registerListener(iEngineListener* listener);
        void unregisterListener(iEngineListener* listener);
        Bool hasListener(iEngineListener* listener) const;
        void notifyFullScreenChanged(Bool fullScreen);

        Bool installComponent(iComponent* component);
        void uninstallComponent(iComponent* component);
        Bool hasComponent(iComponent* component) const;

        Ogre::Root* getRoot() const { return m_root; }
        Ogre::RenderWindow* getRenderWindow() const { return m_window; }
        Ogre::Viewport* getViewport() const { return m_viewport; }
        Ogre::SceneManager* getSceneManager() const { return m_scene_manager; }
        Ogre::Camera* getCamera() const { return m_camera; }
        // The per-user folder's full path, ending in "/"; empty when the account has no home.
        const String& getSharedDir() const { return m_shared_folder; }
        // The log file's path; empty when this session's log goes to standard error.
        const String& getLogPath() const { return m_log_path; }
        const String& getDataFolder() const { return m_data_folder; }
        const Vector2& getResolution() const { return m_resolution; }
        // The time one frame should take when "vsync" is on (one refresh of the display, 60 Hz
        // when the display does not say); 0 with vsync off.
        Float getFramePeriod() const { return m_frame_period; }
        // The largest "resolution" side the engine accepts; larger ones are replaced by 1024 x 768.
        static constexpr Float kMaxResolutionSide = 16384.0f;
        // The smallest window the interface can be played in.
        static const Vector2 kMinResolution;
        // "640 480 to 16384 16384", as the log tells a refused resolution.
        static String resolutionBoundsText();
        static Float getUIScale() { return 1.0f; }
        // The debug overlay, or null when the game did not ask for it.
        cEngineDebug* getEngineDebug() const { return m_engine_debug; }

    private:
        void addResourceLocations();

        Ogre::Root* m_root = nullptr;
        Ogre::RenderWindow* m_window = nullptr;
        Ogre::Viewport* m_viewport = nullptr;
        Ogre::SceneManager* m_scene_manager = nullptr;
        Ogre::Camera* m_camera = nullptr;
        cLogic* m_logic = nullptr;
        cTime* m_time = nullptr;
        cFileManager* m_file_manager = nullptr;
        cInputManager* m_input_manager = nullptr;
        cResourceManager* m_resource_manager = nullptr;
        cXmlManager* m_xml_manager = nullptr;
        cSettings* m_settings = nullptr;
        cStringManager* m_string_manager = nullptr;
        std::vector<iComponent*> m_components;
        String m_data_folder;
        String m_shared_folder;
        String m_log_path;
        Vector2 m_resolution = Vector2(1024, 768);
        Float m_frame_period = 0.0f;
        // Full screen because the window would not fit the desktop, not by the player's choice.
        Bool m_forced_full_screen = false;
        // The window mode the settings gave at start.
        Bool m_full_screen_setting = false;
        std::vector<iEngineListener*> m_listeners;
        cSoundManager* m_sound_manager = nullptr;
        cEngineDebug* m_engine_debug = nullptr;
    };
}
