// What the comics player keeps of one scene of "Comics/Comics.xml": its items in file order, its
// camera keys (the file's, or one plain key, and then the closing key at the scene's end time), the
// times its texts appear, and how long it plays.
#pragma once

#include "vrxTypes.h"

#include <vector>

namespace vrx
{
    class iXml;
}
class iComicsItem;

// A camera key: at `time` seconds of scene time the pictures are zoomed by `scale` about `pos`.
class cCameraProperty
{
public:
    virtual ~cCameraProperty() = default;
    // "pos" (0 0 when absent), "time" and "scale" (kept when absent).
    virtual void loadXML(vrx::iXml* xml_doc);

    vrx::Vector2 pos = vrx::Vector2::ZERO;
    vrx::Float scale = 1.0f;
    vrx::Float time = 0.0f;
};

struct sComicsScene
{
    // The items are the comics screen's children; the scene only lists them.
    std::vector<iComicsItem*> texts;
    std::vector<iComicsItem*> pictures;
    std::vector<cCameraProperty> cameras;
    std::vector<vrx::Float> text_times;
    vrx::Float time_showing = 0.0f;
};
