// What an effect file holds: its images and its named emitters, each a stack of particle layers.
// The compiler fills it from a readable source, the binary format stores it, emitters play it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PyroParticles
{
    enum eEmitShape : std::uint8_t
    {
        SHAPE_POINT = 0,
        SHAPE_CIRCLE = 1, // radius in shapeA
        SHAPE_BOX = 2,    // width in shapeA, height in shapeB, centred
        SHAPE_COUNT
    };

    enum eLayerBlend : std::uint8_t
    {
        LAYER_BLEND_ALPHA = 0,
        LAYER_BLEND_ADD = 1,
        LAYER_BLEND_COUNT
    };

    // Keys over a particle's life, t from 0 (birth) to 1 (death); values in between are blended.
    struct sColorKey
    {
        float t, r, g, b, a;
    };

    struct sSizeKey
    {
        float t, size;
    };

    struct sTint
    {
        float r, g, b;
    };

    // One kind of particle. Screen coordinates: x right, y down, angles in degrees (-90 is up).
    struct sLayerDesc
    {
        std::string name;
        std::int32_t image = -1; // index into the file's images; -1 draws untextured
        std::uint8_t blend = LAYER_BLEND_ALPHA;

        float rate = 0;               // particles per second
        std::uint32_t burstCount = 0; // particles at once ...
        float burstInterval = 0;      // ... every so many seconds; 0 means once at the start
        std::uint32_t maxParticles = 256;
        float start = 0; // emission window in the emitter's own time; stop 0 means never
        float stop = 0;

        float lifeMin = 1, lifeMax = 1;
        std::uint8_t shape = SHAPE_POINT;
        float shapeA = 0, shapeB = 0;
        float speedMin = 0, speedMax = 0;
        float direction = -90, spread = 0; // spread: the whole cone's width
        float gravityX = 0, gravityY = 0;
        float drag = 0; // share of the speed lost per second
        float sizeMin = 8, sizeMax = 8;
        float stretch = 0; // > 0: the quad lies along the motion, longer by stretch * speed
        float spinMin = 0, spinMax = 0;
        std::uint8_t randomAngle = 0;

        std::vector<sSizeKey> sizes;   // factors of the particle's size; none means 1
        std::vector<sColorKey> colors; // none means opaque white
        std::vector<sTint> tints;      // one chosen per particle; none inherits the parent's or white

        std::int32_t explodeLayer = -1; // a dying particle sets off explodeCount of that layer
        std::uint32_t explodeCount = 0;
    };

    struct sEmitterDesc
    {
        std::string name;
        std::vector<sLayerDesc> layers;
    };

    // Image bytes as stored: an encoded picture (PNG) that the program's bitmap loader decodes.
    struct sImageDesc
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };

    struct sEffectDesc
    {
        std::vector<sImageDesc> images;
        std::vector<sEmitterDesc> emitters;
    };

    // Bounds that every effect keeps, so that no file can make the kit allocate or loop without end.
    namespace Limits
    {
        const unsigned MAX_NAME = 64;
        const unsigned MAX_IMAGES = 32;
        const unsigned MAX_IMAGE_BYTES = 4u << 20;
        const unsigned MAX_EMITTERS = 64;
        const unsigned MAX_LAYERS = 16;
        const unsigned MAX_KEYS = 8;
        const unsigned MAX_PARTICLES = 4096;
        // What one step of one emitter may ask for: the particles all its layers hold together, and
        // the explosions one layer's particles set off when all of them die at once.
        const unsigned MAX_EMITTER_PARTICLES = 16384;
        const unsigned MAX_EXPLOSION_SPAWNS = 65536;
        const unsigned MAX_FILE_BYTES = 32u << 20;
    }

    // Empty when the effect keeps every rule; otherwise what is wrong and where.
    std::string ValidateEffect(const sEffectDesc& effect);
}
