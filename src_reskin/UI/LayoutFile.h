// The layout file of a screen or widget, read through the resource manager. A damaged copy in the
// per-user folder gives way to the game's own, so that every screen keeps its buttons; a file that
// is missing, or of which no copy parses, is logged by name and gives no element, so the caller
// keeps its defaults.
#pragma once

#include "vrxTypes.h"
#include "vrxXmlResource.h"

#include <initializer_list>

namespace vrx
{
    class cView;
    class iXml;
}

// The root element of the file, held by holder; null when there is none to read.
vrx::iXml* openLayoutFile(const vrx::String& name, vrx::XmlResourcePtr& holder);

// Loads the child element tag of xml into view when there is one; false, with the view left as it
// was made, when there is none.
vrx::Bool loadLayoutChild(vrx::iXml* xml, const vrx::String& tag, vrx::cView* view);

// A sub-control of a screen or widget and the tag of its element in the layout.
struct sLayoutChild
{
    const char* tag;
    vrx::cView* view;
};

// loadLayoutChild for each, in the order given.
void loadLayoutChildren(vrx::iXml* xml_doc, std::initializer_list<sLayoutChild> children);
