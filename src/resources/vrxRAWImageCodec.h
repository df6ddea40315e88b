// Decodes RAW image files: an 8-byte header (the bytes "RAW", a format code, width and height)
// followed by uncompressed pixels. Registered with the rendering library as codec "rawimage".
#pragma once

#include "vrxTypes.h"

#include <OgreImageCodec.h>

namespace vrx
{
    class cRAWImageCodec : public Ogre::ImageCodec
    {
    public:
        cRAWImageCodec();
        ~cRAWImageCodec() override = default;

        using Ogre::ImageCodec::decode;
        Ogre::DataStreamPtr encode(const Ogre::Any& input) const override;
        void encodeToFile(const Ogre::Any& input, const String& outFileName) const override;
        // The output is the Ogre::Image to fill.
        void decode(const Ogre::DataStreamPtr& input, const Ogre::Any& output) const override;
        String getType() const override { return m_type; }
        String magicNumberToFileExt(const char* magicNumberPtr, size_t maxbytes) const override;

        static void startup();
        static void shutdown();

    private:
        String m_type;
    };
}
