// The particle device's index buffer of 16-bit indices over a hardware index buffer of the renderer;
// the device fills one with the two triangles of every quad it can draw at once.
#pragma once

#include <OgreHardwareIndexBuffer.h>

namespace PyroParticles
{
    class CIndexBuffer_Ogre
    {
    public:
        CIndexBuffer_Ogre(const Ogre::HardwareIndexBufferSharedPtr& buffer, size_t bytes)
            : m_buffer(buffer), m_bytes(bytes)
        {
        }
        ~CIndexBuffer_Ogre();

        CIndexBuffer_Ogre(const CIndexBuffer_Ogre&) = delete;
        CIndexBuffer_Ogre& operator=(const CIndexBuffer_Ogre&) = delete;

        // Locks the whole buffer; 0, or -1 when the lock gives no memory.
        int Lock();
        // -1 when not locked.
        int Unlock();
        void* GetLockedPointer() const { return m_locked; }

        const Ogre::HardwareIndexBufferSharedPtr& getBuffer() const { return m_buffer; }
        size_t getSizeInBytes() const { return m_bytes; }

    private:
        Ogre::HardwareIndexBufferSharedPtr m_buffer;
        size_t m_bytes;
        void* m_locked = nullptr;
    };
}
