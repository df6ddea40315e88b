// The interface the player sees while a level runs: the money with its warning flash, the level
// clock (a text and a dial that runs through the gold and silver times), the current rent, two tip
// buttons, a diagnostics line and the panels (parameters, build buttons, goals). The level builds it,
// loads it from "LevelUI" of "Game.xml" and tells it whenever money, figures, rent, goals or the
// pause change. Its displays keep to the window's edges in full screen.
#pragma once

#include "LevelInterfaces.h"
#include "WatcherBack.h"

namespace vrx
{
    class cPicture;
    class cTextLine;
}
class cFlashEffect;
class cGoalsPanel;
class cHousePanel;
class cIconText;
class cParamPanel;
class cUIButton;
class cUnitProgress;

class cLevelUI : public cWatcherBack, public iLevelInterface
{
public:
    cLevelUI();
    ~cLevelUI() override;

    void process() override;
    void loadXML(vrx::iXml* xml_doc) override;
    // The panels of the level and the first values; the level calls it when it starts.
    void init() override;

    // The figures and the build buttons from the level's own stock.
    void update() override;
    void onResourcesChanged(cGameResources* res) override;
    // Stops or runs the clock; the whole interface stops or takes input with it.
    void setPause(vrx::Bool flag) override;
    void updateCurrentRent(vrx::Int rent) override;
    void updateGameGoals() override;
    void updateDiagInfo(vrx::Bool show_diag, const vrx::UTFString& msg) override;
    // The opening: blocks 1 (ecology), 2 (and builders), 3 (and people), 4 (and power).
    vrx::Bool slideInParams(vrx::Int blocks) override;
    // The clock's text and dial from the level's time.
    void updateTimer();
    // The level's own menu button ("MenuButton" of "Game.xml").
    vrx::cView* menuButton() override;
    // A line of the goals panel, from 0; none past the last.
    vrx::cControl* goalItem(vrx::Int index) override;
    // The house panel's tips, the tool panel's (once it opens on a unit) or the builders button's.
    void tutorialTipsOn(vrx::Int panel) override;
    // The tip on the figure the level brings in: ecology (2), builders (5), people (6), power (13).
    void showParamTutor(vrx::Int level) override;
    // The free builders' figure while it is shown.
    vrx::cControl* buildersFigure() override;
    // The build menu: opened with its effect, or closed when it is open; a point on its main button,
    // tabs or current buttons is on it.
    void openHousePanel(vrx::Bool open) override;
    vrx::Bool isPointOnHousePanel(const vrx::Vector2& point) override;

    // The goals panel: hidden while the level opens, shown once it is ready to be played.
    void showGoalsPanel(vrx::Bool show) override;
    // The goal description closes under the in-level menu; the level stays paused.
    void hideGoalBrief() override;

    static void onTipBtnHover_s(vrx::cView* _btn);
    static void onHideTips_s(vrx::cView* _btn);
    // The interface tip named by the text of the hovered button's own label.
    static void showLabelTip(vrx::cView* _btn);

    cParamPanel* paramsPanel() const { return m_params_panel; }
    cGoalsPanel* goalsPanel() const { return m_goals_panel; }
    // Made by init from "UI/HousePanel.xml"; none before.
    cHousePanel* housePanel() const { return m_house_panel; }
    cIconText* money() const { return m_money; }
    vrx::cTextLine* timeText() const { return m_time_text; }
    vrx::cTextLine* curRentText() const { return m_cur_rent_text; }
    vrx::cTextLine* diagText() const { return m_diag_text; }
    vrx::cPicture* clock() const { return m_clock; }
    cFlashEffect* flashProto() const { return m_flash_proto; }
    cFlashEffect* moneyFlash() const { return m_money_flash; }
    cUnitProgress* rentProgress() const { return m_rent_progress; }
    cUIButton* rentTipBtn() const { return m_rent_tip_btn; }
    cUIButton* moneyTipBtn() const { return m_money_tip_btn; }
    vrx::Bool isClockRunning() const { return m_clock_running; }
    // Whether "LevelUI" laid out the money counter (the flying rent heads for its icon).
    vrx::Bool hasMoneyCounter() const { return m_has_money; }

private:
    // The build buttons and the goals list, made by init.
    cHousePanel* m_house_panel = nullptr;
    cGoalsPanel* m_goals_panel = nullptr;
    cParamPanel* m_params_panel = nullptr;
    cIconText* m_money = nullptr;
    cFlashEffect* m_flash_proto = nullptr;
    vrx::cTextLine* m_time_text = nullptr;
    // The whole seconds the time text was last made for (3600 for "--:--", -1 before the first)
    // and the text it then showed: the text is made again only when the second changes or
    // something else wrote to it.
    vrx::Int m_shown_seconds = -1;
    vrx::UTFString m_shown_time_text;
    cFlashEffect* m_money_flash = nullptr;
    cUnitProgress* m_progress = nullptr;
    cUnitProgress* m_rent_progress = nullptr;
    vrx::cTextLine* m_cur_rent_text = nullptr;
    vrx::cTextLine* m_diag_text = nullptr;
    vrx::cPicture* m_clock = nullptr;
    vrx::Bool m_clock_running = false;
    cUIButton* m_rent_tip_btn = nullptr;
    cUIButton* m_money_tip_btn = nullptr;
    vrx::Bool m_gold_sound_played = false;
    vrx::Bool m_silver_sound_played = false;
    vrx::Bool m_has_money = false;
};
