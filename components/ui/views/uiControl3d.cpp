/*
 * Draws a 3D model entity in the interface in place of flat quads, and plays its skeletal
 * animations. A mesh resource makes the entity and a skeleton resource re-initialises it; both
 * drop any playing state first, because the states m_current and m_previous point at belong to the
 * entity. makeSprite hands the renderer a sprite whose renderable is this control, and
 * getRenderOperation then supplies one operation per sub-entity. playAnimation starts or
 * cross-fades states, process advances them each frame and fires the play, stop and cycle
 * callbacks, and updateWorldMatrix turns position, depth, angles and scale into m_world.
 */
#include "uiControl3d.h"
#include "vrxFrameChanges.h"

#include "vrxCallStack.h"
#include "vrxEngine.h"
#include "vrxParsers.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreNameGenerator.h>
#include <OgreSceneManager.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <cassert>

namespace vrx
{
    namespace
    {
        // Copies name their clones from one counter for the whole program.
        Ogre::NameGenerator g_clone_names("Control3d_");

        // For example 90 degrees gives π/2, about 1.5708 radians.
        Float degreesToRadians(Float degrees) { return degrees * Ogre::Math::PI / 180.0f; }
    }

    cControl3d::cControl3d(cView* parent) : cControl(parent)
    {
        // The renderer reaches the entity through this pointer, since the sprite carries no quads
        // of its own.
        m_sprite.renderable = this;
    }

    // The animation state pointers are left out: those of the prototype belong to its entity, not
    // to the clone.
    cControl3d::cControl3d(const cControl3d& other)
        : cControl(other),
          iRenderable(other),
          m_scale(other.m_scale),
          m_yaw(other.m_yaw),
          m_pitch(other.m_pitch),
          m_roll(other.m_roll),
          m_blend_time(other.m_blend_time)
    {
        m_sprite.renderable = this;
        // A prototype that never got a mesh gives a copy without a model rather than a crash.
        if (other.m_entity)
        {
            m_entity = other.m_entity->clone(g_clone_names.generate());
            // Asks Ogre to blend vertices in software, normals included, so getRenderOperation can
            // hand the blended buffers to the renderer.
            m_entity->addSoftwareAnimationRequest(true);
        }
        // m_world is built from the copied angles, scale and position rather than taken from the
        // prototype.
        updateWorldMatrix();
    }

    cControl3d::~cControl3d() { destroyEntity(); }

    void cControl3d::destroyEntity()
    {
        // The state pointers are cleared first because the states die with the entity; a call with
        // no entity only clears them.
        m_current = nullptr;
        m_previous = nullptr;
        if (m_entity)
            m_entity->_getManager()->destroyEntity(m_entity);
        m_entity = nullptr;
    }

    // The file gives angles in degrees and they are stored as radians; the matrix is not rebuilt
    // here but at the next makeSprite.
    void cControl3d::loadXML(iXml* xml)
    {
        VRX_TRY
        cControl::loadXML(xml);
        Float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
        parseValue(yaw, xml->getAttribute("Yaw"));
        parseValue(pitch, xml->getAttribute("Pitch"));
        parseValue(roll, xml->getAttribute("Roll"));
        m_yaw = Ogre::Radian(degreesToRadians(yaw));
        m_pitch = Ogre::Radian(degreesToRadians(pitch));
        m_roll = Ogre::Radian(degreesToRadians(roll));
        parseValue(m_scale, xml->getAttribute("Scale"));
        VRX_CATCH("void cControl3d::loadXML(iXml *xml_doc)")
    }

    void cControl3d::updateWorldMatrix()
    {
        const Float s = cEngine::getUIScale();
        // In this product roll is applied to the model first, then yaw, then pitch.
        Ogre::Quaternion orientation = Ogre::Quaternion(m_pitch, Ogre::Vector3::UNIT_X) *
                                       Ogre::Quaternion(m_yaw, Ogre::Vector3::UNIT_Y) *
                                       Ogre::Quaternion(m_roll, Ogre::Vector3::UNIT_Z);
        orientation.normalise();
        // With scale 2, position (100, 50) and depth 3 the translation is (200, 100, -6).
        const Vector3 translation(s * m_position.x, s * m_position.y, -s * m_deep);
        // The interface's y axis runs down the screen, the model's up.
        const Vector3 scale(s * m_scale.x, -s * m_scale.y, s * m_scale.z);
        m_world.makeTransform(translation, scale, orientation);
    }

    // Frame and alpha are ignored: the entity draws itself, and a control with no picture gets
    // texture 0.
    void cControl3d::makeSprite(sSpriteElement& sprite, UInt, Float)
    {
        sprite.renderable = this;
        sprite.selfRenderable = nullptr;
        sprite.renderType = m_render_type;
        sprite.texture = m_picture ? m_picture->getHandle() : 0;
        updateWorldMatrix();
        // The renderer draws the entity in the sprite's place, so the quads do not show its moves.
        cFrameChanges::mark();
    }

    void cControl3d::getRenderOperation(UInt index, Ogre::RenderOperation& operation)
    {
        // index must be below getNumRenderOperations, which is the sub-entity count, or 0 with no
        // entity.
        assert(m_entity && index < m_entity->getNumSubEntities());
        // The renderer takes its blended copies of the vertices back after each frame: the entity
        // blends them again before its first part is drawn.
        if (index == 0)
            m_entity->_updateAnimation();
        m_entity->getSubEntity(index)->getRenderOperation(operation);
    }

    UInt cControl3d::getNumRenderOperations() const
    {
        return m_entity ? static_cast<UInt>(m_entity->getNumSubEntities()) : 0;
    }

    void cControl3d::setMesh(Ogre::ResourcePtr mesh)
    {
        VRX_TRY
        const Bool differs = mesh != m_mesh;
        if (differs)
            stopAnimation();
        cControl::setMesh(mesh);
        if (!differs)
            return;
        destroyEntity();
        if (!mesh)
            return;
        Ogre::MeshPtr model = Ogre::static_pointer_cast<Ogre::Mesh>(mesh);
        // A mesh with no skeleton of its own borrows the loaded animation's skeleton before the
        // entity is made, so the entity gets its states.
        if (m_animation && model->getSkeletonName().empty())
            model->setSkeletonName(m_animation->getName());
        m_entity = cEngine::getSingleton().getSceneManager()->createEntity(model);
        m_entity->addSoftwareAnimationRequest(true);
        VRX_CATCH("void cControl3d::setMesh(Ogre::ResourcePtr mesh)")
    }

    void cControl3d::setAnimation(Ogre::ResourcePtr skeleton)
    {
        VRX_TRY
        const Bool changed = skeleton != m_animation;
        if (changed && m_animation)
            stopAnimation();
        m_animation = skeleton;
        // Without a mesh and entity the skeleton is only stored, and setMesh applies it when a
        // model arrives.
        if (!changed || !skeleton || !m_mesh || !m_entity)
            return;
        // Re-initialising makes the entity's animation states anew: none of the old ones may stay.
        stopAnimation();
        Ogre::static_pointer_cast<Ogre::Mesh>(m_mesh)->setSkeletonName(skeleton->getName());
        // A forced re-initialise rebuilds the entity on the new skeleton, which also drops the
        // software animation request, so it is asked for again.
        m_entity->_initialise(true);
        m_entity->addSoftwareAnimationRequest(true);
        VRX_CATCH("void cControl3d::setAnimation(Ogre::ResourcePtr animation)")
    }

    void cControl3d::setPlayAnimation(Bool play)
    {
        // The play callback fires for both true and false, whenever a current animation exists.
        cControl::setPlayAnimation(play);
        if (m_current && m_on_play)
            m_on_play(this, m_current->getAnimationName());
    }

    void cControl3d::playAnimation(const String& name, Bool loop, Bool blend)
    {
        VRX_TRY
        if (!m_entity)
            return;
        // Asking for the animation already current does not restart it; it only resumes playing.
        // Ogre throws for an unknown name.
        if (!m_current || m_current->getAnimationName() != name)
        {
            Ogre::AnimationState* state = m_entity->getAnimationState(name);
            // Only one fading state is kept: starting a third animation mid-fade cuts the older
            // fading one off at once.
            if (blend && m_current)
            {
                if (m_previous)
                    m_previous->setEnabled(false);
                m_previous = m_current;
                m_previous->setWeight(1.0f);
                // The fading animation stops looping so it ends instead of wrapping around during
                // the fade.
                m_previous->setLoop(false);
                state->setWeight(0.0f);
                m_blend_elapsed = 0.0f;
                // The fade cannot outlast what is left of the old animation: blend time 0.15 with
                // 0.05 left gives 0.05; none left gives 0, which ends the fade on the next frame.
                m_blend_duration = std::min(m_blend_time, m_previous->getLength() - m_previous->getTimePosition());
            }
            else
            {
                if (m_current)
                    m_current->setEnabled(false);
                state->setWeight(1.0f);
            }
            state->setLoop(loop);
            state->setEnabled(true);
            state->setTimePosition(0.0f);
            m_current = state;
        }
        setPlayAnimation(true);
        VRX_CATCH("void cControl3d::playAnimation(const String& name, Bool loop, Bool blend)")
    }

    void cControl3d::forgetPrevious()
    {
        if (m_previous)
            m_previous->setEnabled(false);
        m_previous = nullptr;
    }

    void cControl3d::stopAnimation()
    {
        if (m_current)
        {
            m_current->setEnabled(false);
            const String name = m_current->getAnimationName();
            m_current = nullptr;
            if (m_on_stop)
                m_on_stop(this, name);
        }
        forgetPrevious();
    }

    void cControl3d::setAnimLoop(Bool loop)
    {
        cControl::setAnimLoop(loop);
        if (m_current)
            m_current->setLoop(loop);
    }

    void cControl3d::process()
    {
        VRX_TRY
        cControl::process();
        const Float dt = iTime::getSingleton().getFrameTime();
        // Paused controls neither advance nor re-blend, though the base process still runs.
        if (!m_play_animation)
            return;
        // A playing animation moves the drawn entity every frame it is shown.
        if (isVisible() && (m_current || m_previous))
            cFrameChanges::mark();
        if (m_current && m_previous)
        {
            m_blend_elapsed += dt;
            // A fade with no time left is over at once.
            const Float r = m_blend_duration > 0 ? m_blend_elapsed / m_blend_duration : 1.0f;
            if (r < 1.0f)
            {
                m_current->setWeight(r);
                m_previous->setWeight(1.0f - r);
            }
            else
            {
                m_current->setWeight(1.0f);
                forgetPrevious();
            }
        }
        if (m_current)
        {
            // The position before wrapping tells when a loop passes its end: length 1.0, position
            // 0.9 and dt 0.2 give 1.1, so the cycle callback fires.
            const Float p = m_current->getTimePosition() + dt;
            m_current->addTime(dt);
            if (m_on_cycle && m_current->getLoop() && m_current->getLength() < p)
                m_on_cycle(this, m_current->getAnimationName());
            // An animation that is not looping and has ended is dropped, and it reports through
            // the cycle callback, not the stop one.
            if (m_current->hasEnded())
            {
                m_current->setEnabled(false);
                const String name = m_current->getAnimationName();
                m_current = nullptr;
                if (m_on_cycle)
                    m_on_cycle(this, name);
            }
        }
        if (m_previous)
        {
            // The fading state goes once it ends or nothing is left to fade into; the current one
            // then takes full weight.
            if (m_previous->hasEnded() || !m_current)
            {
                forgetPrevious();
                if (m_current)
                    m_current->setWeight(1.0f);
            }
            else
                m_previous->addTime(dt);
        }
        // Applies this frame's weights and times to the skeleton and vertices.
        if (m_entity)
            m_entity->_updateAnimation();
        VRX_CATCH("void cControl3d::process()")
    }

    StringVectorPtr cControl3d::getAnimationNames() const
    {
        // Without an entity or skeleton the answer is an empty pointer, not an empty list.
        if (!m_entity || !m_entity->hasSkeleton())
            return StringVectorPtr();
        StringVectorPtr names(new StringVector());
        Ogre::SkeletonInstance* skeleton = m_entity->getSkeleton();
        for (unsigned short i = 0; i < skeleton->getNumAnimations(); ++i)
            names->push_back(skeleton->getAnimation(i)->getName());
        return names;
    }

    Bool cControl3d::hasAnimation(const String& name) const
    {
        return m_entity && m_entity->hasAnimationState(name);
    }

    Float cControl3d::getAnimationLength(const String& name) const
    {
        // -1 marks an unknown name, since real lengths are never negative.
        if (!hasAnimation(name))
            return -1.0f;
        return m_entity->getAnimationState(name)->getLength();
    }

    const String& cControl3d::getCurrentAnimation() const
    {
        // The assert vanishes in builds with NDEBUG, so callers must check that an animation is
        // playing.
        assert(m_current && "there is no current animation");
        return m_current->getAnimationName();
    }

    Float cControl3d::getAnimationTime() const
    {
        assert(m_current && "there is no current animation");
        return m_current->getTimePosition();
    }

    void cControl3d::setAnimationTime(Float time)
    {
        assert(m_current && "there is no current animation");
        m_current->setTimePosition(time);
    }

    void cControl3d::setYaw(const Ogre::Radian& yaw)
    {
        // Unlike loadXML, each setter rebuilds the matrix at once.
        m_yaw = yaw;
        updateWorldMatrix();
    }

    void cControl3d::setPitch(const Ogre::Radian& pitch)
    {
        m_pitch = pitch;
        updateWorldMatrix();
    }

    void cControl3d::setRoll(const Ogre::Radian& roll)
    {
        m_roll = roll;
        updateWorldMatrix();
    }

    void cControl3d::setScale(const Vector3& scale)
    {
        m_scale = scale;
        updateWorldMatrix();
    }

    void cControl3d::setSkeletalAnimationBlendTime(Float blendTime)
    {
        // The negated test also turns away NaN along with zero and negatives; a new value applies
        // only from the next blended playAnimation.
        if (!(blendTime > 0.0f))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Use blendTime > 0.f",
                        "void cEntityActor::setSkeletalAnimationBlendTime(Float blendTime)");
        m_blend_time = blendTime;
    }
}
