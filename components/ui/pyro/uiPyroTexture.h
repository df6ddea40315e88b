// A texture of the particle kit over a texture of the renderer; freeing it removes the texture from
// the renderer's texture manager.
#pragma once

#include "pyro/PyroGraphics.h"

#include <OgreTexture.h>

namespace PyroParticles
{
    class CTexture_Ogre : public PyroGraphics::ITexture
    {
    public:
        explicit CTexture_Ogre(const Ogre::TexturePtr& texture) : m_texture(texture) {}
        ~CTexture_Ogre() override;

        const Ogre::TexturePtr& getTexture() const { return m_texture; }

    private:
        Ogre::TexturePtr m_texture;
    };
}
