// The level being played: one view that owns everything a level is made of, and the one current
// level while it exists. What is here so far is what the game's buttons and the units ask of it:
// whether a new building is being dragged, the level's state, the player's stock, the ecology and
// rent figures, the cell under a point, the unit list and the workers hint of the tutorial.
#pragma once

#include "GameResources.h"
#include "Units/UnitsPrerequisites.h"
#include "ui/views/uiView.h"
#include "vrxSingleton.h"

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

class cGame : public vrx::cView, public vrx::cSingleton<cGame>
{
public:
    explicit cGame(vrx::cView* parent);
    ~cGame() override = default;

    // When the player has no free workers, asks the tutorial for its workers tip.
    void checkWorkersTutorial();

    vrx::Bool isDragging() const { return m_is_dragging; }

    // The player's money.
    vrx::Int getScore() const;
    vrx::Int ecoValue() const { return m_eco_value; }

    // The cell (whole numbers, floored) under a point of the level view; the cell need not exist.
    vrx::Vector2 posOnMapToCell(const vrx::Vector2& pos) const;

    // A unit left the level: it is taken off the unit list.
    void onUnitDestroyed(cUnitPtr unit);
    // The player's stock changed (its bundle notifies).
    void onResourcesChanged(cGameResources* resources);

    // From a new building taken from the build menu until it is dropped or the drag is cancelled.
    vrx::Bool m_is_dragging = false;
    vrx::Int m_game_state = LOADING;
    // The units standing on the cells, in creation order.
    tUnitsPtrList m_units;
    // Lattice geometry: the point of cell (0, 0) and the steps to the next cell along x and y.
    vrx::Vector2 m_field_offset = vrx::Vector2::ZERO;
    vrx::Vector2 m_cell_offset_right = vrx::Vector2(1.0f, 0.0f);
    vrx::Vector2 m_cell_offset_down = vrx::Vector2(0.0f, 1.0f);
    vrx::Int m_eco_value = 0;
    // The rent of the houses and of the other renting units, and the level's income.
    vrx::Int m_houses_rent = 0;
    vrx::Int m_other_rent = 0;
    vrx::Int m_common_rent = 0;
    // The player's stock: its changes reach onResourcesChanged.
    cGameResources m_resources{true};
};

// While a tutorial step restricts input, only the views in this list accept clicks; an empty list
// restricts nothing. The list is shared by the whole game.
void clearTutorAllowedViews();
void addTutorAllowedView(vrx::cView* view);
// True when the list is empty or holds the view.
vrx::Bool isTutorAllowedView(vrx::cView* view);
