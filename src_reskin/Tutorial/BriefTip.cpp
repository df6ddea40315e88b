/*
 * Drives the tutorial's tip window through its life. load reads the window file and measures the
 * card and the arrow. startup fits the card to the tip's type and text and places everything.
 * process keeps the arrow on its control and bobs it once the fade-in is done, and stop fades the
 * window out. From startup until onAlphaShow the arrow stays hidden, and it appears only for a tip
 * with a control.
 */
#include "BriefTip.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <cmath>

cBriefTip::cBriefTip(vrx::cView* parent) : cActionTip(parent) {}

cBriefTip::~cBriefTip() = default;

vrx::Bool cBriefTip::load()
{
    VRX_TRY
    const vrx::String name = "Tutorial/BriefTip.xml";
    if (!loadFile(name))
        return false;
    vrx::XmlResourcePtr file = vrx::iResourceManager::getSingleton().getXml(name);
    vrx::parseValue(m_arrow_amp, file->getXml()->getAttribute("ArrowAmp"));
    // This is half the arrow's width. With the arrow's centre this far back along the direction,
    // its front end reaches the target when the shift is 0.
    m_arrow_half = m_arrow_pic->getSize().x * 0.5f;
    // The card size is kept from the file, so each startup cuts from the full card and not from
    // the last tip's already cut one.
    m_card_size = m_image->getSize();
    hide();
    return true;
    VRX_CATCH("Bool cBriefTip::load()")
}

void cBriefTip::startup(vrx::cControl* pointed_control, const vrx::UTFString& text, vrx::Int type,
                        const vrx::Vector2& brief_pos)
{
    VRX_TRY
    m_pointed_control = pointed_control;
    const vrx::Bool ok = type == TIP_TYPE_TIMED || type == TIP_TYPE_OK;
    m_ok_button->setVisible(ok);
    // A tip the player ends by acting has no OK: its card ends a little under the text, its top
    // and text where they were.
    const vrx::Float ok_top = m_ok_pos.y - m_ok_button->getSize().y * 0.5f;
    // Example: card height 200, OK centre at y 60, OK height 40. Then ok_top is 40 and the cut is
    // 100 - 40 - 8 = 52. The card becomes 148 high and is lifted 26, so its top stays at -100 and
    // its bottom lands at 48, 8 below the OK's top.
    const vrx::Float cut = ok ? 0.0f : std::max(0.0f, m_card_size.y * 0.5f - ok_top - 8.0f);
    m_image->setSize(vrx::Vector2(m_card_size.x, m_card_size.y - cut));
    m_card_lift = cut * 0.5f;
    if (text.empty())
    {
        // An arrow alone; a tip of type 0 or 1 keeps its OK all the same, or nothing could end it.
        m_image_checkbox->hide();
        m_image->hide();
        m_text->hide();
    }
    else
    {
        m_text->setText(text, true);
        m_text->show();
        updateStopBtn();
    }
    m_brief_pos = brief_pos;
    // This needs the arrow direction and the point offset already set, as runBriefTip does before
    // calling startup.
    updatePosition();
    m_has_pointed_control = pointed_control != nullptr;
    m_arrow_pic->hide();
    enable();
    alphaShow();
    VRX_CATCH("void cBriefTip::startup(cControl* pointed_control, const UTFString& text, eTipType type, "
              "const Vector2& brief_pos)")
}

void cBriefTip::updatePosition()
{
    VRX_TRY
    m_image->setPosition(m_brief_pos - vrx::Vector2(0.0f, m_card_lift));
    m_image_checkbox->setPosition(m_brief_pos);
    m_text->setPosition(m_brief_pos + m_text_pos);
    m_ok_button->setPosition(m_brief_pos + m_ok_pos);
    if (m_pointed_control)
        m_arrow_target = m_pointed_control->getPosition() + m_point_offset;
    m_arrow_pic->setPosition(m_arrow_target - m_arrow_dir * m_arrow_half - m_arrow_dir * m_arrow_amp);
    m_arrow_pic->setAngle(std::atan2(-m_arrow_dir.y, m_arrow_dir.x));
    // The arrow rests back by the amplitude, the same shift processArrowEffect gives at phase 0,
    // so the bobbing starts without a jump.
    m_arrow_phase = 0.0f;
    VRX_CATCH("void cBriefTip::updatePosition()")
}

void cBriefTip::stop()
{
    VRX_TRY
    alphaHide();
    m_arrow_pic->hide();
    m_pointed_control = nullptr;
    m_has_pointed_control = false;
    VRX_CATCH("void cBriefTip::stop()")
}

void cBriefTip::alphaContinue()
{
    VRX_TRY
    enable();
    show();
    m_alpha_fade = AF_SHOWING;
    setupAlpha(m_alpha);
    VRX_CATCH("void cBriefTip::alphaContinue()")
}

void cBriefTip::process()
{
    VRX_TRY
    cActionTip::process();
    if (m_pointed_control)
        m_arrow_target = m_pointed_control->getPosition() + m_point_offset;
    // The arrow bobs only while the window is fully shown; during a fade, or while hidden for the
    // pause menu, it keeps its place.
    if (m_alpha_fade == AF_NONE && m_alpha == 1.0f && isVisible())
        processArrowEffect();
    VRX_CATCH("void cBriefTip::process()")
}

void cBriefTip::processArrowEffect()
{
    VRX_TRY
    const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
    m_arrow_phase += m_arrow_frequency * dt;
    // The shift runs from 0 to twice the amplitude, for example from 0 to 20 for an amplitude of
    // 10.
    m_arrow_shift = (std::sin(m_arrow_phase) + 1.0f) * m_arrow_amp;
    const vrx::Vector2 at = m_arrow_target - m_arrow_dir * m_arrow_half - m_arrow_dir * m_arrow_shift;
    // The position is truncated to whole pixels.
    m_arrow_pic->setPosition(vrx::Vector2(std::trunc(at.x), std::trunc(at.y)));
    VRX_CATCH("void cBriefTip::processArrowEffect()")
}

void cBriefTip::onAlphaShow()
{
    VRX_TRY
    if (m_has_pointed_control)
        m_arrow_pic->show();
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playImmediately(SOUND_TUTOR_ARROW);
    VRX_CATCH("void cBriefTip::onAlphaShow()")
}
