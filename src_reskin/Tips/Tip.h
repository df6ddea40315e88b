// The hover box over a unit or a tool button: a picture with tagged texts and pictures that comes up
// beside a point after a delay, fades in and hides at once. Its side box (cChildTip) stacks the
// value rows the tooltip manager lends it.
#pragma once

#include "ui/views/uiPicture.h"

#include <map>

namespace vrx
{
    class cMultilineText;
}
class cChildTip;

class cTip : public vrx::cPicture
{
public:
    // The manager passes no parent: every tip is a root view.
    explicit cTip(vrx::cView* _parent);
    ~cTip() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    // Beside the point, flipped to the other side (and mirrored) past "tips_flip_screen_pos".
    void updatePos(const vrx::Vector2& _pos);
    // A hidden tip waits its delay and fades in; a visible one goes on where it is.
    void setShowing();
    // Hiding a tip that is already hidden changes nothing.
    void setHiding();
    // Hidden as setHiding leaves a tip: the tip and its side box hidden, transparent and detached,
    // no rows lent, no fade under way.
    vrx::Bool isHidden() const;
    // A tag the tip does not hold changes nothing.
    void setText(const vrx::UTFString& tag, const vrx::UTFString& str);
    void showText(const vrx::UTFString& tag, vrx::Bool show);
    void showAllTexts(vrx::Bool show);
    void showAllPics(vrx::Bool show);

    const vrx::Vector2& getOffset() const { return m_offset; }
    vrx::Float getDelayLeft() const { return m_delay_left; }
    vrx::Float getFadeDir() const { return m_fade_dir; }
    vrx::cMultilineText* text(const vrx::UTFString& tag) const;
    vrx::cPicture* pic(const vrx::UTFString& tag) const;

    cChildTip* m_child_tip;

private:
    vrx::Vector2 m_offset = vrx::Vector2::ZERO;
    vrx::Float m_show_delay = 0.0f;
    vrx::Float m_show_time = 0.0f;
    std::map<vrx::UTFString, vrx::cMultilineText*> m_texts;
    std::map<vrx::UTFString, vrx::cPicture*> m_pics;
    vrx::Float m_delay_left = 0.0f;
    vrx::Float m_fade_dir = 0.0f;
};

// Places a box of the given size beside a point, on the side of greater x and y unless the point is
// past the flip point; past it the box goes to the other side and its picture is mirrored.
void placeBesidePoint(vrx::cControl* box, const vrx::Vector2& point, const vrx::Vector2& offset);

// One step of a fade-in: the alpha after dt at a speed of one per show_time seconds. A fade of no
// length is whole at the first frame with time; a frame without time changes nothing.
vrx::Float fadeInStep(vrx::Float alpha, vrx::Float dt, vrx::Float show_time);

// One frame of a box that waits, then fades in: the wait runs down first; then the box and its
// children gain alpha until whole, when fade_dir drops to 0.
void advanceDelayedFade(vrx::cControl* box, vrx::Float& delay_left, vrx::Float& fade_dir, vrx::Float show_time);
