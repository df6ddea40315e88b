/*
 * Building buttons of the build menu. The panel loads one prototype through loadXML, copies it per
 * building type with the copy constructor, then calls init. init fills the name and costs, locks
 * or opens the button, draws the type's size as a grid of cells and parks the button below the
 * screen. startMoveUp raises it from there to its target through its own move controller, and the
 * button marked last clears the panel's moving state. A release on an open, active button starts
 * dragging the type and closes the panel.
 */
#include "HouseView.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "Tutorial/TutorialManager.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "UI/HousePanel.h"
#include "UI/IconTextExt.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "core/vrxEngine.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <cassert>

namespace
{
    // The height of the screen the buttons rise from below of.
    vrx::Float screenHeight()
    {
        const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
        vrx::Vector2 size = engine ? engine->getWindowSize() : vrx::Vector2::ZERO;
        // A zero window height falls back to the resolution, and a missing engine to a height of
        // 768; the result is cut to whole pixels.
        if (size.y <= 0.0f)
            size = engine ? engine->getResolution() : vrx::Vector2(1024.0f, 768.0f);
        return static_cast<vrx::Float>(static_cast<vrx::Int>(size.y));
    }

    void loadChild(vrx::iXml* xml_doc, const vrx::String& name, vrx::cView* view)
    {
        vrx::iXml* child = nullptr;
        if (xml_doc->getChild(name, child) && child)
            view->loadXML(child);
    }

    // A copy of a child of the prototype, a child of button at the button's position plus the
    // prototype child's offset.
    template <class T>
    T* copyChild(const T* proto_child, cHouseView* button)
    {
        T* child = new T(*proto_child);
        child->setParent(button);
        child->setPosition(button->getPosition() + proto_child->getPosition());
        return child;
    }
}

// m_panel is null unless the parent is a cHousePanel; startMoveUp and the end of the move both
// allow for that.
cHouseView::cHouseView(vrx::cView* _parent) : cUIButton(_parent), m_panel(dynamic_cast<cHousePanel*>(_parent))
{
    VRX_TRY
    m_icon = new vrx::cPicture(this);
    m_lock_icon = new vrx::cPicture(this);
    // Only the prototype creates m_new_icon here; copies leave it null until showNewIcon needs
    // one.
    m_new_icon = new vrx::cPicture(this);
    m_name_text = new vrx::cMultilineText(this);
    m_men_field = new cIconTextExt(this);
    m_mats_field = new cIconTextExt(this);
    m_cell_proto = new vrx::cPicture(this);
    VRX_CATCH("cHouseView::cHouseView(cView* _parent)")
}

// A copy takes the prototype's colours and cell steps, and copies each of the prototype's children
// except the new icon.
cHouseView::cHouseView(const cHouseView& proto)
    : cUIButton(proto), m_panel(proto.m_panel), m_norm_icon_color(proto.m_norm_icon_color),
      m_bad_icon_color(proto.m_bad_icon_color), m_first_cell_pos(proto.m_first_cell_pos),
      m_next_cell_pos(proto.m_next_cell_pos)
{
    VRX_TRY
    m_icon = copyChild(proto.m_icon, this);
    m_lock_icon = copyChild(proto.m_lock_icon, this);
    m_name_text = copyChild(proto.m_name_text, this);
    m_men_field = copyChild(proto.m_men_field, this);
    m_mats_field = copyChild(proto.m_mats_field, this);
    // The cell prototype keeps its own position, since drawUnitSize only copies it to computed
    // positions.
    m_cell_proto = new vrx::cPicture(*proto.m_cell_proto);
    m_cell_proto->setParent(this);
    // Only copies get a move controller; the prototype has none, so startMoveUp on it jumps
    // straight to the target.
    m_move_actions = new cActionsController(nullptr);
    VRX_CATCH("cHouseView::cHouseView(const cHouseView& proto)")
}

cHouseView::~cHouseView()
{
    VRX_TRY
    // The move has no parent to take it along: it goes with the button, after the frame.
    if (m_move_actions)
    {
        m_move_actions->setFinishCallback(nullptr, nullptr);
        m_move_actions->clear();
        if (!vrx::cScavenger::isInGarbage(m_move_actions))
            vrx::cScavenger::discard(m_move_actions);
        m_move_actions = nullptr;
    }
    VRX_CATCH("cHouseView::~cHouseView()")
}

void cHouseView::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUIButton::loadXML(xml_doc);
    vrx::parseValue(m_norm_icon_color, xml_doc->getAttribute("NormIconColor"));
    vrx::parseValue(m_bad_icon_color, xml_doc->getAttribute("BadIconColor"));
    vrx::parseValue(m_first_cell_pos, xml_doc->getAttribute("FirstCellPos"));
    vrx::parseValue(m_next_cell_pos, xml_doc->getAttribute("NextCellPos"));
    loadChild(xml_doc, "Icon", m_icon);
    loadChild(xml_doc, "Lock", m_lock_icon);
    loadChild(xml_doc, "Cell", m_cell_proto);
    // The cell prototype is a source of copies and stays hidden.
    m_cell_proto->hide();
    // Always set on the prototype, whose constructor made the icon.
    if (m_new_icon)
        loadChild(xml_doc, "NewIcon", m_new_icon);
    loadChild(xml_doc, "Name", m_name_text);
    loadChild(xml_doc, "MenField", m_men_field);
    loadChild(xml_doc, "MatsField", m_mats_field);
    VRX_CATCH("void cHouseView::loadXML(iXml* xml_doc)")
}

void cHouseView::init(cUnitTypePtr unit_type, const vrx::String& icon_path, vrx::Bool is_available)
{
    VRX_TRY
    m_unit_type = unit_type;
    m_is_available = is_available;
    // An empty path keeps the icon the prototype loaded.
    if (!icon_path.empty())
        m_icon->setPicture(icon_path);
    // Name and costs come from the first upgrade; a type without one keeps the prototype's text.
    if (m_unit_type && !m_unit_type->m_upgrades.empty())
    {
        const cUnitUpgradePtr& first = m_unit_type->m_upgrades.front();
        m_name_text->setText(first->Plan.Name, false);
        const vrx::Int men = first->ResUp.getItemValue(RESOURCE_MEN);
        const vrx::Int money = first->ResUp.getItemValue(RESOURCE_MONEY);
        m_men_field->setText(vrx::UTFString(std::to_string(men)));
        m_men_field->m_need_value = men;
        m_mats_field->setText(vrx::UTFString(std::to_string(money)));
        m_mats_field->m_need_value = money;
    }
    // Only an open type gets hover tips; a locked one shows just its grey icon and lock.
    if (m_is_available)
    {
        m_lock_icon->hide();
        setOnHover(&cHouseView::onHovered_s);
        setOnUnhover(&cHouseView::onHideTips_s);
    }
    else
    {
        m_icon->setColor(m_bad_icon_color);
        m_men_field->hide();
        m_mats_field->hide();
        m_name_text->hide();
        m_lock_icon->show();
    }
    // With the config's worker parameter off, the men field hides even on an open type.
    if (cGameConfig* config = cGameConfig::getSingletonPtr())
        if (!config->showWorkerParam())
            m_men_field->hide();
    // Cells are laid out from the position the panel set before init, before the button is parked
    // below the screen.
    drawUnitSize();
    m_target_pos = getPosition();
    // The start mirrors the target across the screen's bottom edge: with height 768 and target y
    // 600, the button starts at y 936, 168 below the edge.
    m_start_pos = vrx::Vector2(m_target_pos.x, 2.0f * screenHeight() - m_target_pos.y);
    setPosition(m_start_pos);
    VRX_CATCH("void cHouseView::init(cUnitTypePtr unit_type, const String& icon_path, Bool is_available)")
}

void cHouseView::enable()
{
    VRX_TRY
    vrx::cView::enable();
    // A locked type is enabled as a view but never made active, so it keeps the grey icon init
    // gave it.
    if (m_is_available)
    {
        active(true);
        m_icon->setColor(m_norm_icon_color);
    }
    VRX_CATCH("void cHouseView::enable()")
}

void cHouseView::disable()
{
    VRX_TRY
    // The view stays enabled: an open type the player cannot pay for still shows its tip.
    active(false);
    m_icon->setColor(m_bad_icon_color);
    VRX_CATCH("void cHouseView::disable()")
}

void cHouseView::update(vrx::Int men, vrx::Int mats)
{
    VRX_TRY
    m_men_field->update(men);
    m_mats_field->update(mats);
    VRX_CATCH("void cHouseView::update(Int men, Int mats)")
}

void cHouseView::showNewIcon(cHouseView* proto)
{
    VRX_TRY
    if (!proto || !proto->m_new_icon)
        return;
    if (!m_new_icon)
        m_new_icon = copyChild(proto->m_new_icon, this);
    m_new_icon->show();
    VRX_CATCH("void cHouseView::showNewIcon(cHouseView* proto)")
}

void cHouseView::drawUnitSize()
{
    VRX_TRY
    if (!m_unit_type)
        return;
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    const vrx::Float n = config ? static_cast<vrx::Float>(config->m_max_unit_size) : 0.0f;
    const vrx::Vector2 s = m_unit_type->Size;
    // Centres the type's cells in an n-by-n grid: with n 4 and a 2-by-1 type, mx is 1 and my 1.5,
    // so the grid starts one cell step across and one and a half steps down.
    const vrx::Float mx = (n - s.x) * 0.5f;
    const vrx::Float my = (n - s.y) * 0.5f;
    const vrx::Vector2 start = getPosition() + m_first_cell_pos + vrx::Vector2(mx * m_next_cell_pos.x, my * m_next_cell_pos.y);
    vrx::Vector2 pos = start;
    for (vrx::Int row = 0; static_cast<vrx::Float>(row) < s.y; ++row)
    {
        for (vrx::Int column = 0; static_cast<vrx::Float>(column) < s.x; ++column)
        {
            // Each cell snaps to whole pixels by adding a half and truncating.
            pos = vrx::Vector2(static_cast<vrx::Float>(static_cast<vrx::Int>(pos.x + 0.5f)),
                               static_cast<vrx::Float>(static_cast<vrx::Int>(pos.y + 0.5f)));
            vrx::cPicture* cell = new vrx::cPicture(*m_cell_proto);
            cell->setPosition(pos);
            cell->setParent(this);
            cell->show();
            m_cells.push_back(cell);
            pos.x += m_next_cell_pos.x;
        }
        // Each row starts back at the grid's left column.
        pos.x = start.x;
        pos.y += m_next_cell_pos.y;
    }
    VRX_CATCH("void cHouseView::drawUnitSize()")
}

void cHouseView::startMoveUp(vrx::Float time, vrx::Bool with_effect)
{
    VRX_TRY
    const vrx::Vector2 p = m_panel ? m_panel->getPosition() : vrx::Vector2::ZERO;
    // Without effect, or on the prototype with no controller, the button goes straight to the
    // panel position plus its target.
    if (!with_effect || !m_move_actions)
    {
        setPosition(p + m_target_pos);
        return;
    }
    // Start and target are taken relative to the panel's current position, so the wave follows a
    // moved panel.
    setPosition(p + m_start_pos);
    m_move_actions->clear();
    cAction* move = new cAction();
    move->addParam(new cTweenPositionsParam(this, p + m_start_pos, p + m_target_pos, time, 0.0f, move));
    m_move_actions->addAction(move);
    m_move_actions->setFinishCallback(&cHouseView::onMoveUpFinished_s, this);
    m_move_actions->start();
    VRX_CATCH("void cHouseView::startMoveUp(Float time, Bool with_effect)")
}

void cHouseView::onMoveUpFinished_s(void* data)
{
    VRX_TRY
    cHouseView* btn = static_cast<cHouseView*>(data);
    // Only the button onTab marked as last ends the panel's moving state; the others finish
    // silently.
    if (!btn->m_ends_move_up)
        return;
    btn->m_ends_move_up = false;
    if (btn->m_panel)
        btn->m_panel->setMoving(false);
    VRX_CATCH("void cHouseView::onMoveUpFinished_s(void* data)")
}

void cHouseView::onHovered_s(vrx::cView* _btn)
{
    VRX_TRY
    cHouseView* btn = static_cast<cHouseView*>(_btn);
    assert(btn->m_unit_type && "btn->m_unit_type");
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().showBuildUnitTip(btn->m_unit_type, btn);
    VRX_CATCH("void cHouseView::onHovered_s(cView* _btn)")
}

void cHouseView::onHideTips_s(vrx::cView*)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().hideAllTooltips();
    VRX_CATCH("void cHouseView::onHideTips_s(cView* _btn)")
}

void cHouseView::unclicked()
{
    VRX_TRY
    if (!m_is_available)
        return;
    if (!isTutorAllowedView(this))
        return;
    cUIButton::unclicked();
    const vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    // The release counts only on an active button with the pointer still on it, so moving off
    // before release builds nothing.
    if (!isActive() || !input || !pointInRect(input->getMousePosition()))
        return;
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // Tips 2 and 4 point at a first building button, so building from it ends them.
    if (tutorial && (tutorial->currentTip() == 2 || tutorial->currentTip() == 4))
        tutorial->stopCurrentTip();
    cGame* game = cGame::getSingletonPtr();
    if (game)
        game->startDragHouse(m_unit_type);
    // The panel closes once the drag of the type has begun.
    if (m_panel)
        m_panel->close();

    // The tutorial's build hint on its three levels.
    static const struct
    {
        vrx::Int level;
        const char* type;
        vrx::Int tip;
    } hints[] = {{1, "SmallHouse", 3}, {2, "Garden", 9}, {13, "WindGenerator2x2", 25}};
    // Each hint shows only on its level and for its type; when shown, it locks clicks and shows
    // the build hint for that type.
    if (game && tutorial && m_unit_type)
        for (const auto& hint : hints)
            if (game->m_level_num == hint.level && m_unit_type->m_name == hint.type &&
                tutorial->checkAndShow(hint.tip, TIP_TYPE_ACTION, false, nullptr))
            {
                game->lockTutorClicks(nullptr, cUnitPtr());
                game->showBuildTutorUnit(m_unit_type->m_name);
            }
    // Building a type once clears its new mark.
    if (m_new_icon)
        m_new_icon->hide();
    VRX_CATCH("void cHouseView::unclicked()")
}
