#include "vrxXml.h"
#include "vrxLog.h"
#include "vrxXmlManager.h"
#include "vrxXmlResource.h"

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
        auto it = std::next(m_children.begin(), index);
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
        const Bool entered = parsing.emplace(name, this).second;

        String buffer = stream->getAsString();
        const size_t bytesRead = buffer.size();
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

        m_value = UTFString(name);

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
            build(root);
        }

        // Only the load that entered the name removes it: a nested parse of the same name must not
        // take the outer one's entry away.
        if (entered)
            parsing.erase(name);
        return parsed;
    }

    cXml* cXml::addChild(const String& tag)
    {
        cXml* child = new cXml();
        child->m_parent = this;
        // Elements with an equal tag go after the others with that tag.
        m_children.emplace(tag, child);
        return child;
    }

    cXml* cXml::childWithTag(const String& tag, UInt ordinal) const
    {
        auto range = m_children.equal_range(tag);
        UInt position = 1;
        for (auto it = range.first; it != range.second; ++it, ++position)
        {
            if (position == ordinal)
                return static_cast<cXml*>(it->second);
        }
        return nullptr;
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

    void cXml::build(const TiXmlElement* element)
    {
        if (const char* copy = element->Attribute("copy"))
            resolveCopy(element, copy);

        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        {
            if (String(attribute->Name()) != "copy")
                m_attributes[attribute->Name()] = attribute->Value();
        }

        std::map<String, UInt> ordinals;
        for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
        {
            if (const TiXmlElement* child = node->ToElement())
            {
                const String tag = child->Value();
                const UInt ordinal = ++ordinals[tag];
                cXml* target = childWithTag(tag, ordinal);
                if (!target)
                    target = addChild(tag);
                target->build(child);
            }
            else if (const TiXmlText* text = node->ToText())
            {
                m_value = UTFString(String(text->Value()));
            }
        }
    }

    void cXml::resolveCopy(const TiXmlElement* element, const String& value)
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
            other = cXmlManager::loadDocument(file);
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
        copyFrom(*start);
    }

    void cXml::copyFrom(const cXml& source)
    {
        for (const auto& attribute : source.m_attributes)
            m_attributes[attribute.first] = attribute.second;

        String previous;
        UInt ordinal = 0;
        for (const auto& child : source.m_children)
        {
            ordinal = (ordinal > 0 && child.first == previous) ? ordinal + 1 : 1;
            previous = child.first;
            cXml* target = childWithTag(child.first, ordinal);
            if (!target)
                target = addChild(child.first);
            target->copyFrom(*static_cast<const cXml*>(child.second));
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
