// A view that is drawn: a rectangle of a given size centred on a position, turned by an angle,
// showing a frame of its picture or sprite sheet, tinted and placed at a depth. A control builds
// its quads lazily, only when something that shows has changed since the last build.
#pragma once

#include "uiState.h"
#include "uiView.h"
#include "ui/utils/uiSpriteElement.h"
#include "vrxMask.h"

#include <list>

namespace vrx
{
    class cControl : public cView, public cState
    {
    public:
        // A task is a plain function pointer, called with the control it was added to, that
        // answers with a Bool.
        typedef Bool (*fTask)(cControl* control);

        explicit cControl(cView* parent);
        // A copy has no parent, no sprites and no tasks; it is drawn once it is shown.
        cControl(const cControl& prototype);
        cControl& operator=(const cControl& other);
        ~cControl() override;

        Int getType() const override { return VT_CONTROL; }
        void process() override;
        void loadXML(iXml* xml) override;
        void showed() override;
        void hid() override;
        void parentTransparenty() override;

        // Getters hand back references to the fields themselves, so a held reference follows later
        // setter calls and lasts only as long as the control does.
        virtual const Float& getAngle() const { return m_angle; }
        virtual void setAngle(const Float& angle);
        virtual const Vector2& getSize() const { return m_size; }
        virtual void setSize(const Vector2& size);
        virtual const Ogre::uint8& getAlphaRef() const { return m_alpha_ref; }
        virtual void setAlphaRef(const Ogre::uint8& alphaRef);
        virtual const Vector2& getTile() const { return m_tile; }
        virtual void setTile(const Vector2& tile);
        virtual const Bool& getInverceX() const { return m_inverce_x; }
        virtual void setInverceX(const Bool& inverce);
        virtual const Bool& getInverceY() const { return m_inverce_y; }
        virtual void setInverceY(const Bool& inverce);
        virtual const Bool& getDoubleAnimRender() const { return m_double_anim_render; }
        virtual void setDoubleAnimRender(const Bool& on);
        virtual const Color& getColor() const { return m_color; }
        virtual void setColor(const Color& color);
        virtual const Bool& getLightingEnable() const { return m_lighting_enable; }
        virtual void setLightingEnable(const Bool& on);
        virtual const Int& getLightTable() const { return m_light_table; }
        virtual void setLightTable(const Int& table);
        virtual const Float& getPower() const { return m_power; }
        virtual void setPower(const Float& power);
        virtual const Bool& getIsAniblend() const { return m_is_aniblend; }
        // These three blend setters only store the value; unlike setMultiSprites they do not set
        // m_changed.
        virtual void setIsAniblend(const Bool& on) { m_is_aniblend = on; }
        virtual const Float& getAnimBlendValue() const { return m_anim_blend_value; }
        virtual void setAnimBlendValue(const Float& value) { m_anim_blend_value = value; }
        virtual const Float& getAnimBlendTime() const { return m_anim_blend_time; }
        virtual void setAnimBlendTime(const Float& time) { m_anim_blend_time = time; }
        virtual void setPosition(const Vector2& position);
        virtual const UInt& getRenderType() const { return m_render_type; }
        virtual void setRenderType(const UInt& renderType);
        virtual const UInt& getAnimFlow() const { return m_anim_flow; }
        virtual void setAnimFlow(const UInt& flow) { m_anim_flow = flow; }
        virtual UInt getAnimFrame() const;
        virtual void setAnimFrame(UInt frame);
        virtual const Float& getAnimPosition() const { return m_anim_position; }
        virtual void setAnimPosition(const Float& position);
        virtual void setDeep(Float deep);
        // Alpha lives in the alpha channel of m_color, so setColor replaces it as well.
        virtual Float getAlpha() const { return m_color.a; }
        virtual void setAlpha(Float alpha);
        virtual Bool pointInRect(const Vector2& point) const;
        virtual void animationFinished() {}
        virtual void makeTransform();
        virtual void makeSprite(sSpriteElement& sprite, UInt frame, Float alpha);
        virtual void makeSprites(tSpriteElementVector& sprites, UInt frame, Float alpha);

        void setMesh(Ogre::ResourcePtr mesh) override;
        // Empty here, so a flat control ignores skeleton resources; cControl3d overrides it to
        // re-initialise its model.
        void setAnimation(Ogre::ResourcePtr) override {}

        // Non-virtual, unlike setPosition; the value is the centre of the rectangle.
        const Vector2& getPosition() const { return m_position; }
        Float getDeep() const { return m_deep; }
        const Bool& getMultiSprites() const { return m_multi_sprites; }
        // Setting m_changed lets the lazy build know the quads must be made again before they next
        // show.
        void setMultiSprites(Bool on) { m_multi_sprites = on; m_changed = true; }
        FloatRect getRect() const;
        void setRect(const FloatRect& rect);
        void move(const Vector2& offset);

        // Each call appends, so tasks keep the order they were added in and the same function
        // added twice is kept twice.
        void addTask(fTask task) { m_tasks.push_back(task); }
        void runTasks();
        Bool isInRenderSet() const;

        // Not const, since under the lazy build a call may first rebuild the sprite it returns.
        const sSpriteElement& getSprite();
        const tSpriteElementVector& getSprites();
        const sSpriteElement& getSecondSprite() const { return m_second_sprite; }
        void rollAnimation(Float dt);
        Float getRootTransparency() const;

        static Bool collide(const cControl* a, const cControl* b, const MaskPtr maskA, const MaskPtr maskB);

    protected:
        Float normalise(Float position) const;
        UInt clampFrame(UInt frame) const;

        Float m_angle = 0.0f;
        // cControl3d multiplies this by the interface scale to get the model's x and y.
        Vector2 m_position = Vector2::ZERO;
        // Starts as a 1 by 1 rectangle rather than an empty one.
        Vector2 m_size = Vector2(1, 1);
        Vector2 m_tile = Vector2::ZERO;
        // cControl3d copies this into the renderType of the sprite it makes.
        UInt m_render_type = RF_DEFAULT;
        Ogre::uint8 m_alpha_ref = 0;
        // cControl3d sets this sprite's renderable to the control itself in both of its
        // constructors.
        sSpriteElement m_sprite;
        tSpriteElementVector m_sprites;
        sSpriteElement m_second_sprite;
        Float m_anim_position = 0.0f;
        std::list<fTask> m_tasks;
        Bool m_inverce_x = false;
        Bool m_inverce_y = false;
        Bool m_double_anim_render = false;
        Bool m_multi_sprites = false;
        Bool m_lighting_enable = false;
        Int m_light_table = 0;
        Float m_power = 0.0f;
        // Opaque white, so the picture shows untinted and fully visible until setColor or setAlpha
        // change it.
        Color m_color = Color(1, 1, 1, 1);
        Float m_anim_blend_value = 0.0f;
        Float m_anim_blend_time = 0.15f;
        Bool m_is_aniblend = false;
        UInt m_anim_flow = 2;
        // cControl3d places the model at z = -uiScale × m_deep; with scale 2 and depth 3 that is z
        // = -6.
        Float m_deep = 0.0f;
    };
}
