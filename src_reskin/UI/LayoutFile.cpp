#include "LayoutFile.h"
#include "ui/views/uiView.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"

vrx::iXml* openLayoutFile(const vrx::String& name, vrx::XmlResourcePtr& holder)
{
    VRX_TRY
    vrx::iResourceManager* resources = vrx::iResourceManager::getSingletonPtr();
    // Asking the resource manager for a file it does not have would throw.
    if (!resources || !resources->resourceExists(name, "GameData"))
    {
        vrx::logError("\"" + name + "\": the layout file is missing; the defaults are kept");
        return nullptr;
    }
    holder = resources->getXml(name);
    if (!holder || !holder->isParsed() || !holder->getXml())
    {
        vrx::logError("\"" + name + "\": the layout file does not parse; the defaults are kept");
        return nullptr;
    }
    return holder->getXml();
    VRX_CATCH("iXml* openLayoutFile(const String& name, XmlResourcePtr& holder)")
}

void loadLayoutChildren(vrx::iXml* xml_doc, std::initializer_list<sLayoutChild> children)
{
    VRX_TRY
    for (const sLayoutChild& child : children)
    {
        vrx::iXml* element = nullptr;
        if (xml_doc->getChild(child.tag, element) && element)
            child.view->loadXML(element);
    }
    VRX_CATCH("void loadLayoutChildren(iXml* xml_doc, std::initializer_list<sLayoutChild> children)")
}
