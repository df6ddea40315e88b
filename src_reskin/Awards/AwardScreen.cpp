/*
 * The award list screen: it is built from its layout file, copies a hidden row prototype into a
 * fixed number of rows, and fills those rows from the award manager starting at award m_first.
 * open() builds the screen, starts its fade-in and makes it the current screen. When the fade-in
 * ends, onAlphaShow fills the rows and arms the return button, Escape and the scroll bar.
 * Scrolling changes m_first and refills the rows. close() disarms those inputs and fades out, and
 * onAlphaHide then calls the close callback once with the opener, stops being the current screen
 * and hands itself to the scavenger.
 */
#include "Awards/AwardScreen.h"
#include "AppDelegate.h"
#include "Awards/AwardItem.h"
#include "Awards/AwardManager.h"
#include "Menus/FadeScreen.h"
#include "UI/LayoutFile.h"
#include "UI/ScrollBar.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <string>

const vrx::String cAwardScreen::LAYOUT_FILE = "Awards/AwardScreen.xml";

// The children are made before the layout is read so that loadXML can fill each one by its name.
// When the layout file cannot be opened, loadXML never runs, m_amount stays 0 and no rows are
// made.
cAwardScreen::cAwardScreen(vrx::cView* opener) : vrx::cAlphaBack(nullptr), m_opener(opener)
{
    VRX_TRY
    m_return_btn = new cUIButton(this);
    m_progress_txt = new vrx::cTextLine(this);
    m_progress = new cUnitProgress(this);
    m_item_proto = new cAwardItem(this);
    m_scroll_bar = new cScrollBar(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    VRX_CATCH("cAwardScreen::cAwardScreen(cView* opener)")
}

// Escape is unbound here only when it is still bound, which also covers a screen that is freed
// without close() having run.
cAwardScreen::~cAwardScreen()
{
    VRX_TRY
    unbindEscape();
    // The rows are children and go with the screen.
    m_items.clear();
    VRX_CATCH("cAwardScreen::~cAwardScreen()")
}

cAwardScreen* cAwardScreen::open(vrx::cView* opener, const tCloseCallback& on_close, vrx::Float fade_time)
{
    VRX_TRY
    cAwardScreen* screen = new cAwardScreen(opener);
    screen->setCloseCallback(on_close);
    // The screen starts hidden and enabled; alphaShow begins the fade-in, and the inputs are armed
    // only when it ends, in onAlphaShow.
    screen->hide();
    screen->enable();
    screen->alphaShow();
    // Without the fade screen the new screen still fades in but has no dimming layer under it;
    // without the app delegate it is not made current.
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
    {
        if (fade_time > 0.0f)
            fade->show(screen, fade_time);
        else
            fade->show(screen);
    }
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(screen);
    return screen;
    VRX_CATCH("cAwardScreen* cAwardScreen::open(cView* opener, const tCloseCallback& on_close, Float fade_time)")
}

void cAwardScreen::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    loadLayoutChild(xml_doc, "ReturnBtn", m_return_btn);
    loadLayoutChild(xml_doc, "ProgressTxt", m_progress_txt);
    loadLayoutChild(xml_doc, "Progress", m_progress);
    loadLayoutChild(xml_doc, "ItemProto", m_item_proto);
    loadLayoutChild(xml_doc, "ScrollBar", m_scroll_bar);
    m_item_proto->hide();
    vrx::parseValue(m_amount, xml_doc->getAttribute("amount"));
    // A row past the last award would only ever stay hidden; a damaged layout asking for thousands
    // of them would hold the game up while it made them.
    if (m_amount > AWARDS_COUNT)
    {
        vrx::logError(LAYOUT_FILE + ": \"amount\" " + std::to_string(m_amount) + " asks for more rows than the " +
                      std::to_string(static_cast<vrx::Int>(AWARDS_COUNT)) + " awards; " +
                      std::to_string(static_cast<vrx::Int>(AWARDS_COUNT)) + " rows are made");
        m_amount = AWARDS_COUNT;
    }
    vrx::parseValue(m_src_pos, xml_doc->getAttribute("src_pos"));
    vrx::parseValue(m_offset, xml_doc->getAttribute("offset"));
    m_items.clear();
    // Each row copies the prototype and is placed at src_pos plus i offsets. With src_pos (100,50)
    // and offset (0,80), row 2 sits at (100,210).
    for (vrx::UInt i = 0; i < m_amount; ++i)
    {
        cAwardItem* row = new cAwardItem(*m_item_proto);
        row->setParent(this);
        row->setPosition(m_src_pos + m_offset * static_cast<vrx::Float>(i));
        m_items.push_back(row);
    }
    // The bar runs from 0 to the number of awards, so it reads as earned out of all; update sets
    // the real count.
    m_progress->setMaxValue(static_cast<vrx::Float>(AWARDS_COUNT));
    m_progress->setCurrent(0.0f);
    // Nothing of the list acts before the fade-in has ended.
    m_scroll_bar->disable();
    VRX_CATCH("void cAwardScreen::loadXML(iXml* xml_doc)")
}

void cAwardScreen::onAlphaShow()
{
    VRX_TRY
    update();
    m_return_btn->setOnClick(&cAwardScreen::onReturnBtnClick);
    // Checking first keeps a second fade-in from binding the key twice.
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        if (!input->isKeyPressBound(this, &cAwardScreen::onEscapeKey))
            input->bindKeyPress(this, &cAwardScreen::onEscapeKey);
    m_scroll_bar->enable();
    // The bar starts at the first award shown, so a screen shown again keeps its scroll place.
    m_scroll_bar->m_value = static_cast<vrx::Float>(m_first);
    m_scroll_bar->m_min = 0.0f;
    // A layout with more rows than awards has nothing to scroll.
    m_scroll_bar->m_max = m_amount < AWARDS_COUNT ? static_cast<vrx::Float>(AWARDS_COUNT - m_amount) : 0.0f;
    m_scroll_bar->placeSlider();
    m_scroll_bar->setOnScrollChange(&cAwardScreen::onScrollChange);
    VRX_CATCH("void cAwardScreen::onAlphaShow()")
}

void cAwardScreen::onAlphaHide()
{
    VRX_TRY
    hide();
    if (m_close_callback)
    {
        // Cleared before the call: the callback is made once, whatever it does.
        const tCloseCallback callback = m_close_callback;
        m_close_callback = nullptr;
        callback(m_opener);
    }
    hide();
    disable();
    // The opener has made itself current again; the screen must not stay so once it is gone.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    // The check keeps the screen from being handed to the scavenger a second time if it is there
    // already.
    if (!vrx::cScavenger::isInGarbage(this))
        vrx::cScavenger::discard(this);
    VRX_CATCH("void cAwardScreen::onAlphaHide()")
}

// The button's parent is the screen, as the constructor made it; a view with any other parent does
// nothing.
void cAwardScreen::onReturnBtnClick(vrx::cView* view)
{
    VRX_TRY
    if (cAwardScreen* screen = view ? dynamic_cast<cAwardScreen*>(view->getParent()) : nullptr)
        screen->close();
    VRX_CATCH("void cAwardScreen::onReturnBtnClick(cView* view)")
}

// The key is bound with the screen as its view, so v is the screen itself; any key other than
// Escape is not taken and returns false.
vrx::Bool cAwardScreen::onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt)
{
    VRX_TRY
    cAwardScreen* screen = dynamic_cast<cAwardScreen*>(v);
    if (!screen || evt.key != OIS::KC_ESCAPE)
        return false;
    screen->close();
    return true;
    VRX_CATCH("Bool cAwardScreen::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

void cAwardScreen::onScrollChange(vrx::cView* _self, vrx::Float _val)
{
    VRX_TRY
    cAwardScreen* screen = _self ? dynamic_cast<cAwardScreen*>(_self->getParent()) : nullptr;
    if (!screen)
        return;
    // The scroll value is truncated, and negative values become 0: a value of 3.7 shows the list
    // from award 3.
    screen->m_first = _val > 0.0f ? static_cast<vrx::UInt>(_val) : 0;
    screen->update();
    VRX_CATCH("void cAwardScreen::onScrollChange(cView* _self, Float _val)")
}

// The callbacks are cleared before the fade-out so that neither a click nor a scroll can act on
// the screen while it fades.
void cAwardScreen::close()
{
    VRX_TRY
    unbindEscape();
    m_return_btn->setOnClick(nullptr);
    m_scroll_bar->setOnScrollChange(nullptr);
    m_scroll_bar->disable();
    alphaHide();
    VRX_CATCH("void cAwardScreen::close()")
}

void cAwardScreen::unbindEscape()
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (input && input->isKeyPressBound(this, &cAwardScreen::onEscapeKey))
        input->unbindKeyPress(this, &cAwardScreen::onEscapeKey);
}

void cAwardScreen::update()
{
    VRX_TRY
    const cAwardManager* manager = cAwardManager::getSingletonPtr();
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        cAwardItem* row = m_items[i];
        const size_t index = m_first + i;
        // Rows past the last award, or every row when there is no manager, are hidden: m_first 22
        // with 6 rows fills awards 22 to 24 and hides the last three rows.
        if (index >= AWARDS_COUNT || !manager)
        {
            row->hide();
            continue;
        }
        const sAwardInfo& award = manager->getAward(static_cast<eAwards>(index));
        row->setTitle(award.name);
        row->setDescr(award.text);
        row->setIcon(award.icon);
        row->setCompleted(award.earned != 0);
        row->show();
    }
    // The count and the bar cover all awards, not only the rows on show.
    const vrx::Int count = manager ? manager->earnedCount() : 0;
    m_progress_txt->setText(vrx::UTFString(std::to_string(count) + "/" + std::to_string(static_cast<vrx::Int>(AWARDS_COUNT))));
    m_progress->setCurrent(static_cast<vrx::Float>(count));
    VRX_CATCH("void cAwardScreen::update()")
}
