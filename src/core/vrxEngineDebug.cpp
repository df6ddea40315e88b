// The debug overlay's panels, the numbers they show each frame and its developer keys.
#include "vrxEngineDebug.h"
#include "vrxFrameChanges.h"
#include "vrxEngine.h"
#include "vrxInputManager.h"
#include "vrxLog.h"
#include "vrxTime.h"
#include "vrxUserFiles.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace vrx
{
    namespace
    {
        // Looks the element up by name. The overlay manager throws when no element has that name,
        // which is why update wraps its calls for the full panel in a try block.
        void setCaption(const String& element, const String& caption)
        {
            Ogre::OverlayManager::getSingleton().getOverlayElement(element)->setCaption(caption);
        }

        // Walks the tree depth first and adds each parent before its children, so reading the list
        // backwards reaches every child before the container that holds it.
        void collectElements(Ogre::OverlayElement* element, std::vector<Ogre::OverlayElement*>& out)
        {
            out.push_back(element);
            if (element->isContainer())
            {
                for (const auto& child : static_cast<Ogre::OverlayContainer*>(element)->getChildren())
                    collectElements(child.second, out);
            }
        }

        // The panel goes with its elements: a text element keeps its font loaded, and a font still
        // loaded when the rendering library shuts down fails to unload after its material has gone.
        void destroyPanel(Ogre::Overlay* overlay)
        {
            // Elements are collected before the overlay is destroyed, because the overlay's list
            // of top-level containers is needed to reach them.
            Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
            std::vector<Ogre::OverlayElement*> elements;
            for (Ogre::OverlayContainer* container : overlay->get2DElements())
                collectElements(container, elements);
            overlays.destroy(overlay);
            // Walking the list in reverse destroys children before their containers, so no
            // container is destroyed while it still holds a live child.
            for (auto element = elements.rbegin(); element != elements.rend(); ++element)
                overlays.destroyOverlayElement(*element);
        }

        // With leftOnly set, only the left Alt key counts. Otherwise either Alt key does.
        Bool isAltDown(Bool leftOnly)
        {
            iInputManager& input = iInputManager::getSingleton();
            return input.isKeyDown(OIS::KC_LMENU) || (!leftOnly && input.isKeyDown(OIS::KC_RMENU));
        }
    }

    void cEngineDebug::initialize()
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        // Either panel may be missing from the loaded overlay scripts. Every later use checks
        // these pointers for null first.
        m_overlay = overlays.getByName("Core/DebugOverlay");
        m_overlay_min = overlays.getByName("Core/DebugOverlayMin");

        iInputManager::getSingleton().registerKeyListener(this);
        iInputManager::getSingleton().registerMouseListener(this);

        // The text colours Alt+F2 steps through, given as RGBA: blue, red, green, yellow, magenta,
        // cyan, white and black.
        const Color colors[COLORS_COUNT] = {Color(0, 0, 1, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 1, 0, 1),
                                            Color(1, 0, 1, 1), Color(0, 1, 1, 1), Color(1, 1, 1, 1), Color(0, 0, 0, 1)};
        // The colours must be in m_colors before applyTextColor reads m_colors[m_color_index].
        std::copy(colors, colors + COLORS_COUNT, m_colors);
        applyTextColor();
    }

    void cEngineDebug::shutdown()
    {
        if (m_overlay)
            destroyPanel(m_overlay);
        if (m_overlay_min)
            destroyPanel(m_overlay_min);
        // Clearing the pointers after destroying the panels makes later calls to update, isVisible
        // and setOverlayVisible skip the panels.
        m_overlay = nullptr;
        m_overlay_min = nullptr;
        iInputManager::getSingleton().unregisterKeyListener(this);
        iInputManager::getSingleton().unregisterMouseListener(this);
    }

    void cEngineDebug::update()
    {
        Ogre::RenderWindow* window = cEngine::getSingleton().getRenderWindow();
        // The same render-window statistics feed both panels this frame.
        const Ogre::RenderTarget::FrameStats& stats = window->getStatistics();
        using Ogre::StringConverter;

        // Its figures change every frame it is shown.
        if (isVisible())
            cFrameChanges::mark();
        if (m_overlay && m_overlay->isVisible())
        {
            // A panel that lacks an element still shows the others.
            try
            {
                setCaption("Core/AverageFps", "Average FPS: " + StringConverter::toString(stats.avgFPS));
                setCaption("Core/CurrFps", "Current FPS: " + StringConverter::toString(stats.lastFPS));
                setCaption("Core/BestFps", "Best FPS: " + StringConverter::toString(stats.bestFPS) + " " +
                                               StringConverter::toString(stats.bestFrameTime) + " ms");
                setCaption("Core/WorstFps", "Worst FPS: " + StringConverter::toString(stats.worstFPS) + " " +
                                                StringConverter::toString(stats.worstFrameTime) + " ms");
                setCaption("Core/NumTris", "Triangle Count: " + StringConverter::toString(stats.triangleCount));
                setCaption("Core/NumBatches", "Batch Count: " + StringConverter::toString(stats.batchCount));
            }
            catch (...)
            {
            }
        }

        if (m_overlay_min && m_overlay_min->isVisible())
        {
            std::ostringstream text;
            // Uses the classic locale so that numbers print with a '.' decimal point whatever the
            // global locale is.
            text.imbue(std::locale::classic());
            text << "Speed: " << iTime::getSingleton().getTimeSpeed() << "x\nFPS: " << stats.avgFPS
                 << "\nBatch: " << stats.batchCount
                 << "\nTexMem: " << (Ogre::TextureManager::getSingleton().getMemoryUsage() >> 20);
            // Appends the lines collected by addDebugText, each ending in a newline, below a
            // separator.
            if (m_show_debug_text)
                text << "\n-------\n" << m_debug_text;
            setCaption("Core/MinFpsDebugText", text.str());
        }
    }

    void cEngineDebug::setOverlayVisible(Bool visible, Bool small)
    {
        // small picks the compact panel; otherwise the full panel is used. A panel that failed to
        // load is silently ignored.
        Ogre::Overlay* overlay = small ? m_overlay_min : m_overlay;
        if (!overlay)
            return;
        // The frame is marked as changed so that showing or hiding a panel is drawn even when
        // nothing else moved.
        cFrameChanges::mark();
        if (visible)
            overlay->show();
        else
            overlay->hide();
    }

    Bool cEngineDebug::isVisible() const
    {
        return (m_overlay && m_overlay->isVisible()) || (m_overlay_min && m_overlay_min->isVisible());
    }

    void cEngineDebug::addDebugText(const String& text) { m_debug_text += text + "\n"; }

    void cEngineDebug::applyTextColor()
    {
        // Only the compact panel's text is recoloured. The element is found by name, so a missing
        // element throws here.
        if (m_overlay_min)
            Ogre::OverlayManager::getSingleton().getOverlayElement("Core/MinFpsDebugText")->setColour(m_colors[m_color_index]);
    }

    // Each F2 press moves one step through a cycle: nothing shown, then the compact panel, then
    // the compact panel with debug text, then the full panel, then nothing again.
    void cEngineDebug::switchPanels()
    {
        const Bool smallShown = m_overlay_min && m_overlay_min->isVisible();
        const Bool fullShown = m_overlay && m_overlay->isVisible();
        if (smallShown)
        {
            // The compact panel is showing without text, so the next step only adds the debug
            // text.
            if (!m_show_debug_text)
            {
                m_show_debug_text = true;
            }
            else
            {
                // The compact panel is showing with text, so the next step replaces it with the
                // full panel. The text flag is reset so a later compact panel starts without text.
                m_show_debug_text = false;
                setOverlayVisible(false, true);
                setOverlayVisible(true, false);
            }
        }
        else if (fullShown)
        {
            setOverlayVisible(false, false);
        }
        else
        {
            setOverlayVisible(true, true);
            // The flag is set false here so the first compact panel never carries text left over
            // from an earlier cycle.
            m_show_debug_text = false;
        }
    }

    bool cEngineDebug::keyPressed(const OIS::KeyEvent& arg)
    {
        // Left Alt+T cycles the camera's drawing mode from solid to wireframe to points and back
        // to solid. Any other mode also returns to solid.
        if (arg.key == OIS::KC_T && isAltDown(true))
        {
            Ogre::Camera* camera = cEngine::getSingleton().getCamera();
            cFrameChanges::mark();
            switch (camera->getPolygonMode())
            {
            case Ogre::PM_SOLID: camera->setPolygonMode(Ogre::PM_WIREFRAME); break;
            case Ogre::PM_WIREFRAME: camera->setPolygonMode(Ogre::PM_POINTS); break;
            default: camera->setPolygonMode(Ogre::PM_SOLID); break;
            }
        }

        if (arg.key == OIS::KC_F2)
        {
            if (isAltDown(false))
            {
                // The index wraps around. With 8 colours, index 7 goes back to 0.
                m_color_index = (m_color_index + 1) % COLORS_COUNT;
                applyTextColor();
            }
            else
            {
                switchPanels();
            }
        }

        if (arg.key == OIS::KC_F3)
        {
            // Into the per-user folder: the working folder may not be writable, and the player
            // finds the pictures beside the log.
            cEngine& engine = cEngine::getSingleton();
            // An empty reason means the per-user folder can take files. Otherwise the reason is
            // logged and nothing is written.
            const String why = whyUserFolderKeepsNothing();
            if (why.empty())
                engine.getRenderWindow()->writeContentsToTimestampedFile(engine.getSharedDir() + "screen", ".png");
            else
                logMessage("The screenshot is not saved: " + why);
        }

        // The time-speed keys below need either Alt key held down. F2, F3 and Alt+T have already
        // been handled above regardless of this check.
        if (!isAltDown(false))
            return true;

        iTime& time = iTime::getSingleton();
        if (arg.key == OIS::KC_COMMA)
            time.setTimeSpeed(time.getTimeSpeed() > 1.0f ? 1.0f : 0.5f);
        if (arg.key == OIS::KC_PERIOD)
            time.setTimeSpeed(time.getTimeSpeed() < 1.0f ? 1.0f : 2.0f);
        return true;
    }
}
