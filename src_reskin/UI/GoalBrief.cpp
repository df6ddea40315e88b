/*
 * Fills a goal's description panel from the goal and shows it over the level as the current
 * screen; the goals panel pauses the level before opening it. Its progress bar runs from 0 to 1
 * and is fed by goalShare. OK hides the panel, gives the current screen back to the level when the
 * panel still holds it, and has the goals panel unpause the level.
 */
#include "GoalBrief.h"
#include "AppDelegate.h"
#include "Game.h"
#include "GameGoals.h"
#include "GoalsPanel.h"
#include "UIButton.h"
#include "UnitProgress.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <string>

vrx::Float goalShare(const sGoal& goal)
{
    // A zero target would divide by zero, so such a goal gets 1 or 0 instead of a ratio.
    if (goal.m_number == 0)
    {
        // The goal's own test, on the value it holds now.
        const vrx::Bool done = goal.m_type == GOAL_NO_FREE_PLOT ? goal.m_current == 0 : goal.m_current >= 0;
        return done ? 1.0f : 0.0f;
    }
    // For example, 1000 of 2000 gives 0.5, half the bar.
    return static_cast<vrx::Float>(goal.m_current) / static_cast<vrx::Float>(goal.m_number);
}

cGoalBrief::cGoalBrief(vrx::cView*)
    : vrx::cControl(nullptr), m_title_text(nullptr), m_descr_text(nullptr), m_icon_pic(nullptr), m_ok_btn(nullptr),
      m_progress(nullptr)
{
    // The children are parented to this panel, so they show and hide with it.
    m_title_text = new vrx::cTextLine(this);
    m_descr_text = new vrx::cMultilineText(this);
    m_icon_pic = new vrx::cPicture(this);
    m_ok_btn = new cUIButton(this);
    m_progress = new cIconProgress(this);
}

cGoalBrief::~cGoalBrief()
{
    // The delegate must not pause a description that is gone.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
}

void cGoalBrief::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    // Each part keeps its defaults when its node is missing from the layout.
    if (xml_doc->getChild("Title", child))
        m_title_text->loadXML(child);
    if (xml_doc->getChild("Descr", child))
        m_descr_text->loadXML(child);
    if (xml_doc->getChild("Icon", child))
        m_icon_pic->loadXML(child);
    if (xml_doc->getChild("Progress", child))
        m_progress->loadXML(child);
    if (xml_doc->getChild("OkBtn", child))
        m_ok_btn->loadXML(child);
    // Set after the layout, so a file value cannot change the scale: a share of 1 fills the bar
    // whatever the file says.
    m_progress->setMaxValue(1.0f);
    VRX_CATCH("void cGoalBrief::loadXML(iXml *xml_doc)")
}

void cGoalBrief::open(const sGoal& goal)
{
    VRX_TRY
    m_title_text->setText(goal.m_title);
    m_descr_text->setText(goal.m_descr, false);
    m_icon_pic->setPicture("UI/Images/" + goal.m_icon + ".png");
    m_progress->showIcon(false);
    m_progress->showCancelBtn(false);
    m_progress->showText(true);
    m_progress->setCurrent(goalShare(goal));
    m_progress->updateText(goalCounterText(goal, false));
    // The handler is set on each opening and cleared again by close.
    m_ok_btn->setOnClick(&cGoalBrief::onOk);
    show();
    // The exit question pauses the description instead of the level under it.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(this);
    VRX_CATCH("void cGoalBrief::open(const sGoal &goal)")
}

void cGoalBrief::close()
{
    VRX_TRY
    hide();
    m_ok_btn->setOnClick(nullptr);
    // The level takes the screen back, unless something opened over the description has it.
    vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr();
    if (delegate && delegate->getCurrentScreen() == this)
        delegate->setCurrentScreen(cGame::getSingletonPtr());
    VRX_CATCH("void cGoalBrief::close()")
}

void cGoalBrief::onOk(vrx::cView* btn)
{
    VRX_TRY
    cGoalBrief* brief = btn ? dynamic_cast<cGoalBrief*>(btn->getParent()) : nullptr;
    if (brief)
        brief->close();
    // Runs even when no panel was found, so the level is unpaused either way.
    cGoalsPanel::onHideGoalBrief();
    VRX_CATCH("void cGoalBrief::onOk(cView *btn)")
}
