// A playing emitter: each layer keeps its particles, gives birth to them in the emitter's emission
// windows and bursts, moves them under gravity and drag, and draws them as quads through the device.
#include "PyroInternal.h"
#include "pyro/PyroException.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PyroParticles
{
    namespace
    {
        // Multiplies degrees into radians for the trigonometric functions.
        const float DEG = 3.14159265358979f / 180.0f;

        // Position and velocity are in emitter units, before Render applies m_scale and the m_x
        // and m_y offset; angle is in degrees and spin in degrees per second.
        struct sParticle
        {
            float x, y, vx, vy;
            float age, life;
            float size;
            float angle, spin;
            float r, g, b; // tint
        };

        struct sLayerState
        {
            std::vector<sParticle> particles;
            float carry = 0;     // part of a particle owed by the rate
            double nextBurst = 0; // emitter time of the next burst
        };

        // A birth set off by a particle's death, held until Move has finished every layer; it
        // carries the dead particle's place and colour.
        struct sSpawn
        {
            int layer;
            float x, y;
            sTint tint;
        };

        // Piecewise-linear value of the keys at t, with keys sorted by t as checkLayer demands.
        // Before the first key it gives the first value and after the last key the last value;
        // with no keys it gives none. Keys (0, 1) and (1, 3) at t = 0.25 give 1 + 2 * 0.25 = 1.5.
        template <class tKey, class tGet>
        float keyValue(const std::vector<tKey>& keys, float t, float none, tGet get)
        {
            if (keys.empty())
                return none;
            if (t <= keys.front().t)
                return get(keys.front());
            for (size_t i = 1; i < keys.size(); ++i)
            {
                const tKey& b = keys[i];
                if (t <= b.t)
                {
                    const tKey& a = keys[i - 1];
                    const float span = b.t - a.t;
                    // Two keys at the same time give a zero span; f = 1 takes the later key, so
                    // equal times make a sudden step.
                    const float f = span > 0 ? (t - a.t) / span : 1.0f;
                    return get(a) + (get(b) - get(a)) * f;
                }
            }
            return get(keys.back());
        }

        class cEmitter : public IPyroParticleEmitter
        {
        public:
            // m_desc refers into m_file's effect, and holding m_file keeps that effect alive as
            // long as the emitter. Reset sets each layer's first burst at its start time.
            cEmitter(std::shared_ptr<sFileCore> file, int index)
                : m_file(std::move(file)), m_desc(m_file->effect.emitters[static_cast<size_t>(index)])
            {
                m_layers.resize(m_desc.layers.size());
                Reset();
            }

            // Ages, moves and removes particles but gives no births for rate or bursts, which come
            // from Advance. A step that is zero, negative, NaN or infinite does nothing.
            void Move(float, float dt) override
            {
                if (!(dt > 0) || !std::isfinite(dt))
                    return;
                // Explosions wait until every layer has moved. A layer takes no more of them than it
                // can hold, so the queue stays within the layers' limits however many particles die.
                std::vector<sSpawn> spawns;
                std::vector<std::uint32_t> queued(m_layers.size(), 0);
                for (size_t i = 0; i < m_layers.size(); ++i)
                {
                    const sLayerDesc& desc = m_desc.layers[i];
                    std::vector<sParticle>& particles = m_layers[i].particles;
                    // Drag as a factor for the whole step: drag 2 over 0.1 s keeps 80% of the
                    // velocity; a step long enough for drag * dt to reach 1 stops the particle
                    // instead of turning it back.
                    const float keep = std::max(0.0f, 1.0f - desc.drag * dt);
                    size_t alive = 0;
                    for (size_t p = 0; p < particles.size(); ++p)
                    {
                        // Survivors are copied to the front in their old order, so the dead are
                        // removed in one pass with one resize at the end.
                        sParticle part = particles[p];
                        part.age += dt;
                        if (part.age >= part.life)
                        {
                            if (desc.explodeLayer >= 0)
                            {
                                const size_t target = static_cast<size_t>(desc.explodeLayer);
                                // queued[target] never goes above the target's max, so this cannot
                                // wrap; particles already in the target are checked later by
                                // spawn.
                                const std::uint32_t room = m_desc.layers[target].maxParticles - queued[target];
                                const std::uint32_t count = std::min(desc.explodeCount, room);
                                for (std::uint32_t n = 0; n < count; ++n)
                                    spawns.push_back({desc.explodeLayer, part.x, part.y, {part.r, part.g, part.b}});
                                queued[target] += count;
                            }
                            continue;
                        }
                        part.vx = (part.vx + desc.gravityX * dt) * keep;
                        part.vy = (part.vy + desc.gravityY * dt) * keep;
                        part.x += part.vx * dt;
                        part.y += part.vy * dt;
                        part.angle += part.spin * dt;
                        particles[alive++] = part;
                    }
                    particles.resize(alive);
                }
                // Explosion births come only after every layer has moved, so a newborn is not
                // moved in the step it was born, whichever layer it joins. spawn stops adding them
                // once the layer is full.
                for (const sSpawn& s : spawns)
                    spawn(static_cast<size_t>(s.layer), s.x, s.y, &s.tint, 0.0f);
            }

            // Runs the emitter clock from m_age to m_age + dt and gives births at (x, y) for the
            // rate and bursts that fall in that span; existing particles are left to Move. With
            // emit false the clock, the owed rate and the burst times still go forward but nothing
            // is born.
            void Advance(float, float dt, float x, float y, float, bool emit) override
            {
                if (!(dt > 0) || !std::isfinite(dt))
                    return;
                const double from = m_age;
                const double to = m_age + dt;
                for (size_t i = 0; i < m_layers.size(); ++i)
                {
                    const sLayerDesc& desc = m_desc.layers[i];
                    sLayerState& state = m_layers[i];
                    // A stop of 0 means the layer emits with no end.
                    const double stop = desc.stop > 0 ? desc.stop : std::numeric_limits<double>::infinity();
                    // Only the part of the step inside the layer's window counts: with start 1 and
                    // stop 3, a step from 2.5 to 3.5 emits over 2.5..3, half the step.
                    const double a = std::max(from, static_cast<double>(desc.start));
                    const double b = std::min(to, stop);

                    if (desc.rate > 0 && b > a)
                    {
                        state.carry += desc.rate * static_cast<float>(b - a);
                        // More than the layer can hold would only be born to be dropped; clamped
                        // before it becomes a count, as a huge rate makes it too large for one.
                        const float room = static_cast<float>(desc.maxParticles);
                        if (!(state.carry < room))
                            state.carry = room;
                        // Rate 30 over 0.05 s adds 1.5; one particle is owed now and 0.5 carries
                        // to the next step.
                        const int owed = static_cast<int>(state.carry);
                        state.carry -= static_cast<float>(owed);
                        const int count = owed;
                        // Births spread evenly over the step, each aged by what it lived of it.
                        for (int n = 0; n < count && emit; ++n)
                        {
                            // With count 3 over a..b, births fall at one third, two thirds and the
                            // end of the span, and each is aged by to minus its birth time. A full
                            // layer ends the loop.
                            const double birth = a + (b - a) * (n + 1.0) / count;
                            if (!spawn(i, x, y, nullptr, static_cast<float>(to - birth)))
                                break;
                        }
                    }
                    if (desc.burstCount > 0)
                    {
                        // Bounded: a huge step fires at most a thousand bursts and skips the rest.
                        for (int guard = 0; state.nextBurst < to && state.nextBurst < stop; ++guard)
                        {
                            if (guard > 1000)
                            {
                                // Moves the next burst past to on the same interval grid and drops
                                // the missed ones: next 2.3, interval 0.5 and to 10 give 10 - 0.2
                                // + 0.5 = 10.3.
                                state.nextBurst = to + std::fmod(state.nextBurst - to, desc.burstInterval) + desc.burstInterval;
                                break;
                            }
                            // Each burst particle is aged by the time since its burst; a full
                            // layer ends that burst early.
                            if (emit && state.nextBurst >= from)
                                for (std::uint32_t n = 0; n < desc.burstCount; ++n)
                                    if (!spawn(i, x, y, nullptr, static_cast<float>(to - state.nextBurst)))
                                        break;
                            // An interval of 0 fires the burst only once.
                            if (desc.burstInterval > 0)
                                state.nextBurst += desc.burstInterval;
                            else
                                state.nextBurst = std::numeric_limits<double>::infinity();
                        }
                    }
                }
                m_age = to;
            }

            void SetPosition(float x, float y, float z) override
            {
                m_x = x;
                m_y = y;
                m_z = z;
            }

            void SetScale(float scale) override { m_scale = scale; }

            // Restarts the clock and empties every layer; the owed rate is dropped and each
            // layer's first burst returns to its start time.
            void Reset() override
            {
                m_age = 0;
                for (size_t i = 0; i < m_layers.size(); ++i)
                {
                    m_layers[i].particles.clear();
                    m_layers[i].carry = 0;
                    m_layers[i].nextBurst = m_desc.layers[i].start;
                }
            }

            void Render() override;

            void Destroy() override { delete this; }

            const std::string& GetName() const override { return m_desc.name; }

            int GetNumParticles() const override
            {
                size_t total = 0;
                for (const sLayerState& layer : m_layers)
                    total += layer.particles.size();
                return static_cast<int>(total);
            }

        private:
            // False when the layer is full; a particle born dead still leaves room.
            bool spawn(size_t layer, float x, float y, const sTint* parentTint, float age)
            {
                const sLayerDesc& desc = m_desc.layers[layer];
                std::vector<sParticle>& particles = m_layers[layer].particles;
                // A full layer gives false, which ends the rate and burst loops in Advance for
                // this step.
                if (particles.size() >= desc.maxParticles)
                    return false;
                sLibraryCore& rnd = *m_file->library;
                sParticle p{};
                p.x = x;
                p.y = y;
                if (desc.shape == SHAPE_CIRCLE)
                {
                    // The square root spreads births evenly over the disc's area instead of
                    // crowding them at the centre.
                    const float radius = desc.shapeA * std::sqrt(rnd.RandomUnit());
                    const float angle = rnd.RandomUnit() * 360.0f * DEG;
                    p.x += radius * std::cos(angle);
                    p.y += radius * std::sin(angle);
                }
                else if (desc.shape == SHAPE_BOX)
                {
                    // The box is centred on the birth point, shapeA wide and shapeB high.
                    p.x += (rnd.RandomUnit() - 0.5f) * desc.shapeA;
                    p.y += (rnd.RandomUnit() - 0.5f) * desc.shapeB;
                }
                // Heading is direction plus or minus half the spread: direction 90 with spread 30
                // gives 75 to 105 degrees.
                const float heading = (desc.direction + (rnd.RandomUnit() - 0.5f) * desc.spread) * DEG;
                const float speed = rnd.RandomRange(desc.speedMin, desc.speedMax);
                p.vx = speed * std::cos(heading);
                p.vy = speed * std::sin(heading);
                p.life = rnd.RandomRange(desc.lifeMin, desc.lifeMax);
                p.size = rnd.RandomRange(desc.sizeMin, desc.sizeMax);
                p.spin = rnd.RandomRange(desc.spinMin, desc.spinMax);
                p.angle = desc.randomAngle ? rnd.RandomUnit() * 360.0f : 0.0f;
                // A layer's own tints win over the exploding parent's colour; with neither the
                // particle is white.
                if (!desc.tints.empty())
                {
                    const sTint& tint = desc.tints[static_cast<size_t>(rnd.RandomIndex(static_cast<int>(desc.tints.size())))];
                    p.r = tint.r;
                    p.g = tint.g;
                    p.b = tint.b;
                }
                else if (parentTint)
                {
                    p.r = parentTint->r;
                    p.g = parentTint->g;
                    p.b = parentTint->b;
                }
                else
                    p.r = p.g = p.b = 1.0f;
                // A particle born inside the step has already lived part of it.
                if (age > 0)
                {
                    // A particle whose life ends within the part of the step it has already lived
                    // is never stored, yet it still counts as a birth.
                    if (age >= p.life)
                        return true;
                    p.age = age;
                    // Moves it along its starting velocity for the time already lived; gravity and
                    // drag only act from the next Move.
                    p.x += p.vx * age;
                    p.y += p.vy * age;
                    p.angle += p.spin * age;
                }
                particles.push_back(p);
                return true;
            }

            std::shared_ptr<sFileCore> m_file;
            const sEmitterDesc& m_desc; // lives in m_file
            std::vector<sLayerState> m_layers;
            // Kept between draws so the vertex list reuses its storage instead of allocating each
            // frame.
            std::vector<PyroGraphics::sParticleVertex> m_vertices;
            double m_age = 0; // the emitter's own clock
            float m_x = 0, m_y = 0, m_z = 0;
            float m_scale = 1;
        };

        // Draws each non-empty layer in order with its own blend and texture. Quads go in chunks
        // of at most MAX_QUADS, each copied into the library's shared buffer and drawn before the
        // next chunk overwrites it. Nothing is drawn without a device or a buffer.
        void cEmitter::Render()
        {
            sLibraryCore& library = *m_file->library;
            PyroGraphics::IDevice* device = library.device;
            PyroGraphics::IVertexBuffer2* buffer = library.particleBuffer.get();
            if (!device || !buffer)
                return;
            for (size_t i = 0; i < m_layers.size(); ++i)
            {
                const std::vector<sParticle>& particles = m_layers[i].particles;
                if (particles.empty())
                    continue;
                const sLayerDesc& desc = m_desc.layers[i];
                // Add keeps the destination at full weight so overlapping particles brighten;
                // alpha blends each one over what is behind it.
                device->SetBlendFunc(PyroGraphics::BLEND_SRC_ALPHA, desc.blend == LAYER_BLEND_ADD
                                                                       ? PyroGraphics::BLEND_ONE
                                                                       : PyroGraphics::BLEND_INV_SRC_ALPHA);
                PyroGraphics::ITexture* texture = nullptr;
                // An image of -1, or an index with no loaded texture, draws without a texture.
                if (desc.image >= 0 && static_cast<size_t>(desc.image) < m_file->textures.size())
                    texture = m_file->textures[static_cast<size_t>(desc.image)].get();
                device->SetTexture(0, texture);

                for (size_t first = 0; first < particles.size(); first += CPyroParticleLibrary::MAX_QUADS)
                {
                    const size_t count =
                        std::min(particles.size() - first, static_cast<size_t>(CPyroParticleLibrary::MAX_QUADS));
                    m_vertices.clear();
                    for (size_t n = first; n < first + count; ++n)
                    {
                        const sParticle& p = particles[n];
                        // The fraction of life lived, capped at 1, picks the point on the size and
                        // colour keys.
                        const float t = std::min(1.0f, p.age / p.life);
                        const float size =
                            p.size * keyValue(desc.sizes, t, 1.0f, [](const sSizeKey& k) { return k.size; });
                        auto colour = [&](float sColorKey::*field, float none) {
                            return keyValue(desc.colors, t, none, [field](const sColorKey& k) { return k.*field; });
                        };
                        // The key colour is multiplied by the particle's tint and kept within
                        // 0..1; alpha takes no tint.
                        const float r = std::clamp(colour(&sColorKey::r, 1) * p.r, 0.0f, 1.0f);
                        const float g = std::clamp(colour(&sColorKey::g, 1) * p.g, 0.0f, 1.0f);
                        const float b = std::clamp(colour(&sColorKey::b, 1) * p.b, 0.0f, 1.0f);
                        const float a = std::clamp(colour(&sColorKey::a, 1), 0.0f, 1.0f);
                        std::uint32_t packed = 0;
                        device->ConvertColor(r, g, b, a, &packed);

                        float halfWidth = 0.5f * size * m_scale;
                        float halfLength = halfWidth;
                        float angle = p.angle * DEG;
                        if (desc.stretch > 0)
                        {
                            const float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
                            // Stretch lengthens the quad along its motion by stretch times speed:
                            // size 4, stretch 0.1 and speed 100 give a half-length of 2 + 5 = 7 at
                            // scale 1, and the quad turns to face its velocity instead of using
                            // its own angle.
                            halfLength += 0.5f * desc.stretch * speed * m_scale;
                            angle = std::atan2(p.vy, p.vx);
                        }
                        const float cx = m_x + m_scale * p.x;
                        const float cy = m_y + m_scale * p.y;
                        const float c = std::cos(angle), s = std::sin(angle);
                        // Each corner as x sign, y sign, then its texture u and v, going round the
                        // quad.
                        const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
                        for (const auto& k : corners)
                        {
                            const float lx = k[0] * halfLength, ly = k[1] * halfWidth;
                            // Rotates the corner's offset by the angle, then places it at the
                            // particle's centre.
                            m_vertices.push_back({cx + lx * c - ly * s, cy + lx * s + ly * c, m_z, packed, k[2], k[3]});
                        }
                    }
                    const int bytes = static_cast<int>(m_vertices.size() * sizeof(PyroGraphics::sParticleVertex));
                    // A negative result from SetData is taken as failure to fill the buffer.
                    if (buffer->SetData(m_vertices.data(), 0, bytes, true) < 0)
                        throw CPyroException("Can't copy data to particles vertex buffer");
                    device->DrawQuads(buffer, 0, static_cast<int>(count), 0);
                }
            }
        }
    }

    IPyroParticleEmitter* CreateEmitterInstance(const std::shared_ptr<sFileCore>& file, int emitterIndex)
    {
        return new cEmitter(file, emitterIndex);
    }
}
