/*
 * Decides whether a typed character may go into a profile name by testing its code against a table
 * of refused ranges.
 */
#include "uiProfileName.h"
#include "vrxProfile.h"

namespace vrx
{
    namespace
    {
        const UInt kBackspace = 8;

        struct sRange
        {
            UInt first;
            UInt last;
        };

        // The blank, punctuation, quotation and dash marks, the Latin-1 signs and the numero sign.
        const sRange kRefused[] = {{32, 44}, {46, 47}, {58, 64}, {91, 96}, {123, 126}, {132, 132},
                                   {147, 150}, {160, 191}, {8470, 8470}};
    }

    Bool isProfileNameChar(UInt code)
    {
        // Backspace is tested ahead of the control-code check, so it passes whatever that check
        // says of it.
        if (code == kBackspace)
            return true;
        if (cProfile::isControlCode(code))
            return false;
        // The ranges are inclusive at both ends; a code between two of them, such as 45 between
        // {32, 44} and {46, 47}, passes.
        for (const sRange& range : kRefused)
            if (code >= range.first && code <= range.last)
                return false;
        return true;
    }
}
