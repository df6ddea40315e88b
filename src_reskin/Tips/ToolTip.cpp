/*
 * Runs the build-palette and button hover boxes. loadXML builds the panel, both price lists and
 * the tagged views, which start shown, unlike a unit tip's. setShowing makes a hidden tool tip
 * transparent, hides its price lists and starts the wait. process then counts the wait down and
 * turns everything opaque at once. A negative m_delay_left marks a wait that is over, so later
 * frames do nothing until setShowing is called on a hidden tool tip again.
 */
#include "ToolTip.h"
#include "Effects/ViewTreeAlpha.h"
#include "TaggedViews.h"
#include "Tip.h"
#include "UI/PriceList.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

cToolTip::cToolTip(vrx::cView* _parent) : vrx::cPicture(_parent), m_in_res(nullptr), m_out_res(nullptr)
{
    // Both price lists are made as views of this tool tip.
    m_in_res = new cPriceList(this);
    m_out_res = new cPriceList(this);
}

cToolTip::~cToolTip()
{
    VRX_TRY
    hide();
    disable();
    m_texts.clear();
    m_pics.clear();
    VRX_CATCH("cToolTip::~cToolTip()")
}

void cToolTip::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::parseValue(m_show_delay_time, xml_doc->getAttribute("ShowDelayTime"));
    // Read for the layout files' sake; a tool tip has no rows.
    vrx::Float row_height = 0.0f;
    vrx::parseValue(row_height, xml_doc->getAttribute("rowHeight"));
    vrx::iXml* child = nullptr;
    // The panel first: its depth carries the children along, and the price lists keep their own.
    if (xml_doc->getChild("Panel", child))
    {
        // The Panel element supplies this picture's own layout and the Offset used by updatePos;
        // without it the tool tip keeps its defaults.
        vrx::cPicture::loadXML(child);
        vrx::parseValue(m_offset, child->getAttribute("Offset"));
    }
    if (xml_doc->getChild("InRes", child))
        m_in_res->loadXML(child);
    if (xml_doc->getChild("OutRes", child))
        m_out_res->loadXML(child);
    // Every text and picture starts shown and enabled; the manager hides or fills them by tag. The
    // multimap keeps every view that shares a tag, and setAllVisible reaches all of them.
    if (xml_doc->getChild("Texts", child))
        tips::loadTagged<vrx::cMultilineText>(this, child, m_texts, true);
    if (xml_doc->getChild("Pics", child))
        tips::loadTagged<vrx::cPicture>(this, child, m_pics, true);
    hide();
    VRX_CATCH("void cToolTip::loadXML(iXml *xml_doc)")
}

void cToolTip::hid() { vrx::cPicture::hid(); }

void cToolTip::setDeep(vrx::Float _deep) { vrx::cControl::setDeep(_deep); }

void cToolTip::setAlpha(vrx::Float v)
{
    VRX_TRY
    vrx::cControl::setAlpha(v);
    m_in_res->setAlpha(v);
    m_out_res->setAlpha(v);
    // Only children that are controls take the alpha; other views are passed over.
    for (vrx::cView* view : getChildren())
        if (vrx::cControl* control = dynamic_cast<vrx::cControl*>(view))
            control->setAlpha(v);
    VRX_CATCH("void cToolTip::setAlpha(Float v)")
}

void cToolTip::updatePos(const vrx::Vector2& _pos) { placeBesidePoint(this, _pos, m_offset); }

void cToolTip::setShowing()
{
    VRX_TRY
    const vrx::Bool was_hidden = !isOwnVisible();
    show();
    // A visible tool tip is left alone, so the wait is not restarted while it stays up.
    if (!was_hidden)
        return;
    // Example: ShowDelayTime 0.5 with 0.2-second frames leaves 0.3, 0.1, then -0.1, and the tool
    // tip shows whole on that third frame.
    m_delay_left = m_show_delay_time;
    setViewTreeAlpha(this, 0.0f);
    // The price lists stay hidden through the wait; process shows them again when the wait ends.
    m_in_res->hide();
    m_out_res->hide();
    VRX_CATCH("void cToolTip::setShowing()")
}

void cToolTip::setHiding()
{
    VRX_TRY
    if (isHidden())
        return;
    // There is no fade out and no alpha change; the next setShowing on a hidden tool tip sets the
    // alpha to 0 itself.
    hide();
    // Detaching lets isHidden and the manager's pointer check tell that the tool tip has left its
    // button.
    setParent(nullptr);
    VRX_CATCH("void cToolTip::setHiding()")
}

void cToolTip::process()
{
    VRX_TRY
    vrx::cPicture::process();
    vrx::iTime* time = vrx::iTime::getSingletonPtr();
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;
    // A negative value means the wait has ended; the tool tip keeps full alpha until it is shown
    // again from hidden.
    if (m_delay_left < 0)
        return;
    m_delay_left -= dt;
    // Only the frame that crosses zero shows the tool tip. A wait of exactly 0 still needs one
    // frame with time to get there.
    if (m_delay_left < 0)
    {
        setViewTreeAlpha(this, 1.0f);
        m_in_res->show();
        m_out_res->show();
    }
    VRX_CATCH("void cToolTip::process()")
}

void cToolTip::showPic(const vrx::UTFString& tag)
{
    // A multimap find yields one view with the tag; any others sharing the tag stay as they are.
    VRX_TRY
    if (vrx::cPicture* p = tips::findTagged(m_pics, tag))
        p->show();
    VRX_CATCH("void cToolTip::showPic(const UTFString &tag)")
}

void cToolTip::setText(const vrx::UTFString& tag, const vrx::UTFString& str)
{
    VRX_TRY
    if (vrx::cMultilineText* t = tips::findTagged(m_texts, tag))
        t->setText(str, true);
    VRX_CATCH("void cToolTip::setText(const UTFString &tag, const UTFString &str)")
}

void cToolTip::showText(const vrx::UTFString& tag, vrx::Bool show)
{
    VRX_TRY
    if (vrx::cMultilineText* t = tips::findTagged(m_texts, tag))
        t->setVisible(show);
    VRX_CATCH("void cToolTip::showText(const UTFString &tag, Bool show)")
}

void cToolTip::showAllTexts(vrx::Bool show)
{
    VRX_TRY
    tips::setAllVisible(m_texts, show);
    VRX_CATCH("void cToolTip::showAllTexts(Bool show)")
}

void cToolTip::showAllPics(vrx::Bool show)
{
    VRX_TRY
    tips::setAllVisible(m_pics, show);
    VRX_CATCH("void cToolTip::showAllPics(Bool show)")
}

vrx::cMultilineText* cToolTip::text(const vrx::UTFString& tag) const { return tips::findTagged(m_texts, tag); }

vrx::cPicture* cToolTip::pic(const vrx::UTFString& tag) const { return tips::findTagged(m_pics, tag); }
