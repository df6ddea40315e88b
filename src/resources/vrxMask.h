// A hit mask: one bit per pixel telling which pixels of a picture count as hit. Read from a MASK
// file, or made from the alpha (or red) channel of the texture of the same name.
#pragma once

#include "vrxTypes.h"

#include <OgreResource.h>

#include <vector>

namespace vrx
{
    class cMask : public Ogre::Resource
    {
    public:
        cMask(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle, const String& group,
              bool isManual = false, Ogre::ManualResourceLoader* loader = nullptr);
        ~cMask() override;

        // The caller keeps x below the width and y below the height.
        Bool isSet(UInt x, UInt y) const;
        UInt getWidth() const { return m_width; }
        UInt getHeight() const { return m_height; }

    protected:
        void loadImpl() override;
        void unloadImpl() override {}
        size_t calculateSize() const override { return m_bits.size() + 8; }

    private:
        void loadFromFile();
        void loadFromTexture();
        void setSize(std::uint32_t width, std::uint32_t height);

        // Pixel (x, y) is bit x + y * width, most significant bit first; rows are not padded.
        std::vector<std::uint8_t> m_bits;
        std::uint32_t m_width = 0;
        std::uint32_t m_height = 0;
    };

    typedef Ogre::SharedPtr<cMask> MaskPtr;
}
