// The player's commands on a level that are not the level controller's (buying a unit the level
// offers, buying builders, collecting rent), and a level's recorded win as kept with the tests
// ("tests/solutions/n<number>.solution") with the player that plays it on the game clock.
//
// A solution is one command a line; "#" starts a comment. Cells are "x y" on the level's grid, and
// a unit is named by any cell under it. Two standing orders hold for the whole play once given:
//   repair             repairs whatever of the player's breaks, as soon as the stock pays for it
//   rent               collects every rent as soon as it waits on its unit
// Every other command is a step; the steps run in order, each in the first frame in which a player
// could give it (the interface offers it and the stock covers its price: "when affordable"):
//   build Type x y     drops a building of Type on the cell (the build menu must offer it)
//   buy x y            buys the unit on the cell from its owner
//   sell x y           sells the unit on the cell (sellfast: the quick sale)
//   demolish x y       pulls the unit on the cell down
//   upgrade x y        upgrades the unit on the cell
//   power x y          gives the unit on the cell its next power feature (eco: its eco feature)
//   builders           buys one lot of builders
//   wait s             lets s seconds of play pass
// Two steps are the tutorial's, for a player who meets the level with it on: they change nothing in
// the level, so the windowless player takes them at once; the window test of level 1 clicks them:
//   goal n             opens goal n's description and closes it with its OK
//   menu               opens the build menu
// After the last step the play goes on until every goal is done.
#pragma once

#include "Game.h"
#include "Units/UnitsConfig.h"

#include <functional>

#include <string>
#include <vector>

namespace vrx::test
{
    struct sSolutionStep
    {
        std::string verb;
        std::string type;
        Vector2 cell = Vector2::ZERO;
        Float seconds = 0.0f;
        // The goal's index of a "goal" step.
        Int number = 0;
        Int line = 0;
    };

    struct sSolution
    {
        Bool repair = false;
        Bool rent = false;
        std::vector<sSolutionStep> steps;
        // The first line that could not be read, as "line n: why"; empty when all could.
        std::string error;
    };

    sSolution parseSolution(const std::string& text);
    // The text of "tests/solutions/n<level>.solution" in the sources; empty when there is none.
    std::string readShippedSolution(Int level);

    // What a played solution came to.
    struct sSolutionRun
    {
        Bool won = false;
        Float time = 0.0f;
        // Why the play did not end in the results: the step it waited on.
        std::string stuck;
    };

    // The player buys a unit the level offers, as the tool panel's buy button does.
    Bool buyUnit(const cUnitPtr& unit);
    // One lot of builders at the first price of the workers table, as the workers panel's button buys
    // them; false when the table is empty or the money does not cover it.
    Bool buyBuilders(cGame& game);
    // Collects every rent that waits on its unit's icon, as a click on each; the count collected.
    Int collectRent(cGame& game);

    class cSolutionPlayer
    {
    public:
        // frame runs one frame of the given length.
        cSolutionPlayer(cGame& game, const std::function<void(Float)>& frame) : m_game(game), m_frame(frame) {}

        // Plays the solution on the level from its start, with frames of dt, for at most `most`
        // seconds of level time.
        sSolutionRun play(const sSolution& solution, Float most, Float dt);

        // The unit (not a cell) that stands on the cell; empty when none.
        cUnitPtr unitOn(const Vector2& cell) const;

    private:
        // Carries the step out when a player could now; true when it was.
        Bool tryStep(const sSolutionStep& step);
        void repairWhatBroke();

        cGame& m_game;
        std::function<void(Float)> m_frame;
    };
}
