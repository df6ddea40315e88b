// The credits screen of the main menu: our credit lines, the game's version and a Return button.
// Return or Escape closes it, and its opener comes back through the close callback.
#pragma once

#include "ui/views/uiBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cTextAnimButton;
    class cTextLine;
}

class cCredits : public vrx::cBack, public vrx::cSingleton<cCredits>
{
public:
    typedef void (*fOnClose)(cCredits* credits);

    static const vrx::String LAYOUT_FILE;

    // A root view laid out from "UI/Credits.xml". A second one while one exists throws
    // "Object already exist.".
    cCredits();
    ~cCredits() override;

    // The back's keys, the button and the version line, then one line per child of "Texts".
    void loadXML(vrx::iXml* xml_doc) override;

    void setCloseCallback(fOnClose callback) { m_close_callback = callback; }

    static void onOk(vrx::cView* sender);
    // Escape closes the screen; every other key passes.
    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    // Fades the screen out and away, then hands back to the opener; once only.
    static void close();

    vrx::cTextAnimButton* returnButton() const { return m_return_button; }
    vrx::cTextLine* versionText() const { return m_version_text; }

private:
    void unbindEscape();

    vrx::cTextAnimButton* m_return_button = nullptr;
    vrx::cTextLine* m_version_text = nullptr;
    fOnClose m_close_callback = nullptr;
};
