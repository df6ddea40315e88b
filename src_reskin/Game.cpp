#include "Game.h"
#include "AppDelegate.h"
#include "Effects/FlyingIconText.h"
#include "Effects/FlyingIconTextExt.h"
#include "Effects/SpriteAnimEffect.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "LevelFile.h"
#include "LevelSave.h"
#include "SaveRecord.h"
#include "Tips/TooltipManager.h"
#include "Tutorial/TutorialManager.h"
#include "UI/Brief.h"
#include "UI/Comics.h"
#include "UI/GameMenu.h"
#include "UI/IconTextExt.h"
#include "UI/LevelAchievements.h"
#include "UI/LevelUI.h"
#include "UI/Preloader.h"
#include "UI/ToolPanel.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "UI/WindowModeWatcher.h"
#include "Units/Unit.h"
#include "Units/UnitType.h"
#include "Units/UnitsConfig.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxConstants.h"
#include "vrxEngine.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxRandom.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"

#include <OgreException.h>

#include <algorithm>
#include <set>
#include <sstream>

const vrx::String cGame::GAME_FILE = "Game.xml";

namespace
{
    using vrx::Bool;
    using vrx::Float;
    using vrx::Int;
    using vrx::String;
    using vrx::Vector2;

    const String& kRoadCell = TYPE_ROAD_CELL;
    const String kLotCell = "LotCell";
    // A footprint larger than this on an axis is taken as this: the loops over it stay short.
    const Int kLargestFootprint = cUnitType::MAX_SIZE;
    // The draw order compares every pair of units and road pieces, and its search goes as deep as
    // the longest chain: a level file may hold no more than these.
    const vrx::UInt kMostCells = 4096;
    const vrx::UInt kMostUnits = 4096;

    // The number of elements of a list of the level file that are read, at most most; more are
    // logged and left out.
    vrx::UInt elementsRead(vrx::iXml* list, vrx::UInt most, const String& file, const String& what)
    {
        const vrx::UInt count = list ? list->getChildrenCount() : 0;
        if (count <= most)
            return count;
        vrx::logError(file + ": " + std::to_string(count) + " " + what + ", of which the first " +
                      std::to_string(most) + " are read");
        return most;
    }

    std::set<vrx::cView*>& tutorAllowedViews()
    {
        static std::set<vrx::cView*> views;
        return views;
    }

    std::set<cUnitWeakPtr, std::owner_less<cUnitWeakPtr>>& tutorAllowedUnits()
    {
        static std::set<cUnitWeakPtr, std::owner_less<cUnitWeakPtr>> units;
        return units;
    }
}

cGame::cGame(const sLevelInfo& lvl_info, cPreloader* preloader) : vrx::cAlphaBack(nullptr), m_pause_text(this)
{
    try
    {
        m_level_info = lvl_info;
        m_level_info.clearPadding();
        m_district_num = lvl_info.m_district;
        m_level_num = lvl_info.m_level;
        m_game_state = LOADING;

        m_status_bubble = new vrx::cPicture(this);
        m_status_icon = new cUIButton(this);
        m_fly_rent = new vrx::cPicture(this);
        m_bottom_repair_tile = new vrx::cPicture(this);
        m_right_repair_tile = new vrx::cPicture(this);
        m_top_repair_tile = new vrx::cPicture(this);
        m_left_repair_tile = new vrx::cPicture(this);
        m_dust_effect = new vrx::cPicture(this);
        m_fireworks_effect = new cSpriteAnimEffect(this);
        m_bubble_effect = new vrx::cPyroEffect(this, "");
        m_flare_effect = new vrx::cPyroEffect(this, "");
        m_money_effect = new vrx::cPyroEffect(this, "");
        m_pause_pic = new vrx::cPicture(nullptr);
        m_brief = new cBrief();
        m_eco_side_effect_icon = new cIconTextExt(this);
        m_ppl_side_effect_icon = new cIconTextExt(this);
        m_diag_text = new vrx::cMultilineText(this);
        m_unit_progress = new cIconProgress(this);
        m_consumption_progress = new cUnitProgress(this);
        m_eco_supply_progress = new cUnitProgress(this);
        m_menu_button = new cUIButton(nullptr);
        m_achievements = new cLevelAchievements();
        m_interfaces.results = m_achievements;
        m_level_ui = new cLevelUI();
        m_interfaces.ui = m_level_ui;
        // The unit's panel belongs to the interface: it shows and takes clicks with it, and goes
        // with it. Its depth, not its parent, keeps it over the units and under the tips.
        m_tool_panel = new cToolPanel(m_level_ui);

        if (!cUnitsConfig::getSingletonPtr())
            new cUnitsConfig();

        m_game_file = vrx::iResourceManager::getSingleton().getXml(GAME_FILE);
        loadXML(m_game_file->getXml());
        // The menu button comes with the level and takes clicks once it runs.
        m_menu_button->hide();
        m_menu_button->disable();

        // A hidden unit that the tutorial's allow-lists name when no real unit may take clicks.
        m_tutor_unit = cUnit::createUnit("tutor_unit", 0, 0, Vector2::ZERO);
        if (m_tutor_unit)
            m_tutor_unit->hide();

        m_level_file_name = "Levels/n" + std::to_string(m_level_num) + ".xml";
        m_level_file = vrx::iResourceManager::getSingleton().getXml(m_level_file_name);
        m_level_xml = m_level_file->getXml();
        loadLevelRoot();
        // A level to continue takes its header from the save, once the whole save has passed. A
        // level file that is refused leaves the save as it is, for when the file is mended.
        m_level_fault = levelFileFault();
        if (m_level_info.m_continue && m_level_fault.empty())
            load();

        // A continued level was opened before: its comics came then.
        const vrx::String comics_key = "comics" + std::to_string(m_comics);
        if (m_continued)
            m_comics_seen = 1;
        else if (vrx::cProfile::getSingletonPtr() && vrx::cProfile::hasIntProperty(comics_key))
            m_comics_seen = vrx::cProfile::getIntProperty(comics_key);
        // An unseen comics loads before the level, which its starter registers next, and the end
        // of its loading starts the level.
        if (preloader && m_comics != 0 && m_comics_seen == 0)
        {
            cComics* comics = cComics::getSingletonPtr();
            preloader->addLoadable(comics ? comics : new cComics(m_comics));
        }
        m_load_step = 0;
        m_unit_index = 0;
    }
    catch (...)
    {
        // The views without a parent are the level's to free while it is not built.
        deleteTopViews();
        vrx::rethrowWithSignature("cGame::cGame()");
    }
}

cGame::~cGame()
{
    VRX_TRY
    // The input must not call a level that is gone, nor its music play on.
    bindHandlers(false);
    // A help tip on screen points into this level and is the delegate's screen: it goes away
    // still open, before the level stops being a screen.
    m_game_state = FINISHED;
    cancelTutorialTip();
    // The views and units that a tip let take clicks are this level's.
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    stopMusic();
    m_eco_music.reset();
    // The tips go first: the tool tips hanging on the level's buttons leave them on the way.
    delete m_tooltip_manager;
    m_tooltip_manager = nullptr;
    // A comics of this level that has not ended goes with it.
    delete cComics::getSingletonPtr();
    deleteTopViews();
    forgetDrawOrder();
    VRX_CATCH("cGame::~cGame()")
}

void cGame::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::parseValue(m_field_offset, xml_doc->getAttribute("field_offset"));
    vrx::parseValue(m_cell_offset_right, xml_doc->getAttribute("cell_offset_right"));
    vrx::parseValue(m_cell_offset_down, xml_doc->getAttribute("cell_offset_down"));
    vrx::parseValue(m_negative_cell_index, xml_doc->getAttribute("negative_cell_index"));
    vrx::parseValue(m_cells_deep, xml_doc->getAttribute("cells_deep"));
    vrx::parseValue(m_initial_unit_deep, xml_doc->getAttribute("initial_unit_deep"));
    vrx::parseValue(m_units_deep_growth, xml_doc->getAttribute("units_deep_growth"));
    vrx::parseValue(m_base_ecology, xml_doc->getAttribute("base_ecology"));
    vrx::parseValue(m_rent_time, xml_doc->getAttribute("rent_time"));
    vrx::parseValue(m_normal_drag_color, xml_doc->getAttribute("normal_drag_color"));
    vrx::parseValue(m_forbid_drag_color, xml_doc->getAttribute("forbid_drag_color"));
    vrx::parseValue(m_clouds_period, xml_doc->getAttribute("CloudsPeriod"));
    vrx::parseValue(m_clouds_possibility, xml_doc->getAttribute("CloudsPossibility"));
    vrx::parseValue(m_clouds_destination, xml_doc->getAttribute("CloudsDestination"));
    vrx::parseValue(m_damaged_icon, xml_doc->getAttribute("DamagedIcon"));
    vrx::parseValue(m_no_money_icon, xml_doc->getAttribute("NoMoneyIcon"));
    vrx::parseValue(m_no_power_icon, xml_doc->getAttribute("NoPowerIcon"));
    vrx::parseValue(m_rent_icon, xml_doc->getAttribute("RentIcon"));
    vrx::parseValue(m_bad_eco_icon, xml_doc->getAttribute("BadEcoIcon"));
    vrx::parseValue(m_drag_unit_alpha, xml_doc->getAttribute("drag_unit_alpha"));
    vrx::parseValue(m_drag_unit_deep, xml_doc->getAttribute("drag_unit_deep"));
    if (!isLatticeUsable(m_cell_offset_right, m_cell_offset_down))
    {
        vrx::logError(GAME_FILE + ": the cell steps cannot make a lattice (cell_offset_right needs an x, and "
                                  "cell_offset_down must not run along it); a square lattice of 1 is used");
        m_cell_offset_right = Vector2(1.0f, 0.0f);
        m_cell_offset_down = Vector2(0.0f, 1.0f);
    }

    // Every prototype is hidden; units and actions show their copies.
    loadPrototype(xml_doc, "PauseText", &m_pause_text);
    loadPrototype(xml_doc, "PausePic", m_pause_pic);
    loadPrototype(xml_doc, "StatusBubble", m_status_bubble);
    loadPrototype(xml_doc, "StatusIcon", m_status_icon);
    loadPrototype(xml_doc, "FlyRent", m_fly_rent);
    loadPrototype(xml_doc, "TopRepairTile", m_top_repair_tile);
    loadPrototype(xml_doc, "LeftRepairTile", m_left_repair_tile);
    loadPrototype(xml_doc, "BottomRepairTile", m_bottom_repair_tile);
    loadPrototype(xml_doc, "RightRepairTile", m_right_repair_tile);
    loadPrototype(xml_doc, "DustEffect", m_dust_effect);
    loadPrototype(xml_doc, "FireworksEffect", m_fireworks_effect);
    m_fireworks_effect->setAutoDestroy(true);
    loadPrototype(xml_doc, "BubbleEffect", m_bubble_effect);
    loadPrototype(xml_doc, "FlareEffect", m_flare_effect);
    loadPrototype(xml_doc, "MoneyEffect", m_money_effect);
    loadPrototype(xml_doc, "DiagText", m_diag_text);
    loadPrototype(xml_doc, "EcoSideEffectIcon", m_eco_side_effect_icon);
    loadPrototype(xml_doc, "PplSideEffectIcon", m_ppl_side_effect_icon);
    loadPrototype(xml_doc, "UnitProgress", m_unit_progress);
    loadPrototype(xml_doc, "ConsumptionProgress", m_consumption_progress);
    loadPrototype(xml_doc, "EcoSupplyProgress", m_eco_supply_progress);
    vrx::iXml* child = nullptr;
    if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
        watcher->loadControl(m_menu_button, xml_doc, "MenuButton");
    else if (xml_doc->getChild("MenuButton", child) && child)
        m_menu_button->loadXML(child);
    m_menu_button->setOnClick(&cGame::onShowGameMenu_mouse);
    if (xml_doc->getChild("LevelUI", child) && child)
        m_level_ui->loadXML(child);
    vrx::iXml* cheat = nullptr;
    if (xml_doc->getChild("CheatCellPos", cheat) && cheat)
    {
        m_cheat_cell_pos = new vrx::cTextLine(this);
        m_cheat_cell_pos->loadXML(cheat);
        m_cheat_cell_pos->hide();
    }
    VRX_CATCH("void cGame::loadXML( iXml* xml_doc )")
}

void cGame::deleteTopViews()
{
    delete m_pause_pic;
    m_pause_pic = nullptr;
    // A menu over the level goes with it, unless it is the one building the level again.
    if (cUGameMenu* menu = cUGameMenu::getSingletonPtr(); menu && !menu->isRestarting())
        menu->close();
    // A results screen the player has not left by its own buttons goes with its level: quitting,
    // a restart or a level left by its menu would otherwise leave one behind each time.
    if (m_interfaces.results == m_achievements)
        m_interfaces.results = nullptr;
    if (cLevelAchievements* results = m_achievements; results && !results->isLeaving())
    {
        m_achievements = nullptr;
        delete results;
    }
    m_achievements = nullptr;
    discardBrief();
    forgetLevelUI();
    // The watcher has let go of it with the interface.
    delete m_menu_button;
    m_menu_button = nullptr;
}

void cGame::forgetLevelUI()
{
    // The watcher keeps no control of a level that is gone.
    if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
        watcher->clear();
    if (m_interfaces.ui == m_level_ui)
        m_interfaces.ui = nullptr;
    // The tool panel is the interface's child and goes with it.
    m_tool_panel = nullptr;
    delete m_level_ui;
    m_level_ui = nullptr;
}

void cGame::discardBrief()
{
    VRX_TRY
    // Nothing shows the briefing during play, so it would stay behind the level; it goes with it.
    cBrief* brief = m_brief;
    m_brief = nullptr;
    if (!brief)
        return;
    brief->hide();
    brief->disable();
    vrx::cScavenger::discard(brief);
    VRX_CATCH("void cGame::discardBrief()")
}

void cGame::loadPrototype(vrx::iXml* xml_doc, const String& tag, vrx::cView* view)
{
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild(tag, child) && child)
        view->loadXML(child);
    view->hide();
}

void cGame::loadLevelRoot()
{
    vrx::parseValue(m_level_power, m_level_xml->getAttribute("Power"));
    vrx::parseValue(m_no_lot_delay, m_level_xml->getAttribute("no_lot_delay"));
    vrx::parseValue(m_no_damage_delay, m_level_xml->getAttribute("no_damage_delay"));
    vrx::parseValue(m_dyn_garbage_delay, m_level_xml->getAttribute("dyn_garbage_delay"));
    vrx::parseValue(m_dyn_garbage_number, m_level_xml->getAttribute("dyn_garbage_number"));
    vrx::parseValue(m_comics, m_level_xml->getAttribute("comics"));
}

vrx::String cGame::levelFileFault() const { return ::levelFileFault(m_level_file.get()); }

vrx::Bool cGame::processLoad()
{
    VRX_TRY
    vrx::iXml* child = nullptr;
    switch (m_load_step)
    {
    case 0:
        if (!m_level_fault.empty())
        {
            vrx::logError(m_level_file_name + ": " + m_level_fault + "; the level is not played");
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, m_level_file_name + ": " + m_level_fault,
                        "bool cGame::processLoad()");
        }
        loadBack(m_level_xml);
        break;
    case 1:
        // A continued level reads each block of its save in place of the level file's.
        if (m_save_stream)
            m_resources.load(*m_save_stream);
        else if (m_level_xml->getChild("InitialResources", child) && child)
            m_resources.loadXML(child);
        break;
    case 2:
        m_goals.loadXML(m_level_xml, m_level_file_name);
        if (m_save_stream)
            m_goals.load(*m_save_stream);
        break;
    case 3:
        loadStaticMap(m_level_xml);
        m_units.clear();
        m_units_node = nullptr;
        m_unit_index = 0;
        if (m_save_stream)
        {
            m_saved_unit_count = 0;
            cRecordReader reader(*m_save_stream, "units");
            reader.read(m_saved_unit_count, "count");
            m_saved_units.clear();
            m_saved_holders.clear();
        }
        else
            m_level_xml->getChild("Units", m_units_node);
        break;
    case 4:
        if (m_save_stream)
        {
            if (!loadUnitsBin())
                return false;
            linkSavedHolders();
        }
        else if (!loadUnits())
            return false;
        break;
    case 5:
        loadResults();
        makeTopoSort();
        break;
    case 6:
        // The brief's pages. A new level removes any save of the profile; a continued one keeps
        // its save until a newer save replaces it or the level ends with its result, so that no
        // quit and no failed write loses the level.
        if (m_brief)
            m_brief->loadText(m_level_xml);
        if (m_save_stream)
            loadSavedActions();
        else
            deleteBinarySave();
        m_load_step = 7;
        return true;
    default:
        // The level is loaded, and stays so.
        return true;
    }
    ++m_load_step;
    return false;
    VRX_CATCH("bool cGame::processLoad()")
}

void cGame::onLoadFinish() { start(); }

void cGame::loadStaticMap(vrx::iXml* xml_doc)
{
    VRX_TRY
    m_cells.clear();
    tUnitsPtrList waste_cells;
    vrx::iXml* cells = nullptr;
    if (xml_doc->getChild("Cells", cells) && cells)
    {
        const vrx::UInt count = elementsRead(cells, kMostCells, m_level_file_name, "cells");
        vrx::iXml* element = nullptr;
        for (vrx::UInt i = 0; i < count && cells->getChildAt(i, element, nullptr); ++i)
        {
            sLevelCell read;
            if (!readLevelCell(element, m_level_file_name, i + 1, read))
                continue;
            cUnitPtr cell = cUnit::createUnit("", read.type->m_type_id, 0, cellCenterPoint(read.pos));
            cell->setState(US_HIDDEN, true);
            cell->setCellPos(read.pos);
            m_cells.push_back(cell);
            if (read.waste)
            {
                cell->setWasteCell(true);
                waste_cells.push_back(cell);
            }
            m_cells_hash[read.key] = cell;
        }
    }
    m_right_side_roads = true;
    if (vrx::iConstants* constants = vrx::iConstants::getSingletonPtr())
        constants->getProperty("game", "right_side_roads", m_right_side_roads);
    for (cUnitPtr& cell : m_cells)
        if (cell->isTypeOf(kRoadCell))
            defineRoadCellType(cell);
    if (!waste_cells.empty())
        m_waste_cells.assign(waste_cells.begin(), waste_cells.end());
    VRX_CATCH("void cGame::loadStaticMap( iXml* xml_doc )")
}

vrx::Bool cGame::loadUnits()
{
    VRX_TRY
    if (m_unit_index == 0)
        m_units_count = static_cast<Int>(elementsRead(m_units_node, kMostUnits, m_level_file_name, "units"));
    const Int count = m_units_count;
    if (count == 0)
        return true;
    vrx::iXml* element = nullptr;
    if (m_units_node->getChildAt(static_cast<vrx::UInt>(m_unit_index), element, nullptr) && element)
        loadUnit(element, static_cast<vrx::UInt>(m_unit_index + 1));
    ++m_unit_index;
    return m_unit_index == count;
    VRX_CATCH("bool cGame::loadUnits()")
}

void cGame::loadUnit(vrx::iXml* element, vrx::UInt number)
{
    sLevelUnit read;
    if (!readLevelUnit(element, m_level_file_name, number, read))
        return;
    cUnitPtr unit = buildUnit(read.type->m_name, getTopLeftCell(read.cell, read.type->Size), cellCenterPoint(read.cell));
    unit->setId(read.id);
    unit->setCellPos(read.cell);
    unit->setUpgradeLevel(read.level, US_HIDDEN, true);
    unit->setPowerFeatureLevel(read.power_level, true);
    unit->setEcoFeatureLevel(read.eco_level, true);
    unit->setPlayer(read.player);
    if (!read.player)
        unit->setSellState(FOR_SELL);
    unit->setDamaged(read.damaged);
    unit->setHDWD(read.hdwd);
    unit->disable();
}

cUnitPtr cGame::buildUnit(vrx::UTFString unit_type, Vector2 top_left_cell, Vector2 unit_pos)
{
    VRX_TRY
    const String type_name = unit_type.asUTF8();
    cUnitTypePtr type = levelUnitType(m_level_file_name, "a unit", type_name);
    if (!type)
        return cUnitPtr();
    const UnitTypeId type_id = type->m_type_id;
    cUnitPtr unit = cUnit::createUnit("", type_id, 0, unit_pos);
    if (!unit)
        return unit;
    const Int w = std::min(kLargestFootprint, static_cast<Int>(type->Size.x));
    const Int h = std::min(kLargestFootprint, static_cast<Int>(type->Size.y));
    const Bool waste = unit->isCategoryOf(CATEGORY_WASTE) || unit->isCategoryOf(CATEGORY_DYNWASTE);
    for (Int i = 0; i < w; ++i)
        for (Int j = 0; j < h; ++j)
        {
            cUnitPtr cell = getCellFromHash(top_left_cell + Vector2(static_cast<Float>(i), static_cast<Float>(j)));
            if (!cell)
                continue;
            if (waste)
            {
                cell->setState(US_IDLE, true);
                cell->show();
            }
            else
                cell->setState(US_HIDDEN, true);
            unit->addInsideUnits(cell);
        }
    m_units.push_back(unit);
    return unit;
    VRX_CATCH("cUnitPtr cGame::buildUnit(UTFString unit_type, Vector2 top_left_cell, Vector2 unit_pos)")
}

vrx::Vector2 cGame::cellCenterPoint(const Vector2& cell) const
{
    return latticePoint(m_field_offset, m_cell_offset_right, m_cell_offset_down, cell);
}

vrx::Vector2 cGame::posOnMapToCell(const Vector2& pos) const
{
    return latticeCell(m_field_offset, m_cell_offset_right, m_cell_offset_down, pos);
}

cUnitPtr cGame::getCellFromHash(const Vector2& pos)
{
    Int key = 0;
    if (!cellKey(pos, key))
        return cUnitPtr();
    auto found = m_cells_hash.find(key);
    return found == m_cells_hash.end() ? cUnitPtr() : found->second;
}

void cGame::defineRoadCellType(cUnitPtr cell)
{
    VRX_TRY
    const vrx::UInt mask = roadNeighbourMask(cell->getCellPos(), [this](const Vector2& at) {
        cUnitPtr neighbour = getCellFromHash(at);
        return neighbour && neighbour->isTypeOf(kRoadCell);
    });
    const cGameConfig::tRoadTypes& rows = cGameConfig::getSingleton().m_road_types;
    auto row = rows.find(mask);
    if (row == rows.end())
    {
        std::ostringstream text;
        text << m_level_file_name << ": the road cell at " << cellText(cell->getCellPos())
             << " has no road shape for its road neighbours (mask 0x" << std::hex << mask << ")";
        vrx::logError(text.str());
        return;
    }
    cell->setRoadType(row->second.first);
    cell->setRoadDir(row->second.second);
    VRX_CATCH("void cGame::defineRoadCellType(cUnitPtr cell)")
}

vrx::Float cGame::getTrafficDelay() const
{
    const Vector2& range = m_level_info.m_traffic_delay;
    return range.x + (range.y - range.x) * static_cast<Float>(vrx::random()) / static_cast<Float>(vrx::RANDOM_MAX);
}

cUnitPtr cGame::getUnitById(String unitId)
{
    for (cUnitPtr& unit : m_units)
        if (unit->getId() == unitId)
            return unit;
    return cUnitPtr();
}

void cGame::getUnitsByCategory(const String& unit_category, tUnitsPtrList& units) const
{
    VRX_TRY
    const UnitCategoryId category = cUnitsConfig::getSingleton().unitIntCategory(unit_category);
    for (const cUnitPtr& unit : m_units)
        if (unit->isCategoryOf(category))
            units.push_back(unit);
    VRX_CATCH("void cGame::getUnitsByCategory(const String& unit_category, tUnitsPtrList& units) const")
}

vrx::Int cGame::freeCellsNumber()
{
    tUnitsPtrList cells;
    getFreeCells(cells);
    return static_cast<Int>(cells.size());
}

void cGame::getFreeCells(tUnitsPtrList& cells)
{
    for (cUnitPtr& cell : m_cells)
        if (cell->isTypeOf(kLotCell) && !cell->getHolder())
            cells.push_back(cell);
}

void cGame::getUnitPerimeter(cUnitPtr unit, tUnitsPtrList& cells)
{
    VRX_TRY
    const Vector2 tl = unit->getTopLeftCell();
    const Vector2 br = unit->getBottomRightCell();
    auto add = [&](Float x, Float y) {
        if (cUnitPtr cell = getCellFromHash(Vector2(x, y)))
            cells.push_back(cell);
    };
    // Footprints are small, but a broken one must not make these runs long.
    const Int w = std::min(kLargestFootprint, static_cast<Int>(br.x - tl.x));
    const Int h = std::min(kLargestFootprint, static_cast<Int>(br.y - tl.y));
    for (Int j = 0; j <= h; ++j)
        add(tl.x, tl.y + j);
    for (Int i = 0; i <= w; ++i)
        add(tl.x + i, br.y);
    for (Int j = h; j >= 0; --j)
        add(br.x, tl.y + j);
    for (Int i = w; i >= 0; --i)
        add(tl.x + i, tl.y);
    VRX_CATCH("void cGame::getUnitPerimeter(cUnitPtr unit, tUnitsPtrList& cells)")
}

void cGame::drawGraph(const String& cell_type)
{
    VRX_TRY
    // Each cell goes straight to what it shows after the redraw: a free cell to its idle picture, a
    // built one hidden. A cell that already shows what it should is left alone, and a free one is
    // not hidden first, so that a finished build or demolition redraws only the plots it changed.
    const bool lots = cell_type == kLotCell;
    for (cUnitPtr& cell : m_cells)
    {
        if (!cell->isTypeOf(cell_type))
            continue;
        const cUnitPtr holder = cell->getHolder();
        const bool free = !holder || holder->isCategoryOf(CATEGORY_WASTE) || holder->isCategoryOf(CATEGORY_DYNWASTE);
        if (!free && (cell->getState() != US_HIDDEN || cell->isOwnVisible()))
            cell->setState(US_HIDDEN, true);
        cell->updateDiagInfo(false);
        if (!free)
            continue;
        if (cell->getState() != US_IDLE || !cell->isOwnVisible())
            cell->setState(US_IDLE, true);
        if (lots && cell->getDeep() != m_cells_deep)
            cell->setDeep(m_cells_deep);
    }
    VRX_CATCH("void cGame::drawGraph(const String& cell_type)")
}

void cGame::forgetDrawOrder()
{
    // The edge lists name units of the list: they are emptied before the list lets its units go.
    for (const cUnitPtr& unit : m_sort_units)
        unit->m_edges.clear();
    m_sort_units.clear();
}

namespace
{
    // The depth a unit of the draw order is drawn at: a road cell's is the one its traffic takes.
    vrx::Float drawDeep(const cUnit& unit)
    {
        return unit.isCategoryOf(CATEGORY_CELL) ? unit.getSortDeep() : unit.getDeep();
    }
}

void cGame::addToDrawOrder(const cUnitPtr& unit)
{
    VRX_TRY
    // A new unit is drawn above every unit it stands in front of and below every unit that stands in
    // front of it. Where the depths between those leave a whole step of room, it takes the middle of
    // it, so that the pictures it lays a little above its own depth still lie below the next unit;
    // elsewhere, or where it overlaps another unit, the whole order is made again.
    if (!unit)
        return;
    const sSortCells own = sortCells(*unit);
    vrx::Float below = m_initial_unit_deep - m_units_deep_growth;
    vrx::Float above = 0.0f;
    vrx::Float top = m_initial_unit_deep;
    vrx::Bool covered = false;
    std::vector<cUnit*>& in_front = unit->m_edges;
    in_front.clear();
    m_sort_behind.clear();
    for (const cUnitPtr& other : m_sort_units)
    {
        if (other == unit)
        {
            in_front.clear();
            return;
        }
        const sSortCells cells = sortCells(*other);
        const vrx::Float deep = drawDeep(*other);
        top = std::max(top, deep);
        if (drawnInFront(cells, own))
        {
            below = std::max(below, deep);
            m_sort_behind.push_back(other.get());
        }
        if (drawnInFront(own, cells))
        {
            above = covered ? std::min(above, deep) : deep;
            covered = true;
            in_front.push_back(other.get());
        }
    }
    if (!covered)
        above = std::max(top, below) + 2.0f * m_units_deep_growth;
    if (m_units_deep_growth <= 0.0f || above - below < m_units_deep_growth)
    {
        in_front.clear();
        makeTopoSort();
        return;
    }
    ++m_draw_order_insertions;
    m_sort_units.push_back(unit);
    unit->setDeep((below + above) * 0.5f);
    unit->updateNeighbours();
    in_front.clear();
    for (cUnit* behind : m_sort_behind)
        if (!behind->isCategoryOf(CATEGORY_CELL))
            behind->addNeighbourInFront(*unit);
    VRX_CATCH("void cGame::addToDrawOrder(const cUnitPtr& unit)")
}

void cGame::removeFromDrawOrder(const cUnitPtr& unit)
{
    VRX_TRY
    // Taking a unit out leaves the others in an order that still holds: only the units it covered
    // forget it, unless every unit is going.
    const auto found = std::find(m_sort_units.begin(), m_sort_units.end(), unit);
    if (found == m_sort_units.end())
        return;
    m_sort_units.erase(found);
    if (m_destroying_units)
        return;
    for (const cUnitPtr& other : m_sort_units)
        if (!other->isCategoryOf(CATEGORY_CELL))
            other->forgetNeighbour(*unit);
    VRX_CATCH("void cGame::removeFromDrawOrder(const cUnitPtr& unit)")
}

void cGame::drawGroundCells()
{
    VRX_TRY
    for (cUnitPtr& cell : m_cells)
    {
        if (cell->isTypeOf(kLotCell))
            continue;
        cell->setState(US_IDLE, true);
        cell->setDeep(m_cells_deep);
    }
    VRX_CATCH("void cGame::drawGroundCells()")
}

void cGame::makeTopoSort()
{
    VRX_TRY
    ++m_draw_orders_made;
    forgetDrawOrder();
    auto add = [this](const cUnitPtr& unit) {
        unit->m_sort_visit = 0;
        unit->m_sort_index = 0;
        m_sort_units.push_back(unit);
    };
    for (cUnitPtr& unit : m_units)
        add(unit);
    for (cUnitPtr& cell : m_cells)
        if (cell->isTypeOf(kRoadCell))
            add(cell);
    makeEdges(m_sort_units);
    std::pair<cUnitPtr, cUnitPtr> cycle;
    if (topological_sort(m_sort_units, &cycle))
        updateUnitsDeep(m_sort_units);
    else
        vrx::logError(m_level_file_name + ": no draw order: " + cycle.first->unitText() + " and " +
                      cycle.second->unitText() + " are each drawn in front of the other; the depths stay as they were");
    // The order lives on in the depths and the neighbour lists: the edges are let go, so that no
    // list names a unit that leaves later.
    for (const cUnitPtr& unit : m_sort_units)
        unit->m_edges.clear();
    VRX_CATCH("void cGame::makeTopoSort()")
}

cGame::sSortCells cGame::sortCells(const cUnit& unit)
{
    const Vector2& tl = unit.getTopLeftCell();
    const Vector2& br = unit.getBottomRightCell();
    return {tl.x, tl.y, br.x, br.y};
}

void cGame::makeEdges(std::vector<cUnitPtr>& units)
{
    // Every pair is tested, so each unit's cells are read once into flat rows that the inner loop
    // walks; the edge lists keep their room from run to run.
    const size_t n = units.size();
    m_sort_cells.resize(n);
    m_sort_nodes.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        m_sort_cells[i] = sortCells(*units[i]);
        m_sort_nodes[i] = units[i].get();
    }
    const sSortCells* cells = m_sort_cells.data();
    cUnit* const* nodes = m_sort_nodes.data();
    for (size_t i = 0; i < n; ++i)
    {
        const sSortCells a = cells[i];
        std::vector<cUnit*>& edges = nodes[i]->m_edges;
        edges.clear();
        for (size_t j = 0; j < n; ++j)
            if (drawnInFront(a, cells[j]) && nodes[j] != nodes[i])
                edges.push_back(nodes[j]);
    }
}

void cGame::updateUnitsDeep(std::vector<cUnitPtr>& units)
{
    for (cUnitPtr& unit : units)
    {
        const Float deep = static_cast<Float>(unit->m_sort_index) * m_units_deep_growth + m_initial_unit_deep;
        if (unit->isCategoryOf(CATEGORY_CELL))
            unit->setSortDeep(deep);
        else
        {
            unit->setDeep(deep);
            unit->updateNeighbours();
        }
    }
}

vrx::Bool topological_sort(std::vector<cUnitPtr>& node_list, std::pair<cUnitPtr, cUnitPtr>* cycle)
{
    // The order in which the searches finish, kept from run to run for its room.
    static std::vector<cUnit*> finished;
    finished.clear();
    for (cUnitPtr& v : node_list)
        if (dfs(v.get(), finished, cycle))
            return false;
    // Every unit comes before the units it has edges to: the last to finish is first.
    Int index = static_cast<Int>(finished.size());
    for (cUnit* v : finished)
        v->m_sort_index = --index;
    return true;
}

vrx::Bool dfs(cUnit* v, std::vector<cUnit*>& finished, std::pair<cUnitPtr, cUnitPtr>* cycle)
{
    if (v->m_sort_visit == 1)
        return true;
    if (v->m_sort_visit == 2)
        return false;
    v->m_sort_visit = 1;
    for (cUnit* next : v->m_edges)
    {
        if (next->m_sort_visit == 2)
            continue;
        if (next->m_sort_visit == 1 && cycle && !cycle->first)
            *cycle = std::make_pair(v->shared_from_this(), next->shared_from_this());
        if (dfs(next, finished, cycle))
            return true;
    }
    finished.push_back(v);
    v->m_sort_visit = 2;
    return false;
}

void cGame::checkWorkersTutorial()
{
    VRX_TRY
    if (m_resources.getItemValue("Men") != 0)
        return;
    tutorial().checkAndShow(TIP_NO_WORKERS, TIP_TYPE_OK, true, levelInterface().buildersFigure());
    VRX_CATCH("void cGame::checkWorkersTutorial()")
}

void cGame::cheatHideCellPos()
{
    if (m_cheat_cell_pos)
        m_cheat_cell_pos->hide();
}

void clearTutorAllowedViews() { tutorAllowedViews().clear(); }

void addTutorAllowedView(vrx::cView* view) { tutorAllowedViews().insert(view); }

vrx::Bool isTutorAllowedView(vrx::cView* view)
{
    const std::set<vrx::cView*>& views = tutorAllowedViews();
    return views.empty() || views.count(view) != 0;
}

void clearTutorAllowedUnits() { tutorAllowedUnits().clear(); }

void addTutorAllowedUnit(cUnitPtr unit) { tutorAllowedUnits().insert(unit); }

vrx::Bool isTutorAllowedUnit(cUnitPtr unit)
{
    const auto& units = tutorAllowedUnits();
    return units.empty() || units.count(unit) != 0;
}
