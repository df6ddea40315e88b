/*
 * Turns a layout name into a parsed root element kept alive by the caller's holder, and hands
 * named child elements of that root to each view's own loadXML.
 */
#include "LayoutFile.h"
#include "ui/views/uiView.h"
#include "vrxCallStack.h"
#include "vrxLog.h"
#include "vrxResourceManager.h"
#include "vrxXml.h"
#include "vrxXmlManager.h"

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
    holder = vrx::cXmlManager::loadFirstParsed(name);
    if (!holder || !holder->isParsed() || !holder->getXml())
    {
        vrx::logError("\"" + name + "\": the layout file does not parse; the defaults are kept");
        return nullptr;
    }
    return holder->getXml();
    VRX_CATCH("iXml* openLayoutFile(const String& name, XmlResourcePtr& holder)")
}

vrx::Bool loadLayoutChild(vrx::iXml* xml, const vrx::String& tag, vrx::cView* view)
{
    VRX_TRY
    vrx::iXml* child = nullptr;
    // A null xml, as openLayoutFile returns on failure, gives false too, so its result can be
    // passed straight in; view must not be null.
    if (!xml || !xml->getChild(tag, child) || !child)
        return false;
    view->loadXML(child);
    return true;
    VRX_CATCH("Bool loadLayoutChild(iXml* xml, const String& tag, cView* view)")
}

void loadLayoutChildren(vrx::iXml* xml_doc, std::initializer_list<sLayoutChild> children)
{
    // Results are ignored: a missing tag skips only its own view and the rest still load.
    for (const sLayoutChild& child : children)
        loadLayoutChild(xml_doc, child.tag, child.view);
}
