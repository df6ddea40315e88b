// The comics player: plays one numbered comics of "Comics/Comics.xml" full screen, before a level
// whose comics the player has not seen and after the last level's goals. It loads one element a
// step behind the loading screen (or all at once for the closing comics), then runs a scene clock
// that starts each text and picture at its time, zooms the pictures with the scene's camera and
// changes scene when a scene's time is up. Next hurries to the next text or scene, Skip ends it. A
// cover fades away at the start and over everything at the end; then the player goes and tells the
// level, which plays on or shows its results.
#pragma once

#include "ComicsScene.h"
#include "LevelInterfaces.h"
#include "Loadable.h"
#include "ui/views/uiBack.h"
#include "vrxSingleton.h"
#include "vrxXmlResource.h"

#include <deque>
#include <functional>
#include <vector>

namespace vrx
{
    class cTextAnimButton;
}
class cFadeEffect;

// A run of the cover: to this alpha, over this time, then the call (may be empty).
struct sFadeParams
{
    vrx::Float target = 0.0f;
    vrx::Float time = 0.0f;
    std::function<void()> on_finish;
};

class cComics : public vrx::cBack, public iLoadable, public vrx::cSingleton<cComics>
{
public:
    static const vrx::String COMICS_FILE;

    // A root view, hidden and disabled, for comics number `comics`. The whole comics is checked
    // here: a file without an element its counts call for is refused (logged); it loads at once,
    // shows nothing and ends in its first frame.
    explicit cComics(vrx::Int comics);
    ~cComics() override;

    void loadXML(vrx::iXml* xml_doc) override;
    void process() override;

    // One element a step: a scene takes 1 + max(1, texts) + max(1, pictures) + max(1, camera
    // keys) steps. True after the step that completes the last scene.
    vrx::Bool processLoad() override;
    // The loading screen's Continue: the level starts and shows this comics.
    void onLoadFinish() override;
    // Every step now, as the closing comics loads within its frame.
    void loadWhole();

    void showComics();
    void setPause(vrx::Bool flag);

    static void onNextButton(vrx::cView* _sender);
    static void onSkipButton(vrx::cView* _sender);

    void startHiding();
    void nextScene();
    void finish();

    vrx::Int getComicsNumber() const { return m_comics; }
    vrx::Bool isRefused() const { return m_refused; }
    const std::vector<sComicsScene>& getScenes() const { return m_scenes; }
    vrx::UInt getCurrentScene() const { return m_current_scene; }
    vrx::Float getTime() const { return m_time; }
    vrx::Float getSpeed() const { return m_speed; }
    vrx::Bool isScenePending() const { return m_scene_pending; }
    vrx::Bool isHiding() const { return m_hiding; }
    const std::deque<vrx::Float>& getTextTimes() const { return m_text_times; }
    vrx::cTextAnimButton* getNextButton() const { return m_next_button; }
    vrx::cTextAnimButton* getSkipButton() const { return m_skip_button; }
    cFadeEffect* getCover() const { return m_fade; }
    // The camera's point and zoom at the scene clock's time.
    void cameraAt(const sComicsScene& scene, vrx::Float time, vrx::Vector2& point, vrx::Float& zoom) const;

private:
    // The name of the first element the comics needs and the file lacks; empty when it is whole.
    vrx::String findMissingElement() const;
    void refuse(const vrx::String& what);
    // Reads one item of a container into a new child of the comics.
    iComicsItem* loadText(vrx::iXml* element);
    iComicsItem* loadPicture(vrx::iXml* element);
    // The n-th element of a scene's container ("t" + n or "p" + n), counted from 1.
    vrx::iXml* item(const char* container, const char* prefix, vrx::UInt n) const;
    vrx::UInt itemCount(const char* container) const;
    void addToSceneEnd(const iComicsItem& item);

    std::vector<sComicsScene> m_scenes;
    std::deque<vrx::Float> m_text_times;
    vrx::cTextAnimButton* m_next_button = nullptr;
    vrx::cTextAnimButton* m_skip_button = nullptr;
    // A root view of its own, in front of the scenes.
    cFadeEffect* m_fade = nullptr;
    sFadeParams m_fade_in;
    sFadeParams m_fade_out;
    sFadeParams m_fade_scene;
    vrx::Float m_fade_deep = 0.0f;
    vrx::Float m_time = 0.0f;
    vrx::UInt m_current_scene = 0;
    vrx::UInt m_next_scene = 0;
    vrx::Int m_comics = 0;
    vrx::Bool m_scene_pending = false;
    vrx::Float m_speed = 1.0f;
    vrx::XmlResourcePtr m_file;
    vrx::iXml* m_doc = nullptr;
    vrx::UInt m_load_scene = 0;
    vrx::iXml* m_comics_node = nullptr;
    vrx::iXml* m_scene_node = nullptr;
    vrx::Int m_load_step = 0;
    vrx::Float m_scene_end = 0.0f;
    vrx::UInt m_load_text = 0;
    vrx::UInt m_load_picture = 0;
    vrx::UInt m_load_camera = 0;
    // Refused: the file lacks what the comics needs; it ends as soon as it is shown.
    vrx::Bool m_refused = false;
    vrx::Bool m_loaded = false;
    // From startHiding on: a resume leaves it disabled.
    vrx::Bool m_hiding = false;
    vrx::Bool m_finished = false;
};

// How the level plays its comics: the player made for it behind the loading screen, or one made
// and loaded whole at once; it becomes the current screen.
iLevelComics& comicsPlayer();
