/*
 * Builds the sprite quad of a bar that shows the share current / maximum of its picture, cut from
 * the side m_side chooses. The texture coordinates are cut by the same share, so the image is
 * cropped rather than squeezed. progressChanged sets m_changed and rebuilds the quad through
 * makeTransform. Only then does it place the lid at the midpoint of the moving edge, read from the
 * new vertices.
 */
#include "uiProgressFloat.h"
#include "vrxCallStack.h"
#include "vrxGeometry.h"
#include "vrxParsers.h"
#include "vrxXml.h"

#include <OgreTexture.h>

#include <algorithm>
#include <utility>

namespace vrx
{
    cProgressFloat::cProgressFloat(cView* parent) : cPicture(parent) {}

    // A copy builds its own lid from the prototype's and lays itself out at once.
    cProgressFloat::cProgressFloat(const cProgressFloat& prototype)
        : cPicture(prototype), m_maxValue(prototype.m_maxValue), m_currentValue(prototype.m_currentValue), m_side(prototype.m_side)
    {
        if (prototype.m_lid)
        {
            m_lid = new cPicture(*prototype.m_lid);
            m_lid->setParent(this);
        }
        progressChanged();
    }

    void cProgressFloat::loadXML(iXml* xml)
    {
        VRX_TRY
        cPicture::loadXML(xml);
        parseValue(m_maxValue, xml->getAttribute("ProgressMaxValue"));
        parseValue(m_currentValue, xml->getAttribute("ProgressCurrentValue"));
        Int side = 0;
        parseValue(side, xml->getAttribute("Side"));
        setSide(side);
        iXml* lid = nullptr;
        if (xml->getChild("Lid", lid) && lid)
        {
            m_lid = new cPicture(this);
            m_lid->loadXML(lid);
        }
        progressChanged();
        VRX_CATCH("void cProgressFloat::loadXML(iXml* xml_doc)")
    }

    void cProgressFloat::progressChanged()
    {
        VRX_TRY
        m_changed = true;
        makeTransform();
        if (!m_lid)
            return;
        const sSpriteVertex* v = m_sprite.vertices;
        auto middle = [v](int a, int b) { return Vector2((v[a].x + v[b].x) / 2, (v[a].y + v[b].y) / 2); };
        // The vertices follow the corners (-w,-h), (w,-h), (w,h), (-w,h) before rotation, so each
        // case takes the edge that side moves: 0-3, 1-2, 0-1 and 2-3.
        switch (m_side)
        {
        case 0: m_lid->setPosition(middle(0, 3)); break;
        case 1: m_lid->setPosition(middle(1, 2)); break;
        case 2: m_lid->setPosition(middle(0, 1)); break;
        case 3: m_lid->setPosition(middle(2, 3)); break;
        default: break;
        }
        // The lid shows only while the value, already clamped by makeTransform, is above zero.
        if (m_currentValue != 0 && !m_lid->isOwnVisible())
            m_lid->show();
        else if (m_currentValue == 0 && m_lid->isOwnVisible())
            m_lid->hide();
        VRX_CATCH("void cProgressFloat::progressChanged()")
    }

    void cProgressFloat::makeTransform()
    {
        VRX_TRY
        if (!m_changed)
            return;
        m_anim_position = normalise(m_anim_position);
        const UInt frame = getAnimFrame();
        m_changed = false;
        // The value is clamped into 0 to the maximum, so a maximum of 100 and a current value of
        // 25 give t = 0.25 and a cut share of k = 0.75.
        if (m_currentValue > m_maxValue)
            m_currentValue = m_maxValue;
        if (m_currentValue < 0)
            m_currentValue = 0;
        // A bar with no maximum shows nothing of itself rather than an undefined share.
        const Float t = m_maxValue > 0 ? m_currentValue / m_maxValue : 0.0f;
        const Float k = 1 - t;

        Vector2 src(1, 1), hw(1, 1);
        if (m_picture)
        {
            const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(m_picture.get());
            src = Vector2(static_cast<Float>(texture->getSrcWidth()), static_cast<Float>(texture->getSrcHeight()));
            hw = Vector2(static_cast<Float>(texture->getWidth()), static_cast<Float>(texture->getHeight()));
            // A texture reporting any zero size falls back to 1 by 1, which keeps the divisions
            // below finite.
            if (src.x <= 0 || src.y <= 0 || hw.x <= 0 || hw.y <= 0)
                src = hw = Vector2(1, 1);
        }
        const FloatRect& rect = m_texture_rect;
        const Float cellW = (rect.right - rect.left) / static_cast<Float>(m_anim_columns) / src.x;
        const Float cellH = (rect.bottom - rect.top) / static_cast<Float>(m_anim_rows) / src.y;
        // Frames run row by row through the sheet: with 4 columns, frame 6 is column 2 of row 1.
        const UInt col = frame % m_anim_columns, row = frame / m_anim_columns;
        Float uL = rect.left / src.x + static_cast<Float>(col) * cellW, uR = uL + cellW;
        Float vT = rect.top / src.y + static_cast<Float>(row) * cellH, vB = vT + cellH;
        if (m_inverce_x)
            std::swap(uL, uR);
        if (m_inverce_y)
            std::swap(vT, vB);
        const Float w = m_size.x / 2, h = m_size.y / 2;
        Vector2 corners[4] = {Vector2(-w, -h), Vector2(w, -h), Vector2(w, h), Vector2(-w, h)};
        Float us[4] = {uL, uR, uR, uL};
        Float vs[4] = {vT, vT, vB, vB};
        const Float du = k * (uR - uL), dv = k * (vB - vT);
        // Side 0 moves the left corners right by k of the width: a width of 200 and k = 0.75 take
        // them from -100 to 50, leaving the right quarter. Sides 1, 2 and 3 keep the left part,
        // the +y part and the -y part.
        switch (m_side)
        {
        case 0:
            corners[0].x += k * m_size.x, corners[3].x += k * m_size.x;
            us[0] += du, us[3] += du;
            break;
        case 1:
            corners[1].x -= k * m_size.x, corners[2].x -= k * m_size.x;
            us[1] -= du, us[2] -= du;
            break;
        case 2:
            corners[0].y += k * m_size.y, corners[1].y += k * m_size.y;
            vs[0] += dv, vs[1] += dv;
            break;
        case 3:
            corners[2].y -= k * m_size.y, corners[3].y -= k * m_size.y;
            vs[2] -= dv, vs[3] -= dv;
            break;
        default: break;
        }
        // The crop is done before rotating, so a turned bar is cut along its own edge.
        const Ogre::Matrix3 rotation = makeRotationMatrix(m_angle);
        // The coordinates above are source pixels over source size; this scale turns them into
        // shares of the full texture. For example, rect.left 150 with source width 300 and texture
        // width 512 ends as 150 / 512.
        const Vector2 uvScale = src / hw;
        const Float alpha = getRootTransparency() * m_color.a;
        for (int i = 0; i < 4; ++i)
        {
            const Vector2 p = m_position + transformVector2(corners[i], rotation);
            sSpriteVertex& v = m_sprite.vertices[i];
            v.x = p.x;
            v.y = p.y;
            v.u = us[i] * uvScale.x;
            v.v = vs[i] * uvScale.y;
            v.r = m_color.r;
            v.g = m_color.g;
            v.b = m_color.b;
            v.a = alpha;
        }
        m_sprite.texture = m_picture ? m_picture->getHandle() : 0;
        m_sprite.renderType = m_render_type;
        VRX_CATCH("void cProgressFloat::makeTransform()")
    }
}
