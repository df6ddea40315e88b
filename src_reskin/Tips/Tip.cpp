/*
 * Runs the unit and tool-button hover tips. A box is placed beside a point, then waits and fades
 * in, one frame at a time, as process calls advanceDelayedFade. setShowing starts the wait and the
 * fade. setHiding empties the side box and resets alpha, visibility, fade direction and parent in
 * one go. isHidden checks exactly that end state, so a second hide changes nothing. cToolTip uses
 * the same placement helper.
 */
#include "Tip.h"
#include "ChildTip.h"
#include "Effects/ViewTreeAlpha.h"
#include "GameConfig.h"
#include "TaggedViews.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

namespace
{
    vrx::Float frameTime()
    {
        vrx::iTime* time = vrx::iTime::getSingletonPtr();
        // Without a time singleton every frame counts as zero, which stalls both the wait and the
        // fade.
        return time ? time->getFrameTime() : 0.0f;
    }
}

void placeBesidePoint(vrx::cControl* box, const vrx::Vector2& point, const vrx::Vector2& offset)
{
    VRX_TRY
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    // Without a config the flip point is the origin, so any point with positive coordinates puts
    // the box on the side of smaller x and y.
    const vrx::Vector2 flip = config ? config->m_tips_flip_screen_pos : vrx::Vector2::ZERO;
    const vrx::Vector2& size = box->getSize();
    vrx::Vector2 centre;
    const vrx::Bool left = point.x > flip.x;
    // Example: point (300, 200), size (100, 40), offset (10, 5) and flip (512, 384) give centre
    // (360, 225). At x 600 the centre x becomes 600 - 50 - 10 = 540 and the picture is mirrored.
    centre.x = left ? point.x - size.x / 2 - offset.x : point.x + size.x / 2 + offset.x;
    box->setInverceX(left);
    const vrx::Bool up = point.y > flip.y;
    centre.y = up ? point.y - size.y / 2 - offset.y : point.y + size.y / 2 + offset.y;
    box->setInverceY(up);
    box->setPosition(centre);
    VRX_CATCH("void placeBesidePoint(cControl *box, const Vector2 &point, const Vector2 &offset)")
}

vrx::Float fadeInStep(vrx::Float alpha, vrx::Float dt, vrx::Float show_time)
{
    if (dt <= 0)
        return alpha;
    if (show_time <= 0)
        return 1.0f;
    // Linear: with show_time 0.5 and 0.1-second frames the alpha climbs by 0.2 a frame and is
    // whole after five frames.
    return alpha + dt / show_time;
}

void advanceDelayedFade(vrx::cControl* box, vrx::Float& delay_left, vrx::Float& fade_dir, vrx::Float show_time)
{
    const vrx::Float dt = frameTime();
    if (delay_left > 0)
    {
        delay_left -= dt;
        // The frame that ends the wait does no fading; the fade starts on the next one.
        return;
    }
    if (fade_dir > 0)
    {
        const vrx::Float a = fadeInStep(box->getAlpha(), dt, show_time);
        // The alpha is read back from the box each frame, so when setShowing resets it to 0 the
        // climb starts again from there.
        setViewTreeAlpha(box, a);
        // Once whole, the fade stops, and later frames leave the alpha alone until fade_dir is
        // raised again.
        if (a >= 1)
            fade_dir = 0.0f;
    }
}

cTip::cTip(vrx::cView* _parent) : vrx::cPicture(_parent), m_child_tip(nullptr)
{
    // The side box is made once, with this tip as its parent tip.
    m_child_tip = new cChildTip(this);
}

cTip::~cTip()
{
    VRX_TRY
    hide();
    disable();
    // Only the indexes are emptied here; loadTagged made their texts and pictures as views of this
    // tip.
    m_texts.clear();
    m_pics.clear();
    VRX_CATCH("cTip::~cTip()")
}

void cTip::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cPicture::loadXML(xml_doc);
    vrx::parseValue(m_offset, xml_doc->getAttribute("Offset"));
    vrx::parseValue(m_show_delay, xml_doc->getAttribute("ShowDelay"));
    vrx::parseValue(m_show_time, xml_doc->getAttribute("ShowTime"));
    vrx::iXml* list = nullptr;
    // Texts and pictures start hidden; the manager shows the ones a unit needs.
    if (xml_doc->getChild("Texts", list))
        tips::loadTagged<vrx::cMultilineText>(this, list, m_texts, false);
    if (xml_doc->getChild("Pics", list))
        tips::loadTagged<vrx::cPicture>(this, list, m_pics, false);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("ChildTip", child))
        m_child_tip->loadXML(child);
    // The tip ends transparent and hidden, but m_fade_dir is still 0, so isHidden stays false
    // until setHiding runs.
    setViewTreeAlpha(this, 0.0f);
    hide();
    VRX_CATCH("void cTip::loadXML(iXml *xml_doc)")
}

void cTip::updatePos(const vrx::Vector2& _pos) { placeBesidePoint(this, _pos, m_offset); }

void cTip::setShowing()
{
    // The fade direction is set to 1 even for a visible tip, so a tip caught mid-fade keeps fading
    // in.
    VRX_TRY
    m_fade_dir = 1.0f;
    const vrx::Bool was_hidden = !isOwnVisible();
    show();
    // Only a hidden tip restarts its wait and drops to transparent, so repeated calls while the
    // unit refreshes do not restart the fade.
    if (was_hidden)
    {
        m_delay_left = m_show_delay;
        setViewTreeAlpha(this, 0.0f);
    }
    // The side box follows on every call and decides for itself whether it was hidden.
    m_child_tip->setShowing();
    VRX_CATCH("void cTip::setShowing()")
}

void cTip::setHiding()
{
    VRX_TRY
    if (isHidden())
        return;
    // The side box is emptied first. Alpha, visibility, fade direction and parent are then put
    // into exactly the state isHidden checks.
    m_child_tip->setHiding();
    setViewTreeAlpha(this, 0.0f);
    hide();
    m_fade_dir = -1.0f;
    setParent(nullptr);
    VRX_CATCH("void cTip::setHiding()")
}

vrx::Bool cTip::isHidden() const
{
    return !isOwnVisible() && !getParent() && m_fade_dir < 0 && getAlpha() == 0.0f && m_child_tip->isHidden();
}

void cTip::process()
{
    VRX_TRY
    vrx::cPicture::process();
    advanceDelayedFade(this, m_delay_left, m_fade_dir, m_show_time);
    VRX_CATCH("void cTip::process()")
}

void cTip::setText(const vrx::UTFString& tag, const vrx::UTFString& str)
{
    VRX_TRY
    if (vrx::cMultilineText* t = text(tag))
        t->setText(str, true);
    VRX_CATCH("void cTip::setText(const UTFString &tag, const UTFString &str)")
}

void cTip::showText(const vrx::UTFString& tag, vrx::Bool show)
{
    VRX_TRY
    if (vrx::cMultilineText* t = text(tag))
        t->setVisible(show);
    VRX_CATCH("void cTip::showText(const UTFString &tag, Bool show)")
}

void cTip::showAllTexts(vrx::Bool show)
{
    VRX_TRY
    tips::setAllVisible(m_texts, show);
    VRX_CATCH("void cTip::showAllTexts(Bool show)")
}

void cTip::showAllPics(vrx::Bool show)
{
    VRX_TRY
    tips::setAllVisible(m_pics, show);
    VRX_CATCH("void cTip::showAllPics(Bool show)")
}

vrx::cMultilineText* cTip::text(const vrx::UTFString& tag) const { return tips::findTagged(m_texts, tag); }

vrx::cPicture* cTip::pic(const vrx::UTFString& tag) const { return tips::findTagged(m_pics, tag); }
