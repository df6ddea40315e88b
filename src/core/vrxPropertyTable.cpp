/*
 * Keeps settings as text in a map of sections to keys and fills it two ways. read walks a parsed
 * XML element whose children are sections. salvage scans raw text by hand when the whole file does
 * not parse, taking attributes for as long as they read cleanly, through small helpers that each
 * advance a shared position. get and set work on the stored text, and toXmlText writes the map
 * back in the shape read takes. The propertyText overloads give the text forms that typed values
 * are stored in.
 */
#include "vrxPropertyTable.h"
#include "vrxXml.h"

#include <cctype>
#include <cstring>
#include <sstream>
#include <utility>

namespace vrx
{
    void cPropertyTable::read(const cXml& root)
    {
        // The iterator and the count advance in step, and the count bounds the walk; child->first
        // names the section and each attribute's first names the key.
        auto child = root.childrenBegin();
        for (UInt i = 0; i < root.getChildrenCount(); ++i, ++child)
        {
            const cXml* section = static_cast<const cXml*>(child->second);
            auto attribute = section->attributesBegin();
            for (UInt j = 0; j < section->getAttributesCount(); ++j, ++attribute)
                m_sections[child->first][attribute->first] = UTFString(attribute->second);
        }
    }

    namespace
    {
        // Names as the XML reader takes them, so that what is salvaged is saved in a file that reads:
        // a colon may follow the first character but not be it.
        Bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
        Bool isNameChar(char c)
        {
            return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
        }

        // Empty, with at unchanged, when the character at at cannot start a name; otherwise takes
        // the longest run of name characters. Example: at 1 in '<opt a="1"/>' yields 'opt' and
        // leaves at on the space.
        String readName(const String& text, size_t& at)
        {
            const size_t from = at;
            if (at < text.size() && isNameStart(text[at]))
                while (at < text.size() && isNameChar(text[at]))
                    ++at;
            return text.substr(from, at - from);
        }

        // Leaves at on the first non-blank character, or at the end of the text.
        void skipBlanks(const String& text, size_t& at)
        {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
        }

        // The value between the quotes with the five named entities undone; false when it is cut,
        // holds markup or bytes other than printable ASCII, or an entity it does not know.
        Bool readValue(const String& text, size_t& at, String& value)
        {
            if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                return false;
            const char quote = text[at++];
            // The first matching quote closes the value, so the other kind of quote may stand
            // inside it unescaped: 'say "hi"' reads as say "hi".
            const size_t end = text.find(quote, at);
            if (end == String::npos)
                return false;
            static const std::pair<const char*, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            value.clear();
            for (size_t i = at; i < end;)
            {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // Bytes below space or above tilde reject the whole value, and so does '<'; '>'
                // passes.
                if (c < 0x20 || c > 0x7e || c == '<')
                    return false;
                if (c != '&')
                {
                    value += static_cast<char>(c);
                    ++i;
                    continue;
                }
                // An ampersand must start one of the five entities: 'a&amp;b' gives a&b, while
                // '&#38;' or a bare '&' fails the value.
                Bool known = false;
                for (const auto& entity : kEntities)
                    if (text.compare(i, std::strlen(entity.first), entity.first) == 0)
                    {
                        value += entity.second;
                        i += std::strlen(entity.first);
                        known = true;
                        break;
                    }
                if (!known)
                    return false;
            }
            // Success leaves at just past the closing quote.
            at = end + 1;
            return true;
        }
    }

    UInt cPropertyTable::salvage(const String& text)
    {
        // taken counts each stored assignment, so a key met twice counts twice though it is held
        // once.
        UInt taken = 0;
        Bool root = true;
        // Every '<' is a candidate tag; '</main>' and '<?xml' give empty names because '/' and '?'
        // cannot start one, so they are passed over.
        for (size_t at = text.find('<'); at != String::npos; at = text.find('<', at))
        {
            ++at;
            const String section = readName(text, at);
            if (section.empty())
                continue;
            // The root's own attributes play no part, as in read.
            if (root)
            {
                root = false;
                continue;
            }
            // Attributes are taken one after another until one fails to read; what was taken
            // before the failure stays, and the scan goes on from the failure point to the next
            // '<'. A tag's end such as '/>' stops it the same way.
            for (;;)
            {
                skipBlanks(text, at);
                const String key = readName(text, at);
                if (key.empty())
                    break;
                skipBlanks(text, at);
                if (at >= text.size() || text[at] != '=')
                    break;
                ++at;
                skipBlanks(text, at);
                String value;
                if (!readValue(text, at, value))
                    break;
                // "copy" belongs to the XML layer, which would resolve it: it is no key.
                if (key == "copy")
                    continue;
                // A later value for the same section and key replaces an earlier one, including
                // values put in by read beforehand.
                m_sections[section][key] = UTFString(value);
                ++taken;
            }
        }
        return taken;
    }

    // The stored text is copied as it stands, with no parsing.
    Bool cPropertyTable::get(const String& section, const String& name, UTFString& value) const
    {
        const UTFString* text = find(section, name);
        if (!text)
            return false;
        value = *text;
        return true;
    }

    void cPropertyTable::set(const String& section, const String& name, const UTFString& text)
    {
        m_sections[section][name] = text;
    }

    // Null when either the section or the key is absent.
    const UTFString* cPropertyTable::find(const String& section, const String& name) const
    {
        auto keys = m_sections.find(section);
        if (keys == m_sections.end())
            return nullptr;
        auto value = keys->second.find(name);
        return value == keys->second.end() ? nullptr : &value->second;
    }

    // Sections come out in the map's name order, each as one empty element with a space before
    // '/>'; a section with no keys still writes an element with no attributes.
    UTFString cPropertyTable::toXmlText() const
    {
        String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><main>";
        for (const auto& section : m_sections)
        {
            text += "<" + escapeXml(section.first) + " ";
            for (const auto& key : section.second)
                text += escapeXml(key.first) + "=\"" + escapeXml(key.second.asUTF8()) + "\" ";
            text += "/>";
        }
        text += "</main>";
        return UTFString(text);
    }

    // Flags are stored as 1 and 0.
    UTFString propertyText(Bool value) { return UTFString(value ? "1" : "0"); }
    UTFString propertyText(Int value) { return UTFString(std::to_string(value)); }
    UTFString propertyText(UInt value) { return UTFString(std::to_string(value)); }

    UTFString propertyText(Float value)
    {
        // The classic locale keeps the decimal point a dot whatever the global locale is; the
        // default stream precision keeps six significant digits, so 3.14159265 is stored as
        // 3.14159 and 0.1f as 0.1.
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return UTFString(out.str());
    }

    UTFString propertyText(const Vector2& value)
    {
        // Components are joined by one space, each in the Float form: (1.5, 2) gives '1.5 2'.
        return UTFString(propertyText(value.x).asUTF8() + " " + propertyText(value.y).asUTF8());
    }

    UTFString propertyText(const Vector3& value)
    {
        return UTFString(propertyText(value.x).asUTF8() + " " + propertyText(value.y).asUTF8() + " " +
                         propertyText(value.z).asUTF8());
    }

    UTFString propertyText(const Color& value)
    {
        // Each channel times 255, cut toward zero, packed as ARGB.
        auto channel = [](Float c) {
            const Float scaled = c * 255.0f;
            // Values outside [0, 1] clamp before the cut, so 1.2 gives 255 and -0.1 gives 0.
            return static_cast<std::uint32_t>(scaled <= 0.0f ? 0.0f : (scaled >= 255.0f ? 255.0f : scaled));
        };
        // Example: a 1, r 1, g 0.5, b 0 give 255, 255, 127, 0, written 0xffff7f00. The hex digits
        // are lowercase and unpadded, so a zero alpha drops the leading digits: r 1 alone gives
        // 0xff0000.
        const std::uint32_t argb = channel(value.a) << 24 | channel(value.r) << 16 | channel(value.g) << 8 | channel(value.b);
        std::ostringstream out;
        out << "0x" << std::hex << argb;
        return UTFString(out.str());
    }

    UTFString propertyText(const String& value) { return UTFString(value); }
    UTFString propertyText(const UTFString& value) { return value; }
}
