/*
 * Runs the pop-up of a new award as three position tweens queued on its own action controller: out
 * by the move offset, a rest in place, and back. The end of the slide out plays the fanfare. The
 * end of the slide back reaches the manager singleton, whose onInfoPanelFinished stops the panel.
 * Stopping sets the shown award back to -1, and the manager's showAward waits for that before it
 * starts the next award.
 */
#include "Awards/AwardInfoPanel.h"
#include "Awards/AwardItem.h"
#include "Awards/AwardManager.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "UI/LayoutFile.h"
#include "ui/utils/uiScavenger.h"
#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxParsers.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

const vrx::String cAwardInfoPanel::LAYOUT_FILE = "Awards/InfoPanel.xml";

cAwardInfoPanel::cAwardInfoPanel(cAwardManager* parent) : cUIButton(nullptr), m_manager(parent)
{
    VRX_TRY
    m_item = new cAwardItem(this);
    // The controller has no parent; the destructor hands it to the scavenger.
    m_actions = new cActionsController(nullptr);
    vrx::XmlResourcePtr file;
    // Without the layout file, the times, the offset and both start positions stay 0.
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    // m_from is still zero here; the real start is picked at each show.
    setPosition(m_from);
    hide();
    VRX_CATCH("cAwardInfoPanel::cAwardInfoPanel(cAwardManager* parent)")
}

cAwardInfoPanel::~cAwardInfoPanel()
{
    // A controller already in the garbage is not discarded a second time.
    VRX_TRY
    if (m_actions && !vrx::cScavenger::isInGarbage(m_actions))
        vrx::cScavenger::discard(m_actions);
    m_actions = nullptr;
    VRX_CATCH("cAwardInfoPanel::~cAwardInfoPanel()")
}

void cAwardInfoPanel::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cUIButton::loadXML(xml_doc);
    // The row lies where the file puts it from the panel.
    if (loadLayoutChild(xml_doc, "AwardItem", m_item))
        m_item->setPosition(getPosition() + m_item->getPosition());
    vrx::parseValue(m_wnd_src_pos, xml_doc->getAttribute("wnd_src_pos"));
    vrx::parseValue(m_fscr_src_pos, xml_doc->getAttribute("fscr_src_pos"));
    vrx::parseValue(m_move_offset, xml_doc->getAttribute("move_offset"));
    vrx::parseValue(m_move_time, xml_doc->getAttribute("move_time"));
    vrx::parseValue(m_wait_time, xml_doc->getAttribute("wait_time"));
    VRX_CATCH("void cAwardInfoPanel::loadXML(iXml* xml_doc)")
}

void cAwardInfoPanel::showAward(vrx::Int index)
{
    VRX_TRY
    m_actions->clear();
    // The window mode is read at each show: a switch in between takes effect at the next one.
    const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
    m_from = engine && engine->isFullScreen() ? m_fscr_src_pos : m_wnd_src_pos;
    setPosition(m_from);
    // The offset moves along x only: a start at (1024, 100) with an offset of -300 goes out to
    // (724, 100).
    m_to = vrx::Vector2(m_from.x + m_move_offset, m_from.y);
    // The middle move goes from the end point to itself, so it only holds the panel there for the
    // wait time; only the first and last moves have callbacks.
    const struct
    {
        vrx::Vector2 from, to;
        vrx::Float time;
        vrx::fOnFinish done;
    } moves[] = {{m_from, m_to, m_move_time, &cAwardInfoPanel::onMoveDownFinished_s},
                 {m_to, m_to, m_wait_time, nullptr},
                 {m_to, m_from, m_move_time, &cAwardInfoPanel::onEffectFinished_s}};
    for (const auto& move : moves)
    {
        cAction* action = new cAction();
        action->addParam(new cTweenPositionsParam(this, move.from, move.to, move.time, 0.0f, action));
        if (move.done)
            action->setCallback(move.done, this);
        m_actions->addAction(action);
    }
    m_actions->start();
    // The handler is set again at each show, because a click clears it.
    setOnClick(&cAwardInfoPanel::onClick);
    // While this is not -1, the manager starts no other award.
    m_award = index;
    if (m_manager)
    {
        const sAwardInfo& award = m_manager->getAward(static_cast<eAwards>(index));
        m_item->setTitle(award.name);
        m_item->setDescr(award.text);
        m_item->setIcon(award.icon);
    }
    // The pop-up only ever shows an award just earned.
    m_item->setCompleted(true);
    show();
    VRX_CATCH("void cAwardInfoPanel::showAward(Int index)")
}

void cAwardInfoPanel::stop()
{
    VRX_TRY
    hide();
    // -1 is the idle mark that the manager's hasNewAwards and showAward read.
    m_award = -1;
    VRX_CATCH("void cAwardInfoPanel::stop()")
}

void cAwardInfoPanel::clearActions()
{
    VRX_TRY
    if (m_actions)
        m_actions->clear();
    VRX_CATCH("void cAwardInfoPanel::clearActions()")
}

void cAwardInfoPanel::onClick(vrx::cView* view)
{
    VRX_TRY
    cAwardInfoPanel* panel = dynamic_cast<cAwardInfoPanel*>(view);
    if (!panel)
        return;
    // One click per show; it neither shortens nor ends the show.
    panel->setOnClick(nullptr);
    panel->showRoom();
    VRX_CATCH("void cAwardInfoPanel::onClick(cView* view)")
}

void cAwardInfoPanel::onMoveDownFinished_s(void*)
{
    VRX_TRY
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playImmediately(SOUND_FANFARE_AWARD);
    VRX_CATCH("void cAwardInfoPanel::onMoveDownFinished_s(void* data)")
}

void cAwardInfoPanel::onEffectFinished_s(void*)
{
    // The end of the show goes through the manager singleton rather than through m_manager.
    VRX_TRY
    if (cAwardManager* manager = cAwardManager::getSingletonPtr())
        manager->onInfoPanelFinished();
    VRX_CATCH("void cAwardInfoPanel::onEffectFinished_s(void* data)")
}
