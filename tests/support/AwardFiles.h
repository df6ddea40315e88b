// Awards files for tests: a list whose award i has the profile keys "aw<i>" (earned) and, when it
// counts deeds, "aws<i>" (its counter), a name, a text, and a threshold of its own or a high one
// that nothing in a test reaches by chance; and a pop-up layout on a controlled path. The awards
// have no icon: without a renderer no picture can be loaded.
#pragma once

#include "Awards/AwardsPrerequisites.h"
#include "vrxTypes.h"

#include <map>
#include <sstream>
#include <string>

namespace vrx::test
{
    inline std::string awardEntry(Int i, Float data)
    {
        std::ostringstream entry;
        entry << "<Award id='aw" << i << "'";
        if (awardKind(static_cast<eAwards>(i)) == AWARD_KIND_COUNTER)
            entry << " stat_id='aws" << i << "'";
        entry << " data='" << data << "'><Name>Award " << i
              << "</Name><Text>Text of award " << i << "</Text></Award>";
        return entry.str();
    }

    // count entries; thresholds by award number, 100000 for the others.
    inline std::string awardsXml(const std::map<Int, Float>& thresholds = {}, Int count = AWARDS_COUNT)
    {
        std::string text = "<AwardsFile><Awards>";
        for (Int i = 0; i < count; ++i)
            text += awardEntry(i, thresholds.count(i) ? thresholds.at(i) : 100000.0f);
        return text + "</Awards></AwardsFile>";
    }

    // The pop-up slides 200 to the right from (-100, 500) in a window, from (-50, 600) in full
    // screen, over 1 second each way, and rests 2 seconds.
    inline std::string infoPanelXml()
    {
        return R"(<InfoPanel Visible="false" Enable="true" Size="200 80" wnd_src_pos="-100 500"
            fscr_src_pos="-50 600" move_offset="200" move_time="1" wait_time="2">
            <AwardItem Visible="true" Enable="true"><IconTitle Visible="true" Enable="true"
                OkTextColor="0 1 0 1" BadTextColor="1 0 0 1"><Icon Visible="true" Size="8 8" AnimColumns="2"
                FramesCount="2"/></IconTitle><DescrTxt Visible="true" Size="100 20"/></AwardItem></InfoPanel>)";
    }
}
