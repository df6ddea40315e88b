// The main menu: the player's name and six buttons (start, options, awards, credits, change player,
// exit) fading in and out over a fixed back of its own, where windmills turn and clouds drift by
// while the menu is up or waits under one of its dialogs. Start plays level 1 on a player who has
// never started a level, else opens the town map; Escape asks to quit like Exit.
#pragma once

#include "ui/views/uiAlphaBack.h"
#include "vrxSingleton.h"

#include <OIS/OISKeyboard.h>

namespace vrx
{
    class cTextAnimButton;
    class cTextLine;
}
class cOptions;

class cMainMenu : public vrx::cAlphaBack, public vrx::cSingleton<cMainMenu>
{
public:
    static const vrx::String LAYOUT_FILE;
    static const vrx::String FIXED_BACK_FILE;

    // A root view laid out from "UI/MainMenu.xml", hidden until its opener fades it in; the menu
    // music starts. A second one while one exists throws "Object already exist.".
    cMainMenu();
    ~cMainMenu() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // The fixed back from "Ui/FixedBack.xml", a root view of its own, shown.
    void loadFixedBack();
    // No fade while there is no player; the name line fills itself once there is one.
    void process() override;
    // The clouds, also while the menu waits under a dialog.
    void absoluteProcess() override;
    // One cloud check at most per call, the surplus time kept for the next.
    void processClouds(const vrx::Float& dt);
    void enabled() override;
    void disabled() override;
    // The buttons act from the end of the fade-in to the start of a fade-out.
    void onAlphaShow() override;
    void alphaHide() override;
    void unbindHandlers();

    static void onStartGame(vrx::cView* sender);
    static void onOptions(vrx::cView* sender);
    static void onAwards(vrx::cView* sender);
    static void onCredits(vrx::cView* sender);
    static void onExitBtnClick(vrx::cView* sender);
    static void onChangeUser(vrx::cView* sender);
    // Escape asks to quit; other keys pass.
    static vrx::Bool onExit(vrx::cView* view, const OIS::KeyEvent& evt);

    static void onOkChangeUser();
    static void onCancelChangeUser();
    static void onAwardsOk();
    static void onCloseOptions(cOptions* options);

    // The name line shows the current player, whose awards and tutorial start afresh.
    static void userNameChanged(cMainMenu* menu);
    // Level 1 for a player who never started a level, else the map; the menu goes.
    static void startGame();
    static void startMusic();
    static void stopMusic();

    // Brings the menu up over whatever was before it, making it when there is none: hidden, faded
    // in, enabled and the current screen.
    static cMainMenu* bringUp();

    vrx::cTextAnimButton* startButton() const { return m_start_button; }
    vrx::cTextAnimButton* exitButton() const { return m_exit_button; }
    vrx::cTextAnimButton* changeUserButton() const { return m_change_user_button; }
    vrx::cTextAnimButton* optionsButton() const { return m_options_button; }
    vrx::cTextAnimButton* awardsButton() const { return m_awards_button; }
    vrx::cTextAnimButton* creditsButton() const { return m_credits_button; }
    vrx::cTextLine* userName() const { return m_user_name; }
    vrx::cBack* fixedBack() const { return m_fixed_back; }
    vrx::Float cloudsTime() const { return m_clouds_time; }
    vrx::Float cloudsPeriod() const { return m_clouds_period; }
    vrx::Float cloudsPossibility() const { return m_clouds_possibility; }

private:
    // A dialog over the menu has closed: the menu fades back in as the current screen.
    static void comeBack();

    vrx::cTextAnimButton* m_start_button = nullptr;
    vrx::cTextAnimButton* m_exit_button = nullptr;
    vrx::cTextAnimButton* m_change_user_button = nullptr;
    vrx::cTextAnimButton* m_options_button = nullptr;
    vrx::cTextAnimButton* m_awards_button = nullptr;
    vrx::cTextAnimButton* m_credits_button = nullptr;
    vrx::cTextLine* m_user_name = nullptr;
    vrx::cTextLine* m_user_text = nullptr;
    vrx::cBack* m_fixed_back = nullptr;
    vrx::Float m_clouds_time = 0.0f;
    vrx::Float m_clouds_period = 60.0f;
    // A file without "CloudsPossibility" makes no clouds.
    vrx::Float m_clouds_possibility = 0.0f;
};
