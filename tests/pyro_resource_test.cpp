// Effect files as resources of the renderer: loaded once from "GameData" with their log line, their
// pictures decoded into A8R8G8B8 textures, and damaged or foreign files refused with a log line
// that names them: cut files, foreign files, spoilt or oversized pictures, and limits that multiply
// past what one step may ask for.
#include "DamagedCopy.h"
#include "LogLines.h"
#include "PyroRecordingDevice.h"
#include "ui/pyro/uiPyroResource.h"
#include "ui/pyro/uiPyroResourceManager.h"
#include "ui/pyro/uiPyroRoot.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vrx
{
    namespace
    {
        namespace fs = std::filesystem;

        std::vector<char> readFile(const fs::path& path)
        {
            std::ifstream in(path, std::ios::binary);
            return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        void writeFile(const fs::path& path, const std::vector<char>& bytes)
        {
            std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }

        // The renderer without a window, a "GameData" folder of effect files, and the particle root
        // over a recording device.
        class PyroResourceTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The process id keeps the folders of overlapping test runs apart, and TearDown
                // removes the folder again.
                m_folder = fs::temp_directory_path() / ("pyro_resource_test_" + std::to_string(::getpid()));
                fs::create_directories(m_folder / "Effects");
                const fs::path built = fs::path(VRX_TEST_BINARY_DIR) / "data-stage/Data.pack/Effects";
                m_good = readFile(built / "fireworks.pyro");
                // cut.pyro below keeps only the first 100 bytes, so the effect must be longer than
                // that for the cut copy to be truncated at all.
                ASSERT_GT(m_good.size(), 100u);
                writeFile(m_folder / "Effects/fireworks.pyro", m_good);
                writeFile(m_folder / "Effects/cut.pyro", std::vector<char>(m_good.begin(), m_good.begin() + 100));
                // The eight-byte PNG signature followed by two zero bytes: a picture file under an
                // effect's name, which the loader must refuse as foreign.
                writeFile(m_folder / "Effects/picture.pyro", {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 0, 0});
                // The first picture spoilt after its header, and claiming a size no effect draws.
                std::vector<char> spoilt = m_good;
                const std::string text(spoilt.begin(), spoilt.end());
                // In PNG each chunk tag is followed by its data: four bytes past "IDAT" the
                // compressed pixels begin, four bytes past "IHDR" the big-endian width begins.
                const size_t data = text.find("IDAT"), header = text.find("IHDR");
                ASSERT_NE(std::string::npos, data);
                // Twenty flipped bytes at the start of the compressed data make the first picture
                // fail to decode.
                spoilt = test::withBytesFlipped(spoilt, data + 4, 20);
                writeFile(m_folder / "Effects/spoilt.pyro", spoilt);
                std::vector<char> huge = m_good;
                // Setting the top byte of the 32 pixel glow's big-endian width gives 0x7F000020,
                // which is the 2130706464 that the refusal line for huge.pyro expects.
                huge[header + 4] = '\x7f';
                writeFile(m_folder / "Effects/huge.pyro", huge);
                ASSERT_TRUE(spoilt != m_good && huge != m_good) << "a damaged copy is the effect itself";
                // These two cases are copied from the source tree rather than made here from the
                // built effect.
                for (const char* name : {"explode.pyro", "chunk_past_end.pyro"})
                    fs::copy_file(fs::path(VRX_TEST_SOURCE_DIR) / "tests/fuzz_cases/pyro" / name, m_folder / "Effects" / name);

                // Empty plugin and config file names, and a log inside the temporary folder; the
                // log manager exists only once the root does, so the listener is added after it.
                m_root = std::make_unique<Ogre::Root>("", "", (m_folder / "ogre.log").string());
                // The STBI codec plugin lets Ogre decode the PNG pictures inside the effects.
                m_root->loadPlugin(std::string(VRX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
                Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&m_log);
                Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
                groups.createResourceGroup("GameData");
                // Added recursively, so names such as "Effects/fireworks.pyro" resolve relative to
                // the temporary folder.
                groups.addResourceLocation(m_folder.string(), "FileSystem", "GameData", true);

                auto device = std::make_unique<test::PyroRecordingDevice>();
                // The particle root takes ownership of the device; the raw pointer kept here stays
                // valid until m_pyro is reset in TearDown.
                m_device = device.get();
                m_pyro = std::make_unique<cPyroRoot>();
                m_pyro->initialize(std::move(device));
            }

            void TearDown() override
            {
                // The particle root is released before the Ogre root it was initialised under.
                m_pyro.reset();
                // A failed ASSERT in SetUp returns before the root is made, and without the root
                // there is no log manager to detach from.
                if (m_root)
                    Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&m_log);
                m_root.reset();
                fs::remove_all(m_folder);
            }

            PyroResourcePtr load(const std::string& name)
            {
                // Loads through the resource manager singleton in the "GameData" group; a second
                // load of a name returns the resource already held.
                return cPyroResourceManager::getSingleton().load(name, "GameData");
            }

            fs::path m_folder;
            std::vector<char> m_good;
            test::LogLines m_log;
            std::unique_ptr<Ogre::Root> m_root;
            std::unique_ptr<cPyroRoot> m_pyro;
            test::PyroRecordingDevice* m_device = nullptr;
        };
    }

    TEST_F(PyroResourceTest, AFileLoadsOnceAndGivesEveryEffectItsFirstEmitter)
    {
        EXPECT_EQ(1, m_log.count("-*- Initialize Pyro -*-"));
        PyroResourcePtr first = load("Effects/fireworks.pyro");
        PyroResourcePtr second = load("Effects/fireworks.pyro");
        // Both handles point to one resource, and the load line below is logged only for the first
        // load.
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(1, m_log.count("Load pyro from file: Effects/fireworks.pyro"));
        EXPECT_EQ(m_good.size(), first->getSize());

        PyroParticles::IPyroParticleEmitter* a = first->createFirstEmitter();
        PyroParticles::IPyroParticleEmitter* b = second->createFirstEmitter();
        EXPECT_EQ("Fireworks", a->GetName());
        // Each call builds a new emitter, which the caller must Destroy.
        EXPECT_NE(a, b);
        a->Destroy();
        b->Destroy();
    }

    TEST_F(PyroResourceTest, PicturesBecomeA8R8G8B8Textures)
    {
        load("Effects/fireworks.pyro");
        // The fireworks carry a 32 pixel glow and a 16 pixel dot, white with a soft edge.
        ASSERT_EQ(2u, m_device->textures.size());
        const test::PyroRecordingDevice::Texture& glow = *m_device->textures[0];
        ASSERT_EQ(32, glow.width);
        ASSERT_EQ(32, glow.height);
        // Row 16, column 16 of a 32 wide picture is its centre, and index 0 is the top-left
        // corner; in a packed A8R8G8B8 pixel alpha is the top byte and the low 24 bits are the
        // colour.
        const std::uint32_t centre = glow.pixels[16 * 32 + 16], corner = glow.pixels[0];
        EXPECT_EQ(0x00ffffffu, centre & 0x00ffffffu) << std::hex << centre;
        EXPECT_GT(centre >> 24, 0xe0u) << "opaque in the middle";
        EXPECT_EQ(0u, corner >> 24) << "clear in the corner";
        EXPECT_EQ(16, m_device->textures[1]->width);
    }

    TEST_F(PyroResourceTest, DamagedForeignOrMissingFilesAreRefusedAndNamedInTheLog)
    {
        struct Row
        {
            const char* name;
            const char* logged;
        };
        for (const Row& row : {Row{"Effects/cut.pyro", "Can't load pyro file 'Effects/cut.pyro': truncated"},
                               Row{"Effects/picture.pyro", "Can't load pyro file 'Effects/picture.pyro': not an effect file"},
                               Row{"Effects/spoilt.pyro", "Can't load pyro file 'Effects/spoilt.pyro': pyro image does not decode"},
                               Row{"Effects/huge.pyro", "Can't load pyro file 'Effects/huge.pyro': pyro image of 2130706464x32 pixels is out of bounds"},
                               Row{"Effects/chunk_past_end.pyro", "Can't load pyro file 'Effects/chunk_past_end.pyro': pyro image does "
                                                                  "not decode: a chunk runs past the end of the picture"},
                               Row{"Effects/explode.pyro", "Can't load pyro file 'Effects/explode.pyro': emitter 'Sparks' layer "
                                                           "'sparks': its particles set off 16777216 explosion particles at once"}})
        {
            // Each bad file throws, and it logs exactly one line that names the file and the
            // reason.
            EXPECT_THROW(load(row.name), Ogre::Exception) << row.name;
            EXPECT_EQ(1, m_log.count(row.logged)) << row.name;
        }
        // A name with no file in the group throws as well.
        EXPECT_THROW(load("Effects/rain.pyro"), Ogre::Exception);
        // The good file still loads after the bad ones.
        EXPECT_NO_THROW(load("Effects/fireworks.pyro"));
    }

    TEST_F(PyroResourceTest, TheFileInterfaceSeeksFromTheEndBackwardsAndNeverWrites)
    {
        PyroResourcePtr file = load("Effects/fireworks.pyro");
        const int size = static_cast<int>(m_good.size());
        // Origin 2 counts back from the end with a positive offset: on an N byte file, Seek(10, 2)
        // lands on N - 10. Seek returns the new position.
        EXPECT_EQ(size, file->Seek(0, 2));
        EXPECT_EQ(size - 10, file->Seek(10, 2));
        EXPECT_EQ(size - 10, file->Tell());
        char byte = 0;
        // Write accepts nothing and reports zero bytes.
        EXPECT_EQ(0, file->Write(&byte, 1));
        EXPECT_EQ(0, file->Seek(0, 0));
        char mark[4];
        ASSERT_EQ(4, file->Read(mark, 4));
        EXPECT_EQ(std::string("PYRO"), std::string(mark, 4));
        // Origin 1 is relative to the current position: after reading 4 bytes from position 0,
        // moving by -4 returns to 0.
        EXPECT_EQ(0, file->Seek(-4, 1));
    }
}
