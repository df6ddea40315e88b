/*
 * Builds and runs the interface shown during a level. The constructor creates the child controls
 * up front, loadXML lays them out from the given element (through the window-mode watcher when one
 * exists), and init creates the build and goals panels once and sets the first values. The level
 * then pushes changes through update, onResourcesChanged, updateCurrentRent and the goal calls.
 * Each frame, process drives updateTimer while setPause has left the clock running. updateTimer
 * turns the level's time into a clock text and a dial position split at the gold and silver times,
 * and plays each time's sound at most once.
 */
#include "LevelUI.h"
#include "Effects/FlashEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameResources.h"
#include "GameSounds.h"
#include "GoalsPanel.h"
#include "GoalItem.h"
#include "HousePanel.h"
#include "IconText.h"
#include "IconTextExt.h"
#include "LayoutFile.h"
#include "ParamPanel.h"
#include "ToolPanel.h"
#include "UIButton.h"
#include "UnitProgress.h"
#include "WindowModeWatcher.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <algorithm>
#include <string>

namespace
{
    // When a window-mode watcher exists, it loads the control from the named child itself.
    // Otherwise the child is loaded directly, and a missing child leaves the control as it was
    // built.
    void loadWatched(vrx::cControl* control, vrx::iXml* xml_doc, const vrx::String& tag)
    {
        if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
        {
            watcher->loadControl(control, xml_doc, tag);
            return;
        }
        vrx::iXml* child = nullptr;
        if (xml_doc->getChild(tag, child) && child)
            control->loadXML(child);
    }

    // At or above this many seconds (one hour), the time text shows "--:--" and the shown seconds
    // stay at 3600.
    const vrx::Float CLOCK_LIMIT = 3600.0f;
}

// Every child is parented to this interface. The flash prototype is only a template that loadXML
// copies, so it stays hidden. The money flash and both panels stay null until loadXML and init
// make them.
cLevelUI::cLevelUI() : cWatcherBack(nullptr)
{
    VRX_TRY
    m_params_panel = new cParamPanel(this);
    m_money = new cIconText(this);
    m_flash_proto = new cFlashEffect(this);
    m_flash_proto->hide();
    m_time_text = new vrx::cTextLine(this);
    m_progress = new cUnitProgress(this);
    m_rent_progress = new cUnitProgress(this);
    m_cur_rent_text = new vrx::cTextLine(this);
    m_diag_text = new vrx::cTextLine(this);
    m_clock = new vrx::cPicture(this);
    m_rent_tip_btn = new cUIButton(this);
    m_money_tip_btn = new cUIButton(this);
    VRX_CATCH("cLevelUI::cLevelUI()")
}

cLevelUI::~cLevelUI() = default;

// The clock starts stopped, because m_clock_running is false. The dial and text stand still until
// setPause(false).
void cLevelUI::process()
{
    VRX_TRY
    cWatcherBack::process();
    if (m_clock_running)
        updateTimer();
    VRX_CATCH("void cLevelUI::process()")
}

void cLevelUI::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cWatcherBack::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("FlashEffectProto", child) && child)
        m_flash_proto->loadXML(child);
    m_flash_proto->hide();
    // The money flash is copied from the prototype after the prototype has loaded, so it takes the
    // layout's settings, and it is aimed at the money counter.
    m_money_flash = new cFlashEffect(*m_flash_proto, m_money);
    m_money_flash->setParent(this);

    loadWatched(m_params_panel, xml_doc, "ParamsPanel");
    loadWatched(m_money, xml_doc, "Money");
    // This is read from the element itself, not from how the counter loaded, so the answer is the
    // same with or without the watcher.
    m_has_money = xml_doc->getChild("Money", child) && child;
    loadWatched(m_clock, xml_doc, "Clock");
    loadWatched(m_time_text, xml_doc, "TimeText");
    loadWatched(m_rent_progress, xml_doc, "RentProgress");
    loadWatched(m_cur_rent_text, xml_doc, "CurRentText");
    loadWatched(m_rent_tip_btn, xml_doc, "RentTipBtn");
    loadWatched(m_money_tip_btn, xml_doc, "MoneyTipBtn");
    // Progress and DiagText are loaded directly rather than through the watcher. The diagnostics
    // line stays hidden until updateDiagInfo asks for it.
    if (xml_doc->getChild("Progress", child) && child)
        m_progress->loadXML(child);
    if (xml_doc->getChild("DiagText", child) && child)
        m_diag_text->loadXML(child);
    m_diag_text->hide();

    // Both tip buttons share the same handlers. Hovering shows the button's label text as a tip,
    // and leaving it hides every tooltip.
    for (cUIButton* button : {m_rent_tip_btn, m_money_tip_btn})
    {
        button->setOnHover(&cLevelUI::onTipBtnHover_s);
        button->setOnUnhover(&cLevelUI::onHideTips_s);
    }
    VRX_CATCH("void cLevelUI::loadXML(iXml* xml_doc)")
}

void cLevelUI::init()
{
    VRX_TRY
    // The build buttons load once, registered with the watcher by their root element; a missing
    // layout leaves an empty menu.
    if (!m_house_panel)
    {
        m_house_panel = new cHousePanel(this);
        vrx::XmlResourcePtr file;
        if (vrx::iXml* root = openLayoutFile(cHousePanel::LAYOUT_FILE, file))
        {
            m_house_panel->loadXML(root);
            if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
                watcher->loadXML(m_house_panel, root);
        }
    }
    if (!m_goals_panel)
    {
        // One line per goal of the level that is starting.
        m_goals_panel = new cGoalsPanel(this);
        vrx::XmlResourcePtr file;
        if (vrx::iXml* root = openLayoutFile(cGoalsPanel::FILE_NAME, file))
        {
            m_goals_panel->loadXML(root);
            if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
                watcher->loadXML(m_goals_panel, root);
        }
    }
    // First values: the figures, the dial set to its first frame before updateTimer places it, and
    // an empty rent bar made visible. Without a level, update and updateTimer do nothing.
    update();
    m_clock->setAnimFrame(0);
    updateTimer();
    m_rent_progress->setCurrent(0.0f);
    m_rent_progress->show();
    VRX_CATCH("void cLevelUI::init()")
}

void cLevelUI::update()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return;
    m_params_panel->update(game->m_resources.getItemValue(RESOURCE_MEN));
    if (m_house_panel)
        m_house_panel->update();
    VRX_CATCH("void cLevelUI::update()")
}

void cLevelUI::onResourcesChanged(cGameResources* res)
{
    VRX_TRY
    if (!res)
        return;
    const cGameConfig& config = cGameConfig::getSingleton();
    const vrx::Int money = res->getItemValue(RESOURCE_MONEY);
    const vrx::Int men = res->getItemValue(RESOURCE_MEN);
    // The flash starts only when the money crosses the critical value. For example, with a
    // critical value of 100 and 150 shown, money falling to 80 flashes, but a later fall to 60
    // does not, because the stored 80 is no longer above 100.
    if (m_money->m_value > config.m_critical_money_value && money <= config.m_critical_money_value && m_money_flash)
        m_money_flash->start();
    // The stored value is the capped one. With a cap of 99999, money of 120000 shows and stores
    // 99999.
    const vrx::Int shown = std::min(money, config.m_max_money_value);
    m_money->setText(vrx::UTFString(std::to_string(shown)));
    m_money->m_value = shown;
    m_params_panel->update(men);
    // The build buttons read the level's own stock.
    if (m_house_panel)
        m_house_panel->update();
    VRX_CATCH("void cLevelUI::onResourcesChanged(cGameResources* res)")
}

void cLevelUI::setPause(vrx::Bool flag)
{
    VRX_TRY
    m_clock_running = !flag;
    if (flag)
        disable();
    else
        enable();
    VRX_CATCH("void cLevelUI::setPause(Bool flag)")
}

void cLevelUI::updateCurrentRent(vrx::Int rent)
{
    VRX_TRY
    if (rent <= 0)
    {
        m_cur_rent_text->setText("0");
        return;
    }
    const cGameConfig& config = cGameConfig::getSingleton();
    vrx::Int shown = roundPrice(static_cast<vrx::Float>(rent));
    // A configuration without "max_income_value" sets no cap.
    if (config.m_has_max_income_value)
        shown = std::min(shown, config.m_max_income_value);
    m_cur_rent_text->setText(vrx::UTFString("+") + vrx::UTFString(std::to_string(shown)));
    VRX_CATCH("void cLevelUI::updateCurrentRent(Int rent)")
}

void cLevelUI::updateGameGoals()
{
    VRX_TRY
    if (m_goals_panel)
        m_goals_panel->update();
    VRX_CATCH("void cLevelUI::updateGameGoals()")
}

void cLevelUI::showGoalsPanel(vrx::Bool show)
{
    VRX_TRY
    if (!m_goals_panel)
        return;
    if (show)
        m_goals_panel->show();
    else
        m_goals_panel->hide();
    VRX_CATCH("void cLevelUI::showGoalsPanel(Bool show)")
}

void cLevelUI::hideGoalBrief()
{
    VRX_TRY
    if (m_goals_panel)
        m_goals_panel->hideBrief();
    VRX_CATCH("void cLevelUI::hideGoalBrief()")
}

vrx::cControl* cLevelUI::goalItem(vrx::Int index)
{
    // A negative index returns null before it is converted to size_t, where it would become a huge
    // index.
    if (!m_goals_panel || index < 0)
        return nullptr;
    return m_goals_panel->getGoalItem(static_cast<size_t>(index));
}

void cLevelUI::tutorialTipsOn(vrx::Int panel)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // Each case only sets a flag that the panel acts on later. An unknown panel id, or a missing
    // panel, changes nothing.
    switch (panel)
    {
    case TUTOR_HOUSE_PANEL:
        if (m_house_panel)
            m_house_panel->m_tutor_tips_enabled = true;
        break;
    case TUTOR_TOOL_PANEL:
        if (game && game->m_tool_panel)
            game->m_tool_panel->m_tip_pending = true;
        break;
    case TUTOR_PARAM_PANEL:
        if (m_params_panel)
            m_params_panel->m_builders_tutor = true;
        break;
    default:
        break;
    }
    VRX_CATCH("void cLevelUI::tutorialTipsOn(Int panel)")
}

void cLevelUI::showParamTutor(vrx::Int level)
{
    VRX_TRY
    if (!m_params_panel)
        return;
    // Any other level number shows no tip.
    switch (level)
    {
    case 2:
        m_params_panel->showTutorForEcoParam();
        break;
    case 5:
        m_params_panel->showTutorForBuilders();
        break;
    case 6:
        m_params_panel->showTutorForPeople();
        break;
    case 13:
        m_params_panel->showTutorForPower();
        break;
    default:
        break;
    }
    VRX_CATCH("void cLevelUI::showParamTutor(Int level)")
}

vrx::cControl* cLevelUI::buildersFigure()
{
    // A level that does not show its builders yet has the tip without an arrow.
    if (!m_params_panel || !m_params_panel->menText()->isVisible())
        return nullptr;
    return m_params_panel->menText();
}

void cLevelUI::updateDiagInfo(vrx::Bool show_diag, const vrx::UTFString& msg)
{
    VRX_TRY
    if (show_diag)
    {
        m_diag_text->setText(msg);
        m_diag_text->show();
    }
    else
        m_diag_text->hide();
    VRX_CATCH("void cLevelUI::updateDiagInfo(Bool show_diag, const UTFString& msg)")
}

vrx::Bool cLevelUI::slideInParams(vrx::Int blocks)
{
    VRX_TRY
    if (blocks <= 0)
        return false;
    // For example, 1 block passes false three times, 2 passes (false, false, true), 3 passes
    // (true, false, true), and 4 or more passes all true. A count of 0 or less calls nothing and
    // returns false.
    m_params_panel->showPanel(blocks >= 3, blocks >= 4, blocks >= 2);
    return true;
    VRX_CATCH("Bool cLevelUI::slideInParams(Int blocks)")
}

void cLevelUI::updateTimer()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return;
    const vrx::UInt frames = m_clock->getFramesCount();
    // The first half of the dial's frames runs to the gold time, the second to the silver time.
    const vrx::Float h = frames > 0 ? static_cast<vrx::Float>(frames / 2) / static_cast<vrx::Float>(frames) : 0.0f;
    const vrx::Float t = game->m_level_time;
    // The time is truncated to whole seconds and kept between 0 and 3600; for example, 59.9 shows
    // as 59.
    const vrx::Int seconds = t >= CLOCK_LIMIT ? static_cast<vrx::Int>(CLOCK_LIMIT) : std::max(0, static_cast<vrx::Int>(t));
    // The text is rebuilt only when the second changes, or when something else has written
    // different text into it.
    if (seconds != m_shown_seconds || m_time_text->getText() != m_shown_time_text)
    {
        m_time_text->setText(t >= CLOCK_LIMIT ? vrx::UTFString("--:--") : convertTimeToStr(seconds));
        m_shown_seconds = seconds;
        m_shown_time_text = m_time_text->getText();
    }
    const vrx::Float g = static_cast<vrx::Float>(game->m_results.GoldTime);
    const vrx::Float s = static_cast<vrx::Float>(game->m_results.SilverTime);
    vrx::Float pos = 1.0f;
    // Worked example with gold 60, silver 120 and h 0.5: t = 30 gives 0.25, t = 90 gives 0.5 + 30
    // × 0.5 / 60 = 0.75, and any t past 120 leaves 1.0.
    if (t <= g)
        // A gold time of 0 at time 0 stands at the first frame.
        pos = g > 0.0f ? h * t / g : 0.0f;
    else if (t <= s)
    {
        // This branch is reached only when t exceeds g, so s - g is positive here.
        pos = h + (t - g) * h / (s - g);
        // Neither sound flag is cleared here, so each sound plays at most once for this interface.
        // A time that jumps straight past silver never plays the gold sound.
        if (!m_gold_sound_played)
        {
            m_gold_sound_played = true;
            if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
                sounds->playImmediately("gold_time");
        }
    }
    else if (!m_silver_sound_played)
    {
        m_silver_sound_played = true;
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playImmediately("silver_time");
    }
    // A dial without frames stands at its first.
    m_clock->setAnimPosition(frames > 0 ? pos : 0.0f);
    VRX_CATCH("void cLevelUI::updateTimer()")
}

vrx::cView* cLevelUI::menuButton()
{
    cGame* game = cGame::getSingletonPtr();
    return game ? game->m_menu_button : nullptr;
}

void cLevelUI::openHousePanel(vrx::Bool open)
{
    VRX_TRY
    if (!m_house_panel)
        return;
    // Opening always passes true to open. Closing happens only when the panel is not already
    // closed.
    if (open)
        m_house_panel->open(true);
    else if (!m_house_panel->isClosed())
        m_house_panel->close();
    VRX_CATCH("void cLevelUI::openHousePanel(Bool open)")
}

vrx::Bool cLevelUI::isPointOnHousePanel(const vrx::Vector2& point)
{
    VRX_TRY
    return m_house_panel && m_house_panel->pointInRect(point);
    VRX_CATCH("Bool cLevelUI::isPointOnHousePanel(const Vector2& point)")
}

void cLevelUI::onTipBtnHover_s(vrx::cView* _btn)
{
    VRX_TRY
    showLabelTip(_btn);
    VRX_CATCH("void cLevelUI::onTipBtnHover_s(cView* _btn)")
}

void cLevelUI::showLabelTip(vrx::cView* _btn)
{
    VRX_TRY
    cUIButton* btn = dynamic_cast<cUIButton*>(_btn);
    cGame* game = cGame::getSingletonPtr();
    if (!btn || !game || !btn->getLabel())
        return;
    game->tooltips().showGuiInfoTip(btn->getLabel()->getText(), btn);
    VRX_CATCH("void cLevelUI::showLabelTip(cView* _btn)")
}

void cLevelUI::onHideTips_s(vrx::cView* /*_btn*/)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().hideAllTooltips();
    VRX_CATCH("void cLevelUI::onHideTips_s(cView* _btn)")
}
