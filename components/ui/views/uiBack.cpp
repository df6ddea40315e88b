/*
 * Builds a back's decoration from four optional child groups of its element. Each element becomes
 * a new child view, which is loaded from that element and recorded in m_made. A background element
 * becomes a sliced cBorder only when slice margins are given without sheet columns and rows;
 * otherwise it becomes a plain cPicture. Particle effects start as soon as they are loaded and may
 * move their position into an offset.
 */
#include "uiBack.h"
#include "uiBorder.h"
#include "uiMultilineText.h"
#include "uiPicture.h"
#include "uiPyroEffect.h"
#include "uiTextLine.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxXml.h"

namespace vrx
{
    cBack::cBack(cView* parent) : cView(parent) {}

    cBack::~cBack()
    {
        // Only the set of pointers is emptied here; this line deletes no view.
        m_made.clear();
    }

    void cBack::loadXML(iXml* xml)
    {
        VRX_TRY
        cView::loadXML(xml);
        // Runs after cView::loadXML, so the decoration is made once the back's own attributes are
        // read.
        loadBack(xml);
        VRX_CATCH("cBack::loadXML")
    }

    void cBack::loadBack(iXml* xml)
    {
        VRX_TRY
        iXml* group = nullptr;
        iXml* element = nullptr;
        if (xml->getChild("Background", group) && group)
            for (UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
            {
                UInt columns = 0, rows = 0;
                Vector2 topLeft = Vector2::ZERO, bottomRight = Vector2::ZERO;
                parseValue(columns, element->getAttribute("AnimColumns"));
                parseValue(rows, element->getAttribute("AnimRows"));
                parseValue(topLeft, element->getAttribute("SliceTopLeft"));
                parseValue(bottomRight, element->getAttribute("SliceBottomRight"));
                const Bool sheet = columns != 0 && rows != 0;
                const Bool sliced = topLeft != Vector2::ZERO || bottomRight != Vector2::ZERO;
                // AnimColumns 4 with AnimRows 2 gives a plain picture even when slices are set.
                // Slices alone give a border, and neither gives a plain picture.
                cPicture* picture = sheet || !sliced ? new cPicture(this) : new cBorder(this);
                picture->loadXML(element);
                m_made.insert(picture);
            }
        if (xml->getChild("BackText", group) && group)
            for (UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
            {
                cTextLine* line = new cTextLine(this);
                line->loadXML(element);
                m_made.insert(line);
            }
        if (xml->getChild("BackMultitext", group) && group)
            for (UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
            {
                cMultilineText* text = new cMultilineText(this);
                text->loadXML(element);
                m_made.insert(text);
            }
        if (xml->getChild("BackPyro", group) && group)
            for (UInt i = 0; group->getChildAt(i, element, nullptr); ++i)
            {
                cPyroEffect* effect = new cPyroEffect(this, "");
                effect->loadXML(element);
                effect->start(false, 0.0f, nullptr, nullptr);
                m_made.insert(effect);
                Bool useOffset = false;
                parseValue(useOffset, element->getAttribute("UseOffset"));
                // With UseOffset the loaded position moves into the offset: position (10, 20)
                // becomes offset (10, 20) at position (0, 0).
                if (useOffset)
                {
                    const Vector2 position = effect->getPosition();
                    effect->setPosition(Vector2::ZERO);
                    effect->setOffset(position);
                }
            }
        VRX_CATCH("void cBack::loadBack(iXML* xml_doc)")
    }
}
