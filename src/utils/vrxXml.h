// XML documents as the engine reads them: a parsed element with its attributes, child elements and
// text. cXml parses with TinyXML and copies the document at once into its own tree, resolving the
// "copy" attribute on the way, so that one element can take over another's attributes and children,
// from the same document or another one.
#pragma once

#include "vrxParsers.h"
#include "vrxTypes.h"

#include <OgreDataStream.h>
#include <tinyxml.h>

#include <list>
#include <map>
#include <type_traits>

namespace vrx
{
    class iXml;
    // Lists handed out by the interface do not own their elements.
    typedef std::list<iXml*> tXmlList;

    // Long and ULong are the same types as Int and UInt here, so one overload serves both.
    static_assert(std::is_same<Long, Int>::value && std::is_same<ULong, UInt>::value,
                  "the typed reads below expect Long to be Int and ULong to be UInt");

    class iXml
    {
    public:
        virtual ~iXml() = default;

        // Appends every child with this tag to out, in child order; returns how many were appended.
        virtual UInt getChildren(const String& name, tXmlList& out) const = 0;
        // The first child with this tag; false and out untouched when there is none.
        virtual Bool getChild(const String& name, iXml*& out) const = 0;
        // The child at this position of the child order; its tag goes into tag when given.
        virtual Bool getChildAt(UInt index, iXml*& out, String* tag) const = 0;

        // The text of the first child with this tag. False when there is none. Empty or malformed
        // text keeps the value, except for the two texts, which take the child's text as it is.
        virtual Bool getChildValue(const String& name, FloatRect& value) const = 0;
        virtual Bool getChildValue(const String& name, Bool& value) const = 0;
        virtual Bool getChildValue(const String& name, Color& value) const = 0;
        virtual Bool getChildValue(const String& name, Vector2& value) const = 0;
        virtual Bool getChildValue(const String& name, double& value) const = 0;
        virtual Bool getChildValue(const String& name, Float& value) const = 0;
        virtual Bool getChildValue(const String& name, UInt& value) const = 0;
        virtual Bool getChildValue(const String& name, Int& value) const = 0;
        virtual Bool getChildValue(const String& name, WString& value) const = 0;
        virtual Bool getChildValue(const String& name, String& value) const = 0;

        // getChildren on this element and then on every descendant; returns the size of out.
        virtual UInt getChildrenDeep(const String& name, tXmlList& out) const = 0;
        // The attribute's value, or an empty text when there is no such attribute.
        virtual const String& getAttribute(const String& name) const = 0;
        virtual UInt getChildrenCount() const = 0;
        virtual UInt countChildren(const String& name) const = 0;
        virtual const UTFString& getValue() const = 0;
        virtual UInt getAttributesCount() const = 0;
        virtual UInt getElementsCount() const = 0;
        virtual Bool isModified() const = 0;
    };

    class cXml : public iXml
    {
    public:
        // Attributes by name; children by tag, children of one tag in document order.
        typedef std::map<String, String> tAttributes;
        typedef std::multimap<String, iXml*> tChildren;

        cXml();
        ~cXml() override;
        cXml(const cXml&) = delete;
        cXml& operator=(const cXml&) = delete;

        UInt getChildren(const String& name, tXmlList& out) const override;
        Bool getChild(const String& name, iXml*& out) const override;
        Bool getChildAt(UInt index, iXml*& out, String* tag) const override;
        Bool getChildValue(const String& name, FloatRect& value) const override;
        Bool getChildValue(const String& name, Bool& value) const override;
        Bool getChildValue(const String& name, Color& value) const override;
        Bool getChildValue(const String& name, Vector2& value) const override;
        Bool getChildValue(const String& name, double& value) const override;
        Bool getChildValue(const String& name, Float& value) const override;
        Bool getChildValue(const String& name, UInt& value) const override;
        Bool getChildValue(const String& name, Int& value) const override;
        Bool getChildValue(const String& name, WString& value) const override;
        Bool getChildValue(const String& name, String& value) const override;
        UInt getChildrenDeep(const String& name, tXmlList& out) const override;
        const String& getAttribute(const String& name) const override;
        UInt getChildrenCount() const override;
        UInt countChildren(const String& name) const override;
        const UTFString& getValue() const override;
        UInt getAttributesCount() const override;
        UInt getElementsCount() const override;
        Bool isModified() const override { return false; }

        // Every child with this tag whose attributes hold each pair of filter exactly.
        UInt findChildren(const String& name, const std::map<String, String>& filter, tXmlList& out) const;
        tChildren::const_iterator childrenBegin() const { return m_children.begin(); }
        tChildren::const_iterator childrenEnd() const { return m_children.end(); }
        tAttributes::const_iterator attributesBegin() const { return m_attributes.begin(); }
        tAttributes::const_iterator attributesEnd() const { return m_attributes.end(); }

        // Parses the whole stream into this (empty) element; the stream's name is the document's
        // name. A document that does not parse, nests its elements deeper than kMaxDepth or gives
        // one element more than kMaxElementAttributes attributes is logged and leaves the element
        // empty. Names and texts that are not UTF-8, and copies whose file cannot be read, are
        // logged and left out; a document stops growing at kMaxElements elements and at
        // kMaxAttributes attributes or kMaxAttributeBytes bytes of their names and values, copies
        // included. The result says whether the document was read whole: parsed, with nothing
        // left out.
        Bool load(Ogre::DataStreamPtr stream, TiXmlEncoding encoding);

        static const UInt kMaxDepth = 256;
        static const UInt kMaxElementAttributes = 256;
        static const UInt kMaxElements = 50000;
        static const UInt kMaxAttributes = 100000;
        static const size_t kMaxAttributeBytes = 4u << 20;
        // The longest file that is read; a longer one is logged as too large and read no further.
        static constexpr size_t kMaxFileBytes = 32u << 20;

    private:
        struct sBuild;

        template <class T>
        Bool readChildValue(const String& name, T& value) const;
        void build(const TiXmlElement* element, sBuild& state);
        void resolveCopy(const TiXmlElement* element, const String& value, sBuild& state);
        void copyFrom(const cXml& source, sBuild& state);
        cXml* addChild(const String& tag);
        Bool isSelfOrAncestor(const cXml* element) const;

        tAttributes m_attributes;
        tChildren m_children;
        UTFString m_value;
        cXml* m_parent = nullptr;
        // Where getChildAt stopped last, so that a walk by index does not start over at each step.
        mutable UInt m_at_index = 0;
        mutable tChildren::const_iterator m_at;
    };

    // Text made safe for an XML attribute value or element text: the five special characters and
    // the line-break and tab characters become character references.
    String escapeXml(const String& text);
}
