// Hit masks and RAW images read from files the game ships or a player may have damaged: good files
// decode pixel for pixel, bad ones are refused with the game's messages before anything is sized
// from their headers.
#include "vrxMask.h"
#include "vrxRAWImageCodec.h"
#include "vrxResourceLocations.h"
#include "vrxResourceManager.h"

#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;
        typedef std::vector<std::uint8_t> tBytes;

        // The layout is four magic bytes, then width and height as little-endian 16-bit numbers,
        // then the bits; a width of 3 is written 0x03, 0x00.
        tBytes maskFile(const char* magic, std::uint16_t width, std::uint16_t height, const tBytes& bits)
        {
            tBytes file(magic, magic + 4);
            for (std::uint16_t v : {width, height})
            {
                file.push_back(static_cast<std::uint8_t>(v & 0xff));
                file.push_back(static_cast<std::uint8_t>(v >> 8));
            }
            file.insert(file.end(), bits.begin(), bits.end());
            return file;
        }

        // The header is "RAW", a one-byte format code, and width and height as little-endian
        // 16-bit numbers, 8 bytes in all, followed by the pixels.
        tBytes rawFile(std::uint8_t format, std::uint16_t width, std::uint16_t height, const tBytes& pixels)
        {
            tBytes file = {'R', 'A', 'W', format, static_cast<std::uint8_t>(width & 0xff), static_cast<std::uint8_t>(width >> 8),
                           static_cast<std::uint8_t>(height & 0xff), static_cast<std::uint8_t>(height >> 8)};
            file.insert(file.end(), pixels.begin(), pixels.end());
            return file;
        }

        // Keeps the log lines said while it lives.
        class cLogLines : public Ogre::LogListener
        {
        public:
            // Attaches to the default log, so the Ogre root must already exist.
            cLogLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
            ~cLogLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
            void messageLogged(const String& message, Ogre::LogMessageLevel, bool, const String&, bool&) override
            {
                // A newline ends each message, so one search can span the whole text.
                m_text += message + "\n";
            }
            const String& text() const { return m_text; }

        private:
            String m_text;
        };

        class ResourceImages : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite()
            {
                s_folder = fs::temp_directory_path() / ("vrx_images_" + std::to_string(::getpid()));
                fs::remove_all(s_folder);
                fs::create_directories(s_folder);
                s_root = new Ogre::Root("", "", (s_folder / "ogre.log").string());
                s_manager = new cResourceManager();
                s_manager->initialize();
                addResourceLocationsLastWins({{s_folder.string(), "FileSystem"}}, kGameDataGroup);
            }

            static void TearDownTestSuite()
            {
                s_manager->shutdown();
                delete s_manager;
                delete s_root;
                fs::remove_all(s_folder);
            }

            // Files written after the group was indexed are found through the group's folders.
            static void writeFile(const String& name, const tBytes& bytes)
            {
                // Overwrites any earlier file of the same name.
                std::ofstream(s_folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                        static_cast<std::streamsize>(bytes.size()));
            }

            static MaskPtr loadMask(const String& name, const tBytes& bytes)
            {
                writeFile(name, bytes);
                // The cases show that a name ending in "mask", in any case, is read as a MASK
                // file, and any other name is made from an image.
                return Ogre::static_pointer_cast<cMask>(s_manager->getMask(name));
            }

            static Ogre::Image decodeRaw(const tBytes& bytes)
            {
                // The stream only reads the test's bytes, which must outlive the load.
                Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<std::uint8_t*>(bytes.data()), bytes.size()));
                Ogre::Image image;
                // The codec is named by its extension here, not found by the file's magic.
                image.load(stream, "rawimage");
                return image;
            }

            // Draws the mask as text: '#' set, '.' clear, '/' after each row; a 4 by 2 mask from
            // 0xA5 gives "#.#./.#.#/".
            static String bitsOf(const MaskPtr& mask)
            {
                String text;
                for (UInt y = 0; y < mask->getHeight(); ++y)
                {
                    for (UInt x = 0; x < mask->getWidth(); ++x)
                        text += mask->isSet(x, y) ? '#' : '.';
                    text += '/';
                }
                return text;
            }

            static inline fs::path s_folder;
            static inline Ogre::Root* s_root = nullptr;
            static inline cResourceManager* s_manager = nullptr;
        };

        TEST_F(ResourceImages, GoodMaskFilesAreReadBitForBit)
        {
            // Bits run from the top bit down and rows are packed: 0x80, 0x80 sets bits 0 and 8,
            // which in a 3 by 3 mask are (0, 0) and (2, 2). 0xA5 is 10100101, bits 0, 2, 5 and 7,
            // which in a 4 by 2 mask are x 0 and 2 of row 0 and x 1 and 3 of row 1.
            const struct
            {
                const char* name;
                tBytes file;
                UInt width, height;
                const char* bits;
            } cases[] = {
                // Rows are not padded: pixel (0, 1) of a 3 x 3 mask is bit 3.
                {"three_mask", maskFile("MASK", 3, 3, {0x10, 0x00}), 3, 3, ".../#../.../"},
                {"corner_mask", maskFile("MASK", 3, 3, {0x80, 0x80}), 3, 3, "#../.../..#/"},
                {"row_mask", maskFile("MASK", 4, 2, {0xA5}), 4, 2, "#.#./.#.#/"},
                // A payload longer than the mask's bytes is ignored: the mask loads all clear.
                {"long_mask", maskFile("MASK", 4, 2, {0xff, 0xff, 0xff}), 4, 2, "..../..../"},
                {"empty_mask", maskFile("MASK", 0, 0, {}), 0, 0, ""},
                {"Icon.MASK", maskFile("MASK", 2, 1, {0x40}), 2, 1, ".#/"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.name);
                const MaskPtr mask = loadMask(c.name, c.file);
                EXPECT_EQ(c.width, mask->getWidth());
                EXPECT_EQ(c.height, mask->getHeight());
                EXPECT_EQ(c.bits, bitsOf(mask));
            }
        }

        TEST_F(ResourceImages, BadMaskFilesAreRefusedWithALogLine)
        {
            // 3 by 3 pixels need 9 bits, so 2 bytes, and one is given; 65535 by 65535 would need
            // about 537 million bytes, and two are given. The short file stops after the first
            // byte of the width.
            const struct
            {
                const char* name;
                tBytes file;
                const char* logged;
            } cases[] = {
                {"short_mask", {'M', 'A', 'S', 'K', 3}, "Error: Mask short_mask has invalid header"},
                {"magic_mask", maskFile("MASQ", 3, 3, {0, 0}), "Error: Mask magic_mask has invalid header"},
                {"huge_mask", maskFile("MASK", 65535, 65535, {0xff, 0xff}),
                 "Error: Mask huge_mask claims 65535x65535 pixels but holds only 2 bytes of bits"},
                {"truncated_mask", maskFile("MASK", 3, 3, {0xff}),
                 "Error: Mask truncated_mask claims 3x3 pixels but holds only 1 bytes of bits"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.name);
                cLogLines log;
                const MaskPtr mask = loadMask(c.name, c.file);
                // A refused mask still counts as loaded, but with a size of 0 by 0.
                EXPECT_TRUE(mask->isLoaded());
                EXPECT_EQ(0u, mask->getWidth());
                EXPECT_EQ(0u, mask->getHeight());
                EXPECT_NE(String::npos, log.text().find(c.logged)) << log.text();
            }

            // A folder that has a mask's name is passed over as a file that is not there, not waited on
            // for ever.
            fs::create_directories(s_folder / "folder_mask");
            cLogLines log;
            // A folder with a mask's name throws and logs a line rather than blocking.
            EXPECT_ANY_THROW(s_manager->getMask("folder_mask"));
            EXPECT_NE(String::npos, log.text().find("is not a regular file but a folder")) << log.text();
        }

        TEST_F(ResourceImages, MasksFromImagesTakeAlphaOrElseRed)
        {
            // Alpha decides whenever the format has it: in the buttonMASK image, pixel (0, 1) has
            // an alpha of 9, so it is set.
            const struct
            {
                const char* name;
                tBytes file;
                const char* bits;
            } cases[] = {
                // B, G, R, A in memory; an alpha of 1/255 counts, 0 does not, whatever the colour.
                {"alpha.rawimage", rawFile(4, 3, 1, {0, 0, 0, 1, 255, 255, 255, 0, 0, 0, 0, 255}), "#.#/"},
                // No alpha channel: red decides. R5G6B5 pixel 0xF800 is full red, 0x07FF no red.
                {"red.rawimage", rawFile(1, 2, 1, {0x00, 0xF8, 0xFF, 0x07}), "#./"},
                // The name must end in "mask" for a MASK file: this one is an image.
                {"buttonMASK.rawimage", rawFile(4, 1, 2, {0, 0, 0, 0, 0, 0, 0, 9}), "./#/"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.name);
                cLogLines log;
                const MaskPtr mask = loadMask(c.name, c.file);
                EXPECT_EQ(c.bits, bitsOf(mask));
                // Each mask made from an image logs a warning that names it.
                EXPECT_NE(String::npos, log.text().find(String("Warning: Mask ") + c.name + " is generated from texture"));
            }
        }

        TEST_F(ResourceImages, GoodRawImagesDecodePixelForPixel)
        {
            // Read as little-endian words these are 0xF800, 0x07E0, 0x001F and 0xFFFF.
            const tBytes twoByTwo = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
            const tBytes argb = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
            // Format codes seen here: 1 R5G6B5, 2 A4R4G4B4, 4 A8R8G8B8, 5 R8G8B8A8, 7 A1R5G5B5;
            // codes 0 and 200 fall back to A8R8G8B8. A zero width gives an empty image, and bytes
            // past the pixels are dropped.
            const struct
            {
                const char* what;
                tBytes file;
                Ogre::PixelFormat format;
                UInt width, height;
                tBytes pixels;
            } cases[] = {
                {"R5G6B5", rawFile(1, 2, 2, twoByTwo), Ogre::PF_R5G6B5, 2, 2, twoByTwo},
                {"A4R4G4B4", rawFile(2, 1, 1, {0x12, 0x34}), Ogre::PF_A4R4G4B4, 1, 1, {0x12, 0x34}},
                {"A1R5G5B5 by its second code", rawFile(7, 1, 1, {0x00, 0x80}), Ogre::PF_A1R5G5B5, 1, 1, {0x00, 0x80}},
                {"A8R8G8B8", rawFile(4, 2, 1, argb), Ogre::PF_A8R8G8B8, 2, 1, argb},
                {"R8G8B8A8", rawFile(5, 1, 2, argb), Ogre::PF_R8G8B8A8, 1, 2, argb},
                {"unknown code 0", rawFile(0, 2, 1, argb), Ogre::PF_A8R8G8B8, 2, 1, argb},
                {"unknown code 200", rawFile(200, 1, 2, argb), Ogre::PF_A8R8G8B8, 1, 2, argb},
                {"no width", rawFile(4, 0, 3, {}), Ogre::PF_A8R8G8B8, 0, 3, {}},
                {"bytes after the pixels", rawFile(2, 1, 1, {0x12, 0x34, 0x99, 0x99}), Ogre::PF_A4R4G4B4, 1, 1, {0x12, 0x34}},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                const Ogre::Image image = decodeRaw(c.file);
                EXPECT_EQ(c.format, image.getFormat());
                EXPECT_EQ(c.width, image.getWidth());
                EXPECT_EQ(c.height, image.getHeight());
                // ASSERT, since the comparison below reads getSize bytes of the image.
                ASSERT_EQ(c.pixels.size(), image.getSize());
                if (!c.pixels.empty())
                {
                    EXPECT_EQ(c.pixels, tBytes(image.getData(), image.getData() + image.getSize()));
                }
            }
            // Full red, full green, full blue and white in 5-6-5.
            const Ogre::Image image = decodeRaw(rawFile(1, 2, 2, twoByTwo));
            EXPECT_EQ(Ogre::ColourValue::Red, image.getColourAt(0, 0, 0));
            EXPECT_EQ(Ogre::ColourValue::Green, image.getColourAt(1, 0, 0));
            EXPECT_EQ(Ogre::ColourValue::Blue, image.getColourAt(0, 1, 0));
            EXPECT_EQ(Ogre::ColourValue::White, image.getColourAt(1, 1, 0));
        }

        TEST_F(ResourceImages, BadRawImagesAreRefusedWithTheirMessages)
        {
            // A 2 by 2 R5G6B5 image needs 8 bytes and 7 are given; 65535 by 65535 at 4 bytes each
            // far exceeds the 4 given. The short header has 5 of the 8 header bytes.
            const struct
            {
                const char* what;
                tBytes file;
                const char* error;
                const char* logged;
            } cases[] = {
                {"short header", {'R', 'A', 'W', 1, 2}, "Can't read raw image header", ""},
                {"truncated pixels", rawFile(1, 2, 2, {1, 2, 3, 4, 5, 6, 7}), "Corrupted RAW image file",
                 "claims 2x2 pixels but holds only 7 bytes"},
                {"oversized dimensions", rawFile(4, 65535, 65535, {1, 2, 3, 4}), "Corrupted RAW image file",
                 "claims 65535x65535 pixels but holds only 4 bytes"},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                cLogLines log;
                try
                {
                    decodeRaw(c.file);
                    ADD_FAILURE() << "the image must be refused";
                }
                catch (const Ogre::InternalErrorException& e)
                {
                    EXPECT_EQ(c.error, e.getDescription());
                    // The exception's source names the decoding function.
                    EXPECT_EQ("cRAWImageCodec::decode", e.getSource());
                }
                EXPECT_NE(String::npos, log.text().find(c.logged)) << log.text();
            }
        }

        TEST_F(ResourceImages, RawImagesAreKnownByTheirMagicAndNeverWritten)
        {
            // Found by the first bytes when nothing else names the codec.
            const tBytes file = rawFile(2, 1, 1, {0x12, 0x34});
            Ogre::Image found;
            // With no codec named, Ogre picks one from the file's first bytes.
            found.load(Ogre::DataStreamPtr(new Ogre::MemoryDataStream(const_cast<std::uint8_t*>(file.data()), file.size())));
            EXPECT_EQ(Ogre::PF_A4R4G4B4, found.getFormat());

            // Decoding does not look at the magic: a file named as RAW image is read as one.
            tBytes wrongMagic = file;
            wrongMagic[0] = 'X';
            EXPECT_EQ(Ogre::PF_A4R4G4B4, decodeRaw(wrongMagic).getFormat());

            Ogre::Codec* codec = Ogre::Codec::getCodec("rawimage");
            ASSERT_NE(nullptr, codec);
            // The three bytes "RAW" are needed; two bytes alone are not enough to identify the
            // codec.
            EXPECT_EQ("rawimage", codec->magicNumberToFileExt("RAW", 3));
            EXPECT_EQ("", codec->magicNumberToFileExt("RA", 2));
            EXPECT_EQ("", codec->magicNumberToFileExt("PNG", 3));
            try
            {
                // The .rawimage extension selects this codec, whose encoding throws.
                found.save(s_folder.string() + "/copy.rawimage");
                ADD_FAILURE() << "RAW images are never written";
            }
            catch (const Ogre::UnimplementedException& e)
            {
                EXPECT_EQ("RAWImage encoding not supported", e.getDescription());
            }
        }
    }
}
