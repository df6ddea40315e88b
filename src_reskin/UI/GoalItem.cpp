/*
 * Builds one goal line as a button with a done mark, a counter label and, when the config turns
 * effects on, a particle effect that has no parent view. update chooses between the counter and
 * the done mark. The done mark's visibility before the call tells a new completion from an old
 * one, so the sound and effect fire once per change to done. absoluteProcess keeps a playing
 * effect on the line, and the destructor hands the effect to the scavenger.
 */
#include "GoalItem.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameGoals.h"
#include "GameSounds.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxXml.h"

#include <algorithm>
#include <cmath>

vrx::String goalIconPicture(const vrx::String& icon)
{
    // An icon named "farm" gives "UI/Images/farm.png"; an empty name gives a fixed picture.
    return icon.empty() ? vrx::String("UI/Images/bad_goal_icon.png") : "UI/Images/" + icon + ".png";
}

cGoalItem::cGoalItem(vrx::cView* parent, sGoal& goal)
    : cUIButton(parent), m_goal(&goal), m_label(nullptr), m_done_icon(nullptr), m_effect(nullptr)
{
    m_done_icon = new vrx::cPicture(this);
    m_label = new vrx::cTextLine(this);
    const cGameConfig* config = cGameConfig::getSingletonPtr();
    if (config && config->m_use_pyro)
        m_effect = new vrx::cPyroEffect(nullptr, "");
}

cGoalItem::~cGoalItem()
{
    VRX_TRY
    if (m_effect)
    {
        m_effect->hide();
        m_effect->disable();
        vrx::cScavenger::discard(m_effect);
        m_effect = nullptr;
    }
    VRX_CATCH("cGoalItem::~cGoalItem()")
}

void cGoalItem::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUIButton::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("DoneIcon", child))
        m_done_icon->loadXML(child);
    if (xml_doc->getChild("Text", child))
        m_label->loadXML(child);
    // Both start hidden so that update decides which one shows. A goal that is already done at
    // load counts as newly done, and it sounds if the level is being played.
    m_done_icon->hide();
    m_label->hide();
    if (m_effect)
    {
        if (xml_doc->getChild("Effect", child))
            m_effect->loadXML(child);
        m_effect->hide();
    }
    update();
    // This makes absoluteProcess run every frame, which keeps the effect on the line.
    absoluteEnable();
    VRX_CATCH("void cGoalItem::loadXML(iXml *xml_doc)")
}

void cGoalItem::update()
{
    VRX_TRY
    const vrx::Bool was_done = m_done_icon->isOwnVisible();
    const vrx::Bool done = m_goal->isDone();
    if (!done)
    {
        m_done_icon->hide();
        m_label->show();
        m_label->setText(goalCounterText(*m_goal, true));
        return;
    }
    m_done_icon->show();
    m_label->hide();
    cGame* game = cGame::getSingletonPtr();
    // Outside play, or with no level, the mark changes without sound or effect.
    if (was_done || !game || game->m_game_state < PLAYING)
        return;
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playSingle(SOUND_GAME_GOAL, 0.1f, 0.0f);
    if (m_effect)
    {
        m_effect->setOffset(getPosition());
        m_effect->start(false, 0.0f, nullptr, nullptr);
        m_effect->show();
    }
    VRX_CATCH("void cGoalItem::update()")
}

vrx::Bool cGoalItem::pointInRect(const vrx::Vector2& point) const
{
    VRX_TRY
    if (cUIButton::pointInRect(point))
        return true;
    const vrx::Vector2 centre = getPosition();
    const vrx::Vector2 size = getSize();
    if (std::abs(point.y - centre.y) > size.y / 2)
        return false;
    // The extra area starts at the icon's right edge and reaches the right end of the visible
    // label or done mark; with neither visible it has no width. With centre x 100 and width 40 it
    // starts at 120, and a label at 125 that is 60 wide extends it to 185.
    const vrx::Float left = centre.x + size.x / 2;
    vrx::Float right = left;
    if (m_label && m_label->isVisible())
        right = std::max(right, m_label->getPosition().x + m_label->getWidth());
    if (m_done_icon && m_done_icon->isVisible())
        right = std::max(right, m_done_icon->getPosition().x + m_done_icon->getSize().x / 2);
    return point.x >= left && point.x <= right;
    VRX_CATCH("Bool cGoalItem::pointInRect(const Vector2& point) const")
}

void cGoalItem::absoluteProcess()
{
    VRX_TRY
    cUIButton::absoluteProcess();
    if (m_effect && m_effect->isEnabled() && m_effect->isPlaying())
        m_effect->setOffset(getPosition());
    VRX_CATCH("void cGoalItem::absoluteProcess()")
}
