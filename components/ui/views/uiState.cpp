/*
 * Loads, copies and compares a control's look: picture, model and skeleton resources, sprite-sheet
 * layout and timing, the part of the picture in use and the nine-slice offsets. loadXML reads the
 * keys and repairs a sheet or length that could not be used. It loads each resource through one
 * helper that logs a failure and yields an empty pointer. It then sets the texture rect to the
 * whole picture before a TextureRect key may replace it. Copying, assignment and the picture and
 * rect setters raise the change flag; the offset setters only recompute offset mode.
 */
#include "uiState.h"
#include "vrxLog.h"
#include "vrxParsers.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"

#include <OgreTexture.h>

#include <algorithm>

namespace vrx
{
    namespace
    {
        // The cast is unchecked, so the resource handed in must be a texture.
        Ogre::Texture* asTexture(const Ogre::ResourcePtr& picture)
        {
            return static_cast<Ogre::Texture*>(picture.get());
        }

        FloatRect wholePicture(const Ogre::ResourcePtr& picture)
        {
            // An empty picture gives the unit rect, the same as the default.
            if (!picture)
                return FloatRect(0, 0, 1, 1);
            Ogre::Texture* texture = asTexture(picture);
            // The rect covers the source image in pixels: a 256 by 128 picture gives 0, 0, 256,
            // 128.
            return FloatRect(0, 0, static_cast<Float>(texture->getSrcWidth()), static_cast<Float>(texture->getSrcHeight()));
        }

        // A picture, model or skeleton that cannot be loaded is logged by its kind and name, and
        // the state goes on without it; `failed` tells whether it could not.
        Ogre::ResourcePtr loadOrLog(const char* kind, const String& name,
                                    Ogre::ResourcePtr (iResourceManager::*load)(const String&), Bool* failed = nullptr)
        {
            try
            {
                // The member pointer lets this one helper serve getTexture, getMesh and
                // getSkeleton alike.
                return (iResourceManager::getSingleton().*load)(name);
            }
            catch (const Ogre::Exception& e)
            {
                logError(String("Can't load ") + kind + " '" + name + "': " + e.getDescription());
                // failed is only ever set, never cleared, so a caller resets its own flag first,
                // as loadTexture does.
                if (failed)
                    *failed = true;
                return Ogre::ResourcePtr();
            }
        }
    }

    // Every field is copied but the change flag, which starts raised so the copy builds its quads
    // whatever the source's flag was.
    cState::cState(const cState& other)
        : m_anim_length(other.m_anim_length),
          m_frames_count(other.m_frames_count),
          m_anim_columns(other.m_anim_columns),
          m_anim_rows(other.m_anim_rows),
          m_texture_rect(other.m_texture_rect),
          m_play_animation(other.m_play_animation),
          m_anim_loop(other.m_anim_loop),
          m_changed(true),
          m_animation(other.m_animation),
          m_mesh(other.m_mesh),
          m_picture(other.m_picture),
          m_offset_mode(other.m_offset_mode),
          m_stretch_method(other.m_stretch_method),
          m_lu_offset(other.m_lu_offset),
          m_rd_offset(other.m_rd_offset),
          m_picture_missing(other.m_picture_missing)
    {
    }

    cState& cState::operator=(const cState& other)
    {
        if (this == &other)
            return *this;
        if (other.m_picture != m_picture)
            m_picture = other.m_picture;
        // The mesh always passes through the virtual setMesh, and the animation through
        // setAnimation when it differs, so a derived state can react to what it is given.
        setMesh(other.m_mesh);
        if (other.m_animation != m_animation)
            setAnimation(other.m_animation);
        m_anim_columns = other.m_anim_columns;
        m_anim_rows = other.m_anim_rows;
        m_texture_rect = other.m_texture_rect;
        m_frames_count = other.m_frames_count;
        m_anim_length = other.m_anim_length;
        m_anim_loop = other.m_anim_loop;
        m_play_animation = other.m_play_animation;
        m_offset_mode = other.m_offset_mode;
        m_stretch_method = other.m_stretch_method;
        m_lu_offset = other.m_lu_offset;
        m_rd_offset = other.m_rd_offset;
        m_picture_missing = other.m_picture_missing;
        // Assigning true to the flag also raises the interface's count of changes.
        m_changed = true;
        return *this;
    }

    Bool cState::operator!=(const cState& other) const
    {
        // Covers what assignment copies except offset mode, which follows from the offsets, and
        // the missing-picture note.
        return m_picture != other.m_picture || m_animation != other.m_animation || m_mesh != other.m_mesh ||
               m_anim_columns != other.m_anim_columns || m_anim_rows != other.m_anim_rows ||
               rectsDiffer(m_texture_rect, other.m_texture_rect) || m_frames_count != other.m_frames_count ||
               m_anim_length != other.m_anim_length || m_anim_loop != other.m_anim_loop ||
               m_play_animation != other.m_play_animation || m_stretch_method != other.m_stretch_method ||
               m_lu_offset != other.m_lu_offset || m_rd_offset != other.m_rd_offset;
    }

    Ogre::ResourcePtr cState::loadTexture(const String& name)
    {
        // Cleared first because loadOrLog can only set it.
        m_picture_missing = false;
        return loadOrLog("picture", name, &iResourceManager::getTexture, &m_picture_missing);
    }

    void cState::setPicture(Ogre::ResourcePtr picture)
    {
        m_picture_missing = false;
        m_picture = picture;
        m_changed = true;
        // An empty picture leaves the previous texture rect in place.
        if (m_picture)
            m_texture_rect = wholePicture(m_picture);
    }

    void cState::setPicture(const String& name)
    {
        Ogre::ResourcePtr picture = loadTexture(name);
        // The pointer overload clears the note, so it is saved before and restored after; a failed
        // load leaves no picture with the note set.
        const Bool missing = m_picture_missing;
        setPicture(picture);
        m_picture_missing = missing;
    }

    const String& cState::getPictureName() const
    {
        // A static empty string lets the method return a reference even when there is no picture.
        static const String empty;
        return m_picture ? m_picture->getName() : empty;
    }

    void cState::setTextureRect(const FloatRect& rect)
    {
        m_texture_rect = rect;
        m_changed = true;
    }

    void cState::updateOffsetMode()
    {
        // Any nonzero component of either offset turns the mode on: LU (0, 0) with RD (0, 4) is
        // enough.
        m_offset_mode = m_lu_offset.x != 0 || m_lu_offset.y != 0 || m_rd_offset.x != 0 || m_rd_offset.y != 0;
    }

    void cState::setLUOffset(const Vector2& offset)
    {
        m_lu_offset = offset;
        updateOffsetMode();
    }

    void cState::setRDOffset(const Vector2& offset)
    {
        m_rd_offset = offset;
        updateOffsetMode();
    }

    void cState::setSheet(UInt columns, UInt rows)
    {
        // Columns and rows are at least 1, and the frame count is cut to the cells: a 4 by 2 sheet
        // holds 8, so a count of 12 becomes 8, while a count of 0 stays 0 here.
        m_anim_columns = std::max(1u, columns);
        m_anim_rows = std::max(1u, rows);
        m_frames_count = std::min(m_frames_count, m_anim_columns * m_anim_rows);
        m_changed = true;
    }

    void cState::loadXML(iXml* xml)
    {
        String pictureName, meshName, animationName;
        parseValue(pictureName, xml->getAttribute("Picture"));
        parseValue(meshName, xml->getAttribute("Mesh"));
        parseValue(animationName, xml->getAttribute("Animation"));
        parseValue(m_anim_length, xml->getAttribute("AnimLength"));
        parseValue(m_play_animation, xml->getAttribute("PlayAnimation"));
        parseValue(m_frames_count, xml->getAttribute("FramesCount"));
        parseValue(m_anim_loop, xml->getAttribute("AnimLoop"));
        parseValue(m_anim_columns, xml->getAttribute("AnimColumns"));
        parseValue(m_anim_rows, xml->getAttribute("AnimRows"));
        // A sheet of no cells would divide by zero when frames are cut from it.
        m_anim_columns = std::max(1u, m_anim_columns);
        m_anim_rows = std::max(1u, m_anim_rows);
        m_frames_count = std::min(m_frames_count, m_anim_columns * m_anim_rows);
        // Unlike setSheet, loading turns a count of 0 into a single frame.
        if (m_frames_count == 0)
            m_frames_count = 1;
        // The negated test also catches NaN, which fails every comparison, and a length of 0 or
        // less.
        if (!(m_anim_length > 0.0f))
            m_anim_length = 1.0f;

        m_picture_missing = false;
        // The picture is set directly rather than through setPicture; the texture rect is set from
        // it further down.
        m_picture = pictureName.empty() ? Ogre::ResourcePtr() : loadTexture(pictureName);
        if (!meshName.empty())
            setMesh(loadOrLog("model", meshName, &iResourceManager::getMesh));
        if (!animationName.empty())
            setAnimation(loadOrLog("skeleton", animationName, &iResourceManager::getSkeleton));

        // The rect starts as the whole picture, or the unit rect when there is none, and a
        // TextureRect key then replaces it.
        m_texture_rect = wholePicture(m_picture);
        parseValue(m_texture_rect, xml->getAttribute("TextureRect"));
        // Put back to 1 before the key is read, so a value from an earlier load is not kept.
        m_stretch_method = 1;
        parseValue(m_stretch_method, xml->getAttribute("StretchMethod"));
        Vector2 offset = Vector2::ZERO;
        parseValue(offset, xml->getAttribute("LUOffset"));
        // The offsets go through their setters so that offset mode follows them.
        setLUOffset(offset);
        offset = Vector2::ZERO;
        parseValue(offset, xml->getAttribute("RDOffset"));
        setRDOffset(offset);
    }
}
