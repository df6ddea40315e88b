// Every value parser on any text, as bytes and as Unicode text, and the UTF-8 check that guards
// the conversion between the two.
#include "FuzzTarget.h"

#include "vrxParsers.h"

#include <cstdlib>

namespace
{
    template <class tText>
    void parseAll(const tText& text)
    {
        vrx::Int i = 5;
        vrx::UInt u = 5;
        vrx::UInt16 u16 = 5;
        vrx::Float f = 5;
        double d = 5;
        Ogre::Degree angle(5);
        vrx::Bool b = true;
        vrx::Vector2 v2(1, 2);
        vrx::Vector3 v3(1, 2, 3);
        vrx::FloatRect rect(1, 2, 3, 4);
        vrx::Color colour(0.1f, 0.2f, 0.3f, 0.4f);
        vrx::String s;
        vrx::parseValue(i, text);
        vrx::parseValue(u, text);
        vrx::parseValue(u16, text);
        vrx::parseValue(f, text);
        vrx::parseValue(d, text);
        vrx::parseValue(angle, text);
        vrx::parseValue(b, text);
        vrx::parseValue(v2, text);
        vrx::parseValue(v3, text);
        vrx::parseValue(rect, text);
        vrx::parseValue(colour, text);
        vrx::parseValue(s, text);
    }
}

VRX_FUZZ_TARGET(values)
{
    const vrx::String bytes(reinterpret_cast<const char*>(data), size);
    parseAll(bytes);
    if (vrx::isUtf8(bytes))
    {
        // Text the check lets through converts and comes back unchanged.
        const vrx::UTFString unicode(bytes);
        if (unicode.asUTF8() != bytes)
            std::abort();
        parseAll(unicode);
    }
}
