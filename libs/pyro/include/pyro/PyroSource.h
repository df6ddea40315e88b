// The readable effect source that the compiler turns into a ".pyro" file. One statement a line:
//   image NAME KIND SIZE | image NAME file PATH.png
//   emitter NAME          starts an emitter
//   layer NAME            starts a layer of the current emitter; the keys below set it
//   image, blend alpha|add, rate, burst COUNT INTERVAL, max, window START STOP, life MIN MAX,
//   shape point | circle R | box W H, speed MIN MAX, direction DEG, spread DEG, gravity X Y,
//   drag, size MIN MAX, stretch, spin MIN MAX, random_angle, size_key T S, color_key T R G B A,
//   tint R G B, explode LAYER COUNT
// '#' starts a comment.
#pragma once

#include "pyro/PyroEffectDesc.h"

#include <functional>
#include <string>

namespace PyroParticles
{
    // Makes the bytes of an image statement: (kind or "file", argument) -> encoded picture. Throws
    // CPyroException when it cannot.
    typedef std::function<std::vector<std::uint8_t>(const std::string& kind, const std::string& argument)>
        fImageMaker;

    // Throws CPyroException("<source>:<line>: <what>") on the first error.
    sEffectDesc ParseEffectSource(const std::string& text, const std::string& sourceName, const fImageMaker& images);
}
