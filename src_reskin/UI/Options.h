// The options dialog of the main menu and the pause menu: a slider and a bar for the effects volume
// and for the music volume, a full-screen box, and Ok or Escape to close. A slider changes the
// volume at once and keeps its percentage in the settings; the box switches the window mode through
// the engine and follows it however it was switched. Where no window fits the display, unticking
// the box explains so in a message box. The opener gives the close callback, which brings it back.
#pragma once

#include "ui/views/uiAlphaBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cCheckButton;
    class cPicture;
    class cProgressFloat;
    class cScrollBox;
    class cTextAnimButton;
    class cTextLine;
}

class cOptions : public vrx::cSingleton<cOptions>, public vrx::cAlphaBack
{
public:
    typedef void (*fOnClose)(cOptions* options);

    static const vrx::String LAYOUT_FILE;

    // A root view laid out from "UI/Options.xml", showing the current volumes and window mode.
    // A second one while one exists throws "Object already exist.".
    cOptions();
    ~cOptions() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;

    virtual void setCloseCallback(fOnClose callback) { m_close_callback = callback; }
    // False while the options of an earlier opening still fade out: they go before new ones come.
    static vrx::Bool canOpen();
    // The options taken, or made when there are none, faded in over the dimming layer as the
    // current screen; on_close brings the opener back.
    static cOptions* open(fOnClose on_close);
    // Ticks the box when the game is in full screen, unticks it in a window.
    void update();

    static void onSoundChange(vrx::cView* slider, vrx::Float value);
    static void onMusicChange(vrx::cView* slider, vrx::Float value);
    static void onOk(vrx::cView* sender);
    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    static void onFullScreen(vrx::cView* sender, vrx::Bool checked);
    static vrx::Bool isWindowedModeAvailable();

    vrx::cScrollBox* soundVolume() const { return m_sound_volume; }
    vrx::cScrollBox* musicVolume() const { return m_music_volume; }
    vrx::cProgressFloat* soundFloat() const { return m_sound_float; }
    vrx::cProgressFloat* musicFloat() const { return m_music_float; }
    vrx::cTextAnimButton* okButton() const { return m_ok_button; }
    vrx::cCheckButton* fullScreen() const { return m_full_screen; }

private:
    // Ok and Escape alike; false when there is no callback to hand back to.
    vrx::Bool close();
    void unbindEscape();

    vrx::cScrollBox* m_sound_volume = nullptr;
    vrx::cScrollBox* m_music_volume = nullptr;
    vrx::cProgressFloat* m_sound_float = nullptr;
    vrx::cProgressFloat* m_music_float = nullptr;
    vrx::cPicture* m_back = nullptr;
    vrx::cPicture* m_logo = nullptr;
    vrx::cPicture* m_podlogka = nullptr;
    vrx::cTextAnimButton* m_ok_button = nullptr;
    vrx::cCheckButton* m_full_screen = nullptr;
    vrx::cTextLine* m_full_screen_text = nullptr;
    vrx::cTextLine* m_music_text = nullptr;
    vrx::cTextLine* m_sound_text = nullptr;
    vrx::cTextLine* m_label = nullptr;
    fOnClose m_close_callback = nullptr;
};

// The system message's finish callback: the view it blocked takes input again.
void onSysMsgFinishMessage(vrx::cView* view);
