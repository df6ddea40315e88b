#include "uiPyroBitmapLoader.h"

#include "vrxTypes.h"

#include "pyro/PyroException.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vrx
{
    namespace
    {
        const std::uint32_t kMaxSide = 1024;

        std::uint32_t bigEndian32(const std::vector<Ogre::uchar>& b, size_t at)
        {
            return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
                   static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
        }

        // Effect files carry their pictures as PNG. The size and the chunks are checked before
        // decoding: a small file can claim a picture far larger than any effect draws, and a file
        // holds up to 32.
        void checkPicture(const std::vector<Ogre::uchar>& b)
        {
            static const Ogre::uchar kMark[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
            if (b.size() < 24 || !std::equal(kMark, kMark + 8, b.begin()) || std::memcmp(&b[12], "IHDR", 4) != 0)
                throw PyroParticles::CPyroException("pyro image is not a PNG picture");
            const std::uint32_t width = bigEndian32(b, 16), height = bigEndian32(b, 20);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
                throw PyroParticles::CPyroException("pyro image of " + std::to_string(width) + "x" +
                                                    std::to_string(height) + " pixels is out of bounds");
            // Every chunk must fit in the bytes that are there: the decoder sets aside room for the
            // length a chunk claims before it reads, and a few bytes can claim gigabytes.
            for (size_t at = 8; at + 12 <= b.size();)
            {
                const std::uint32_t length = bigEndian32(b, at);
                if (length > b.size() - at - 12)
                    throw PyroParticles::CPyroException("pyro image does not decode: a chunk runs past the end of the picture");
                if (std::memcmp(&b[at + 4], "IEND", 4) == 0)
                    break;
                at += 12 + static_cast<size_t>(length);
            }
        }
    }

    bool loadPyroBitmap(PyroParticles::IPyroFileIO& file, PyroParticles::sBitmapData& bitmap)
    {
        const int size = file.GetSize();
        std::vector<Ogre::uchar> bytes(static_cast<size_t>(size > 0 ? size : 0));
        if (size <= 0 || file.Read(bytes.data(), size) != size)
            throw PyroParticles::CPyroException("Error to read pyro image file");

        checkPicture(bytes);
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false, true));
        Ogre::Image image;
        try
        {
            image.load(stream, "png");
        }
        catch (const Ogre::Exception& e)
        {
            throw PyroParticles::CPyroException("pyro image does not decode: " + e.getDescription());
        }

        bitmap.width = static_cast<int>(image.getWidth());
        bitmap.height = static_cast<int>(image.getHeight());
        bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0u);
        const Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_A8R8G8B8, bitmap.pixels.data());
        Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
        return true;
    }
}
