// A 3D model inside the interface: an entity of the renderer's that is not attached to the scene but
// drawn by the sprite renderer at the control's place among the sprites, with the control's picture
// as its texture. It plays the skeletal animations of its mesh, cross-fading from one to the next,
// and tells its listeners when an animation starts, finishes a cycle or stops.
#pragma once

#include "uiControl.h"
#include "ui/utils/uiRenderable.h"

#include <OgreMath.h>

namespace Ogre
{
    class AnimationState;
    class Entity;
}

namespace vrx
{
    class cControl3d;

    typedef void (*fOnAnimation)(cControl3d* control, const String& name);

    class cControl3d : public cControl, public iRenderable
    {
    public:
        explicit cControl3d(cView* parent);
        // A copy draws a clone of the other's entity, without listeners or a playing animation.
        cControl3d(const cControl3d& other);
        ~cControl3d() override;

        void process() override;
        void loadXML(iXml* xml) override;
        void makeSprite(sSpriteElement& sprite, UInt frame, Float alpha) override;
        void setMesh(Ogre::ResourcePtr mesh) override;
        void setAnimation(Ogre::ResourcePtr skeleton) override;
        void setPlayAnimation(Bool play) override;

        void getRenderOperation(UInt index, Ogre::RenderOperation& operation) override;
        UInt getNumRenderOperations() const override;
        const Ogre::Matrix4& getWorldMatrix() const override { return m_world; }

        // Starts the named animation from its beginning; with blend, the one playing fades out over
        // the blend time (or what it has left, when that is shorter) while the new one fades in.
        void playAnimation(const String& name, Bool loop, Bool blend);
        void stopAnimation();
        void setAnimLoop(Bool loop);

        // Null without an entity or a skeleton.
        StringVectorPtr getAnimationNames() const;
        Bool hasAnimation(const String& name) const;
        // -1 without such an animation.
        Float getAnimationLength(const String& name) const;
        Bool isAnimationPlaying() const { return m_current != nullptr; }
        // These three need a current animation.
        const String& getCurrentAnimation() const;
        Float getAnimationTime() const;
        void setAnimationTime(Float time);

        void setYaw(const Ogre::Radian& yaw);
        void setPitch(const Ogre::Radian& pitch);
        void setRoll(const Ogre::Radian& roll);
        void setScale(const Vector3& scale);
        const Ogre::Radian& getYaw() const { return m_yaw; }
        const Ogre::Radian& getPitch() const { return m_pitch; }
        const Ogre::Radian& getRoll() const { return m_roll; }
        const Vector3& getScale() const { return m_scale; }

        // Throws when blendTime is not above 0.
        void setSkeletalAnimationBlendTime(Float blendTime);
        Float getSkeletalAnimationBlendTime() const { return m_blend_time; }

        void setOnPlay(fOnAnimation listener) { m_on_play = listener; }
        void setOnCycle(fOnAnimation listener) { m_on_cycle = listener; }
        void setOnStop(fOnAnimation listener) { m_on_stop = listener; }

        Ogre::Entity* getEntity() const { return m_entity; }
        Ogre::AnimationState* getPreviousAnimation() const { return m_previous; }
        Ogre::AnimationState* getCurrentAnimationState() const { return m_current; }

    private:
        void updateWorldMatrix();
        void destroyEntity();
        void forgetPrevious();

        fOnAnimation m_on_play = nullptr;
        fOnAnimation m_on_cycle = nullptr;
        fOnAnimation m_on_stop = nullptr;
        Ogre::Entity* m_entity = nullptr;
        Vector3 m_scale = Vector3(1, 1, 1);
        Ogre::Radian m_yaw = Ogre::Radian(0);
        Ogre::Radian m_pitch = Ogre::Radian(0);
        Ogre::Radian m_roll = Ogre::Radian(0);
        Ogre::Matrix4 m_world = Ogre::Matrix4::IDENTITY;
        Ogre::AnimationState* m_current = nullptr;
        Ogre::AnimationState* m_previous = nullptr;
        Float m_blend_time = 0.2f;
        Float m_blend_elapsed = 0.0f;
        Float m_blend_duration = 0.0f;
    };
}
