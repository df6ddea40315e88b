// Breaking one paragraph of wrapped text into lines that fit a width, by the measured width of
// each candidate line. Kept apart from the text views so that the rules can be checked with any
// measure, and so that no text, however narrow its box, can make the wrapping run for ever.
#pragma once

#include "vrxTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace vrx
{
    // The width a line would have with the given text, in interface units.
    typedef std::function<Float(const std::wstring& text)> fMeasureText;

    // The lines of one paragraph (no line feeds in it), the first one first; always at least one.
    // Style 0 breaks at blanks only, a word wider than the box keeping a line of its own; any other
    // style also breaks inside words, and a character wider than the box stays alone on its line.
    std::vector<std::wstring> wrapParagraph(const std::wstring& paragraph, Float width, Int style,
                                            const fMeasureText& measure);
}
