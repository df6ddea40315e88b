// One XML document as a resource of the rendering library: found by name among the resource
// locations, parsed once into a cXml tree and shared through XmlResourcePtr handles. A copy that
// does not parse gives way to the first copy of lower precedence that does, so a damaged file in
// the per-user folder never hides the game's own. Unloading the resource frees the tree and every
// element pointer taken from it.
#pragma once

#include "vrxTypes.h"

#include <OgreResource.h>

#include <memory>

namespace vrx
{
    class cXml;

    class cXmlResource : public Ogre::Resource
    {
    public:
        cXmlResource(Ogre::ResourceManager* creator, const String& name, Ogre::ResourceHandle handle, const String& group,
                     bool isManual, Ogre::ManualResourceLoader* loader);
        ~cXmlResource() override;

        // The root element of the document; null while the resource is not loaded.
        cXml* getXml() const { return m_document; }
        // Whether the file was read whole. One that did not parse reads as a document without
        // attributes or children, one with parts left out as the rest; a reader that must tell that
        // apart from a good file asks here.
        Bool isParsed() const { return m_parsed; }
        // The place whose copy of the file did not parse, when the document was read from a copy of
        // lower precedence in its stead; empty when the first place's copy was read.
        const String& passedOver() const { return m_passed_over; }

    protected:
        void loadImpl() override;
        void unloadImpl() override;
        size_t calculateSize() const override { return 0; }

    private:
        // Reads the first copy, in the order of precedence below the first place, that parses.
        void takeFirstParsedCopy();

        cXml* m_document = nullptr;
        Bool m_parsed = false;
        String m_passed_over;
    };

    // A handle to an XML resource, made from the generic handle that resource lookups return; it
    // shares the resource's use count.
    class XmlResourcePtr : public std::shared_ptr<cXmlResource>
    {
    public:
        XmlResourcePtr() = default;
        XmlResourcePtr(const Ogre::ResourcePtr& resource) : std::shared_ptr<cXmlResource>(cast(resource)) {}
        XmlResourcePtr& operator=(const Ogre::ResourcePtr& resource)
        {
            if (resource.get() != get())
                std::shared_ptr<cXmlResource>::operator=(cast(resource));
            return *this;
        }

    private:
        static std::shared_ptr<cXmlResource> cast(const Ogre::ResourcePtr& resource)
        {
            return Ogre::static_pointer_cast<cXmlResource>(resource);
        }
    };
}
