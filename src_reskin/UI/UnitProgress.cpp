/*
 * Builds the progress bars shown on units: a float bar with a substrate view, and an icon variant
 * that adds an icon, a count text, a cancel button and a round progress picture. Each look setter
 * passes its value on to the child views, so the bar and its parts change together. Copy
 * constructors clone a prototype that was loaded from XML and reparent the cloned children to the
 * copy. Once switched to round mode, the icon variant sends its current value into frames of the
 * round picture, and the bar's own maximum no longer changes.
 */
#include "UnitProgress.h"
#include "UIButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <algorithm>
#include <string>

// The substrate is a member view created with this bar as its parent.
cUnitProgress::cUnitProgress(vrx::cView* parent) : vrx::cProgressFloat(parent), m_substrate(this) {}

cUnitProgress::cUnitProgress(const cUnitProgress& prototype)
    : vrx::cProgressFloat(prototype), m_substrate(prototype.m_substrate)
{
    // Reparents the copied substrate to this bar so that it belongs to the copy rather than the
    // prototype.
    VRX_TRY
    m_substrate.setParent(this);
    VRX_CATCH("cUnitProgress::cUnitProgress(const cUnitProgress& prototype)")
}

cUnitProgress::~cUnitProgress() = default;

void cUnitProgress::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cProgressFloat::loadXML(xml_doc);
    vrx::iXml* substrate = nullptr;
    // The Substrate element is optional; without it the substrate keeps its defaults.
    if (xml_doc->getChild("Substrate", substrate) && substrate)
        m_substrate.loadXML(substrate);
    VRX_CATCH("void cUnitProgress::loadXML(iXml* xml_doc)")
}

void cUnitProgress::setInverceX(const vrx::Bool& flag)
{
    vrx::cProgressFloat::setInverceX(flag);
    m_substrate.setInverceX(flag);
}

void cUnitProgress::setAngle(const vrx::Float& angle)
{
    vrx::cProgressFloat::setAngle(angle);
    m_substrate.setAngle(angle);
}

void cUnitProgress::setAlpha(vrx::Float v)
{
    vrx::cProgressFloat::setAlpha(v);
    m_substrate.setAlpha(v);
}

// The maximum is stored first, then the current is clamped down through the virtual setCurrent: a
// maximum of 50 with a current of 80 leaves 50.
void cUnitProgress::setMaxValue(vrx::Float val)
{
    VRX_TRY
    m_maxValue = val;
    progressChanged();
    if (val < getCurrent())
        setCurrent(val);
    VRX_CATCH("void cUnitProgress::setMaxValue(Float _val)")
}

void cUnitProgress::setCurrent(vrx::Float val)
{
    VRX_TRY
    // The bar draws nothing below 0 (and keeps 0 while it draws); the value itself keeps its sign.
    const vrx::Float value = std::min(val, m_maxValue);
    // progressChanged may hold the value at 0 while it redraws; storing it again afterwards keeps
    // the signed value, so -3 stays -3 while the bar shows empty.
    m_currentValue = value;
    progressChanged();
    m_currentValue = value;
    VRX_CATCH("void cUnitProgress::setCurrent(Float _val)")
}

// Creates the four children under this progress; round mode stays off until setRoundProgress is
// called.
cIconProgress::cIconProgress(vrx::cView* parent)
    : cUnitProgress(parent),
      m_icon(new vrx::cPicture(this)),
      m_text(new vrx::cTextLine(this)),
      m_cancel_btn(new cUIButton(this)),
      m_round_progress(new vrx::cPicture(this))
{
}

// Clones each child of the prototype and reparents it; icon_index picks one of the prototype's
// icon paths, and an index outside that list, such as -1, keeps the cloned icon's picture.
cIconProgress::cIconProgress(const cIconProgress& prototype, vrx::Int icon_index)
    : cUnitProgress(prototype),
      m_icon(new vrx::cPicture(*prototype.m_icon)),
      m_text(new vrx::cTextLine(*prototype.m_text)),
      m_cancel_btn(new cUIButton(*prototype.m_cancel_btn)),
      m_is_round_progress(prototype.m_is_round_progress),
      m_round_progress(new vrx::cPicture(*prototype.m_round_progress))
{
    VRX_TRY
    m_icon->setParent(this);
    m_text->setParent(this);
    m_cancel_btn->setParent(this);
    m_round_progress->setParent(this);
    if (icon_index >= 0 && icon_index < (vrx::Int)prototype.m_icons.size())
    {
        m_icon->setPicture(prototype.m_icons[icon_index]);
        m_icon->makeTransform();
    }
    VRX_CATCH("cIconProgress::cIconProgress(const cIconProgress& prototype, Int icon_index)")
}

cIconProgress::~cIconProgress() = default;

void cIconProgress::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUnitProgress::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("Icon", child) && child)
        m_icon->loadXML(child);
    if (xml_doc->getChild("Text", child) && child)
        m_text->loadXML(child);
    if (xml_doc->getChild("CancelBtn", child) && child)
        m_cancel_btn->loadXML(child);
    if (xml_doc->getChild("RoundProgress", child) && child)
        m_round_progress->loadXML(child);
    // The round picture stays hidden after loading, whatever the XML says, until setRoundProgress
    // shows it.
    m_round_progress->hide();
    vrx::iXml* icons = nullptr;
    if (xml_doc->getChild("Icons", icons) && icons)
    {
        // One path per child of Icons; a child that cannot be read leaves an empty path at its
        // index, so the indexes keep the XML's order.
        m_icons.resize(icons->getChildrenCount());
        for (vrx::UInt i = 0; i < m_icons.size(); ++i)
        {
            vrx::iXml* item = nullptr;
            if (icons->getChildAt(i, item, nullptr) && item)
                m_icons[i] = vrx::UTFString(item->getAttribute("path")).asUTF8();
        }
    }
    VRX_CATCH("void cIconProgress::loadXML(iXml* xml_doc)")
}

void cIconProgress::setAlpha(vrx::Float v)
{
    VRX_TRY
    cUnitProgress::setAlpha(v);
    m_icon->setAlpha(v);
    m_text->setAlpha(v);
    m_cancel_btn->setAlpha(v);
    m_round_progress->setAlpha(v);
    VRX_CATCH("void cIconProgress::setAlpha(const Float& v)")
}

void cIconProgress::setMaxValue(vrx::Float val)
{
    VRX_TRY
    if (m_is_round_progress)
        m_max_round_val = val;
    else
        cUnitProgress::setMaxValue(val);
    updateText();
    VRX_CATCH("void cIconProgress::setMaxValue(Float _val)")
}

void cIconProgress::setCurrent(vrx::Float val)
{
    VRX_TRY
    if (m_is_round_progress)
    {
        // The value is a fraction of the round; the maximum does not scale it, so a maximum of 0
        // read from a prototype stops nothing. Below 0 shows the first frame.
        m_round_value = val;
        // The frame is the fraction times the frame count, truncated: with 20 frames, 0.5 shows
        // frame 10 and 0.26 shows frame 5.
        const vrx::Float frames = static_cast<vrx::Float>(m_round_progress->getFramesCount());
        const vrx::Int frame = static_cast<vrx::Int>(std::max(0.0f, val) * frames);
        m_round_progress->setAnimFrame(static_cast<vrx::UInt>(frame));
    }
    else
    {
        cUnitProgress::setCurrent(val);
    }
    updateText();
    VRX_CATCH("void cIconProgress::setCurrent(Float _val)")
}

vrx::Float cIconProgress::getCurrent() const
{
    return m_is_round_progress ? m_round_value : cUnitProgress::getCurrent();
}

void cIconProgress::updateText()
{
    VRX_TRY
    if (!m_text)
        return;
    // Both numbers are truncated toward zero, so a current of 7.9 with a maximum of 10 reads 7/10.
    const std::string text = std::to_string(static_cast<long long>(getCurrent())) + "/" +
                             std::to_string(static_cast<long long>(m_maxValue));
    m_text->setText(vrx::UTFString(text));
    VRX_CATCH("void cIconProgress::updateText()")
}

void cIconProgress::updateText(const vrx::UTFString& txt)
{
    VRX_TRY
    m_text->setText(txt);
    VRX_CATCH("void cIconProgress::updateText(const UTFString& txt)")
}

void cIconProgress::showIcon(vrx::Bool show) { m_icon->setVisible(show); }

void cIconProgress::showText(vrx::Bool show) { m_text->setVisible(show); }

void cIconProgress::showCancelBtn(vrx::Bool show) { m_cancel_btn->setVisible(show); }

// A call with false does nothing, so round mode cannot be turned off. The old values are saved
// into the round fields and the bar is emptied through the bar's own setters before the flag is
// set; once the flag is set, those setters write to the round fields instead.
void cIconProgress::setRoundProgress(vrx::Bool is_round_progress)
{
    VRX_TRY
    if (!is_round_progress)
        return;
    m_round_progress->show();
    m_round_value = getCurrent();
    m_max_round_val = m_maxValue;
    setMaxValue(0.0f);
    setCurrent(0.0f);
    m_substrate.hide();
    m_is_round_progress = true;
    VRX_CATCH("void cIconProgress::setRoundProgress(Bool is_round_progress)")
}
