// A picture that fades in, holds, fades out and then stops, or removes itself. The level keeps
// prototypes of such effects and unit views play fresh copies of them, since an instance plays once.
#pragma once

#include "ui/views/uiPicture.h"

class cSpriteAnimEffect : public vrx::cPicture
{
public:
    explicit cSpriteAnimEffect(vrx::cView* parent);
    // A copy that is not working yet.
    cSpriteAnimEffect(const cSpriteAnimEffect& proto);
    ~cSpriteAnimEffect() override = default;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    virtual const vrx::Bool& getAutoDestroy() const { return m_auto_destroy; }
    virtual void setAutoDestroy(const vrx::Bool& on) { m_auto_destroy = on; }
    virtual const vrx::Bool& getWorking() const { return m_working; }
    virtual void setWorking(const vrx::Bool& on) { m_working = on; }

    void destroyMe();

private:
    vrx::Bool m_working = false;
    vrx::Bool m_auto_destroy = false;
    vrx::Float m_time = 0.0f;
    vrx::Float m_show_time = 0.0f;
    vrx::Float m_hide_time = 0.0f;
    vrx::Float m_show_rate = 0.0f;
    vrx::Float m_hide_rate = 0.0f;
};
