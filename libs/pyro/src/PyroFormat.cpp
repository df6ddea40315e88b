// Writing and reading the binary ".pyro" format, and the rules every effect keeps.
#include "pyro/PyroFormat.h"

#include "pyro/PyroException.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace PyroParticles
{
    namespace
    {
        // Every file starts with these four bytes, and ReadEffect refuses anything that does not.
        const char MAGIC[4] = {'P', 'Y', 'R', 'O'};

        // Appends values to m_out in little-endian order; WriteEffect moves m_out out when it has
        // finished.
        class cWriter
        {
        public:
            void bytes(const void* data, size_t size)
            {
                const auto* p = static_cast<const std::uint8_t*>(data);
                m_out.insert(m_out.end(), p, p + size);
            }
            void u8(std::uint8_t v) { m_out.push_back(v); }
            // Low byte first, so 0x1234 is written as 0x34 then 0x12; u32 follows the same order
            // for its two halves.
            void u16(std::uint16_t v)
            {
                u8(static_cast<std::uint8_t>(v));
                u8(static_cast<std::uint8_t>(v >> 8));
            }
            void u32(std::uint32_t v)
            {
                u16(static_cast<std::uint16_t>(v));
                u16(static_cast<std::uint16_t>(v >> 16));
            }
            void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
            // Stores the float's raw bit pattern, so NaN and infinity are written unchanged;
            // refusing them is left to ValidateEffect.
            void f32(float v)
            {
                std::uint32_t bits;
                std::memcpy(&bits, &v, 4);
                u32(bits);
            }
            // A one-byte length, then the characters with no terminator.
            void str(const std::string& s)
            {
                u8(static_cast<std::uint8_t>(s.size()));
                bytes(s.data(), s.size());
            }
            std::vector<std::uint8_t> m_out;
        };

        // Reads the layout cWriter writes, from a vector it only refers to, so the vector must
        // outlive the reader. Every read goes through take, so running out of bytes throws with
        // the byte position and the name of the field being read.
        class cReader
        {
        public:
            explicit cReader(const std::vector<std::uint8_t>& in) : m_in(in) {}

            const std::uint8_t* take(size_t size, const char* what)
            {
                // Compares size with what is left instead of adding size to m_pos, so a huge size
                // cannot wrap round; m_pos never passes m_in.size(), so the subtraction cannot go
                // below zero.
                if (size > m_in.size() - m_pos)
                {
                    std::ostringstream text;
                    text << "truncated at byte " << m_pos << " while reading " << what << " (" << size
                         << " bytes needed, " << (m_in.size() - m_pos) << " left)";
                    throw CPyroException(text.str());
                }
                const std::uint8_t* p = m_in.data() + m_pos;
                m_pos += size;
                return p;
            }
            std::uint8_t u8(const char* what) { return *take(1, what); }
            std::uint16_t u16(const char* what)
            {
                const std::uint8_t* p = take(2, what);
                // Byte 0 is the low half: 0x34 then 0x12 gives 0x1234.
                return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
            }
            std::uint32_t u32(const char* what)
            {
                const std::uint8_t* p = take(4, what);
                return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                       (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
            }
            std::int32_t i32(const char* what) { return static_cast<std::int32_t>(u32(what)); }
            float f32(const char* what)
            {
                const std::uint32_t bits = u32(what);
                float v;
                std::memcpy(&v, &bits, 4);
                return v;
            }
            std::string str(const char* what)
            {
                // The length is one byte, so a string read here has at most 255 characters.
                const size_t size = u8(what);
                const std::uint8_t* p = take(size, what);
                return std::string(reinterpret_cast<const char*>(p), size);
            }
            // A count read before its items, refused when above its bound.
            std::uint32_t count(const char* what, std::uint32_t bound)
            {
                const std::uint32_t n = u32(what);
                if (n > bound)
                {
                    std::ostringstream text;
                    // m_pos - 4 points the message at the start of the count just read.
                    text << "bad " << what << " " << n << " at byte " << (m_pos - 4) << " (at most " << bound << ")";
                    throw CPyroException(text.str());
                }
                return n;
            }
            size_t position() const { return m_pos; }
            size_t left() const { return m_in.size() - m_pos; }

        private:
            const std::vector<std::uint8_t>& m_in;
            size_t m_pos = 0;
        };

        // The order of these writes is the file layout; readLayer reads the same fields in the
        // same order, so a change to one must be made to the other.
        void writeLayer(cWriter& w, const sLayerDesc& l)
        {
            w.str(l.name);
            w.i32(l.image);
            w.u8(l.blend);
            w.f32(l.rate);
            w.u32(l.burstCount);
            w.f32(l.burstInterval);
            w.u32(l.maxParticles);
            w.f32(l.start);
            w.f32(l.stop);
            w.f32(l.lifeMin);
            w.f32(l.lifeMax);
            w.u8(l.shape);
            w.f32(l.shapeA);
            w.f32(l.shapeB);
            w.f32(l.speedMin);
            w.f32(l.speedMax);
            w.f32(l.direction);
            w.f32(l.spread);
            w.f32(l.gravityX);
            w.f32(l.gravityY);
            w.f32(l.drag);
            w.f32(l.sizeMin);
            w.f32(l.sizeMax);
            w.f32(l.stretch);
            w.f32(l.spinMin);
            w.f32(l.spinMax);
            w.u8(l.randomAngle);
            // Each key list is written as its count followed by its items; readLayer bounds the
            // count by MAX_KEYS before reading them.
            w.u32(static_cast<std::uint32_t>(l.sizes.size()));
            for (const sSizeKey& k : l.sizes)
            {
                w.f32(k.t);
                w.f32(k.size);
            }
            w.u32(static_cast<std::uint32_t>(l.colors.size()));
            for (const sColorKey& k : l.colors)
            {
                w.f32(k.t);
                w.f32(k.r);
                w.f32(k.g);
                w.f32(k.b);
                w.f32(k.a);
            }
            w.u32(static_cast<std::uint32_t>(l.tints.size()));
            for (const sTint& k : l.tints)
            {
                w.f32(k.r);
                w.f32(k.g);
                w.f32(k.b);
            }
            w.i32(l.explodeLayer);
            w.u32(l.explodeCount);
        }

        // Only reads the fields and checks none of their values; checkLayer does that once the
        // whole effect is read.
        sLayerDesc readLayer(cReader& r)
        {
            sLayerDesc l;
            l.name = r.str("layer name");
            l.image = r.i32("layer image");
            l.blend = r.u8("layer blend");
            l.rate = r.f32("layer rate");
            l.burstCount = r.u32("layer burst");
            l.burstInterval = r.f32("layer burst");
            l.maxParticles = r.u32("layer max");
            l.start = r.f32("layer window");
            l.stop = r.f32("layer window");
            l.lifeMin = r.f32("layer life");
            l.lifeMax = r.f32("layer life");
            l.shape = r.u8("layer shape");
            l.shapeA = r.f32("layer shape");
            l.shapeB = r.f32("layer shape");
            l.speedMin = r.f32("layer speed");
            l.speedMax = r.f32("layer speed");
            l.direction = r.f32("layer direction");
            l.spread = r.f32("layer spread");
            l.gravityX = r.f32("layer gravity");
            l.gravityY = r.f32("layer gravity");
            l.drag = r.f32("layer drag");
            l.sizeMin = r.f32("layer size");
            l.sizeMax = r.f32("layer size");
            l.stretch = r.f32("layer stretch");
            l.spinMin = r.f32("layer spin");
            l.spinMax = r.f32("layer spin");
            l.randomAngle = r.u8("layer angle");
            // The count is bounded before resize, so a corrupt count cannot make a large
            // allocation before take finds the bytes missing.
            l.sizes.resize(r.count("size key count", Limits::MAX_KEYS));
            for (sSizeKey& k : l.sizes)
            {
                k.t = r.f32("size key");
                k.size = r.f32("size key");
            }
            l.colors.resize(r.count("color key count", Limits::MAX_KEYS));
            for (sColorKey& k : l.colors)
            {
                k.t = r.f32("color key");
                k.r = r.f32("color key");
                k.g = r.f32("color key");
                k.b = r.f32("color key");
                k.a = r.f32("color key");
            }
            l.tints.resize(r.count("tint count", Limits::MAX_KEYS));
            for (sTint& k : l.tints)
            {
                k.r = r.f32("tint");
                k.g = r.f32("tint");
                k.b = r.f32("tint");
            }
            l.explodeLayer = r.i32("layer explosion");
            l.explodeCount = r.u32("layer explosion");
            return l;
        }

        // Stops at the first NaN or infinity; an empty list counts as finite.
        bool finite(std::initializer_list<float> values)
        {
            for (float v : values)
                if (!std::isfinite(v))
                    return false;
            return true;
        }

        // Returns an empty string when the layer keeps every rule, otherwise text naming the first
        // rule it breaks. layerCount bounds explodeLayer, which indexes the same emitter's layers;
        // imageCount bounds image, where -1 means no image.
        std::string checkLayer(const sLayerDesc& l, size_t layerCount, size_t imageCount)
        {
            if (l.name.empty() || l.name.size() > Limits::MAX_NAME)
                return "bad name";
            if (l.image < -1 || l.image >= static_cast<std::int32_t>(imageCount))
                return "image " + std::to_string(l.image) + " is not in the file";
            if (l.blend >= LAYER_BLEND_COUNT)
                return "bad blend " + std::to_string(l.blend);
            if (l.shape >= SHAPE_COUNT)
                return "bad shape " + std::to_string(l.shape);
            // NaN compares false with everything, so it must be ruled out here; otherwise ordered
            // checks below, such as lifeMax < lifeMin, would let it through.
            if (!finite({l.rate, l.burstInterval, l.start, l.stop, l.lifeMin, l.lifeMax, l.shapeA, l.shapeB,
                         l.speedMin, l.speedMax, l.direction, l.spread, l.gravityX, l.gravityY, l.drag, l.sizeMin,
                         l.sizeMax, l.stretch, l.spinMin, l.spinMax}))
                return "a value is not a finite number";
            if (l.rate < 0 || l.burstInterval < 0 || l.start < 0 || l.stop < 0 || l.drag < 0 || l.stretch < 0 ||
                l.shapeA < 0 || l.shapeB < 0 || l.sizeMin < 0)
                return "a value that cannot be negative is negative";
            if (l.maxParticles == 0 || l.maxParticles > Limits::MAX_PARTICLES)
                return "max particles " + std::to_string(l.maxParticles) + " is outside 1.." +
                       std::to_string(Limits::MAX_PARTICLES);
            if (l.burstCount > Limits::MAX_PARTICLES || l.explodeCount > Limits::MAX_PARTICLES)
                return "a burst or explosion is larger than " + std::to_string(Limits::MAX_PARTICLES);
            // A zero interval is allowed and makes the emitter fire the burst once; only small
            // non-zero gaps are refused, so 0.005 fails and 0.01 passes.
            if (l.burstInterval > 0 && l.burstInterval < 0.01f)
                return "bursts must be at least 0.01 seconds apart";
            // Written as !(lifeMin > 0) so that a zero minimum fails too; each particle's life
            // then lies in lifeMin..lifeMax and is above 0, which Render relies on when it divides
            // age by life.
            if (!(l.lifeMin > 0) || l.lifeMax < l.lifeMin)
                return "life must be above 0 with its minimum first";
            if (l.speedMax < l.speedMin || l.sizeMax < l.sizeMin || l.spinMax < l.spinMin)
                return "a range has its minimum above its maximum";
            // -1 means the layer's particles do not explode.
            if (l.explodeLayer < -1 || l.explodeLayer >= static_cast<std::int32_t>(layerCount))
                return "explosion layer " + std::to_string(l.explodeLayer) + " is not in the emitter";
            if (l.sizes.size() > Limits::MAX_KEYS || l.colors.size() > Limits::MAX_KEYS ||
                l.tints.size() > Limits::MAX_KEYS)
                return "too many keys";
            // Key times must start at or after 0, never decrease and end by 1: 0, 0.5, 0.5, 1
            // passes, while 0.5 then 0.2 fails. Equal times are allowed because keyValue handles a
            // zero span.
            float last = 0;
            for (const sSizeKey& k : l.sizes)
            {
                if (!finite({k.t, k.size}) || k.t < last || k.t > 1 || k.size < 0)
                    return "size keys must be finite, in order and between 0 and 1";
                last = k.t;
            }
            last = 0;
            for (const sColorKey& k : l.colors)
            {
                if (!finite({k.t, k.r, k.g, k.b, k.a}) || k.t < last || k.t > 1)
                    return "color keys must be finite, in order and between 0 and 1";
                last = k.t;
            }
            for (const sTint& k : l.tints)
                if (!finite({k.r, k.g, k.b}))
                    return "a tint is not a finite colour";
            return "";
        }
    }

    // Returns the first problem as text, or an empty string when the effect keeps every rule.
    // Effect-wide counts come first, then image names and sizes, then each emitter with each of
    // its layers in order.
    std::string ValidateEffect(const sEffectDesc& effect)
    {
        if (effect.images.size() > Limits::MAX_IMAGES)
            return "too many images";
        if (effect.emitters.empty())
            return "no emitter";
        if (effect.emitters.size() > Limits::MAX_EMITTERS)
            return "too many emitters";
        for (const sImageDesc& image : effect.images)
        {
            if (image.name.empty() || image.name.size() > Limits::MAX_NAME)
                return "an image has a bad name";
            if (image.bytes.empty() || image.bytes.size() > Limits::MAX_IMAGE_BYTES)
                return "image '" + image.name + "' has a bad size";
        }
        for (const sEmitterDesc& emitter : effect.emitters)
        {
            if (emitter.name.empty() || emitter.name.size() > Limits::MAX_NAME)
                return "an emitter has a bad name";
            if (emitter.layers.empty() || emitter.layers.size() > Limits::MAX_LAYERS)
                return "emitter '" + emitter.name + "' has no layers or too many";
            // 64-bit so that summing the limits of many layers cannot overflow before the
            // comparison below.
            std::uint64_t particles = 0;
            for (const sLayerDesc& layer : emitter.layers)
            {
                const std::string problem = checkLayer(layer, emitter.layers.size(), effect.images.size());
                if (!problem.empty())
                    return "emitter '" + emitter.name + "' layer '" + layer.name + "': " + problem;
                // The worst case, where every particle of the layer dies at once and each
                // explodes: max 1000 with explode 50 gives 50000. Both factors fit in 32 bits, so
                // the 64-bit product cannot overflow.
                const std::uint64_t spawns = static_cast<std::uint64_t>(layer.maxParticles) * layer.explodeCount;
                if (layer.explodeLayer >= 0 && spawns > Limits::MAX_EXPLOSION_SPAWNS)
                    return "emitter '" + emitter.name + "' layer '" + layer.name + "': its particles set off " +
                           std::to_string(spawns) + " explosion particles at once, more than " +
                           std::to_string(Limits::MAX_EXPLOSION_SPAWNS);
                particles += layer.maxParticles;
            }
            if (particles > Limits::MAX_EMITTER_PARTICLES)
                return "emitter '" + emitter.name + "' holds " + std::to_string(particles) + " particles, more than " +
                       std::to_string(Limits::MAX_EMITTER_PARTICLES);
        }
        return "";
    }

    std::vector<std::uint8_t> WriteEffect(const sEffectDesc& effect)
    {
        cWriter w;
        // Layout: mark, version, a 16-bit flags field, the images as name, byte count and bytes,
        // then the emitters as name, layer count and layers.
        w.bytes(MAGIC, 4);
        w.u16(PYRO_FORMAT_VERSION);
        // Flags are always written as 0; ReadEffect reads them and ignores the value.
        w.u16(0);
        w.u32(static_cast<std::uint32_t>(effect.images.size()));
        for (const sImageDesc& image : effect.images)
        {
            w.str(image.name);
            w.u32(static_cast<std::uint32_t>(image.bytes.size()));
            w.bytes(image.bytes.data(), image.bytes.size());
        }
        w.u32(static_cast<std::uint32_t>(effect.emitters.size()));
        for (const sEmitterDesc& emitter : effect.emitters)
        {
            w.str(emitter.name);
            w.u32(static_cast<std::uint32_t>(emitter.layers.size()));
            for (const sLayerDesc& layer : emitter.layers)
                writeLayer(w, layer);
        }
        return std::move(w.m_out);
    }

    sEffectDesc ReadEffect(const std::vector<std::uint8_t>& bytes)
    {
        // Checked before any other read, so a file that is not an effect gets this plain message
        // rather than a truncation error.
        if (bytes.size() < 4 || std::memcmp(bytes.data(), MAGIC, 4) != 0)
            throw CPyroException("not an effect file (no \"PYRO\" mark)");
        cReader r(bytes);
        // Steps over the mark already compared.
        r.take(4, "mark");
        const std::uint16_t version = r.u16("version");
        // Only the one current version is accepted; there is no path for reading any other.
        if (version != PYRO_FORMAT_VERSION)
            throw CPyroException("unknown format version " + std::to_string(version));
        r.u16("flags");

        sEffectDesc effect;
        // The count is bounded before resizing, so a corrupt header cannot allocate much before
        // take runs out of bytes.
        effect.images.resize(r.count("image count", Limits::MAX_IMAGES));
        for (sImageDesc& image : effect.images)
        {
            image.name = r.str("image name");
            // The size is bounded by MAX_IMAGE_BYTES first, then take checks that that many bytes
            // are really present.
            const std::uint32_t size = r.count("image size", Limits::MAX_IMAGE_BYTES);
            const std::uint8_t* p = r.take(size, "image bytes");
            image.bytes.assign(p, p + size);
        }
        const std::uint32_t emitterCount = r.count("emitter count", Limits::MAX_EMITTERS);
        for (std::uint32_t e = 0; e < emitterCount; ++e)
        {
            sEmitterDesc emitter;
            emitter.name = r.str("emitter name");
            const std::uint32_t layerCount = r.count("layer count", Limits::MAX_LAYERS);
            for (std::uint32_t i = 0; i < layerCount; ++i)
                emitter.layers.push_back(readLayer(r));
            effect.emitters.push_back(std::move(emitter));
        }
        // The file must end exactly after its last layer; any trailing byte makes it unreadable.
        if (r.left() != 0)
            throw CPyroException(std::to_string(r.left()) + " stray bytes after the last emitter");

        // A file that parses but breaks a rule, such as a layer with max 0 or an explosion aimed
        // at a missing layer, is refused here with the rule's message.
        const std::string problem = ValidateEffect(effect);
        if (!problem.empty())
            throw CPyroException(problem);
        return effect;
    }
}
