// The current profile's typed properties: eleven tables, one per type, their typed operations and
// the property text in which a profile keeps them on disk.
#include "vrxCallStack.h"
#include "vrxParsers.h"
#include "vrxProfile.h"
#include "vrxPropertyTable.h"
#include "vrxXml.h"

#include <map>

namespace vrx
{
    namespace
    {
        template <class T>
        using tTable = std::map<UTFString, T>;

        // The tables belong to whichever profile is current, not to a cProfile object: the game
        // reads them from anywhere, and they stay empty between two profiles.
        struct sTables
        {
            // One table per type: a name may stand in several tables at once as separate
            // properties, since every get, set and has looks only in its own type's table.
            tTable<Float> floats;
            tTable<Int> ints;
            tTable<UInt> uints;
            tTable<Long> longs;
            tTable<ULong> ulongs;
            tTable<Color> colors;
            tTable<Bool> bools;
            tTable<UInt16> uint16s;
            tTable<Vector2> vector2s;
            tTable<String> strings;
            tTable<UTFString> utfstrings;
        };

        // The function-local instance is built on the first call, so the tables exist even when a
        // property is read before any profile is loaded, and every caller shares that one
        // instance.
        sTables& tables()
        {
            static sTables instance;
            return instance;
        }

        // Long and ULong are the same types as Int and UInt, so their texts are those of Int and UInt.
        String valueText(Int value) { return std::to_string(value); }
        String valueText(UInt value) { return std::to_string(value); }
        // std::to_string promotes the 16-bit value to int, so it is written as digits, for example
        // 65535, and not as a character.
        String valueText(UInt16 value) { return std::to_string(value); }
        // The words match no number form, so a Bool element always reads as "true" or "false".
        String valueText(Bool value) { return value ? "true" : "false"; }
        String valueText(Float value) { return propertyText(value).asUTF8(); }
        String valueText(const Vector2& value) { return propertyText(value).asUTF8(); }
        String valueText(const Color& value)
        {
            // The components go in r, g, b, a order, separated by single spaces, each written by
            // the overload its component type selects.
            return valueText(value.r) + " " + valueText(value.g) + " " + valueText(value.b) + " " + valueText(value.a);
        }
        // No conversion or escaping here: appendElements escapes every value text when it builds
        // the element.
        String valueText(const String& value) { return value; }
        String valueText(const UTFString& value) { return value.asUTF8(); }

        // emplace inserts the fallback only when the name is absent and otherwise leaves the
        // stored value untouched; either way the value now in the table is returned. For example,
        // getIntProperty("lives") on an empty table stores lives = 0, returns 0, and the next
        // property text writes that entry.
        template <class T>
        T getValue(tTable<T>& table, const String& name, const T& fallback)
        {
            return table.emplace(UTFString(name), fallback).first->second;
        }

        // operator[] inserts an absent name or overwrites a present one, so a set never fails for
        // a new name.
        template <class T>
        void setValue(tTable<T>& table, const String& name, const T& value)
        {
            table[UTFString(name)] = value;
        }

        template <class T>
        Bool hasValue(const tTable<T>& table, const String& name)
        {
            // count looks without inserting, unlike getValue, so asking never adds an entry that
            // would later be saved.
            return table.count(UTFString(name)) != 0;
        }

        // Text that does not read as the type leaves the default in place.
        template <class T>
        void setFromText(tTable<T>& table, const UTFString& name, const UTFString& text, T value)
        {
            // value is a copy of the caller's default, so a failed parse stores that default.
            parseValue(value, text);
            // The entry is written even when the text did not parse, replacing any earlier value
            // of that name in this table.
            table[name] = value;
        }

        // Names and values are escaped, so that any name the player types and any text the game
        // stores reads back as it was written.
        template <class T>
        void appendElements(String& text, const tTable<T>& table, const char* type_name)
        {
            // std::map iterates in key order, so the same table always yields the same text.
            for (const auto& entry : table)
            {
                // type_name is not escaped because it is always one of the fixed words passed by
                // getPropsText. With ints holding lives = 3 this appends <prop Name="lives"
                // Val="3" Type="Int" />.
                text += "<prop Name=\"" + escapeXml(entry.first.asUTF8()) + "\" Val=\"" + escapeXml(valueText(entry.second)) +
                        "\" Type=\"" + type_name + "\" />";
            }
        }

        // Shared by getColorProperty and setProperty, so an absent or unreadable Color is 1 in
        // every component.
        const Color kDefaultColor(1, 1, 1, 1);
    }

    // The fallbacks are zero for every numeric type, false, Vector2::ZERO, an empty string, and
    // kDefaultColor for Color.
    Float cProfile::getFloatProperty(const String& name) { return getValue(tables().floats, name, 0.0f); }
    void cProfile::setFloatProperty(const String& name, const Float& value) { setValue(tables().floats, name, value); }
    Bool cProfile::hasFloatProperty(const String& name) { return hasValue(tables().floats, name); }

    Int cProfile::getIntProperty(const String& name) { return getValue(tables().ints, name, 0); }
    void cProfile::setIntProperty(const String& name, const Int& value) { setValue(tables().ints, name, value); }
    Bool cProfile::hasIntProperty(const String& name) { return hasValue(tables().ints, name); }

    UInt cProfile::getUIntProperty(const String& name) { return getValue(tables().uints, name, 0u); }
    void cProfile::setUIntProperty(const String& name, const UInt& value) { setValue(tables().uints, name, value); }
    Bool cProfile::hasUIntProperty(const String& name) { return hasValue(tables().uints, name); }

    Long cProfile::getLongProperty(const String& name) { return getValue(tables().longs, name, Long(0)); }
    void cProfile::setLongProperty(const String& name, const Long& value) { setValue(tables().longs, name, value); }
    Bool cProfile::hasLongProperty(const String& name) { return hasValue(tables().longs, name); }

    ULong cProfile::getULongProperty(const String& name) { return getValue(tables().ulongs, name, ULong(0)); }
    void cProfile::setULongProperty(const String& name, const ULong& value) { setValue(tables().ulongs, name, value); }
    Bool cProfile::hasULongProperty(const String& name) { return hasValue(tables().ulongs, name); }

    Color cProfile::getColorProperty(const String& name) { return getValue(tables().colors, name, kDefaultColor); }
    void cProfile::setColorProperty(const String& name, const Color& value) { setValue(tables().colors, name, value); }
    Bool cProfile::hasColorProperty(const String& name) { return hasValue(tables().colors, name); }

    Bool cProfile::getBoolProperty(const String& name) { return getValue(tables().bools, name, false); }
    void cProfile::setBoolProperty(const String& name, const Bool& value) { setValue(tables().bools, name, value); }
    Bool cProfile::hasBoolProperty(const String& name) { return hasValue(tables().bools, name); }

    UInt16 cProfile::getUInt16Property(const String& name) { return getValue(tables().uint16s, name, UInt16(0)); }
    void cProfile::setUInt16Property(const String& name, const UInt16& value) { setValue(tables().uint16s, name, value); }
    Bool cProfile::hasUInt16Property(const String& name) { return hasValue(tables().uint16s, name); }

    Vector2 cProfile::getVector2Property(const String& name) { return getValue(tables().vector2s, name, Vector2::ZERO); }
    void cProfile::setVector2Property(const String& name, const Vector2& value) { setValue(tables().vector2s, name, value); }
    Bool cProfile::hasVector2Property(const String& name) { return hasValue(tables().vector2s, name); }

    String cProfile::getStringProperty(const String& name) { return getValue(tables().strings, name, String()); }
    void cProfile::setStringProperty(const String& name, const String& value) { setValue(tables().strings, name, value); }
    Bool cProfile::hasStringProperty(const String& name) { return hasValue(tables().strings, name); }

    UTFString cProfile::getUTFStringProperty(const String& name) { return getValue(tables().utfstrings, name, UTFString()); }
    void cProfile::setUTFStringProperty(const String& name, const UTFString& value)
    {
        setValue(tables().utfstrings, name, value);
    }
    Bool cProfile::hasUTFStringProperty(const String& name) { return hasValue(tables().utfstrings, name); }

    // The type word must match exactly, case included; any other word falls through every branch
    // and changes nothing.
    void cProfile::setProperty(const String& type_name, const String& name, const WString& val)
    {
        VRX_TRY
        sTables& t = tables();
        const UTFString key(name);
        // The value text is converted once here; every typed branch below parses from this copy.
        const UTFString text(val);
        if (type_name == "Float")
            setFromText(t.floats, key, text, 0.0f);
        else if (type_name == "Int")
            setFromText(t.ints, key, text, 0);
        else if (type_name == "UInt")
            setFromText(t.uints, key, text, 0u);
        else if (type_name == "Long")
            setFromText(t.longs, key, text, Long(0));
        else if (type_name == "ULong")
            setFromText(t.ulongs, key, text, ULong(0));
        else if (type_name == "Color")
            setFromText(t.colors, key, text, kDefaultColor);
        else if (type_name == "Bool")
            setFromText(t.bools, key, text, false);
        else if (type_name == "UInt16")
            setFromText(t.uint16s, key, text, UInt16(0));
        else if (type_name == "Vector2")
            setFromText(t.vector2s, key, text, Vector2::ZERO);
        else if (type_name == "String")
            t.strings[key] = text.asUTF8();
        else if (type_name == "UTFString")
            t.utfstrings[key] = text;
        VRX_CATCH("void cProfile::setProperty(const String& _type_name, const String& _name, const WString& _val)")
    }

    void cProfile::clearAllProps()
    {
        // Assigning a fresh sTables empties all eleven tables in one step, so no table can be left
        // over from the previous profile.
        tables() = sTables();
    }

    UTFString cProfile::getPropsText()
    {
        const sTables& t = tables();
        // The declaration says UTF-8 because every name and value is appended in its UTF-8 form.
        String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Props>";
        // The type order is fixed; nothing separates elements, so the whole file is one line.
        appendElements(text, t.floats, "Float");
        appendElements(text, t.ints, "Int");
        appendElements(text, t.uints, "UInt");
        appendElements(text, t.longs, "Long");
        appendElements(text, t.ulongs, "ULong");
        appendElements(text, t.colors, "Color");
        appendElements(text, t.bools, "Bool");
        appendElements(text, t.uint16s, "UInt16");
        appendElements(text, t.vector2s, "Vector2");
        appendElements(text, t.strings, "String");
        appendElements(text, t.utfstrings, "UTFString");
        // Closing the root element keeps the text well-formed even when every table is empty,
        // giving an empty Props element.
        text += "</Props>";
        // The UTF-8 text is turned back into a UTFString for the caller.
        return UTFString(text);
    }
}
