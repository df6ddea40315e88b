/*
 * Runs the options dialog: sliders for sound and music volume, a full-screen box and Ok. open
 * reuses the one live dialog or makes it, sets the close callback, fades it in and makes it the
 * current screen. close needs a callback, unbinds Escape and disables Ok, then fades the dialog
 * out before calling the callback. Each slider change goes through changeVolume, which clamps the
 * value and passes it to the sound service, the bar and the settings. The full-screen box is
 * synced with the engine every frame. Turning full screen off where a window is not allowed
 * disables the dialog under a system message until that message finishes.
 */
#include "Options.h"
#include "AppDelegate.h"
#include "LayoutFile.h"
#include "Menus/FadeScreen.h"
#include "SystemMessage.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiCheckButton.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiProgressFloat.h"
#include "ui/views/uiScrollBox.h"
#include "ui/views/uiTextAnimButton.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxSettings.h"
#include "vrxSoundManager.h"
#include "vrxXml.h"

#include <algorithm>

const vrx::String cOptions::LAYOUT_FILE = "UI/Options.xml";

namespace
{
    // One of the two volumes as a slider changes it.
    struct sVolume
    {
        // The sound manager's setter, called through ->* on the live service; setting is the key
        // written under "sound".
        void (vrx::iSoundManager::*set)(vrx::Float);
        const char* setting;
    };
    const sVolume kSound{&vrx::iSoundManager::setSoundVolume, "sound_volume"};
    const sVolume kMusic{&vrx::iSoundManager::setMusicVolume, "music_volume"};

    // The sliders' range comes from the layout; the sound service and the settings take 0 to 1 only
    // (a negative volume would become a huge unsigned percentage).
    vrx::Float clampVolume(vrx::Float value) { return std::min(1.0f, std::max(0.0f, value)); }

    // The value is clamped first, so a slider value of 1.3 stores 1.0 and -0.2 stores 0. The
    // service, the bar and the settings are each skipped when absent.
    void changeVolume(const sVolume& volume, vrx::cProgressFloat* bar, vrx::Float value)
    {
        value = clampVolume(value);
        if (vrx::iSoundManager* sound = vrx::iSoundManager::getSingletonPtr())
            (sound->*volume.set)(value);
        if (bar)
        {
            bar->m_currentValue = value;
            bar->progressChanged();
        }
        if (vrx::iSettings* settings = vrx::iSettings::getSingletonPtr())
            settings->setProperty("sound", volume.setting, vrx::volumeSettingPercent(value));
    }
}

// No parent: the dialog stands as a screen of its own.
cOptions::cOptions() : vrx::cAlphaBack(nullptr)
{
    VRX_TRY
    m_sound_volume = new vrx::cScrollBox(this);
    m_music_volume = new vrx::cScrollBox(this);
    m_sound_float = new vrx::cProgressFloat(this);
    m_music_float = new vrx::cProgressFloat(this);
    m_back = new vrx::cPicture(this);
    m_logo = new vrx::cPicture(this);
    m_podlogka = new vrx::cPicture(this);
    m_ok_button = new vrx::cTextAnimButton(this);
    m_full_screen = new vrx::cCheckButton(this);
    m_full_screen_text = new vrx::cTextLine(this);
    m_music_text = new vrx::cTextLine(this);
    m_sound_text = new vrx::cTextLine(this);
    m_label = new vrx::cTextLine(this);

    m_ok_button->setOnClick(&cOptions::onOk);
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->bindKeyPress(this, &cOptions::onEscapeKey);
    m_full_screen->setOnCheck(&cOptions::onFullScreen);
    m_sound_volume->setOnScrollChange(&cOptions::onSoundChange);
    m_music_volume->setOnScrollChange(&cOptions::onMusicChange);

    vrx::XmlResourcePtr file;
    // When the layout cannot be opened, loadXML is skipped and the children keep their defaults.
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);

    if (vrx::iSoundManager* sound = vrx::iSoundManager::getSingletonPtr())
    {
        m_music_float->m_currentValue = sound->getMusicVolume();
        m_music_float->progressChanged();
        m_sound_float->m_currentValue = sound->getSoundVolume();
        m_sound_float->progressChanged();
    }
    VRX_CATCH("cOptions::cOptions()")
}

cOptions::~cOptions()
{
    VRX_TRY
    unbindEscape();
    // The app delegate is told to drop this screen as it is destroyed.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    VRX_CATCH("cOptions::~cOptions()")
}

void cOptions::unbindEscape()
{
    if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
        input->unbindKeyPress(this, &cOptions::onEscapeKey);
}

void cOptions::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    loadLayoutChildren(xml_doc, {{"Back", m_back},
                                 {"Logo", m_logo},
                                 {"Podlogka", m_podlogka},
                                 {"OkButton", m_ok_button},
                                 {"SoundVolume", m_sound_volume},
                                 {"MusicVolume", m_music_volume},
                                 {"FullScreen", m_full_screen},
                                 {"FullScreenText", m_full_screen_text},
                                 {"MusicText", m_music_text},
                                 {"SoundText", m_sound_text},
                                 {"Label", m_label},
                                 {"MusicFloat", m_music_float},
                                 {"SoundFloat", m_sound_float}});
    // The sliders take the service's volumes only after the layout is read; placeSlider then moves
    // each handle to its value.
    if (vrx::iSoundManager* sound = vrx::iSoundManager::getSingletonPtr())
    {
        m_music_volume->m_value = sound->getMusicVolume();
        m_music_volume->placeSlider();
        m_sound_volume->m_value = sound->getSoundVolume();
        m_sound_volume->placeSlider();
    }
    update();
    VRX_CATCH("void cOptions::loadXML(iXml* xml_doc)")
}

void cOptions::update()
{
    VRX_TRY
    const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
    // With no engine the game counts as windowed and the box is left unticked.
    const vrx::Bool full = engine && engine->isFullScreen();
    if (m_full_screen->isChecked() != full)
        m_full_screen->setChecked(full);
    VRX_CATCH("void cOptions::update()")
}

void cOptions::process()
{
    VRX_TRY
    vrx::cAlphaBack::process();
    // Syncing every frame re-ticks the box when the engine refuses a switch to a window.
    update();
    VRX_CATCH("void cOptions::process()")
}

void cOptions::onSoundChange(vrx::cView*, vrx::Float value)
{
    VRX_TRY
    cOptions* options = getSingletonPtr();
    // A static callback, so the dialog is found through the singleton; with no dialog the bar is
    // skipped, but the volume is still set and stored.
    changeVolume(kSound, options ? options->m_sound_float : nullptr, value);
    VRX_CATCH("void cOptions::onSoundChange(cView* _sender, Float _value)")
}

void cOptions::onMusicChange(vrx::cView*, vrx::Float value)
{
    VRX_TRY
    cOptions* options = getSingletonPtr();
    changeVolume(kMusic, options ? options->m_music_float : nullptr, value);
    VRX_CATCH("void cOptions::onMusicChange(cView* _sender, Float _value)")
}

vrx::Bool cOptions::canOpen()
{
    const cOptions* options = getSingletonPtr();
    // Opening is refused only while the existing dialog is fading out to be discarded.
    return !options || options->getAlphaFade() != AF_DISCARDING;
}

cOptions* cOptions::open(fOnClose on_close)
{
    VRX_TRY
    cOptions* options = getSingletonPtr();
    if (!options)
        options = new cOptions();
    options->setCloseCallback(on_close);
    // Hidden first, so alphaShow fades it in even when the dialog was already showing.
    options->hide();
    options->alphaShow();
    options->update();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(options);
    vrx::cAppDelegate::makeCurrent(options);
    return options;
    VRX_CATCH("cOptions* cOptions::open(fOnClose on_close)")
}

vrx::Bool cOptions::close()
{
    // Without a callback the dialog stays open and false is returned, so Escape is not taken.
    if (!m_close_callback)
        return false;
    // Escape is unbound and Ok disabled before the fade, so neither can close the dialog a second
    // time while it fades.
    unbindEscape();
    m_ok_button->disable();
    alphaDiscard();
    m_close_callback(this);
    return true;
}

void cOptions::onOk(vrx::cView* sender)
{
    VRX_TRY
    if (cOptions* options = dynamic_cast<cOptions*>(sender ? sender->getParent() : nullptr))
        options->close();
    VRX_CATCH("void cOptions::onOk(cView* _sender)")
}

vrx::Bool cOptions::onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt)
{
    VRX_TRY
    cOptions* options = dynamic_cast<cOptions*>(v);
    // Under the system message the dialog waits for the message's Ok: closing it then would leave
    // the message to enable a dialog that is gone.
    if (!options || evt.key != OIS::KC_ESCAPE || !options->isEnabled())
        return false;
    return options->close();
    VRX_CATCH("Bool cOptions::onEscapeKey(cView* v, const OIS::KeyEvent& evt)")
}

vrx::Bool cOptions::isWindowedModeAvailable()
{
    const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
    // Asked for the current resolution; with no engine a window counts as available.
    return !engine || engine->isWindowedModeAllowed(engine->getResolution());
}

void cOptions::onFullScreen(vrx::cView* sender, vrx::Bool checked)
{
    VRX_TRY
    // A refused window leaves the game in full screen; the box is ticked again by update.
    if (vrx::cEngine* engine = vrx::cEngine::getSingletonPtr())
        engine->setFullScreen(checked);
    vrx::cView* dialog = sender ? sender->getParent() : nullptr;
    // The message is shown only when full screen is turned off, a window is not allowed and there
    // is a dialog to disable.
    if (checked || isWindowedModeAvailable() || !dialog)
        return;
    cSystemMessage* message = new cSystemMessage();
    // Disabling the dialog also makes onEscapeKey ignore Escape; the message re-enables the dialog
    // through m_finish_view and m_on_finish.
    dialog->disable();
    message->show();
    message->enable();
    message->m_on_finish = &onSysMsgFinishMessage;
    message->m_finish_view = dialog;
    VRX_CATCH("void cOptions::onFullScreen(cView* _sender, bool _checked)")
}

void onSysMsgFinishMessage(vrx::cView* view)
{
    VRX_TRY
    if (view)
        view->enable();
    VRX_CATCH("void onSysMsgFinishMessage(cView* view)")
}
