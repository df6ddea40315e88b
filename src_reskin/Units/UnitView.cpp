/*
 * Draws one unit and the pieces around it. loadXML reads the type's look file, a table from
 * upgrade level and unit state to a view-state name, and the view states, and onStateChanged shows
 * the state that table names. Each frame, process runs the fades, the bars' fade, the sale tag's
 * swing, bar placement clear of signs, the side-effect texts, the flying rent and the power-off
 * flicker. Bars, bubble, tag and flying rent hang under the level; levelForPieces records its
 * serial so the destructor deletes them only while that level lives. Hover and click drive
 * tooltips, neighbour fading, side-effect previews and rent collection.
 */
#include "UnitView.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameSounds.h"
#include "Tutorial/TutorialManager.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "Tweener/TweenSizeParam.h"
#include "Effects/SpriteAnimEffect.h"
#include "Effects/ViewTreeAlpha.h"
#include "GameResources.h"
#include "UI/IconTextExt.h"
#include "UI/SpecialProgress.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "UnitUpgrade.h"
#include "ui/utils/uiScavenger.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiPyroEffect.h"
#include "Unit.h"
#include "UnitType.h"
#include "UnitsConfig.h"
#include "ViewState.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

namespace
{
    // Alpha gained per second for a fade over seconds; a fade of no time is done at once.
    vrx::Float speedOver(vrx::Float seconds) { return seconds > 0.0f ? 1.0f / seconds : -1.0f; }

    // One step of a fade-in at speed (negative: at once), never past 1.
    vrx::Float fadeIn(vrx::Float alpha, vrx::Float speed, vrx::Float dt)
    {
        // E.g. a speed of 2 (a 0.5 second fade) at dt 0.1 takes alpha from 0.2 to 0.4. Once alpha
        // is 1 or more, or for a fade of no time, 1 is returned.
        if (alpha >= 1.0f || speed < 0.0f)
            return 1.0f;
        return alpha + speed * dt;
    }

    // Units sound only while the level runs: not paused, whether or not its clock has started.
    vrx::Bool levelRunning()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->m_active;
    }

    vrx::Bool levelDragging()
    {
        const cGame* game = cGame::getSingletonPtr();
        return game && game->isDragging();
    }

    vrx::Int currentTutorialTip()
    {
        // Without a tutorial manager the tip is -1, which matches none of the tip numbers used
        // here.
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        return tutorial ? tutorial->currentTip() : -1;
    }

    // The tutorial tip during which units take no hover.
    const vrx::Int NO_HOVER_TIP = 11;

    // Units take no hover, nor lose one, while a building is dragged or during that tip.
    vrx::Bool hoverShut() { return levelDragging() || currentTutorialTip() == NO_HOVER_TIP; }
}

// The parent argument is not used: the view is made with no parent. Without a config the timings
// keep their defaults, and the people side text fades at the eco rent speed. The view starts
// hidden and enabled; onStateChanged shows it once it finds a state.
cUnitView::cUnitView(vrx::cView*) : vrx::cView(nullptr)
{
    VRX_TRY
    if (const cGameConfig* config = cGameConfig::getSingletonPtr())
    {
        m_bubble_time = config->m_show_bubble_time;
        m_features_alpha_speed = speedOver(config->m_feature_show_time);
        m_eco_rent_alpha_speed = speedOver(config->m_eco_rent_show_time);
        m_ppl_side_alpha_speed = m_eco_rent_alpha_speed;
    }
    hide();
    enable();
    VRX_CATCH("cUnitView::cUnitView(cView* parent)")
}

namespace
{
    template <class T> void discard(T*& view)
    {
        // A null piece is passed over. The pointer is nulled afterwards, so neither the destructor
        // nor a second destroy touches the piece again.
        if (!view)
            return;
        vrx::cScavenger::discard(view);
        view = nullptr;
    }
}

void cUnitView::destroy()
{
    VRX_TRY
    deletePowerProgress();
    deleteEcoProgress();
    discard(m_bubble_size_ctrl);
    discard(m_btn_size_ctrl);
    discard(m_bubble_move_ctrl);
    m_fly_rent_on = false;
    discard(m_fly_rent);
    // The bubble's button points at this view: both go with it.
    if (m_status_bubble)
    {
        m_status_bubble->hide();
        m_status_bubble->disable();
    }
    m_status_btn = nullptr;
    discard(m_status_bubble);
    if (m_sale_tag)
        m_sale_tag->hide();
    discard(m_sale_tag);
    VRX_CATCH("void cUnitView::destroy()")
}

// Each piece made under the level goes through here, recording that level's serial; the destructor
// compares it before it deletes anything.
cGame* cUnitView::levelForPieces()
{
    cGame* game = cGame::getSingletonPtr();
    if (game)
        m_pieces_level = game->serial();
    return game;
}

cUnitView::~cUnitView()
{
    VRX_TRY
    // A view deleted without destroy still takes its bubble and controllers with it while the level
    // they hang under lives; once that level is gone they went with it, also when another level
    // has come since.
    const cGame* game = cGame::getSingletonPtr();
    if (!game || game->serial() != m_pieces_level)
        return;
    // After destroy each pointer here is null, so these deletes do nothing.
    delete m_power_progress;
    delete m_eco_progress;
    delete m_bubble_size_ctrl;
    delete m_btn_size_ctrl;
    delete m_bubble_move_ctrl;
    delete m_status_bubble;
    delete m_sale_tag;
    delete m_fly_rent;
    VRX_CATCH("cUnitView::~cUnitView()")
}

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
    const cGame* game = cGame::getSingletonPtr();
    // The diagnostic text is made once, as a copy of the level's prototype, and only when the
    // level has one.
    if (!m_diag_text && game && game->m_diag_text)
    {
        m_diag_text = new vrx::cMultilineText(*game->m_diag_text);
        m_diag_text->setParent(this);
        m_diag_text->setPosition(getPosition());
    }
    // Only a special unit below its last upgrade level gets the upgrade bar: with three levels, a
    // unit at level 1 gets one and a unit at level 2 does not.
    if (!m_spec_progress && unit->isCategoryOf(CATEGORY_SPECIAL) &&
        unit->upgradeLevel() < static_cast<vrx::Int>(unit->unitType()->m_upgrades.size()) - 1)
    {
        m_spec_progress = new cSpecialProgress(this);
        m_spec_progress->setPosition(getPosition() + m_progress_offset);
    }
    VRX_CATCH("void cUnitView::loadView(cUnitPtr unit)")
}

void cUnitView::loadXML(const vrx::String& unitTypeName)
{
    VRX_TRY
    const vrx::String name = "Units/" + unitTypeName + ".xml";
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    // With no look file the unit gets no look and m_look_file stays as it was; on a fresh view
    // findState then finds nothing.
    if (!resources || !resources->resourceExists(name, "GameData"))
        return;
    // The name is set before parsing, so a file that does not parse still names itself in the
    // missing-state log.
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
    // The status bubble of each upgrade level over its own roof: "x y, x y, ..."; a level it does
    // not name, or a pair that does not read, takes status_offset.
    m_level_status_offsets.clear();
    std::istringstream levels(root->getAttribute("level_status_offsets"));
    // E.g. "0 -40, 5 -60" gives (0, -40) for level 0 and (5, -60) for level 1; level 2 and above
    // fall back through statusOffset. An empty attribute gives an empty list.
    for (vrx::String pair; std::getline(levels, pair, ',');)
    {
        vrx::Vector2 offset = m_status_offset;
        m_level_status_offsets.push_back(vrx::parseValue(offset, pair));
    }
    vrx::parseValue(m_eco_rent_offset, root->getAttribute("eco_rent_offset"));
    vrx::parseValue(m_ppl_side_offset, root->getAttribute("ppl_side_offset"));
    vrx::parseValue(m_move_offset, root->getAttribute("move_offset"));
    vrx::parseValue(m_tip_offset, root->getAttribute("tip_offset"));
    vrx::parseValue(m_salut_offset, root->getAttribute("salut_offset"));
    const vrx::String& sound = root->getAttribute("on_clicked_sound");
    if (!sound.empty())
        m_on_clicked_sound = sound;
    // The upgrade rows are read before the states; both come from the same root.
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
        // An unreadable row stays an empty vector, which findState reads as no state for that
        // level.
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
        // States are made as children of this view and start hidden; only onStateChanged shows
        // one.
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
    // -1 means the unit has no state yet, and the view is left as it is.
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
        // m_missing_logged is keyed by upgrade level and state, so each gap is logged once per
        // view however often the unit enters it.
        if (m_missing_logged.insert(key).second)
            vrx::logError("\"" + (m_look_file.empty() ? "Units/" + unit->unitType()->m_name + ".xml" : m_look_file) +
                          "\": no view state for \"" + UNIT_STATE_NAMES[state] + "\" at upgrade level " +
                          std::to_string(unit->upgradeLevel()) + "; the unit keeps its look");
        updateDimmish();
        show();
        return;
    }
    // The old state is hidden only when another one replaces it; re-entering the same state keeps
    // it shown and only resets it through setForUnit.
    if (st != m_current_state && m_current_state && m_current_state->isOwnVisible())
    {
        m_current_state->hide();
        m_current_state = nullptr;
    }
    st->setForUnit(this, reset_anim);
    m_current_state = st;
    updateDimmish();
    show();
    // A state's sound plays only while the level is active, so states set while it is paused, or
    // with no level, stay silent.
    if (!st->getSoundId().empty() && levelRunning())
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playSingle(st->getSoundId(), 0.5f, 0.0f);
    VRX_CATCH("void cUnitView::onStateChanged(cUnitPtr unit, Bool reset_anim)")
}

// An upgrade always restarts the animation of the state the new level shows.
void cUnitView::onUnitUpgraded(cUnitPtr unit) { onStateChanged(unit, true); }

void cUnitView::updateDimmish()
{
    VRX_TRY
    cUnitPtr u = unit();
    // Dimming is applied only to the shown state; the feature bars take it through their own
    // update, which also reads m_dimmed.
    if (m_current_state && m_current_state->isOwnVisible() && u)
        m_current_state->setDimmish(m_dimmed);
    if (!u)
        return;
    updateEcoProgress(u);
    updatePowerProgress(u);
    VRX_CATCH("void cUnitView::updateDimmish()")
}

namespace
{
    // A feature bar whose underlay holds two frames: the empty track of a building with no feature
    // of the kind yet, and the track of one with a feature. An underlay of one frame shows as it is.
    class cFeatureBar : public cUnitProgress
    {
    public:
        explicit cFeatureBar(const cUnitProgress& prototype) : cUnitProgress(prototype) {}

        void showHasFeature(vrx::Bool has)
        {
            // Frame 1 shows when the building has a step of the kind, frame 0 when it has none.
            if (m_substrate.getFramesCount() > 1)
                m_substrate.setAnimFrame(has ? 1u : 0u);
        }
    };

    // One feature bar: made from the level's prototype when the type wants it, showing level + 1.
    void updateFeatureBar(cUnitView* view, cUnitProgress*& bar, cUnitProgress* cGame::*prototype, vrx::Bool wanted,
                          const std::vector<sFeature>& features, const vrx::Vector2& offset, vrx::Int level,
                          vrx::Bool dimmed)
    {
        // A type without the feature, or with no steps, has no bar: an existing one is hidden,
        // disabled, detached and discarded, and the pointer is nulled.
        if (!wanted || features.empty())
        {
            if (bar)
            {
                bar->hide();
                bar->disable();
                bar->setParent(nullptr);
                vrx::cScavenger::discard(bar);
                bar = nullptr;
            }
            return;
        }
        // Until the first step's plan level is reached no bar is made, and a bar that already
        // exists is left as it stands.
        if (!features.front().isAvailable())
            return;
        if (!bar)
        {
            // The bar hangs under the level, not under the view; levelForPieces records which
            // level, so the destructor knows whether that level still lives.
            cGame* game = view->levelForPieces();
            if (!game || !(game->*prototype))
                return;
            bar = new cFeatureBar(*(game->*prototype));
            bar->setParent(game);
            bar->setPosition(view->getPosition() + offset);
        }
        // The bar reads level + 1: no feature (-1) shows 0, and the last of three steps shows 3.
        bar->setCurrent(static_cast<vrx::Float>(level + 1));
        // Every bar of a view is made here, as a feature bar.
        static_cast<cFeatureBar*>(bar)->showHasFeature(level >= 0);
        // Dimmed bars take the config's dimmish colour; the others are plain white.
        bar->setColor(dimmed ? cGameConfig::getSingleton().m_dimmish_color : vrx::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

void cUnitView::updatePowerProgress(cUnitPtr unit)
{
    VRX_TRY
    const cUnitTypePtr type = unit->unitType();
    // Power bars copy the level's consumption bar and sit at power_offset; eco bars copy the eco
    // supply bar and sit at eco_offset.
    updateFeatureBar(this, m_power_progress, &cGame::m_consumption_progress, type->Power, type->m_power_features,
                     m_power_offset, unit->powerUpLevel(), m_dimmed);
    VRX_CATCH("void cUnitView::updatePowerProgress(cUnitPtr unit)")
}

void cUnitView::updateEcoProgress(cUnitPtr unit)
{
    VRX_TRY
    const cUnitTypePtr type = unit->unitType();
    updateFeatureBar(this, m_eco_progress, &cGame::m_eco_supply_progress, type->Ecology, type->m_eco_features,
                     m_eco_offset, unit->ecoUpLevel(), m_dimmed);
    VRX_CATCH("void cUnitView::updateEcoProgress(cUnitPtr unit)")
}

void cUnitView::deletePowerProgress()
{
    VRX_TRY
    updateFeatureBar(this, m_power_progress, &cGame::m_consumption_progress, false, {}, m_power_offset, -1, false);
    VRX_CATCH("void cUnitView::deletePowerProgress()")
}

void cUnitView::deleteEcoProgress()
{
    VRX_TRY
    updateFeatureBar(this, m_eco_progress, &cGame::m_eco_supply_progress, false, {}, m_eco_offset, -1, false);
    VRX_CATCH("void cUnitView::deleteEcoProgress()")
}

void cUnitView::deleteSpecProgress()
{
    VRX_TRY
    if (!m_spec_progress)
        return;
    // The upgrade bar goes the same way as a feature bar: hidden, disabled, discarded and nulled.
    m_spec_progress->hide();
    m_spec_progress->disable();
    vrx::cScavenger::discard(m_spec_progress);
    m_spec_progress = nullptr;
    VRX_CATCH("void cUnitView::deleteSpecProgress()")
}

void cUnitView::onResourcesChanged(cGameResources* res)
{
    VRX_TRY
    cUnitPtr u = unit();
    if (!m_spec_progress || !u || !res)
        return;
    const std::vector<cUnitUpgradePtr>& upgrades = u->unitType()->m_upgrades;
    const vrx::Int level = u->upgradeLevel();
    // The upgrade button is active while the resources cover the next level's ResUp. At the last
    // level it is left as it was.
    if (level >= 0 && level < static_cast<vrx::Int>(upgrades.size()) - 1)
        m_spec_progress->setBtnActive(res->isEnough(upgrades[level + 1]->ResUp));
    VRX_CATCH("void cUnitView::onResourcesChanged(cGameResources* res)")
}

void cUnitView::processFeaturesAlpha(const vrx::Float& dt)
{
    VRX_TRY
    if (m_hovered)
    {
        m_features_alpha = fadeIn(m_features_alpha, m_features_alpha_speed, dt);
        for (cUnitProgress* bar : {m_eco_progress, m_power_progress})
        {
            if (!bar)
                continue;
            bar->show();
            bar->setAlpha(m_features_alpha);
        }
        return;
    }
    // Off the pointer the bars stay hidden and clear: only a bar still on screen is hidden, once.
    m_features_alpha = 0.0f;
    for (cUnitProgress* bar : {m_eco_progress, m_power_progress})
    {
        if (!bar)
            continue;
        if (bar->isOwnVisible())
            bar->hide();
        if (bar->getAlpha() != 0.0f)
            bar->setAlpha(0.0f);
    }
    VRX_CATCH("void cUnitView::processFeaturesAlpha(const Float& dt)")
}

void cUnitView::hovered()
{
    VRX_TRY
    if (hoverShut())
        return;
    cUnitPtr u = unit();
    assert(u);
    // Decor and locked units show nothing on hover.
    if (u->isCategoryOf(CATEGORY_DECOR) || u->isLocked())
        return;
    // Units in front that cover this one fade first; then the houses in reach show the side effect
    // this unit has on them.
    fadeNeighbours();
    m_hovered = true;
    showNeighboursSideEffects(u);
    // Pointing at a building whose rent waits collects it.
    if (m_status_icon == STATUS_RENT)
        u->giveRent();
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().unitHovered(this);
    VRX_CATCH("void cUnitView::hovered()")
}

void cUnitView::unhovered()
{
    VRX_TRY
    if (hoverShut())
        return;
    cUnitPtr u = unit();
    assert(u);
    // A road cell also hides the cell position shown for cheats.
    if (u->isTypeOf(TYPE_ROAD_CELL))
        if (cGame* game = cGame::getSingletonPtr())
            game->cheatHideCellPos();
    m_hovered = false;
    hideNeighboursSideEffect();
    // Only idle neighbours are brought back, which are the same ones fadeNeighbours faded.
    for (const cUnitWeakPtr& weak : m_neighbours)
        if (cUnitPtr neighbour = weak.lock())
            if (neighbour->getState() == US_IDLE)
                neighbour->stopFadeEffect();
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().unitUnhovered();
    VRX_CATCH("void cUnitView::unhovered()")
}

void cUnitView::pointerOffAfterChange()
{
    VRX_TRY
    if (m_hovered)
    {
        unhovered();
        return;
    }
    if (hoverShut())
        return;
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().unitUnhovered();
    VRX_CATCH("void cUnitView::pointerOffAfterChange()")
}

void cUnitView::clicked()
{
    VRX_TRY
    cUnitPtr u = unit();
    assert(u);
    // Outside the units the tutorial allows, and while a building is dragged, a click does
    // nothing, not even its sound.
    if (!isTutorAllowedUnit(u))
        return;
    if (levelDragging())
        return;
    // The click sound plays before the locked and special checks, so those units still sound but
    // open no panel.
    if (!m_on_clicked_sound.empty() && levelRunning())
        if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
            sounds->playSingle(m_on_clicked_sound, 4.0f, 0.0f);
    // A building at work and a special one (worked through its upgrade bar) open no panel.
    if (u->isLocked() || u->isCategoryOf(CATEGORY_SPECIAL))
        return;
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
    {
        const vrx::Int tip = tutorial->currentTip();
        // During one of these tips a click on a building ends the tip and clears the tutorial's
        // allowed views and units before the panel opens.
        if (tip == 11 || tip == 14 || tip == 21 || tip == 29)
        {
            clearTutorAllowedViews();
            clearTutorAllowedUnits();
            tutorial->stopCurrentTip();
        }
    }
    cGame* game = cGame::getSingletonPtr();
    if (game && game->m_tool_panel)
        game->m_tool_panel->start(this);
    VRX_CATCH("void cUnitView::clicked()")
}

void cUnitView::process()
{
    VRX_TRY
    vrx::cView::process();
    if (!cGame::getSingletonPtr())
        return;
    const vrx::iTime* time = vrx::iTime::getSingletonPtr();
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;
    const cGameConfig& config = cGameConfig::getSingleton();
    // An m_appear_elapsed of 0 or more means the appear fade is running: with waste_show_time 0.5,
    // 0.25 seconds in gives alpha 0.5. When the time is reached the alpha is 1 and -1 ends the
    // fade; a show time of 0 ends it on the first frame.
    if (m_appear_elapsed >= 0.0f)
    {
        m_appear_elapsed += dt;
        vrx::Float alpha = 1.0f;
        if (m_appear_elapsed >= config.m_waste_show_time)
            m_appear_elapsed = -1.0f;
        else
            alpha = m_appear_elapsed / config.m_waste_show_time;
        setAlphaChilds(alpha);
    }
    // A fade first waits out m_fade_delay, set by startFadeEffect, and then runs for m_fade_left.
    if (m_fade_delay > 0.0f)
    {
        m_fade_delay -= dt;
        if (m_fade_delay <= 0.0f)
        {
            m_fade_delay = 0.0f;
            // A fade of no time still runs one step, which sets the faded alpha.
            m_fade_left = config.m_fade_time > 0.0f ? config.m_fade_time : dt > 0.0f ? dt : 1.0f;
        }
    }
    if (m_fade_left > 0.0f)
    {
        m_fade_left -= dt;
        if (m_current_state && m_current_state->isOwnVisible())
        {
            const vrx::Float a = m_current_state->getAlpha();
            // The state loses 1 - fade_alpha over fade_time: with fade_alpha 0.4 and fade_time 0.3
            // that is 2 a second. It stops at fade_alpha when the time runs out or the alpha
            // reaches it; while no state shows, the time runs down with no change.
            const vrx::Float speed = config.m_fade_time > 0.0f ? (1.0f - config.m_fade_alpha) / config.m_fade_time : 0.0f;
            vrx::Float alpha = a - speed * dt;
            if (m_fade_left <= 0.0f || a <= config.m_fade_alpha || config.m_fade_time <= 0.0f)
            {
                m_fade_left = 0.0f;
                alpha = config.m_fade_alpha;
            }
            setAlphaChilds(alpha);
        }
    }
    // placeBars runs after processSaleTag, so it measures the tag as shown or hidden in this
    // frame.
    processFeaturesAlpha(dt);
    processSaleTag(dt);
    placeBars();
    processEcoRentIcon(dt);
    processPplSideIcon(dt);
    // The flying rent and the power-off flicker run only once started.
    if (m_fly_rent_on && m_fly_rent)
        processFlyingRent(dt);
    if (m_power_off_left > 0.0f)
        processPowerOffEffect(dt);
    VRX_CATCH("void cUnitView::process()")
}

void cUnitView::showIcon(eStatusIcons icon, const vrx::String& path, vrx::Bool show)
{
    VRX_TRY
    if (!show)
    {
        hideStatusIcon(icon);
        return;
    }
    // Asking again for the icon already shown leaves its bubble as it is, without popping it up
    // again.
    if (m_status_icon == icon)
        return;
    hideStatusIcon(STATUS_NONE);
    showStatusIcon(path);
    m_status_icon = icon;
    VRX_CATCH("void cUnitView::showIcon(eStatusIcons icon, const String& path, Bool show)")
}

namespace
{
    const vrx::String& levelIcon(vrx::String cGame::*icon)
    {
        // Without a level every icon name is empty.
        static const vrx::String none;
        const cGame* game = cGame::getSingletonPtr();
        return game ? game->*icon : none;
    }
}

void cUnitView::showDamagedIcon(vrx::Bool show) { showIcon(STATUS_DAMAGED, levelIcon(&cGame::m_damaged_icon), show); }

void cUnitView::showNoMoneyIcon(vrx::Bool show) { showIcon(STATUS_NO_MONEY, levelIcon(&cGame::m_no_money_icon), show); }

void cUnitView::showNoPowerIcon(vrx::Bool show) { showIcon(STATUS_NO_POWER, levelIcon(&cGame::m_no_power_icon), show); }

void cUnitView::showNoEcoIcon(vrx::Bool show) { showIcon(STATUS_NO_ECO, levelIcon(&cGame::m_bad_eco_icon), show); }

void cUnitView::setRentStatusIcon()
{
    VRX_TRY
    hideStatusIcon(STATUS_NONE);
    showStatusIcon(levelIcon(&cGame::m_rent_icon));
    m_status_icon = STATUS_RENT;
    VRX_CATCH("void cUnitView::setRentStatusIcon()")
}

void cUnitView::setRentStatusIcon(ActionItemPtr rent_action)
{
    VRX_TRY
    setRentStatusIcon();
    m_rent_action = rent_action;
    if (!m_status_btn)
        return;
    // The button's hover calls back with the button itself, and m_user_data carries this view to
    // onRentStatusHovered_s.
    m_status_btn->setOnHover(&cUnitView::onRentStatusHovered_s);
    m_status_btn->m_user_data = this;
    // A pointer already resting on the building collects at once.
    if (m_current_state)
        if (vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr())
            if (m_current_state->pointInRect(input->getMousePosition()))
                onRentStatusHovered_s(m_status_btn);
    VRX_CATCH("void cUnitView::setRentStatusIcon(ActionItemPtr rent_action)")
}

void cUnitView::onRentStatusHovered_s(vrx::cView* v)
{
    VRX_TRY
    cUnitView* view = static_cast<cUnitView*>(v->m_user_data);
    cUnitPtr u = view ? view->unit() : cUnitPtr();
    assert(u && "unit");
    u->giveRent();
    VRX_CATCH("void cUnitView::onRentStatusHovered_s(cView* v)")
}

vrx::Vector2 cUnitView::statusOffset() const
{
    const cUnitPtr u = unit();
    const vrx::Int level = u ? u->upgradeLevel() : -1;
    // E.g. with two listed offsets, levels 0 and 1 take their own, while level 2 and a lost unit
    // take status_offset.
    if (level >= 0 && level < static_cast<vrx::Int>(m_level_status_offsets.size()))
        return m_level_status_offsets[static_cast<size_t>(level)];
    return m_status_offset;
}

namespace
{
    // Units that are no building: they are bought, if ever, with their tint alone.
    const vrx::String* const NO_SALE_TAG_CATEGORIES[] = {&CATEGORY_CELL,     &CATEGORY_WASTE, &CATEGORY_DYNWASTE,
                                                         &CATEGORY_VEHICLE,  &CATEGORY_PEDS,  &CATEGORY_DECOR};

    // The largest sway of the sale tag either way (7 degrees, in radians), and the seconds of one
    // swing there and back.
    const vrx::Float SALE_TAG_SWAY = 0.12f;
    const vrx::Float SALE_TAG_PERIOD = 2.6f;

    // The level whose "Game.xml" was found without a sale tag, said once.
    vrx::UInt g_no_sale_tag_level = 0;

    vrx::cPicture* makeSaleTag(cGame* game)
    {
        // A level found without a tag is neither searched nor logged again; a later level, with
        // another serial, tries once more.
        if (g_no_sale_tag_level == game->serial())
            return nullptr;
        vrx::iXml* prototype = nullptr;
        vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
        // Game.xml is read through the resource manager's copy, not loaded afresh.
        if (resources && resources->resourceExists(cGame::GAME_FILE, "GameData"))
        {
            // The level has read the file already: this is its loaded copy.
            vrx::XmlResourcePtr file = resources->getXml(cGame::GAME_FILE);
            if (file && file->isParsed() && file->getXml())
                file->getXml()->getChild("SaleTag", prototype);
        }
        if (!prototype)
        {
            g_no_sale_tag_level = game->serial();
            vrx::logError("\"" + cGame::GAME_FILE +
                          "\": no \"SaleTag\"; buildings for sale show only by their tint");
            return nullptr;
        }
        // The tag is made hidden, under the level; processSaleTag shows it.
        vrx::cPicture* tag = new vrx::cPicture(game);
        tag->loadXML(prototype);
        tag->hide();
        return tag;
    }
}

vrx::Bool cUnitView::wantsSaleTag() const
{
    VRX_TRY
    // Only over a unit on the map, and not where a status bubble stands.
    if (!isOwnVisible() || !m_current_state || !m_current_state->isOwnVisible() || m_status_icon != STATUS_NONE)
        return false;
    const cUnitPtr u = unit();
    // Only a unit the player does not own and that is marked FOR_SELL qualifies, and only outside
    // the categories listed above.
    if (!u || u->isPlayer() || u->getSellState() != FOR_SELL)
        return false;
    for (const vrx::String* category : NO_SALE_TAG_CATEGORIES)
        if (u->isCategoryOf(*category))
            return false;
    return true;
    VRX_CATCH("Bool cUnitView::wantsSaleTag()")
}

void cUnitView::processSaleTag(const vrx::Float& dt)
{
    VRX_TRY
    if (!wantsSaleTag())
    {
        if (m_sale_tag && m_sale_tag->isOwnVisible())
            m_sale_tag->hide();
        return;
    }
    if (!m_sale_tag)
    {
        cGame* game = levelForPieces();
        // When no tag can be made the pointer stays null and each frame tries again, which
        // makeSaleTag answers at once for the same level.
        if (!game || !(m_sale_tag = makeSaleTag(game)))
            return;
        // Each tag starts its swing at a place of its own cell, so that a row of them does not swing
        // as one (no draw from the game's generator: that would shift the level's own events).
        const vrx::Float phase = 0.37f * m_top_left_cell.x + 0.61f * m_top_left_cell.y;
        // E.g. cell (3, 5): 0.37·3 + 0.61·5 = 4.16, whose fraction 0.16 starts the swing 0.416
        // seconds in.
        m_sale_tag_time = SALE_TAG_PERIOD * (phase - std::floor(phase));
    }
    // fmod keeps the time within one period.
    m_sale_tag_time = std::fmod(m_sale_tag_time + dt, SALE_TAG_PERIOD);
    // It swings from the top of its string: turned about its middle, it moves so that its top
    // stays where it hangs.
    const vrx::Float angle = SALE_TAG_SWAY * std::sin(m_sale_tag_time / SALE_TAG_PERIOD * 2.0f * 3.14159265f);
    const vrx::Float half_height = m_sale_tag->getSize().y / 2.0f;
    // E.g. a half height of 20 at the full sway of 0.12 moves the tag by about 2.4 along x and
    // -0.14 along y, keeping its top at the point it hangs from.
    m_sale_tag->setPosition(getPosition() + statusOffset() +
                            vrx::Vector2(half_height * std::sin(angle), half_height * (std::cos(angle) - 1.0f)));
    m_sale_tag->setAngle(angle);
    // It fades with its building.
    m_sale_tag->setAlpha(m_current_state->getAlpha());
    if (!m_sale_tag->isOwnVisible())
        m_sale_tag->show();
    VRX_CATCH("void cUnitView::processSaleTag(const Float& dt)")
}

namespace
{
    // The room left between a bar and a sign or line it steps past.
    const vrx::Float BARS_GAP = 2.0f;

    struct sSpan
    {
        vrx::Float low = 0.0f, high = 0.0f;
        // Spans that only touch do not meet: 0 to 10 and 10 to 20 do not.
        vrx::Bool meets(const sSpan& other) const { return low < other.high && other.low < high; }
    };

    // The horizontal and vertical spans of a shown control and its shown children; a bar is measured
    // whether it shows now or not.
    vrx::Bool shownSpans(const vrx::cView* view, sSpan& x, sSpan& y, vrx::Bool even_hidden = false)
    {
        // A hidden view counts for nothing unless even_hidden is asked for, and even then its
        // children are measured only when they show.
        if (!view || (!even_hidden && !view->isOwnVisible()))
            return false;
        vrx::Bool any = false;
        if (const vrx::cControl* control = dynamic_cast<const vrx::cControl*>(view))
        {
            const vrx::Vector2 half = control->getSize() / 2.0f;
            // A control with no width or no height adds nothing itself, though its children still
            // may.
            if (half.x > 0.0f && half.y > 0.0f)
            {
                x = {control->getPosition().x - half.x, control->getPosition().x + half.x};
                y = {control->getPosition().y - half.y, control->getPosition().y + half.y};
                any = true;
            }
        }
        for (const vrx::cView* child : view->getChildren())
        {
            sSpan cx, cy;
            if (!shownSpans(child, cx, cy))
                continue;
            if (!any)
            {
                x = cx;
                y = cy;
                any = true;
                continue;
            }
            // Each shown child widens the result to cover it.
            x = {std::min(x.low, cx.low), std::max(x.high, cx.high)};
            y = {std::min(y.low, cy.low), std::max(y.high, cy.high)};
        }
        return any;
    }

    // Puts the bar at `at`, or just above the sign when it would meet it (below it when there is no
    // room above), and never up into the line.
    void placeBar(vrx::cControl* bar, const vrx::Vector2& at, const sSpan* sign_x, const sSpan* sign_y,
                  const sSpan* line_x, const sSpan* line_y)
    {
        // The bar's extent about its position, measured where it stands.
        sSpan x, y;
        // A bar with nothing to measure is left where it is.
        if (!shownSpans(bar, x, y, true))
            return;
        const vrx::Vector2 now = bar->getPosition();
        // The bar's width is moved to the target x; above and below are how far the bar reaches up
        // and down from its position.
        const sSpan width{x.low - now.x + at.x, x.high - now.x + at.x};
        const vrx::Float above = now.y - y.low, below = y.high - now.y;
        auto spanAt = [&](vrx::Float centre) { return sSpan{centre - above, centre + below}; };
        vrx::Float centre = at.y;
        const vrx::Bool near_line = line_x && line_y && width.meets(*line_x);
        // The line limits how high the bar may reach only when the two overlap across; otherwise
        // there is no limit.
        const vrx::Float lowest_top = near_line ? line_y->high + BARS_GAP : -1e9f;
        if (sign_x && sign_y && width.meets(*sign_x) && spanAt(centre).meets({sign_y->low - BARS_GAP, sign_y->high + BARS_GAP}))
        {
            // E.g. a sign from 100 to 140 in y and a bar reaching 5 each way, wanted at 120: up
            // gives 93, whose top at 88 is not above 0, so the bar goes there.
            const vrx::Float up = sign_y->low - BARS_GAP - below;
            const vrx::Float down = sign_y->high + BARS_GAP + above;
            // Above the sign, where the pointed building's tip does not reach, unless the line or the
            // window's top edge is there.
            centre = up - above >= std::max(lowest_top, 0.0f) ? up : down;
        }
        if (centre - above < lowest_top)
        {
            // The bar is pushed down to clear the line; if that lands it on the sign, it goes
            // below the sign instead.
            centre = lowest_top + above;
            if (sign_x && sign_y && width.meets(*sign_x) && spanAt(centre).meets(*sign_y))
                centre = sign_y->high + BARS_GAP + above;
        }
        const vrx::Vector2 place(at.x, centre);
        // A position is set only when it changes.
        if (place != now)
            bar->setPosition(place);
    }
}

void cUnitView::placeBars()
{
    VRX_TRY
    // The sign where it stands once it has popped up: the bubble risen to its full size, the tag at
    // rest with room for its sway.
    sSpan sign_x, sign_y;
    vrx::Bool has_sign = false;
    // The status bubble counts as the sign before the sale tag does.
    if (m_status_bubble && m_status_bubble->isOwnVisible())
    {
        const cGameConfig* config = cGameConfig::getSingletonPtr();
        // The bubble is measured at its final place and full size, not as it grows.
        const vrx::Vector2 centre =
            getPosition() + statusOffset() + (config ? config->m_show_status_offset : vrx::Vector2::ZERO);
        const vrx::Vector2 half = m_bubble_size / 2.0f;
        sign_x = {centre.x - half.x, centre.x + half.x};
        sign_y = {centre.y - half.y, centre.y + half.y};
        has_sign = half.x > 0.0f && half.y > 0.0f;
    }
    else if (m_sale_tag && m_sale_tag->isOwnVisible())
    {
        const vrx::Vector2 centre = getPosition() + statusOffset();
        const vrx::Vector2 size = m_sale_tag->getSize();
        // E.g. a tag 40 wide and 60 high adds 20·sin 0.12 + 30·(1 - cos 0.12), about 2.6, above
        // and below, and across adds 30·sin 0.12, about 3.6, on each side.
        const vrx::Float sway = size.x / 2.0f * std::sin(SALE_TAG_SWAY) + size.y / 2.0f * (1.0f - std::cos(SALE_TAG_SWAY));
        sign_x = {centre.x - size.x / 2.0f - size.y / 2.0f * std::sin(SALE_TAG_SWAY),
                  centre.x + size.x / 2.0f + size.y / 2.0f * std::sin(SALE_TAG_SWAY)};
        sign_y = {centre.y - size.y / 2.0f - sway, centre.y + size.y / 2.0f + sway};
        has_sign = size.x > 0.0f && size.y > 0.0f;
    }
    sSpan line_x, line_y;
    const cGame* game = levelForPieces();
    // The pause text is the line the bars must not rise into.
    const vrx::Bool has_line = game && game->m_pause_text.isOwnVisible() && shownSpans(&game->m_pause_text, line_x, line_y);
    const sSpan* sx = has_sign ? &sign_x : nullptr;
    const sSpan* sy = has_sign ? &sign_y : nullptr;
    const sSpan* lx = has_line ? &line_x : nullptr;
    const sSpan* ly = has_line ? &line_y : nullptr;
    if (m_power_progress)
        placeBar(m_power_progress, getPosition() + m_power_offset, sx, sy, lx, ly);
    if (m_eco_progress)
        placeBar(m_eco_progress, getPosition() + m_eco_offset, sx, sy, lx, ly);
    if (m_spec_progress)
        placeBar(m_spec_progress, getPosition() + m_progress_offset, sx, sy, lx, ly);
    VRX_CATCH("void cUnitView::placeBars()")
}

void cUnitView::showStatusIcon(const vrx::String& icon_path)
{
    VRX_TRY
    cGame* game = levelForPieces();
    // Without a level or its prototypes there is nothing to pop up; the kind is still recorded.
    if (!game || !game->m_status_bubble || !game->m_status_icon)
        return;
    if (!m_status_bubble)
    {
        m_status_bubble = new vrx::cPicture(*game->m_status_bubble);
        m_status_bubble->setParent(game);
        // The size is taken from the fresh copy before it is shrunk to zero below; every later
        // pop-up grows back to it.
        m_bubble_size = m_status_bubble->getSize();
        m_bubble_size_ctrl = new cActionsController(game);
        m_bubble_move_ctrl = new cActionsController(game);
    }
    // Bubble and button are made once and then reused; the button hangs under the bubble.
    if (!m_status_btn)
    {
        m_status_btn = new cUIButton(*game->m_status_icon);
        m_status_btn->setParent(m_status_bubble);
        m_btn_size_ctrl = new cActionsController(game);
    }
    const vrx::Vector2 p = getPosition() + statusOffset();
    m_status_bubble->setPosition(p);
    m_status_bubble->setSize(vrx::Vector2::ZERO);
    m_status_bubble->show();
    // A level without the icon's name keeps the button's own picture.
    if (!icon_path.empty())
        m_status_btn->setPicture(icon_path);
    m_status_btn->setPosition(p);
    m_status_btn->setSize(vrx::Vector2::ZERO);
    m_status_btn->show();
    m_status_btn->setDeepProcessing(false);

    const cGameConfig& config = cGameConfig::getSingleton();
    // Each call clears the three controllers first, so a new pop-up restarts the move and both
    // growths rather than adding to them.
    m_bubble_move_ctrl->clear();
    cAction* move = new cAction();
    move->addParam(new cTweenPositionsParam(m_status_bubble, p, p + config.m_show_status_offset,
                                            config.m_bubble_move_time, 0.0f, move));
    m_bubble_move_ctrl->addAction(move);
    m_bubble_move_ctrl->start();

    m_bubble_size_ctrl->clear();
    cAction* grow = new cAction();
    grow->addParam(new cTweenSizeParam(m_status_bubble, vrx::Vector2::ZERO, m_bubble_size, m_bubble_time, 0.0f, grow));
    // When the bubble has grown, onBubbleFinished_s adds the flare.
    grow->setCallback(&cUnitView::onBubbleFinished_s, this);
    m_bubble_size_ctrl->addAction(grow);
    m_bubble_size_ctrl->start();

    m_btn_size_ctrl->clear();
    cAction* grow_btn = new cAction();
    grow_btn->addParam(new cTweenSizeParam(m_status_btn, vrx::Vector2::ZERO, m_bubble_size, m_bubble_time, 0.0f, grow_btn));
    m_btn_size_ctrl->addAction(grow_btn);
    m_btn_size_ctrl->start();
    VRX_CATCH("void cUnitView::showStatusIcon(const String& icon_path)")
}

void cUnitView::hideStatusIcon(vrx::Int status)
{
    VRX_TRY
    if (status != STATUS_NONE && status != m_status_icon)
        return;
    m_status_icon = STATUS_NONE;
    if (!m_status_btn)
        return;
    // The bubble exists whenever the button does, as the button is made under it.
    m_status_bubble->hide();
    m_status_btn->hide();
    // Clearing the hover stops a hidden rent bubble from collecting.
    m_status_btn->setOnHover(nullptr);
    VRX_CATCH("void cUnitView::hideStatusIcon(eStatusIcons status)")
}

void cUnitView::onBubbleFinished_s(void* data)
{
    VRX_TRY
    cUnitView* view = static_cast<cUnitView*>(data);
    const cGame* game = cGame::getSingletonPtr();
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    // The flare needs the bubble, a level with a flare prototype and pyro effects turned on.
    if (!view || !view->m_status_bubble || !game || !game->m_flare_effect || !config || !config->m_use_pyro)
        return;
    vrx::cPyroEffect* flare = new vrx::cPyroEffect(*game->m_flare_effect);
    flare->setParent(view->m_status_bubble);
    flare->setPosition(view->m_status_bubble->getPosition());
    flare->show();
    flare->start(true, flare->getLiveTime(), nullptr, nullptr);
    VRX_CATCH("void cUnitView::onBubbleFinished_s(void* data)")
}

void cUnitView::startPowerOffEffect()
{
    VRX_TRY
    const cGameConfig& config = cGameConfig::getSingleton();
    // The flicker lasts m_power_off_time and draws once every m_power_off_dt seconds.
    m_power_off_left = config.m_power_off_time;
    m_power_off_tick = config.m_power_off_dt;
    m_power_off_chance = 0.0f;
    // With no flicker time the unit goes dark at once.
    if (m_power_off_left <= 0.0f)
        stopPowerOffEffect();
    VRX_CATCH("void cUnitView::startPowerOffEffect()")
}

void cUnitView::processPowerOffEffect(const vrx::Float& dt)
{
    VRX_TRY
    m_power_off_left -= dt;
    m_power_off_tick -= dt;
    if (m_power_off_left <= 0.0f)
    {
        // The flicker ends with the unit dark.
        stopPowerOffEffect();
        return;
    }
    if (m_power_off_tick > 0.0f)
        return;
    const cGameConfig& config = cGameConfig::getSingleton();
    const vrx::Float r = static_cast<vrx::Float>(vrx::random()) / static_cast<vrx::Float>(vrx::RANDOM_MAX);
    // Each draw dims with the chance worked out at the tick before. The chance starts at 0 and
    // grows with the time gone: with power_off_time 2 and 1.5 left it is 0.25.
    setDimmedFlag(r < m_power_off_chance);
    updateDimmish();
    m_power_off_chance = 1.0f - m_power_off_left / config.m_power_off_time;
    m_power_off_tick = config.m_power_off_dt;
    VRX_CATCH("void cUnitView::processPowerOffEffect(const Float& dt)")
}

void cUnitView::startFlyRentEffect(const vrx::Vector2& src_pos)
{
    VRX_TRY
    cGame* game = levelForPieces();
    if (!m_fly_rent)
    {
        if (!game || !game->m_fly_rent)
            return;
        m_fly_rent = new vrx::cPicture(*game->m_fly_rent);
        m_fly_rent->setParent(game);
    }
    m_fly_rent->setPosition(src_pos);
    m_fly_rent->show();
    const cGameConfig& config = cGameConfig::getSingleton();
    m_fly_time = config.m_rent_fly_time;
    m_fly_start = src_pos;
    // Without a level the destination comes from the config.
    const vrx::Vector2 d = game ? game->getFlyRentDstPos() : config.m_fly_rent_dst_pos;
    // x moves at a steady speed and y from rest with a steady acceleration of 2·dy / T², so both
    // arrive when m_fly_time is over. E.g. a dy of -300 with T 1 gives -600, and halfway through y
    // has moved -75.
    if (m_fly_time > 0.0f)
    {
        m_fly_speed = vrx::Vector2((d.x - src_pos.x) / m_fly_time, 0.0f);
        m_fly_accel = 2.0f * (d.y - src_pos.y) / (m_fly_time * m_fly_time);
    }
    else
    {
        // No flight time: the picture arrives on the next frame.
        m_fly_speed = vrx::Vector2::ZERO;
        m_fly_accel = 0.0f;
        m_fly_rent->setPosition(d);
    }
    m_fly_elapsed = 0.0f;
    m_fly_rent_on = true;
    VRX_CATCH("void cUnitView::startFlyRentEffect(const Vector2& src_pos)")
}

void cUnitView::processFlyingRent(const vrx::Float& dt)
{
    VRX_TRY
    m_fly_elapsed += dt;
    const vrx::Float t = m_fly_elapsed;
    const vrx::Vector2 c = m_fly_rent->getPosition();
    cGame* game = cGame::getSingletonPtr();
    const vrx::Vector2 d = game ? game->getFlyRentDstPos() : cGameConfig::getSingleton().m_fly_rent_dst_pos;
    // Each axis moves while the destination is still ahead on it, and the flight ends when neither
    // does. The destination is read again each frame.
    const vrx::Bool move_x = (m_fly_speed.x >= 0.0f && d.x > c.x) || (m_fly_speed.x <= 0.0f && d.x < c.x);
    const vrx::Bool move_y = (m_fly_accel < 0.0f && d.y < c.y) || (m_fly_accel > 0.0f && d.y > c.y);
    if (move_x || move_y)
    {
        const vrx::Float x = move_x ? m_fly_speed.x * t + m_fly_start.x : c.x;
        // m_fly_speed.y is 0 from the start, so y follows the acceleration alone.
        const vrx::Float y = move_y ? m_fly_speed.y * t + m_fly_start.y + (m_fly_accel * 0.5f) * t * t : c.y;
        m_fly_rent->setPosition(vrx::Vector2(x, y));
        return;
    }
    m_fly_rent_on = false;
    m_fly_rent->hide();
    // The rent has landed on the money counter.
    if (cGame* game = cGame::getSingletonPtr())
        game->startRentAddedEffect();
    VRX_CATCH("void cUnitView::processFlyingRent(const Float& dt)")
}

namespace
{
    // The depth effects take: in front of the shown view state, or of the view without one.
    vrx::Float effectDeep(const cViewState* state, vrx::Float view_deep)
    {
        const vrx::Float offset = cGameConfig::getSingleton().m_units_pyro_deep_offset;
        return (state ? state->getDeep() : view_deep) + offset;
    }
}

vrx::cPyroEffect* cUnitView::startPyroEffect(vrx::cPyroEffect* proto)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // No effect is made without pyro turned on, a prototype or a level; the caller then gets null.
    if (!cGameConfig::getSingleton().m_use_pyro || !proto || !game)
        return nullptr;
    // The effect is a copy of the prototype at the view's position, in front of it by the config's
    // depth offset and under the level; the caller gets it back.
    vrx::cPyroEffect* effect = new vrx::cPyroEffect(*proto);
    effect->setPosition(getPosition());
    effect->setDeep(effectDeep(m_current_state, m_deep));
    effect->setParent(game);
    effect->start(true, 0.0f, nullptr, nullptr);
    effect->show();
    return effect;
    VRX_CATCH("cPyroEffect* cUnitView::startPyroEffect(cPyroEffect* proto)")
}

cSpriteAnimEffect* cUnitView::startSpriteEffect(cSpriteAnimEffect* proto)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // Unlike pyro effects, sprite effects do not depend on the config's pyro switch.
    if (!proto || !game)
        return nullptr;
    cSpriteAnimEffect* effect = new cSpriteAnimEffect(*proto);
    effect->setPosition(getPosition());
    effect->setDeep(effectDeep(m_current_state, m_deep));
    effect->setParent(game);
    effect->setWorking(true);
    effect->show();
    return effect;
    VRX_CATCH("cSpriteAnimEffect* cUnitView::startSpriteEffect(cSpriteAnimEffect* proto)")
}

void cUnitView::setDeep(vrx::Float v)
{
    VRX_TRY
    m_deep = v;
    if (m_current_state && m_current_state->isOwnVisible())
        m_current_state->setDeep(v);
    VRX_CATCH("void cUnitView::setDeep(Float v)")
}

vrx::Bool cUnitView::coveredBy(const cUnit& front) const
{
    // Most units drawn after this one lie beyond the reach of every type: they are passed over
    // before their type is looked up.
    const std::pair<vrx::Int, vrx::Int> reach = cUnitsConfig::getSingleton().largestHeight();
    // gx and gy count the free cells between this unit's bottom-right corner and the front unit's
    // top-left: (4, 4) and (6, 5) give 1 and 0. The front unit covers this one when both are below
    // its type's HeightX and HeightY, and a negative gap counts as below.
    const vrx::Int gx = static_cast<vrx::Int>(front.getTopLeftCell().x - m_bottom_right_cell.x) - 1;
    const vrx::Int gy = static_cast<vrx::Int>(front.getTopLeftCell().y - m_bottom_right_cell.y) - 1;
    // largestHeight gives the greatest reach of any type, so a unit beyond it is dropped without
    // its type being read.
    if (gx >= reach.first || gy >= reach.second)
        return false;
    const cUnitTypePtr type = front.unitType();
    return gx < type->HeightX && gy < type->HeightY;
}

void cUnitView::updateNeighbours()
{
    VRX_TRY
    m_neighbours.clear();
    for (cUnit* u : m_edges)
        if (coveredBy(*u))
            m_neighbours.push_back(u->weak_from_this());
    VRX_CATCH("void cUnitView::updateNeighbours()")
}

void cUnitView::addNeighbourInFront(cUnit& front)
{
    VRX_TRY
    if (coveredBy(front))
        m_neighbours.push_back(front.weak_from_this());
    VRX_CATCH("void cUnitView::addNeighbourInFront(cUnit& front)")
}

void cUnitView::forgetNeighbour(const cUnit& leaving)
{
    // Compared by owner, so that no neighbour is locked for it.
    const std::weak_ptr<const cUnit> gone = leaving.weak_from_this();
    m_neighbours.erase(std::remove_if(m_neighbours.begin(), m_neighbours.end(),
                                      [&gone](const cUnitWeakPtr& weak) {
                                          // Two weak pointers share an owner when neither is
                                          // owner_before the other.
                                          return !weak.owner_before(gone) && !gone.owner_before(weak);
                                      }),
                       m_neighbours.end());
}

void cUnitView::fadeNeighbours()
{
    VRX_TRY
    for (const cUnitWeakPtr& weak : m_neighbours)
        if (cUnitPtr u = weak.lock())
            if (u->getState() == US_IDLE)
                u->startFadeEffect();
    VRX_CATCH("void cUnitView::fadeNeighbours()")
}

void cUnitView::startFadeEffect()
{
    VRX_TRY
    cUnitPtr u = unit();
    // Decor never fades; for other units the fade starts in process once m_fade_buffer_time has
    // passed.
    if (u && !u->isCategoryOf(CATEGORY_DECOR))
        m_fade_delay = cGameConfig::getSingleton().m_fade_buffer_time;
    VRX_CATCH("void cUnitView::startFadeEffect()")
}

void cUnitView::stopFadeEffect()
{
    VRX_TRY
    setAlphaChilds(1.0f);
    m_fade_delay = 0.0f;
    m_fade_left = 0.0f;
    VRX_CATCH("void cUnitView::stopFadeEffect()")
}

void cUnitView::startAlphaEffect()
{
    VRX_TRY
    m_appear_elapsed = 0.0f;
    setAlphaChilds(0.0f);
    VRX_CATCH("void cUnitView::startAlphaEffect()")
}

void cUnitView::setAlphaChilds(vrx::Float v)
{
    VRX_TRY
    if (m_current_state && m_current_state->isOwnVisible())
        setViewTreeAlpha(m_current_state, v);
    if (m_status_bubble)
        setViewTreeAlpha(m_status_bubble, v);
    VRX_CATCH("void cUnitView::setAlphaChilds(Float v)")
}

void cUnitView::stopPowerOffEffect()
{
    // The power-off flicker ends with the unit dimmed.
    m_power_off_left = 0.0f;
    setDimmedFlag(true);
    updateDimmish();
}

void cUnitView::showDiagText(const vrx::UTFString& text)
{
    VRX_TRY
    if (!m_diag_text)
        return;
    // No text shows on a view that got none from loadView.
    m_diag_text->setText(text, true);
    m_diag_text->show();
    VRX_CATCH("void cUnitView::showDiagText(const UTFString& text)")
}

void cUnitView::hideDiagText()
{
    // Called for every unit after each change: a text already hidden is not walked again.
    if (m_diag_text && m_diag_text->isOwnVisible())
        m_diag_text->hide();
}

vrx::Bool cUnitView::inSideEffectArea(cUnitPtr unit) const
{
    VRX_TRY
    const vrx::Int ax0 = static_cast<vrx::Int>(m_effect_top_left.x), ay0 = static_cast<vrx::Int>(m_effect_top_left.y);
    const vrx::Int ax1 = static_cast<vrx::Int>(m_effect_bottom_right.x);
    const vrx::Int ay1 = static_cast<vrx::Int>(m_effect_bottom_right.y);
    const vrx::Int bx0 = static_cast<vrx::Int>(unit->getTopLeftCell().x);
    const vrx::Int by0 = static_cast<vrx::Int>(unit->getTopLeftCell().y);
    const vrx::Int bx1 = static_cast<vrx::Int>(unit->getBottomRightCell().x);
    const vrx::Int by1 = static_cast<vrx::Int>(unit->getBottomRightCell().y);
    // Both areas are in cells, corners included: an area from (2, 2) to (6, 6) and a unit from (6,
    // 0) to (7, 2) share a cell, so the unit counts.
    return bx1 >= ax0 && ax1 >= bx0 && by1 >= ay0 && ay1 >= by0;
    VRX_CATCH("Bool cUnitView::inSideEffectArea(cUnitPtr unit)")
}

namespace
{
    // A side-effect text made from the level's prototype as a child of the house's view.
    cIconTextExt* makeSideText(cUnitView* view, cIconTextExt* cGame::*prototype)
    {
        // Without a level or its prototype nothing is made, and the caller shows nothing.
        const cGame* game = cGame::getSingletonPtr();
        if (!game || !(game->*prototype))
            return nullptr;
        cIconTextExt* text = new cIconTextExt(*(game->*prototype));
        text->setParent(view);
        return text;
    }

    void discardSideText(cIconTextExt*& text)
    {
        // The text is hidden, disabled and detached before the scavenger takes it, and the pointer
        // is nulled.
        text->hide();
        text->disable();
        text->setParent(nullptr);
        vrx::cScavenger::discard(text);
        text = nullptr;
    }
}

void cUnitView::showEcoEffectRent(const vrx::Float& percent)
{
    VRX_TRY
    cUnitPtr u = unit();
    if (!u)
        return;
    // E.g. a rent of 200 at a percent of -0.1 gives -20 before roundPrice. A change that rounds to
    // 0 shows nothing and leaves any text already shown.
    const vrx::Int amount = roundPrice(static_cast<vrx::Float>(u->rentValue(false)) * percent);
    if (amount == 0)
        return;
    if (!m_eco_rent_text)
    {
        m_eco_rent_text = makeSideText(this, &cGame::m_eco_side_effect_icon);
        if (!m_eco_rent_text)
            return;
        m_eco_rent_text->show();
        // A new text starts clear and fades in through processEcoRentIcon.
        m_eco_rent_alpha = 0.0f;
        m_eco_rent_text->setAlpha(0.0f);
    }
    m_eco_rent_text->setPosition(getPosition() + m_eco_rent_offset);
    const cGameConfig& config = cGameConfig::getSingleton();
    const vrx::Bool gain = amount > 0;
    // A gain enables the text and tints the building green; a loss disables the text and tints the
    // building red.
    if (gain)
        m_eco_rent_text->enable();
    else
        m_eco_rent_text->disable();
    if (m_current_state && m_current_state->isOwnVisible())
        m_current_state->setControlColor(gain ? config.m_green_unit_color : config.m_red_unit_color);
    m_eco_rent_text->setText(vrx::UTFString((gain ? "+" : "") + std::to_string(amount)));
    m_eco_rent_shown = true;
    VRX_CATCH("void cUnitView::showEcoEffectRent(const Float& percent)")
}

void cUnitView::hideEcoEffectRent()
{
    VRX_TRY
    m_eco_rent_shown = false;
    if (!m_eco_rent_text)
        return;
    discardSideText(m_eco_rent_text);
    // Once the text is gone, updateDimmish applies the dim setting to the state again, after the
    // red or green tint.
    if (m_current_state && m_current_state->isOwnVisible())
        updateDimmish();
    VRX_CATCH("void cUnitView::hideEcoEffectRent()")
}

void cUnitView::processEcoRentIcon(const vrx::Float& dt)
{
    VRX_TRY
    if (!m_eco_rent_shown)
        return;
    m_eco_rent_alpha = fadeIn(m_eco_rent_alpha, m_eco_rent_alpha_speed, dt);
    if (m_eco_rent_text)
        m_eco_rent_text->setAlpha(m_eco_rent_alpha);
    VRX_CATCH("void cUnitView::processEcoRentIcon(const Float& dt)")
}

void cUnitView::showPplSideEffect(const vrx::Float& percent)
{
    VRX_TRY
    cUnitPtr u = unit();
    if (!u)
        return;
    // Rounded half up: 25 people at 0.1 give 2.5 + 0.5, so 3. A result of 0 or less shows nothing.
    const vrx::Int n = static_cast<vrx::Int>(static_cast<vrx::Float>(u->pplValue(false)) * percent + 0.5f);
    if (n <= 0)
        return;
    if (!m_ppl_side_text)
    {
        m_ppl_side_text = makeSideText(this, &cGame::m_ppl_side_effect_icon);
        if (!m_ppl_side_text)
            return;
        m_ppl_side_alpha = 0.0f;
    }
    m_ppl_side_text->setPosition(getPosition() + m_ppl_side_offset);
    m_ppl_side_text->setAlpha(0.0f);
    m_ppl_side_text->show();
    m_ppl_side_text->setText(vrx::UTFString("+" + std::to_string(n)));
    m_ppl_side_text->enable();
    if (m_current_state && m_current_state->isOwnVisible())
        m_current_state->setControlColor(cGameConfig::getSingleton().m_green_unit_color);
    m_ppl_side_shown = true;
    VRX_CATCH("void cUnitView::showPplSideEffect(const Float& percent)")
}

void cUnitView::hidePplSideEffect()
{
    VRX_TRY
    m_ppl_side_shown = false;
    if (!m_ppl_side_text)
        return;
    // The dim setting is applied again before the text goes, after the green tint.
    if (m_current_state && m_current_state->isOwnVisible())
        updateDimmish();
    discardSideText(m_ppl_side_text);
    VRX_CATCH("void cUnitView::hidePplSideEffect()")
}

void cUnitView::processPplSideIcon(const vrx::Float& dt)
{
    VRX_TRY
    if (!m_ppl_side_shown)
    {
        // This runs each frame while nothing shows; with no text, hidePplSideEffect returns at
        // once.
        hidePplSideEffect();
        return;
    }
    m_ppl_side_alpha = fadeIn(m_ppl_side_alpha, m_ppl_side_alpha_speed, dt);
    if (m_ppl_side_text)
        m_ppl_side_text->setAlpha(m_ppl_side_alpha);
    VRX_CATCH("void cUnitView::processPplSideIcon(const Float& dt)")
}

void cUnitView::showNeighboursSideEffects(cUnitPtr unit)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game || !unit)
        return;
    const cUnitTypePtr type = unit->unitType();
    // Eco units and waste show their rent effect on each idle, undamaged, unlocked house in their
    // area, whoever owns it. Other units with a people side effect show it only on the player's
    // houses. The percent is the source type's at the source's eco level.
    if (unit->isCategoryOf(CATEGORY_ECO_UNIT) || unit->isCategoryOf(CATEGORY_WASTE) ||
        unit->isCategoryOf(CATEGORY_DYNWASTE))
    {
        const vrx::Float percent = type->ecoSideEffectValue(unit->ecoUpLevel());
        for (const cUnitPtr& house : game->m_units)
            if (!house->isLocked() && house->isCategoryOf(CATEGORY_HOUSE) && !house->isDamaged() &&
                house->getState() == US_IDLE && unit->inSideEffectArea(house))
                house->showEcoEffectRent(percent);
    }
    else if (unit->isGenerateSidePplEffect())
    {
        const vrx::Float percent = type->pplSideEffectValue(unit->ecoUpLevel());
        for (const cUnitPtr& house : game->m_units)
            if (!house->isLocked() && house->isCategoryOf(CATEGORY_HOUSE) && house->isPlayer() &&
                !house->isDamaged() && house->getState() == US_IDLE && unit->inSideEffectArea(house))
                house->showPplSideEffect(percent);
    }
    VRX_CATCH("void cUnitView::showNeighboursSideEffects(cUnitPtr unit)")
}

void cUnitView::hideNeighboursSideEffect()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    cUnitPtr source = unit();
    if (!game || !source)
        return;
    // Only these categories have side effects to hide; any other source returns at once.
    if (!source->isCategoryOf(CATEGORY_ECO_UNIT) && !source->isCategoryOf(CATEGORY_DYNWASTE) &&
        !source->isCategoryOf(CATEGORY_WASTE) && !source->isCategoryOf(CATEGORY_COMMERCIAL))
        return;
    // Only a house that shows a side effect has one to hide: the others are passed over first, as
    // every unit of a level is unhovered after each finished action.
    for (const cUnitPtr& house : game->m_units)
        if (house->showsSideEffect() && house->isCategoryOf(CATEGORY_HOUSE) && house->getState() == US_IDLE &&
            source->inSideEffectArea(house))
        {
            // Both texts go, whichever one the house shows.
            house->hideEcoEffectRent();
            house->hidePplSideEffect();
        }
    VRX_CATCH("void cUnitView::hideNeighboursSideEffect()")
}
