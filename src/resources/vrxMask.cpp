/*
 * Loads a hit mask resource: a name ending in "mask" (any case) is read from its file, and any
 * other name is built from the image of that name. The file holds "MASK", then width and height as
 * little-endian 16-bit numbers, then the bits row after row. Both paths size the storage with
 * setSize before writing bits in the order isSet reads them.
 */
#include "vrxMask.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"

#include <OgreImage.h>
#include <OgrePixelFormat.h>
#include <OgreResourceGroupManager.h>

#include <cstring>

namespace vrx
{
    cMask::cMask(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle, const String& group,
                 bool isManual, Ogre::ManualResourceLoader* loader)
        : Ogre::Resource(creator, name, handle, group, isManual, loader)
    {
        if (isManual)
        {
            // Cleared so that loading reaches loadImpl and reads the file by its name.
            mIsManual = false;
            logMessage("Mask " + name + " was requested as a manual resource; it is read from its file instead");
        }
        createParamDictionary("Mask");
    }

    cMask::~cMask() { unload(); }

    Bool cMask::isSet(UInt x, UInt y) const
    {
        // For width 10, pixel (3, 2) is bit 23: byte 2, shift 0, its lowest bit.
        const std::uint64_t bit = x + static_cast<std::uint64_t>(y) * m_width;
        return (m_bits[bit / 8] >> (7 - bit % 8)) & 1;
    }

    void cMask::setSize(std::uint32_t width, std::uint32_t height)
    {
        if (width == m_width && height == m_height)
            return;
        m_width = width;
        m_height = height;
        // The extra byte keeps the storage at least one byte long even for 0 by 0; 10 by 3 gives
        // 30 / 8 + 1 = 4 bytes.
        m_bits.resize(static_cast<std::uint64_t>(width) * height / 8 + 1, 0);
    }

    void cMask::loadImpl()
    {
        String lower = mName;
        Ogre::StringUtil::toLowerCase(lower);
        if (Ogre::StringUtil::endsWith(lower, "mask", true))
            loadFromFile();
        else
            loadFromTexture();
    }

    void cMask::loadFromFile()
    {
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(mName, mGroup, this);
        // Read once, up to the size the stream gives: a folder opened as a file claims a size and
        // gives nothing, and waiting for its end would never finish.
        String data(stream->size(), '\0');
        // The size shrinks to what was actually read, so a short read is judged by the checks
        // below.
        data.resize(data.empty() ? 0 : stream->read(&data[0], data.size()));
        if (data.size() < 8 || data.compare(0, 4, "MASK") != 0)
        {
            logMessage("Error: Mask " + mName + " has invalid header");
            return;
        }
        const auto byteAt = [&data](size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[i])); };
        // Bytes 0x40 then 0x01 give 320.
        const std::uint32_t width = byteAt(4) | (byteAt(5) << 8);
        const std::uint32_t height = byteAt(6) | (byteAt(7) << 8);
        const size_t payload = data.size() - 8;

        // The header alone must not decide what is allocated: the file has to hold every bit it claims.
        const std::uint64_t needed = (static_cast<std::uint64_t>(width) * height + 7) / 8;
        if (payload < needed)
        {
            logError("Error: Mask " + mName + " claims " + std::to_string(width) + "x" + std::to_string(height) +
                     " pixels but holds only " + std::to_string(payload) + " bytes of bits");
            // On this and the header error the mask keeps its earlier size and bits.
            return;
        }

        setSize(width, height);
        if (payload > 0 && payload <= m_bits.size())
            std::memcpy(m_bits.data(), data.data() + 8, payload);
    }

    void cMask::loadFromTexture()
    {
        logMessage("Warning: Mask " + mName + " is generated from texture");
        Ogre::Image image;
        image.load(mName, kGameDataGroup);

        int depths[4] = {0, 0, 0, 0};
        Ogre::PixelUtil::getBitDepths(image.getFormat(), depths);
        // Pixels with neither red nor alpha bits give no channel to test, so no mask is made.
        if (depths[0] == 0 && depths[3] == 0)
        {
            logMessage("Error: Mask texture " + mName + " has unsupported format. Mast be alpha or red chanel");
            return;
        }
        // Alpha is preferred whenever the format has it; red is used only otherwise.
        const Bool useAlpha = depths[3] > 0;
        const Ogre::PixelBox box = image.getPixelBox(0, 0);
        setSize(static_cast<std::uint32_t>(box.getWidth()), static_cast<std::uint32_t>(box.getHeight()));
        for (std::uint32_t y = 0; y < m_height; ++y)
        {
            for (std::uint32_t x = 0; x < m_width; ++x)
            {
                const Ogre::ColourValue colour = box.getColourAt(x, y, 0);
                if ((useAlpha ? colour.a : colour.r) > 0.001f)
                {
                    const std::uint64_t bit = x + static_cast<std::uint64_t>(y) * m_width;
                    // Same bit order as isSet: bit 0 of each byte is its most significant.
                    m_bits[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
                }
            }
        }
    }
}
