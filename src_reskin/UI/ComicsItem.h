// A text or picture of a comics scene: an ordinary control that keeps time. It waits hidden until the
// player starts it at its "TimeShow", fades in, stays for its "TimeShowing" and fades out again.
// Its fades and its stay run on the frame time, so the player's hurried scene clock never hurries
// them. Pictures are made of cComicsPicture, which remembers where the camera's zoom starts from.
#pragma once

#include "ui/views/uiControl.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <cmath>

namespace vrx
{
    class iXml;
}

// What the comics player asks of every item, whatever control it is.
class iComicsItem
{
public:
    virtual ~iComicsItem() = default;
    virtual vrx::cControl* control() = 0;
    // Shows the item (fading in when it has a fade-in speed and a "TimeShow" of 0 or more).
    virtual void startShowing() = 0;
    virtual vrx::Bool isShown() const = 0;
    virtual vrx::Float getTimeShow() const = 0;
    // The stay left, its fade-out not counted; 0 or less: it stays until the scene changes.
    virtual vrx::Float getTimeShowing() const = 0;
    // Where the layout put the item: the camera zooms pictures about its point from here.
    virtual vrx::Vector2 getHomePosition() const = 0;
    // A picture moves and grows as the camera at point with the zoom shows it; a text stays.
    virtual void zoomAbout(const vrx::Vector2& point, vrx::Float zoom) = 0;
};

// The home of a control is where it stands; a comics picture remembers its own.
inline vrx::Vector2 comicsHomePosition(const vrx::cControl& control) { return control.getPosition(); }
// Only pictures follow the camera.
inline void comicsZoomAbout(vrx::cControl&, const vrx::Vector2&, vrx::Float) {}

template <class _BaseClass>
class cComicsItem : public _BaseClass, public iComicsItem
{
public:
    explicit cComicsItem(vrx::cView* parent) : _BaseClass(parent) {}
    ~cComicsItem() override = default;

    void loadXML(vrx::iXml* xml_doc) override
    {
        VRX_TRY
        _BaseClass::loadXML(xml_doc);
        vrx::parseValue(m_time_show, xml_doc->getAttribute("TimeShow"));
        vrx::parseValue(m_time_showing, xml_doc->getAttribute("TimeShowing"));
        vrx::parseValue(m_speed_showing, xml_doc->getAttribute("SpeedShowing"));
        vrx::parseValue(m_speed_hiding, xml_doc->getAttribute("SpeedHiding"));
        m_speed_showing = std::fabs(m_speed_showing);
        m_speed_hiding = -std::fabs(m_speed_hiding);
        // The file's stay counts the fade-out in: from full alpha it takes 1 / speed seconds, so the
        // item is gone once "TimeShowing" has passed since it was shown.
        if (m_time_showing > 0.0f && m_speed_hiding != 0.0f)
            m_time_showing -= 1.0f / std::fabs(m_speed_hiding);
        VRX_CATCH("void cComicsItem::loadXML(iXml* xml_doc)")
    }

    void process() override
    {
        VRX_TRY
        _BaseClass::process();
        if (!this->isVisible() || !this->isEnabled() || !m_shown)
            return;
        const vrx::Float dt = vrx::iTime::getSingleton().getFrameTime();
        if (m_alpha_speed != 0.0f)
        {
            vrx::Float alpha = this->getAlpha() + m_alpha_speed * dt;
            if (alpha >= 1.0f)
            {
                alpha = 1.0f;
                m_alpha_speed = 0.0f;
            }
            else if (alpha <= 0.0f)
            {
                alpha = 0.0f;
                m_alpha_speed = 0.0f;
                this->hide();
                this->disable();
            }
            this->setAlpha(alpha);
        }
        if (m_time_showing > 0.0f)
        {
            m_time_showing -= dt;
            if (m_time_showing <= 0.0f)
            {
                // Without a fade-out speed the item is gone in the next frame.
                m_alpha_speed = m_speed_hiding < 0.0f ? m_speed_hiding : -10000.0f;
                m_time_showing = 0.0f;
            }
        }
        VRX_CATCH("void cComicsItem::process()")
    }

    vrx::cControl* control() override { return this; }

    void startShowing() override
    {
        VRX_TRY
        if (m_time_show >= 0.0f && m_speed_showing > 0.0f)
        {
            this->setAlpha(0.0f);
            m_alpha_speed = m_speed_showing;
        }
        m_shown = true;
        this->show();
        this->enable();
        VRX_CATCH("void cComicsItem::startShowing()")
    }

    vrx::Bool isShown() const override { return m_shown; }
    vrx::Float getTimeShow() const override { return m_time_show; }
    vrx::Float getTimeShowing() const override { return m_time_showing; }
    vrx::Float getSpeedShowing() const { return m_speed_showing; }
    vrx::Float getSpeedHiding() const { return m_speed_hiding; }
    vrx::Vector2 getHomePosition() const override { return comicsHomePosition(*this); }
    void zoomAbout(const vrx::Vector2& point, vrx::Float zoom) override { comicsZoomAbout(*this, point, zoom); }

private:
    vrx::Float m_time_show = 0.0f;
    vrx::Float m_time_showing = 0.0f;
    // Alpha per second: the fade-in's is 0 or more, the fade-out's 0 or less.
    vrx::Float m_speed_showing = 0.0f;
    vrx::Float m_speed_hiding = 0.0f;
    // The fade running now: above 0 in, below 0 out.
    vrx::Float m_alpha_speed = 0.0f;
    vrx::Bool m_shown = false;
};
