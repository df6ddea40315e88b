#include "vrxPropertyTable.h"
#include "vrxXml.h"

#include <sstream>

namespace vrx
{
    void cPropertyTable::read(const cXml& root)
    {
        auto child = root.childrenBegin();
        for (UInt i = 0; i < root.getChildrenCount(); ++i, ++child)
        {
            const cXml* section = static_cast<const cXml*>(child->second);
            auto attribute = section->attributesBegin();
            for (UInt j = 0; j < section->getAttributesCount(); ++j, ++attribute)
                m_sections[child->first][attribute->first] = UTFString(attribute->second);
        }
    }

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

    const UTFString* cPropertyTable::find(const String& section, const String& name) const
    {
        auto keys = m_sections.find(section);
        if (keys == m_sections.end())
            return nullptr;
        auto value = keys->second.find(name);
        return value == keys->second.end() ? nullptr : &value->second;
    }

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

    UTFString propertyText(Bool value) { return UTFString(value ? "1" : "0"); }
    UTFString propertyText(Int value) { return UTFString(std::to_string(value)); }
    UTFString propertyText(UInt value) { return UTFString(std::to_string(value)); }

    UTFString propertyText(Float value)
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return UTFString(out.str());
    }

    UTFString propertyText(const Vector2& value)
    {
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
            return static_cast<std::uint32_t>(scaled <= 0.0f ? 0.0f : (scaled >= 255.0f ? 255.0f : scaled));
        };
        const std::uint32_t argb = channel(value.a) << 24 | channel(value.r) << 16 | channel(value.g) << 8 | channel(value.b);
        std::ostringstream out;
        out << "0x" << std::hex << argb;
        return UTFString(out.str());
    }

    UTFString propertyText(const String& value) { return UTFString(value); }
    UTFString propertyText(const UTFString& value) { return value; }
}
