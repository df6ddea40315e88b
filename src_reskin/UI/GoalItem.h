// One line of the goals panel: the goal's icon with its progress ("1.0k/2k") or, once the goal is
// done, a done mark; becoming done while the level is played sounds and sparkles once.
#pragma once

#include "UIButton.h"

namespace vrx
{
    class cPicture;
    class cPyroEffect;
    class cTextLine;
}
struct sGoal;

class cGoalItem : public cUIButton
{
public:
    // The goal lives in the level's goal list, which keeps its size while the panel exists.
    cGoalItem(vrx::cView* parent, sGoal& goal);
    ~cGoalItem() override;

    void loadXML(vrx::iXml* xml_doc) override;
    // The effect follows the line.
    void absoluteProcess() override;
    // The whole line takes the pointer: the icon and, beside it, the figure or the done mark.
    vrx::Bool pointInRect(const vrx::Vector2& point) const override;
    // Shows the progress or the done mark; signals the change to done once.
    void update();

    const sGoal& goal() const { return *m_goal; }
    vrx::cTextLine* label() const { return m_label; }
    vrx::cPicture* doneIcon() const { return m_done_icon; }
    vrx::cPyroEffect* effect() const { return m_effect; }

private:
    sGoal* m_goal;
    vrx::cTextLine* m_label;
    vrx::cPicture* m_done_icon;
    vrx::cPyroEffect* m_effect;
};

// The picture of a goal's line: "UI/Images/" + icon + ".png", or the stand-in for a goal without one.
vrx::String goalIconPicture(const vrx::String& icon);
