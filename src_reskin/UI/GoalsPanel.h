// The goals panel of the level interface: one line per goal of the level, each with the goal's icon
// and its progress or a done mark. Pointing at a line shows the goal's tip; clicking it pauses the
// level and opens the goal's description.
#pragma once

#include "UIButton.h"

#include <vector>

class cGoalBrief;
class cGoalItem;

class cGoalsPanel : public cUIButton
{
public:
    static const vrx::String FILE_NAME;

    explicit cGoalsPanel(vrx::cView* parent);
    ~cGoalsPanel() override;

    // The root of "UI/GoalsPanel.xml": the panel, then one line per goal of the running level.
    void loadXML(vrx::iXml* xml_doc) override;
    // Every line shows the goal's progress again.
    void update();
    // None past the last line.
    cGoalItem* getGoalItem(size_t index) const;
    // Pauses the level and opens the line's goal.
    void showGoalBrief(cGoalItem* item);
    // Closes the description; the level stays paused for whatever paused it.
    void hideBrief();
    static void onHideGoalBrief();
    static void onGoalHover_s(vrx::cView* item);
    static void onGoalUnhover_s(vrx::cView* item);
    static void onGoalClick_s(vrx::cView* item);

    cGoalBrief* brief() const { return m_brief; }
    const std::vector<cGoalItem*>& goalItems() const { return m_goal_items; }

private:
    // Takes the board the file draws for that many lines, keeping the panel's top edge.
    void fitBoard(vrx::iXml* xml_doc, size_t lines);

    cGoalBrief* m_brief;
    std::vector<cGoalItem*> m_goal_items;
    vrx::Vector2 m_first_goal_pos = vrx::Vector2::ZERO;
    vrx::Vector2 m_next_goal_offset = vrx::Vector2::ZERO;
};
