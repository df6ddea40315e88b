// The level being played: one view that owns everything a level is made of, and the one current
// level while it exists. What is here so far is what the game's buttons ask of it: whether a new
// building is being dragged, the player's stock and the workers hint of the tutorial.
#pragma once

#include "GameResources.h"
#include "ui/views/uiView.h"
#include "vrxSingleton.h"

class cGame : public vrx::cView, public vrx::cSingleton<cGame>
{
public:
    explicit cGame(vrx::cView* parent);
    ~cGame() override = default;

    // When the player has no free workers, asks the tutorial for its workers tip.
    void checkWorkersTutorial();

    vrx::Bool isDragging() const { return m_is_dragging; }

    // From a new building taken from the build menu until it is dropped or the drag is cancelled.
    vrx::Bool m_is_dragging = false;
    cGameResources m_resources;
};

// While a tutorial step restricts input, only the views in this list accept clicks; an empty list
// restricts nothing. The list is shared by the whole game.
void clearTutorAllowedViews();
void addTutorAllowedView(vrx::cView* view);
// True when the list is empty or holds the view.
vrx::Bool isTutorAllowedView(vrx::cView* view);
