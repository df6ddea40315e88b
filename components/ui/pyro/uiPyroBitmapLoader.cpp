#include "uiPyroBitmapLoader.h"

#include "vrxTypes.h"

#include "pyro/PyroException.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgrePixelFormat.h>

#include <vector>

namespace vrx
{
    namespace
    {
        // The renderer's image codec cannot tell a picture's type from its bytes, so we do.
        String pictureType(const std::vector<Ogre::uchar>& b)
        {
            auto starts = [&](std::initializer_list<int> mark) {
                size_t i = 0;
                for (int m : mark)
                    if (i >= b.size() || b[i++] != m)
                        return false;
                return true;
            };
            if (starts({0x89, 'P', 'N', 'G'}))
                return "png";
            if (starts({0xff, 0xd8, 0xff}))
                return "jpg";
            if (starts({'G', 'I', 'F', '8'}))
                return "gif";
            if (starts({'B', 'M'}))
                return "bmp";
            return "";
        }
    }

    bool loadPyroBitmap(PyroParticles::IPyroFileIO& file, PyroParticles::sBitmapData& bitmap)
    {
        const int size = file.GetSize();
        std::vector<Ogre::uchar> bytes(static_cast<size_t>(size > 0 ? size : 0));
        if (size <= 0 || file.Read(bytes.data(), size) != size)
            throw PyroParticles::CPyroException("Error to read pyro image file");

        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false, true));
        Ogre::Image image;
        image.load(stream, pictureType(bytes));

        bitmap.width = static_cast<int>(image.getWidth());
        bitmap.height = static_cast<int>(image.getHeight());
        bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0u);
        const Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_A8R8G8B8, bitmap.pixels.data());
        Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
        return true;
    }
}
