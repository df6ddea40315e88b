// Every text of the shipped data that the player reads, each with the place it comes from, read
// through the resource manager: tips, loading hints, goals, briefings, awards, the names of the
// buildings and of the tool panel's buttons, the questions the screens ask and what they tell in
// the message box, the translations, and the captions and texts that the screen files give their
// text controls.
#pragma once

#include "vrxTypes.h"
#include "vrxXml.h"

#include <string>
#include <vector>

namespace vrx::test
{
    struct sShippedText
    {
        std::string where;
        UTFString text;
    };
    typedef std::vector<sShippedText> tShippedTexts;

    // The root element of a shipped XML file; null when the file cannot be read.
    iXml* shippedXml(const String& name);
    // The element reached from root by a path of tags separated by "/"; null when there is none.
    iXml* childAt(iXml* root, const String& path);

    tShippedTexts tipTexts();
    // The attribute "title" or "descr" of every loading hint.
    tShippedTexts hintTexts(const String& attribute);
    // The attribute "title", "descr" or "text" of every goal of the forty levels.
    tShippedTexts goalTexts(const String& attribute);
    // The attribute "title" or "text" of every briefing page of the forty levels.
    tShippedTexts briefTexts(const String& attribute);
    // The child "Name" or "Text" of every award.
    tShippedTexts awardTexts(const String& child);
    // The name of every plan of every unit type of every file of the units' folder: buildings, their
    // levels and features.
    tShippedTexts planNames();
    // The name each building of the build menu shows on its card: the first plan's.
    tShippedTexts buildCardNames();
    // The names of the tool panel's buttons and of the special building's upgrade button, which their
    // tips show.
    tShippedTexts toolButtonNames();
    // The questions the screens ask in the yes/no box.
    tShippedTexts questionTexts();
    // What the screens tell in the message box.
    tShippedTexts messageTexts();
    tShippedTexts translations();
    // The text ("String", or the child "Text") of every element with a font in the screen files.
    tShippedTexts layoutTexts();
    // The screen files that layoutTexts reads.
    std::vector<String> layoutFiles();
    tShippedTexts allShippedTexts();
}
