// Keeps chosen controls at the window's edges in full screen. The interface is laid out for one
// resolution; in full screen the sprite manager draws that area scaled and centred, leaving margins
// at the sides on a display of another shape. A control whose element carries "fs_h_align" keeps its
// distance to the left edge (1) or to the right edge (any other value above 0) of the window in full
// screen, and goes back to its designed place in a window. Only x ever changes.
#pragma once

#include "ui/views/uiView.h"
#include "vrxLogic.h"
#include "vrxSingleton.h"

#include <map>

namespace vrx
{
    class cControl;
    class iXml;
}

// One registered control: its alignment, its windowed place and its full-screen place.
struct sWatcherData
{
    vrx::Int m_align = 0;
    vrx::Vector2 m_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_fs_pos = vrx::Vector2::ZERO;
};

class cWindowModeWatcher : public vrx::cSingleton<cWindowModeWatcher>, public vrx::iEngineListener, public vrx::cView
{
public:
    typedef std::map<vrx::cControl*, sWatcherData*> tControls;

    // Reads the geometry; the view is enabled and shown and draws nothing.
    cWindowModeWatcher();
    ~cWindowModeWatcher() override;

    // The geometry from the engine and the sprite manager, then every record's full-screen place.
    void update();
    void updateData(sWatcherData* swd);
    // Registers c when the element's "fs_h_align" is above 0.
    void loadXML(vrx::cControl* c, vrx::iXml* xml_doc);
    // A control registered again keeps only the new record. Every control is placed again.
    void add(vrx::cControl* c, sWatcherData* swd);
    void updateControls();
    // Forgets every control; nothing moves.
    void clear();
    // The child element tag_name, when there is one, loads into c and registers it.
    void loadControl(vrx::cControl* c, vrx::iXml* xml_doc, const vrx::String& tag_name);
    void onFullScreenChanged(vrx::Bool isFullScreen) override;

    // A registered control is being deleted: its record goes with it.
    void forget(vrx::cControl* c);

    const tControls& controls() const { return m_controls; }
    vrx::Bool isFullScreen() const { return m_full_screen; }
    vrx::Float left() const { return m_left; }
    vrx::Float right() const { return m_right; }

private:
    using vrx::cView::loadXML;

    tControls m_controls;
    vrx::Bool m_full_screen = false;
    vrx::Vector2 m_resolution = vrx::Vector2::ZERO;
    vrx::Float m_left = 0.0f;
    vrx::Float m_right = 0.0f;
};
