/*
 * Reads the translation table once from an XML document into a map and answers lookups from it.
 * Until load has run, or for any text the document does not list, getString returns the caller's
 * own text.
 */
#include "vrxStringManager.h"
#include "vrxLog.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

namespace vrx
{
    cStringManager::cStringManager() = default;
    cStringManager::~cStringManager() = default;

    void cStringManager::load()
    {
        XmlResourcePtr document = cXmlManager::loadDocument("common/strings.xml");
        const cXml* root = document->getXml();
        const UInt count = root->getElementsCount();
        for (UInt i = 0; i < count; ++i)
        {
            iXml* entry = nullptr;
            root->getChildAt(i, entry, nullptr);
            iXml* text = nullptr;
            if (!entry->getChild("text", text))
            {
                logMessage("Error: Can't get text tag for string number " + std::to_string(i));
                continue;
            }
            iXml* translation = nullptr;
            if (!entry->getChild("translation", translation))
            {
                logMessage("Error: Can't get translation tag for string " + text->getValue().asUTF8());
                continue;
            }
            // A text listed twice keeps the translation read last, since the assignment overwrites
            // the earlier entry.
            m_strings[text->getValue()] = translation->getValue();
        }
    }

    const UTFString& cStringManager::getString(const UTFString& text)
    {
        auto found = m_strings.find(text);
        // When nothing is found, the reference returned is the argument itself, so it stays valid
        // only as long as the caller's text does.
        return found == m_strings.end() ? text : found->second;
    }
}
