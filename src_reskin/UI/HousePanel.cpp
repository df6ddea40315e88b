/*
 * Runs the level's build menu. loadXML turns the layout into a main button, tab buttons parked on
 * the main button, one list of building buttons per tab copied from a single prototype, and a
 * bottom picture. open flies the tabs out to their layout positions, each through its own move
 * controller; with effect, it also raises the current tab's row in a staggered wave. close flies
 * the tabs back and slides the bottom picture home. close and onTab set m_is_moving, and the last
 * raised button or the bottom picture's return clears it; processTutorTips holds the building tips
 * until it is clear.
 */
#include "HousePanel.h"
#include "Game.h"
#include "GameConstants.h"
#include "Tutorial/TutorialManager.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "UI/HouseView.h"
#include "UI/UIButton.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxXml.h"

#include <cassert>

const vrx::String cHousePanel::LAYOUT_FILE = "UI/HousePanel.xml";

namespace
{
    // Prefixes every logged fault with the layout file's name, so messages read like
    // "UI/HousePanel.xml": no "Tabs"; the build menu has no buildings.
    void logFault(const vrx::String& what) { vrx::logError("\"" + cHousePanel::LAYOUT_FILE + "\": " + what); }

    iLevelTooltips* tips()
    {
        cGame* game = cGame::getSingletonPtr();
        // Null while no game exists; every caller checks the result before touching the tooltips.
        return game ? &game->tooltips() : nullptr;
    }

    void discardController(cActionsController*& controller)
    {
        if (!controller)
            return;
        // Dropping the callback first means a move cut short calls nothing on a panel being torn
        // down; the garbage check keeps a controller that is already queued from being discarded a
        // second time.
        controller->setFinishCallback(nullptr, nullptr);
        controller->clear();
        if (!vrx::cScavenger::isInGarbage(controller))
            vrx::cScavenger::discard(controller);
        controller = nullptr;
    }
}

cHousePanel::cHousePanel(vrx::cView* _parent) : vrx::cControl(_parent)
{
    VRX_TRY
    m_house_proto = new cHouseView(this);
    // The main button and the tabs are created with the panel as parent, which the static
    // callbacks rely on when they cast getParent() back to cHousePanel.
    m_main_btn = new cUIButton(this);
    m_bottom_pic = new vrx::cPicture(this);
    // This controller has no parent, so the destructor discards it itself, as it does the per-tab
    // ones.
    m_bottom_actions = new cActionsController(nullptr);
    VRX_CATCH("cHousePanel::cHousePanel(cView* _parent)")
}

cHousePanel::~cHousePanel()
{
    VRX_TRY
    for (cActionsController*& controller : m_tab_actions)
        discardController(controller);
    discardController(m_bottom_actions);
    VRX_CATCH("cHousePanel::~cHousePanel()")
}

void cHousePanel::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("MainBtn", child) && child)
        m_main_btn->loadXML(child);
    // The callbacks are wired even when the file has no "MainBtn", so the button always toggles
    // the panel.
    m_main_btn->setOnClick(&cHousePanel::onMainBtnClick_s);
    m_main_btn->setOnHover(&cHousePanel::onMainBtnHover_s);
    m_main_btn->setOnUnhover(&cHousePanel::onHideTips_s);

    if (xml_doc->getChild("BottomPic", child) && child)
        m_bottom_pic->loadXML(child);
    // This layout position is where close slides the picture back to.
    m_bottom_pic_pos = m_bottom_pic->getPosition();
    m_bottom_pic->hide();

    vrx::Vector2 first_plan_pos = vrx::Vector2::ZERO;
    vrx::Vector2 next_plan_offset = vrx::Vector2::ZERO;
    vrx::parseValue(first_plan_pos, xml_doc->getAttribute("first_plan_pos"));
    vrx::parseValue(next_plan_offset, xml_doc->getAttribute("next_plan_offset"));
    m_first_plan_pos = first_plan_pos;
    m_next_plan_offset = next_plan_offset;
    vrx::parseValue(m_tabs_move_time, xml_doc->getAttribute("tabs_move_time"));
    vrx::parseValue(m_bottom_pic_offset, xml_doc->getAttribute("bottom_pic_offset"));
    vrx::parseValue(m_move_up_time, xml_doc->getAttribute("move_up_time"));
    vrx::parseValue(m_move_up_time_delta, xml_doc->getAttribute("move_up_time_delta"));
    vrx::parseValue(m_inactive_tab_color, xml_doc->getAttribute("inactive_tab_color"));

    if (xml_doc->getChild("CategoryBtns", child) && child)
    {
        const vrx::UInt n = child->getChildrenCount();
        // All four per-tab vectors get one slot per tab button and share the tab's index.
        m_tabs.assign(n, nullptr);
        m_tab_positions.assign(n, vrx::Vector2::ZERO);
        m_tab_actions.assign(n, nullptr);
        m_last_house_x.assign(n, 0.0f);
        for (vrx::UInt i = 0; i < n; ++i)
        {
            vrx::iXml* item = nullptr;
            cUIButton* tab = new cUIButton(this);
            if (child->getChildAt(i, item, nullptr) && item)
                tab->loadXML(item);
            // The layout position is kept as the target for open; the tab itself waits hidden on
            // the main button until open flies it out.
            m_tab_positions[i] = tab->getPosition();
            m_tab_actions[i] = new cActionsController(nullptr);
            tab->setPosition(m_main_btn->getPosition());
            tab->hide();
            // The tag carries the index to onTabHover_s, which passes it to the category tip.
            tab->m_tag = static_cast<vrx::Int>(i);
            m_tabs[i] = tab;
        }
    }
    // One row per tab button, possibly none; the range checks on m_current_tab elsewhere cover the
    // empty case.
    m_tab_houses.assign(m_tabs.size(), std::list<cHouseView*>());

    m_new_category_icons.assign(m_tabs.size(), nullptr);
    vrx::UInt badges = 0;
    if (xml_doc->getChild("NewCategoryIcons", child) && child)
    {
        badges = child->getChildrenCount();
        for (vrx::UInt i = 0; i < badges && i < m_tabs.size(); ++i)
        {
            vrx::iXml* item = nullptr;
            if (!child->getChildAt(i, item, nullptr) || !item)
                continue;
            // Each badge is a child of its tab, shifted by the tab's layout position, and stays
            // hidden until loadTabs finds a type that has just become new.
            vrx::cPicture* badge = new vrx::cPicture(m_tabs[i]);
            badge->loadXML(item);
            badge->setPosition(badge->getPosition() + m_tabs[i]->getPosition());
            badge->hide();
            m_new_category_icons[i] = badge;
        }
    }
    if (badges < m_tabs.size())
        logFault("\"NewCategoryIcons\" has " + std::to_string(badges) + " items for " + std::to_string(m_tabs.size()) +
                 " tabs; the tabs without one show no new badge");

    if (xml_doc->getChild("HouseBtnProto", child) && child)
        m_house_proto->loadXML(child);
    // The prototype only serves as the source of copies and never shows.
    m_house_proto->hide();

    if (xml_doc->getChild("Tabs", child) && child)
        loadTabs(child);
    else
        logFault("no \"Tabs\"; the build menu has no buildings");

    vrx::cControl::loadXML(xml_doc);
    // update then greys the buttons the player's current stock cannot pay for.
    update();
    VRX_CATCH("void cHousePanel::loadXML(iXml* xml_doc)")
}

void cHousePanel::loadTabs(vrx::iXml* tabs)
{
    VRX_TRY
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    // With no "MaxLaunchedLvl" in the profile, only types whose first plan level is 0 or below
    // open.
    const vrx::Int max_level =
        vrx::cProfile::hasIntProperty("MaxLaunchedLvl") ? vrx::cProfile::getIntProperty("MaxLaunchedLvl") : 0;
    cUnitsConfig* config = cUnitsConfig::getSingletonPtr();
    const vrx::UInt count = tabs->getChildrenCount();
    if (count > m_tabs.size())
        logFault("\"Tabs\" has " + std::to_string(count) + " tabs and \"CategoryBtns\" " +
                 std::to_string(m_tabs.size()) + " tab buttons; the tabs without a button are skipped");
    // Only as many tabs as there are tab buttons are read, so m_tab_houses and m_last_house_x stay
    // in range.
    for (vrx::UInt t = 0; t < count && t < m_tabs.size(); ++t)
    {
        vrx::iXml* tab = nullptr;
        if (!tabs->getChildAt(t, tab, nullptr) || !tab)
            continue;
        std::list<cHouseView*>& houses = m_tab_houses[t];
        const vrx::UInt items = tab->getChildrenCount();
        for (vrx::UInt j = 0; j < items; ++j)
        {
            vrx::iXml* item = nullptr;
            if (!tab->getChildAt(j, item, nullptr) || !item)
                continue;
            const vrx::String name = item->getAttribute("Name");
            const vrx::String icon = item->getAttribute("Icon");
            const vrx::String where = "tab " + std::to_string(t + 1) + " item " + std::to_string(j + 1) + " \"" + name + "\"";
            // With no units config every name counts as unknown and is skipped.
            const UnitTypeId id = config ? config->typeIdOrNone(name) : -1;
            const cUnitTypePtr type = id >= 0 ? config->unitType(id) : cUnitTypePtr();
            if (!type)
            {
                logFault(where + " is no unit type; skipped");
                continue;
            }
            if (type->m_upgrades.empty())
            {
                logFault(where + " has no upgrade levels; skipped");
                continue;
            }
            // The first upgrade's plan level decides both whether the type is open and whether it
            // is new.
            const vrx::Int plan_level = type->m_upgrades.front()->Plan.Level;
            cHouseView* house = new cHouseView(*m_house_proto);
            // Buttons run along the row by the count so far, so the third house of a tab lands at
            // m_first_plan_pos + 2 * m_next_plan_offset. The position is set before init, which
            // takes it as the button's rise target.
            house->setPosition(m_first_plan_pos + static_cast<vrx::Float>(houses.size()) * m_next_plan_offset);
            // Overwritten by each house, so it ends as the last one's x; onTab places the bottom
            // picture from it.
            m_last_house_x[t] = house->getPosition().x;
            house->setParent(this);
            // The type is open when its plan level is at most the highest launched level; a type
            // at exactly that level also gets the new mark below.
            house->init(type, icon, plan_level <= max_level);
            house->enable();
            house->hide();
            houses.push_back(house);
            if (plan_level == max_level)
            {
                house->showNewIcon(m_house_proto);
                // The first tab never shows a badge, even when it holds a new type.
                if (t > 0 && m_new_category_icons[t])
                    m_new_category_icons[t]->show();
            }
        }
    }
    VRX_CATCH("void cHousePanel::loadTabs(iXml* tabs)")
}

void cHousePanel::update()
{
    VRX_TRY
    const cGame* game = cGame::getSingletonPtr();
    if (!game)
        return;
    // The stock is read once and handed to every button's fields.
    const vrx::Int men = game->m_resources.getItemValue(RESOURCE_MEN);
    const vrx::Int money = game->m_resources.getItemValue(RESOURCE_MONEY);
    for (const std::list<cHouseView*>& houses : m_tab_houses)
        for (cHouseView* house : houses)
        {
            const cUnitTypePtr type = house->getUnitType();
            // Only the first upgrade's cost counts; loadTabs kept no type without one. enable
            // never activates a locked button, so a locked type stays grey either way.
            if (type && game->m_resources.isEnough(type->m_upgrades.front()->ResUp))
                house->enable();
            else
                house->disable();
            house->update(men, money);
        }
    VRX_CATCH("void cHousePanel::update()")
}

void cHousePanel::moveTo(cActionsController* controller, vrx::cControl* view, const vrx::Vector2& target,
                         void (*finished)(void*), void* data)
{
    VRX_TRY
    controller->clear();
    cAction* move = new cAction();
    // Every move, tabs and bottom picture alike, takes m_tabs_move_time.
    move->addParam(new cTweenPositionsParam(view, view->getPosition(), target, m_tabs_move_time, 0.0f, move));
    controller->addAction(move);
    controller->setFinishCallback(finished, data);
    controller->start();
    VRX_CATCH("void cHousePanel::moveTo(...)")
}

void cHousePanel::open(vrx::Bool with_effect)
{
    VRX_TRY
    if (!m_is_closed)
        return;
    m_is_closed = false;
    // The main button's hover tip stays off while the panel is open; close restores it.
    m_main_btn->setOnHover(nullptr);
    if (iLevelTooltips* tooltips = tips())
        tooltips->hideAllTooltips();
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        cUIButton* tab = m_tabs[i];
        tab->setState(vrx::cButtonPrototype::BS_NORMAL);
        tab->show();
        // Each tab restarts on the main button and flies to its layout position relative to the
        // panel. It takes clicks only once onElementMoveFinished_s wires it on landing.
        tab->setPosition(m_main_btn->getPosition());
        moveTo(m_tab_actions[i], tab, getPosition() + m_tab_positions[i], &cHousePanel::onElementMoveFinished_s, tab);
    }
    // A layout without tabs opens on no buttons.
    if (with_effect && m_current_tab < m_tabs.size())
        onTab(m_tabs[m_current_tab], true);
    m_bottom_pic->show();
    // This runs after onTab, whose updateTabSelection lifted the current tab. During the flight
    // every tab lies under the main button, and each landing's updateTabSelection lifts the
    // current one again.
    tabsDeepHack();
    VRX_CATCH("void cHousePanel::open(Bool with_effect)")
}

void cHousePanel::close()
{
    VRX_TRY
    m_is_closed = true;
    m_main_btn->setOnHover(&cHousePanel::onMainBtnHover_s);
    if (iLevelTooltips* tooltips = tips())
        tooltips->hideAllTooltips();
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        cUIButton* tab = m_tabs[i];
        tab->setOnClick(nullptr);
        tab->setOnHover(nullptr);
        tab->setOnUnhover(nullptr);
        tab->setDeep(m_main_btn->getDeep() - 1.0f);
        moveTo(m_tab_actions[i], tab, m_main_btn->getPosition(), &cHousePanel::onElementMoveBackFinished_s, tab);
        for (cHouseView* house : m_tab_houses[i])
            house->hide();
    }
    // The bottom picture returns to its layout position; its arrival hides it and clears
    // m_is_moving.
    moveTo(m_bottom_actions, m_bottom_pic, m_bottom_pic_pos, &cHousePanel::onBottomElementMoveBackFinished_s, this);
    m_is_moving = true;
    VRX_CATCH("void cHousePanel::close()")
}

void cHousePanel::onTab(cUIButton* btn, vrx::Bool with_effect)
{
    VRX_TRY
    const cGame* game = cGame::getSingletonPtr();
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Level 2 lets the player use only the first tab until the tip about the eco tab is done; with
    // the tutorial off every tab is free.
    if (game && game->m_level_num == 2 && tutorial && tutorial->isTutorialOn() && !tutorial->isDone(7) &&
        tutorial->currentTip() != 7 &&
        !m_tabs.empty() && btn != m_tabs[0])
        return;
    // Rise times grow along the row: with m_move_up_time 0.3 and a delta of 0.1, the buttons take
    // 0.3, 0.4, 0.5 and so on, so they arrive one after another.
    vrx::Float time = m_move_up_time;
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        if (m_tabs[i] == btn)
        {
            for (cHouseView* house : m_tab_houses[i])
            {
                house->startMoveUp(time, with_effect);
                house->show();
                time += m_move_up_time_delta;
            }
            m_current_tab = i;
            // Opening a tab also clears that tab's new badge.
            if (m_new_category_icons[i])
                m_new_category_icons[i]->hide();
        }
        else
            for (cHouseView* house : m_tab_houses[i])
                house->hide();
    }
    update();
    updateTabSelection();
    // Skipped when the panel has no tabs, where m_current_tab indexes nothing.
    if (m_current_tab < m_tab_houses.size())
    {
        const std::list<cHouseView*>& houses = m_tab_houses[m_current_tab];
        if (with_effect && !houses.empty())
            houses.back()->setEndsMoveUp(true);
        // The bottom picture goes to the last building's x plus the panel's x and the layout
        // offset, keeping its own layout height.
        const vrx::Float x = m_last_house_x[m_current_tab] + getPosition().x + m_bottom_pic_offset;
        moveTo(m_bottom_actions, m_bottom_pic, vrx::Vector2(x, m_bottom_pic_pos.y), &cHousePanel::onBottomElementMoveFinished_s,
               this);
    }
    // Without effect the buttons are placed at once, so there is nothing left to wait for.
    m_is_moving = with_effect;
    VRX_CATCH("void cHousePanel::onTab(cUIButton* btn, Bool with_effect)")
}

void cHousePanel::onMainBtnClick()
{
    VRX_TRY
    if (m_is_closed)
        open(true);
    else
        close();
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Tip 1 is the one processTutorTips asks at the main button; any click on that button ends it.
    if (tutorial && tutorial->currentTip() == 1)
        tutorial->stopCurrentTip();
    VRX_CATCH("void cHousePanel::onMainBtnClick()")
}

void cHousePanel::updateTabSelection()
{
    VRX_TRY
    const vrx::Float d = m_main_btn->getDeep();
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        const vrx::Bool current = i == m_current_tab;
        // The current tab sits one step above the main button in full colour; the others sit one
        // step below and take the inactive tint.
        m_tabs[i]->setDeep(current ? d + 1.0f : d - 1.0f);
        m_tabs[i]->setColor(current ? vrx::Color(1, 1, 1, 1) : m_inactive_tab_color);
    }
    VRX_CATCH("void cHousePanel::updateTabSelection()")
}

void cHousePanel::tabsDeepHack()
{
    VRX_TRY
    for (cUIButton* tab : m_tabs)
        tab->setDeep(m_main_btn->getDeep() - 1.0f);
    VRX_CATCH("void cHousePanel::tabsDeepHack()")
}

cUIButton* cHousePanel::getTabBtn(size_t index)
{
    // The index is checked only by assert; setCurrentTab relies on the same check.
    assert(index < m_tabs.size() && "index < m_tabs.size()");
    return m_tabs[index];
}

void cHousePanel::setCurrentTab(size_t index)
{
    VRX_TRY
    if (cUIButton* tab = getTabBtn(index))
        onTab(tab, false);
    VRX_CATCH("void cHousePanel::setCurrentTab(size_t index)")
}

vrx::Bool cHousePanel::pointInRect(const vrx::Vector2& pnt)
{
    VRX_TRY
    if (m_main_btn->pointInRect(pnt))
        return true;
    if (m_is_closed)
        return false;
    for (cUIButton* tab : m_tabs)
        if (tab->pointInRect(pnt))
            return true;
    // A layout without tabs has no buttons to hit.
    if (m_current_tab >= m_tab_houses.size())
        return false;
    for (cHouseView* house : m_tab_houses[m_current_tab])
        if (house->pointInRect(pnt))
            return true;
    return false;
    VRX_CATCH("Bool cHousePanel::pointInRect(const Vector2& pnt)")
}

void cHousePanel::process()
{
    VRX_TRY
    vrx::cControl::process();
    if (m_tutor_tips_enabled)
        processTutorTips();
    VRX_CATCH("void cHousePanel::process()")
}

cHouseView* cHousePanel::firstHouse(size_t tab)
{
    if (tab >= m_tab_houses.size() || m_tab_houses[tab].empty())
    {
        logTipFault(tab, "has no building button");
        return nullptr;
    }
    // A tip at a locked button would take every click but its own, which does nothing.
    cHouseView* house = m_tab_houses[tab].front();
    if (!house->isAvailable())
    {
        logTipFault(tab, "has its first building still locked");
        return nullptr;
    }
    return house;
}

cUIButton* cHousePanel::tabButton(size_t tab)
{
    if (tab < m_tabs.size())
        return m_tabs[tab];
    logTipFault(tab, "is missing");
    return nullptr;
}

void cHousePanel::logTipFault(size_t tab, const vrx::String& what)
{
    // Once per tab: the tips ask every frame.
    if (tab >= 32 || (m_tip_faults_logged & (1u << tab)))
        return;
    m_tip_faults_logged |= 1u << tab;
    logFault("tab " + std::to_string(tab + 1) + " " + what + "; the tutorial's tip about it is not shown");
}

vrx::Bool cHousePanel::askTutorTip(vrx::Int tip, vrx::cControl* control)
{
    VRX_TRY
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // A null control, from a tabButton or firstHouse that found nothing, shows no tip.
    if (!control || !tutorial || !tutorial->checkAndShow(tip, TIP_TYPE_ACTION, false, control))
        return false;
    // Locks the clicks onto the tip's control, with no unit.
    if (cGame* game = cGame::getSingletonPtr())
        game->lockTutorClicks(control, cUnitPtr());
    return true;
    VRX_CATCH("Bool cHousePanel::askTutorTip(Int tip, cControl* control)")
}

void cHousePanel::processTutorTips()
{
    VRX_TRY
    const cGame* game = cGame::getSingletonPtr();
    if (!game || !cTutorialManager::getSingletonPtr())
        return;
    // The tips at a tab or a building wait for the panel to be open: shown on a closed panel they
    // would point at a hidden button and leave the main button no click. A building's tip also
    // waits for the row to stand still, or its arrow would point at a button still rising.
    if (game->m_level_num == 1)
    {
        // Tip 1 at the main button comes first. Tip 2 at the first building waits until the panel
        // is open and still.
        if (askTutorTip(1, m_main_btn) || (!m_is_closed && !m_is_moving && askTutorTip(2, firstHouse(0))))
            return;
        // A missing "OpenedLevel" reads as 0, which never matches.
        const vrx::Int opened = vrx::cProfile::hasIntProperty("OpenedLevel") ? vrx::cProfile::getIntProperty("OpenedLevel") : 0;
        if (!game->isDragging() && opened == 1 && askTutorTip(4, firstHouse(0)))
        {
            // Tip 4 forces the panel open on tab 0 without effect, so its first building stands in
            // place under the tip.
            open(false);
            setCurrentTab(0);
            tabsDeepHack();
            return;
        }
    }
    if (m_is_closed)
        return;
    // Tips 7 and 23 point at the third and fourth tab buttons. While a wave or slide runs, no
    // building tip is asked.
    if (askTutorTip(7, tabButton(2)) || askTutorTip(23, tabButton(3)) || m_is_moving)
        return;
    // The tab a tip pointed at is open: the next tip points at its first building.
    const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Each building tip follows only once its tab's tip is done and that tab is current.
    if (m_current_tab == 2 && tutorial->isDone(7) && askTutorTip(8, firstHouse(2)))
        return;
    if (m_current_tab == 3 && tutorial->isDone(23))
        askTutorTip(24, firstHouse(3));
    VRX_CATCH("void cHousePanel::processTutorTips()")
}

// Callbacks.

void cHousePanel::onMainBtnClick_s(vrx::cView* _btn)
{
    VRX_TRY
    assert(_btn && "_btn");
    // The main button's parent is the panel, as set in the constructor.
    static_cast<cHousePanel*>(_btn->getParent())->onMainBtnClick();
    VRX_CATCH("void cHousePanel::onMainBtnClick_s(cView* _btn)")
}

void cHousePanel::onMainBtnHover_s(vrx::cView* _btn)
{
    VRX_TRY
    if (iLevelTooltips* tooltips = tips())
        tooltips->showGuiInfoTip(vrx::UTFString("build"), static_cast<cUIButton*>(_btn));
    VRX_CATCH("void cHousePanel::onMainBtnHover_s(cView* _btn)")
}

void cHousePanel::onTab_s(vrx::cView* _btn)
{
    VRX_TRY
    assert(_btn && "_btn");
    cHousePanel* panel = static_cast<cHousePanel*>(_btn->getParent());
    cUIButton* btn = static_cast<cUIButton*>(_btn);
    // Only switching to another tab, or having no current tab, plays the rise wave; clicking the
    // current tab again places its row at once.
    const vrx::Bool with_effect = panel->m_current_tab >= panel->m_tabs.size() || panel->m_tabs[panel->m_current_tab] != btn;
    panel->onTab(btn, with_effect);
    // The tab the tip pointed at is open; the tip at its first building follows once its row stands.
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    const vrx::Int tip = tutorial ? tutorial->currentTip() : -1;
    // Tips 7 and 23 point at tab buttons, so a tab click ends them.
    if (tip == 7 || tip == 23)
        tutorial->stopCurrentTip();
    VRX_CATCH("void cHousePanel::onTab_s(cView* _btn)")
}

void cHousePanel::onTabHover_s(vrx::cView* _btn)
{
    VRX_TRY
    assert(_btn && "_btn");
    if (iLevelTooltips* tooltips = tips())
        tooltips->showBuildCategoryTip(_btn->m_tag, static_cast<cUIButton*>(_btn));
    VRX_CATCH("void cHousePanel::onTabHover_s(cView* _btn)")
}

void cHousePanel::onHideTips_s(vrx::cView*)
{
    VRX_TRY
    if (iLevelTooltips* tooltips = tips())
        tooltips->hideAllTooltips();
    VRX_CATCH("void cHousePanel::onHideTips_s(cView* _btn)")
}

void cHousePanel::onElementMoveFinished_s(void* data)
{
    VRX_TRY
    cUIButton* tab = static_cast<cUIButton*>(data);
    // A landed tab takes clicks and hover tips again, and the panel restores its depth order.
    tab->enable();
    tab->setOnClick(&cHousePanel::onTab_s);
    tab->setOnHover(&cHousePanel::onTabHover_s);
    tab->setOnUnhover(&cHousePanel::onHideTips_s);
    static_cast<cHousePanel*>(tab->getParent())->updateTabSelection();
    VRX_CATCH("void cHousePanel::onElementMoveFinished_s(void* data)")
}

void cHousePanel::onElementMoveBackFinished_s(void* data)
{
    VRX_TRY
    static_cast<cUIButton*>(data)->hide();
    VRX_CATCH("void cHousePanel::onElementMoveBackFinished_s(void* data)")
}

// The bottom picture's slide under a row needs nothing on arrival.
void cHousePanel::onBottomElementMoveFinished_s(void*) {}

void cHousePanel::onBottomElementMoveBackFinished_s(void* data)
{
    VRX_TRY
    cHousePanel* panel = static_cast<cHousePanel*>(data);
    panel->m_bottom_pic->hide();
    // Ends the moving state that close began.
    panel->m_is_moving = false;
    VRX_CATCH("void cHousePanel::onBottomElementMoveBackFinished_s(void* data)")
}
