/*
 * Turns text from data files into engine values. Local scanners read integers as a sign and a
 * magnitude, decimals rebuilt for std::from_chars, hexadecimal numbers and blank-separated parts.
 * Each parseValue writes its target only when the scan succeeds and returns the same reference.
 * The Unicode overloads convert to UTF-8 and reuse the byte overloads, and colours given as bytes
 * are checked as UTF-8 first. writeStringToFile makes the target folder, hands the bytes to
 * replaceFile, and turns any failure text into a logged error and a thrown exception.
 */
#include "vrxParsers.h"
#include "vrxFileManager.h"
#include "vrxLog.h"
#include "vrxPlatform.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreStringConverter.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace vrx
{
    namespace
    {
        // Only the six ASCII white-space characters, whatever the locale.
        Bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
        Bool isDigit(char c) { return c >= '0' && c <= '9'; }

        // The integer at the start of the text (after white space), as a sign and a magnitude; false
        // when the text does not start with one or its magnitude does not fit in 64 bits.
        Bool readInteger(const String& text, Bool& negative, unsigned long long& magnitude)
        {
            size_t i = 0;
            while (i < text.size() && isBlank(text[i]))
                ++i;
            negative = false;
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                negative = text[i++] == '-';
            // A sign with no digit after it, as in "-x" or "+", is not a number.
            if (i >= text.size() || !isDigit(text[i]))
                return false;
            magnitude = 0;
            for (; i < text.size() && isDigit(text[i]); ++i)
            {
                const unsigned digit = static_cast<unsigned>(text[i] - '0');
                // Checked before multiplying: at magnitude 1844674407370955161 the digit 5 still
                // fits in 64 bits, but 6 does not.
                if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10)
                    return false;
                magnitude = magnitude * 10 + digit;
            }
            return true;
        }

        // A number outside the type's range is read like any other bad number: the value is kept.
        template <class T>
        Bool readSigned(const String& text, T& out)
        {
            Bool negative;
            unsigned long long magnitude;
            if (!readInteger(text, negative, magnitude))
                return false;
            // The negative limit is computed in unsigned arithmetic, because negating min itself
            // would overflow. For a 32-bit T it is 2147483648, one more than the positive limit.
            const unsigned long long limit = negative ? 0ull - static_cast<unsigned long long>(std::numeric_limits<T>::min())
                                                      : static_cast<unsigned long long>(std::numeric_limits<T>::max());
            if (magnitude > limit)
                return false;
            static_assert(sizeof(T) < sizeof(long long), "the magnitude of a T fits a long long");
            // Going through long long keeps the negation in range: magnitude 2147483648 becomes
            // -2147483648, which fits a 32-bit T.
            const long long signedValue = static_cast<long long>(magnitude);
            out = static_cast<T>(negative ? -signedValue : signedValue);
            return true;
        }

        // Unsigned reads take a minus sign the way stream input does: -1 wraps to the largest value.
        template <class T>
        Bool readUnsigned(const String& text, T& out)
        {
            Bool negative;
            unsigned long long magnitude;
            if (!readInteger(text, negative, magnitude) || magnitude > std::numeric_limits<T>::max())
                return false;
            // The minus is applied in T's own unsigned arithmetic: "-1" gives magnitude 1, and 0 -
            // 1 becomes 4294967295 for a 32-bit T.
            out = negative ? static_cast<T>(0 - static_cast<T>(magnitude)) : static_cast<T>(magnitude);
            return true;
        }

        // The decimal number at the start of the text (after white space): sign, digits with an
        // optional point, optional exponent. Names such as "inf" or "nan" are not numbers here.
        Bool readFloat(const String& text, Float& out)
        {
            size_t i = 0;
            while (i < text.size() && isBlank(text[i]))
                ++i;
            // The number is copied into its own text so that std::from_chars, which takes no
            // leading '+' and no blanks, sees only what it can read; a plus sign is dropped and a
            // minus kept.
            String number;
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            {
                if (text[i] == '-')
                    number += '-';
                ++i;
            }
            // digits counts both sides of the point, so "5.", ".5" and "5" are numbers, but "."
            // and "-" are not.
            size_t digits = 0;
            for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
                number += text[i];
            if (i < text.size() && text[i] == '.')
            {
                number += text[i++];
                for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
                    number += text[i];
            }
            if (digits == 0)
                return false;
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
            {
                // The exponent is kept only when a digit follows the 'e' and its sign, so "2e" and
                // "2e+" read as 2.
                size_t j = i + 1;
                String exponent = "e";
                if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                    exponent += text[j++];
                if (j < text.size() && isDigit(text[j]))
                {
                    for (; j < text.size() && isDigit(text[j]); ++j)
                        exponent += text[j];
                    number += exponent;
                }
            }
            // A number past the Float range, too large or too small, is read like any other bad
            // number: the value is kept.
            Float value = 0;
            // Only the rebuilt text is converted, with its end passed explicitly, so nothing after
            // the number in text reaches the conversion.
            const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
            if (result.ec != std::errc())
                return false;
            out = value;
            return true;
        }

        // A part of a vector or colour that is not a number reads as 0.
        Float partValue(const String& part)
        {
            Float v = 0;
            readFloat(part, v);
            return v;
        }

        // Runs of separators, and separators at either end, give no empty parts, so " 1  2 " has
        // two parts. A carriage return stays inside its part, where the number before it still
        // reads.
        std::vector<String> splitParts(const String& text)
        {
            std::vector<String> parts;
            String current;
            for (char c : text)
            {
                if (c == ' ' || c == '\t' || c == '\n')
                {
                    if (!current.empty())
                        parts.push_back(current);
                    current.clear();
                }
                else
                    current += c;
            }
            if (!current.empty())
                parts.push_back(current);
            return parts;
        }

        // prefix must be lower case, since only the text is lowered. No blanks are skipped, and a
        // prefix is enough: "yesterday" matches "yes" and "10" matches "1".
        Bool startsWithNoCase(const String& text, const char* prefix)
        {
            size_t i = 0;
            for (; prefix[i]; ++i)
            {
                if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
                    return false;
            }
            return true;
        }

        // The hexadecimal number at the start of the text, "0x" allowed in front; false when there
        // is none or it needs more than 32 bits.
        Bool readHex(const String& text, std::uint32_t& out)
        {
            size_t i = 0;
            while (i < text.size() && isBlank(text[i]))
                ++i;
            // The "0x" is skipped only when a hex digit follows it, so "0x" and "0xg" read as the
            // single digit 0.
            if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                i += 2;
            std::uint64_t value = 0;
            size_t digits = 0;
            for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
            {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
                value = value * 16 + static_cast<std::uint64_t>(isDigit(c) ? c - '0' : c - 'a' + 10);
                // value is 64-bit, so this check catches a number needing more than 32 bits before
                // anything wraps: "ffffffff" fits, "100000000" fails.
                if (value > 0xffffffffull)
                    return false;
            }
            if (digits == 0)
                return false;
            out = static_cast<std::uint32_t>(value);
            return true;
        }

        // Converts to UTF-8 and calls the String overload for the same T.
        template <class T>
        T& fromUnicode(T& value, const UTFString& text)
        {
            return parseValue(value, String(text.asUTF8()));
        }
    }

    Bool isUtf8(const String& text)
    {
        const size_t n = text.size();
        size_t i = 0;
        while (i < n)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x80)
            {
                ++i;
                continue;
            }
            size_t length = 0;
            std::uint32_t code = 0;
            // Lead bytes C2..DF, E0..EF and F0..F4 open 2-, 3- and 4-byte sequences. A
            // continuation byte with no lead, C0, C1 and F5..FF are rejected at once.
            if (c >= 0xC2 && c <= 0xDF)
                length = 2, code = c & 0x1Fu;
            else if (c >= 0xE0 && c <= 0xEF)
                length = 3, code = c & 0x0Fu;
            else if (c >= 0xF0 && c <= 0xF4)
                length = 4, code = c & 0x07u;
            else
                return false;
            // A sequence cut off by the end is not text, and checking the count first keeps the
            // loop below inside the string.
            if (n - i < length)
                return false;
            for (size_t k = 1; k < length; ++k)
            {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0u) != 0x80u)
                    return false;
                // Each continuation adds six bits: E2 82 AC gives 0x2 << 12 | 0x2 << 6 | 0x2C =
                // 0x20AC.
                code = code << 6 | (next & 0x3Fu);
            }
            // Over-long forms, surrogates and code points past Unicode's last are not text.
            if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || (code >= 0xD800 && code <= 0xDFFF) ||
                code > 0x10FFFF)
                return false;
            i += length;
        }
        return true;
    }

    Int& parseValue(Int& value, const String& text)
    {
        // The result is dropped because a failed read leaves value untouched, so either the new
        // value or the old one comes back.
        readSigned(text, value);
        return value;
    }

    UInt& parseValue(UInt& value, const String& text)
    {
        readUnsigned(text, value);
        return value;
    }

    UInt16& parseValue(UInt16& value, const String& text)
    {
        // Read through UInt, starting from the current value so that a failed read keeps it, then
        // cut to 16 bits: "70000" gives 4464 and "-1" gives 65535.
        UInt wide = value;
        parseValue(wide, text);
        value = static_cast<UInt16>(wide & 0xffffu);
        return value;
    }

    Float& parseValue(Float& value, const String& text)
    {
        readFloat(text, value);
        return value;
    }

    double& parseValue(double& value, const String& text)
    {
        // The value is read into a Float that starts from the current value, and is assigned back
        // whether or not the read succeeds.
        Float narrow = static_cast<Float>(value);
        readFloat(text, narrow);
        value = narrow;
        return value;
    }

    Ogre::Degree& parseValue(Ogre::Degree& value, const String& text)
    {
        Float degrees = value.valueDegrees();
        // The Degree is rebuilt only on success, so a failed read keeps the angle exactly.
        if (readFloat(text, degrees))
            value = Ogre::Degree(degrees);
        return value;
    }

    Bool& parseValue(Bool& value, const String& text)
    {
        // The true prefixes are tried first. Text matching neither set, such as "on" or " true"
        // with a leading blank, keeps the value.
        if (startsWithNoCase(text, "true") || startsWithNoCase(text, "yes") || startsWithNoCase(text, "1"))
            value = true;
        else if (startsWithNoCase(text, "false") || startsWithNoCase(text, "no") || startsWithNoCase(text, "0"))
            value = false;
        return value;
    }

    Vector2& parseValue(Vector2& value, const String& text)
    {
        const std::vector<String> parts = splitParts(text);
        // Any other count of parts, including an empty text, keeps the value. A part that is not a
        // number still counts and reads as 0, so "1 x" gives (1, 0).
        if (parts.size() == 2)
            value = Vector2(partValue(parts[0]), partValue(parts[1]));
        return value;
    }

    Vector3& parseValue(Vector3& value, const String& text)
    {
        const std::vector<String> parts = splitParts(text);
        if (parts.size() == 3)
            value = Vector3(partValue(parts[0]), partValue(parts[1]), partValue(parts[2]));
        return value;
    }

    FloatRect& parseValue(FloatRect& value, const String& text)
    {
        const std::vector<String> parts = splitParts(text);
        if (parts.size() == 4)
        {
            // Width and height are added to the corner: "10 20 30 40" gives left 10, top 20, right
            // 40, bottom 60.
            const Float x = partValue(parts[0]), y = partValue(parts[1]);
            value = FloatRect(x, y, x + partValue(parts[2]), y + partValue(parts[3]));
        }
        return value;
    }

    Color& parseValue(Color& value, const UTFString& text)
    {
        const String utf8 = text.asUTF8();
        // A text with no blank and a length of at least six takes the hexadecimal path; the length
        // is the Unicode string's, while the digits are read from the UTF-8 copy.
        if (utf8.find(' ') == String::npos && text.size() >= 6)
        {
            std::uint32_t argb = 0;
            // A text that takes the hexadecimal path but holds no hex number keeps the value; it
            // is not retried as separate numbers.
            if (!readHex(utf8, argb))
                return value;
            // setAsARGB takes alpha from the top byte, which six digits leave at 0, so a
            // six-character text has alpha set to 1: "FF8000" gives red 1, green 128/255, blue 0
            // and alpha 1.
            value.setAsARGB(argb);
            if (text.size() <= 6)
                value.a = 1.0f;
            return value;
        }
        const std::vector<String> parts = splitParts(utf8);
        // A missing alpha is 1, so "1 0 0" is opaque red. Any other count, or fewer than six
        // characters with no blank, keeps the value.
        if (parts.size() == 3 || parts.size() == 4)
        {
            value = Color(partValue(parts[0]), partValue(parts[1]), partValue(parts[2]),
                          parts.size() == 4 ? partValue(parts[3]) : 1.0f);
        }
        return value;
    }

    Color& parseValue(Color& value, const String& text)
    {
        // Text that is not UTF-8 holds no colour.
        if (!isUtf8(text))
            return value;
        return parseValue(value, UTFString(text));
    }

    String& parseValue(String& value, const String& text)
    {
        value = text;
        return value;
    }

    // Each of these converts to UTF-8 and goes through the String overload, so the byte rules hold
    // unchanged.
    Int& parseValue(Int& value, const UTFString& text) { return fromUnicode(value, text); }
    UInt& parseValue(UInt& value, const UTFString& text) { return fromUnicode(value, text); }
    UInt16& parseValue(UInt16& value, const UTFString& text) { return fromUnicode(value, text); }
    Float& parseValue(Float& value, const UTFString& text) { return fromUnicode(value, text); }
    double& parseValue(double& value, const UTFString& text) { return fromUnicode(value, text); }
    Ogre::Degree& parseValue(Ogre::Degree& value, const UTFString& text) { return fromUnicode(value, text); }
    Bool& parseValue(Bool& value, const UTFString& text) { return fromUnicode(value, text); }
    Vector2& parseValue(Vector2& value, const UTFString& text) { return fromUnicode(value, text); }
    Vector3& parseValue(Vector3& value, const UTFString& text) { return fromUnicode(value, text); }
    FloatRect& parseValue(FloatRect& value, const UTFString& text) { return fromUnicode(value, text); }

    String& parseValue(String& value, const UTFString& text)
    {
        value = text.asUTF8();
        return value;
    }

    void writeStringToFile(const String& path, const UTFString& text)
    {
        // Named as the place of failure in both exceptions thrown below.
        const char* const source = "void writeStringToFile(const String &path, const UTFString &text)";
        iFileManager* files = iFileManager::getSingletonPtr();
        // Without the file manager no folder can be made, so the call fails before touching the
        // file system.
        if (!files)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "No file manager to write '" + path + "'", source);
        String name, folder;
        // splitFilename leaves folder empty for a bare file name, and then no folder is made.
        Ogre::StringUtil::splitFilename(path, name, folder);
        if (!folder.empty())
            files->createDirectories(folder);

        // The callers' wrappers keep only their signatures: the reason is logged here.
        String unsynced;
        // replaceFile returns an empty text on success and the reason otherwise. It may fill
        // unsynced even on success, and that note is logged as an ordinary message, not an error.
        const String failure = replaceFile(path, text.asUTF8(), &unsynced);
        if (failure.empty())
        {
            if (!unsynced.empty())
                logMessage(unsynced);
            return;
        }
        logError(failure);
        // The same text that was just logged as critical becomes the exception's description.
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, failure, source);
    }
}
