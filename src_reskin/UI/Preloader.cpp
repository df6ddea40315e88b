#include "Preloader.h"
#include "AppDelegate.h"
#include "LayoutFile.h"
#include "LevelStart.h"
#include "Loadable.h"
#include "MainMenu.h"
#include "Map/MapView.h"
#include "UIButton.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>

const vrx::String cPreloader::LAYOUT_FILE = "UI/Preloader.xml";

cPreloader::cPreloader(vrx::UInt hint_index) : vrx::cAlphaBack(nullptr), m_hint_index(hint_index)
{
    VRX_TRY
    m_button = new cUIButton(this);
    m_hint_icon = new vrx::cPicture(this);
    m_hint_title = new vrx::cMultilineText(this);
    m_hint_descr = new vrx::cMultilineText(this);
    vrx::XmlResourcePtr holder;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, holder))
        loadXML(root);
    // Loading is the screen's own work, whatever its layout says.
    enable();
    VRX_CATCH("cPreloader::cPreloader(UInt hint_index)")
}

cPreloader::~cPreloader()
{
    // Discarded after its fade-out, or with the game: it is no longer a screen to pause.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
}

void cPreloader::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("ContinueTxt", child) && child && !child->getValue().empty())
        m_continue_text = child->getValue();
    m_button_laid_out = loadLayoutChild(xml_doc, "ReturnBtn", m_button);
    m_loading_text = m_button->getLabel()->getText();
    // No click while loading runs.
    m_button->disable();
    loadLayoutChild(xml_doc, "HintIcon", m_hint_icon);
    loadLayoutChild(xml_doc, "HintTitle", m_hint_title);
    loadLayoutChild(xml_doc, "HintDescr", m_hint_descr);
    vrx::parseValue(m_points_dt, xml_doc->getAttribute("points_dt"));
    loadHint(xml_doc);
    VRX_CATCH("void cPreloader::loadXML(iXml* xml_doc)")
}

void cPreloader::loadHint(vrx::iXml* xml_doc)
{
    VRX_TRY
    // Level n always shows the n-th hint, whatever its tag; a list too short for the level leaves
    // the controls as their own elements made them.
    vrx::iXml* hints = nullptr;
    vrx::iXml* hint = nullptr;
    if (!xml_doc->getChild("Hints", hints) || !hints || !hints->getChildAt(m_hint_index, hint, nullptr) || !hint)
        return;
    const vrx::String& icon = hint->getAttribute("icon");
    // A hint without a picture of its own keeps the layout's.
    if (!icon.empty())
    {
        m_hint_icon->setPicture(icon);
        m_hint_icon->setChanged();
    }
    m_hint_title->setText(vrx::UTFString(hint->getAttribute("title")), false);
    m_hint_descr->setText(vrx::UTFString(hint->getAttribute("descr")), false);
    VRX_CATCH("void cPreloader::loadHint(iXml* xml_doc)")
}

void cPreloader::addLoadable(iLoadable* loadable)
{
    VRX_TRY
    m_loadables.push_back(loadable);
    VRX_CATCH("void cPreloader::addLoadable(iLoadable* loadable)")
}

void cPreloader::onAlphaShow()
{
    VRX_TRY
    m_current = 0;
    m_loading = true;
    m_points_timer = m_points_dt;
    m_points_count = 0;
    VRX_CATCH("void cPreloader::onAlphaShow()")
}

void cPreloader::process()
{
    VRX_TRY
    vrx::cAlphaBack::process();
    if (m_loading)
    {
        if (m_loadables.empty())
        {
            // Nothing to load and nothing to start: the button stays disabled.
            vrx::logError("The loading screen has nothing to load; Continue stays disabled");
            m_loading = false;
        }
        else
        {
            vrx::Bool done = false;
            try
            {
                done = m_loadables[static_cast<size_t>(m_current)]->processLoad();
            }
            catch (const vrx::String& stack)
            {
                giveUp(stack);
                return;
            }
            catch (...)
            {
                giveUp(vrx::failureReason());
                return;
            }
            if (done && ++m_current == static_cast<vrx::Int>(m_loadables.size()))
            {
                m_loading = false;
                m_loaded = true;
            }
        }
    }
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    if (m_loaded)
    {
        m_loaded = false;
        // A layout that gives Continue no element, or leaves it the one-pixel size of a control
        // made without one, leaves the player nothing to click: the level starts once loaded.
        const vrx::Vector2& size = m_button->getSize();
        if (!m_button_laid_out || size.x <= 1.0f || size.y <= 1.0f)
        {
            vrx::logError("\"" + LAYOUT_FILE + "\": the loading screen has no Continue to click; the level starts once loaded");
            onBtnClick(m_button);
            return;
        }
        m_button->setText(m_continue_text);
        m_button->setOnClick(&cPreloader::onBtnClick);
        m_button->enable();
    }
    if (m_loading)
    {
        m_points_timer -= dt;
        if (m_points_timer < 0.0f)
        {
            // What the frame overran counts toward the next step, so the dots keep their interval
            // rather than falling a frame behind at each step; a long frame adds one step only.
            m_points_timer = std::max(0.0f, m_points_timer + m_points_dt);
            m_points_count = (m_points_count + 1) % 4;
            m_button->setText(m_loading_text + vrx::UTFString(vrx::String(static_cast<size_t>(m_points_count), '.')));
        }
    }
    VRX_CATCH("void cPreloader::process()")
}

void cPreloader::giveUp(const vrx::String& failure)
{
    VRX_TRY
    vrx::logError("\"" + LAYOUT_FILE + "\": a loading step failed; the level is not played and the map opens. " +
                  "Call stack:\n" + failure);
    // The failure ends here: a later one must not carry its path.
    vrx::callStack().clear();
    vrx::failureReason().clear();
    m_loading = false;
    m_loadables.clear();
    endLevel();
    hide();
    disable();
    vrx::cAppDelegate::makeCurrent(nullptr);
    vrx::cScavenger::discard(this);
    // Without a player, or with a map file the game cannot use (logged), the main menu opens.
    if (!vrx::cProfile::getSingletonPtr() || !cMapView::showMap(-1))
        cMainMenu::bringUp();
    VRX_CATCH("void cPreloader::giveUp(const String& failure)")
}

void cPreloader::onBtnClick(vrx::cView* view)
{
    VRX_TRY
    cPreloader* preloader = view ? dynamic_cast<cPreloader*>(view->getParent()) : nullptr;
    if (!preloader)
        return;
    // One click only: the fade-out must not start the level twice.
    preloader->m_button->setOnClick(nullptr);
    preloader->alphaDiscard();
    if (!preloader->m_loadables.empty())
        preloader->m_loadables.front()->onLoadFinish();
    VRX_CATCH("void cPreloader::onBtnClick(cView* view)")
}
