/*
 * Plays a numbered comics from the comics file: scenes of timed texts, pictures and camera keys,
 * shown in turn behind a fading cover, after which the game is told how it went. The constructor
 * reads the layout and checks the comics with findMissingElement; any gap makes refuse mark it
 * loaded and refused. processLoad then builds one item per call, scene by scene, and loadWhole
 * runs it to the end. process runs the scene clock, moves the pictures with the camera and shows
 * items at their times; nextScene, startHiding and finish lead from scene to scene and to the end.
 */
#include "Comics.h"
#include "AppDelegate.h"
#include "ComicsItem.h"
#include "ComicsPicture.h"
#include "Effects/FadeEffect.h"
#include "Game.h"
#include "LayoutFile.h"
#include "ui/utils/uiScavenger.h"
#include "ui/views/uiControl3d.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <algorithm>
#include <cassert>
#include <string>

const vrx::String cComics::COMICS_FILE = "Comics/Comics.xml";

namespace
{
    typedef cComicsItem<vrx::cMultilineText> tComicsText;
    typedef cComicsItem<cComicsPicture<vrx::cControl>> tComicsFlatPicture;
    typedef cComicsItem<cComicsPicture<vrx::cControl3d>> tComicsModel;

    // The containers of a scene and the prefix of their items.
    const char* const kTexts = "MultilineTexts";
    const char* const kPictures = "Pictures";
    const char* const kCameras = "Cameras";

    // A Next press runs the scene clock this much faster until the next text's time.
    const vrx::Float kHurry = 100.0f;

    // The game's way to play a comics: it reuses a player that already exists or builds one for
    // number, loads it whole, shows it and makes it the current screen. A refused comics is shown
    // too, and ends in its first frame.
    class cComicsPlayer : public iLevelComics
    {
    public:
        vrx::Bool showComics(vrx::Int number) override
        {
            VRX_TRY
            cComics* comics = cComics::getSingletonPtr();
            if (!comics)
                comics = new cComics(number);
            comics->loadWhole();
            comics->showComics();
            if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
                delegate->setCurrentScreen(comics);
            return true;
            VRX_CATCH("Bool cComicsPlayer::showComics(Int number)")
        }
    };

    // numbered("Scene", 2) gives "Scene2"; scenes count from 1, items from t1 or p1.
    vrx::String numbered(const char* name, long long n) { return name + std::to_string(n); }

    // Null for a null parent or a missing child, so lookups can be nested as in item.
    vrx::iXml* childOf(vrx::iXml* parent, const vrx::String& name)
    {
        vrx::iXml* child = nullptr;
        if (!parent || !parent->getChild(name, child))
            return nullptr;
        return child;
    }

    // The file names a model or skeleton the game's data does not hold.
    vrx::Bool missingResource(vrx::iXml* element, const char* key)
    {
        // An empty name asks for nothing and counts as present.
        const vrx::String& name = element->getAttribute(key);
        return !name.empty() && !vrx::iResourceManager::getSingleton().resourceExists(name, "GameData");
    }
}

void cCameraProperty::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    pos = vrx::Vector2::ZERO;
    vrx::parseValue(pos, xml_doc->getAttribute("pos"));
    vrx::parseValue(time, xml_doc->getAttribute("time"));
    vrx::parseValue(scale, xml_doc->getAttribute("scale"));
    VRX_CATCH("void cCameraProperty::loadXML(iXml* xml_doc)")
}

cComics::cComics(vrx::Int comics) : vrx::cBack(nullptr), m_comics(comics)
{
    try
    {
        // The opening fade clears the cover, the closing one makes it opaque and the scene fade
        // clears it again; the layout may change the opening and closing times.
        m_fade_in.target = 0.0f;
        m_fade_in.time = 0.5f;
        m_fade_out.target = 1.0f;
        m_fade_out.time = 0.5f;
        m_fade_scene.target = 0.0f;
        m_fade_scene.time = 0.5f;
        m_next_button = new vrx::cTextAnimButton(this);
        m_next_button->setOnClick(&cComics::onNextButton);
        m_skip_button = new vrx::cTextAnimButton(this);
        m_skip_button->setOnClick(&cComics::onSkipButton);
        // Opaque from the start, but shown only while one of its fades runs.
        m_fade = new cFadeEffect(1.0f);
        m_fade->hide();
        m_fade->disable();
        m_doc = openLayoutFile(COMICS_FILE, m_file);
        // Without the file the player is still built, but refused, so the level goes on without
        // it.
        if (m_doc)
            loadXML(m_doc);
        else
            refuse(COMICS_FILE);
    }
    catch (...)
    {
        // The cover is a root view: nothing else frees it while the player is not built.
        delete m_fade;
        m_fade = nullptr;
        vrx::rethrowWithSignature("cComics::cComics(Int comics)");
    }
}

cComics::~cComics()
{
    VRX_TRY
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    // Still here when the level went before the comics ended.
    delete m_fade;
    // The closing fade's callback holds this; it is dropped with the player.
    m_fade_in.on_finish = nullptr;
    m_fade_out.on_finish = nullptr;
    m_fade_scene.on_finish = nullptr;
    m_text_times.clear();
    m_scenes.clear();
    VRX_CATCH("cComics::~cComics()")
}

void cComics::loadXML(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::cBack::loadXML(xml_doc);
    const struct
    {
        const char* key;
        vrx::cView* view;
    } children[] = {{"NextButton", m_next_button}, {"SkipButton", m_skip_button}, {"Fade", m_fade}};
    for (const auto& child : children)
        if (vrx::iXml* element = childOf(xml_doc, child.key))
            child.view->loadXML(element);
    // Whatever the cover's layout says, it stays hidden and idle until a fade starts it.
    m_fade->hide();
    m_fade->disable();
    vrx::parseValue(m_fade_in.time, xml_doc->getAttribute("FadeInTime"));
    vrx::parseValue(m_fade_out.time, xml_doc->getAttribute("FadeOutTime"));
    // Kept so that each fade can put the cover back at its layout depth.
    m_fade_deep = m_fade->getDeep();
    m_comics_node = childOf(xml_doc, numbered("Comics", m_comics));
    assert(m_scenes.empty() && "m_scenes.empty()");
    const vrx::String missing = findMissingElement();
    if (!missing.empty())
    {
        refuse(missing);
        return;
    }
    // One scene per child of the comics node; loading starts at the first scene's step 0.
    m_scenes.resize(m_comics_node->getChildrenCount());
    m_load_scene = 0;
    m_load_step = 0;
    VRX_CATCH("void cComics::loadXML(iXml* xml_doc)")
}

// Returns the path of the first gap, such as "Comics2/Scene3/Pictures/p4", or an empty string when
// nothing lacks. Scenes must be named Scene1 to SceneN for N children, and items t1 or p1 onward,
// one for each child of their container.
vrx::String cComics::findMissingElement() const
{
    VRX_TRY
    const vrx::String comics = numbered("Comics", m_comics);
    if (!m_comics_node)
        return comics;
    const vrx::UInt scenes = m_comics_node->getChildrenCount();
    if (scenes == 0)
        return comics + "/Scene1";
    for (vrx::UInt k = 1; k <= scenes; ++k)
    {
        const vrx::String scene_name = numbered("Scene", k);
        vrx::iXml* scene = childOf(m_comics_node, scene_name);
        if (!scene)
            return comics + "/" + scene_name;
        const struct
        {
            const char* container;
            const char* prefix;
        } containers[] = {{kTexts, "t"}, {kPictures, "p"}, {kCameras, "p"}};
        for (const auto& kind : containers)
        {
            vrx::iXml* container = childOf(scene, kind.container);
            if (!container)
                continue;
            const vrx::String path = comics + "/" + scene_name + "/" + kind.container + "/";
            // A container is there for its items: an empty one lacks its first.
            const vrx::UInt count = std::max(1u, container->getChildrenCount());
            for (vrx::UInt i = 1; i <= count; ++i)
            {
                vrx::iXml* element = childOf(container, numbered(kind.prefix, i));
                if (!element)
                    return path + numbered(kind.prefix, i);
                // kind.container is the kPictures pointer itself, so comparing pointers picks the
                // pictures; only they name a mesh and an animation.
                if (kind.container == kPictures)
                    for (const char* key : {"Mesh", "Animation"})
                        if (missingResource(element, key))
                            return path + numbered(kind.prefix, i) + "'s " + key + " \"" + element->getAttribute(key) +
                                   "\"";
            }
        }
    }
    return "";
    VRX_CATCH("String cComics::findMissingElement() const")
}

// Marking the comics loaded and refused makes processLoad return at once and process finish it in
// the first frame it is enabled.
void cComics::refuse(const vrx::String& what)
{
    vrx::logError(COMICS_FILE + ": comics " + std::to_string(m_comics) + " lacks " + what +
                  "; it is left out and the level goes on");
    m_refused = true;
    m_loaded = true;
    m_scenes.clear();
}

vrx::iXml* cComics::item(const char* container, const char* prefix, vrx::UInt n) const
{
    return childOf(childOf(m_scene_node, container), numbered(prefix, n));
}

vrx::UInt cComics::itemCount(const char* container) const
{
    vrx::iXml* element = childOf(m_scene_node, container);
    return element ? element->getChildrenCount() : 0;
}

// The scene lasts until its last item stops showing: an item shown at 2 s for 3 s moves the end to
// 5 s, unless the end is later already.
void cComics::addToSceneEnd(const iComicsItem& item)
{
    m_scene_end = std::max(m_scene_end, item.getTimeShow() + item.getTimeShowing());
}

iComicsItem* cComics::loadText(vrx::iXml* element)
{
    VRX_TRY
    tComicsText* text = new tComicsText(this);
    text->loadXML(element);
    return text;
    VRX_CATCH("iComicsItem* cComics::loadText(iXml* element)")
}

iComicsItem* cComics::loadPicture(vrx::iXml* element)
{
    VRX_TRY
    if (element->getAttribute("Mesh").empty())
    {
        tComicsFlatPicture* picture = new tComicsFlatPicture(this);
        picture->loadXML(element);
        return picture;
    }
    tComicsModel* model = new tComicsModel(this);
    model->loadXML(element);
    // The model plays its first animation name only when it has a mesh, an animation and its play
    // flag set.
    if (model->getMesh() && model->isPlayAnimation() && model->getAnimation())
    {
        const vrx::StringVectorPtr names = model->getAnimationNames();
        if (names && !names->empty() && !names->front().empty())
            model->playAnimation(names->front(), model->getAnimLoop(), model->getIsAniblend());
    }
    return model;
    VRX_CATCH("iComicsItem* cComics::loadPicture(iXml* element)")
}

// Loads one unit per call and returns true only once everything is loaded: step 0 reads the scene
// header, step 1 one text, step 2 one picture, step 3 one camera key, closing the scene after its
// last key. A scene with 2 texts, 1 picture and no camera key takes 5 calls: the header, t1, t2,
// p1, then the default and closing keys. A step whose container is empty still takes one call.
vrx::Bool cComics::processLoad()
{
    VRX_TRY
    if (m_loaded)
        return true;
    // Refused comics return above, and findMissingElement made sure of at least one scene, so the
    // index is valid.
    sComicsScene& scene = m_scenes[m_load_scene];
    switch (m_load_step)
    {
    case 0:
        m_scene_node = childOf(m_comics_node, numbered("Scene", m_load_scene + 1));
        vrx::parseValue(scene.time_showing, m_scene_node->getAttribute("TimeShowing"));
        m_scene_end = 0.0f;
        m_load_step = 1;
        m_load_text = 0;
        return false;
    case 1:
    {
        const vrx::UInt count = itemCount(kTexts);
        if (count > 0)
        {
            iComicsItem* text = loadText(item(kTexts, "t", m_load_text + 1));
            scene.texts.push_back(text);
            scene.text_times.push_back(text->getTimeShow());
            addToSceneEnd(*text);
            ++m_load_text;
        }
        if (m_load_text >= count)
        {
            m_load_step = 2;
            m_load_picture = 0;
        }
        return false;
    }
    case 2:
    {
        const vrx::UInt count = itemCount(kPictures);
        if (count > 0)
        {
            iComicsItem* picture = loadPicture(item(kPictures, "p", m_load_picture + 1));
            scene.pictures.push_back(picture);
            addToSceneEnd(*picture);
            ++m_load_picture;
        }
        if (m_load_picture >= count)
        {
            m_load_step = 3;
            m_load_camera = 0;
        }
        return false;
    }
    default:
    {
        const vrx::UInt count = itemCount(kCameras);
        if (count > 0)
        {
            cCameraProperty key;
            key.loadXML(item(kCameras, "p", m_load_camera + 1));
            scene.cameras.push_back(key);
            m_scene_end = std::max(m_scene_end, key.time);
            if (++m_load_camera < count)
                return false;
        }
        else
            scene.cameras.push_back(cCameraProperty());
        // The closing key holds the last key's view until the last item has gone.
        cCameraProperty closing = scene.cameras.back();
        // The closing key's time is the scene end, which takes in every key's time as well as
        // every item's end.
        closing.time = m_scene_end;
        scene.cameras.push_back(closing);
        ++m_load_scene;
        if (m_load_scene >= m_scenes.size())
        {
            // The clock starts with the first scene's text times, in file order.
            m_text_times.assign(m_scenes.front().text_times.begin(), m_scenes.front().text_times.end());
            m_loaded = true;
            return true;
        }
        m_load_step = 0;
        return false;
    }
    }
    VRX_CATCH("Bool cComics::processLoad()")
}

void cComics::onLoadFinish()
{
    VRX_TRY
    if (cGame* game = cGame::getSingletonPtr())
        game->start();
    VRX_CATCH("void cComics::onLoadFinish()")
}

void cComics::loadWhole()
{
    VRX_TRY
    while (!processLoad())
    {
    }
    VRX_CATCH("void cComics::loadWhole()")
}

void cComics::showComics()
{
    VRX_TRY
    if (m_refused)
    {
        // Nothing of it is drawn; shown, it is processed, and ends in its first frame.
        for (vrx::cView* child : vrx::tViewSet(getChildren()))
            child->hide();
    }
    else
    {
        m_fade->setDeep(m_fade_deep);
        // The cover, opaque at first, fades to clear over the opening time.
        m_fade->start(m_fade_in.target, m_fade_in.time, m_fade_in.on_finish);
    }
    enable();
    show();
    VRX_CATCH("void cComics::showComics()")
}

// Holds the last key not later than time and moves toward the next in a straight line: keys at 0 s
// with scale 1 and at 4 s with scale 2 give, at 1 s, k = 0.25 and zoom 1.25.
void cComics::cameraAt(const sComicsScene& scene, vrx::Float time, vrx::Vector2& point, vrx::Float& zoom) const
{
    const std::vector<cCameraProperty>& keys = scene.cameras;
    // Before a first key later than 0 s the camera holds that key.
    size_t a = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].time <= time)
            a = i;
    const cCameraProperty& from = keys[a];
    // Past the last key the view stays on it.
    if (a + 1 >= keys.size() || from.time > time)
    {
        point = from.pos;
        zoom = from.scale;
        return;
    }
    // The next key lies after the clock, so the span is never empty.
    const cCameraProperty& to = keys[a + 1];
    const vrx::Float k = (time - from.time) / (to.time - from.time);
    point = from.pos + (to.pos - from.pos) * k;
    zoom = from.scale + (to.scale - from.scale) * k;
}

void cComics::process()
{
    VRX_TRY
    vrx::cBack::process();
    if (m_refused)
    {
        // Refused comics finish in their first enabled frame; finish guards itself against a
        // second call.
        if (isEnabled() && !m_finished)
            finish();
        return;
    }
    if (!isVisible() || !isEnabled() || getFadeState() != vrx::FS_NONE || m_scenes.empty())
        return;
    const sComicsScene& scene = m_scenes[m_current_scene];
    // While a switch waits the scene's time is up already: a scene of no time would otherwise pass
    // every scene after it in as many frames.
    if (!m_scene_pending && m_time >= scene.time_showing)
    {
        nextScene();
        return;
    }
    vrx::Vector2 point;
    vrx::Float zoom = 1.0f;
    cameraAt(scene, m_time, point, zoom);
    for (iComicsItem* picture : scene.pictures)
    {
        // The pictures move and grow with the camera; the texts stay.
        picture->zoomAbout(point, zoom);
        if (!picture->isShown() && m_time >= picture->getTimeShow())
            picture->startShowing();
    }
    for (iComicsItem* text : scene.texts)
        if (!text->isShown() && m_time >= text->getTimeShow())
            text->startShowing();
    // The switch waits for the cover's running fade to end; then the scene fade starts, the old
    // scene's items are hidden and disabled, and the clock takes the new scene's text times.
    // nextScene has set the clock to 0 already.
    if (m_scene_pending && m_fade->isFinished())
    {
        m_scene_pending = false;
        m_fade->start(m_fade_scene.target, m_fade_scene.time, m_fade_scene.on_finish);
        for (const std::vector<iComicsItem*>* items : {&scene.texts, &scene.pictures})
            for (iComicsItem* item : *items)
            {
                item->control()->hide();
                item->control()->disable();
            }
        m_current_scene = m_next_scene;
        const std::vector<vrx::Float>& times = m_scenes[m_current_scene].text_times;
        m_text_times.assign(times.begin(), times.end());
        return;
    }
    // Hurrying, with the clock at 1 s, the next text at 3 s and a 0.05 s frame, the step is 5 s,
    // and the clock stops at 3 s rather than 6 s.
    const vrx::Float step = vrx::iTime::getSingleton().getFrameTime() * m_speed;
    // A hurry stops at the next text's time, so that a slow frame never carries the clock past a
    // caption the player has not seen.
    if (m_speed > 1.0f && !m_text_times.empty() && m_text_times.front() > m_time)
        m_time = std::min(m_time + step, m_text_times.front());
    else
        m_time += step;
    // Reaching a text's time drops it from the list and ends the hurry, so each Next press hurries
    // to one text only.
    if (!m_text_times.empty() && m_text_times.front() <= m_time)
    {
        m_text_times.pop_front();
        m_speed = 1.0f;
    }
    VRX_CATCH("void cComics::process()")
}

void cComics::onNextButton(vrx::cView* /*_sender*/)
{
    VRX_TRY
    cComics* comics = getSingletonPtr();
    if (!comics)
        return;
    // Next hurries toward the scene's next text while one is left, and moves on to the next scene
    // otherwise.
    if (!comics->m_text_times.empty())
        comics->m_speed = kHurry;
    else
        comics->nextScene();
    VRX_CATCH("void cComics::onNextButton(cView* _sender)")
}

void cComics::onSkipButton(vrx::cView* /*_sender*/)
{
    VRX_TRY
    if (cComics* comics = getSingletonPtr())
        comics->startHiding();
    VRX_CATCH("void cComics::onSkipButton(cView* _sender)")
}

void cComics::nextScene()
{
    VRX_TRY
    ++m_next_scene;
    if (m_next_scene < m_scenes.size())
    {
        m_scene_pending = true;
        m_time = 0.0f;
    }
    else
        startHiding();
    VRX_CATCH("void cComics::nextScene()")
}

void cComics::startHiding()
{
    VRX_TRY
    if (m_hiding)
        return;
    // Guarded so that a second Skip, or the last scene ending, starts no second closing fade.
    m_hiding = true;
    disable();
    // finish runs when the cover has become opaque.
    m_fade_out.on_finish = [this] { finish(); };
    m_fade->setDeep(m_fade_deep);
    m_fade->start(m_fade_out.target, m_fade_out.time, m_fade_out.on_finish);
    VRX_CATCH("void cComics::startHiding()")
}

void cComics::finish()
{
    VRX_TRY
    if (m_finished)
        return;
    // The screen is forgotten and the player freed after the frame, the cover with it; the game
    // then learns true when the comics played and false when it was refused.
    m_finished = true;
    if (vrx::cAppDelegate* delegate = vrx::cAppDelegate::getSingletonPtr())
        delegate->forgetScreen(this);
    if (getParent())
        setParent(nullptr);
    disable();
    vrx::cScavenger::discard(this);
    if (m_fade)
    {
        m_fade->hide();
        m_fade->disable();
        // With m_fade null, the destructor's delete of it does nothing, and the scavenger frees
        // the cover.
        vrx::cScavenger::discard(m_fade);
        m_fade = nullptr;
    }
    if (cGame* game = cGame::getSingletonPtr())
        game->onComicsFinished(!m_refused);
    VRX_CATCH("void cComics::finish()")
}

void cComics::setPause(vrx::Bool flag)
{
    VRX_TRY
    if (m_finished)
        return;
    // After finish m_fade is null, which the guard above keeps this from touching; a pause stops
    // the player and its cover together.
    if (flag)
    {
        disable();
        m_fade->disable();
        return;
    }
    // Only the closing fade keeps it still: a resume in the opening fade plays on with the fade.
    if (!m_hiding)
        enable();
    m_fade->enable();
    VRX_CATCH("void cComics::setPause(Bool flag)")
}

iLevelComics& comicsPlayer()
{
    // One player serves the whole program.
    static cComicsPlayer player;
    return player;
}
