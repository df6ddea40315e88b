/*
 * Builds level buttons for the map and keeps a level's decoration in step with its button. The map
 * makes the prototypes with the first constructor and loads them from its layout. Each district
 * copies one with the copy constructor, calls loadDecor, gives the copy a parent and then calls
 * update, which stores the level record and hooks the click. The decoration has no parent, so the
 * button forwards its show, hide, enable, disable and alpha to it and discards it in its
 * destructor.
 */
#include "UI/Map/LevelButton.h"
#include "UI/IconText.h"
#include "UI/Map/MapView.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiAlphaBack.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <string>

cLevelButton::cLevelButton(cMapView* map) : cUIButton(map), m_map(map)
{
    VRX_TRY
    m_corner = new cIconText(this);
    VRX_CATCH("cLevelButton::cLevelButton(cMapView* map)")
}

// Once reparented here, the copied corner belongs to this button; the prototype keeps its own
// corner.
cLevelButton::cLevelButton(const cLevelButton& proto) : cUIButton(proto), m_map(proto.m_map), m_prototype(&proto)
{
    VRX_TRY
    m_corner = new cIconText(*proto.m_corner);
    m_corner->setParent(this);
    VRX_CATCH("cLevelButton::cLevelButton(const cLevelButton& proto)")
}

cLevelButton::~cLevelButton()
{
    VRX_TRY
    if (m_decor)
    {
        m_decor->hide();
        m_decor->disable();
        vrx::cScavenger::discard(m_decor);
        m_decor = nullptr;
    }
    VRX_CATCH("cLevelButton::~cLevelButton()")
}

void cLevelButton::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUIButton::loadXML(xml_doc);
    vrx::iXml* corner = nullptr;
    if (m_corner && xml_doc->getChild("Corner", corner) && corner)
    {
        m_corner->loadXML(corner);
        // Placed from the button's own position.
        m_corner->setPosition(getPosition() + m_corner->getPosition());
    }
    // The corner is hidden even when there is no "Corner" element; update shows it once the
    // level's record arrives.
    if (m_corner)
        m_corner->hide();
    VRX_CATCH("void cLevelButton::loadXML(iXml* xml_doc)")
}

void cLevelButton::showed()
{
    VRX_TRY
    cUIButton::showed();
    if (m_decor)
        m_decor->show();
    VRX_CATCH("void cLevelButton::showed()")
}

void cLevelButton::hid()
{
    VRX_TRY
    cUIButton::hid();
    if (m_decor)
        m_decor->hide();
    VRX_CATCH("void cLevelButton::hid()")
}

void cLevelButton::enabled()
{
    VRX_TRY
    cUIButton::enabled();
    if (m_decor)
        m_decor->enable();
    VRX_CATCH("void cLevelButton::enabled()")
}

void cLevelButton::disabled()
{
    VRX_TRY
    cUIButton::disabled();
    if (m_decor)
        m_decor->disable();
    VRX_CATCH("void cLevelButton::disabled()")
}

void cLevelButton::setAlpha(vrx::Float v)
{
    VRX_TRY
    cUIButton::setAlpha(v);
    // No child of the button, so the map's fading reaches it only here.
    if (m_decor)
        m_decor->setupAlpha(v);
    VRX_CATCH("void cLevelButton::setAlpha(Float v)")
}

void cLevelButton::loadDecor(vrx::iXml* level_node)
{
    VRX_TRY
    vrx::iXml* node = nullptr;
    // A second call keeps the first decoration rather than making another.
    if (!level_node || !level_node->getChild("Decor", node) || !node || m_decor)
        return;
    m_decor = new vrx::cAlphaBack(nullptr);
    m_decor->loadXML(node);
    m_decor->hide();
    VRX_CATCH("void cLevelButton::loadDecor(iXml* level_node)")
}

void cLevelButton::showDecor()
{
    if (m_decor)
        m_decor->show();
}

void cLevelButton::update(const sLevelInfo& lvl_info)
{
    VRX_TRY
    m_lvl_info = lvl_info;
    // isActive reflects the prototype's flag or the active() call the district makes before this
    // call, so the order there matters.
    if (isActive())
    {
        m_corner->enable();
        m_corner->setText(vrx::UTFString(std::to_string(m_lvl_info.m_level)));
    }
    else
    {
        m_corner->disable();
        m_corner->setText(vrx::UTFString());
    }
    m_corner->show();
    // The click handler is static and finds the button again from the sender it is given.
    setOnClick(&cLevelButton::onClick_s);
    VRX_CATCH("void cLevelButton::update(const sLevelInfo& lvl_info)")
}

void cLevelButton::onClick_s(vrx::cView* _btn)
{
    VRX_TRY
    cLevelButton* button = dynamic_cast<cLevelButton*>(_btn);
    if (!button || !button->m_map)
        return;
    // Disabled first, so that a second click never starts the level again; a start that failed
    // leaves the button as it was.
    button->disable();
    if (!button->m_map->startLevel(button->m_lvl_info))
        button->enable();
    VRX_CATCH("void cLevelButton::onClick_s(cView* _btn)")
}
