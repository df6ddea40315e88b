#include "uiProfileName.h"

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

        // Control characters cannot stand in an XML file even escaped, so a name holding one would
        // leave a profile list that no longer reads.
        Bool isControl(UInt code) { return code < 32 || (code >= 127 && code <= 159); }
    }

    Bool isProfileNameChar(UInt code)
    {
        if (code == kBackspace)
            return true;
        if (isControl(code))
            return false;
        for (const sRange& range : kRefused)
            if (code >= range.first && code <= range.last)
                return false;
        return true;
    }
}
