// The level being played: one full-screen view that owns everything a level is made of (its cells
// and the units standing on them, the player's stock, the lattice and depths from "Game.xml", the
// prototypes units and actions copy) and the one current level while it exists. It is built one
// step per frame behind the loading screen from its level file "Levels/n" + number + ".xml".
#pragma once

#include "Controllers/GameController.h"
#include "GameGoals.h"
#include "GameResources.h"
#include "LevelGeometry.h"
#include "LevelInfo.h"
#include "LevelInterfaces.h"
#include "Loadable.h"
#include "UI/IconText.h"
#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiAlphaBack.h"
#include "vrxSingleton.h"
#include "vrxSound.h"
#include "vrxXmlResource.h"

#include <OgreDataStream.h>
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <map>
#include <set>
#include <vector>

namespace vrx
{
    class iXml;
    class cMultilineText;
    class cPicture;
    class cPyroEffect;
    class cTextLine;
}
class cFlashEffect;
class cIconProgress;
class cIconTextExt;
class cBrief;
class cLevelAchievements;
class cLevelUI;
class cPreloader;
class cSpriteAnimEffect;
class cToolPanel;
class TooltipManager;
class cUnitProgress;
class cUIButton;
class cViewState;

// The level's state. The order matters: "above READY" means the level is being played or is over.
enum eGameState
{
    LOADING = 0,
    BRIEF = 1,
    BRIEF_DONE = 2,
    READY = 3,
    PLAYING = 4,
    GOALS_DONE = 5,
    FINAL_COMICS = 6,
    RESULTS = 7,
    FINISHED = 8
};

// A level's result in the profile, by level.
enum eLevelResults
{
    LEVEL_LOCKED = 0,
    LEVEL_OPENED = 1,
    LEVEL_PASSED = 2,
    LEVEL_SILVER = 3,
    LEVEL_GOLD = 4
};

// The times of a level's results (seconds; the limits count as inside) and the reputation each
// result earns.
struct sLevelResults
{
    vrx::Int GoldTime = 0;
    vrx::Int SilverTime = 0;
    vrx::Int m_gold_points = 0;
    vrx::Int m_silver_points = 0;
    vrx::Int m_weak_points = 0;

    // The level file root's "Results", when there is one.
    void loadXML(vrx::iXml* xml_doc);
};

// The comics whose end shows the results: the one after the last level.
const vrx::Int FINAL_COMICS_NUMBER = 5;

// A number from range.x to range.y, drawn from the game's generator.
vrx::Float rangeRandom(const vrx::Vector2& range);

// A figure made whole: in single precision, 0.5 added and the fraction dropped toward zero
// (2.5 gives 3, 2.4 gives 2, -2.7 gives -2).
vrx::Int toWholeNumber(vrx::Float value);

class cGame : public vrx::cAlphaBack, public iLoadable, public vrx::cSingleton<cGame>
{
public:
    static const vrx::String GAME_FILE;

    // Builds the level of lvl_info: its views, "Game.xml", the level file and its root keys. Whatever
    // must load before the level registers with the loading screen here; the caller then registers
    // the level, and the loading screen calls processLoad once a frame. A second level while one
    // exists throws "Object already exist." and leaves the first alone.
    explicit cGame(const sLevelInfo& lvl_info, cPreloader* preloader = nullptr);
    ~cGame() override;

    // Each level made in a run has a number of its own: a view freed after its level (through the
    // deferred list) tells by it whether what it made under the level went with the level.
    vrx::UInt serial() const { return m_serial; }

    // Reads "Game.xml"; only the constructor calls it.
    void loadXML(vrx::iXml* xml_doc) override;

    virtual vrx::Bool& getDestroyDoneFlag() { return m_destroy_done; }
    virtual void setDestroyDoneFlag(const vrx::Bool& v) { m_destroy_done = v; }

    // One loading step a call: the background, the stock, the goals, the cells, the units one a
    // call, the results and the draw order, the brief. True from the last step on: a level of n ≥ 1
    // units loads in n + 6 calls. A level file that is empty, not XML or without goals is refused
    // at the first step (thrown, for the loading screen): such a level would be won unplayed.
    vrx::Bool processLoad() override;
    void onLoadFinish() override;
    // The cells of a level file's root, their keys and the road pieces' shapes.
    void loadStaticMap(vrx::iXml* xml_doc);
    // One unit of the level file a call; true when none is left.
    vrx::Bool loadUnits();

    // The level save (LevelSave.h). save writes the level being played to the profile's save; false
    // (logged) when it could not, and then the old save is kept. load, from the constructor of a
    // level to continue, reads the whole save and checks it before it takes the header; a save
    // that fails starts the level fresh. loadUnitsBin builds one saved unit a call; true once all
    // are built.
    vrx::Bool save();
    void load();
    // "at 42 s of play with 1200 money and 7 units": what a save keeps, for the log.
    vrx::String playedText() const;
    vrx::Bool loadUnitsBin();

    // Places a unit of the type at unit_pos, puts the cells of its footprint from top_left_cell
    // inside it and appends it to the unit list; empty for a type the registry does not know.
    cUnitPtr buildUnit(vrx::UTFString unit_type, vrx::Vector2 top_left_cell, vrx::Vector2 unit_pos);

    // The lattice: a cell's point on screen, and the cell under a point (need not exist).
    vrx::Vector2 cellCenterPoint(const vrx::Vector2& cell) const;
    vrx::Vector2 fromCellsToScreenPos(const vrx::Vector2& cell_pos) const { return cellCenterPoint(cell_pos); }
    vrx::Vector2 posOnMapToCell(const vrx::Vector2& pos) const;
    cUnitPtr getCellFromHash(const vrx::Vector2& pos);
    // Gives a road cell its road type and direction from its road neighbours.
    void defineRoadCellType(cUnitPtr cell);
    // Seconds until a traffic spawner's next try: a value drawn between the two bounds of the level's
    // traffic delay range.
    vrx::Float getTrafficDelay() const;

    // Queries over the units and plots.
    cUnitPtr getUnitById(vrx::String unitId);
    void getUnitsByCategory(const vrx::String& unit_category, tUnitsPtrList& units) const;
    vrx::Int freeCellsNumber();
    void getFreeCells(tUnitsPtrList& cells);
    void getUnitPerimeter(cUnitPtr unit, tUnitsPtrList& cells);
    // The cells of the type that nothing but waste stands on are shown idle again (after a
    // demolition); lots also go back to the lots' depth.
    void drawGraph(const vrx::String& cell_type);
    // The cells that are no plots (roads, grass) are laid on the ground once, at the plots' depth.
    void drawGroundCells();

    // The draw order of the units and road cells, made from nothing: when the level is loaded, and
    // when a new unit finds no room between the depths of the units around it.
    void makeTopoSort();
    // A new unit of m_units joins the draw order, between the units it stands in front of and those
    // that stand in front of it; a unit leaving is taken out of it, and the order of the rest holds.
    void addToDrawOrder(const cUnitPtr& unit);
    void removeFromDrawOrder(const cUnitPtr& unit);
    const std::vector<cUnitPtr>& drawOrderUnits() const { return m_sort_units; }
    // Draw orders made from nothing, and units placed into the standing one, since the level was
    // made: read by tests and the cost tools.
    vrx::Int m_draw_orders_made = 0;
    vrx::Int m_draw_order_insertions = 0;
    void makeEdges(std::vector<cUnitPtr>& units);
    void updateUnitsDeep(std::vector<cUnitPtr>& units);

    // When the player has no free workers, asks the tutorial for its workers tip.
    void checkWorkersTutorial();
    vrx::Bool isDragging() const { return m_is_dragging; }

    // Building by drag and drop. The house panel starts a drag of a type the player can pay for; the
    // ghost follows the pointer over the plots (free ones show state 7, the footprint state 6 when it
    // fits, state 8 where it does not or where waste lies); a left release on a fitting place builds,
    // an unfit one keeps the drag unless it is over the house panel; the right button cancels.
    void startDragHouse(cUnitTypePtr unit_type);
    // The tutorial's ghost building of the type, where the tip on screen says (3, 9, 25) or on a
    // free place drawn at random, blinking.
    void showBuildTutorUnit(const vrx::String& ut_name);
    // Tip 5 during a drag in the first level: drop the building.
    void dragTutorialStep();
    void processDragHouse(vrx::Bool force_update);
    // false drops the building, true cancels the drag; nothing while no drag runs.
    void stopDragHouse(vrx::Bool force);
    // Every cell of the footprint with its reference cell at cell is a free plot marked as fitting.
    vrx::Bool canBuildUnitHere(const vrx::Vector2& cell, cUnitTypePtr ut);
    void discardGraph(const vrx::String& cell_type);
    // Units that could hide the ghost on screen fade out; those no longer near come back.
    void fadeDragUnitNeighbours(cUnitPtr drag_unit);
    void updateUnitsHoverState();
    // Opens or closes the house panel of the level interface.
    void openHousePanel(vrx::Bool open);
    void onMouse(vrx::cView* view, const OIS::MouseEvent& evt);
    static bool unclick_s(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    // The player's money.
    vrx::Int getScore() const;
    vrx::Int ecoValue() const { return m_eco_value; }
    // Hides the debug text of the cell under the mouse.
    void cheatHideCellPos();
    // A unit left the level: it is taken off the unit list and out of the draw order.
    void onUnitDestroyed(cUnitPtr unit);
    // The player's stock changed (its bundle notifies): the money goal and award, the units' buttons,
    // the rent display and the interface follow.
    void onResourcesChanged(cGameResources* resources);
    // Buys amount of the resource for cost money; the first purchase starts the level's clock. A
    // price the money does not cover (or a negative figure) buys nothing and is logged: false.
    vrx::Bool buyRes(const vrx::String& res_type, vrx::Int amount, vrx::Int cost);
    // Every house in normal state gives its rent at the next chance (the tutorial's tips ask it).
    void forceGiveRent();
    // The player's first action: a ready level starts to be played, with the rent of its units
    // (unless it was continued from a save) and its traffic.
    void runLevel();
    void startRentActions();
    void startTraffic();
    // Flying texts at pos of the bundle's items, as gains or as costs.
    void startChangeResourcesEffect(const vrx::Vector2& pos, const cGameResources& resources, vrx::Bool inc);
    // Flying texts of a building's ecology, people and power at pos; zeros fly none.
    void startFlyParamsEffect(const vrx::Vector2& pos, const vrx::Int& eco, const vrx::Int& ppl, const vrx::Int& power);
    // The flying rent picture has reached the money counter.
    void startRentAddedEffect();
    const vrx::Vector2& getFlyRentDstPos() const;
    // Every unit's changed flag, so that an open tooltip refreshes.
    void setUnitsChanged(vrx::Bool changed);
    // The economy. After every change (a finished or cancelled action, a purchase, damage, garbage,
    // the level's start) every figure is worked out again from the units, never added up from
    // changes: power first (the later steps need to know which units are powered), then ecology,
    // the side effects on houses, population and rent; the goals are told, the interface refreshed.
    void onActionFinished();
    // Power: the sums, then, in a shortage, units switched off by owner (others keep theirs before
    // the player's), then by their type's Blackout (lower first; 0 is never switched), then by list
    // order, against a budget of supply times multiplier from which even an unserved unit's
    // consumption is taken.
    void checkPowerBalance();
    void updatePowerBalance();
    vrx::Bool isPowerBalanceOk() const;
    void setPowerOnAllUnits();
    // Supply minus consumption; a surplus is multiplied, a shortage shown as it is.
    vrx::Int getPowetBalance() const;
    void updateEcoValue();
    void updateSideEffects();
    // The side effects a unit would get where it stands (the dragged building's preview).
    vrx::Float calcSideEcoEffect(cUnitPtr candidate);
    vrx::Float calcSidePplEffect(cUnitPtr candidate);
    void updatePplValue();
    // The rent sums: the houses', the other renting units' and the level's income with the bonus of
    // the non-house renters; returns the sum before the bonus.
    vrx::Int updateCommonRent();
    void updateRent();
    void updateUI();
    void updateDiagInfo();
    // The run. start: counters in the profile, timers, the figures, then the level waits paused for
    // its fade-in (and a comics). The states then follow one way: BRIEF_DONE (the parameter panel
    // slides in), READY (the first action starts the clock), PLAYING, GOALS_DONE (awards pop up),
    // FINAL_COMICS after the last level, RESULTS, FINISHED.
    void start();
    // Pausing unbinds the level's input handlers and pauses the actions and units; resuming binds
    // them again.
    void setPause(vrx::Bool flag);
    void onAlphaShow() override;
    void initUnitsBeforePlay();
    // The comics has ended; played is false for one the file could not make, which stays unseen.
    void onComicsFinished(vrx::Bool played);
    void onBriefingStop();
    vrx::Bool openParamsPanel();
    void onStartUIEffectFinished();
    // The level's tutorial at READY: the panels' tips it switches on, its opening tip, and whether
    // play starts at once.
    void tutorialOpening();
    // The tip at the unit of that id, when it exists and the tip shows; then only that unit (and
    // the menu button) takes clicks.
    cUnitPtr showTipAtUnit(vrx::Int tip, const vrx::String& unit_id);
    // Only the menu button, the view and the unit (none: the hidden tutor unit) take clicks until
    // the tip is done.
    void lockTutorClicks(vrx::cView* view, const cUnitPtr& unit);
    // Once a frame in play: the first level's goals tip and house count, the cafe tip of level 13.
    void processTutorial();
    // The tip on screen goes at the level's end without resuming the level.
    void cancelTutorialTip();
    // Once a frame: goals, garbage, clock, actions, damage, awards.
    void process() override;
    void checkFinalComics();
    void showAchievements();
    void finishLevel();
    void destroyUnits();
    void destroyCells();
    void startMusic();
    void stopMusic();
    static bool onShowGameMenu_key(vrx::cView* btn, const OIS::KeyEvent& evt);
    static void onShowGameMenu_mouse(vrx::cView* btn);
    // The tip on screen hides, the level pauses and its menu opens over it.
    void openMenu();
    // The in-level menu's Continue: the hidden tip comes back, and play goes on unless that tip
    // holds the pause.
    void onGameMenuContinue();
    // The briefing's left click while the level is in its briefing state: a click neither on the
    // menu button nor on the briefing's buttons turns its page.
    static bool onBriefMouseClick_s(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    bool onBriefMouseClick(const OIS::MouseEvent& evt);
    static bool onMouse_s(vrx::cView* view, const OIS::MouseEvent& evt);
    static bool s_onMouseClick(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    static bool s_onRightMouseClick(vrx::cView* view, const OIS::MouseEvent& evt, OIS::MouseButtonID id);

    // Events. The units the player does not own go up for sale.
    void selectLotForSale();
    // A unit in normal state with a positive Damage weight breaks down, drawn by weight; the one
    // damaged last time sits out; the timer re-arms.
    void selectUnitForDamage();
    void processDynGarbage(const vrx::Float& dt);
    // One to several garbage pieces on free waste cells.
    void createDynamicGarbage();
    // A unit of the type centred on the cell would cover only free waste cells.
    vrx::Bool canPutWasteHere(const vrx::Vector2& cell, cUnitTypePtr ut);
    // The damage draw's candidates: the sum of their weights, and the one a draw picks (the first
    // whose running sum reaches it; none past the sum).
    vrx::Int damageWeights(const cUnitPtr& last_damaged) const;
    cUnitPtr damageCandidate(vrx::Int draw, const cUnitPtr& last_damaged) const;

    // The result: the level's time against its gold and silver times.
    vrx::Int levelResult(vrx::Float time) const;
    // Stores a better result and its reputation, and opens the next level.
    void saveLevelToProfile();
    vrx::Int getReputePoints(eLevelResults result) const;
    // The profile key of a level's result; the district is not part of it.
    static vrx::String uniqueLvlId(vrx::Int district, vrx::Int lvl);
    void giveLevelAwards();
    // Loading: the results and their reputation points.
    void loadResults();

    // The screens the level reports to; idle ones until real ones are set.
    iLevelInterface& levelInterface();
    iLevelTooltips& tooltips();
    iLevelTutorial& tutorial();
    iLevelAwards& awards();
    iLevelComics& comics();
    iLevelResults& results();
    iLevelMenu& menu();
    void setInterfaces(const sLevelInterfaces& interfaces) { m_interfaces = interfaces; }
    // The view that holds the actions' progress displays and the level's flying texts.
    vrx::cView* levelUI() { return this; }
    GameController& gameController() { return m_game_controller; }
    // The name of the level file, for the log.
    const vrx::String& getLevelFileName() const { return m_level_file_name; }

    // Views (children of the level view unless said otherwise; prototypes are hidden).
    vrx::cView* m_tutor_block_view = nullptr;
    vrx::cPicture* m_status_bubble = nullptr;
    cUIButton* m_status_icon = nullptr;
    vrx::cPicture* m_fly_rent = nullptr;
    vrx::cPicture* m_left_repair_tile = nullptr;
    vrx::cPicture* m_bottom_repair_tile = nullptr;
    vrx::cPicture* m_right_repair_tile = nullptr;
    vrx::cPicture* m_top_repair_tile = nullptr;
    // Picture names of a unit's status icons.
    vrx::String m_damaged_icon;
    vrx::String m_no_money_icon;
    vrx::String m_no_power_icon;
    vrx::String m_rent_icon;
    vrx::String m_bad_eco_icon;
    vrx::cPicture* m_dust_effect = nullptr;
    cSpriteAnimEffect* m_fireworks_effect = nullptr;
    vrx::cPyroEffect* m_bubble_effect = nullptr;
    vrx::cPyroEffect* m_flare_effect = nullptr;
    vrx::cPyroEffect* m_money_effect = nullptr;
    cIconTextExt* m_eco_side_effect_icon = nullptr;
    cIconTextExt* m_ppl_side_effect_icon = nullptr;
    // A hidden unit in no list: alone in the tutorial's unit list it lets no unit take clicks.
    cUnitPtr m_tutor_unit;
    vrx::cMultilineText* m_diag_text = nullptr;
    // The bar of a running action, and the power and eco feature bars over a hovered unit.
    cIconProgress* m_unit_progress = nullptr;
    cUnitProgress* m_consumption_progress = nullptr;
    cUnitProgress* m_eco_supply_progress = nullptr;
    std::set<cUnitWeakPtr, std::owner_less<cUnitWeakPtr>> m_faded_units;
    // While a building is carried, the units faded because they hide a free plot, each with the
    // look it was faded in: a unit whose look changes (its building done) is faded again.
    std::map<cUnitWeakPtr, const cViewState*, std::owner_less<cUnitWeakPtr>> m_plot_hiders;
    // The panel of actions on the clicked unit, a child of the level's interface.
    cToolPanel* m_tool_panel = nullptr;
    // The level's interface, a top-level view of its own, and the button that opens the level's menu,
    // a top-level view too: it is enabled only while the level runs.
    cLevelUI* m_level_ui = nullptr;
    cUIButton* m_menu_button = nullptr;
    // The briefing window, a top-level view of its own, filled by the last loading step; it goes
    // when it closes itself, and at the latest with the level.
    cBrief* m_brief = nullptr;
    // The results screen, a top-level view of its own made with the level. Once shown, it ends the
    // level itself and outlives it; one never shown, or still waiting for the player, goes with the
    // level.
    cLevelAchievements* m_achievements = nullptr;
    // Only when "Game.xml" has "CheatCellPos".
    vrx::cTextLine* m_cheat_cell_pos = nullptr;

    vrx::Int m_game_state = LOADING;
    // The cells in level-file order, the waste cells among them, and the units on the cells in
    // creation order.
    tUnitsPtrList m_cells;
    tUnitsPtrVector m_waste_cells;
    tUnitsPtrList m_units;
    vrx::Int m_district_num = 0;
    vrx::Int m_level_num = 0;
    sLevelInfo m_level_info;
    vrx::Bool m_active = false;
    // The cells by the key of their position (see cellKey).
    std::map<vrx::Int, cUnitPtr> m_cells_hash;
    vrx::Bool m_right_side_roads = true;
    vrx::Vector2 m_cell_offset_right = vrx::Vector2::ZERO;
    vrx::Vector2 m_cell_offset_down = vrx::Vector2::ZERO;
    vrx::Vector2 m_field_offset = vrx::Vector2::ZERO;
    vrx::Float m_cells_deep = 0.0f;
    vrx::Float m_initial_unit_deep = 0.0f;
    vrx::Float m_units_deep_growth = 0.0f;
    vrx::Float m_level_time = 0.0f;
    vrx::Float m_rent_time = 0.0f;
    vrx::Float m_rent_timer = 0.0f;
    vrx::Int m_base_ecology = 0;
    vrx::Int m_eco_value = 0;
    vrx::Int m_level_power = 0;
    vrx::Int m_power_supply = 0;
    vrx::Int m_power_consumption = 0;
    vrx::Int m_ppl_value = 0;
    // The player's stock: its changes reach onResourcesChanged.
    cGameResources m_resources{true};
    vrx::Int m_men_count = 0;
    vrx::Vector2 m_no_lot_delay = vrx::Vector2::ZERO;
    vrx::Vector2 m_no_damage_delay = vrx::Vector2::ZERO;
    vrx::Float m_damage_timer = 0.0f;
    vrx::Vector2 m_dyn_garbage_delay = vrx::Vector2::ZERO;
    vrx::Vector2 m_dyn_garbage_number = vrx::Vector2::ZERO;
    vrx::Float m_garbage_timer = 0.0f;
    // The rent of the houses and of the other renting units, and the level's income.
    vrx::Int m_houses_rent = 0;
    vrx::Int m_other_rent = 0;
    vrx::Int m_common_rent = 0;
    vrx::Int m_eco_effect = 0;
    vrx::Float m_power_mult = 0.0f;
    cUnitWeakPtr m_last_damaged;
    vrx::Color m_normal_drag_color = vrx::Color(1.0f, 1.0f, 1.0f, 1.0f);
    vrx::Color m_forbid_drag_color = vrx::Color(1.0f, 1.0f, 1.0f, 1.0f);
    vrx::SoundPtr m_eco_music;
    vrx::Bool m_destroy_done = false;
    vrx::Bool m_power_shortage = false;
    vrx::Bool m_show_diag = false;
    cUnitPtr m_drag_unit;
    cUnitTypePtr m_drag_unit_type;
    // From a new building taken from the build menu until it is dropped or the drag is cancelled.
    vrx::Bool m_is_dragging = false;
    vrx::Float m_drag_unit_alpha = 0.0f;
    vrx::Float m_drag_unit_deep = 0.0f;
    vrx::Vector2 m_drag_cell = vrx::Vector2::ZERO;
    vrx::Vector2 m_drag_start_pos = vrx::Vector2::ZERO;
    vrx::Bool m_drag_is_eco = false;
    vrx::Bool m_drag_is_commercial = false;
    vrx::Bool m_drag_is_house = false;
    // The comics shown before the level (0 none), from the level file's root.
    vrx::Int m_comics = 0;
    vrx::cPicture* m_pause_pic = nullptr;
    cUnitPtr m_build_tutor_unit;
    // Blinks the tutorial's ghost building; made on first use.
    cFlashEffect* m_build_tutor_flash = nullptr;
    // The level file's root element, and its "Units" while the units load.
    vrx::iXml* m_level_xml = nullptr;
    vrx::iXml* m_units_node = nullptr;
    vrx::Int m_load_step = 0;
    vrx::Int m_unit_index = 0;
    // The units of m_units_node that are read.
    vrx::Int m_units_count = 0;
    vrx::Int m_comics_seen = 0;
    // The level was continued from a save: its rent actions come back from the save.
    vrx::Bool m_continued = false;
    // A save of this level lies on disk: the one it was continued from, or one it wrote since (the
    // exit question's, when No plays on). Leaving the street gives it up.
    vrx::Bool m_holds_save = false;
    // Why the level's last save was not written, as the log told it; empty when it was, or when
    // none was tried.
    vrx::String m_save_failure;
    // Why the level file cannot be played (empty when it can); its save is then left alone.
    vrx::String m_level_fault;
    // Level 1 started by a player who had started no later level: its tutorial checks run every
    // frame. Read from the profile once, as the level starts.
    vrx::Bool m_first_level_tutorial = false;
    // While a continued level loads: the checked save, past what is read so far, the saved unit
    // count, the units built from it in file order and the holder index of each.
    Ogre::DataStreamPtr m_save_stream;
    vrx::Int m_saved_unit_count = 0;
    tUnitsPtrVector m_saved_units;
    std::vector<vrx::Int> m_saved_holders;
    // Stored as read; nothing in the level depends on them.
    vrx::Int m_negative_cell_index = 0;
    vrx::Float m_clouds_period = 0.0f;
    vrx::Float m_clouds_possibility = 0.0f;
    vrx::Float m_clouds_destination = 0.0f;
    cIconText m_pause_text;
    cGameGoals m_goals;
    sLevelResults m_results;
    // Rent landings on the money counter, for the counter's effect.
    vrx::Int m_rent_added_count = 0;
    // Made and destroyed with the level; its actions go before the level's views.
    GameController m_game_controller;
    // The level's tips: made by start, deleted with the level.
    TooltipManager* m_tooltip_manager = nullptr;

private:
    inline static vrx::UInt s_levels_made = 0;
    const vrx::UInt m_serial = ++s_levels_made;

    vrx::Bool housePanelHeldByTutorial() const;
    // The good or bad ecology music of the level's district.
    void playEcoMusic(vrx::Bool good);
    void bindHandlers(vrx::Bool bind);
    // An index below count from the generator.
    vrx::Int drawIndex(vrx::Int count, const char* what);
    sLevelInterfaces m_interfaces;

    // Reads the level file's root keys.
    void loadLevelRoot();
    // Why the level file cannot be played, or empty.
    vrx::String levelFileFault() const;
    // Builds the unit of element number (from 1) of "Units".
    void loadUnit(vrx::iXml* element, vrx::UInt number);
    // A continued level's last reads: each saved unit into its holder, then the running actions.
    void linkSavedHolders();
    void loadSavedActions();
    // A view read from its child of "Game.xml" when there is one, then hidden.
    void loadPrototype(vrx::iXml* xml_doc, const vrx::String& tag, vrx::cView* view);
    // The interface goes with the level, and the watcher forgets every control it registered.
    void forgetLevelUI();
    // Empties the last draw order's edge lists and lets its units go.
    void forgetDrawOrder();
    // The level's views without a parent: its pause picture and pause screen, its briefing, its
    // interface and its menu button.
    void deleteTopViews();
    // The briefing is hidden and freed after the frame.
    void discardBrief();

    // A unit's cells as the draw order's pair test reads them.
    struct sSortCells
    {
        vrx::Float x1, y1, x2, y2;
    };
    static sSortCells sortCells(const cUnit& unit);
    // b stands in front of a: wholly below it, wholly to its right, or beyond its bottom-right corner.
    static vrx::Bool drawnInFront(const sSortCells& a, const sSortCells& b)
    {
        const vrx::Bool beyond_corner = b.x1 >= a.x2 && b.y1 >= a.y2;
        const vrx::Bool below = b.x2 >= a.x1 && b.x1 <= a.x2 && b.y1 > a.y2;
        const vrx::Bool right = b.y2 >= a.y1 && b.y1 <= a.y2 && b.x1 > a.x2;
        return beyond_corner | below | right;
    }
    // The units and road cells of the draw order, held until they leave the level, and the rows that
    // the pair test walks; all of them keep their room from run to run.
    std::vector<cUnitPtr> m_sort_units;
    // True while destroyUnits takes the units down one by one.
    vrx::Bool m_destroying_units = false;
    std::vector<sSortCells> m_sort_cells;
    std::vector<cUnit*> m_sort_nodes;
    // The units a new unit stands in front of, gathered while it is placed.
    std::vector<cUnit*> m_sort_behind;

    // The parsed files stay loaded while the level lives.
    vrx::XmlResourcePtr m_game_file;
    vrx::XmlResourcePtr m_level_file;
    vrx::String m_level_file_name;
};

// While a tutorial step restricts input, only the views (units) in these lists accept clicks; an
// empty list restricts nothing. The lists are shared by the whole game.
void clearTutorAllowedViews();
void addTutorAllowedView(vrx::cView* view);
// True when the list is empty or holds the view.
vrx::Bool isTutorAllowedView(vrx::cView* view);
void clearTutorAllowedUnits();
void addTutorAllowedUnit(cUnitPtr unit);
// True when the list is empty or holds the unit.
vrx::Bool isTutorAllowedUnit(cUnitPtr unit);

// The draw order's sort over units and their edge lists: false on a cycle. dfs is one search from
// v, which appends v to finished once every unit it has edges to is; true when it met a unit on
// its own path (a cycle), and then cycle holds that edge.
vrx::Bool topological_sort(std::vector<cUnitPtr>& node_list, std::pair<cUnitPtr, cUnitPtr>* cycle = nullptr);
vrx::Bool dfs(cUnit* v, std::vector<cUnit*>& finished, std::pair<cUnitPtr, cUnitPtr>* cycle = nullptr);
