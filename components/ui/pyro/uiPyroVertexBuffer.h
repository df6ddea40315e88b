// A vertex buffer of the particle kit over a hardware vertex buffer of the renderer, with the vertex
// declaration of its own format, so that each buffer is drawn with the elements it was made for.
#pragma once

#include "pyro/PyroGraphics.h"

#include <OgreHardwareVertexBuffer.h>

namespace PyroParticles
{
    class CVertexBuffer_Ogre : public PyroGraphics::IVertexBuffer2
    {
    public:
        // Takes ownership of the declaration.
        CVertexBuffer_Ogre(const Ogre::HardwareVertexBufferSharedPtr& buffer, Ogre::VertexDeclaration* declaration,
                           size_t vertexSize);
        ~CVertexBuffer_Ogre() override;

        // Every write goes to the start of the buffer and discards what it held: the kit writes the
        // quads of one texture and draws them before it writes the next.
        int SetData(const void* data, int offset, int bytes, bool discard) override;

        const Ogre::HardwareVertexBufferSharedPtr& getBuffer() const { return m_buffer; }
        Ogre::VertexDeclaration* getDeclaration() const { return m_declaration; }
        size_t getVertexSize() const { return m_vertex_size; }

    private:
        Ogre::HardwareVertexBufferSharedPtr m_buffer;
        Ogre::VertexDeclaration* m_declaration;
        size_t m_vertex_size;
    };
}
