// The layout file of a screen or widget, read through the resource manager. A file that is missing
// or does not parse is logged by name and gives no element, so the caller keeps its defaults.
#pragma once

#include "vrxTypes.h"
#include "vrxXmlResource.h"

namespace vrx
{
    class iXml;
}

// The root element of the file, held by holder; null when there is none to read.
vrx::iXml* openLayoutFile(const vrx::String& name, vrx::XmlResourcePtr& holder);
