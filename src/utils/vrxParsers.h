// Text to value: every value read from XML, settings, constants and profile properties goes through
// parseValue. An empty or malformed text keeps the value it was given, so a loadXML can parse a
// missing attribute straight into a field and keep the constructor's value.
#pragma once

#include "vrxTypes.h"

#include <OgreCommon.h>
#include <OgreMath.h>

namespace vrx
{
    typedef Ogre::FloatRect FloatRect;

    // Numbers are read from the start of the text; whatever follows the number is ignored.
    Int& parseValue(Int& value, const String& text);
    UInt& parseValue(UInt& value, const String& text);
    UInt16& parseValue(UInt16& value, const String& text);
    Float& parseValue(Float& value, const String& text);
    // Read with Float precision, like every number of the data.
    double& parseValue(double& value, const String& text);
    // The number is taken as degrees.
    Ogre::Degree& parseValue(Ogre::Degree& value, const String& text);
    // "true", "yes" or "1" at the start is true, "false", "no" or "0" is false, in any case.
    Bool& parseValue(Bool& value, const String& text);
    // Exactly two (three) numbers separated by blanks, tabs or line breaks.
    Vector2& parseValue(Vector2& value, const String& text);
    Vector3& parseValue(Vector3& value, const String& text);
    // Four numbers x, y, w, h; the rectangle becomes (x, y, x + w, y + h).
    FloatRect& parseValue(FloatRect& value, const String& text);
    // Six (RRGGBB) or eight (AARRGGBB) hexadecimal digits, or three or four numbers r g b [a] in 0..1.
    Color& parseValue(Color& value, const String& text);
    // The text itself; an empty text gives an empty value.
    String& parseValue(String& value, const String& text);

    // The same for Unicode text, which is read as UTF-8.
    Int& parseValue(Int& value, const UTFString& text);
    UInt& parseValue(UInt& value, const UTFString& text);
    UInt16& parseValue(UInt16& value, const UTFString& text);
    Float& parseValue(Float& value, const UTFString& text);
    double& parseValue(double& value, const UTFString& text);
    Ogre::Degree& parseValue(Ogre::Degree& value, const UTFString& text);
    Bool& parseValue(Bool& value, const UTFString& text);
    Vector2& parseValue(Vector2& value, const UTFString& text);
    Vector3& parseValue(Vector3& value, const UTFString& text);
    FloatRect& parseValue(FloatRect& value, const UTFString& text);
    Color& parseValue(Color& value, const UTFString& text);
    String& parseValue(String& value, const UTFString& text);

    // Whether the bytes are UTF-8 text: no over-long forms, surrogates or code points past Unicode's
    // last, so that the Unicode string type takes them without complaint.
    Bool isUtf8(const String& text);

    // Writes text as UTF-8 (no signature bytes) into the file at path, making missing folders. The
    // text goes into a temporary file beside it first, which then replaces the old file whole, so a
    // crash while writing never leaves half a file behind (replaceFile). A failure is logged with
    // the path and the system's reason, then thrown as the rendering library's exception.
    void writeStringToFile(const String& path, const UTFString& text);
}
