// What a control shows: its picture, the part of it in use, the layout and timing of a sprite
// sheet, the nine-slice corner sizes, and for 3D views a mesh and a skeleton. The second base of
// every control; a state can be copied from one control to another.
#pragma once

#include "ui/utils/uiPrerequisites.h"
#include "vrxGeometry.h"
#include "vrxTypes.h"

#include <OgreResource.h>

#include <cstdint>

namespace vrx
{
    // Whether a control must build its quads again. Every time a control is marked so, the whole
    // interface's count of changes grows too: a frame that finds the count as the last drawn frame
    // left it may draw that frame's sprites again without reading a single control.
    class cChangeFlag
    {
    public:
        cChangeFlag(bool changed = true) : m_changed(changed) { s_changes += changed ? 1 : 0; }
        cChangeFlag(const cChangeFlag& other) : cChangeFlag(other.m_changed) {}
        cChangeFlag& operator=(bool changed)
        {
            m_changed = changed;
            s_changes += changed ? 1 : 0;
            return *this;
        }
        cChangeFlag& operator=(const cChangeFlag& other) { return *this = other.m_changed; }
        operator bool() const { return m_changed; }

        // For code that edits a control's quads in place, past the flag.
        static void noteQuadsEdited() { ++s_changes; }
        static std::uint64_t changes() { return s_changes; }

    private:
        bool m_changed;
        static inline std::uint64_t s_changes = 0;
    };

    class cState
    {
    public:
        cState() = default;
        cState(const cState& other);
        cState& operator=(const cState& other);
        virtual ~cState() = default;

        virtual void loadXML(iXml* xml);
        virtual Ogre::ResourcePtr getPicture() const { return m_picture; }
        virtual void setMesh(Ogre::ResourcePtr mesh) { m_mesh = mesh; }
        virtual void setAnimation(Ogre::ResourcePtr animation) { m_animation = animation; }
        virtual void setPlayAnimation(Bool play) { m_play_animation = play; }

        Bool operator!=(const cState& other) const;

        void setPicture(Ogre::ResourcePtr picture);
        // A picture the resources cannot give is logged by name and leaves the control without one.
        void setPicture(const String& name);
        const String& getPictureName() const;
        Ogre::ResourcePtr getMesh() const { return m_mesh; }
        Ogre::ResourcePtr getAnimation() const { return m_animation; }

        Bool isPlayAnimation() const { return m_play_animation; }
        void setAnimLoop(Bool loop) { m_anim_loop = loop; }
        Bool getAnimLoop() const { return m_anim_loop; }
        void setTextureRect(const FloatRect& rect);
        const FloatRect& getTextureRect() const { return m_texture_rect; }
        void setLUOffset(const Vector2& offset);
        void setRDOffset(const Vector2& offset);
        const Vector2& getLUOffset() const { return m_lu_offset; }
        const Vector2& getRDOffset() const { return m_rd_offset; }
        Bool isOffsetMode() const { return m_offset_mode; }

        Float getAnimLength() const { return m_anim_length; }
        void setAnimLength(Float length) { m_anim_length = length; m_changed = true; }
        UInt getFramesCount() const { return m_frames_count; }
        void setFramesCount(UInt count) { m_frames_count = count; m_changed = true; }
        UInt getAnimColumns() const { return m_anim_columns; }
        UInt getAnimRows() const { return m_anim_rows; }
        void setSheet(UInt columns, UInt rows);
        Int getStretchMethod() const { return m_stretch_method; }
        void setStretchMethod(Int method) { m_stretch_method = method; }

        // The control names a picture that could not be loaded.
        Bool isPictureMissing() const { return m_picture_missing; }
        Bool isChanged() const { return m_changed; }
        void setChanged() { m_changed = true; }

    protected:
        // Notes a name the resources cannot give, so the control draws nothing in place of it.
        Ogre::ResourcePtr loadTexture(const String& name);
        void updateOffsetMode();

        Float m_anim_length = 1.0f;
        UInt m_frames_count = 1;
        UInt m_anim_columns = 1;
        UInt m_anim_rows = 1;
        FloatRect m_texture_rect = FloatRect(0, 0, 1, 1);
        Bool m_play_animation = false;
        Bool m_anim_loop = true;
        cChangeFlag m_changed = true;
        Ogre::ResourcePtr m_animation;
        Ogre::ResourcePtr m_mesh;
        Ogre::ResourcePtr m_picture;
        Bool m_offset_mode = false;
        Int m_stretch_method = 1;
        Vector2 m_lu_offset = Vector2::ZERO;
        Vector2 m_rd_offset = Vector2::ZERO;
        Bool m_picture_missing = false;
    };
}
