// The kit's library: device set-up, random draws, and loading effect files into IPyroFile objects.
#include "pyro/PyroParticleLibrary.h"

#include "PyroInternal.h"
#include "pyro/PyroException.h"
#include "pyro/PyroFormat.h"
#include "pyro/PyroRandom.h"

namespace PyroParticles
{
    // Reads from the generator given to SetRandom; when none is stored, a CPyroRandom seeded with
    // 1 is created on first use and kept, so runs without SetRandom repeat the same sequence.
    int sLibraryCore::Random()
    {
        if (!random)
            random = CPyroRandom(1);
        // Negative results become 0 and results above MAX fold modulo MAX+1, so MAX+5 yields 4;
        // in-range values pass unchanged.
        const int value = random();
        // A foreign source outside the range would break every draw that trusts it.
        return value < 0 ? 0 : (value > CPyroRandom::MAX ? value % (CPyroRandom::MAX + 1) : value);
    }

    // Scales a draw onto 0..count-1 instead of taking a modulo. The top draw MAX gives count-1,
    // because MAX*count/(MAX+1) is just under count. Widening to long long keeps the product from
    // overflowing int. A count of zero or less returns 0 rather than dividing into an empty range.
    int sLibraryCore::RandomIndex(int count)
    {
        if (count <= 0)
            return 0;
        return static_cast<int>(static_cast<long long>(Random()) * count / (CPyroRandom::MAX + 1));
    }

    namespace
    {
        // The IPyroFile that LoadPyroFile returns. It shares its sFileCore with
        // CreateEmitterInstance, and that core points back at the library core, so the device and
        // the bitmap loader are read when each call runs.
        class cPyroFile : public IPyroFile
        {
        public:
            explicit cPyroFile(std::shared_ptr<sFileCore> core) : m_core(std::move(core)) {}
            // Textures sit in the shared core, so they are cleared here when the file object goes,
            // even if the core is still held elsewhere.
            ~cPyroFile() override { DestroyTextures(); }

            int GetNumEmitters() const override { return static_cast<int>(m_core->effect.emitters.size()); }

            const std::string& GetEmitterName(int index) const override
            {
                if (index < 0 || index >= GetNumEmitters())
                    throw CPyroException("No Pyro emitter number " + std::to_string(index));
                return m_core->effect.emitters[static_cast<size_t>(index)].name;
            }

            // Linear search by name. With duplicate emitter names the first match wins; no match
            // throws.
            IPyroParticleEmitter* CreateEmitter(const std::string& name) override
            {
                for (int i = 0; i < GetNumEmitters(); ++i)
                    if (m_core->effect.emitters[static_cast<size_t>(i)].name == name)
                        return CreateEmitterInstance(m_core, i);
                throw CPyroException("Unable to find Pyro emitter '" + name + "'");
            }

            // Rebuilds one texture per embedded image, in the same order as effect.images. They
            // are built into a local vector and moved into the core only after all succeed. A
            // failure partway frees those built so far and leaves the core empty, because
            // DestroyTextures already cleared it.
            void CreateTextures() override
            {
                DestroyTextures();
                sLibraryCore& library = *m_core->library;
                if (!library.device)
                    throw CPyroException("Pyro library has no graphics device");
                if (!library.bitmapLoader)
                    throw CPyroException("Pyro library has no bitmap loader");
                std::vector<std::unique_ptr<PyroGraphics::ITexture>> textures;
                for (const sImageDesc& image : m_core->effect.images)
                {
                    CPyroMemoryFile file(image.bytes);
                    sBitmapData bitmap;
                    if (!library.bitmapLoader(file, bitmap))
                        throw CPyroException("Can't decode image '" + image.name + "'");
                    // Rejects a loader that reports success but gives a pixel count other than
                    // width*height, e.g. 4x4 with 15 pixels, before the device reads past the
                    // data.
                    if (bitmap.width <= 0 || bitmap.height <= 0 ||
                        bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
                        throw CPyroException("Image '" + image.name + "' decoded to a bad bitmap");
                    PyroGraphics::CBitmap pixels;
                    pixels.pixels = bitmap.pixels.data();
                    pixels.width = bitmap.width;
                    pixels.height = bitmap.height;
                    PyroGraphics::ITexture* texture = nullptr;
                    // A negative result and a null texture both count as failure; a texture handed
                    // back together with an error is deleted before the throw.
                    if (library.device->CreateTexture(&texture, pixels, 0) < 0 || !texture)
                    {
                        delete texture;
                        throw CPyroException("Can't create texture for image '" + image.name + "'");
                    }
                    textures.emplace_back(texture);
                }
                m_core->textures = std::move(textures);
            }

            void DestroyTextures() override { m_core->textures.clear(); }

        private:
            std::shared_ptr<sFileCore> m_core;
        };
    }

    CPyroParticleLibrary::CPyroParticleLibrary() : m_core(std::make_shared<sLibraryCore>()) {}

    CPyroParticleLibrary::~CPyroParticleLibrary() { Done(); }

    // Calls Done first, so a second Init replaces the old buffer. The buffer holds MAX_QUADS quads
    // of four vertices each. The device is stored only after the buffer exists, so a failed Init
    // leaves the library with no device.
    void CPyroParticleLibrary::Init(PyroGraphics::IDevice* device)
    {
        Done();
        if (!device)
            throw CPyroException("Pyro library needs a graphics device");
        PyroGraphics::IVertexBuffer2* buffer = nullptr;
        if (device->CreateVertexBuffer(&buffer, MAX_QUADS * 4, sizeof(PyroGraphics::sParticleVertex),
                                       PyroGraphics::VF_PARTICLE, 0) < 0 ||
            !buffer)
        {
            delete buffer;
            throw CPyroException("Can't create particles vertex buffer");
        }
        m_core->particleBuffer.reset(buffer);
        m_core->device = device;
    }

    // Textures already made stay in their files, but a later CreateTextures throws until Init is
    // called again.
    void CPyroParticleLibrary::Done()
    {
        m_core->particleBuffer.reset();
        m_core->device = nullptr;
    }

    // Reads the whole stream from offset 0, capped by Limits::MAX_FILE_BYTES, and a short read
    // throws. ReadEffect then decodes the bytes. The returned file has no textures until
    // CreateTextures is called.
    std::unique_ptr<IPyroFile> CPyroParticleLibrary::LoadPyroFile(IPyroFileIO& file)
    {
        file.Seek(0, IPyroFileIO::SEEK_FROM_START);
        const int size = file.GetSize();
        if (size < 0 || static_cast<unsigned>(size) > Limits::MAX_FILE_BYTES)
            throw CPyroException("effect file size " + std::to_string(size) + " is out of bounds");
        std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
        // Read is skipped for an empty file, so a zero size reaches ReadEffect as empty bytes.
        const int got = size > 0 ? file.Read(bytes.data(), size) : 0;
        if (got != size)
            throw CPyroException("read " + std::to_string(got) + " of " + std::to_string(size) + " bytes");

        auto core = std::make_shared<sFileCore>();
        // Holding the library core means a bitmap loader or device set after loading is the one a
        // later CreateTextures uses.
        core->library = m_core;
        core->effect = ReadEffect(bytes);
        return std::make_unique<cPyroFile>(std::move(core));
    }

    void CPyroParticleLibrary::SetBitmapLoader(fBitmapLoader loader) { m_core->bitmapLoader = std::move(loader); }

    // If the stored function tests empty, Random falls back to its own generator seeded with 1.
    void CPyroParticleLibrary::SetRandom(fRandom random) { m_core->random = std::move(random); }

    PyroGraphics::IDevice* CPyroParticleLibrary::GetDevice() const { return m_core->device; }
}
