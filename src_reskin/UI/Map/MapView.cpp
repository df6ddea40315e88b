/*
 * Runs the town map screen. It builds the map from "UI/Map.xml", with one cDistrict page per child
 * of "Districts", turned by a scroll pad, and level buttons that start levels through startLevel.
 * showMap makes the map, fades it in and picks the page. When the fade-in ends, onAlphaShow offers
 * a binary save, and the static yes and no handlers reach the live map through s_current. A level
 * start or the Back button fades the map out, and onAlphaHide then discards it, bringing up the
 * main menu only after Back. Tutorial tips switch the map between the page of buttons and a bare
 * map with a grid button, and a puzzle piece can fly off the screen with the grid button's tip.
 */
#include "UI/Map/MapView.h"
#include "AppDelegate.h"
#include "Awards/AwardScreen.h"
#include "GameSounds.h"
#include "LevelSave.h"
#include "Menus/FadeScreen.h"
#include "Tutorial/TutorialManager.h"
#include "UI/GCYesNo.h"
#include "UI/LayoutFile.h"
#include "UI/LevelStart.h"
#include "UI/MainMenu.h"
#include "UI/Map/District.h"
#include "UI/Map/LevelButton.h"
#include "UI/Map/ScrollPad.h"
#include "UI/UIButton.h"
#include "UI/UnitProgress.h"
#include "UI/WindowModeWatcher.h"
#include "Units/UnitsConfig.h"
#include "Game.h"
#include "ui/utils/uiScavenger.h"
#include "ui/input/uiInputManager.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "vrxEngine.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxResourceManager.h"
#include "vrxStringManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>

const vrx::String cMapView::LAYOUT_FILE = "UI/Map.xml";
// Points to the live map for the save dialog's static handlers. showMap sets it, and it is cleared
// when that map is destroyed.
cMapView* cMapView::s_current = nullptr;

namespace
{
    // The map's tips: the map has grown, the button of the grid, the level to play on the first page.
    const eTips kPuzzleTip = static_cast<eTips>(26);
    const eTips kGridTip = static_cast<eTips>(27);
    const eTips kLevelTip = static_cast<eTips>(28);

    // Returns -1 when there is no tutorial manager, so it matches none of the map's tips.
    vrx::Int currentTip()
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        return tutorial ? tutorial->currentTip() : -1;
    }

    // Without a tutorial manager every tip counts as done, so none of them is offered.
    vrx::Bool tipDone(eTips tip)
    {
        const cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
        return !tutorial || tutorial->isDone(tip);
    }

    // A missing key reads as 0, so a new profile's "OpenedLevel" or "MaxFinishedLvl" is 0.
    vrx::Int profileInt(const vrx::String& key)
    {
        return vrx::cProfile::hasIntProperty(key) ? vrx::cProfile::getIntProperty(key) : 0;
    }

    vrx::Float screenHeight()
    {
        const vrx::cEngine* engine = vrx::cEngine::getSingletonPtr();
        // The height of 768 is used only when no engine exists.
        return engine ? engine->getResolution().y : 768.0f;
    }

    void setCurrentScreen(vrx::cView* screen)
    {
        if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
            delegate->setCurrentScreen(screen);
    }

    void hideFadeScreen()
    {
        if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
            fade->hide();
    }
}

cMapView* cMapView::showMap(vrx::Int spec_level)
{
    VRX_TRY
    // Only a player's map is shown.
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    cMapView* map = new cMapView();
    // A map whose layout failed checkFile is deleted at once, and the caller gets null.
    if (!map->isUsable())
    {
        delete map;
        return nullptr;
    }
    // The map is hidden and then faded in; onAlphaShow runs when the fade-in ends.
    map->hide();
    map->enable();
    map->alphaShow();
    setCurrentScreen(map);
    s_current = map;
    // A stored district that is not one of the pages is logged, and page 0 is used.
    vrx::Int page = map->checkedPage(vrx::cProfile::getIntProperty("CurrentDistrict"), "CurrentDistrict");
    // Finishing the last level of a full page moves on to the next district, never past the last.
    const size_t page_size = map->m_lvl_rows * map->m_lvl_columns;
    // page_size is not zero here, because a map with an empty grid was deleted above. Example:
    // with 3 rows by 4 columns and 36 levels, finishing level 12 turns from page 0 to page 1,
    // finishing level 36 stays on the last page, and the min keeps page + 1 within the districts.
    if (spec_level > -1 && static_cast<size_t>(spec_level) % page_size == 0 && spec_level != map->m_levels_number)
        page = std::min(page + 1, static_cast<vrx::Int>(map->m_districts.size()) - 1);
    map->m_scroll_pad->setPageNumber(static_cast<size_t>(page));
    // With a save the offer comes first, when the fade-in ends.
    if (!hasBinarySave())
        map->checkPuzzleTutor();
    return map;
    VRX_CATCH("cMapView* cMapView::showMap(Int spec_level)")
}

void cMapView::showMapOrMainMenu(vrx::Int spec_level)
{
    VRX_TRY
    if (!showMap(spec_level))
        cMainMenu::bringUp();
    VRX_CATCH("void cMapView::showMapOrMainMenu(Int spec_level)")
}

cMapView::cMapView() : cWatcherBack(nullptr)
{
    VRX_TRY
    for (cLevelButton*& proto : m_lvl_btn_protos)
        proto = new cLevelButton(this);
    m_repute_progress = new cIconProgress(this);
    m_back_btn = new cUIButton(this);
    m_awards_btn = new cUIButton(this);
    m_show_map_btn = new cUIButton(this);
    m_show_grid_btn = new cUIButton(this);
    m_logo = new vrx::cPicture(this);
    vrx::XmlResourcePtr file;
    if (vrx::iXml* root = openLayoutFile(LAYOUT_FILE, file))
        loadXML(root);
    else
        vrx::logError(LAYOUT_FILE + ": the map cannot be shown without its file");
    // The map music starts even when the layout could not be read.
    startMusic();
    VRX_CATCH("cMapView::cMapView()")
}

cMapView::~cMapView()
{
    VRX_TRY
    if (s_current == this)
        s_current = nullptr;
    // A binding left on the input manager would keep pointing at this map after it is gone.
    bindUnclick(false);
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    // The districts, buttons and the rest are children and go with the map.
    m_districts.clear();
    VRX_CATCH("cMapView::~cMapView()")
}

vrx::Bool cMapView::checkFile(vrx::iXml* xml_doc)
{
    vrx::iXml* districts = nullptr;
    vrx::String fault;
    // Rows or columns of 0 would leave no cell for any button and no page size for showMap.
    if (m_lvl_rows == 0 || m_lvl_columns == 0)
        fault = "a grid of " + std::to_string(m_lvl_rows) + " rows and " + std::to_string(m_lvl_columns) + " columns";
    else if (!xml_doc->getChild("Districts", districts) || !districts)
        fault = "no \"Districts\"";
    else if (districts->getChildrenCount() < 2)
        fault = std::to_string(districts->getChildrenCount()) + " district(s), fewer than two";
    if (fault.empty())
        return true;
    vrx::logError(LAYOUT_FILE + ": " + fault + "; the map is not shown");
    return false;
}

vrx::Int cMapView::checkedPage(vrx::Int page, const char* what) const
{
    // Example: with 5 pages, 4 passes, while 5 or -1 is logged and becomes 0.
    if (page >= 0 && page < static_cast<vrx::Int>(m_districts.size()))
        return page;
    vrx::logError(LAYOUT_FILE + ": " + what + " " + std::to_string(page) + " is none of the map's " +
                  std::to_string(m_districts.size()) + " pages; page 0 is taken");
    return 0;
}

void cMapView::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    cWatcherBack::loadXML(xml_doc);
    vrx::iXml* child = nullptr;
    if (xml_doc->getChild("LoadTxt", child) && child)
    {
        m_load_txt = child->getValue();
        if (vrx::iStringManager* strings = vrx::iStringManager::getSingletonPtr())
            m_load_txt = strings->getString(m_load_txt);
    }
    // The grid size read here is checked by checkFile below; a grid of 0 rows or columns makes the
    // map unusable.
    vrx::UInt rows = 0, columns = 0;
    vrx::parseValue(rows, xml_doc->getAttribute("lvl_rows"));
    vrx::parseValue(columns, xml_doc->getAttribute("lvl_columns"));
    m_lvl_rows = rows;
    m_lvl_columns = columns;
    vrx::parseValue(m_first_lvl_pos, xml_doc->getAttribute("first_lvl_pos"));
    vrx::parseValue(m_next_lvl_offset, xml_doc->getAttribute("next_lvl_offset"));
    vrx::parseValue(m_start_puzzle_speed, xml_doc->getAttribute("start_puzzle_speed"));
    vrx::parseValue(m_puzzle_accel, xml_doc->getAttribute("puzzle_accel"));
    vrx::parseValue(m_puzzle_effect_deep, xml_doc->getAttribute("puzzle_effect_deep"));
    vrx::parseValue(m_pyro_puzzle_effect, xml_doc->getAttribute("pyro_puzzle_effect"));
    m_puzzle_rotation = 0.0f;
    vrx::parseValue(m_puzzle_rotation, xml_doc->getAttribute("puzzle_rotation"));
    loadLayoutChildren(xml_doc, {{"LvlBtnLocked", m_lvl_btn_protos[LVL_BTN_LOCKED]},
                                 {"LvlBtnNew", m_lvl_btn_protos[LVL_BTN_NEW]},
                                 {"LvlBtnNormal", m_lvl_btn_protos[LVL_BTN_NORMAL]},
                                 {"LvlBtnSilver", m_lvl_btn_protos[LVL_BTN_SILVER]},
                                 {"LvlBtnGold", m_lvl_btn_protos[LVL_BTN_GOLD]}});
    // Prototypes are only templates: all five stay hidden, and the districts show copies of them.
    for (cLevelButton* proto : m_lvl_btn_protos)
        proto->hide();
    cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr();
    const sLayoutChild watched[] = {{"BackBtn", m_back_btn},
                                    {"AwardsButton", m_awards_btn},
                                    {"ShowMapBtn", m_show_map_btn},
                                    {"ShowGridBtn", m_show_grid_btn}};
    for (const sLayoutChild& button : watched)
    {
        // With a window-mode watcher, the four buttons and the logo are loaded through it; without
        // one, they load as plain layout children.
        if (watcher)
            watcher->loadControl(static_cast<vrx::cControl*>(button.view), xml_doc, button.tag);
        else
            loadLayoutChild(xml_doc, button.tag, button.view);
    }
    // The grid button shows only while the grid is hidden, and showGrid swaps it with the page.
    m_show_grid_btn->hide();
    m_show_map_btn->setOnClick(&cMapView::onHideGrid_s);
    m_show_grid_btn->setOnClick(&cMapView::onShowGrid_s);
    loadLayoutChild(xml_doc, "ReputeTxt", m_repute_progress);
    if (watcher)
        watcher->loadControl(m_logo, xml_doc, "Logo");
    else
        loadLayoutChild(xml_doc, "Logo", m_logo);
    // Only a player's map is shown.
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    m_districts.clear();
    m_usable = checkFile(xml_doc);
    // On an unusable map, Back and awards stay unbound, no scroll pad is made, and showMap deletes
    // the map.
    if (!m_usable)
        return;
    vrx::iXml* districts = nullptr;
    xml_doc->getChild("Districts", districts);
    const vrx::UInt count = districts->getChildrenCount();
    size_t start_level = 1;
    for (vrx::UInt i = 0; i < count; ++i)
    {
        vrx::iXml* node = nullptr;
        if (!districts->getChildAt(i, node, nullptr) || !node)
            continue;
        // A district's number is its index among the districts kept, so a skipped child leaves no
        // gap in the numbers.
        cDistrict* district = new cDistrict(this, static_cast<vrx::Int>(m_districts.size()));
        district->loadXML(node, start_level);
        // Example: districts of 12 and 10 buttons get levels 1 to 12 and 13 to 22, and
        // m_levels_number ends at 22.
        start_level += district->buttons().size();
        m_districts.push_back(district);
    }
    m_levels_number = static_cast<vrx::Int>(start_level) - 1;
    // The profile may say anything: each district counts with no more than it can hold.
    long long total = 0;
    for (const cDistrict* district : m_districts)
    {
        const long long repute = vrx::cProfile::getIntProperty("DR" + std::to_string(district->getNumber()));
        // Example: for a district whose most is 300, a "DR" of 500 counts as 300 and a "DR" of -5
        // counts as 0.
        total += std::clamp(repute, 0LL, static_cast<long long>(district->getMaxRepute()));
    }
    // The sum over many districts can exceed an Int, so it is capped at the Int maximum.
    m_total_repute = static_cast<vrx::Int>(std::min<long long>(total, std::numeric_limits<vrx::Int>::max()));
    // There is one scroll page per district; a page change calls s_onPageChanged, which opens that
    // district.
    m_scroll_pad = new cScrollPad(this, m_districts.size());
    loadLayoutChild(xml_doc, "ScrollPad", m_scroll_pad);
    m_scroll_pad->setOnPageChanged(&cMapView::s_onPageChanged);
    m_back_btn->setOnClick(&cMapView::onBackBtn);
    m_back_btn->show();
    m_awards_btn->setOnClick(&cMapView::onAwardsBtn);
    m_awards_btn->show();
    loadPuzzle(xml_doc);
    m_scroll_pad->show();
    VRX_CATCH("void cMapView::loadXML(iXml* xml_doc)")
}

// Searches every page in turn; returns null when no button carries that level.
cLevelButton* cMapView::levelButton(vrx::Int level) const
{
    for (cDistrict* district : m_districts)
        for (cLevelButton* button : district->buttons())
            if (button->levelInfo().m_level == level)
                return button;
    return nullptr;
}

void cMapView::openDistrict(vrx::Int number)
{
    VRX_TRY
    for (cDistrict* district : m_districts)
    {
        // Every other district is closed, so only one page's buttons show.
        if (district->getNumber() != number)
        {
            district->close();
            continue;
        }
        district->open();
        // The progress bar shows the opened district's repute against the most its levels give.
        const vrx::Int repute = vrx::cProfile::getIntProperty("DR" + std::to_string(number));
        m_repute_progress->setMaxValue(static_cast<vrx::Float>(district->getMaxRepute()));
        m_repute_progress->setCurrent(static_cast<vrx::Float>(repute));
        vrx::cProfile::setIntProperty("CurrentDistrict", number);
        // The chosen page is saved at once, so the next showMap opens on it.
        if (vrx::cProfile* profile = vrx::cProfile::getSingletonPtr())
            profile->save();
    }
    m_current_district = number;
    VRX_CATCH("void cMapView::openDistrict(Int number)")
}

void cMapView::s_onPageChanged(cScrollPad* pad, size_t page_number)
{
    // The pad is a child of the map, so its parent leads back to the map.
    if (cMapView* map = dynamic_cast<cMapView*>(pad ? pad->getParent() : nullptr))
        map->openDistrict(static_cast<vrx::Int>(page_number));
}

void cMapView::showUI(vrx::Bool show)
{
    VRX_TRY
    if (m_current_district < 0)
        return;
    if (show)
        m_districts[static_cast<size_t>(m_current_district)]->open();
    else
        m_districts[static_cast<size_t>(m_current_district)]->close();
    // All of the map's controls except the grid button follow show; the award screen hides them
    // while it is up.
    for (vrx::cView* view : {static_cast<vrx::cView*>(m_scroll_pad), static_cast<vrx::cView*>(m_show_map_btn),
                             static_cast<vrx::cView*>(m_repute_progress), static_cast<vrx::cView*>(m_back_btn),
                             static_cast<vrx::cView*>(m_awards_btn), static_cast<vrx::cView*>(m_logo)})
        view->setVisible(show);
    VRX_CATCH("void cMapView::showUI(Bool show)")
}

void cMapView::showGrid(vrx::Bool show)
{
    VRX_TRY
    if (m_current_district < 0)
        return;
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    const vrx::Int tip = currentTip();
    cDistrict* district = m_districts[static_cast<size_t>(m_current_district)];
    if (show)
    {
        // Opening the grid ends the grid button's tip if that tip is up.
        if (tip == kGridTip && tutorial)
            tutorial->stopCurrentTip();
        district->open();
    }
    else
        district->close();
    m_scroll_pad->setVisible(show);
    m_show_grid_btn->setVisible(!show);
    for (vrx::cView* view : {static_cast<vrx::cView*>(m_show_map_btn), static_cast<vrx::cView*>(m_repute_progress),
                             static_cast<vrx::cView*>(m_awards_btn), static_cast<vrx::cView*>(m_logo)})
        view->setVisible(show);
    if (!show)
    {
        // While the map's own tips are up, only their buttons act.
        if (tip != kPuzzleTip && tip != kGridTip)
            bindUnclick(true);
        return;
    }
    // Once the grid is back, clicks on the bare map no longer reopen it, and the first level's tip
    // may follow.
    bindUnclick(false);
    offerLevelTip();
    VRX_CATCH("void cMapView::showGrid(Bool show)")
}

void cMapView::offerLevelTip()
{
    VRX_TRY
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    const vrx::Int opened = profileInt("OpenedLevel");
    // The tip is offered only on the first page, and only while the player has opened just level 1
    // or 2.
    if (m_current_district != 0 || tipDone(kLevelTip) || (opened != 1 && opened != 2) || !tutorial)
        return;
    cLevelButton* button = levelButton(opened);
    // A hidden button gets no tip. While the tip shows, only that level's button and Back take
    // clicks.
    if (button && button->isVisible() && tutorial->checkAndShow(kLevelTip, TIP_TYPE_ACTION, false, button))
    {
        addTutorAllowedView(button);
        addTutorAllowedView(m_back_btn);
    }
    VRX_CATCH("void cMapView::offerLevelTip()")
}

vrx::Bool cMapView::isGridShown() const { return m_scroll_pad && m_scroll_pad->isOwnVisible(); }

void cMapView::bindUnclick(vrx::Bool bind)
{
    vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    if (!input)
        return;
    // The binding is checked first, so a second bind adds no second handler and an unbind with no
    // binding does nothing.
    const vrx::Bool bound = input->isMouseReleaseBound(this, &cMapView::unclick_s);
    if (bind && !bound)
        input->bindMouseRelease(this, &cMapView::unclick_s);
    else if (!bind && bound)
        input->unbindMouseRelease(this, &cMapView::unclick_s);
}

bool cMapView::unclick_s(vrx::cView* _this, const OIS::MouseEvent&, OIS::MouseButtonID)
{
    VRX_TRY
    cMapView* map = dynamic_cast<cMapView*>(_this);
    const vrx::cInputManagerUI* input = vrx::cInputManagerUI::getSingletonPtr();
    // A release over the awards button is left alone with false; any other release reopens the
    // grid and returns true.
    if (!map || !input || map->m_awards_btn->pointInRect(input->getMousePosition()))
        return false;
    map->showGrid(true);
    return true;
    VRX_CATCH("bool cMapView::unclick_s(cView* _this, const MouseEvent& evt, MouseButtonID id)")
}

void cMapView::checkPuzzleTutor()
{
    VRX_TRY
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    if (!tutorial)
        return;
    if (profileInt("OpenedLevel") != 2 || !tutorial->checkAndShow(kPuzzleTip, TIP_TYPE_TIMED, false, nullptr))
    {
        // The level's tip, left by Back before its level was started, comes again on the grid; it
        // waits for the grid button's tip while that one has not been read.
        if (tipDone(kGridTip) && isGridShown())
            offerLevelTip();
        return;
    }
    // The puzzle tip, tried only while "OpenedLevel" is 2, shows the bare map with the grid and
    // its button both hidden.
    showGrid(false);
    m_show_grid_btn->hide();
    // An entry of no view: no button takes clicks until the tip ends.
    addTutorAllowedView(nullptr);
    VRX_CATCH("void cMapView::checkPuzzleTutor()")
}

void cMapView::loadPuzzle(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::iXml* puzzle = nullptr;
    if (!xml_doc->getChild("Puzzle", puzzle) || !puzzle)
        return;
    const vrx::Int count = static_cast<vrx::Int>(puzzle->getChildrenCount());
    vrx::Int finished = profileInt("MaxFinishedLvl");
    if (finished < 0)
    {
        vrx::logError(LAYOUT_FILE + ": MaxFinishedLvl " + std::to_string(finished) + " counts as 0");
        finished = 0;
    }
    // Makes and shows the picture of child k, or returns null when that child cannot be read.
    const auto piece = [this, puzzle](vrx::Int k) {
        vrx::iXml* element = nullptr;
        if (!puzzle->getChildAt(static_cast<vrx::UInt>(k), element, nullptr) || !element)
            return static_cast<vrx::cPicture*>(nullptr);
        vrx::cPicture* picture = new vrx::cPicture(this);
        picture->loadXML(element);
        picture->show();
        return picture;
    };
    // The first level just won: its piece is the one that flies off with the grid button's tip, and
    // only while that tip is still to come, since the flight starts with it.
    if (count > 0 && profileInt("OpenedLevel") == 2 && cTutorialManager::getSingletonPtr() && !tipDone(kLevelTip) &&
        !tipDone(kGridTip))
        m_puzzle_piece = piece(0);
    // Example: with 10 children and "MaxFinishedLvl" 3, pieces 3 to 9 are shown, which is seven
    // pictures.
    for (vrx::Int k = finished; k < count; ++k)
        if (vrx::cPicture* picture = piece(k))
            m_puzzle_pieces.push_back(picture);
    VRX_CATCH("void cMapView::loadPuzzle(iXml* xml_doc)")
}

void cMapView::process()
{
    VRX_TRY
    cWatcherBack::process();
    // The grid button's tip, while the map is there to be used.
    cTutorialManager* tutorial = cTutorialManager::getSingletonPtr();
    // This is checked every frame. The tip waits while the map is disabled (for instance while the
    // save offer is up), while a level is starting, and while the map fades out.
    if (tutorial && isEnabled() && !m_level_started && getAlphaFade() != AF_HIDING &&
        tutorial->checkAndShow(kGridTip, TIP_TYPE_ACTION, false, m_show_grid_btn))
    {
        showGrid(false);
        addTutorAllowedView(m_show_grid_btn);
        // The flight starts once, with the tip; m_puzzle_flying stops a later frame from starting
        // it again.
        if (m_puzzle_piece && !m_puzzle_flying)
            startPuzzleFlight();
    }
    if (m_puzzle_flying && m_puzzle_piece)
        movePuzzle(vrx::iTime::getSingleton().getFrameTime());
    VRX_CATCH("void cMapView::process()")
}

void cMapView::startPuzzleFlight()
{
    VRX_TRY
    m_puzzle_flying = true;
    m_puzzle_piece->setDeep(m_puzzle_effect_deep);
    // These are the start point and clock of the flight, which movePuzzle measures from.
    m_puzzle_pos = m_puzzle_piece->getPosition();
    m_puzzle_time = 0.0f;
    // When pyro_puzzle_effect is off, the piece flies with no burst and no tail.
    if (!m_pyro_puzzle_effect)
        return;
    vrx::cPyroEffect* burst = new vrx::cPyroEffect(this, "Effects/PyroPuzzle.xml");
    burst->setOffset(m_puzzle_pos);
    burst->start(true, 0.0f, nullptr, nullptr);
    burst->show();
    // The tail follows the piece: movePuzzle sets its position on each call while it lives.
    m_puzzle_tail = new vrx::cPyroEffect(this, "Effects/PyroPuzzleTail.xml");
    m_puzzle_tail->setPosition(m_puzzle_pos);
    // The tail ends by itself; the map forgets it then.
    m_puzzle_tail->start(true, 0.0f, [](void* map) { static_cast<cMapView*>(map)->m_puzzle_tail = nullptr; }, this);
    m_puzzle_tail->show();
    VRX_CATCH("void cMapView::startPuzzleFlight()")
}

void cMapView::movePuzzle(vrx::Float dt)
{
    VRX_TRY
    m_puzzle_time += dt;
    const vrx::Float t = m_puzzle_time;
    // The piece moves with uniform acceleration from its start point. With speed (0, -100),
    // acceleration (0, 400) and t = 1, it is at the start plus (0, 100).
    const vrx::Vector2 at = m_puzzle_pos + m_start_puzzle_speed * t + m_puzzle_accel * (0.5f * t * t);
    m_puzzle_piece->setPosition(at);
    // The rotation is added once per call, so it is per frame, not per second.
    m_puzzle_piece->setAngle(m_puzzle_piece->getAngle() + m_puzzle_rotation);
    if (m_puzzle_tail)
        m_puzzle_tail->setPosition(at);
    const vrx::Vector2 size = m_puzzle_piece->getSize();
    // The width of 1024 is used only when no engine exists.
    const vrx::Float width = vrx::cEngine::getSingletonPtr() ? vrx::cEngine::getSingleton().getResolution().x : 1024.0f;
    // Past the bottom as the flight is meant to end; past the top or a side too, so that keys
    // sending it elsewhere cannot keep it flying for ever.
    const vrx::Bool gone = at.y > size.y + screenHeight() || at.y < -size.y || at.x < -size.x || at.x > width + size.x;
    if (!gone)
        return;
    // Once the piece is gone it is discarded, and a null m_puzzle_piece stops the movement in
    // process.
    m_puzzle_flying = false;
    m_puzzle_piece->hide();
    vrx::cScavenger::discard(m_puzzle_piece);
    m_puzzle_piece = nullptr;
    VRX_CATCH("void cMapView::movePuzzle(Float dt)")
}

void cMapView::onHideGrid_s(vrx::cView* btn)
{
    // Both grid buttons are children of the map, whose parent pointer leads back to it.
    if (cMapView* map = dynamic_cast<cMapView*>(btn ? btn->getParent() : nullptr))
        map->showGrid(false);
}

void cMapView::onShowGrid_s(vrx::cView* btn)
{
    if (cMapView* map = dynamic_cast<cMapView*>(btn ? btn->getParent() : nullptr))
        map->showGrid(true);
}

void cMapView::onAlphaShow()
{
    VRX_TRY
    if (vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr())
        resources->unloadUnreferencedTextures();
    // The save passes its check before it is offered; one that fails is put aside and not offered.
    sLevelInfo saved;
    if (!getBinarySaveInfo(saved))
        return;
    // checkedPage returns the district unchanged only when it is a page of this map, so any change
    // marks a save that points outside the map.
    if (saved.m_district != checkedPage(saved.m_district, "the saved level's district"))
    {
        vrx::logError(getBinarySaveName() + ": its level " + std::to_string(saved.m_level) +
                      " is not offered for continuing");
        return;
    }
    m_saved_level = saved.m_level;
    m_saved_district = saved.m_district;
    // The map takes no input while the box is up; either answer enables it again.
    disable();
    cGCYesNo* box = new cGCYesNo("");
    box->setOnYes(&cMapView::onLoadBinaryConfirm);
    box->setOnNo(&cMapView::onLoadDecline);
    // Example: an m_load_txt of "Continue level" with level 7 gives "Continue level 7?".
    box->setText(m_load_txt + vrx::UTFString(" " + std::to_string(m_saved_level) + "?"));
    box->hide();
    box->showTransparently();
    box->enable();
    if (cFadeScreen* fade = cFadeScreen::getSingletonPtr())
        fade->show(box);
    // The box becomes the current screen, so both handlers below must set it back.
    setCurrentScreen(box);
    VRX_CATCH("void cMapView::onAlphaShow()")
}

void cMapView::onLoadBinaryConfirm(vrx::cView* _sender)
{
    VRX_TRY
    if (_sender)
    {
        _sender->hide();
        vrx::cScavenger::discard(_sender);
    }
    hideFadeScreen();
    setCurrentScreen(nullptr);
    // The handler receives the box, not the map, so it finds the map through s_current.
    cMapView* map = s_current;
    if (!map)
        return;
    sLevelInfo info;
    info.m_continue = true;
    info.m_level = map->m_saved_level;
    info.m_district = map->m_saved_district;
    map->enable();
    // A start that is refused or fails leaves the map enabled as the current screen.
    if (!map->startLevel(info))
        setCurrentScreen(map);
    VRX_CATCH("void cMapView::onLoadBinaryConfirm(cView* _sender)")
}

void cMapView::onLoadDecline(vrx::cView* _sender)
{
    VRX_TRY
    if (_sender)
    {
        _sender->hide();
        vrx::cScavenger::discard(_sender);
    }
    hideFadeScreen();
    cMapView* map = s_current;
    if (!map)
        return;
    setCurrentScreen(map);
    // The save stays: the offer comes again on the next visit.
    map->m_saved_level = 0;
    map->m_saved_district = 0;
    map->enable();
    // Declining leads on to the puzzle tip that showMap held back because a save existed.
    map->checkPuzzleTutor();
    VRX_CATCH("void cMapView::onLoadDecline(cView* _sender)")
}

void cMapView::disableButtons()
{
    for (vrx::cView* child : getChildren())
        child->disable();
}

vrx::Bool cMapView::startLevel(sLevelInfo& lvl_info)
{
    VRX_TRY
    // Only one level lives at a time: a start while the map fades out is refused.
    if (m_level_started || cGame::getSingletonPtr())
    {
        vrx::logError(LAYOUT_FILE + ": level " + std::to_string(lvl_info.m_level) +
                      " is not started, a level is starting already");
        return false;
    }
    if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
        watcher->clear();
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr(); tutorial && tutorial->currentTip() == kLevelTip)
        tutorial->stopCurrentTip();
    assert(vrx::cProfile::getSingletonPtr() && "profile");
    vrx::cProfile::setIntProperty("CurrentLevel", lvl_info.m_level);
    const vrx::Int page = checkedPage(lvl_info.m_district, "the level's district");
    // The level's district is checked first, so a bad one reads page 0's most repute instead of
    // indexing past the pages.
    lvl_info.m_max_reputation = m_districts[static_cast<size_t>(page)]->getMaxRepute();
    if (!cUnitsConfig::getSingletonPtr())
        new cUnitsConfig();
    // The level receives the total repute over all districts and the number of the map's last
    // level.
    lvl_info.m_reputation = m_total_repute;
    lvl_info.m_last_level = m_levels_number;
    // The flag is set before ::startLevel and stays set after it, so any later start, and the grid
    // tip in process, are refused while the map fades out.
    m_level_started = true;
    disableButtons();
    try
    {
        ::startLevel(lvl_info);
    }
    catch (...)
    {
        // A level whose files cannot be read leaves the player on the map as it was.
        vrx::logError(LAYOUT_FILE + ": level " + std::to_string(lvl_info.m_level) + " cannot be started; the map stays");
        m_level_started = false;
        for (vrx::cView* child : getChildren())
            child->enable();
        return false;
    }
    // Because the map is not going back to the menu, onAlphaHide only discards the map and does
    // not bring the menu up.
    m_back_to_menu = false;
    alphaDiscard();
    return true;
    VRX_CATCH("void cMapView::startLevel(sLevelInfo& lvl_info)")
}

void cMapView::onBackBtn(vrx::cView* btn)
{
    VRX_TRY
    cMapView* map = dynamic_cast<cMapView*>(btn ? btn->getParent() : nullptr);
    assert(map && "map");
    if (!map)
        return;
    // Nothing starts a level while the map fades out to the menu.
    map->disableButtons();
    map->m_back_to_menu = true;
    map->alphaHide();
    // Any open tip is cancelled, and no view stays on the tutorial's allowed list.
    if (cTutorialManager* tutorial = cTutorialManager::getSingletonPtr())
        tutorial->cancelActiveTip();
    clearTutorAllowedViews();
    VRX_CATCH("void cMapView::onBackBtn(cView* btn)")
}

void cMapView::onAlphaHide()
{
    VRX_TRY
    if (m_back_to_menu)
    {
        if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
            watcher->clear();
        cMainMenu::bringUp();
    }
    hide();
    disable();
    vrx::cScavenger::discard(this);
    VRX_CATCH("void cMapView::onAlphaHide()")
}

void cMapView::onAwardsBtn(vrx::cView* btn)
{
    VRX_TRY
    cMapView* map = dynamic_cast<cMapView*>(btn ? btn->getParent() : nullptr);
    if (!map)
        return;
    // The map is passed as the owner because onAwardsOk expects the map as its view.
    cAwardScreen::open(map, &cMapView::onAwardsOk, map->m_show_time);
    // The map's UI hides behind the award screen, and the map takes no input until onAwardsOk.
    map->showUI(false);
    map->disable();
    VRX_CATCH("void cMapView::onAwardsBtn(cView* btn)")
}

void cMapView::onAwardsOk(vrx::cView* v)
{
    VRX_TRY
    cMapView* map = dynamic_cast<cMapView*>(v);
    if (!map)
        return;
    map->showUI(true);
    map->enable();
    // Any fade screen is taken down, and the map becomes the current screen again.
    hideFadeScreen();
    setCurrentScreen(map);
    VRX_CATCH("void cMapView::onAwardsOk(cView* v)")
}

void cMapView::startMusic()
{
    VRX_TRY
    stopMusic();
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
    {
        sounds->playLevelMusic(false);
        sounds->playMenuMusic(false);
        sounds->playMapMusic(true);
    }
    VRX_CATCH("void cMapView::startMusic()")
}

void cMapView::stopMusic()
{
    if (cGameSounds* sounds = cGameSounds::getSingletonPtr())
        sounds->playMapMusic(false);
}
