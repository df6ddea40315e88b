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
//
// A player who meets the level with the tutorial on (the level's own interface and the tutorial's
// manager built) answers each tip as it comes (its OK, a click on what its arrow points at, the
// carried building dropped on the glowing lot of its ghost) and gives every command by its clicks:
// the build menu's button, tab and card and the lot, the building and its tool panel's button, the
// workers' button. While a tip holds the clicks, only what it lets through takes them, so a step
// waits until the tip is answered.
//
// At a player's pace the tutorial player also takes the time a person takes, with the game clock
// running: kDecideSeconds to look over the street for each step before giving it, kPointSeconds to
// move the pointer to what it clicks and click it (each rent collected and each repair is such a
// click too), and to read a tip's card or a goal's description
// kReadSeconds and a second for every kWordsPerSecond of its words. What the level makes the
// player wait for (builds, rents, money) overlaps with that time as it would for a person.
#pragma once

#include "Game.h"
#include "Units/UnitsConfig.h"

#include <functional>
#include <utility>

#include <string>
#include <vector>

class cGoalBrief;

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
        // With the tutorial on: the tips shown in order, and those the player could not answer.
        std::vector<Int> tips;
        std::vector<Int> unanswered;
        // The tips whose card, once faded in, covers part of what the tip points at, each as
        // "tip n: card ... target ...".
        std::vector<std::string> covering;
    };

    // The player buys a unit the level offers, as the tool panel's buy button does.
    Bool buyUnit(const cUnitPtr& unit);
    // One lot of builders at the first price of the workers table, as the workers panel's button buys
    // them; false when the table is empty or the money does not cover it.
    Bool buyBuilders(cGame& game);
    // Collects every rent that waits on its unit's icon, as a click on each; the count collected.
    Int collectRent(cGame& game);

    // What a command on a unit changes, to tell whether a click gave it.
    struct sUnitLook
    {
        Bool present = false;
        Bool player = false;
        Bool locked = false;
        Int eco = 0;
        Int power = 0;
        Bool damaged = false;
    };

    class cSolutionPlayer
    {
    public:
        // frame runs one frame of the given length.
        cSolutionPlayer(cGame& game, const std::function<void(Float)>& frame) : m_game(game), m_frame(frame) {}

        // Plays as a player who follows the tutorial (above).
        void followTutorial() { m_tutorial = true; }
        // Follows the tutorial at a player's pace (above).
        void atPlayersPace()
        {
            m_tutorial = true;
            m_pace = true;
        }

        static constexpr Float kDecideSeconds = 3.0f;
        static constexpr Float kPointSeconds = 1.2f;
        static constexpr Float kReadSeconds = 1.5f;
        static constexpr Float kWordsPerSecond = 3.0f;
        // The seconds a player takes to read the text.
        static Float readingSeconds(const std::string& text);

        // Plays the solution on the level from its start, with frames of dt, for at most `most`
        // seconds of level time.
        sSolutionRun play(const sSolution& solution, Float most, Float dt);

        // The unit (not a cell) that stands on the cell; empty when none.
        cUnitPtr unitOn(const Vector2& cell) const;

    private:
        // Carries the step out when a player could now; true when it was.
        Bool tryStep(const sSolutionStep& step);
        void repairWhatBroke();

        // The tutorial player's part: true while the tip on screen is being answered, so that the
        // steps wait for it.
        Bool answerTip();
        // Notes the tip on screen when its card lies over what it points at.
        void checkCover(Int tip);
        // A step given by its clicks; true when it was carried out.
        Bool clickStep(const sSolutionStep& step);
        // Notes the unit of a step on a unit, and how it looks, as the step begins.
        void noteStart(const sSolutionStep& step);
        // The command of a tool panel's button ("eco", "buy", ...); empty for any other control.
        std::string toolVerb(const vrx::cControl* button) const;
        Bool buildByClicks(const std::string& type, const Vector2& cell);
        Bool unitCommandByClicks(const std::string& verb, const cUnitPtr& unit);
        // A left click at a point of the window through the interface's input, then frames of play.
        void click(const Vector2& at);
        void settle(Float seconds);
        // The seconds a goal's description is looked at before its OK.
        Float briefSeconds(const cGoalBrief& brief) const;
        // Collects the rents that wait, at the pace the player plays at.
        void collectRents();

        cGame& m_game;
        std::function<void(Float)> m_frame;
        Bool m_tutorial = false;
        Bool m_pace = false;
        // The steps the player has looked over the street for, at a player's pace.
        size_t m_decided = 0;
        Float m_dt = 0.1f;
        // The tip on screen and the frames it has been there.
        Int m_tip = -1;
        Int m_tip_frames = 0;
        // The frames the tip on screen is read for before it is answered.
        Int m_read_frames = 0;
        std::vector<Int> m_tips_seen;
        std::vector<Int> m_unanswered;
        std::vector<std::string> m_covering;
        // The commands that tips had the player give on the tool panel, each with its unit, until
        // the step that asks for the same counts it as given.
        std::vector<std::pair<cUnitPtr, std::string>> m_given_by_tips;
        // The unit step under way, its unit and how that looked when it began.
        const sSolutionStep* m_started = nullptr;
        cUnitPtr m_started_unit;
        sUnitLook m_started_look;
    };
}
