/*
 * Builds and drives the level's figures panel. The constructor makes every child view, loadXML
 * fills them from the layout and wires the tip and buy callbacks, and showPanel picks the figures
 * and slides the two blocks in. Each slide reports to onMoveFinished through a counter, and the
 * game hears of the opening's end only when that counter reaches zero. update clamps each figure,
 * starts its flash as it drops to its warning level, and enables the buy button while score and
 * the builder cap allow it.
 */
#include "ParamPanel.h"
#include "Effects/FlashEffect.h"
#include "Game.h"
#include "GameConfig.h"
#include "GameResources.h"
#include "IconTextExt.h"
#include "LevelUI.h"
#include "Tutorial/TutorialManager.h"
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "UIButton.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiPicture.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <algorithm>
#include <string>

namespace
{
    // A tag absent from the layout leaves the view as its constructor made it.
    void loadChild(vrx::cView* view, vrx::iXml* xml_doc, const vrx::String& tag)
    {
        vrx::iXml* child = nullptr;
        if (xml_doc->getChild(tag, child) && child)
            view->loadXML(child);
    }

    // Figures shown before the panel's layout has loaded have no flashes yet.
    void startFlash(cFlashEffect* flash)
    {
        if (flash)
            flash->start();
    }

    vrx::UTFString number(vrx::Int value) { return vrx::UTFString(std::to_string(value)); }

    // A flash that copies the root's prototype and blinks the figure it stands on.
    cFlashEffect* flashFor(cLevelUI* root, cIconTextExt* figure)
    {
        // Each figure gets its own copy of what flashProto points at, so the root's prototype must
        // exist before loadXML runs.
        cFlashEffect* flash = new cFlashEffect(*root->flashProto(), figure);
        flash->setParent(figure);
        return flash;
    }
}

cParamPanel::cParamPanel(cLevelUI* parent) : vrx::cControl(parent), m_level_ui(parent)
{
    VRX_TRY
    m_param_back = new vrx::cPicture(this);
    m_eco_text = new cIconTextExt(m_param_back);
    m_ppl_text = new cIconTextExt(m_param_back);
    m_power_text = new cIconTextExt(m_param_back);
    m_eco_tip_btn = new cUIButton(m_eco_text);
    m_ppl_tip_btn = new cUIButton(m_ppl_text);
    m_power_tip_btn = new cUIButton(m_power_text);
    m_men_back = new vrx::cPicture(this);
    m_men_text = new cIconTextExt(m_men_back);
    // onMenClick_s climbs from m_men_btn through m_men_back to reach the panel, so this nesting
    // must stay.
    m_men_tip_btn = new cUIButton(m_men_text);
    m_men_btn = new cUIButton(m_men_back);
    for (vrx::Vector2& position : m_positions)
        position = vrx::Vector2::ZERO;
    // Neither mover has a parent view, so the destructor clears and discards both itself.
    m_param_mover = new cActionsController(nullptr);
    m_men_mover = new cActionsController(nullptr);
    VRX_CATCH("cParamPanel::cParamPanel(cLevelUI* parent)")
}

cParamPanel::~cParamPanel()
{
    VRX_TRY
    for (cActionsController* mover : {m_param_mover, m_men_mover})
    {
        // The slides must not report to a panel that is gone.
        mover->clear();
        if (!vrx::cScavenger::isInGarbage(mover))
            vrx::cScavenger::discard(mover);
    }
    VRX_CATCH("cParamPanel::~cParamPanel()")
}

void cParamPanel::process()
{
    VRX_TRY
    vrx::cControl::process();
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // The flag stays: once the tip is up or done the tutorial refuses the request itself.
    if (m_builders_tutor && tutorial && tutorial->checkAndShow(17, TIP_TYPE_ACTION, false, m_men_btn))
        if (cGame* game = cGame::getSingletonPtr())
            game->lockTutorClicks(m_men_btn, cUnitPtr());
    VRX_CATCH("void cParamPanel::process()")
}

void cParamPanel::showFigureTutor(vrx::Int tip, vrx::cControl* figure)
{
    VRX_TRY
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
        tutorial->checkAndShow(tip, TIP_TYPE_OK, true, figure);
    VRX_CATCH("void cParamPanel::showFigureTutor(Int tip, cControl* figure)")
}

void cParamPanel::showTutorForEcoParam() { showFigureTutor(6, m_eco_text); }

void cParamPanel::showTutorForBuilders() { showFigureTutor(16, m_men_text); }

void cParamPanel::showTutorForPeople() { showFigureTutor(19, m_ppl_text); }

void cParamPanel::showTutorForPower() { showFigureTutor(20, m_power_text); }

void cParamPanel::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cControl::loadXML(xml_doc);
    const cGameConfig& config = cGameConfig::getSingleton();
    loadChild(m_param_back, xml_doc, "ParamPanel");
    m_param_back->hide();
    m_backs[0] = xml_doc->getAttribute("one_figure_back");
    m_backs[1] = xml_doc->getAttribute("two_figures_back");
    // This is read only after "ParamPanel" has loaded, so the three-figure back is the picture the
    // layout gave the back itself.
    m_backs[2] = m_param_back->getPictureName();
    loadChild(m_eco_text, xml_doc, "EcoText");
    m_eco_text->m_need_value = config.m_critical_eco_value;
    loadChild(m_eco_tip_btn, xml_doc, "EcoTipBtn");
    loadChild(m_ppl_text, xml_doc, "PplText");
    m_ppl_text->m_need_value = 1;
    loadChild(m_ppl_tip_btn, xml_doc, "PplTipBtn");
    loadChild(m_power_text, xml_doc, "PowerText");
    m_power_text->m_need_value = 0;
    loadChild(m_power_tip_btn, xml_doc, "PowerTipBtn");

    // The flashes come only after their figures load; update copes with them still being null
    // before this.
    m_power_flash = flashFor(m_level_ui, m_power_text);
    m_eco_flash = flashFor(m_level_ui, m_eco_text);
    m_ppl_flash = flashFor(m_level_ui, m_ppl_text);

    // pos1 to pos3 are the figures' back offsets for one to three figures, pos4 is added when the
    // builders show, and pos0 is the builders' back offset.
    for (vrx::Int i = 0; i < 5; ++i)
        vrx::parseValue(m_positions[i], xml_doc->getAttribute("pos" + std::to_string(i)));
    vrx::parseValue(m_move_time, xml_doc->getAttribute("move_time"));

    for (cUIButton* button : {m_eco_tip_btn, m_ppl_tip_btn, m_power_tip_btn})
    {
        button->setOnHover(&cParamPanel::onTipParamHover_s);
        button->setOnUnhover(&cParamPanel::onHideTips_s);
    }

    loadChild(m_men_back, xml_doc, "MenPanel");
    loadChild(m_men_text, xml_doc, "MenText");
    loadChild(m_men_tip_btn, xml_doc, "MenTipBtn");
    loadChild(m_men_btn, xml_doc, "MenBtn");
    m_men_flash = flashFor(m_level_ui, m_men_text);
    m_men_back->hide();

    m_men_tip_btn->setOnHover(&cParamPanel::onTipParamHover_s);
    m_men_tip_btn->setOnUnhover(&cParamPanel::onHideTips_s);
    m_men_btn->setOnHover(&cParamPanel::onTipBtnHover_s);
    m_men_btn->setOnUnhover(&cParamPanel::onHideTips_s);
    m_men_btn->setOnClick(&cParamPanel::onMenClick_s);
    hide();
    VRX_CATCH("void cParamPanel::loadXML(iXml* xml_doc)")
}

void cParamPanel::enabled()
{
    VRX_TRY
    vrx::cControl::enabled();
    for (cActionsController* mover : {m_param_mover, m_men_mover})
        if (mover->getState() == ACS_PAUSED)
            mover->resume();
    VRX_CATCH("void cParamPanel::enabled()")
}

void cParamPanel::disabled()
{
    VRX_TRY
    vrx::cControl::disabled();
    // disabled pauses running slides and enabled resumes paused ones, so a slide frozen while the
    // panel is disabled goes on from where it stopped.
    for (cActionsController* mover : {m_param_mover, m_men_mover})
        if (mover->isWorking())
            mover->pause();
    VRX_CATCH("void cParamPanel::disabled()")
}

void cParamPanel::showPanel(vrx::Bool ppl, vrx::Bool power, vrx::Bool workers)
{
    VRX_TRY
    m_eco_text->show();
    // Ecology counts as one. For example, ppl true and power false give shown 2, so the target is
    // m_positions[2] and the back takes m_backs[1]; workers then add m_positions[4].
    vrx::Int shown = 1;
    if (ppl)
    {
        m_ppl_text->show();
        ++shown;
    }
    else
        m_ppl_text->hide();
    if (power)
    {
        m_power_text->show();
        ++shown;
    }
    else
        m_power_text->hide();
    vrx::Vector2 target = m_positions[shown];
    // No compartment stands empty: the back has as many as there are figures.
    if (!m_backs[shown - 1].empty() && m_backs[shown - 1] != m_param_back->getPictureName())
        m_param_back->setPicture(m_backs[shown - 1]);
    m_param_back->show();
    if (workers)
    {
        m_men_back->show();
        target += m_positions[4];
    }
    else
        m_men_back->hide();
    show();
    // Counting restarts because cleared slides never report and would otherwise leave the count
    // too high.
    m_moving_count = 0;
    // Both earlier slides are dropped: a builders slide left running would end the new opening early.
    m_men_mover->clear();
    // Each target is the panel's x plus an offset, and the block keeps its y. With workers two
    // slides run, and the game hears only after both.
    slide(m_param_mover, m_param_back, getPosition().x + target.x);
    if (workers)
        slide(m_men_mover, m_men_back, getPosition().x + m_positions[0].x);
    VRX_CATCH("void cParamPanel::showPanel(Bool ppl, Bool power, Bool workers)")
}

void cParamPanel::slide(cActionsController* mover, vrx::cControl* block, vrx::Float target_x)
{
    // Clearing drops this mover's earlier slide, which then never calls onMoveFinished; the
    // counter rises once per slide started.
    mover->clear();
    ++m_moving_count;
    cAction* move = new cAction();
    const vrx::Vector2 from = block->getPosition();
    move->addParam(new cTweenPositionsParam(block, from, vrx::Vector2(target_x, from.y), m_move_time, 0.0f, move));
    move->setCallback(&cParamPanel::onMoveFinished_s, this);
    mover->addAction(move);
    mover->start();
    // A panel paused before its opening keeps its blocks still until it is enabled.
    if (!isEnabled())
        mover->pause();
}

void cParamPanel::onMoveFinished_s(void* panel)
{
    VRX_TRY
    if (panel)
        static_cast<cParamPanel*>(panel)->onMoveFinished();
    VRX_CATCH("void cParamPanel::onMoveFinished_s(void* panel)")
}

void cParamPanel::onMoveFinished()
{
    // With two slides, the first finish takes the count from 2 to 1 and returns. The second
    // reaches 0 and tells the game. A count already at zero or below reports too.
    --m_moving_count;
    if (m_moving_count > 0)
        return;
    if (cGame* game = cGame::getSingletonPtr())
        game->onStartUIEffectFinished();
}

void cParamPanel::update(vrx::Int men_amount)
{
    VRX_TRY
    cGame* game = cGame::getSingletonPtr();
    if (!game)
        return;
    const cGameConfig& config = cGameConfig::getSingleton();
    const vrx::Int limit = config.m_max_param_value;

    // Ecology and power are clamped to [-limit, limit], but people only from above. With limit
    // 100, an eco of 150 shows 100 and -150 shows -100, while people at -5 stay -5.
    const vrx::Int eco = std::max(-limit, std::min(game->ecoValue(), limit));
    m_eco_text->setText(number(eco));
    // m_value is read before update(eco) receives the new figure. With a critical value of 10, an
    // old value of 12 and a new one of 10, the flash starts.
    if (m_eco_text->m_value > config.m_critical_eco_value && eco <= config.m_critical_eco_value)
        startFlash(m_eco_flash);
    m_eco_text->update(eco);

    const vrx::Int ppl = std::min(game->m_ppl_value, limit);
    m_ppl_text->setText(number(ppl));
    if (m_ppl_text->m_value > 0 && ppl <= 0)
        startFlash(m_ppl_flash);
    m_ppl_text->update(ppl);

    const vrx::Int power = std::max(-limit, std::min(game->getPowetBalance(), limit));
    m_power_text->setText(number(power));
    if (m_power_text->m_value > 0 && power <= 0)
        startFlash(m_power_flash);
    m_power_text->update(power);

    // Free builders over all builders, for example "3/5"; men_amount is shown unclamped.
    m_men_text->setText(number(men_amount) + vrx::UTFString("/") + number(game->m_men_count));
    if (m_men_text->m_value > 0 && men_amount <= 0)
        startFlash(m_men_flash);
    m_men_text->update(men_amount);

    vrx::Bool can_buy = false;
    if (config.RES_PRICES.empty())
    {
        // Said once, when the builders are on screen without a price.
        if (!m_price_logged && m_men_back->isOwnVisible())
        {
            vrx::logError(cGameConfig::FILE_NAME + ": \"BuyMenTable\" has no row; builders cannot be bought");
            m_price_logged = true;
        }
    }
    else
        can_buy = game->getScore() >= config.RES_PRICES.front().second && game->m_men_count < config.m_max_workers_value;
    m_men_btn->active(can_buy);
    VRX_CATCH("void cParamPanel::update(Int men_amount)")
}

void cParamPanel::onTipParamHover_s(vrx::cView* _btn)
{
    VRX_TRY
    cLevelUI::showLabelTip(_btn);
    VRX_CATCH("void cParamPanel::onTipParamHover_s(cView* _btn)")
}

void cParamPanel::onTipBtnHover_s(vrx::cView* _btn)
{
    VRX_TRY
    cUIButton* btn = dynamic_cast<cUIButton*>(_btn);
    cGame* game = cGame::getSingletonPtr();
    if (btn && game)
        game->tooltips().showGuiInfoTip(vrx::UTFString("buymen"), btn);
    VRX_CATCH("void cParamPanel::onTipBtnHover_s(cView* _btn)")
}

void cParamPanel::onHideTips_s(vrx::cView* /*_btn*/)
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->tooltips().hideAllTooltips();
    VRX_CATCH("void cParamPanel::onHideTips_s(cView* _btn)")
}

void cParamPanel::onMenClick_s(vrx::cView* btn)
{
    VRX_TRY
    for (vrx::cView* view = btn; view; view = view->getParent())
        if (cParamPanel* panel = dynamic_cast<cParamPanel*>(view))
        {
            panel->onMenClick();
            return;
        }
    VRX_CATCH("void cParamPanel::onMenClick_s(cView* btn)")
}

void cParamPanel::onMenClick()
{
    cGame* game = cGame::getSingletonPtr();
    const cGameConfig& config = cGameConfig::getSingleton();
    if (!game || config.RES_PRICES.empty())
        return;
    // This buys with the same first price row that update's enable test reads.
    game->buyRes(RESOURCE_MEN, config.RES_PRICES.front().first, config.RES_PRICES.front().second);
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    if (tutorial && tutorial->currentTip() == 17)
        tutorial->stopCurrentTip();
}
