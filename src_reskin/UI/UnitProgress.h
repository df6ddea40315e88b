// The bars that stand over units. cUnitProgress is a progress bar with an underlay (its
// substrate) that turns, mirrors and fades with it: the unit views show a unit's power and eco
// feature levels with copies of it. cIconProgress adds what a running action shows: an icon, a
// text, a cancel button, and a round progress that steps through the frames of a picture instead
// of cropping the bar.
#pragma once

#include "ui/views/uiPicture.h"
#include "ui/views/uiProgressFloat.h"

#include <vector>

namespace vrx
{
    class cTextLine;
}
class cUIButton;

class cUnitProgress : public vrx::cProgressFloat
{
public:
    explicit cUnitProgress(vrx::cView* parent);
    cUnitProgress(const cUnitProgress& prototype);
    ~cUnitProgress() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void setInverceX(const vrx::Bool& flag) override;
    void setAngle(const vrx::Float& angle) override;
    void setAlpha(vrx::Float v) override;
    // A maximum below the current value lowers the current value with it.
    virtual void setMaxValue(vrx::Float val);
    // At most the maximum; there is no lower bound.
    virtual void setCurrent(vrx::Float val);
    virtual vrx::Float getCurrent() const { return m_currentValue; }
    vrx::Float getMaxValue() const { return m_maxValue; }
    const vrx::cPicture& substrate() const { return m_substrate; }

protected:
    vrx::cPicture m_substrate;
};

class cIconProgress : public cUnitProgress
{
public:
    explicit cIconProgress(vrx::cView* parent);
    // A copy whose icon is the prototype's icon number icon_index, when the prototype has one.
    cIconProgress(const cIconProgress& prototype, vrx::Int icon_index);
    ~cIconProgress() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void setAlpha(vrx::Float v) override;
    void setMaxValue(vrx::Float val) override;
    // In round mode val is a fraction from 0 to 1 that picks the frame of the round picture.
    void setCurrent(vrx::Float val) override;
    vrx::Float getCurrent() const override;

    // The current value over the maximum, as whole numbers ("42/100").
    void updateText();
    void updateText(const vrx::UTFString& txt);
    void showIcon(vrx::Bool show);
    void showText(vrx::Bool show);
    void showCancelBtn(vrx::Bool show);
    // Only switching the round progress on is used; false changes nothing.
    void setRoundProgress(vrx::Bool is_round_progress);

    vrx::Bool isRoundProgress() const { return m_is_round_progress; }
    vrx::cPicture* icon() const { return m_icon; }
    vrx::cTextLine* text() const { return m_text; }
    cUIButton* cancelButton() const { return m_cancel_btn; }
    vrx::cPicture* roundProgress() const { return m_round_progress; }
    const std::vector<vrx::String>& icons() const { return m_icons; }

private:
    vrx::cPicture* m_icon = nullptr;
    vrx::cTextLine* m_text = nullptr;
    cUIButton* m_cancel_btn = nullptr;
    std::vector<vrx::String> m_icons;
    vrx::Bool m_is_round_progress = false;
    vrx::cPicture* m_round_progress = nullptr;
    vrx::Float m_round_value = 0.0f;
    vrx::Float m_max_round_val = 1.0f;
};
