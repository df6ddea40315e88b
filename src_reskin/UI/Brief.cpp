/*
 * Builds the level's briefing window and pages through it. The constructor makes the title, the
 * text and two buttons as children and places them from the layout; loadText then fills the pages
 * from the level file and binds the clicks. The static click handlers reach the window as the
 * parent of the clicked button. showNextPage walks the page index up to the page count, where
 * close hides the window, makes the game forget it and hands it to the scavenger.
 */
#include "Brief.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "LayoutFile.h"
#include "UIButton.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <cassert>

const vrx::String cBrief::LAYOUT_FILE = "UI/Brief.xml";

namespace
{
    // Fast paging does not stack the page sound.
    const vrx::Float kPageSoundSilence = 0.2f;

    // Null for a missing button or for a parent that is not a briefing window, so the handlers
    // then do nothing.
    cBrief* briefOf(vrx::cView* button) { return button ? dynamic_cast<cBrief*>(button->getParent()) : nullptr; }

    // The level no longer holds a window that is going.
    void forgetBrief(cBrief* brief)
    {
        cGame* game = cGame::getSingletonPtr();
        // Cleared only while the game still points at this window, so a different window the game
        // holds stays.
        if (game && game->m_brief == brief)
            game->m_brief = nullptr;
    }
}

cBrief::cBrief() : vrx::cControl(nullptr)
{
    VRX_TRY
    m_next = new cUIButton(this);
    m_ok = new cUIButton(this);
    m_title = new vrx::cMultilineText(this);
    m_text = new vrx::cMultilineText(this);
    vrx::XmlResourcePtr holder;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, holder))
        loadXML(root);
    VRX_CATCH("cBrief::cBrief()")
}

// Forgets again for a window freed without close; after close the game no longer points here and
// nothing changes.
cBrief::~cBrief() { forgetBrief(this); }

void cBrief::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    loadLayoutChild(xml_doc, "Title", m_title);
    loadLayoutChild(xml_doc, "Text", m_text);
    loadLayoutChild(xml_doc, "NextBtn", m_next);
    loadLayoutChild(xml_doc, "CloseBtn", m_ok);
    vrx::cControl::loadXML(xml_doc);
    VRX_CATCH("void cBrief::loadXML(iXml* xml_doc)")
}

void cBrief::loadText(vrx::iXml* xml)
{
    VRX_TRY
    m_pages.clear();
    m_cur_page = 0;
    vrx::iXml* brief = nullptr;
    if (xml && xml->getChild("Brief", brief) && brief)
    {
        const vrx::UInt count = brief->getChildrenCount();
        for (vrx::UInt i = 0; i < count; ++i)
        {
            vrx::iXml* page = nullptr;
            // Unreadable children are skipped, so page indexes count only the pages read.
            if (!brief->getChildAt(i, page, nullptr) || !page)
                continue;
            m_pages.push_back({vrx::UTFString(page->getAttribute("title")), vrx::UTFString(page->getAttribute("text"))});
        }
    }
    if (!m_pages.empty())
    {
        showPage(0);
        // Next gets its handler only when there is a page to turn.
        m_next->setOnClick(&cBrief::onNext_s);
    }
    else
    {
        m_next->disable();
        m_title->setText(vrx::UTFString(), false);
        m_text->setText(vrx::UTFString(), false);
    }
    m_ok->setOnClick(&cBrief::onOk);
    VRX_CATCH("void cBrief::loadText(iXml* xml)")
}

void cBrief::showPage(size_t page_num)
{
    VRX_TRY
    assert(page_num < m_pages.size());
    m_cur_page = page_num;
    m_title->setText(m_pages[page_num].title, false);
    m_text->setText(m_pages[page_num].text, false);
    VRX_CATCH("void cBrief::showPage(size_t page_num)")
}

void cBrief::showNextPage()
{
    VRX_TRY
    // Without pages, or once the last one has closed the window, there is nothing to turn.
    if (m_cur_page >= m_pages.size())
        return;
    ++m_cur_page;
    // With three pages, Next on index 2 makes the index 3, equal to the count, and the window
    // closes; the index stays 3, so further calls stop at the guard.
    if (m_cur_page == m_pages.size())
    {
        close();
        return;
    }
    showPage(m_cur_page);
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playSingle(SOUND_BRIEF_PAGE, kPageSoundSilence, 0.0f);
    VRX_CATCH("void cBrief::showNextPage()")
}

void cBrief::close()
{
    VRX_TRY
    disable();
    hide();
    forgetBrief(this);
    // Freed later by the scavenger rather than here, since close runs inside a click on its own
    // button.
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cBrief::close()")
}

vrx::Bool cBrief::pointInRect(const vrx::Vector2& pos) const
{
    VRX_TRY
    assert(m_ok && m_next);
    return m_ok->pointInRect(pos) || m_next->pointInRect(pos);
    VRX_CATCH("Bool cBrief::pointInRect(const Vector2& pos) const")
}

void cBrief::onOk(vrx::cView* sender)
{
    VRX_TRY
    if (cBrief* brief = briefOf(sender))
        brief->close();
    VRX_CATCH("void cBrief::onOk(cView* sender)")
}

void cBrief::onNext_s(vrx::cView* btn)
{
    VRX_TRY
    if (cBrief* brief = briefOf(btn))
        brief->showNextPage();
    VRX_CATCH("void cBrief::onNext_s(cView* btn)")
}
