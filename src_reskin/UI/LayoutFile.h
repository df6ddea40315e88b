// The layout file of a screen or widget, read through the resource manager. A file that is missing
// or does not parse is logged by name and gives no element, so the caller keeps its defaults.
#pragma once

#include "vrxTypes.h"
#include "vrxXmlResource.h"

namespace vrx
{
    class iXml;
    class cView;
}

// The root element of the file, held by holder; null when there is none to read.
vrx::iXml* openLayoutFile(const vrx::String& name, vrx::XmlResourcePtr& holder);

// The child element of that tag, when the layout has one, loads into view; false when it has none
// and the view stays as constructed.
vrx::Bool loadLayoutChild(vrx::iXml* xml, const vrx::String& tag, vrx::cView* view);
