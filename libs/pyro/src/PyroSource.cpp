// Reads the readable effect source into an effect description, one statement a line.
#include "pyro/PyroSource.h"

#include "pyro/PyroException.h"

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

namespace PyroParticles
{
    namespace
    {
        // Parses line by line. Each line loses its '#' comment, is split on whitespace into
        // m_words, and is dispatched on its first word. Top-level 'image' statements fill the
        // effect's image list. 'emitter' opens an emitter that collects 'layer's, and every other
        // key sets a field on its newest layer. An emitter enters the effect only when the next
        // 'emitter' or the end of the text closes it, because explode targets are resolved at that
        // point.
        class cParser
        {
        public:
            // m_images is kept by reference, so the maker must outlive the parser;
            // ParseEffectSource keeps both within one call.
            cParser(const std::string& source, const fImageMaker& images) : m_source(source), m_images(images) {}

            sEffectDesc parse(const std::string& text)
            {
                std::istringstream lines(text);
                std::string line;
                while (std::getline(lines, line))
                {
                    // Blank and comment-only lines still count, so messages name the real line of
                    // the source, counted from 1.
                    ++m_line;
                    // Everything from the first '#' on is dropped, so no word can contain '#'.
                    const size_t hash = line.find('#');
                    if (hash != std::string::npos)
                        line.erase(hash);
                    std::istringstream words(line);
                    m_words.clear();
                    for (std::string w; words >> w;)
                        m_words.push_back(w);
                    if (!m_words.empty())
                        statement();
                }
                // Closes the last open emitter; without this call the final emitter would never
                // reach the effect.
                finishEmitter();
                // Whole-effect checks run after the last line, so their failure carries the final
                // line number.
                const std::string problem = ValidateEffect(m_effect);
                if (!problem.empty())
                    fail(problem);
                return m_effect;
            }

        private:
            // Prefixes the source name and current line, e.g. "fx.txt:12: unknown image 'spark'".
            [[noreturn]] void fail(const std::string& what) const
            {
                throw CPyroException(m_source + ":" + std::to_string(m_line) + ": " + what);
            }

            // The count excludes the key itself, so arguments(2) needs exactly three words; extra
            // values fail just as missing ones do.
            void arguments(size_t count) const
            {
                if (m_words.size() != count + 1)
                    fail("'" + m_words[0] + "' takes " + std::to_string(count) + " value(s)");
            }

            // Accepts a word only if stof consumes all of it and the result is finite. '1.5'
            // passes; '1.5x', 'inf' and 'nan' fail. An out-of-range word such as '1e99' makes stof
            // throw, and the catch turns that into the same error.
            float number(size_t index) const
            {
                const std::string& word = m_words[index];
                size_t used = 0;
                float value = 0;
                try
                {
                    value = std::stof(word, &used);
                }
                catch (const std::exception&)
                {
                    used = 0;
                }
                if (used != word.size() || !std::isfinite(value))
                    fail("'" + word + "' is not a number");
                return value;
            }

            // Whole, non-negative values up to one million: '3' and '3.0' pass, '2.5' and '-1'
            // fail. Because it goes through number, '1e3' is read as 1000.
            std::uint32_t count(size_t index) const
            {
                const float value = number(index);
                if (value < 0 || value != std::floor(value) || value > 1e6f)
                    fail("'" + m_words[index] + "' is not a count");
                return static_cast<std::uint32_t>(value);
            }

            // Every layer key writes to the most recently declared layer of the open emitter.
            sLayerDesc& layer()
            {
                if (!m_emitter)
                    fail("'" + m_words[0] + "' outside an emitter");
                if (m_emitter->layers.empty())
                    fail("'" + m_words[0] + "' before the emitter's first layer");
                return m_emitter->layers.back();
            }

            void finishEmitter()
            {
                if (!m_emitter)
                    return;
                // Explosions name their layer; the file stores its index, known once all are read.
                for (size_t i = 0; i < m_emitter->layers.size(); ++i)
                {
                    // m_explosions gains an entry with each 'layer', so it runs parallel to
                    // layers; an empty entry means the layer does not explode.
                    const std::string& target = m_explosions[i];
                    if (target.empty())
                        continue;
                    sLayerDesc& l = m_emitter->layers[i];
                    // Scans every layer, so a target may be declared later or be the layer itself;
                    // among duplicate names the last match wins.
                    for (size_t j = 0; j < m_emitter->layers.size(); ++j)
                        if (m_emitter->layers[j].name == target)
                            l.explodeLayer = static_cast<std::int32_t>(j);
                    // A negative explodeLayer after the scan is taken to mean no layer had the
                    // name. This throws directly rather than through fail, so the message has no
                    // line number, since m_line now points at the next emitter or the end.
                    if (l.explodeLayer < 0)
                        throw CPyroException(m_source + ": layer '" + l.name + "' explodes into unknown layer '" +
                                             target + "'");
                }
                // A copy goes into the effect and the working emitter is dropped, so the next
                // emitter starts with empty layers and explosions.
                m_effect.emitters.push_back(*m_emitter);
                m_emitter.reset();
                m_explosions.clear();
            }

            void statement()
            {
                const std::string& key = m_words[0];
                if (key == "emitter")
                {
                    // finishEmitter runs before the new emitter replaces m_emitter, so the
                    // previous one's explosions are resolved against its own layers.
                    arguments(1);
                    finishEmitter();
                    m_emitter = std::make_unique<sEmitterDesc>();
                    m_emitter->name = m_words[1];
                }
                else if (key == "layer")
                {
                    arguments(1);
                    if (!m_emitter)
                        fail("'layer' outside an emitter");
                    m_emitter->layers.emplace_back();
                    m_emitter->layers.back().name = m_words[1];
                    m_explosions.emplace_back();
                }
                else if (key == "image" && !m_emitter)
                {
                    // An 'image' before any emitter defines one from a name, a kind and an
                    // argument. The same word inside an emitter falls through to layerKey and
                    // picks an image for the layer. m_emitter stays set from the first 'emitter'
                    // to the end, so every image must be made before the first emitter.
                    arguments(3);
                    sImageDesc image;
                    image.name = m_words[1];
                    for (const sImageDesc& other : m_effect.images)
                        if (other.name == image.name)
                            fail("image '" + image.name + "' is made twice");
                    // Only CPyroException from the maker is caught; it is rethrown through fail to
                    // gain the source name and line. Other exceptions pass through unchanged.
                    try
                    {
                        image.bytes = m_images(m_words[2], m_words[3]);
                    }
                    catch (const CPyroException& e)
                    {
                        fail(e.what());
                    }
                    // The index is taken before push_back, so it equals the image's position in
                    // m_effect.images, which is what layers store.
                    m_imageIndex[image.name] = static_cast<std::int32_t>(m_effect.images.size());
                    m_effect.images.push_back(std::move(image));
                }
                else
                    layerKey(key);
            }

            void layerKey(const std::string& key)
            {
                // layer() runs before the key is looked at, so even an unknown word outside a
                // layer reports 'outside an emitter' or 'before the emitter's first layer' instead
                // of 'unknown statement'.
                sLayerDesc& l = layer();
                if (key == "image")
                {
                    arguments(1);
                    auto found = m_imageIndex.find(m_words[1]);
                    if (found == m_imageIndex.end())
                        fail("unknown image '" + m_words[1] + "'");
                    l.image = found->second;
                }
                else if (key == "blend")
                {
                    arguments(1);
                    if (m_words[1] == "alpha")
                        l.blend = LAYER_BLEND_ALPHA;
                    else if (m_words[1] == "add")
                        l.blend = LAYER_BLEND_ADD;
                    else
                        fail("blend is 'alpha' or 'add'");
                }
                else if (key == "rate") { arguments(1); l.rate = number(1); }
                else if (key == "burst") { arguments(2); l.burstCount = count(1); l.burstInterval = number(2); }
                else if (key == "max") { arguments(1); l.maxParticles = count(1); }
                else if (key == "window") { arguments(2); l.start = number(1); l.stop = number(2); }
                else if (key == "life") { arguments(2); l.lifeMin = number(1); l.lifeMax = number(2); }
                else if (key == "shape")
                {
                    // The kind word decides how many values follow, so the word count is checked
                    // before m_words[1] is read. 'circle 4' stores 4 in shapeA; 'box 8 2' stores 8
                    // and 2 in shapeA and shapeB.
                    if (m_words.size() < 2)
                        fail("'shape' takes a kind");
                    if (m_words[1] == "point") { arguments(1); l.shape = SHAPE_POINT; }
                    else if (m_words[1] == "circle") { arguments(2); l.shape = SHAPE_CIRCLE; l.shapeA = number(2); }
                    else if (m_words[1] == "box")
                    {
                        arguments(3);
                        l.shape = SHAPE_BOX;
                        l.shapeA = number(2);
                        l.shapeB = number(3);
                    }
                    else
                        fail("shape is 'point', 'circle R' or 'box W H'");
                }
                else if (key == "speed") { arguments(2); l.speedMin = number(1); l.speedMax = number(2); }
                else if (key == "direction") { arguments(1); l.direction = number(1); }
                else if (key == "spread") { arguments(1); l.spread = number(1); }
                else if (key == "gravity") { arguments(2); l.gravityX = number(1); l.gravityY = number(2); }
                else if (key == "drag") { arguments(1); l.drag = number(1); }
                else if (key == "size") { arguments(2); l.sizeMin = number(1); l.sizeMax = number(2); }
                else if (key == "stretch") { arguments(1); l.stretch = number(1); }
                else if (key == "spin") { arguments(2); l.spinMin = number(1); l.spinMax = number(2); }
                else if (key == "random_angle") { arguments(0); l.randomAngle = 1; }
                else if (key == "size_key") { arguments(2); l.sizes.push_back({number(1), number(2)}); }
                else if (key == "color_key")
                {
                    // size_key, color_key and tint each append one entry per line, so repeating
                    // them builds a list in source order; nothing here sorts or dedupes it.
                    arguments(5);
                    l.colors.push_back({number(1), number(2), number(3), number(4), number(5)});
                }
                else if (key == "tint") { arguments(3); l.tints.push_back({number(1), number(2), number(3)}); }
                else if (key == "explode")
                {
                    // Only the target's name is kept now; finishEmitter turns it into
                    // explodeLayer. A second 'explode' on the same layer overwrites the first.
                    arguments(2);
                    m_explosions.back() = m_words[1];
                    l.explodeCount = count(2);
                }
                else
                    fail("unknown statement '" + key + "'");
            }

            std::string m_source;
            const fImageMaker& m_images;
            sEffectDesc m_effect;
            std::unique_ptr<sEmitterDesc> m_emitter;
            std::vector<std::string> m_explosions; // per layer of the current emitter
            // Maps an image name to its index. It is shared by all emitters and filled only by
            // top-level image statements.
            std::map<std::string, std::int32_t> m_imageIndex;
            std::vector<std::string> m_words;
            int m_line = 0;
        };
    }

    // sourceName only labels error messages. images is called once per top-level image statement
    // with its kind and argument words, and its bytes are stored in the effect.
    sEffectDesc ParseEffectSource(const std::string& text, const std::string& sourceName, const fImageMaker& images)
    {
        cParser parser(sourceName, images);
        return parser.parse(text);
    }
}
