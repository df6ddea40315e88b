/*
 * Runs the tutorial's tips. The constructor reads each tip's settings from the tutorial file and
 * its done state from the profile. checkAndShow lets a requested tip through once its level, the
 * dragging rule, its earlier tips and its countdown allow it; setDone, stopCurrentTip, onHideTip
 * and cancelActiveTip end it. A request starts the countdown that process runs down, and only one
 * tip, held in m_current_tip, is on screen at a time. Done states reach the profile only through
 * setDone.
 */
#include "TutorialManager.h"
#include "AppDelegate.h"
#include "BriefTip.h"
#include "Game.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"
#include "vrxXmlResource.h"

#include <OgreException.h>

#include <algorithm>
#include <cassert>
#include <string>

const vrx::String cTutorialManager::TUTORIAL_FILE = "Tutorial/Tutorial.xml";

namespace
{
    // Tip 18's key is "tut_18"; a value of 1 there means done.
    vrx::String profileKey(eTips tip) { return "tut_" + std::to_string(tip); }

    // The level being played; none on the map.
    cGame* level() { return cGame::getSingletonPtr(); }

    // The tips that may appear while a building is being dragged.
    vrx::Bool showsWhileDragging(eTips tip) { return tip == 3 || tip == 5 || tip == 9 || tip == 25; }
}

void cTutorialManager::sTipData::loadXML(vrx::iXml* entry)
{
    VRX_TRY
    vrx::iXml* text = nullptr;
    if (entry->getChild("Text", text) && text)
        m_text = text->getValue();
    vrx::parseValue(m_center, entry->getAttribute("Center"));
    vrx::parseValue(m_arrow, entry->getAttribute("Arrow"));
    vrx::parseValue(m_dir, entry->getAttribute("Dir"));
    vrx::parseValue(m_offset, entry->getAttribute("Offset"));
    vrx::parseValue(m_level, entry->getAttribute("Level"));
    // A zero direction is left as it is; any other direction becomes length 1.
    if (m_dir.length() != 0.0f)
        m_dir.normalise();
    vrx::parseValue(m_text_mult, entry->getAttribute("TextMult"));
    vrx::parseValue(m_text_interlinear, entry->getAttribute("TextInterlinear"));
    vrx::parseValue(m_timer, entry->getAttribute("Timer"));
    // Each entry names at most one earlier tip; a number of 31 or more is logged and dropped, and
    // a negative one means none.
    vrx::Int previous = -1;
    vrx::parseValue(previous, entry->getAttribute("Previous"));
    if (previous >= TIPS_COUNT)
        vrx::logError("\"" + cTutorialManager::TUTORIAL_FILE + "\": tip " + std::to_string(m_index) +
                      " waits for tip " + std::to_string(previous) + ", which does not exist; it waits for none");
    else if (previous >= 0)
        m_previous.push_back(previous);
    // A fresh tip waits its full timer once it is asked for.
    m_countdown = m_timer;
    VRX_CATCH("void cTutorialManager::sTipData::loadXML(iXml* entry)")
}

cTutorialManager::cTutorialManager() : vrx::cView(nullptr)
{
    VRX_TRY
    m_tip_states.fill(TIP_OPEN);
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    vrx::XmlResourcePtr file;
    if (!resources || !resources->resourceExists(TUTORIAL_FILE, "GameData"))
        vrx::logError("\"" + TUTORIAL_FILE + "\": the tutorial file is missing; the tutorial is off");
    else if (!(file = resources->getXml(TUTORIAL_FILE)) || !file->isParsed())
        vrx::logError("\"" + TUTORIAL_FILE + "\": the tutorial file does not parse; the tutorial is off");
    // This is checked again so that both failure branches above reach the same exit.
    if (!file || !file->isParsed())
    {
        m_tutorial_on = false;
        return;
    }
    loadXML(file->getXml());
    vrx::Bool all_done = true;
    for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
    {
        m_tip_states[tip] = getProfileData(tip) ? TIP_DONE : TIP_OPEN;
        all_done = all_done && m_tip_states[tip] == TIP_DONE;
    }
    // With every tip done no window is made, so m_brief_tip stays null. checkAndShow refuses
    // everything while the tutorial is off, so runBriefTip never reaches the null window.
    if (all_done)
    {
        m_tutorial_on = false;
        return;
    }
    m_brief_tip = new cBriefTip(this);
    if (!m_brief_tip->load())
    {
        vrx::logError("The tutorial is off without its tip window");
        m_tutorial_on = false;
    }
    VRX_CATCH("cTutorialManager::cTutorialManager()")
}

cTutorialManager::~cTutorialManager()
{
    // The tip window goes with the manager: the delegate must not keep it as its screen.
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        if (m_brief_tip)
            delegate->forgetScreen(m_brief_tip);
}

void cTutorialManager::loadXML(vrx::iXml* root)
{
    VRX_TRY
    vrx::cView::loadXML(root);
    vrx::iXml* tips = nullptr;
    if (!root->getChild("Tips", tips) || !tips)
        return;
    const vrx::UInt count = tips->getChildrenCount();
    // Entries match tips by their order in "Tips", not by any number inside them. Entries past the
    // 31st are ignored, and an unreadable one leaves its tip's defaults.
    for (vrx::UInt i = 0; i < count && i < static_cast<vrx::UInt>(TIPS_COUNT); ++i)
    {
        vrx::iXml* entry = nullptr;
        if (!tips->getChildAt(i, entry, nullptr) || !entry)
            continue;
        m_tips[i].m_index = static_cast<vrx::Int>(i);
        m_tips[i].loadXML(entry);
    }
    VRX_CATCH("void cTutorialManager::loadXML(iXml* root)")
}

void cTutorialManager::process()
{
    VRX_TRY
    vrx::iTime* time = vrx::iTime::getSingletonPtr();
    const vrx::Float dt = time ? time->getFrameTime() : 0.0f;
    // The delay runs even while a tip is up.
    if (m_delay > 0.0f)
        m_delay -= dt;
    // Countdowns freeze while a tip is on screen.
    if (m_current_tip)
        return;
    for (sTipData& data : m_tips)
        if (data.m_request)
            data.m_countdown = std::max(0.0f, data.m_countdown - dt);
    VRX_CATCH("void cTutorialManager::process()")
}

vrx::Bool cTutorialManager::checkAndShow(eTips tip, vrx::Int type, vrx::Bool pause, vrx::cControl* control)
{
    VRX_TRY
    if (!m_tutorial_on || m_delay > 0.0f || isDone(tip) || m_current_tip)
        return false;
    sTipData& data = m_tips[tip];
    cGame* game = level();
    // On the map, with no level, the level rule is skipped.
    if (data.m_level != -1 && game && game->m_level_num != data.m_level)
        return false;
    if (game && game->isDragging() && !showsWhileDragging(tip))
        return false;
    for (eTips previous : data.m_previous)
        if (!isDone(previous))
            return false;
    // The request is set before the countdown test, so the first call only starts the wait.
    // Example: with a timer of 3, a call returns false, process runs the countdown to 0 over 3
    // seconds, and the next call after that shows the tip.
    data.m_request = true;
    if (data.m_countdown > 0.0f)
        return false;
    // This is reached only once the tip would show, so a bad type is raised only then.
    if (type < TIP_TYPE_TIMED || type > TIP_TYPE_ACTION)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "cTutorialManager::checkAndShow(): unknown type of tip",
                    "cTutorialManager::checkAndShow");
    runBriefTip(tip, type, control);
    if (game)
        game->forceGiveRent();
    if (pause)
    {
        // The flag is recorded so that endTipPause lifts only a pause the tutorial made.
        m_paused_by_tip = true;
        if (game)
            game->setPause(true);
    }
    return true;
    VRX_CATCH("Bool cTutorialManager::checkAndShow(eTips tip, eTipType type, Bool pause, cControl* control)")
}

void cTutorialManager::runBriefTip(eTips tip, vrx::Int type, vrx::cControl* pointed_control)
{
    VRX_TRY
    assert(m_current_tip == nullptr && "m_current_tip == 0");
    const sTipData& data = m_tips[tip];
    m_brief_tip->setTextMultiplier(data.m_text_mult);
    m_brief_tip->setTextInterlinear(data.m_text_interlinear);
    m_brief_tip->m_tip = tip;
    // Direction and offset go in before startup, whose updatePosition places the arrow from them.
    // The text settings likewise go in before startup sets the text.
    m_brief_tip->setArrowDir(data.m_dir);
    m_brief_tip->setPointOffset(data.m_offset);
    m_brief_tip->startup(pointed_control, data.m_text, type, data.m_center);
    m_current_tip = m_brief_tip;
    makeCurrentScreen(m_brief_tip);
    VRX_CATCH("void cTutorialManager::runBriefTip(eTips tip, eTipType type, cControl* pointed_control)")
}

vrx::Bool cTutorialManager::isDone(eTips tip) const { return m_tip_states[tip] == TIP_DONE; }

void cTutorialManager::setDone(eTips tip)
{
    VRX_TRY
    if (!m_tutorial_on)
        return;
    // The profile is written only the first time; later calls still end the pause and free the
    // clicks.
    if (!isDone(tip))
    {
        m_tip_states[tip] = TIP_DONE;
        m_tips[tip].m_request = false;
        setProfileData(tip);
    }
    endTipPause();
    clearTutorAllowedViews();
    clearTutorAllowedUnits();
    // Tips 26 and 27 are the map's.
    if (tip != 26 && tip != 27)
        makeCurrentScreen(level());
    VRX_CATCH("void cTutorialManager::setDone(eTips tip)")
}

void cTutorialManager::clearDone(eTips tip)
{
    // The profile still holds 1, so the next manager reads this tip as done again.
    m_tip_states[tip] = TIP_OPEN;
    m_tips[tip].m_request = false;
}

void cTutorialManager::resetTimer(eTips tip) { m_tips[tip].m_countdown = m_tips[tip].m_timer; }

void cTutorialManager::enableTip(eTips tip, vrx::Float countdown)
{
    // This uses an explicit wait, not the file's timer. A countdown of 0 lets the next
    // checkAndShow show the tip at once if its other rules pass.
    m_tips[tip].m_countdown = countdown;
    m_tips[tip].m_request = true;
    m_tip_states[tip] = TIP_OPEN;
}

void cTutorialManager::clearTipsForLevel(vrx::Int level_number)
{
    VRX_TRY
    for (eTips tip = 0; tip < TIPS_COUNT; ++tip)
        if (m_tips[tip].m_level == level_number)
        {
            clearDone(tip);
            resetTimer(tip);
        }
    VRX_CATCH("void cTutorialManager::clearTipsForLevel(Int level)")
}

void cTutorialManager::stopCurrentTip()
{
    VRX_TRY
    if (!m_current_tip)
        return;
    // The tip number is taken before the pointer is cleared; the window is closed here, which
    // setDone does not do.
    const eTips tip = m_current_tip->m_tip;
    m_current_tip->stop();
    m_current_tip = nullptr;
    setDone(tip);
    VRX_CATCH("void cTutorialManager::stopCurrentTip()")
}

void cTutorialManager::onHideTip(cCommonHelpTip* window)
{
    VRX_TRY
    if (!window || !m_current_tip || m_current_tip->m_tip != window->m_tip)
        return;
    m_current_tip = nullptr;
    setDone(window->m_tip);
    VRX_CATCH("void cTutorialManager::onHideTip(cBriefTip* window)")
}

void cTutorialManager::cancelActiveTip()
{
    VRX_TRY
    if (!m_current_tip)
        return;
    const eTips tip = m_current_tip->m_tip;
    // The countdown is left as it was, at or below 0 since the tip was showing, so the next
    // request shows it without waiting.
    m_tip_states[tip] = TIP_OPEN;
    m_tips[tip].m_request = false;
    // The pause ends before the window starts fading.
    endTipPause();
    m_current_tip->stop();
    m_current_tip = nullptr;
    // A level that is being torn down is no screen to give back: the delegate would keep a
    // pointer to it after it is gone.
    cGame* game = level();
    makeCurrentScreen(game && game->m_game_state != FINISHED ? game : nullptr);
    VRX_CATCH("void cTutorialManager::cancelActiveTip()")
}

void cTutorialManager::showActiveTip(vrx::Bool show)
{
    VRX_TRY
    if (!m_current_tip)
        return;
    // Showing resumes the fade from the present transparency rather than restarting it; hiding is
    // immediate.
    if (show)
    {
        makeCurrentScreen(m_current_tip);
        m_current_tip->alphaContinue();
    }
    else
    {
        m_current_tip->hide();
        makeCurrentScreen(nullptr);
    }
    VRX_CATCH("void cTutorialManager::showActiveTip(Bool show)")
}

vrx::Bool cTutorialManager::isAnyTipVisible() { return m_current_tip && m_current_tip->isVisible(); }

// The result is -1 when no tip is on screen.
vrx::Int cTutorialManager::currentTip() const { return m_current_tip ? m_current_tip->m_tip : -1; }

void cTutorialManager::endTipPause()
{
    VRX_TRY
    if (!m_paused_by_tip)
        return;
    if (cGame* game = level())
        game->setPause(false);
    // The flag is cleared even with no level, so a pause recorded on the map does not linger.
    m_paused_by_tip = false;
    VRX_CATCH("void cTutorialManager::endTipPause()")
}

void cTutorialManager::makeCurrentScreen(vrx::cView* screen)
{
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->setCurrentScreen(screen);
}

vrx::Bool cTutorialManager::getProfileData(eTips tip) const
{
    VRX_TRY
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    const vrx::String key = profileKey(tip);
    // A missing key, or any value but 1, reads as open.
    return vrx::cProfile::hasIntProperty(key) && vrx::cProfile::getIntProperty(key) == 1;
    VRX_CATCH("Bool cTutorialManager::getProfileData(eTips tip)")
}

void cTutorialManager::setProfileData(eTips tip)
{
    VRX_TRY
    vrx::cProfile* profile = vrx::cProfile::getSingletonPtr();
    assert(profile && "profile");
    vrx::cProfile::setIntProperty(profileKey(tip), 1);
    // The profile is saved at each newly done tip.
    profile->save();
    VRX_CATCH("void cTutorialManager::setProfileData(eTips tip)")
}
