// Effect files of our particle kit: the game's compiled effects load and play, damaged or foreign
// files are refused with the reason, emitters are found by name, and the effect source's mistakes
// are reported with their line.
#include "PyroRecordingDevice.h"
#include "pyro/PyroException.h"
#include "pyro/PyroFormat.h"
#include "pyro/PyroParticleLibrary.h"
#include "pyro/PyroRandom.h"
#include "pyro/PyroSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace vrx
{
    namespace
    {
        using namespace PyroParticles;
        using test::PyroRecordingDevice;

        // A small effect that uses every field, so a field read out of order shows.
        sEffectDesc fullEffect()
        {
            // Most fields get distinct values, so a reader that swaps two fields yields a
            // different effect.
            sLayerDesc a;
            a.name = "rockets";
            a.image = 0;
            a.blend = LAYER_BLEND_ADD;
            a.rate = 1.5f;
            a.burstCount = 3;
            a.burstInterval = 0.7f;
            a.maxParticles = 9;
            a.start = 0.25f;
            a.stop = 4;
            a.lifeMin = 0.5f;
            a.lifeMax = 1.25f;
            a.shape = SHAPE_BOX;
            a.shapeA = 160;
            a.shapeB = 2;
            a.speedMin = 200;
            a.speedMax = 280;
            a.direction = -80;
            a.spread = 14;
            a.gravityX = 3;
            a.gravityY = 120;
            a.drag = 0.1f;
            a.sizeMin = 6;
            a.sizeMax = 8;
            a.stretch = 0.04f;
            a.spinMin = -5;
            a.spinMax = 5;
            a.randomAngle = 1;
            a.sizes = {{0, 1}, {1, 2}};
            a.colors = {{0, 1, 0.5f, 0.25f, 1}, {0.5f, 1, 1, 1, 0.5f}, {1, 0, 0, 0, 0}};
            a.tints = {{1, 0.4f, 0.3f}};
            a.explodeLayer = 1;
            a.explodeCount = 60;
            // The second layer keeps every default except its name. It is the explosion target,
            // index 1, and the only layer of Quiet.
            sLayerDesc b;
            b.name = "stars";
            sEffectDesc effect;
            // An image named glow holding 24 bytes; the offsets below rely on this name length and
            // byte count.
            effect.images.push_back({"glow", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                              0, 0, 0, 16, 0, 0, 0, 8}});
            effect.emitters.push_back({"Fireworks", {a, b}});
            effect.emitters.push_back({"Quiet", {b}});
            return effect;
        }

        std::vector<std::uint8_t> readFile(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            // A missing file yields an empty vector, which the game-effects test asserts against.
            return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        // Offsets into fullEffect's file: header 8, image count 4, name 1+4, size 4, bytes 24.
        const size_t IMAGE_COUNT_AT = 8;
        // 8 header + 4 count + 1 name length + 4 for "glow" = 17, the image's size field; the
        // image bytes start at 21.
        const size_t IMAGE_SIZE_AT = 17;
        // 21 + 24 image bytes = 45.
        const size_t EMITTER_COUNT_AT = 45;
        // Past the emitter count, "Fireworks" stored as 1 + 9, and the layer count: 45 + 4 + 10 +
        // 4 = 63.
        const size_t FIRST_LAYER_AT = EMITTER_COUNT_AT + 4 + 10 + 4;
        // The layer name "rockets" takes 1 + 7 = 8 bytes, so the first layer's image index is at
        // 71.
        const size_t FIRST_IMAGE_INDEX_AT = FIRST_LAYER_AT + 8;
        // Past the 4-byte image index, the 1-byte blend and 12 more bytes, the first of which hold
        // the rate at 76, byte 88 holds max particles.
        const size_t FIRST_MAX_AT = FIRST_IMAGE_INDEX_AT + 4 + 1 + 12;

        void put32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
        {
            // Little-endian, lowest byte first: 1000 = 0x3e8 is written as e8 03 00 00.
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }

        std::string loadError(const std::vector<std::uint8_t>& bytes)
        {
            // A library without Init is enough to load and check a file.
            CPyroParticleLibrary library;
            CPyroMemoryFile io(bytes);
            try
            {
                library.LoadPyroFile(io);
            }
            catch (const CPyroException& e)
            {
                return e.what();
            }
            // An empty string means the file loaded.
            return "";
        }
    }

    TEST(PyroFile, WrittenEffectReadsBackFieldForField)
    {
        const sEffectDesc effect = fullEffect();
        const std::vector<std::uint8_t> bytes = WriteEffect(effect);
        // Bytes 13 to 16 hold the image name, confirming the layout the offset constants assume.
        EXPECT_EQ(std::string("glow"), std::string(bytes.begin() + 13, bytes.begin() + 17)) << "offsets of this test";
        const sEffectDesc back = ReadEffect(bytes);
        // Rewriting what was read gives the same bytes. The field checks below catch a value read
        // into the wrong member, which a matching rewrite alone would hide.
        EXPECT_EQ(bytes, WriteEffect(back));
        const sLayerDesc& a = back.emitters.at(0).layers.at(0);
        EXPECT_EQ(9u, a.maxParticles);
        EXPECT_FLOAT_EQ(-80, a.direction);
        EXPECT_EQ(1, a.explodeLayer);
        EXPECT_EQ(60u, a.explodeCount);
        EXPECT_FLOAT_EQ(0.25f, a.colors.at(0).b);
    }

    TEST(PyroFile, DamagedOrForeignFilesAreRefusedWithTheReason)
    {
        const std::vector<std::uint8_t> good = WriteEffect(fullEffect());
        ASSERT_EQ("", loadError(good));

        struct Row
        {
            const char* what;
            std::function<void(std::vector<std::uint8_t>&)> damage;
            const char* reason;
        };
        // The reason need only appear inside the message. Worked cases: a cut at 30 falls inside
        // the image that starts at 21; the no-emitter row cuts right after the zero count, so no
        // stray bytes remain; 4096 particles * 60 explosion particles = 245760, past 65536.
        const Row rows[] = {
            {"empty", [](auto& b) { b.clear(); }, "not an effect file"},
            {"a PNG picture", [](auto& b) { b.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}); }, "not an effect file"},
            {"a text file", [](auto& b) { b.assign({'<', 'x', 'm', 'l', '>'}); }, "not an effect file"},
            {"only the mark", [](auto& b) { b.resize(4); }, "truncated at byte 4 while reading version"},
            {"a later version", [](auto& b) { b[4] = 2; }, "unknown format version 2"},
            {"cut in an image", [](auto& b) { b.resize(30); }, "truncated at byte 21 while reading image bytes"},
            {"cut in the last layer", [](auto& b) { b.resize(b.size() - 3); }, "truncated"},
            {"stray bytes", [](auto& b) { b.push_back(0); }, "1 stray bytes after the last emitter"},
            {"a million images", [](auto& b) { put32(b, IMAGE_COUNT_AT, 1000000); }, "bad image count 1000000 at byte 8"},
            {"an image larger than the file", [](auto& b) { put32(b, IMAGE_SIZE_AT, 1000); }, "truncated at byte 21"},
            {"a huge image", [](auto& b) { put32(b, IMAGE_SIZE_AT, 0xffffffffu); }, "bad image size 4294967295"},
            {"no emitter", [](auto& b) { put32(b, EMITTER_COUNT_AT, 0); b.resize(EMITTER_COUNT_AT + 4); }, "no emitter"},
            {"an image that is not there", [](auto& b) { put32(b, FIRST_IMAGE_INDEX_AT, 5); }, "image 5 is not in the file"},
            {"no room for particles", [](auto& b) { put32(b, FIRST_MAX_AT, 0); }, "max particles 0 is outside"},
            {"a rate that is not a number",
             [](auto& b) { put32(b, FIRST_IMAGE_INDEX_AT + 5, 0x7fc00000u); }, "not a finite number"},
            {"explosions past what one step may ask", [](auto& b) { put32(b, FIRST_MAX_AT, 4096); },
             "layer 'rockets': its particles set off 245760 explosion particles at once, more than 65536"},
        };
        for (const Row& row : rows)
        {
            // Each row damages its own copy of the good file.
            std::vector<std::uint8_t> bytes = good;
            row.damage(bytes);
            const std::string error = loadError(bytes);
            EXPECT_NE(std::string::npos, error.find(row.reason)) << row.what << ": got \"" << error << "\"";
        }
    }

    TEST(PyroFile, AnEmitterHoldsAtMostSoManyParticlesOverAllItsLayers)
    {
        sLayerDesc full;
        full.name = "full";
        full.maxParticles = 4096;
        sEffectDesc effect;
        // Four full layers hold 4 * 4096 = 16384, exactly the emitter limit; a fifth makes 20480.
        effect.emitters.push_back({"Crowd", {full, full, full, full}});
        EXPECT_EQ("", ValidateEffect(effect)) << "at the limit";
        effect.emitters[0].layers.push_back(full);
        EXPECT_EQ("emitter 'Crowd' holds 20480 particles, more than 16384", ValidateEffect(effect));
    }

    TEST(PyroFile, EveryCutOfAGoodFileIsRefused)
    {
        const std::vector<std::uint8_t> good = WriteEffect(fullEffect());
        // Every prefix, from empty up to one byte short, must fail to load; the cast gives the
        // iterator a signed offset.
        for (size_t size = 0; size < good.size(); ++size)
            EXPECT_NE("", loadError(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size))))
                << "cut at " << size;
    }

    TEST(PyroFile, EmittersAreMadeByName)
    {
        CPyroParticleLibrary library;
        const std::vector<std::uint8_t> bytes = WriteEffect(fullEffect());
        CPyroMemoryFile io(bytes);
        std::unique_ptr<IPyroFile> file = library.LoadPyroFile(io);
        ASSERT_EQ(2, file->GetNumEmitters());
        EXPECT_EQ("Fireworks", file->GetEmitterName(0));
        IPyroParticleEmitter* quiet = file->CreateEmitter("Quiet");
        EXPECT_EQ("Quiet", quiet->GetName());
        // Each created emitter is released with Destroy.
        quiet->Destroy();
        try
        {
            file->CreateEmitter("Rain");
            FAIL() << "an emitter the file lacks must not be made";
        }
        catch (const CPyroException& e)
        {
            EXPECT_STREQ("Unable to find Pyro emitter 'Rain'", e.what());
        }
        // Index 2 lies past the file's two emitters.
        EXPECT_THROW(file->GetEmitterName(2), CPyroException);
    }

    TEST(PyroFile, SeekingFromTheEndCountsBackFromTheSize)
    {
        const std::vector<std::uint8_t> bytes(100, 7);
        CPyroMemoryFile io(bytes);
        struct Row
        {
            int offset, origin, position;
        };
        // Origin 2 counts back from the size (10 gives 90), 0 is absolute and 1 adds to the
        // current place (30 + 5 = 35). Positions past either end come back as 0 or 100, and origin
        // 9 yields 0.
        for (const Row& row : {Row{0, 2, 100}, Row{10, 2, 90}, Row{30, 0, 30}, Row{5, 1, 35}, Row{500, 0, 100},
                               Row{-5, 0, 0}, Row{3, 9, 0}})
            EXPECT_EQ(row.position, io.Seek(row.offset, row.origin)) << row.offset << " from " << row.origin;
        std::uint8_t byte = 1;
        // The memory file only reads: a write moves no bytes and the size stays 100.
        EXPECT_EQ(0, io.Write(&byte, 1));
        EXPECT_EQ(100, io.GetSize());
    }

    TEST(PyroFile, TheGamesEffectsLoadAndPlay)
    {
        PyroRecordingDevice device;
        CPyroRandom random(99);
        CPyroParticleLibrary library;
        library.Init(&device);
        library.SetRandom([&] { return random.Next(); });
        // CreateTextures below uses the loader set here for each image in the file.
        library.SetBitmapLoader(test::loadPngSizeOnly);

        for (const char* name : {"dust", "fireworks", "smoke", "sparkle", "sparks"})
        {
            // Compiled effects staged by the build under VRX_TEST_BINARY_DIR.
            const std::string path = std::string(VRX_TEST_BINARY_DIR) + "/data-stage/Data.pack/Effects/" + name + ".pyro";
            const std::vector<std::uint8_t> bytes = readFile(path);
            ASSERT_FALSE(bytes.empty()) << path;
            CPyroMemoryFile io(bytes);
            std::unique_ptr<IPyroFile> file = library.LoadPyroFile(io);
            // Clears the previous effect's textures, so the check sees only this file's.
            device.textures.clear();
            file->CreateTextures();
            EXPECT_FALSE(device.textures.empty()) << name << " carries its pictures";

            IPyroParticleEmitter* emitter = file->CreateEmitter(file->GetEmitterName(0));
            emitter->SetPosition(400, 300, 0);
            int most = 0;
            for (int step = 0; step < 80; ++step) // four seconds
            {
                // Times are computed from the step number, so they carry no accumulated float
                // error.
                emitter->Move(0.05f * static_cast<float>(step), 0.05f);
                emitter->Advance(0.05f * static_cast<float>(step), 0.05f, 0, 0, -1, true);
                // The fireworks check uses the peak over the four seconds, not the count at the
                // end.
                most = std::max(most, emitter->GetNumParticles());
            }
            device.draws.clear();
            emitter->Render();
            EXPECT_GT(device.drawnQuads(), 0) << name;
            for (const auto& draw : device.draws)
            {
                EXPECT_NE(nullptr, draw.texture) << name;
                for (const auto& v : draw.vertices)
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << name;
            }
            if (std::string(name) == "fireworks")
            {
                EXPECT_GT(most, 60) << "rockets burst into stars";
            }
            // The emitter is destroyed before the file leaves scope at the end of the iteration.
            emitter->Destroy();
        }
    }

    TEST(PyroSource, MistakesAreReportedWithTheirLine)
    {
        // Only the kind glow is known. For any other kind the exception reaches the caller with
        // the line prefix added, as the plasma row shows.
        auto images = [](const std::string& kind, const std::string&) -> std::vector<std::uint8_t> {
            if (kind != "glow")
                throw CPyroException("unknown image kind '" + kind + "'");
            return {1, 2, 3};
        };
        struct Row
        {
            const char* source;
            const char* error;
        };
        // Line errors begin with "fx:N:", built from the name passed to ParseEffectSource. Checks
        // of the whole effect, such as an unknown explosion target or a bad life, carry no line
        // number.
        const Row rows[] = {
            {"emitter E\nlayer a\n", ""},
            {"layer a\n", "fx:1: 'layer' outside an emitter"},
            {"emitter E\nrate 5\n", "fx:2: 'rate' before the emitter's first layer"},
            {"emitter E\nlayer a\nrate fast\n", "fx:3: 'fast' is not a number"},
            {"emitter E\nlayer a\nrate 5 6\n", "fx:3: 'rate' takes 1 value(s)"},
            {"emitter E\nlayer a\nimage nothing\n", "fx:3: unknown image 'nothing'"},
            {"image i plasma 32\n", "fx:1: unknown image kind 'plasma'"},
            {"emitter E\nlayer a\nwobble 1\n", "fx:3: unknown statement 'wobble'"},
            {"emitter E\nlayer a\nexplode b 5\n", "fx: layer 'a' explodes into unknown layer 'b'"},
            {"emitter E\nlayer a\nlife 2 1\n", "emitter 'E' layer 'a': life must be above 0"},
            {"# nothing but a comment\n", "no emitter"},
        };
        for (const Row& row : rows)
        {
            std::string error;
            try
            {
                ParseEffectSource(row.source, "fx", images);
            }
            catch (const CPyroException& e)
            {
                error = e.what();
            }
            // An empty expected message means the source must parse without error.
            if (*row.error == 0)
                EXPECT_EQ("", error) << row.source;
            else
                EXPECT_NE(std::string::npos, error.find(row.error)) << row.source << "got \"" << error << "\"";
        }
    }
}
