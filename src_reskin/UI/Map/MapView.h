// The town map between levels: a page per district with its level buttons, a page switcher, the
// reputation of the open district, Back, Awards and the buttons between the grid of levels and the
// bare map. A level button, or a Yes to the offer to continue a saved level, starts the level
// through the loading screen, and the map fades out and goes.
#pragma once

#include "LevelInfo.h"
#include "UI/WatcherBack.h"

#include <OIS/OISMouse.h>

#include <cstddef>
#include <vector>

namespace vrx
{
    class cPicture;
    class cPyroEffect;
}
class cDistrict;
class cIconProgress;
class cLevelButton;
class cScrollPad;
class cUIButton;

class cMapView : public cWatcherBack
{
public:
    static const vrx::String LAYOUT_FILE;

    // The prototypes of the level buttons, by the state of the level.
    enum eLevelButtonProto
    {
        LVL_BTN_LOCKED = 0,
        LVL_BTN_NEW = 1,
        LVL_BTN_NORMAL = 2,
        LVL_BTN_SILVER = 3,
        LVL_BTN_GOLD = 4,
        LVL_BTN_COUNT = 5
    };

    // Makes the map, fading in as the current screen, at the page of "CurrentDistrict", or the next
    // one when spec_level, the level just finished, ends a full page and is not the last level.
    // Null when the map file cannot be used (logged).
    static cMapView* showMap(vrx::Int spec_level);
    // The same, or the main menu when the map file cannot be used: a screen left for the player
    // either way.
    static void showMapOrMainMenu(vrx::Int spec_level);
    // The last map made by showMap while it lives.
    static cMapView* current() { return s_current; }

    // Reads "UI/Map.xml" and starts the map music. A current profile must exist.
    cMapView();
    ~cMapView() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // The fade, the grid button's tip and the flight of the first puzzle piece.
    void process() override;
    // The fade-in has ended: the offer to continue a saved level.
    void onAlphaShow() override;
    // The fade-out of Back has ended: the main menu comes up and the map goes.
    void onAlphaHide() override;

    // Completes the record (reputation, its district's most, the last level) and starts the level;
    // the map fades out and is freed. Only the first start of a map is taken; false when the level
    // was not started (logged), and the map stays as it was.
    vrx::Bool startLevel(sLevelInfo& lvl_info);
    // Opens one district page and closes the others; the page is written to the profile.
    void openDistrict(vrx::Int number);
    // Grid mode (the level buttons) or map mode (the bare map), with the tip of the level to play
    // on coming back to the first district's grid.
    void showGrid(vrx::Bool show);
    // The tip that the map has grown, once a first level is won: the bare map, nothing clickable.
    // Once the map's first two tips are read, the level's tip comes again on the grid while it is
    // not done.
    void checkPuzzleTutor();
    // Shows or hides the whole interface while the award screen lies over the map.
    void showUI(vrx::Bool show);
    void startMusic();
    void stopMusic();

    static void onBackBtn(vrx::cView* btn);
    static void onAwardsBtn(vrx::cView* btn);
    static void onAwardsOk(vrx::cView* v);
    static void onHideGrid_s(vrx::cView* btn);
    static void onShowGrid_s(vrx::cView* btn);
    // In map mode a click anywhere but on the Awards button brings the grid back.
    static bool unclick_s(vrx::cView* _this, const OIS::MouseEvent& evt, OIS::MouseButtonID id);
    static void s_onPageChanged(cScrollPad* pad, size_t page_number);
    static void onLoadBinaryConfirm(vrx::cView* _sender);
    static void onLoadDecline(vrx::cView* _sender);

    // True when the file gave a map that can be shown: two districts or more and a grid.
    vrx::Bool isUsable() const { return m_usable; }
    const cLevelButton* levelPrototype(eLevelButtonProto state) const { return m_lvl_btn_protos[state]; }
    size_t levelRows() const { return m_lvl_rows; }
    size_t levelColumns() const { return m_lvl_columns; }
    const vrx::Vector2& firstLevelPosition() const { return m_first_lvl_pos; }
    const vrx::Vector2& nextLevelOffset() const { return m_next_lvl_offset; }
    const std::vector<cDistrict*>& districts() const { return m_districts; }
    vrx::Int currentDistrict() const { return m_current_district; }
    vrx::Int totalRepute() const { return m_total_repute; }
    vrx::Int levelsNumber() const { return m_levels_number; }
    cScrollPad* scrollPad() const { return m_scroll_pad; }
    cIconProgress* reputeProgress() const { return m_repute_progress; }
    cUIButton* backButton() const { return m_back_btn; }
    cUIButton* awardsButton() const { return m_awards_btn; }
    cUIButton* showMapButton() const { return m_show_map_btn; }
    cUIButton* showGridButton() const { return m_show_grid_btn; }
    const vrx::UTFString& loadText() const { return m_load_txt; }
    // The puzzle pieces shown at load, the flying one aside; the one prepared to fly, while it lives.
    const std::vector<vrx::cPicture*>& puzzlePieces() const { return m_puzzle_pieces; }
    vrx::cPicture* puzzlePiece() const { return m_puzzle_piece; }
    vrx::Bool isPuzzleFlying() const { return m_puzzle_flying; }
    vrx::cPyroEffect* puzzleTail() const { return m_puzzle_tail; }
    vrx::Bool isGridShown() const;
    // The level button of a level on its page; null when the map has none.
    cLevelButton* levelButton(vrx::Int level) const;

private:
    // Refuses a file the map cannot show; true when it can.
    vrx::Bool checkFile(vrx::iXml* xml_doc);
    // A page number of the map: one outside the pages is logged as from what and page 0 is taken.
    vrx::Int checkedPage(vrx::Int page, const char* what) const;
    // The districts' buttons stop taking clicks while a level starts.
    void disableButtons();
    // The tip at the level to play, on the first district's grid, for a player of level 1 or 2.
    void offerLevelTip();
    // The pieces over the levels not finished yet, and the one that flies after the first level.
    void loadPuzzle(vrx::iXml* xml_doc);
    void startPuzzleFlight();
    void movePuzzle(vrx::Float dt);
    void bindUnclick(vrx::Bool bind);

    static cMapView* s_current;

    cLevelButton* m_lvl_btn_protos[LVL_BTN_COUNT];
    std::vector<cDistrict*> m_districts;
    vrx::Int m_current_district = -1;
    cIconProgress* m_repute_progress;
    cUIButton* m_back_btn;
    cUIButton* m_awards_btn;
    cUIButton* m_show_map_btn;
    cUIButton* m_show_grid_btn;
    vrx::Int m_total_repute = 0;
    size_t m_lvl_rows = 0;
    size_t m_lvl_columns = 0;
    vrx::Vector2 m_first_lvl_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_next_lvl_offset = vrx::Vector2::ZERO;
    cScrollPad* m_scroll_pad = nullptr;
    vrx::Int m_levels_number = 0;
    vrx::UTFString m_load_txt;
    vrx::Int m_saved_level = 0;
    vrx::Int m_saved_district = 0;
    vrx::Bool m_back_to_menu = true;
    vrx::cPicture* m_logo;
    vrx::Bool m_usable = false;
    vrx::Bool m_level_started = false;
    vrx::cPicture* m_puzzle_piece = nullptr;
    std::vector<vrx::cPicture*> m_puzzle_pieces;
    vrx::Bool m_puzzle_flying = false;
    vrx::Float m_puzzle_effect_deep = 5000.0f;
    vrx::Vector2 m_puzzle_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_start_puzzle_speed = vrx::Vector2::ZERO;
    vrx::Vector2 m_puzzle_accel = vrx::Vector2::ZERO;
    vrx::Float m_puzzle_time = 0.0f;
    vrx::Float m_puzzle_rotation = 0.0f;
    vrx::Bool m_pyro_puzzle_effect = false;
    // Cleared by the tail itself when it ends.
    vrx::cPyroEffect* m_puzzle_tail = nullptr;
};
