// XML elements written into tests as text.
#pragma once

#include "vrxXml.h"

#include <memory>
#include <vector>

namespace vrx::test
{
    // The root element of text, parsed into a document that documents keeps.
    iXml* parseElement(std::vector<std::unique_ptr<cXml>>& documents, const String& text);
}
