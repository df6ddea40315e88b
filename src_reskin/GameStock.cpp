// The player's stock on the level: what every change of it sets off (the money goal and award, the
// unit buttons, the rent display, the interface), buying workers, the unit list when a unit leaves,
// and the flying texts and coins that show what an action cost or brought.
#include "Game.h"
#include "UI/LevelUI.h"
#include "ui/views/uiPicture.h"
#include "UI/ToolPanel.h"
#include "Awards/AwardManager.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "GameConfig.h"
#include "Units/Unit.h"
#include "Units/UnitsConfig.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxCallStack.h"
#include "vrxLog.h"

#include <string>

vrx::Int cGame::getScore() const { return m_resources.getItemValue(RESOURCE_MONEY); }

void cGame::onResourcesChanged(cGameResources* resources)
{
    VRX_TRY
    const vrx::Int money = getScore();
    m_goals.updateOneParamGoal(money, GOAL_MONEY);
    for (cUnitPtr& unit : m_units)
        unit->onResourcesChanged(resources);
    updateRent();
    levelInterface().onResourcesChanged(resources);
    if (m_tool_panel && m_tool_panel->isOwnVisible())
        m_tool_panel->refreshActions();
    awards().ruleXmoreY(AWARD_MONEY, money);
    VRX_CATCH("void cGame::onResourcesChanged(cGameResources* resources)")
}

vrx::Bool cGame::buyRes(const vrx::String& res_type, vrx::Int amount, vrx::Int cost)
{
    VRX_TRY
    // The buy button is only enabled while the money covers the price; a purchase that gets here
    // anyway (or a price table with negative figures) buys nothing rather than running the money
    // below nothing.
    if (amount < 0 || cost < 0 || getScore() < cost)
    {
        vrx::logError(m_level_file_name + ": a purchase of " + std::to_string(amount) + " " + res_type + " for " +
                      std::to_string(cost) + " refused; the money is " + std::to_string(getScore()));
        return false;
    }
    runLevel();
    cGameResources price;
    price.addItem(RESOURCE_MONEY, cost);
    m_resources -= price;
    if (res_type == RESOURCE_MEN)
    {
        m_men_count += amount;
        m_goals.updateOneParamGoal(m_men_count, GOAL_WORKERS);
        if (cAwardManager* award_manager = cAwardManager::getSingletonPtr())
            award_manager->incStatParameter(AWARD_WORKERS_BOUGHT, amount);
    }
    cGameResources bought;
    bought.addItem(res_type, amount);
    m_resources += bought;
    levelInterface().update();
    return true;
    VRX_CATCH("Bool cGame::buyRes(const String& res_type, Int amount, Int cost)")
}

void cGame::forceGiveRent()
{
    VRX_TRY
    for (const cUnitPtr& unit : m_units)
        if (unit->isCategoryOf("house") && unit->isNormalState())
            unit->setForceRent(true);
    VRX_CATCH("void cGame::forceGiveRent()")
}

void cGame::onUnitDestroyed(cUnitPtr unit)
{
    VRX_TRY
    if (!unit)
    {
        vrx::logError(m_level_file_name + ": a unit left the level without being named; the unit list stays");
        return;
    }
    m_units.remove(unit);
    removeFromDrawOrder(unit);
    VRX_CATCH("void cGame::onUnitDestroyed(cUnitPtr unit)")
}

void cGame::setUnitsChanged(vrx::Bool changed)
{
    for (const cUnitPtr& unit : m_units)
        unit->setChanged(changed);
}

void cGame::startChangeResourcesEffect(const vrx::Vector2& pos, const cGameResources& resources, vrx::Bool inc)
{
    VRX_TRY
    const cUnitsConfig* registry = cUnitsConfig::getSingletonPtr();
    for (const auto& item : resources.items())
    {
        // Workers come back when the action ends: they never fly.
        if (registry && registry->unitTypeName(item.first) == RESOURCE_MEN)
            continue;
        const vrx::String text = (inc ? "+" : "-") + std::to_string(item.second);
        // The text's icon is the resource's number.
        cFlyingIconText* fly =
            new cFlyingIconText(levelUI(), pos, vrx::UTFString(text), item.first, false, "Effects/FlyingIconText.xml");
        if (!inc)
            fly->setBadColor();
    }
    VRX_CATCH("void cGame::startChangeResourcesEffect(const Vector2& pos, const cGameResources& resources, Bool inc)")
}

void cGame::startFlyParamsEffect(const vrx::Vector2& pos, const vrx::Int& eco, const vrx::Int& ppl, const vrx::Int& power)
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    const struct
    {
        vrx::Int value;
        const char* file;
    } params[] = {{eco, "Effects/FlyEcoText.xml"}, {ppl, "Effects/FlyPplText.xml"}, {power, "Effects/FlyPowerText.xml"}};
    // Each shown figure starts one step further and later than the one before; a zero takes no step.
    vrx::Vector2 point = pos;
    vrx::Float delay = 0.0f;
    for (const auto& param : params)
    {
        if (param.value == 0)
            continue;
        const vrx::String text = (param.value > 0 ? "+" : "") + std::to_string(param.value);
        cFlyingIconTextExt* fly = new cFlyingIconTextExt(levelUI(), point, vrx::UTFString(text), delay, param.file);
        fly->changeFont(param.value > 0);
        point += config.m_fly_param_offset;
        delay += config.m_fly_param_delay;
    }
    VRX_CATCH("void cGame::startFlyParamsEffect(const Vector2& pos, const Int& eco, const Int& ppl, const Int& power)")
}

void cGame::startRentAddedEffect()
{
    VRX_TRY
    ++m_rent_added_count;
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    if (!m_money_effect || !config || !config->m_use_pyro)
        return;
    vrx::cPyroEffect* effect = new vrx::cPyroEffect(*m_money_effect);
    effect->setParent(this);
    effect->setPosition(getFlyRentDstPos());
    effect->start(true, 0.0f, nullptr, nullptr);
    effect->show();
    VRX_CATCH("void cGame::startRentAddedEffect()")
}

// The money counter's icon; the configured point while the interface has no money counter.
const vrx::Vector2& cGame::getFlyRentDstPos() const
{
    if (m_level_ui && m_level_ui->hasMoneyCounter() && m_level_ui->money()->getIcon())
        return m_level_ui->money()->getIcon()->getPosition();
    return cGameConfig::getSingleton().m_fly_rent_dst_pos;
}
