// The loading screen between the choice of a level and its play. It shows the level's hint and a
// button whose caption runs a row of dots while everything registered with it loads, one step a
// frame in the order of registration (the comics before the level, when there is one). Once all is
// loaded the button reads Continue; its click fades the screen out and starts the first registered
// loadable, which starts the level; a layout that places no button starts it as soon as all is loaded.
// A loadable that fails ends the loading: logged, the level goes and the map opens.
#pragma once

#include "ui/views/uiAlphaBack.h"

#include <vector>

namespace vrx
{
    class cMultilineText;
    class cPicture;
}
class cUIButton;
class iLoadable;

class cPreloader : public vrx::cAlphaBack
{
public:
    static const vrx::String LAYOUT_FILE;

    // A root view laid out from "UI/Preloader.xml", showing hint number hint_index (from 0) of the
    // layout's "Hints"; it fades in when the starter calls alphaShow.
    explicit cPreloader(vrx::UInt hint_index);
    ~cPreloader() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void process() override;
    // The fade-in is over: loading starts now.
    void onAlphaShow() override;

    // Loaded in the order added; not owned.
    void addLoadable(iLoadable* loadable);

    static void onBtnClick(vrx::cView* view);

    cUIButton* m_button = nullptr;
    vrx::cPicture* m_hint_icon = nullptr;
    vrx::cMultilineText* m_hint_title = nullptr;
    vrx::cMultilineText* m_hint_descr = nullptr;

    vrx::Bool isLoading() const { return m_loading; }
    // The loadable being stepped, from 0; the number registered once all are loaded.
    vrx::Int currentLoadable() const { return m_current; }

private:
    // A loadable failed (a level file that cannot be played): the failure's call stack is logged,
    // the level and this screen go, and the map opens, so that nothing half loaded is ever played.
    void giveUp(const vrx::String& failure);
    // The hint of the layout's "Hints" list for this level, when the list has one.
    void loadHint(vrx::iXml* xml_doc);

    vrx::UTFString m_continue_text;
    // The caption the layout gives the button; the dots follow it.
    vrx::UTFString m_loading_text;
    vrx::UInt m_hint_index = 0;
    std::vector<iLoadable*> m_loadables;
    vrx::Int m_current = 0;
    vrx::Bool m_loading = false;
    // The last loadable has just reported done; handled within the same frame.
    vrx::Bool m_loaded = false;
    // Whether the layout gave Continue an element of its own.
    vrx::Bool m_button_laid_out = false;
    // Seconds between two steps of the dots, and what is left until the next one.
    vrx::Float m_points_dt = 0.0f;
    vrx::Float m_points_timer = 0.0f;
    vrx::Int m_points_count = 0;
};
