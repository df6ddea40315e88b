#include "UnitView.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "Tutorial/TutorialManager.h"
#include "Unit.h"
#include "UnitType.h"
#include "ViewState.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <cassert>

namespace
{
    // The level takes sounds and clicks only while it is played.
    vrx::Bool levelRunning()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->m_game_state == PLAYING;
    }

    vrx::Bool levelDragging()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->isDragging();
    }

    vrx::Int currentTutorialTip()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        return tutorial ? tutorial->currentTip() : -1;
    }

    // The tutorial tip during which units take no hover.
    const vrx::Int NO_HOVER_TIP = 11;
}

cUnitView::cUnitView(vrx::cView*) : vrx::cView(nullptr)
{
    VRX_TRY
    hide();
    enable();
    VRX_CATCH("cUnitView::cUnitView(cView* parent)")
}

cUnitView::~cUnitView() = default;

void cUnitView::destroy() {}

void cUnitView::setPosition(const vrx::Vector2& pos)
{
    VRX_TRY
    m_position = pos + m_offset;
    if (m_current_state && m_current_state->isOwnVisible())
        m_current_state->setPosition(m_position);
    VRX_CATCH("void cUnitView::setPosition(Vector2& pos)")
}

void cUnitView::setControlColor(const vrx::Color& v)
{
    VRX_TRY
    if (m_current_state && m_current_state->isOwnVisible())
        m_current_state->setControlColor(v);
    VRX_CATCH("void cUnitView::setControlColor(const Color& v)")
}

void cUnitView::loadView(cUnitPtr unit)
{
    VRX_TRY
    assert(!m_wpUnit.lock());
    m_wpUnit = unit;
    loadXML(unit->unitType()->m_name);
    VRX_CATCH("void cUnitView::loadView(cUnitPtr unit)")
}

void cUnitView::loadXML(const vrx::String& unitTypeName)
{
    VRX_TRY
    const vrx::String name = "Units/" + unitTypeName + ".xml";
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    if (!resources || !resources->resourceExists(name, "GameData"))
        return;
    m_look_file = name;
    vrx::XmlResourcePtr file = resources->getXml(name);
    if (!file || !file->isParsed())
    {
        vrx::logError("\"" + name + "\": the look file does not parse; the unit is drawn without a look");
        return;
    }
    vrx::iXml* root = file->getXml();
    vrx::parseValue(m_progress_offset, root->getAttribute("progress_offset"));
    vrx::parseValue(m_power_offset, root->getAttribute("power_offset"));
    vrx::parseValue(m_eco_offset, root->getAttribute("eco_offset"));
    vrx::parseValue(m_status_offset, root->getAttribute("status_offset"));
    vrx::parseValue(m_eco_rent_offset, root->getAttribute("eco_rent_offset"));
    vrx::parseValue(m_ppl_side_offset, root->getAttribute("ppl_side_offset"));
    vrx::parseValue(m_move_offset, root->getAttribute("move_offset"));
    vrx::parseValue(m_tip_offset, root->getAttribute("tip_offset"));
    vrx::parseValue(m_salut_offset, root->getAttribute("salut_offset"));
    const vrx::String& sound = root->getAttribute("on_clicked_sound");
    if (!sound.empty())
        m_on_clicked_sound = sound;
    loadUpgradesTable(root);
    loadStates(root);
    VRX_CATCH("void cUnitView::loadXML(const String& unitTypeName)")
}

void cUnitView::loadUpgradesTable(vrx::iXml* xml_doc)
{
    VRX_TRY
    m_up_table.clear();
    vrx::iXml* matrix = nullptr;
    if (!xml_doc->getChild("UpStatesMatrix", matrix) || !matrix)
        return;
    m_up_table.resize(matrix->getChildrenCount());
    for (vrx::UInt i = 0; i < m_up_table.size(); ++i)
    {
        vrx::iXml* row_xml = nullptr;
        if (!matrix->getChildAt(i, row_xml, nullptr) || !row_xml)
            continue;
        std::vector<vrx::String> row(US_COUNT);
        for (vrx::Int j = 0; j < US_COUNT; ++j)
            row[j] = row_xml->getAttribute(UNIT_STATE_NAMES[j]);
        m_up_table[i] = row;
    }
    VRX_CATCH("void cUnitView::loadUpgradesTable(iXml* xml_doc)")
}

void cUnitView::loadStates(vrx::iXml* xml_doc)
{
    VRX_TRY
    m_view_states.clear();
    vrx::iXml* states = nullptr;
    if (!xml_doc->getChild("ViewStates", states) || !states)
        return;
    for (vrx::UInt i = 0; i < states->getChildrenCount(); ++i)
    {
        vrx::iXml* item = nullptr;
        if (!states->getChildAt(i, item, nullptr) || !item)
            continue;
        const vrx::String name = item->getAttribute("Name");
        cViewState* state = new cViewState(this, item, m_look_file);
        state->hide();
        // Of two states with one name the first keeps it; the second stays hidden.
        m_view_states.insert(std::make_pair(name, state));
    }
    VRX_CATCH("void cUnitView::loadStates(iXml* xml_doc)")
}

cViewState* cUnitView::findState(vrx::Int state_index) const
{
    VRX_TRY
    if (state_index == US_HIDDEN || state_index < 0 || state_index >= US_COUNT)
        return nullptr;
    cUnitPtr u = unit();
    if (!u)
        return nullptr;
    const vrx::Int level = u->upgradeLevel();
    if (level < 0 || level >= (vrx::Int)m_up_table.size() || m_up_table[level].empty())
        return nullptr;
    const vrx::String& name = m_up_table[level][state_index];
    if (name.empty())
        return nullptr;
    auto it = m_view_states.find(name);
    return it == m_view_states.end() ? nullptr : it->second;
    VRX_CATCH("cViewState* cUnitView::findState(Int state_index)")
}

void cUnitView::onStateChanged(cUnitPtr unit, vrx::Bool reset_anim)
{
    VRX_TRY
    const vrx::Int state = unit->getState();
    if (state == -1)
        return;
    if (state == US_HIDDEN)
    {
        hide();
        return;
    }
    cViewState* st = findState(state);
    if (!st)
    {
        // The look does not cover this state at this level: said once, and the look shown stays.
        const std::pair<vrx::Int, vrx::Int> key(unit->upgradeLevel(), state);
        if (m_missing_logged.insert(key).second)
            vrx::logError("\"" + (m_look_file.empty() ? "Units/" + unit->unitType()->m_name + ".xml" : m_look_file) +
                          "\": no view state for \"" + UNIT_STATE_NAMES[state] + "\" at upgrade level " +
                          std::to_string(unit->upgradeLevel()) + "; the unit keeps its look");
        updateDimmish();
        show();
        return;
    }
    if (st != m_current_state && m_current_state && m_current_state->isOwnVisible())
    {
        m_current_state->hide();
        m_current_state = nullptr;
    }
    st->setForUnit(this, reset_anim);
    m_current_state = st;
    updateDimmish();
    show();
    if (!st->getSoundId().empty() && levelRunning())
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playSingle(st->getSoundId(), 0.5f, 0.0f);
    VRX_CATCH("void cUnitView::onStateChanged(cUnitPtr unit, Bool reset_anim)")
}

void cUnitView::onUnitUpgraded(cUnitPtr unit) { onStateChanged(unit, true); }

void cUnitView::updateDimmish()
{
    VRX_TRY
    if (m_current_state && m_current_state->isOwnVisible() && unit())
        m_current_state->setDimmish(m_dimmed);
    VRX_CATCH("void cUnitView::updateDimmish()")
}

void cUnitView::hovered()
{
    VRX_TRY
    if (levelDragging() || currentTutorialTip() == NO_HOVER_TIP)
        return;
    cUnitPtr u = unit();
    assert(u);
    if (u->isCategoryOf("decor") || u->isLocked())
        return;
    m_hovered = true;
    VRX_CATCH("void cUnitView::hovered()")
}

void cUnitView::unhovered()
{
    VRX_TRY
    if (levelDragging() || currentTutorialTip() == NO_HOVER_TIP)
        return;
    cUnitPtr u = unit();
    assert(u);
    m_hovered = false;
    VRX_CATCH("void cUnitView::unhovered()")
}

void cUnitView::clicked()
{
    VRX_TRY
    cUnitPtr u = unit();
    assert(u);
    if (!isTutorAllowedView(u.get()))
        return;
    if (levelDragging())
        return;
    if (!m_on_clicked_sound.empty() && levelRunning())
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playSingle(m_on_clicked_sound, 4.0f, 0.0f);
    VRX_CATCH("void cUnitView::clicked()")
}

void cUnitView::process()
{
    VRX_TRY
    vrx::cView::process();
    VRX_CATCH("void cUnitView::process()")
}

void cUnitView::showIcon(eStatusIcons icon, vrx::Bool show)
{
    if (show)
        m_status_icon = icon;
    else if (m_status_icon == icon)
        m_status_icon = STATUS_NONE;
}

void cUnitView::showDamagedIcon(vrx::Bool show) { showIcon(STATUS_DAMAGED, show); }

void cUnitView::showNoPowerIcon(vrx::Bool show) { showIcon(STATUS_NO_POWER, show); }

void cUnitView::startPowerOffEffect()
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    m_power_off_left = config.m_power_off_time;
    m_power_off_tick = config.m_power_off_dt;
    m_power_off_chance = 0.0f;
    VRX_CATCH("void cUnitView::startPowerOffEffect()")
}

void cUnitView::stopPowerOffEffect()
{
    m_power_off_left = 0.0f;
    setDimmedFlag(true);
    updateDimmish();
}

void cUnitView::showDiagText(const vrx::UTFString& text)
{
    VRX_TRY
    if (!m_diag_text)
        return;
    m_diag_text->setText(text, true);
    m_diag_text->show();
    VRX_CATCH("void cUnitView::showDiagText(const UTFString& text)")
}

void cUnitView::hideDiagText()
{
    if (m_diag_text)
        m_diag_text->hide();
}
