/*
 * Decodes a RAW image in three steps: it reads an 8-byte header, maps its fourth byte to a pixel
 * format and its last four bytes to a width and height, then copies exactly the pixel bytes those
 * imply into the Ogre::Image passed as output. Encoding is refused. startup and shutdown keep one
 * codec instance, registered in Ogre's codec list while it exists, and repeating either call does
 * nothing.
 */
#include "vrxRAWImageCodec.h"
#include "vrxLog.h"

#include <OgreDataStream.h>
#include <OgreImage.h>

#include <cstring>
#include <vector>

namespace vrx
{
    namespace
    {
        // The one registered instance, or null while none is registered.
        cRAWImageCodec* g_codec = nullptr;

        Ogre::PixelFormat formatOf(std::uint8_t code)
        {
            // Some pairs of codes share a format, and any code not listed, 0 and 4 among them,
            // falls back to PF_A8R8G8B8.
            switch (code)
            {
            case 1: return Ogre::PF_R5G6B5;
            case 2:
            case 6: return Ogre::PF_A4R4G4B4;
            case 3:
            case 7: return Ogre::PF_A1R5G5B5;
            case 5:
            case 8: return Ogre::PF_R8G8B8A8;
            default: return Ogre::PF_A8R8G8B8;
            }
        }

        // Throws, so callers need no return statement after it.
        [[noreturn]] void corrupted()
        {
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "Corrupted RAW image file", "cRAWImageCodec::decode");
        }
    }

    cRAWImageCodec::cRAWImageCodec() : m_type("rawimage") {}

    Ogre::DataStreamPtr cRAWImageCodec::encode(const Ogre::Any&) const
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED, "RAWImage encoding not supported", "cRAWImageCodec::code");
    }

    void cRAWImageCodec::encodeToFile(const Ogre::Any&, const String&) const
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED, "RAWImage encoding not supported", "cRAWImageCodec::codeToFile");
    }

    void cRAWImageCodec::decode(const Ogre::DataStreamPtr& input, const Ogre::Any& output) const
    {
        std::uint8_t header[8];
        if (input->read(header, sizeof(header)) < sizeof(header))
            OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "Can't read raw image header", "cRAWImageCodec::decode");

        const Ogre::PixelFormat format = formatOf(header[3]);
        // Each side is a little-endian 16-bit value: bytes 0x20 and 0x01 give 32 + 256 = 288, so a
        // side is at most 65535.
        const std::uint32_t width = header[4] | (header[5] << 8);
        const std::uint32_t height = header[6] | (header[7] << 8);
        // The number of bytes the pixels need in this format, which is zero when either side is
        // zero.
        const size_t needed = Ogre::PixelUtil::getMemorySize(width, height, 1, format);

        // The header alone must not decide how much is allocated: a stream of known length has to
        // hold every pixel the header claims, and one of unknown length is read in pieces.
        std::vector<std::uint8_t> pieces;
        if (input->size() > 0)
        {
            // The count starts at the current position, which is just past the header.
            const size_t left = input->size() - input->tell();
            if (left < needed)
            {
                logError("Error: RAW image '" + input->getName() + "' claims " + std::to_string(width) + "x" +
                         std::to_string(height) + " pixels but holds only " + std::to_string(left) + " bytes of them");
                corrupted();
            }
        }
        else
        {
            std::uint8_t piece[65536];
            while (pieces.size() < needed)
            {
                // It never asks for more than is still needed, so at most `needed` bytes are kept
                // whatever the stream holds.
                const size_t got = input->read(piece, std::min(sizeof(piece), needed - pieces.size()));
                // At the end of the stream the loop stops, and the short image is reported below.
                if (got == 0)
                    break;
                pieces.insert(pieces.end(), piece, piece + got);
            }
            if (pieces.size() < needed)
            {
                logError("Error: RAW image '" + input->getName() + "' claims " + std::to_string(width) + "x" +
                         std::to_string(height) + " pixels but holds only " + std::to_string(pieces.size()) +
                         " bytes of them");
                corrupted();
            }
        }

        Ogre::Image* image = Ogre::any_cast<Ogre::Image*>(output);
        // The image is created before the zero-size return, so an empty image still gets its
        // format and size.
        image->create(format, width, height);
        if (needed == 0)
            return;
        // `pieces` holds bytes only when the stream's length was unknown. Otherwise the pixels are
        // read straight into the image, and a short read throws.
        if (!pieces.empty())
            std::memcpy(image->getData(), pieces.data(), needed);
        else if (input->read(image->getData(), needed) < needed)
            corrupted();
    }

    String cRAWImageCodec::magicNumberToFileExt(const char* magicNumberPtr, size_t maxbytes) const
    {
        // The check needs at least three bytes. Anything that does not start with "RAW" gets no
        // type, so other codecs can claim it.
        if (maxbytes > 2 && std::memcmp(magicNumberPtr, "RAW", 3) == 0)
            return m_type;
        return String();
    }

    void cRAWImageCodec::startup()
    {
        // The guard makes a second startup do nothing, so only one instance is ever registered.
        if (g_codec)
            return;
        logMessage("RAWImage codec registering");
        g_codec = new cRAWImageCodec();
        Ogre::Codec::registerCodec(g_codec);
    }

    void cRAWImageCodec::shutdown()
    {
        if (!g_codec)
            return;
        // The codec is unregistered before it is deleted, so Ogre's codec list never points at a
        // freed codec.
        Ogre::Codec::unregisterCodec(g_codec);
        delete g_codec;
        g_codec = nullptr;
    }
}
