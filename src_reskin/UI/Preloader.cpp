#include "Preloader.h"
#include "AppDelegate.h"
#include "LayoutFile.h"
#include "Loadable.h"
#include "UIButton.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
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
    // Whatever the layout says, the screen runs: the level loads only through it.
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
        else if (m_loadables[static_cast<size_t>(m_current)]->processLoad() &&
                 ++m_current == static_cast<vrx::Int>(m_loadables.size()))
        {
            m_loading = false;
            m_loaded = true;
        }
    }
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    if (m_loaded)
    {
        m_loaded = false;
        m_button->setText(m_continue_text);
        m_button->setOnClick(&cPreloader::onBtnClick);
        m_button->enable();
        if (!m_button_laid_out)
        {
            // A button the layout does not place cannot be clicked: the level starts on its own.
            vrx::logError(LAYOUT_FILE + ": no \"ReturnBtn\" to click; the level starts once loaded");
            onBtnClick(m_button);
            return;
        }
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
