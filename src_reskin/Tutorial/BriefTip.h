// The tutorial's one tip window: its picture, text and OK button placed around the tip's own
// position, and an arrow aimed along the tip's direction at a point beside the control it is about,
// following that control and bobbing once the window is fully shown.
#pragma once

#include "ActionTip.h"

class cBriefTip : public cActionTip
{
public:
    explicit cBriefTip(vrx::cView* parent);
    ~cBriefTip() override;

    // Loads "Tutorial/BriefTip.xml" and leaves the window hidden; false (logged) when the file is
    // missing or does not parse.
    vrx::Bool load();
    void loadXML() override { load(); }
    using cActionTip::loadXML;

    // Shows a tip: its text (none for an arrow alone), OK for types 0 and 1, the picture at
    // brief_pos, and the arrow once the fade-in is done.
    void startup(vrx::cControl* pointed_control, const vrx::UTFString& text, vrx::Int type, const vrx::Vector2& brief_pos);
    void updatePosition() override;
    // Fades out with the arrow hidden at once; the window forgets its control, which may go away
    // (with the level) while the fade runs.
    void stop() override;
    // Back from the pause menu: the fade-in goes on from the present transparency.
    void alphaContinue();
    void process() override;
    void onAlphaShow() override;
    // One step of the bobbing.
    void processArrowEffect();

    virtual const vrx::Vector2& getArrowDir() const { return m_arrow_dir; }
    virtual void setArrowDir(const vrx::Vector2& dir) { m_arrow_dir = dir; }
    virtual const vrx::Vector2& getPointOffset() const { return m_point_offset; }
    virtual void setPointOffset(const vrx::Vector2& offset) { m_point_offset = offset; }

    vrx::Float m_arrow_half = 0.0f;
    // The card as the window file draws it, with room for the OK under the text.
    vrx::Vector2 m_card_size = vrx::Vector2::ZERO;
    // How far the card's centre moves up when a tip without OK leaves that room out.
    vrx::Float m_card_lift = 0.0f;
    vrx::Vector2 m_arrow_dir = vrx::Vector2::ZERO;
    vrx::Vector2 m_point_offset = vrx::Vector2::ZERO;
    vrx::Bool m_has_pointed_control = false;
};
