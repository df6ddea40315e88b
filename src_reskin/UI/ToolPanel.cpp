/*
 * Runs the action panel shown at a selected unit: a selection frame at the unit's corners and a
 * centred row of action buttons below it. start places the panel at the unit view, shows the small
 * or large frame set by the unit's size, hides all buttons, lets updateActions choose the shown
 * ones and lays them out in a row. stop clears the unit and hides everything, unless a tutorial
 * tip about the panel is showing. Hit tests cover the visible buttons and the unit's look. On set
 * levels and units the panel asks the tutorial for tips and locks clicks to the tipped button.
 */
#include "ToolPanel.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "LayoutFile.h"
#include "Tutorial/TutorialManager.h"
#include "UI/UIButton.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitView.h"
#include "Units/ViewState.h"
#include "core/vrxEngine.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <cassert>

const vrx::String cToolPanel::LAYOUT_FILE = "UI/ToolPanel.xml";

namespace
{
    // One name per frame corner, in the order of m_frames and of the corners in updateSelection;
    // the small set adds "Small" to each name.
    const char* const FRAME_NAMES[] = {"TopLeft", "TopRight1", "TopRight2", "BottomLeft", "BottomRight"};

    // The tutorial tips about the panel, during which it stays open.
    vrx::Bool isPanelTip(vrx::Int tip)
    {
        return tip == 10 || tip == 12 || tip == 13 || tip == 15 || tip == 22 || tip == 30;
    }

    vrx::Int currentTip()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        // -1 stands for no tutorial, which is not a panel tip.
        return tutorial ? tutorial->currentTip() : -1;
    }

    vrx::Int levelNumber()
    {
        const cGame* game = cGame::getSingletonPtr();
        // 0 without a game, which matches none of the levels that trigger tips.
        return game ? game->m_level_num : 0;
    }

    // The area the interface is laid out in: the panel's positions are in its coordinates.
    vrx::Vector2 interfaceArea()
    {
        const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
        // Without an engine the area falls back to 1024 by 768.
        return engine ? engine->getResolution() : vrx::Vector2(1024.0f, 768.0f);
    }

    // The largest width and height among the elements of the unit's shown look.
    vrx::Vector2 lookSize(const cUnitView* view)
    {
        vrx::Vector2 size = vrx::Vector2::ZERO;
        const cViewState* state = view->currentState();
        if (!state)
            return size;
        // Width and height are maxed separately, so the two may come from different elements;
        // elements without a control are skipped.
        for (const sViewStateElement& element : state->elements())
            if (element.control)
            {
                size.x = std::max(size.x, element.control->getSize().x);
                size.y = std::max(size.y, element.control->getSize().y);
            }
        return size;
    }
}

cToolPanel::cToolPanel(vrx::cView* parent) : vrx::cControl(parent), m_buttons(ACTIONS_COUNT, nullptr)
{
    VRX_TRY
    // The frame exists even when the layout does not: the panel then opens with a bare frame.
    for (vrx::Int i = 0; i < FRAME_CORNERS; ++i)
    {
        // Both frame sets start hidden; updateSelection shows one of them.
        m_frames[i] = new vrx::cPicture(this);
        m_small_frames[i] = new vrx::cPicture(this);
        m_frames[i]->hide();
        m_small_frames[i]->hide();
    }
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    hide();
    VRX_CATCH("cToolPanel::cToolPanel(cView* parent)")
}

cToolPanel::~cToolPanel() = default;

void cToolPanel::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::parseValue(m_first_btn_pos, xml_doc->getAttribute("first_btn_pos"));
    vrx::parseValue(m_next_btn_offset, xml_doc->getAttribute("next_btn_offset"));
    // The first pass reads the large frames under names such as "TopLeft", the second the small
    // ones as "TopLeftSmall"; every frame is hidden whether or not its element exists.
    for (vrx::Int small = 0; small < 2; ++small)
        for (vrx::Int i = 0; i < FRAME_CORNERS; ++i)
        {
            vrx::cPicture* picture = small ? m_small_frames[i] : m_frames[i];
            vrx::iXml* child = nullptr;
            const vrx::String name = vrx::String(FRAME_NAMES[i]) + (small ? "Small" : "");
            if (xml_doc->getChild(name, child) && child)
                picture->loadXML(child);
            picture->hide();
        }

    vrx::iXml* actions = nullptr;
    if (!xml_doc->getChild("Actions", actions) || !actions)
    {
        vrx::logError("\"" + LAYOUT_FILE + "\": no \"Actions\"; the panel has no buttons");
        return;
    }
    // The slots are fixed by the order of the items: a layout with fewer leaves the last slots
    // without a button (never shown), one with more has the extra items ignored.
    const vrx::UInt count = actions->getChildrenCount();
    if (count != static_cast<vrx::UInt>(ACTIONS_COUNT))
        vrx::logError("\"" + LAYOUT_FILE + "\": \"Actions\" has " + std::to_string(count) + " items, " +
                      std::to_string(ACTIONS_COUNT) + " expected; " +
                      (count < static_cast<vrx::UInt>(ACTIONS_COUNT) ? "the missing slots have no button"
                                                                     : "the extra items are ignored"));
    for (vrx::Int i = 0; i < ACTIONS_COUNT; ++i)
    {
        vrx::iXml* child = nullptr;
        // Item i fills slot i; a missing item leaves that slot as it was.
        if (!actions->getChildAt(static_cast<vrx::UInt>(i), child, nullptr) || !child)
            continue;
        if (!m_buttons[i])
            m_buttons[i] = new cUIButton(this);
        cUIButton* btn = m_buttons[i];
        btn->loadXML(child);
        btn->hide();
        // The caption comes from the item's Name attribute and is set after the item's own layout.
        btn->setText(vrx::UTFString(child->getAttribute("Name")));
    }
    // Only these four actions get click handlers here; button() returns null for slots left empty.
    if (cUIButton* btn = button(TA_BUY_ENEMY_UNIT))
        btn->setOnClick(&cToolPanel::onBuyEnemyUnit);
    if (cUIButton* btn = button(TA_REPAIR))
        btn->setOnClick(&cToolPanel::onRepair);
    if (cUIButton* btn = button(TA_SELL_SLOW))
        btn->setOnClick(&cToolPanel::onSellSlow);
    if (cUIButton* btn = button(TA_DESTROY))
        btn->setOnClick(&cToolPanel::onDestroy);
    VRX_CATCH("void cToolPanel::loadXML(iXml* xml_doc)")
}

cUIButton* cToolPanel::button(vrx::Int slot) const
{
    // Out-of-range slots give null, as do slots the layout left without a button.
    if (slot < 0 || slot >= static_cast<vrx::Int>(m_buttons.size()))
        return nullptr;
    return m_buttons[slot];
}

void cToolPanel::process()
{
    VRX_TRY
    vrx::cControl::process();
    cUIButton* repair_btn = button(TA_REPAIR);
    // The tip is retried each frame until the tutorial shows it, since only success clears
    // m_tip_pending. It needs a panel opened since the tip was requested, a visible and active
    // repair button, and level 4.
    if (m_tip_pending && m_tip_opened && repair_btn && repair_btn->isOwnVisible() && repair_btn->isActive() &&
        levelNumber() == 4 && askTip(15, repair_btn))
        m_tip_pending = false;
    VRX_CATCH("void cToolPanel::process()")
}

void cToolPanel::hovered()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    assert(game && "tooltipManager()");
    // Pointing at the panel closes the unit's hover tooltip.
    game->tooltips().unitUnhovered();
    VRX_CATCH("void cToolPanel::hovered()")
}

void cToolPanel::start(cUnitView* unit_view)
{
    VRX_TRY
    assert(unit_view);
    const cGame* game = cGame::getSingletonPtr();
    // Outside the READY and PLAYING states the panel does not open, and any open one stays as it
    // is.
    if (!game || (game->m_game_state != READY && game->m_game_state != PLAYING))
        return;
    // stop runs first for any previous unit, resetting its hover and the tip flag.
    stop();
    m_unit_view = unit_view;
    m_unit = unit_view->unit();

    // Held inside the interface area (the coordinates the panel's position is in), so that the
    // unit's part of the hit test stays on screen.
    const vrx::Vector2 p = unit_view->getPosition();
    setPosition(p);
    const vrx::Vector2 s = getSize();
    const vrx::Vector2 area = interfaceArea();
    vrx::Vector2 d = vrx::Vector2::ZERO;
    vrx::Bool moved = false;
    // Example: an area 1024 wide, p.x 1000 and width 100 give 1000 + 50 > 1024, so d.x = -26 and
    // the panel moves to 974. The right and bottom edges are checked with half the size, the left
    // and top with the position alone.
    if (p.x + s.x / 2 > area.x)
    {
        d.x += area.x - (p.x + s.x / 2);
        moved = true;
    }
    if (p.x < 0)
    {
        d.x += -p.x;
        moved = true;
    }
    if (p.y < 0)
    {
        d.y += -p.y;
        moved = true;
    }
    if (p.y + s.y / 2 > area.y)
    {
        d.y += area.y - (p.y + s.y / 2);
        moved = true;
    }
    if (moved)
        setPosition(p + d);

    // Frames come before buttons. All buttons are hidden before updateActions, and layRow places
    // only those left visible, so layRow must follow updateActions.
    updateSelection();
    for (cUIButton* btn : m_buttons)
        if (btn)
            btn->hide();
    updateActions();
    layRow();
    show();
    // m_tip_opened lets process ask for the repair tip only after a panel has opened while the tip
    // was pending.
    if (m_tip_pending)
        m_tip_opened = true;

    // The row would stand under the house panel: it goes.
    if (!m_row.empty())
    {
        const cUIButton* last = button(m_row.back());
        if (last->getPosition().y >= cGameConfig::getSingleton().m_max_toolpanel_y)
            if (cGame* level = cGame::getSingletonPtr())
                level->openHousePanel(false);
    }

    const cUnitPtr unit = m_unit.lock();
    if (unit && button(TA_DESTROY))
    {
        // Each tutorial unit has its tip asked on the destroy button on every start for it;
        // askTip's result is not kept.
        if (levelNumber() == 3 && unit->getId() == "OldHouseSmall_tutor")
            askTip(12, button(TA_DESTROY));
        else if (levelNumber() == 23 && unit->getId() == "Park_tutor")
            askTip(30, button(TA_DESTROY));
    }
    VRX_CATCH("void cToolPanel::start(cUnitView* unit_view)")
}

std::vector<vrx::Int> cToolPanel::shownSlots() const
{
    std::vector<vrx::Int> slots;
    for (vrx::Int i = 0; i < ACTIONS_COUNT; ++i)
        if (m_buttons[i] && m_buttons[i]->isOwnVisible())
            slots.push_back(i);
    return slots;
}

void cToolPanel::layRow()
{
    VRX_TRY
    m_row.clear();
    cGame* game = cGame::getSingletonPtr();
    if (!game || !m_unit_view)
        return;
    const vrx::Vector2 tl = m_unit_view->getTopLeftCell();
    const vrx::Vector2 br = m_unit_view->getBottomRightCell();
    // The anchor is the middle of the unit's cells across, at its bottom row.
    const vrx::Vector2 anchor((tl.x + br.x) / 2, br.y);
    const std::vector<vrx::Int> slots = shownSlots();
    const vrx::Int shown = static_cast<vrx::Int>(slots.size());
    // The row is centred on the anchor: three buttons 40 apart start (3 - 1) * 40 / 2 = 40 left of
    // it and end 40 right. With none shown nothing is placed and m_row stays empty.
    vrx::Vector2 c = anchor + m_first_btn_pos - vrx::Vector2(static_cast<vrx::Float>(shown - 1) * m_next_btn_offset.x / 2, 0.0f);
    // The buttons stand in a layer of their own, over every unit, status bubble, action indicator
    // and unit tip, so that nothing the level shows covers what the player is about to click.
    const vrx::Float deep = cGameConfig::getSingleton().m_toolpanel_btn_deep;
    for (vrx::Int slot : slots)
    {
        const vrx::Vector2 screen = game->fromCellsToScreenPos(c);
        cUIButton* btn = m_buttons[slot];
        btn->setPosition(vrx::Vector2(static_cast<vrx::Float>(toWholeNumber(screen.x)),
                                      static_cast<vrx::Float>(toWholeNumber(screen.y))));
        btn->setDeep(deep);
        // Only the x offset enters the centring, but each step adds the full offset, y included.
        c += m_next_btn_offset;
        m_row.push_back(slot);
    }
    VRX_CATCH("void cToolPanel::layRow()")
}

void cToolPanel::stop()
{
    VRX_TRY
    if (isPanelTip(currentTip()))
        return;
    // unhovered is sent only while the unit still exists.
    if (m_unit.lock())
        m_unit_view->unhovered();
    m_unit_view = nullptr;
    m_unit.reset();
    m_tip_opened = false;
    hide();
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().hideAllTooltips();
    VRX_CATCH("void cToolPanel::stop()")
}

void cToolPanel::updateSelection()
{
    VRX_TRY
    const cUnitPtr unit = currentUnit();
    cGame* game = cGame::getSingletonPtr();
    if (!unit || !game)
        return;
    // Units up to 2 by 2 cells take the small frames; the other set is hidden.
    const vrx::Vector2 size = unit->unitType()->Size;
    const vrx::Bool small = size.x <= 2 && size.y <= 2;
    const vrx::Vector2 tl = m_unit_view->getTopLeftCell();
    const vrx::Vector2 br = m_unit_view->getBottomRightCell();
    const vrx::Float d = m_unit_view->getDeep();
    const vrx::Float sel_deep = cGameConfig::getSingleton().m_toolpanel_sel_deep;
    // The corners lie half a cell outside the unit's cells; TopRight1 and TopRight2 share one
    // corner and differ only in depth, d - 1 against d + 1.
    const vrx::Vector2 corners[FRAME_CORNERS] = {
        vrx::Vector2(tl.x - 0.5f, tl.y - 0.5f), vrx::Vector2(br.x + 0.5f, tl.y - 0.5f),
        vrx::Vector2(br.x + 0.5f, tl.y - 0.5f), vrx::Vector2(tl.x - 0.5f, br.y + 0.5f),
        vrx::Vector2(br.x + 0.5f, br.y + 0.5f)};
    const vrx::Float deeps[FRAME_CORNERS] = {d - 1.0f, d - 1.0f, d + 1.0f, d + sel_deep, d + sel_deep};
    for (vrx::Int i = 0; i < FRAME_CORNERS; ++i)
    {
        (small ? m_frames : m_small_frames)[i]->hide();
        vrx::cPicture* picture = (small ? m_small_frames : m_frames)[i];
        picture->setPosition(game->fromCellsToScreenPos(corners[i]));
        picture->setDeep(deeps[i]);
        picture->show();
    }
    VRX_CATCH("void cToolPanel::updateSelection()")
}

vrx::Bool cToolPanel::pointInRect(const vrx::Vector2& pnt)
{
    VRX_TRY
    vrx::Bool on_button = false;
    for (cUIButton* btn : m_buttons)
        if (btn && btn->isOwnVisible() && btn->pointInRect(pnt))
        {
            on_button = true;
            break;
        }
    vrx::Bool on_unit = false;
    if (currentUnit())
    {
        // The panel is sized to the unit's look only for this test and left at zero size
        // afterwards.
        setSize(lookSize(m_unit_view));
        on_unit = vrx::cControl::pointInRect(pnt);
        setSize(vrx::Vector2::ZERO);
    }
    // A hit on either the unit's look or any visible button counts.
    return on_button || on_unit;
    VRX_CATCH("Bool cToolPanel::pointInRect(const Vector2& pnt)")
}

cUnitPtr cToolPanel::currentUnit() const
{
    // With no unit view the unit is treated as gone, even if the weak reference still holds.
    return m_unit_view ? m_unit.lock() : cUnitPtr();
}

vrx::Bool cToolPanel::askTip(vrx::Int tip, vrx::cView* btn)
{
    VRX_TRY
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // The view is taken to be a cUIButton; every call here passes one of the panel's buttons.
    // Input is locked only when the tutorial actually shows the tip.
    if (!tutorial || !tutorial->checkAndShow(tip, TIP_TYPE_ACTION, false, static_cast<vrx::cControl*>(static_cast<cUIButton*>(btn))))
        return false;
    lockInputTo(btn);
    return true;
    VRX_CATCH("Bool cToolPanel::askTip(Int tip, cView* btn)")
}

void cToolPanel::lockInputTo(vrx::cView* btn)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->lockTutorClicks(btn, cUnitPtr());
    VRX_CATCH("void cToolPanel::lockInputTo(cView* btn)")
}
