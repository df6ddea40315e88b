// The one dimming layer of the game: a screen-sized picture that a modal box or screen puts just
// behind itself, so that what lies under it is darkened. Created hidden at start-up; callers show it
// under the view they have just shown and hide it when that view goes.
#pragma once

#include "ui/views/uiControl.h"
#include "vrxSingleton.h"

class cFadeScreen : public vrx::cControl, public vrx::cSingleton<cFadeScreen>
{
public:
    static const vrx::String LAYOUT_FILE;

    // Reads "UI/FadeScreen.xml"; without it the layer has no look (logged).
    cFadeScreen();
    ~cFadeScreen() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void process() override;

    virtual const vrx::Float& getShowTime() const { return m_show_time; }
    virtual void setShowTime(const vrx::Float& v) { m_show_time = v; }
    virtual const vrx::Float& getHideTime() const { return m_hide_time; }
    virtual void setHideTime(const vrx::Float& v) { m_hide_time = v; }

    // Shown at once at full dimming just behind under_view.
    void show(vrx::cView* under_view);
    // Shown just behind under_view, fading in over show_time seconds.
    void show(vrx::cView* under_view, vrx::Float show_time);
    // At once; there is no fade-out.
    void hide();
    // Puts the layer just behind under_view: behind a control, or behind the lowest of a container's
    // direct children that are controls (a larger depth is in front; depth 0 does not count).
    void calcFadeDeep(vrx::cView* under_view);

    // Where the layer stands: shown or not, how deep, how dark and how far into its fade-in. A
    // box shown over whatever stood before takes it, and gives it back when it goes.
    struct sState
    {
        vrx::Bool shown = false;
        vrx::Float deep = 0.0f;
        vrx::Float alpha = 0.0f;
        vrx::Float fade_timer = 0.0f;
    };
    sState state() const;
    void restore(const sState& state);

    vrx::Float getFadeTimer() const { return m_fade_timer; }
    vrx::Float getFullAlpha() const { return m_alpha; }

private:
    vrx::Float m_show_time = 0.3f;
    vrx::Float m_hide_time = 0.3f;
    // Half dimming when the layout gives none.
    vrx::Float m_alpha = 0.5f;
    vrx::Float m_fade_timer = 0.0f;
};

// Fades a dialog in over the dimming layer as the game's current screen: hidden first, faded in
// and enabled.
void showOverFadeScreen(vrx::cView* dialog);
