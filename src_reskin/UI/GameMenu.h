// The menu over a paused level: Continue (or Escape) goes back to the level, Options opens the
// options over it, Main menu leaves the level at once, Map and Restart ask first in one question box
// that the menu keeps. Restart tears the level down and builds it again from its record in two
// short steps while the menu is hidden. The level makes the menu when it opens it and none exists;
// each way out of the menu discards it, so the next opening makes a new one.
#pragma once

#include "LevelInfo.h"
#include "ui/views/uiBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cTextAnimButton;
    class cTextLine;
}
class cGCYesNo;
class cOptions;

class cUGameMenu : public vrx::cBack, public vrx::cSingleton<cUGameMenu>
{
public:
    static const vrx::String LAYOUT_FILE;
    // Each step of a restart: the old level goes after it, the new one comes after the next.
    static constexpr vrx::Float RESTART_STEP = 0.1f;

    // A root view laid out from "GameMenu.xml", its level line naming the running level; hidden
    // until the level opens it. A second one while one exists throws "Object already exist.".
    cUGameMenu();
    ~cUGameMenu() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // Escape and the dimming layer under the menu follow whether it can be used.
    void enabled() override;
    void disabled() override;
    // The two steps of a restart, run while the menu is hidden and the level paused.
    void absoluteProcess() override;

    // The level's way in: the menu taken or made, shown and made the current screen. The level
    // has paused itself first. Nothing while a restart runs.
    static cUGameMenu* open();
    // Hidden, disabled and handed to the scavenger.
    void close();
    // Between Yes on the restart question and the new level's loading screen.
    vrx::Bool isRestarting() const { return m_restart_timer > 0.0f || m_start_timer > 0.0f; }

    static vrx::Bool onEscapeKey(vrx::cView* v, const OIS::KeyEvent& evt);
    static void onContinue(vrx::cView* sender);
    static void onOptions(vrx::cView* sender);
    static void onMainMenu(vrx::cView* sender);
    static void onMap(vrx::cView* sender);
    static void onRestart(vrx::cView* sender);
    static void onHelp(vrx::cView* sender);
    static void onMapConfirm(vrx::cView* box);
    static void onReplayConfirm(vrx::cView* box);
    static void onDecline(vrx::cView* box);
    static void onCloseOptions(cOptions* options);

    vrx::cTextAnimButton* continueButton() const { return m_continue_button; }
    vrx::cTextAnimButton* mainMenuButton() const { return m_main_menu_button; }
    vrx::cTextAnimButton* restartButton() const { return m_restart_button; }
    vrx::cTextAnimButton* mapButton() const { return m_map_button; }
    vrx::cTextAnimButton* optionsButton() const { return m_options_button; }
    vrx::cTextAnimButton* helpButton() const { return m_help_button; }
    vrx::cTextLine* levelText() const { return m_level_text; }
    cGCYesNo* yesNo() const { return m_yes_no; }
    const vrx::UTFString& mapText() const { return m_map_text; }
    const vrx::UTFString& replayText() const { return m_replay_text; }

private:
    // Shown again as the current screen, over the dimming layer.
    void comeBack();
    // The question box over the dimming layer, with what Yes does.
    void ask(const vrx::UTFString& text, void (*on_yes)(vrx::cView*));
    void bindEscape(vrx::Bool bind);

    vrx::cTextAnimButton* m_continue_button = nullptr;
    vrx::cTextAnimButton* m_main_menu_button = nullptr;
    vrx::cTextAnimButton* m_restart_button = nullptr;
    vrx::cTextAnimButton* m_map_button = nullptr;
    vrx::cTextAnimButton* m_options_button = nullptr;
    vrx::cTextAnimButton* m_help_button = nullptr;
    vrx::cTextLine* m_level_text = nullptr;
    // The running level's record, kept from the old level's teardown to the new level.
    sLevelInfo m_level_info;
    vrx::Float m_restart_timer = 0.0f;
    vrx::Float m_start_timer = 0.0f;
    // The question of Map and Restart: one box, made with the menu and going with it.
    cGCYesNo* m_yes_no = nullptr;
    vrx::UTFString m_map_text;
    vrx::UTFString m_replay_text;
};
