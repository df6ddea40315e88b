/*
 * The base of every action: started, paused and cancelled flags, a progress display on the level
 * that fades in at the speed start() sets, a cancel button on that display, and the common part of
 * the save record. cancel and finish take the action off its owner's list of started actions;
 * destroy only stops the action and removes its display. save writes the kind, the started and
 * paused flags and the speed; read checks the last three in the same order, and load then calls
 * restore.
 */
#include "ActionItem.h"
#include "BaseActionsItem.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameController.h"
#include "SaveRecord.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "Units/Unit.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxTime.h"

#include <OgreDataStream.h>

#include <cassert>

ActionItem::ActionItem(ActionTypes type) : m_type(type)
{
}

ActionItem::~ActionItem() = default;

vrx::String ActionItem::recordName(vrx::Int type)
{
    switch (type)
    {
    case BaseActionsItemType:
        return "action sequence";
    case DestroyActionItemType:
        return "destroy action";
    case BuildActionItemType:
        return "build action";
    case UpgradeActionItemType:
        return "upgrade action";
    case GiveFeatureActionType:
        return "feature action";
    case RentActionItemType:
        return "rent action";
    case RepairActionItemType:
        return "repair action";
    case SellUnitActionType:
        return "sell action";
    case SpawnVehicleActionType:
        return "vehicle spawner";
    case SpawnPedActionType:
        return "pedestrian spawner";
    case MoveActionItemType:
        return "moving vehicle";
    case MovePedActionType:
        return "moving pedestrian";
    default:
        return "action of kind " + std::to_string(type);
    }
}

void ActionItem::start()
{
    VRX_TRY
    m_started = true;
    // Without a fade-in time the display shows at once: a speed of 0 stands for that, so the
    // record always holds a finite speed.
    const vrx::Float show_time = cGameConfig::getSingleton().m_feature_show_time;
    // A show time of 0.5 s gives a speed of 2, a full fade-in in half a second.
    m_progress_speed = show_time > 0.0f ? 1.0f / show_time : 0.0f;
    VRX_CATCH("void ActionItem::start()")
}

void ActionItem::Update()
{
    VRX_TRY
    if (m_paused || !m_progress)
        return;
    // Alpha grows by the frame time times the speed: at speed 2 with 0.016 s frames it climbs
    // 0.032 a frame. At speed 0, or once alpha has reached 1, it is held at 1; a paused action
    // keeps its alpha where it is.
    vrx::Float a = m_progress->getAlpha();
    if (a < 1.0f && m_progress_speed > 0.0f)
    {
        const vrx::iTime* time = vrx::iTime::getSingletonPtr();
        a += (time ? time->getFrameTime() : 0.0f) * m_progress_speed;
    }
    else
        a = 1.0f;
    m_progress->setAlpha(a);
    VRX_CATCH("void ActionItem::Update()")
}

void ActionItem::leaveOwner()
{
    // A child of a sequence has no owner: the sequence notices its end by its flags.
    if (m_owner)
        m_owner->removeFromStartedActions(m_id, shared_from_this());
}

// leaveOwner comes last because the owner may drop its hold on the action there; the display and
// the flags are dealt with first.
void ActionItem::cancel()
{
    VRX_TRY
    progressOff();
    hideCancelBtn();
    m_started = false;
    m_cancelled = true;
    leaveOwner();
    VRX_CATCH("void ActionItem::cancel()")
}

// Unlike cancel and finish, destroy does not tell the owner and leaves m_cancelled as it is.
void ActionItem::destroy()
{
    VRX_TRY
    m_started = false;
    progressOff();
    hideCancelBtn();
    VRX_CATCH("void ActionItem::destroy()")
}

void ActionItem::finish()
{
    VRX_TRY
    m_started = false;
    if (cGame* game = cGame::getSingletonPtr())
        game->onActionFinished();
    leaveOwner();
    VRX_CATCH("void ActionItem::finish()")
}

// The order here must match read. The kind is read by readActionRecord before read runs, which is
// why read starts at the started flag.
void ActionItem::save(Ogre::DataStream& saver, const tUnitsIDs&)
{
    VRX_TRY
    writeValue<vrx::Int>(saver, static_cast<vrx::Int>(m_type));
    writeValue<vrx::Bool>(saver, m_started);
    writeValue<vrx::Bool>(saver, m_paused);
    writeValue<vrx::Float>(saver, m_progress_speed);
    VRX_CATCH("void ActionItem::save(DataStream& saver, const tUnitsIDs& unitsIDs)")
}

vrx::Bool ActionItem::read(cRecordReader& reader, const tUnitsPtrVector&, vrx::Int)
{
    vrx::Bool started = false;
    vrx::Bool paused = false;
    vrx::Float speed = 0.0f;
    // The members are set only after all three fields have been read, so a failed read leaves the
    // action as it was.
    if (!reader.read(started, "started flag") || !reader.read(paused, "paused flag") ||
        !reader.readAtLeast(speed, 0.0f, false, "progress speed"))
        return false;
    m_started = started;
    m_paused = paused;
    m_progress_speed = speed;
    return true;
}

vrx::Bool ActionItem::load(Ogre::DataStream& loader, const tUnitsPtrVector& units)
{
    VRX_TRY
    cRecordReader reader(loader, recordName(m_type));
    // Depth 0: a record loaded here is read as a top-level action.
    if (!read(reader, units, 0))
        return false;
    restore();
    return true;
    VRX_CATCH("Bool ActionItem::load(DataStream& loader, const tUnitsPtrVector& units)")
}

void ActionItem::progressOn(cUnitPtr forUnit, vrx::Int icon)
{
    VRX_TRY
    assert(!m_progress && "an action turns its progress display on once");
    cGame* game = cGame::getSingletonPtr();
    if (!game || !forUnit)
        return;
    const vrx::Vector2 pos = forUnit->getPosition() + forUnit->getProgressOffset();
    m_progress = new cIconProgress(*game->m_unit_progress, icon);
    m_progress->setParent(game->levelUI());
    m_progress->setPosition(pos);
    // The display starts transparent, and Update fades it in.
    m_progress->setAlpha(0.0f);
    m_progress->setRoundProgress(true);
    m_progress->show();
    // An icon of -1 or less means the display shows no icon.
    if (icon > -1)
        m_progress->showIcon(true);
    VRX_CATCH("void ActionItem::progressOn(cUnitPtr forUnit, Int icon)")
}

void ActionItem::setProgressValue(vrx::Float percent)
{
    VRX_TRY
    if (m_progress)
        m_progress->setCurrent(percent);
    VRX_CATCH("void ActionItem::setProgressValue(Float percent)")
}

void ActionItem::progressOff()
{
    VRX_TRY
    if (!m_progress)
        return;
    m_progress->hide();
    m_progress->disable();
    m_progress->setParent(nullptr);
    // The pointer is cleared after the hand-over, so a second call does nothing.
    vrx::cScavenger::discard(m_progress);
    m_progress = nullptr;
    VRX_CATCH("void ActionItem::progressOff()")
}

void ActionItem::showProgress(vrx::Bool show)
{
    if (!m_progress)
        return;
    if (show)
        m_progress->show();
    else
    {
        // A renter's bar is hidden again on every frame it is not hovered, and hiding walks the
        // bar's views: a bar already hidden only has its fade-in started over.
        if (m_progress->isOwnVisible())
            m_progress->hide();
        m_progress->setAlpha(0.0f);
    }
}

void ActionItem::showCancelBtn()
{
    if (!m_progress || !m_progress->cancelButton())
        return;
    cUIButton* button = m_progress->cancelButton();
    button->setOnClick(&ActionItem::s_onCancelClick);
    // The button holds a raw pointer to the action, and s_onCancelClick turns it back into a
    // shared hold.
    button->m_user_data = this;
    button->show();
}

void ActionItem::hideCancelBtn()
{
    if (m_progress)
        m_progress->showCancelBtn(false);
}

void ActionItem::updateProgressText(const vrx::UTFString& txt)
{
    if (m_progress)
        m_progress->updateText(txt);
}

void ActionItem::s_onCancelClick(vrx::cView* btn)
{
    VRX_TRY
    assert(btn && btn->m_user_data && "a cancel button carries its action");
    ActionItem* action = static_cast<ActionItem*>(btn->m_user_data);
    // The action may leave the registry and be freed inside its cancel: hold it until the end.
    const ActionItemPtr keep = action->shared_from_this();
    keep->cancel();
    VRX_CATCH("void ActionItem::s_onCancelClick(cView* btn)")
}
