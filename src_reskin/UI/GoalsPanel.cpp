/*
 * Lays out the goals panel of the running level: one goal line per goal, each loaded from the same
 * GoalItem node and placed by a start point and a step. A board picture and size are then chosen
 * by the number of lines. Hovering a line shows the goal's text as a tooltip. Clicking a line
 * pauses the level and opens the description, whose OK unpauses it through onHideGoalBrief. update
 * refreshes every line, and the panel owns the description, which has no parent view.
 */
#include "GoalsPanel.h"
#include "Game.h"
#include "GoalBrief.h"
#include "GoalItem.h"
#include "Tips/TooltipManager.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <string>

const vrx::String cGoalsPanel::FILE_NAME = "UI/GoalsPanel.xml";

cGoalsPanel::cGoalsPanel(vrx::cView* parent) : cUIButton(parent), m_brief(nullptr) { m_brief = new cGoalBrief(this); }

cGoalsPanel::~cGoalsPanel()
{
    VRX_TRY
    m_goal_items.clear();
    // The description has no parent: it goes with the panel.
    delete m_brief;
    VRX_CATCH("cGoalsPanel::~cGoalsPanel()")
}

void cGoalsPanel::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUIButton::loadXML(xml_doc);
    // Both are offsets: the first line sits at the panel's position plus first_goal_pos, and each
    // next line one step further.
    vrx::parseValue(m_first_goal_pos, xml_doc->getAttribute("first_goal_pos"));
    vrx::parseValue(m_next_goal_offset, xml_doc->getAttribute("next_goal_offset"));
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("GoalBrief", child))
        m_brief->loadXML(child);
    // Hidden until a goal line is clicked.
    m_brief->hide();
    vrx::iXml* item_xml = nullptr;
    if (!xml_doc->getChild("GoalItem", item_xml))
        vrx::logError("\"" + FILE_NAME + "\": no \"GoalItem\"; the goal lines keep their defaults");
    cGame* game = cGame::getSingletonPtr();
    // Without a running level, no lines are made and the board is not fitted.
    if (!game)
        return;
    vrx::Vector2 place = getPosition() + m_first_goal_pos;
    for (sGoal& goal : game->m_goals.m_goals)
    {
        cGoalItem* item = new cGoalItem(this, goal);
        if (item_xml)
            item->loadXML(item_xml);
        item->setPosition(place);
        item->setPicture(goalIconPicture(goal.m_icon));
        item->setOnHover(&cGoalsPanel::onGoalHover_s);
        item->setOnUnhover(&cGoalsPanel::onGoalUnhover_s);
        item->setOnClick(&cGoalsPanel::onGoalClick_s);
        m_goal_items.push_back(item);
        // With the panel at (500, 100), a start of (-80, 40) and a step of (0, 50), the lines land
        // at (420, 140), (420, 190) and so on.
        place += m_next_goal_offset;
    }
    fitBoard(xml_doc, m_goal_items.size());
    VRX_CATCH("void cGoalsPanel::loadXML(iXml *xml_doc)")
}

void cGoalsPanel::fitBoard(vrx::iXml* xml_doc, size_t lines)
{
    VRX_TRY
    vrx::iXml* boards = nullptr;
    // Nothing changes with no lines, no LineBoards node, or fewer boards than lines.
    if (lines == 0 || !xml_doc->getChild("LineBoards", boards) || !boards || lines > boards->getChildrenCount())
        return;
    vrx::iXml* board = nullptr;
    // The board for n lines is the n-th child: three goals pick the third.
    if (!boards->getChildAt(static_cast<vrx::UInt>(lines - 1), board, nullptr) || !board)
        return;
    vrx::String picture;
    vrx::Vector2 size = vrx::Vector2::ZERO;
    vrx::parseValue(picture, vrx::UTFString(board->getAttribute("Picture")));
    vrx::parseValue(size, board->getAttribute("Size"));
    if (picture.empty() || size.x <= 0 || size.y <= 0)
    {
        vrx::logError("\"" + FILE_NAME + "\": the board for " + std::to_string(lines) +
                      " goal lines needs a picture and a size; the panel keeps its own");
        return;
    }
    // As a position read from the file, the new one leaves the lines and the title where they are.
    const vrx::Float top = m_position.y - getSize().y / 2;
    setPicture(picture);
    setSize(size);
    m_position.y = top + size.y / 2;
    m_changed = true;
    VRX_CATCH("void cGoalsPanel::fitBoard(iXml *xml_doc, size_t lines)")
}

void cGoalsPanel::update()
{
    VRX_TRY
    for (cGoalItem* item : m_goal_items)
        item->update();
    VRX_CATCH("void cGoalsPanel::update()")
}

cGoalItem* cGoalsPanel::getGoalItem(size_t index) const
{
    // An index past the end gives null instead of failing.
    return index < m_goal_items.size() ? m_goal_items[index] : nullptr;
}

void cGoalsPanel::showGoalBrief(cGoalItem* item)
{
    VRX_TRY
    if (!item)
        return;
    cGame* game = cGame::getSingletonPtr();
    if (game)
    {
        // The first tip of the game points at the goals and ends when the player opens one.
        iLevelTutorial& tutorial = game->tutorial();
        if (tutorial.currentTip() == 0)
            tutorial.stopCurrentTip();
        // The level is paused before the description opens, so it stands still underneath; without
        // a level the description opens unpaused.
        game->setPause(true);
    }
    m_brief->open(item->goal());
    VRX_CATCH("void cGoalsPanel::showGoalBrief(cGoalItem *item)")
}

void cGoalsPanel::hideBrief()
{
    VRX_TRY
    if (m_brief->isOwnVisible())
        m_brief->close();
    VRX_CATCH("void cGoalsPanel::hideBrief()")
}

void cGoalsPanel::onHideGoalBrief()
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->setPause(false);
    VRX_CATCH("void cGoalsPanel::onHideGoalBrief()")
}

void cGoalsPanel::onGoalHover_s(vrx::cView* item)
{
    VRX_TRY
    cGoalItem* line = dynamic_cast<cGoalItem*>(item);
    if (line && tooltipManager())
        tooltipManager()->showGoalTip(line->goal().m_text, line);
    VRX_CATCH("void cGoalsPanel::onGoalHover_s(cView *item)")
}

void cGoalsPanel::onGoalUnhover_s(vrx::cView*)
{
    VRX_TRY
    if (tooltipManager())
        tooltipManager()->hideAllTooltips();
    VRX_CATCH("void cGoalsPanel::onGoalUnhover_s(cView *item)")
}

void cGoalsPanel::onGoalClick_s(vrx::cView* item)
{
    VRX_TRY
    cGoalItem* line = dynamic_cast<cGoalItem*>(item);
    // The panel is found as the line's parent, since each line is made with the panel as its
    // parent.
    cGoalsPanel* panel = line ? dynamic_cast<cGoalsPanel*>(line->getParent()) : nullptr;
    if (panel)
        panel->showGoalBrief(line);
    VRX_CATCH("void cGoalsPanel::onGoalClick_s(cView *item)")
}
