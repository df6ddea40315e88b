/*
 * Runs the results screen through its life: the constructor lays it out and hides it, start fills
 * it from the running game and fades it in, Ok fades it out and Replay swaps it for a yes/no box.
 * onAlphaHide then ends the level and either opens the map and discards the screen or, after Yes,
 * keeps it running so process restarts the level from a saved copy of its record after
 * m_replay_delay. The static handlers reach the screen through the button's parent or through the
 * game's m_achievements, which is cleared before the level ends.
 */
#include "UI/LevelAchievements.h"
#include "AppDelegate.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameSounds.h"
#include "Menus/FadeScreen.h"
#include "UI/GCYesNo.h"
#include "UI/IconText.h"
#include "UI/LayoutFile.h"
#include "UI/LevelStart.h"
#include "UI/Map/MapView.h"
#include "UI/UIButton.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiMultilineText.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxProfile.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <cassert>
#include <string>

const vrx::String cLevelAchievements::LAYOUT_FILE = "UI/Achievements.xml";

namespace
{
    vrx::Int profileInt(const vrx::String& key)
    {
        // A key never written reads as 0, so a new player has no reputation in the district and no
        // finished level.
        return vrx::cProfile::hasIntProperty(key) ? vrx::cProfile::getIntProperty(key) : 0;
    }

    // The results screen of the level on screen, if any.
    cLevelAchievements* levelResults()
    {
        cGame* game = cGame::getSingletonPtr();
        // Null without a game, and once onAlphaHide or the destructor has cleared the game's
        // pointer.
        return game ? game->m_achievements : nullptr;
    }

    void discardBox(vrx::cView* box)
    {
        if (!box)
            return;
        box->hide();
        vrx::cScavenger::discard(box);
    }
}

cLevelAchievements::eBadge cLevelAchievements::badgeFor(vrx::Float time, vrx::Int gold_time, vrx::Int silver_time)
{
    // Gold is tested first; with gold 60 and silver 90, a time of 60.0 is gold, 75.3 silver and
    // 90.5 plain.
    if (time <= static_cast<vrx::Float>(gold_time))
        return BADGE_GOLD;
    if (time <= static_cast<vrx::Float>(silver_time))
        return BADGE_SILVER;
    return BADGE_PLAIN;
}

cLevelAchievements::cLevelAchievements() : vrx::cAlphaBack(nullptr)
{
    VRX_TRY
    m_time_text = new vrx::cTextLine(this);
    m_level_repute = new vrx::cTextLine(this);
    m_local_repute = new vrx::cTextLine(this);
    m_global_repute = new vrx::cTextLine(this);
    m_gold_text = new cIconText(this);
    m_silver_text = new cIconText(this);
    m_normal_text = new cIconText(this);
    m_ok_btn = new cUIButton(this);
    m_replay_btn = new cUIButton(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    // Repeated from loadXML for the case where the layout did not load and that hiding never ran.
    for (cIconText* badge : {m_gold_text, m_silver_text, m_normal_text})
        badge->hide();
    hide();
    VRX_CATCH("cLevelAchievements::cLevelAchievements()")
}

cLevelAchievements::~cLevelAchievements()
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr(); game && game->m_achievements == this)
        game->m_achievements = nullptr;
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    VRX_CATCH("cLevelAchievements::~cLevelAchievements()")
}

void cLevelAchievements::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cAlphaBack::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    // The question text of the Replay box is the element's own value, not a view.
    if (xml_doc->getChild("Replay", child) && child)
        m_replay_text = child->getValue();
    loadLayoutChildren(xml_doc, {{"TimeText", m_time_text},
                                 {"GoldText", m_gold_text},
                                 {"SilverText", m_silver_text},
                                 {"NormalText", m_normal_text},
                                 {"LevelRepute", m_level_repute},
                                 {"LocalRepute", m_local_repute},
                                 {"GlobalRepute", m_global_repute},
                                 {"OkButton", m_ok_btn},
                                 {"ReplayBtn", m_replay_btn}});
    for (cIconText* badge : {m_gold_text, m_silver_text, m_normal_text})
        badge->hide();
    VRX_CATCH("void cLevelAchievements::loadXML(iXml* xml_doc)")
}

void cLevelAchievements::armButtons(vrx::Bool arm)
{
    // A null handler makes clicks on the button do nothing.
    m_ok_btn->setOnClick(arm ? &cLevelAchievements::onOkButton : nullptr);
    m_replay_btn->setOnClick(arm ? &cLevelAchievements::onReplayButton : nullptr);
}

void cLevelAchievements::showOverFade()
{
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(this);
    vrx::cAppDelegate::makeCurrent(this);
}

void cLevelAchievements::start()
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    // The assert stops debug builds; otherwise start returns and the screen stays hidden and
    // unarmed.
    assert(game && "level");
    if (!game)
        return;
    m_started = true;
    m_level_number = game->m_level_num;
    const vrx::Float time = game->m_level_time;
    // Whole seconds: a level of 59.9 s took 59.
    m_time_text->setText(convertTimeToStr(static_cast<vrx::Int>(time)));
    // The badge uses the exact time: 59.9 s against a gold time of 59 is silver, though the text
    // shows 59.
    m_badge = badgeFor(time, game->m_results.GoldTime, game->m_results.SilverTime);
    m_gold_text->setVisible(m_badge == BADGE_GOLD);
    m_silver_text->setVisible(m_badge == BADGE_SILVER);
    m_normal_text->setVisible(m_badge == BADGE_PLAIN);
    // With district 3, a profile value DR3 of 12 and a most of 40, the text reads "12/40".
    m_local_repute->setText(vrx::UTFString(std::to_string(profileInt("DR" + std::to_string(game->m_district_num))) +
                                           "/" + std::to_string(game->m_level_info.m_max_reputation)));
    armButtons(true);
    // The best level finished only grows: replaying an earlier one leaves it.
    // Without a player (a level run on its own) there is nothing to keep.
    if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
    {
        // With 7 kept, finishing level 5 leaves 7 and finishing 8 writes 8; the profile is saved
        // either way.
        if (profileInt("MaxFinishedLvl") < m_level_number)
            vrx::cProfile::setIntProperty("MaxFinishedLvl", m_level_number);
        profile->save();
    }
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->fadeLevelMusic(m_show_time);
    enable();
    alphaShow();
    VRX_CATCH("void cLevelAchievements::start()")
}

void cLevelAchievements::onOkButton(vrx::cView* btn)
{
    VRX_TRY
    cLevelAchievements* screen = dynamic_cast<cLevelAchievements*>(btn ? btn->getParent() : nullptr);
    assert(screen && "results screen");
    if (!screen)
        return;
    // Disarmed first, so a second click during the fade-out does nothing.
    screen->armButtons(false);
    screen->m_leaving = true;
    screen->alphaHide();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    VRX_CATCH("void cLevelAchievements::onOkButton(cView* btn)")
}

void cLevelAchievements::onReplayButton(vrx::cView* btn)
{
    VRX_TRY
    cLevelAchievements* screen = dynamic_cast<cLevelAchievements*>(btn ? btn->getParent() : nullptr);
    assert(screen && "results screen");
    if (screen)
        screen->replay();
    VRX_CATCH("void cLevelAchievements::onReplayButton(cView* btn)")
}

void cLevelAchievements::replay()
{
    VRX_TRY
    armButtons(false);
    hide();
    cGCYesNo* box = new cGCYesNo("");
    // Both answers treat their sender as the box and discard it before reaching the screen through
    // the game.
    box->setOnYes(&cLevelAchievements::onReplayConfirm);
    box->setOnNo(&cLevelAchievements::onDecline);
    box->setText(m_replay_text);
    box->hide();
    box->showTransparently();
    box->enable();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(box);
    vrx::cAppDelegate::makeCurrent(box);
    VRX_CATCH("void cLevelAchievements::replay()")
}

void cLevelAchievements::onDecline(vrx::cView* _sender)
{
    VRX_TRY
    discardBox(_sender);
    cLevelAchievements* screen = levelResults();
    if (!screen)
        return;
    screen->armButtons(true);
    screen->show();
    screen->alphaShow();
    screen->showOverFade();
    VRX_CATCH("void cLevelAchievements::onDecline(cView* _sender)")
}

void cLevelAchievements::onReplayConfirm(vrx::cView* _sender)
{
    VRX_TRY
    discardBox(_sender);
    cLevelAchievements* screen = levelResults();
    if (!screen)
        return;
    cGame* game = cGame::getSingletonPtr();
    // The record is copied now because onAlphaHide ends the level before process starts it again
    // from this copy.
    screen->m_level_info = game->m_level_info;
    screen->m_replay = true;
    screen->m_leaving = true;
    // replay() hid the screen, so it is shown again before the fade-out starts from it.
    screen->show();
    screen->alphaHide();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->hide();
    vrx::cAppDelegate::makeCurrent(nullptr);
    VRX_CATCH("void cLevelAchievements::onReplayConfirm(cView* _sender)")
}

void cLevelAchievements::onAlphaHide()
{
    VRX_TRY
    hide();
    // The level ends here, and this screen outlives it.
    if (cGame* game = cGame::getSingletonPtr())
        if (game->m_achievements == this)
            game->m_achievements = nullptr;
    endLevel();
    if (m_replay)
    {
        // Invisible but running, so that its process starts the level after the wait.
        enable();
        show();
        // Alpha 0 keeps it unseen while process counts down m_replay_delay.
        setupAlpha(0.0f);
        m_replay_pending = true;
        return;
    }
    // After Ok the map or main menu opens at the finished level, and the screen is discarded.
    cMapView::showMapOrMainMenu(m_level_number);
    disable();
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cLevelAchievements::onAlphaHide()")
}

void cLevelAchievements::process()
{
    VRX_TRY
    vrx::cAlphaBack::process();
    if (!m_replay_pending)
        return;
    // With 0.1 s and 60 frames a second the level starts after six or seven frames; the second
    // test lets the frame that reaches zero start it at once.
    if (m_replay_delay > 0.0f)
        m_replay_delay -= vrx::iTime::getSingleton().getFrameTime();
    if (m_replay_delay > 0.0f)
        return;
    // Cleared before startLevel, so a throw or a later frame cannot start the level twice.
    m_replay_pending = false;
    hide();
    try
    {
        startLevel(m_level_info);
    }
    catch (...)
    {
        // A level that cannot be built again leaves the player on the map at it.
        vrx::logError(LAYOUT_FILE + ": level " + std::to_string(m_level_info.m_level) +
                      " cannot be started again; the map opens");
        cMapView::showMapOrMainMenu(m_level_info.m_level);
    }
    // Started or not, the screen then leaves.
    disable();
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cLevelAchievements::process()")
}
