/*
 * Builds this back's children from four optional groups of the element: Background pictures,
 * BackText lines, BackMultitext texts and BackPyro effects. Each child is made with this back as
 * its parent, loaded from its own element and added to m_made, and only then handed with that
 * element to the window-mode watcher. The watcher therefore records the position the element set.
 * With no watcher, the children are made all the same and stay where their elements put them.
 */
#include "WatcherBack.h"
#include "WindowModeWatcher.h"
#include "ui/views/uiBorder.h"
#include "ui/views/uiMultilineText.h"
#include "ui/views/uiPicture.h"
#include "ui/views/uiPyroEffect.h"
#include "ui/views/uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace
{
    // Registration is skipped when the watcher singleton is absent; otherwise the watcher itself
    // decides from the element's fs_h_align whether to keep a record.
    void watch(vrx::cControl* control, vrx::iXml* element)
    {
        if (cWindowModeWatcher* watcher = cWindowModeWatcher::getSingletonPtr())
            watcher->loadXML(control, element);
    }
}

// The same children as the plain back makes, from the same elements in the same order, each
// registered with the watcher once it stands where its element puts it.
void cWatcherBack::loadBack(vrx::iXml* xml_doc)
{
    VRX_TRY
    vrx::iXml* group = nullptr;
    vrx::iXml* element = nullptr;
    // A missing group leaves that kind of child unmade; within a group the loop stops at the first
    // index getChildAt can't fill, so children follow their element order.
    if (xml_doc->getChild("Background", group) && group)
        for (vrx::UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
        {
            vrx::UInt columns = 0, rows = 0;
            vrx::Vector2 top_left = vrx::Vector2::ZERO, bottom_right = vrx::Vector2::ZERO;
            vrx::parseValue(columns, element->getAttribute("AnimColumns"));
            vrx::parseValue(rows, element->getAttribute("AnimRows"));
            vrx::parseValue(top_left, element->getAttribute("SliceTopLeft"));
            vrx::parseValue(bottom_right, element->getAttribute("SliceBottomRight"));
            // A picture with both AnimColumns and AnimRows nonzero is a sheet and stays a plain
            // picture even with slice corners; only a sliced non-sheet becomes a border, e.g.
            // columns 4, rows 0 and SliceTopLeft (8,8) give a border.
            const vrx::Bool sheet = columns != 0 && rows != 0;
            const vrx::Bool sliced = top_left != vrx::Vector2::ZERO || bottom_right != vrx::Vector2::ZERO;
            vrx::cPicture* picture = sheet || !sliced ? new vrx::cPicture(this) : new vrx::cBorder(this);
            picture->loadXML(element);
            m_made.insert(picture);
            // Registration comes after loadXML because the watcher takes the control's current
            // position as its windowed place.
            watch(picture, element);
        }
    if (xml_doc->getChild("BackText", group) && group)
        for (vrx::UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
        {
            vrx::cTextLine* line = new vrx::cTextLine(this);
            line->loadXML(element);
            m_made.insert(line);
            watch(line, element);
        }
    if (xml_doc->getChild("BackMultitext", group) && group)
        for (vrx::UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
        {
            vrx::cMultilineText* text = new vrx::cMultilineText(this);
            text->loadXML(element);
            m_made.insert(text);
            watch(text, element);
        }
    if (xml_doc->getChild("BackPyro", group) && group)
        for (vrx::UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
        {
            vrx::cPyroEffect* effect = new vrx::cPyroEffect(this, "");
            effect->loadXML(element);
            effect->start(false, 0.0f, nullptr, nullptr);
            m_made.insert(effect);
            vrx::Bool use_offset = false;
            vrx::parseValue(use_offset, element->getAttribute("UseOffset"));
            // With UseOffset the loaded position moves into the offset and the position becomes
            // zero; the watcher registered next records that zero, so in full screen x becomes the
            // left edge (align 1) or the right edge minus the resolution width, and the offset
            // stays as it is.
            if (use_offset)
            {
                const vrx::Vector2 position = effect->getPosition();
                effect->setPosition(vrx::Vector2::ZERO);
                effect->setOffset(position);
            }
            watch(effect, element);
        }
    VRX_CATCH("void cWatcherBack::loadBack(iXml* xml_doc)")
}
