// The table behind the settings and the constants: sections of keys, each value held as text and
// converted on every typed read. It is filled from an XML document whose root's children are the
// sections (tag = section, attributes = keys) and can write itself back in that shape.
#pragma once

#include "vrxParsers.h"
#include "vrxTypes.h"

#include <map>

namespace vrx
{
    class cXml;

    class cPropertyTable
    {
    public:
        typedef std::map<String, UTFString> tKeys;
        typedef std::map<String, tKeys> tSections;

        // Adds every attribute of every child of root; a later value replaces an earlier one and
        // nothing held before is removed.
        void read(const cXml& root);

        // False, with value untouched, when the section or the key is missing. Text that does not
        // parse as T keeps value and still answers true.
        template <class T>
        Bool get(const String& section, const String& name, T& value) const
        {
            const UTFString* text = find(section, name);
            if (!text)
                return false;
            parseValue(value, *text);
            return true;
        }
        Bool get(const String& section, const String& name, UTFString& value) const;

        // What still reads of the text of a file that does not parse as a whole: every attribute,
        // up to the first damaged one, of every element after the root, as read would take it. The
        // values must be plain printable ASCII (numbers and flags); the XML layer's "copy" is passed
        // over. Answers how many keys it took.
        UInt salvage(const String& text);

        void set(const String& section, const String& name, const UTFString& text);

        // The whole table as one line of XML under the root "main", sections and keys in name order,
        // names and values escaped.
        UTFString toXmlText() const;

        const tSections& getSections() const { return m_sections; }

    private:
        const UTFString* find(const String& section, const String& name) const;

        tSections m_sections;
    };

    // The text forms in which typed values are written into a table.
    UTFString propertyText(Bool value);
    UTFString propertyText(Int value);
    UTFString propertyText(UInt value);
    UTFString propertyText(Float value);
    UTFString propertyText(const Vector2& value);
    UTFString propertyText(const Vector3& value);
    UTFString propertyText(const Color& value);
    UTFString propertyText(const String& value);
    UTFString propertyText(const UTFString& value);
}
