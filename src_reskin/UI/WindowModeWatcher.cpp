/*
 * Keeps a map from controls to heap records of their windowed and full-screen places. update reads
 * the screen scale and offset from the sprite manager and the window from the engine, turns the
 * window's edges into layout coordinates and recomputes each record. updateControls then puts
 * every live control at one of its two places by the current mode. Controls enter through loadXML
 * or loadControl after they have loaded their own position. add gives each new control one hidden
 * guard child, whose deletion removes the record through forget.
 */
#include "WindowModeWatcher.h"
#include "Game.h"
#include "HousePanel.h"
#include "LevelUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/views/uiControl.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace
{
    // A hidden child of every registered control: when the control goes, its children go with it,
    // and this one tells the watcher to drop the control's record.
    class cWatcherGuard : public vrx::cView
    {
    public:
        // hide keeps the guard from drawing; m_control is its parent, kept only to name the record
        // when the guard is deleted.
        explicit cWatcherGuard(vrx::cControl* control) : vrx::cView(control), m_control(control) { hide(); }
        ~cWatcherGuard() override
        {
            // The singleton is looked up at deletion; with no watcher there is nothing to forget.
            if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
                watcher->forget(m_control);
        }

    private:
        vrx::cControl* m_control;
    };

    // Only direct children are checked; a control that already has a guard gets no second one, so
    // one deletion calls forget once.
    void guard(vrx::cControl* control)
    {
        for (vrx::cView* child : control->getChildren())
            if (dynamic_cast<cWatcherGuard*>(child))
                return;
        new cWatcherGuard(control);
    }
}

// A root view with no parent; update runs before any control is registered, so the first records
// are computed against real edges.
cWindowModeWatcher::cWindowModeWatcher() : vrx::cView(nullptr)
{
    VRX_TRY
    update();
    enable();
    show();
    VRX_CATCH("cWindowModeWatcher::cWindowModeWatcher()")
}

cWindowModeWatcher::~cWindowModeWatcher()
{
    // Engine callbacks stop before the records are freed; clear frees records but moves no control
    // and leaves the guards where they are.
    VRX_TRY
    if (vrx::cEngine* engine = vrx::cEngine::getSingletonPtr())
        if (engine->hasListener(this))
            engine->unregisterListener(this);
    clear();
    VRX_CATCH("cWindowModeWatcher::~cWindowModeWatcher()")
}

void cWindowModeWatcher::update()
{
    VRX_TRY
    vrx::Vector2 scale(1.0f, 1.0f);
    vrx::Vector2 offset = vrx::Vector2::ZERO;
    if (const vrx::cSpriteManager* sprites = vrx::cSpriteManager::getSingletonPtr())
    {
        scale = vrx::Vector2(sprites->getScreenScale()[0], sprites->getScreenScale()[1]);
        offset = vrx::Vector2(sprites->getScreenOffset()[0], sprites->getScreenOffset()[1]);
    }
    // A scale of 0 would put the edges at infinity: such a mapping is treated as unscaled.
    if (scale.x == 0.0f)
        scale.x = 1.0f;
    vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
    m_full_screen = engine && engine->isFullScreen();
    // Screen x maps to layout x as (screen - offset) / scale; e.g. a 1920-wide window, scale
    // 1.40625 and offset 240 give a left edge of about -170.7 and a right edge of about 1194.7.
    m_left = (0.0f - offset.x) / scale.x;
    // Without the engine the resolution falls back to 1024 by 768 and the window width to that
    // resolution's width.
    m_resolution = engine ? engine->getResolution() : vrx::Vector2(1024.0f, 768.0f);
    const vrx::Float width = engine ? engine->getWindowSize().x : m_resolution.x;
    m_right = (width - offset.x) / scale.x;
    for (auto& record : m_controls)
        updateData(record.second);
    VRX_CATCH("void cWindowModeWatcher::update()")
}

void cWindowModeWatcher::updateData(sWatcherData* swd)
{
    VRX_TRY
    swd->m_fs_pos = swd->m_pos;
    // Align 1 keeps the distance from the left edge, any other value the distance from the right
    // edge; e.g. with resolution width 1024, right 1194.7 and x 900, the control is 124 from the
    // layout's right side and goes to 1070.7.
    if (swd->m_align == 1)
        swd->m_fs_pos.x = m_left + swd->m_pos.x;
    else
        swd->m_fs_pos.x = m_right - (m_resolution.x - swd->m_pos.x);
    VRX_CATCH("void cWindowModeWatcher::updateData(sWatcherData* swd)")
}

void cWindowModeWatcher::loadXML(vrx::cControl* c, vrx::iXml* xml_doc)
{
    VRX_TRY
    if (!c || !xml_doc)
        return;
    vrx::Int align = 0;
    vrx::parseValue(align, xml_doc->getAttribute("fs_h_align"));
    // An fs_h_align of 0 or below leaves the control unregistered and unmoved.
    if (align <= 0)
        return;
    sWatcherData* swd = new sWatcherData();
    swd->m_align = align;
    // The windowed place is the position the control has now, so the control must already have
    // loaded its element.
    swd->m_pos = c->getPosition();
    updateData(swd);
    add(c, swd);
    VRX_CATCH("void cWindowModeWatcher::loadXML(cControl* c, iXml* xml_doc)")
}

void cWindowModeWatcher::add(vrx::cControl* c, sWatcherData* swd)
{
    VRX_TRY
    auto found = m_controls.find(c);
    if (found != m_controls.end())
    {
        delete found->second;
        found->second = swd;
    }
    else
    {
        m_controls[c] = swd;
        // A null key gets a record but no guard, and updateControls skips it.
        if (c)
            guard(c);
    }
    // Every control, not only the new one, is placed again for the current mode.
    updateControls();
    VRX_CATCH("void cWindowModeWatcher::add(cControl* c, sWatcherData* swd)")
}

void cWindowModeWatcher::updateControls()
{
    VRX_TRY
    for (auto& record : m_controls)
    {
        vrx::cControl* control = record.first;
        // Controls already waiting in the scavenger's garbage keep their place.
        if (!control || vrx::cScavenger::isInGarbage(control))
            continue;
        control->setPosition(m_full_screen ? record.second->m_fs_pos : record.second->m_pos);
    }
    VRX_CATCH("void cWindowModeWatcher::updateControls()")
}

void cWindowModeWatcher::clear()
{
    VRX_TRY
    for (auto& record : m_controls)
        delete record.second;
    m_controls.clear();
    VRX_CATCH("void cWindowModeWatcher::clear()")
}

void cWindowModeWatcher::forget(vrx::cControl* c)
{
    auto found = m_controls.find(c);
    // An unknown control is ignored, so a second call for the same control does nothing.
    if (found == m_controls.end())
        return;
    delete found->second;
    m_controls.erase(found);
}

void cWindowModeWatcher::loadControl(vrx::cControl* c, vrx::iXml* xml_doc, const vrx::String& tag_name)
{
    VRX_TRY
    vrx::iXml* child = nullptr;
    // Nothing is loaded or registered when any argument is null or the tag is absent.
    if (!c || !xml_doc || !xml_doc->getChild(tag_name, child) || !child)
        return;
    c->loadXML(child);
    loadXML(c, child);
    VRX_CATCH("void cWindowModeWatcher::loadControl(cControl* c, iXml* xml_doc, const String& tag_name)")
}

void cWindowModeWatcher::onFullScreenChanged(vrx::Bool /*isFullScreen*/)
{
    VRX_TRY
    update();
    updateControls();
    cGame* game = cGame::getSingletonPtr();
    // In the RESULTS and FINISHED states only the controls move; the panels are left alone.
    if (!game || game->m_game_state == RESULTS || game->m_game_state == FINISHED)
        return;
    // A house panel that is out closes here, before the opening slide starts again.
    cHousePanel* houses = game->m_level_ui ? game->m_level_ui->housePanel() : nullptr;
    if (houses && houses->isOut())
        houses->close();
    if (game->m_game_state == BRIEF_DONE)
        game->openParamsPanel();
    VRX_CATCH("void cWindowModeWatcher::onFullScreenChanged(bool isFullScreen)")
}
