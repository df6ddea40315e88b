/*
 * Holds the geometry, colour and frame animation of a drawn view and turns them into sprite quads
 * for the sprite manager. Setters store a value and raise m_changed when it differs. getSprite and
 * getSprites call makeTransform, which rebuilds the quads only while that flag is set. A single
 * quad comes from makeSprite; makeSprites builds a list, cutting the frame into up to nine pieces
 * in offset mode. Shown controls sit in the shared render set, and changes in position or depth
 * are passed down to child controls by the same offset.
 */
#include "uiControl.h"
#include "ui/utils/uiSpriteManager.h"
#include "ui/utils/uiUI.h"
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreMath.h>
#include <OgreTexture.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vrx
{
    namespace
    {
        // Sizes a picture's texture and frame grid for makeSprite and makeSprites. Every field
        // starts at 1, so a control with no picture still gets non-zero divisors.
        struct sPictureMeasures
        {
            // src is the image size and hw the texture's getWidth/getHeight size, with uvScale =
            // src/hw. frame is the fraction of the image that one animation frame covers, times
            // the tile repeat. origin is the texture rect's top-left over the image size, scaled
            // by uvScale.
            Vector2 src = Vector2(1, 1);
            Vector2 hw = Vector2(1, 1);
            Vector2 uvScale = Vector2(1, 1);
            Vector2 frame = Vector2(1, 1);
            Vector2 origin = Vector2::ZERO;
        };

        // Writes the field and raises the change flag only when the value differs, so setting the
        // same value costs no rebuild.
        template <class T>
        void setChanging(T& field, const T& value, cChangeFlag& changed)
        {
            if (field == value)
                return;
            field = value;
            changed = true;
        }
    }

    cControl::cControl(cView* parent) : cView(parent)
    {
        // A control made directly starts fully opaque.
        m_transparency = 1.0f;
    }

    cControl::cControl(const cControl& prototype)
        : cView(prototype),
          cState(prototype),
          m_angle(prototype.m_angle),
          m_position(prototype.m_position),
          m_size(prototype.m_size),
          m_tile(prototype.m_tile),
          m_render_type(prototype.m_render_type),
          m_alpha_ref(prototype.m_alpha_ref),
          m_anim_position(prototype.m_anim_position),
          m_inverce_x(prototype.m_inverce_x),
          m_inverce_y(prototype.m_inverce_y),
          m_double_anim_render(prototype.m_double_anim_render),
          m_multi_sprites(prototype.m_multi_sprites),
          m_lighting_enable(prototype.m_lighting_enable),
          m_light_table(prototype.m_light_table),
          m_power(prototype.m_power),
          m_color(prototype.m_color),
          m_anim_blend_value(0.0f),
          m_anim_blend_time(prototype.m_anim_blend_time),
          m_is_aniblend(prototype.m_is_aniblend),
          m_anim_flow(prototype.m_anim_flow),
          m_deep(prototype.m_deep)
    {
        // The transparency stays the view copy's 0: a copy is drawn only once shown, and showing
        // gives it 1.
    }

    cControl& cControl::operator=(const cControl& other)
    {
        VRX_TRY
        if (this == &other)
            return *this;
        // The cView base is not assigned, so parent, children and visibility stay as they were.
        cState::operator=(other);
        m_angle = other.m_angle;
        m_position = other.m_position;
        m_size = other.m_size;
        m_render_type = other.m_render_type;
        m_anim_position = other.m_anim_position;
        m_inverce_x = other.m_inverce_x;
        m_inverce_y = other.m_inverce_y;
        m_lighting_enable = other.m_lighting_enable;
        m_light_table = other.m_light_table;
        m_power = other.m_power;
        m_anim_flow = other.m_anim_flow;
        // Depth goes through setDeep, so children shift with it and the render set takes the new
        // value.
        setDeep(other.m_deep);
        // Forces the next makeTransform to rebuild.
        m_changed = true;
        return *this;
        VRX_CATCH("cControl &cControl::operator=(const cControl &other)")
    }

    cControl::~cControl()
    {
        cControl::hid();
        cUI::getRenderSet().erase(this);
        if (cSpriteManager* sprites = cSpriteManager::getSingletonPtr())
        {
            // Drops any records the sprite manager keeps that point into this object, such as the
            // single and second sprites.
            sprites->forgetSprites(this, reinterpret_cast<const char*>(this) + sizeof(cControl));
            // The whole room: a list that shrank since it was drawn still has records past its end.
            sprites->forgetSprites(m_sprites.data(), m_sprites.data() + m_sprites.capacity());
        }
        m_tasks.clear();
        m_sprites.clear();
    }

    void cControl::process()
    {
        VRX_TRY
        cView::process();
        VRX_CATCH("void cControl::process()")
    }

    void cControl::showed()
    {
        VRX_TRY
        cUI::getRenderSet().insert(this);
        cView::showed();
        VRX_CATCH("void cControl::showed()")
    }

    void cControl::hid()
    {
        VRX_TRY
        cUI::getRenderSet().erase(this);
        cView::hid();
        VRX_CATCH("void cControl::hid()")
    }

    void cControl::parentTransparenty()
    {
        VRX_TRY
        m_changed = true;
        cView::parentTransparenty();
        VRX_CATCH("void cControl::parentTransparenty()")
    }

    void cControl::setAngle(const Float& angle) { setChanging(m_angle, angle, m_changed); }
    void cControl::setSize(const Vector2& size) { setChanging(m_size, size, m_changed); }
    void cControl::setAlphaRef(const Ogre::uint8& alphaRef) { setChanging(m_alpha_ref, alphaRef, m_changed); }
    void cControl::setTile(const Vector2& tile) { setChanging(m_tile, tile, m_changed); }
    void cControl::setInverceX(const Bool& inverce) { setChanging(m_inverce_x, inverce, m_changed); }
    void cControl::setInverceY(const Bool& inverce) { setChanging(m_inverce_y, inverce, m_changed); }
    void cControl::setDoubleAnimRender(const Bool& on) { setChanging(m_double_anim_render, on, m_changed); }
    void cControl::setColor(const Color& color) { setChanging(m_color, color, m_changed); }
    void cControl::setLightingEnable(const Bool& on) { setChanging(m_lighting_enable, on, m_changed); }
    void cControl::setLightTable(const Int& table) { setChanging(m_light_table, table, m_changed); }
    void cControl::setPower(const Float& power) { setChanging(m_power, power, m_changed); }
    void cControl::setAnimPosition(const Float& position) { setChanging(m_anim_position, position, m_changed); }
    // The quads carry the render type: a new one shows once they are built again.
    void cControl::setRenderType(const UInt& renderType) { setChanging(m_render_type, renderType, m_changed); }

    void cControl::setMesh(Ogre::ResourcePtr mesh)
    {
        // The blend between animations restarts from 0 only when the mesh really changes.
        if (mesh != m_mesh)
            m_anim_blend_value = 0.0f;
        cState::setMesh(mesh);
    }

    void cControl::setPosition(const Vector2& position)
    {
        VRX_TRY
        const Vector2 d = position - m_position;
        // Children move by the same offset. A parent going from (10,10) to (15,10) takes a child
        // at (20,30) to (25,30), and that child passes the move on to its own children.
        for (auto it = m_children.begin(); it != m_children.end();)
        {
            cView* view = *it;
            if (cControl* child = dynamic_cast<cControl*>(view))
            {
                child->setPosition(child->m_position + d);
                child->m_changed = true;
            }
            // After each child's update, the next child is found again with upper_bound instead of
            // stepping the held iterator.
            it = m_children.upper_bound(view);
        }
        m_position = position;
        m_changed = true;
        VRX_CATCH("void cControl::setPosition(const Vector2 &position)")
    }

    void cControl::setDeep(Float deep)
    {
        VRX_TRY
        // Nothing moves: neither the draw order nor the quads change.
        if (deep == m_deep)
            return;
        // Children keep their depth gap: a parent going from 2 to 5 takes a child at 3 to 6.
        const Float d = deep - m_deep;
        for (auto it = m_children.begin(); it != m_children.end();)
        {
            cView* view = *it;
            if (cControl* child = dynamic_cast<cControl*>(view))
            {
                child->setDeep(child->m_deep + d);
                child->m_changed = true;
            }
            it = m_children.upper_bound(view);
        }
        tRenderSet& renderSet = cUI::getRenderSet();
        // A member of the render set is taken out before its depth changes and put back after, so
        // the set sees the new depth on insertion. A control that is not in the set only gets the
        // new value.
        if (isVisible() && renderSet.erase(this))
        {
            m_deep = deep;
            renderSet.insert(this);
        }
        m_deep = deep;
        m_changed = true;
        VRX_CATCH("void cControl::setDeep(float deep)")
    }

    void cControl::setAlpha(Float alpha)
    {
        // The alpha is clamped to [0,1] first: 1.4 becomes 1 and -0.2 becomes 0.
        setChanging(m_color.a, std::min(1.0f, std::max(0.0f, alpha)), m_changed);
    }

    FloatRect cControl::getRect() const
    {
        // The position is the centre: a control at (50,50) with size (20,10) spans (40,45) to
        // (60,55).
        return makeRect(m_position - m_size / 2, m_position + m_size / 2);
    }

    void cControl::setRect(const FloatRect& rect)
    {
        // Size first, then the centre; only the position step moves the children.
        setSize(getRectSize(rect));
        setPosition(getRectCenter(rect));
    }

    void cControl::move(const Vector2& offset) { setPosition(m_position + offset); }

    Bool cControl::pointInRect(const Vector2& point) const
    {
        VRX_TRY
        Vector2 d = point - m_position;
        if (m_angle != 0.0f)
        {
            const Float c = std::cos(m_angle), s = std::sin(m_angle);
            d = Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        return -m_size.x / 2 <= d.x && d.x <= m_size.x / 2 && -m_size.y / 2 <= d.y && d.y <= m_size.y / 2;
        VRX_CATCH("bool cControl::pointInRect(const Vector2 &point) const")
    }

    void cControl::runTasks()
    {
        VRX_TRY
        for (auto it = m_tasks.begin(); it != m_tasks.end();)
        {
            auto next = std::next(it);
            if ((*it)(this))
                m_tasks.erase(it);
            it = next;
        }
        VRX_CATCH("void cControl::runTasks()")
    }

    Bool cControl::isInRenderSet() const
    {
        return cUI::getRenderSet().count(const_cast<cControl*>(this)) != 0;
    }

    Float cControl::getRootTransparency() const
    {
        // Only the topmost ancestor's transparency counts; the levels in between are not
        // multiplied in.
        const cView* view = this;
        while (view->getParent())
            view = view->getParent();
        return view->getTransparency();
    }

    const sSpriteElement& cControl::getSprite()
    {
        // Rebuilds first if anything changed. In multi-sprite or offset mode, the first record of
        // the list stands for the control.
        makeTransform();
        if (!m_multi_sprites && !m_offset_mode)
            return m_sprite;
        assert(!m_sprites.empty() && "a multi-sprite control must have built its first sprite");
        return m_sprites.front();
    }

    const tSpriteElementVector& cControl::getSprites()
    {
        makeTransform();
        return m_sprites;
    }

    Float cControl::normalise(Float x) const
    {
        // Wraps or clamps x into [0, L]. Looping with L = 2, 5 becomes 5 - 2*2 = 1 and -1 becomes
        // -1 - 2*(0 - 1) = 1; not looping, 5 becomes 2 and -1 becomes 0.
        const Float L = m_anim_length;
        if (x > L)
            x = m_anim_loop ? x - L * std::trunc(x / L) : L;
        if (x < 0)
            x = m_anim_loop ? x - L * (std::trunc(x / L) - 1) : 0;
        return x;
    }

    UInt cControl::clampFrame(UInt frame) const
    {
        // Past the end, frame 7 of 5 becomes 2 when looping, and otherwise the last frame, 4.
        if (frame < m_frames_count)
            return frame;
        return m_anim_loop ? frame % m_frames_count : m_frames_count - 1;
    }

    UInt cControl::getAnimFrame() const
    {
        // At or past the length, the last frame shows; otherwise the position picks it, so 1.5 of
        // length 2 over 4 frames gives frame 3.
        if (m_anim_length <= m_anim_position)
            return m_frames_count - 1;
        if (m_anim_position <= 0.0f)
            return 0;
        return static_cast<UInt>(m_anim_position / m_anim_length * static_cast<Float>(m_frames_count));
    }

    void cControl::setAnimFrame(UInt frame)
    {
        VRX_TRY
        if (frame == getAnimFrame())
            return;
        // The frame's start time: frame 3 of 4 over length 2 gives 1.5, clamped to [0, length].
        const Float position = m_anim_length * static_cast<Float>(frame) / static_cast<Float>(m_frames_count);
        m_anim_position = std::min(m_anim_length, std::max(0.0f, position));
        m_changed = true;
        VRX_CATCH("void cControl::setAnimFrame(unsigned int frame)")
    }

    void cControl::rollAnimation(Float dt)
    {
        // Flow bit 2 plays forward and bit 4 plays backward, with bit 2 winning if both are set.
        // With bit 1, the position reflects at an end and the two direction bits swap: going
        // forward with length 2, a position of 2.3 becomes 1.7 and runs backward.
        const UInt flow = m_anim_flow;
        if (flow & 2)
            m_anim_position += dt;
        else if (flow & 4)
            m_anim_position -= dt;
        if (flow & 1)
        {
            if ((flow & 2) && m_anim_position > m_anim_length)
            {
                m_anim_position = 2 * m_anim_length - m_anim_position;
                m_anim_flow = (m_anim_flow & ~2u) | 4u;
            }
            else if ((flow & 4) && m_anim_position < 0)
            {
                m_anim_position = -m_anim_position;
                m_anim_flow = (m_anim_flow & ~4u) | 2u;
            }
        }
        // Rolling always marks a rebuild, even when no direction bit is set.
        m_changed = true;
    }

    void cControl::makeTransform()
    {
        VRX_TRY
        if (!m_changed)
            return;
        // Fires when a non-looping position has run past the end, before normalise clamps it back
        // to the length.
        if (m_anim_length < m_anim_position && !m_anim_loop)
            animationFinished();
        m_anim_position = normalise(m_anim_position);
        const UInt frame = getAnimFrame();
        if (m_double_anim_render)
        {
            // Crossfade: t is how far the position is into its frame. At t = 0.25 the current
            // frame draws at alpha 1 and the next at 0.5; at t = 0.75 they draw at 0.5 and 1.
            const Float frameLength = m_anim_length / static_cast<Float>(m_frames_count);
            const Float t = (m_anim_position - static_cast<Float>(frame) * frameLength) / frameLength;
            makeSprite(m_sprite, frame, std::min(1.0f, 2 * (1 - t)));
            makeSprite(m_second_sprite, clampFrame(frame + 1), std::min(1.0f, 2 * t));
        }
        else if (m_multi_sprites || m_offset_mode)
        {
            const sSpriteElement* before = m_sprites.data();
            const size_t room = m_sprites.capacity();
            makeSprites(m_sprites, frame, 1.0f);
            // Records that grew into new storage leave none of the old behind in the drawn list.
            cSpriteManager* sprites = cSpriteManager::getSingletonPtr();
            if (before && m_sprites.data() != before && sprites)
                sprites->forgetSprites(before, before + room);
        }
        else
        {
            makeSprite(m_sprite, frame, 1.0f);
        }
        m_changed = false;
        VRX_CATCH("void cControl::makeTransform()")
    }

    namespace
    {
        sPictureMeasures measure(const cControl& control, const Ogre::ResourcePtr& picture)
        {
            sPictureMeasures m;
            // Without a picture, or with any size of zero, every measure stays 1.
            if (picture)
            {
                const Ogre::Texture* texture = static_cast<const Ogre::Texture*>(picture.get());
                m.src = Vector2(static_cast<Float>(texture->getSrcWidth()), static_cast<Float>(texture->getSrcHeight()));
                m.hw = Vector2(static_cast<Float>(texture->getWidth()), static_cast<Float>(texture->getHeight()));
                if (m.src.x <= 0 || m.src.y <= 0 || m.hw.x <= 0 || m.hw.y <= 0)
                    m.src = m.hw = Vector2(1, 1);
            }
            m.uvScale = m.src / m.hw;
            const FloatRect& rect = control.getTextureRect();
            Vector2 repeat(1, 1);
            const Vector2& tile = control.getTile();
            // A positive tile repeats the frame size/tile times: a size of 200 over a tile of 50
            // spans the frame 4 times.
            if (tile.x > 0 && tile.y > 0)
                repeat = control.getSize() / tile;
            // One frame's share of the image: a rect 256 wide split into 4 columns over a 256-wide
            // image gives 0.25.
            m.frame.x = (rect.right - rect.left) / static_cast<Float>(control.getAnimColumns()) * repeat.x / m.src.x;
            m.frame.y = (rect.bottom - rect.top) / static_cast<Float>(control.getAnimRows()) * repeat.y / m.src.y;
            m.origin = Vector2(rect.left / m.src.x * m.uvScale.x, rect.top / m.src.y * m.uvScale.y);
            return m;
        }

        void setColour(sSpriteElement& sprite, const Color& color, Float alpha)
        {
            // All four corners get one colour, and the alpha comes from the argument, not from
            // color.a.
            for (sSpriteVertex& v : sprite.vertices)
            {
                v.r = color.r;
                v.g = color.g;
                v.b = color.b;
                v.a = alpha;
            }
        }
    }

    void cControl::makeSprite(sSpriteElement& sprite, UInt frame, Float alpha)
    {
        VRX_TRY
        const sPictureMeasures m = measure(*this, m_picture);
        // Frames run along rows: frame 5 with 4 columns is column 1, row 1.
        const UInt col = frame % m_anim_columns;
        const UInt row = frame / m_anim_columns;

        Float uL = m.origin.x + static_cast<Float>(col) * m.frame.x, uR = uL + m.frame.x;
        Float vT = m.origin.y + static_cast<Float>(row) * m.frame.y, vB = vT + m.frame.y;
        // Flipping swaps the texture edges, not the corners.
        if (m_inverce_x)
            std::swap(uL, uR);
        if (m_inverce_y)
            std::swap(vT, vB);
        // Corners go top-left, top-right, bottom-right, bottom-left around the centre, are turned
        // by the angle, and are then moved to the position.
        const Float us[4] = {uL, uR, uR, uL};
        const Float vs[4] = {vT, vT, vB, vB};

        const Float w = m_size.x / 2, h = m_size.y / 2;
        const Vector2 corners[4] = {Vector2(-w, -h), Vector2(w, -h), Vector2(w, h), Vector2(-w, h)};
        const Ogre::Matrix3 rotation = makeRotationMatrix(m_angle);
        for (int k = 0; k < 4; ++k)
        {
            const Vector2 p = m_position + transformVector2(corners[k], rotation);
            sSpriteVertex& v = sprite.vertices[k];
            v.x = p.x;
            v.y = p.y;
            v.u = us[k] * m.uvScale.x;
            v.v = vs[k] * m.uvScale.y;
        }
        // Opacity is the given alpha times the root transparency times the colour's alpha.
        setColour(sprite, m_color, alpha * getRootTransparency() * m_color.a);
        // No picture gives texture handle 0.
        sprite.texture = m_picture ? m_picture->getHandle() : 0;
        sprite.renderType = m_render_type;
        VRX_CATCH("void cControl::makeSprite(sSpriteElement &sprite, unsigned int frame, float alpha)")
    }

    void cControl::makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha)
    {
        VRX_TRY
        if (!m_offset_mode)
        {
            // Outside offset mode, the list holds one quad, made as for a single sprite.
            sprites.resize(1);
            makeSprite(sprites[0], frame, alpha);
            return;
        }
        sprites.clear();
        const sPictureMeasures m = measure(*this, m_picture);
        const Float cols = static_cast<Float>(m_anim_columns), rows = static_cast<Float>(m_anim_rows);
        const UInt col = frame % m_anim_columns;
        const UInt row = frame / m_anim_columns;
        const Vector2& lu = m_lu_offset;
        const Vector2& rd = m_rd_offset;

        // Nine-slice rows and columns: the corners keep lu and rd in both screen and texel size,
        // and the middle takes the rest. A width of 100 with lu.x 10 and rd.x 20 gives 10, 70 and
        // 20 on screen; a 64-texel frame gives 10, 34 and 20 texels.
        Float screenW[3] = {lu.x, m_size.x - lu.x - rd.x, rd.x};
        Float screenH[3] = {lu.y, m_size.y - lu.y - rd.y, rd.y};
        Float texelW[3] = {lu.x, m.src.x / cols - lu.x - rd.x, rd.x};
        Float texelH[3] = {lu.y, m.src.y / rows - lu.y - rd.y, rd.y};
        // k turns texel spans into the units that the frame's u and v offsets use.
        const Vector2 k(cols * m.frame.x / m.hw.x, rows * m.frame.y / m.hw.y);
        // Flipping swaps the corner sizes, so each corner keeps its size on the mirrored side.
        if (m_inverce_x)
        {
            std::swap(screenW[0], screenW[2]);
            std::swap(texelW[0], texelW[2]);
        }
        if (m_inverce_y)
        {
            std::swap(screenH[0], screenH[2]);
            std::swap(texelH[0], texelH[2]);
        }

        const Float frameU = m.origin.x + static_cast<Float>(col) * m.frame.x;
        const Float frameV = m.origin.y + static_cast<Float>(row) * m.frame.y;
        const Ogre::Matrix3 rotation = makeRotationMatrix(m_angle);
        const Float vertexAlpha = alpha * getRootTransparency() * m_color.a;
        const std::uint64_t handle = m_picture ? m_picture->getHandle() : 0;

        // The cursors walk forward from 0, or backward from 1 when flipped, across each row and
        // column.
        Float vCursor = m_inverce_y ? 1.0f : 0.0f;
        Float top = -m_size.y / 2;
        for (int r = 0; r < 3; ++r)
        {
            const Float vSpan = texelH[r] * k.y;
            const Float vStart = vCursor, vEnd = m_inverce_y ? vCursor - vSpan : vCursor + vSpan;
            Float uCursor = m_inverce_x ? 1.0f : 0.0f;
            Float left = -m_size.x / 2;
            for (int c = 0; c < 3; ++c)
            {
                const Float uSpan = texelW[c] * k.x;
                const Float uStart = uCursor, uEnd = m_inverce_x ? uCursor - uSpan : uCursor + uSpan;
                // A slice with no width or height gives no quad, so zero offsets give fewer than
                // nine quads.
                if (screenW[c] != 0 && screenH[r] != 0)
                {
                    sSpriteElement quad;
                    const Vector2 corners[4] = {Vector2(left, top), Vector2(left + screenW[c], top),
                                                Vector2(left + screenW[c], top + screenH[r]), Vector2(left, top + screenH[r])};
                    const Float us[4] = {uStart, uEnd, uEnd, uStart};
                    const Float vs[4] = {vStart, vStart, vEnd, vEnd};
                    for (int i = 0; i < 4; ++i)
                    {
                        const Vector2 p = m_position + transformVector2(corners[i], rotation);
                        quad.vertices[i].x = p.x;
                        quad.vertices[i].y = p.y;
                        quad.vertices[i].u = (frameU + us[i]) * m.uvScale.x;
                        quad.vertices[i].v = (frameV + vs[i]) * m.uvScale.y;
                    }
                    setColour(quad, m_color, vertexAlpha);
                    quad.texture = handle;
                    quad.renderType = m_render_type;
                    sprites.push_back(quad);
                }
                uCursor = uEnd;
                left += screenW[c];
            }
            vCursor = vEnd;
            top += screenH[r];
        }
        VRX_CATCH("void cControl::makeSprites(tSpriteElementVector &sprites, unsigned int frame, float alpha)")
    }

    Bool cControl::collide(const cControl* a, const cControl* b, const MaskPtr maskA, const MaskPtr maskB)
    {
        // With no mask on either side, the answer is true without testing the boxes.
        VRX_TRY
        if (!maskA && !maskB)
            return true;
        // With one mask only, the side without one counts as solid everywhere.
        const Vector2 d = a->m_position - b->m_position;
        // Overlap of the unrotated boxes: a at (0,0) and b at (8,0), both 10 by 10, overlap by
        // (2,10). A negative value on either axis means they are apart.
        Vector2 overlap = (a->m_size + b->m_size) / 2 - Vector2(std::fabs(d.x), std::fabs(d.y));
        if (overlap.x < 0 || overlap.y < 0)
            return false;
        // Capped by the smaller size, for a box that lies wholly inside the other.
        overlap.x = std::min(overlap.x, std::min(a->m_size.x, b->m_size.x));
        overlap.y = std::min(overlap.y, std::min(a->m_size.y, b->m_size.y));
        const Vector2 topLeftA = a->m_position - a->m_size / 2;
        const Vector2 topLeftB = b->m_position - b->m_size / 2;
        const Vector2 start(std::max(topLeftA.x, topLeftB.x), std::max(topLeftA.y, topLeftB.y));

        auto isSet = [](const cControl* control, const Vector2& topLeft, const MaskPtr& mask, Float x, Float y) {
            // No mask counts as solid; a mask with no pixels counts as empty.
            if (!mask || mask->getWidth() == 0 || mask->getHeight() == 0)
                return !mask;
            const Vector2 p(x - topLeft.x, y - topLeft.y);
            const Float w = static_cast<Float>(mask->getWidth() - 1), h = static_cast<Float>(mask->getHeight() - 1);
            // Sampled from the box's top-left and clamped to the mask's last column and row.
            const UInt column = static_cast<UInt>(std::min(w, std::max(0.0f, w * p.x / control->m_size.x)));
            const UInt row = static_cast<UInt>(std::min(h, std::max(0.0f, h * p.y / control->m_size.y)));
            return mask->isSet(column, row);
        };
        // Scans the overlap in steps of one unit from the truncated start; the first point set in
        // both masks answers true.
        for (Float x = std::trunc(start.x); x < start.x + overlap.x; x += 1.0f)
            for (Float y = std::trunc(start.y); y < start.y + overlap.y; y += 1.0f)
                if (isSet(a, topLeftA, maskA, x, y) && isSet(b, topLeftB, maskB, x, y))
                    return true;
        return false;
        VRX_CATCH("bool cControl::collide(const cControl *a, const cControl *b, const MaskPtr maskA, const MaskPtr maskB)")
    }

    void cControl::loadXML(iXml* xml)
    {
        VRX_TRY
        cView::loadXML(xml);
        Float deep = 0.0f;
        parseValue(deep, xml->getAttribute("Deep"));
        // Depth goes through setDeep so children and the render set follow; a missing attribute
        // means 0.
        setDeep(deep);
        parseValue(m_position, xml->getAttribute("Position"));
        parseValue(m_size, xml->getAttribute("Size"));
        Float degrees = 0.0f;
        parseValue(degrees, xml->getAttribute("Angle"));
        // Given in degrees: 90 becomes pi/2.
        m_angle = degrees * Ogre::Math::PI / 180.0f;
        parseValue(m_tile, xml->getAttribute("Tile"));
        UInt alphaRef = m_alpha_ref;
        parseValue(alphaRef, xml->getAttribute("AlphaRef"));
        // Only the low byte is kept: 300 becomes 44.
        m_alpha_ref = static_cast<Ogre::uint8>(alphaRef & 0xFF);
        // Reset first, so a missing attribute starts the animation at 0.
        m_anim_position = 0.0f;
        parseValue(m_anim_position, xml->getAttribute("AnimPosition"));
        parseValue(m_color, xml->getAttribute("Color"));
        // Alpha is read after Color, so it overrides the colour's own alpha.
        parseValue(m_color.a, xml->getAttribute("Alpha"));
        parseValue(m_render_type, xml->getAttribute("RenderType"));
        // Positive tiling on both axes adds RF_MIRROR to the render type.
        if (m_tile.x > 0 && m_tile.y > 0)
            m_render_type |= RF_MIRROR;
        // Plays forward unless AnimFlow says otherwise.
        m_anim_flow = 2;
        parseValue(m_anim_flow, xml->getAttribute("AnimFlow"));
        parseValue(m_inverce_x, xml->getAttribute("InverceX"));
        parseValue(m_inverce_y, xml->getAttribute("InverceY"));
        parseValue(m_double_anim_render, xml->getAttribute("DoubleAnimRender"));
        parseValue(m_multi_sprites, xml->getAttribute("MultiSprites"));
        parseValue(m_lighting_enable, xml->getAttribute("LightingEnable"));
        parseValue(m_light_table, xml->getAttribute("LightTable"));
        parseValue(m_power, xml->getAttribute("Power"));
        parseValue(m_anim_blend_time, xml->getAttribute("AnimBlendTime"));
        parseValue(m_is_aniblend, xml->getAttribute("IsAniblend"));
        // cState loads last, after the control's own values.
        cState::loadXML(xml);
        m_changed = true;
        VRX_CATCH("void cControl::loadXML(iXml *xml_doc)")
    }
}
