#include "vrxXml.h"
#include "vrxLog.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

#include <OgreException.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace vrx
{
    namespace
    {
        // The root of every document whose parse is under way, by document name: a copy from the
        // document itself finds its root here, and a copy from another document still being parsed
        // is a cycle.
        std::map<String, cXml*>& parsingDocuments()
        {
            static std::map<String, cXml*> documents;
            return documents;
        }

        const String& emptyString()
        {
            static const String empty;
            return empty;
        }

        void logCycle(const String& document, const String& from)
        {
            if (from.empty())
                logMessage("Error: Unresolved mutual cyclic links of 'copy' attributes. '" + document +
                           "' in parsing progress now, but from other xml-file trying to resolve 'copy' attribute.");
            else
                logMessage("Error: Unresolved mutual cyclic links of 'copy' attributes. '" + document +
                           "' in parsing progress now, but from other '" + from +
                           "' xml-file trying to resolve 'copy' attribute.");
        }

        void logUnresolved(const String& document, const String& value)
        {
            logMessage("Error: Xml parsing error (" + document + ") : 'copy'='" + value + "' xml-path is not resolved");
        }

        // The whole stream, read piece by piece: a stream that stops giving bytes ends the text, so
        // a folder opened as a file reads as an empty document instead of being waited on for ever.
        Bool readAll(Ogre::DataStream& stream, String& out)
        {
            char piece[65536];
            for (;;)
            {
                const size_t got = stream.read(piece, sizeof(piece));
                if (got == 0)
                    return true;
                if (out.size() + got > cXml::kMaxFileBytes)
                    return false;
                out.append(piece, got);
            }
        }

        // What the text asks of the parser, found without recursion before it is parsed: how deep
        // it nests its elements (the parser recurses once per level) and the most attributes one
        // element holds (the parser compares each attribute with every earlier one of its element).
        // Where the scan differs from the parser it counts more, never less: quotes are skipped only
        // where an attribute's value opens, as the parser reads them. The scan stops as soon as
        // either count passes its limit.
        struct sMarkup
        {
            UInt depth = 0;
            UInt attributes = 0;
        };

        sMarkup scanMarkup(const String& text, UInt depthLimit, UInt attributeLimit)
        {
            const size_t n = text.size();
            auto startsAt = [&text, n](size_t i, const char* mark) {
                return text.compare(i, std::min(n - i, std::strlen(mark)), mark) == 0 && n - i >= std::strlen(mark);
            };
            auto skipPast = [&text, n](size_t i, const char* mark) {
                const size_t found = text.find(mark, i);
                return found == String::npos ? n : found + std::strlen(mark);
            };
            sMarkup markup;
            UInt depth = 0;
            size_t i = 0;
            while (i < n && markup.depth <= depthLimit && markup.attributes <= attributeLimit)
            {
                if (text[i] != '<')
                {
                    ++i;
                    continue;
                }
                if (startsAt(i, "<!--"))
                    i = skipPast(i + 4, "-->");
                else if (startsAt(i, "<![CDATA["))
                    i = skipPast(i + 9, "]]>");
                else if (startsAt(i, "<?") || startsAt(i, "<!"))
                    i = skipPast(i + 2, ">");
                else if (startsAt(i, "</"))
                {
                    if (depth > 0)
                        --depth;
                    i = skipPast(i + 2, ">");
                }
                else
                {
                    UInt attributes = 0;
                    size_t j = i + 1;
                    while (j < n && text[j] != '>')
                    {
                        if (text[j] == '=')
                        {
                            ++attributes;
                            size_t k = j + 1;
                            while (k < n && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\r'))
                                ++k;
                            if (k < n && (text[k] == '"' || text[k] == '\''))
                            {
                                const size_t close = text.find(text[k], k + 1);
                                j = close == String::npos ? n : close + 1;
                                continue;
                            }
                        }
                        ++j;
                    }
                    if (j >= n || text[j - 1] != '/')
                        ++depth;
                    markup.depth = std::max(markup.depth, depth);
                    markup.attributes = std::max(markup.attributes, attributes);
                    i = j + 1;
                }
            }
            return markup;
        }

        std::vector<String> splitPath(const String& path)
        {
            std::vector<String> names;
            String current;
            for (char c : path)
            {
                if (c == '/' || c == '\\')
                {
                    if (!current.empty())
                        names.push_back(current);
                    current.clear();
                }
                else
                    current += c;
            }
            if (!current.empty())
                names.push_back(current);
            return names;
        }
    }

    // What one load shares while it builds its tree: the document's name and how much it has built
    // or merged so far, copies included.
    struct cXml::sBuild
    {
        String document;
        UInt elements = 0;
        UInt attributes = 0;
        size_t attributeBytes = 0;
        Bool elementsFull = false;
        Bool attributesFull = false;
        Bool whole = true;

        void leaveOut(const String& tag, const String& what)
        {
            logMessage("Error: Xml parsing error (" + document + ") : element '" + tag + "' : " + what);
            whole = false;
        }

        // False once the document has reached its bound on elements; said in the log the first time.
        Bool take()
        {
            if (elementsFull)
                return false;
            if (elements == kMaxElements)
            {
                full(elementsFull, std::to_string(kMaxElements) + " elements");
                return false;
            }
            ++elements;
            return true;
        }

        // The same for one attribute of that name and value: copies repeat an element's attributes
        // as often as they repeat the element, so their number and size are bounded too.
        Bool takeAttribute(const String& name, const String& value)
        {
            if (attributesFull)
                return false;
            const size_t bytes = name.size() + value.size();
            if (attributes == kMaxAttributes || attributeBytes + bytes > kMaxAttributeBytes)
            {
                full(attributesFull, std::to_string(kMaxAttributes) + " attributes or " +
                                         std::to_string(kMaxAttributeBytes) + " bytes of them");
                return false;
            }
            ++attributes;
            attributeBytes += bytes;
            return true;
        }

    private:
        void full(Bool& flag, const String& what)
        {
            logMessage("Error: Xml parsing error (" + document + ") : more than " + what +
                       ", copies included; the rest is left out");
            flag = true;
            whole = false;
        }
    };

    cXml::cXml() = default;

    cXml::~cXml()
    {
        for (auto& child : m_children)
            delete child.second;
    }

    UInt cXml::getChildren(const String& name, tXmlList& out) const
    {
        UInt added = 0;
        auto range = m_children.equal_range(name);
        for (auto it = range.first; it != range.second; ++it, ++added)
            out.push_back(it->second);
        return added;
    }

    Bool cXml::getChild(const String& name, iXml*& out) const
    {
        auto found = m_children.find(name);
        if (found == m_children.end())
            return false;
        out = found->second;
        return true;
    }

    Bool cXml::getChildAt(UInt index, iXml*& out, String* tag) const
    {
        if (index >= m_children.size())
            return false;
        if (m_at_index == 0 || index < m_at_index)
        {
            m_at = m_children.begin();
            m_at_index = 0;
        }
        m_at = std::next(m_at, index - m_at_index);
        m_at_index = index;
        auto it = m_at;
        out = it->second;
        if (tag)
            *tag = it->first;
        return true;
    }

    template <class T>
    Bool cXml::readChildValue(const String& name, T& value) const
    {
        iXml* child = nullptr;
        if (!getChild(name, child))
            return false;
        if (!child->getValue().empty())
            parseValue(value, child->getValue());
        return true;
    }

    Bool cXml::getChildValue(const String& name, FloatRect& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, Bool& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, Color& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, Vector2& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, double& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, Float& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, UInt& value) const { return readChildValue(name, value); }
    Bool cXml::getChildValue(const String& name, Int& value) const { return readChildValue(name, value); }

    Bool cXml::getChildValue(const String& name, WString& value) const
    {
        iXml* child = nullptr;
        if (!getChild(name, child))
            return false;
        value = child->getValue().asWStr();
        return true;
    }

    Bool cXml::getChildValue(const String& name, String& value) const
    {
        iXml* child = nullptr;
        if (!getChild(name, child))
            return false;
        value = child->getValue().asUTF8();
        return true;
    }

    UInt cXml::getChildrenDeep(const String& name, tXmlList& out) const
    {
        getChildren(name, out);
        for (const auto& child : m_children)
            child.second->getChildrenDeep(name, out);
        return static_cast<UInt>(out.size());
    }

    const String& cXml::getAttribute(const String& name) const
    {
        auto found = m_attributes.find(name);
        return found == m_attributes.end() ? emptyString() : found->second;
    }

    UInt cXml::getChildrenCount() const { return static_cast<UInt>(m_children.size()); }
    UInt cXml::countChildren(const String& name) const { return static_cast<UInt>(m_children.count(name)); }
    const UTFString& cXml::getValue() const { return m_value; }
    UInt cXml::getAttributesCount() const { return static_cast<UInt>(m_attributes.size()); }
    UInt cXml::getElementsCount() const { return getChildrenCount(); }

    UInt cXml::findChildren(const String& name, const std::map<String, String>& filter, tXmlList& out) const
    {
        UInt added = 0;
        auto range = m_children.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
        {
            const iXml* child = it->second;
            Bool matches = true;
            for (const auto& wanted : filter)
            {
                const cXml* element = static_cast<const cXml*>(child);
                auto found = element->m_attributes.find(wanted.first);
                if (found == element->m_attributes.end() || found->second != wanted.second)
                {
                    matches = false;
                    break;
                }
            }
            if (matches)
            {
                out.push_back(it->second);
                ++added;
            }
        }
        return added;
    }

    Bool cXml::load(Ogre::DataStreamPtr stream, TiXmlEncoding encoding)
    {
        const String name = stream->getName();
        std::map<String, cXml*>& parsing = parsingDocuments();
        if (parsing.count(name))
            logCycle(name, "");
        // Only the load that entered the name removes it, and on every way out: a nested parse of the
        // same name must not take the outer one's entry away, and an entry left behind would lead a
        // later copy to this element after it is gone.
        struct sLeave
        {
            std::map<String, cXml*>& parsing;
            const String& name;
            Bool entered;
            ~sLeave()
            {
                if (entered)
                    parsing.erase(name);
            }
        } leave{parsing, name, parsing.emplace(name, this).second};

        String buffer;
        if (!readAll(*stream, buffer))
        {
            logMessage("Error: Error while parsing '" + name + "' xml: the file is too large");
            return false;
        }
        const size_t bytesRead = buffer.size();
        // A folder opened as a file claims a size and gives nothing.
        if (bytesRead < stream->size())
        {
            logMessage("Error: Error while parsing '" + name + "' xml: only " + std::to_string(bytesRead) + " of its " +
                       std::to_string(stream->size()) + " bytes could be read");
            return false;
        }
        const size_t zero = buffer.find('\0');
        if (zero != String::npos)
            buffer.resize(zero);
        String text;
        text.reserve(buffer.size());
        for (size_t i = 0; i < buffer.size(); ++i)
        {
            if (buffer[i] == '\r')
            {
                text += '\n';
                if (i + 1 < buffer.size() && buffer[i + 1] == '\n')
                    ++i;
            }
            else
                text += buffer[i];
        }

        if (isUtf8(name))
            m_value = UTFString(name);

        const sMarkup markup = scanMarkup(text, kMaxDepth, kMaxElementAttributes);
        if (markup.depth > kMaxDepth)
        {
            logMessage("Error: Error while parsing '" + name + "' xml: elements nested deeper than " +
                       std::to_string(kMaxDepth) + " levels");
            return false;
        }
        if (markup.attributes > kMaxElementAttributes)
        {
            logMessage("Error: Error while parsing '" + name + "' xml: an element with more than " +
                       std::to_string(kMaxElementAttributes) + " attributes");
            return false;
        }

        // TinyXML steps over a whole UTF-8 sequence at once, so a lead byte at the end of the text
        // would carry it past the terminating zero; zeros after the text keep every such step inside.
        text.append(4, '\0');
        TiXmlDocument document(name.c_str());
        document.Parse(text.c_str(), nullptr, encoding);
        const Bool parsed = !document.Error();
        if (!parsed)
        {
            String message = "Error: Error while parsing '" + name + "' xml: " + document.ErrorDesc();
            if (document.ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY && bytesRead > 0 &&
                encoding == TIXML_ENCODING_UTF8)
                message += ". Check encoding!";
            logMessage(message);
        }
        else if (const TiXmlElement* root = document.RootElement())
        {
            sBuild state;
            state.document = name;
            if (state.take())
                build(root, state);
            return state.whole;
        }
        return parsed;
    }

    cXml* cXml::addChild(const String& tag)
    {
        cXml* child = new cXml();
        child->m_parent = this;
        m_at_index = 0;
        // Elements with an equal tag go after the others with that tag.
        m_children.emplace(tag, child);
        return child;
    }

    Bool cXml::isSelfOrAncestor(const cXml* element) const
    {
        for (const cXml* walk = this; walk; walk = walk->m_parent)
        {
            if (walk == element)
                return true;
        }
        return false;
    }

    void cXml::build(const TiXmlElement* element, sBuild& state)
    {
        if (const char* copy = element->Attribute("copy"))
            resolveCopy(element, copy, state);

        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        {
            const String name = attribute->Name();
            if (name == "copy")
                continue;
            if (!isUtf8(name) || !isUtf8(attribute->ValueStr()))
                state.leaveOut(element->ValueStr(), "an attribute that is not UTF-8 is left out");
            else if (state.takeAttribute(name, attribute->ValueStr()))
                m_attributes[name] = attribute->ValueStr();
        }

        // Per tag, the next child that an element of that tag merges into (the n-th element of a tag
        // merges into the n-th child of that tag that a copy brought); past them, new children.
        std::map<String, tChildren::iterator> next;
        for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        {
            if (const TiXmlElement* child = node->ToElement())
            {
                const String tag = child->ValueStr();
                if (!isUtf8(tag))
                {
                    state.leaveOut(tag, "a tag that is not UTF-8 is left out");
                    continue;
                }
                if (!state.take())
                    return;
                auto cursor = next.find(tag);
                if (cursor == next.end())
                    cursor = next.emplace(tag, m_children.lower_bound(tag)).first;
                cXml* target = nullptr;
                if (cursor->second != m_children.end() && cursor->second->first == tag)
                    target = static_cast<cXml*>((cursor->second++)->second);
                else
                    target = addChild(tag);
                target->build(child, state);
            }
            else if (const TiXmlText* text = node->ToText())
            {
                if (isUtf8(text->ValueStr()))
                    m_value = UTFString(text->ValueStr());
                else
                    state.leaveOut(element->ValueStr(), "text that is not UTF-8 is left out");
            }
        }
    }

    void cXml::resolveCopy(const TiXmlElement* element, const String& value, sBuild& state)
    {
        const TiXmlDocument* document = element->GetDocument();
        const String documentName = document ? document->Value() : "";

        String file, path;
        const size_t bar = value.find('|');
        if (bar == String::npos)
            path = value;
        else
        {
            file = value.substr(0, bar);
            path = value.substr(bar + 1);
        }
        if (file == documentName)
            file.clear();

        std::map<String, cXml*>& parsing = parsingDocuments();
        XmlResourcePtr other; // keeps the other document loaded while its tree is read
        const cXml* start = nullptr;
        if (!file.empty())
        {
            if (parsing.count(file))
            {
                logUnresolved(documentName, value);
                logCycle(file, documentName);
                return;
            }
            try
            {
                other = cXmlManager::loadDocument(file);
            }
            catch (const Ogre::Exception& e)
            {
                state.leaveOut(element->ValueStr(), "'copy'='" + value + "' is left out: " + e.getDescription());
                return;
            }
            if (other && !other->isParsed())
            {
                state.leaveOut(element->ValueStr(), "'copy'='" + value + "' is left out: '" + file + "' is not read whole");
                return;
            }
            start = other ? other->getXml() : nullptr;
        }
        else
        {
            auto found = parsing.find(documentName);
            if (found != parsing.end())
                start = found->second;
        }
        if (!start || path.empty())
            return;

        for (const String& name : splitPath(path))
        {
            iXml* next = nullptr;
            if (!start->getChild(name, next))
            {
                logUnresolved(documentName, value);
                return;
            }
            start = static_cast<const cXml*>(next);
        }
        if (start == this)
            return;
        // Copying an element into one of its own descendants would copy the copy for ever.
        if (isSelfOrAncestor(start))
        {
            logUnresolved(documentName, value);
            return;
        }
        copyFrom(*start, state);
    }

    void cXml::copyFrom(const cXml& source, sBuild& state)
    {
        // The source's attributes come in name order: each goes in after the one before it.
        auto at = m_attributes.begin();
        for (const auto& attribute : source.m_attributes)
        {
            if (!state.takeAttribute(attribute.first, attribute.second))
                break;
            at = m_attributes.insert_or_assign(at, attribute.first, attribute.second);
        }

        // The source's children come in tag order, so one cursor into this element's children
        // serves each run of one tag: the j-th source child of a tag merges into the j-th own one.
        const String* tag = nullptr;
        tChildren::iterator cursor = m_children.end();
        for (const auto& child : source.m_children)
        {
            if (!state.take())
                return;
            if (!tag || child.first != *tag)
            {
                tag = &child.first;
                cursor = m_children.lower_bound(*tag);
            }
            cXml* target = nullptr;
            if (cursor != m_children.end() && cursor->first == *tag)
                target = static_cast<cXml*>((cursor++)->second);
            else
                target = addChild(*tag);
            target->copyFrom(*static_cast<const cXml*>(child.second), state);
        }
    }

    String escapeXml(const String& text)
    {
        String escaped;
        escaped.reserve(text.size());
        for (char c : text)
        {
            switch (c)
            {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            case '\t': escaped += "&#x9;"; break;
            case '\n': escaped += "&#xA;"; break;
            case '\r': escaped += "&#xD;"; break;
            default: escaped += c;
            }
        }
        return escaped;
    }
}
