/*
 * Gathers every text the player reads from the shipped XML data as pairs of a place and a text,
 * one function per kind, and allShippedTexts joins them. Each reader opens its file with
 * shippedXml, walks to a list with childAt and visits its children through children. A missing
 * file, path or element turns into null, which flows on as an empty list, so absent data gives no
 * entries rather than an error. The screen files come from listing the "GameData" group, and
 * collectLayout walks them recursively.
 */
#include "ShippedTexts.h"
#include "vrxResourceManager.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>

#include <algorithm>

namespace vrx::test
{
    namespace
    {
        // The level files are numbered 1 to kLevels and read as "Levels/n1.xml" through
        // "Levels/n40.xml".
        constexpr int kLevels = 40;

        // Collects children by index until getChildAt answers false; a null parent gives an empty
        // vector, which is how a missing file or path ends up as no texts.
        std::vector<iXml*> children(iXml* parent)
        {
            std::vector<iXml*> out;
            iXml* child = nullptr;
            for (UInt i = 0; parent && parent->getChildAt(i, child, nullptr); ++i)
                out.push_back(child);
            return out;
        }

        // Empty texts are left out, so an absent or blank attribute or child adds no entry.
        void add(tShippedTexts& texts, const std::string& where, const UTFString& text)
        {
            if (!text.empty())
                texts.push_back({where, text});
        }

        // The attribute of every child of the element "list" of the forty level files.
        tShippedTexts levelTexts(const String& list, const std::string& item, const String& attribute)
        {
            tShippedTexts texts;
            for (int level = 1; level <= kLevels; ++level)
            {
                // A level whose file or list is missing adds nothing while the others still count;
                // the place "level 3 goal 2 title" names the second child of "Goals" in n3.xml,
                // counted from 1.
                const std::vector<iXml*> items = children(childAt(shippedXml("Levels/n" + std::to_string(level) + ".xml"), list));
                for (size_t i = 0; i < items.size(); ++i)
                    add(texts, "level " + std::to_string(level) + " " + item + " " + std::to_string(i + 1) + " " + attribute,
                        UTFString(items[i]->getAttribute(attribute)));
            }
            return texts;
        }

        // Walks every element below element depth first, the place growing by one tag per level,
        // e.g. "UI/Map.xml/Panel/Title". Only elements with a non-empty "Font" attribute give a
        // text, but the children of every element are visited.
        void collectLayout(iXml* element, const std::string& where, tShippedTexts& texts)
        {
            String tag;
            iXml* child = nullptr;
            for (UInt i = 0; element->getChildAt(i, child, &tag); ++i)
            {
                const std::string place = where + "/" + tag;
                if (!child->getAttribute("Font").empty())
                {
                    iXml* text = nullptr;
                    // A "Text" child without a font of its own gives its value; when that child is
                    // missing or has its own font, the element's "String" attribute is read
                    // instead.
                    if (child->getChild("Text", text) && text->getAttribute("Font").empty())
                        add(texts, place, text->getValue());
                    else
                        add(texts, place, UTFString(child->getAttribute("String")));
                }
                collectLayout(child, place, texts);
            }
        }
    }

    // Both an Ogre exception from the lookup and a null resource come back as null, so callers
    // need only one check.
    iXml* shippedXml(const String& name)
    {
        try
        {
            XmlResourcePtr file = iResourceManager::getSingleton().getXml(name);
            return file ? file->getXml() : nullptr;
        }
        catch (const Ogre::Exception&)
        {
            return nullptr;
        }
    }

    // Takes the path one segment at a time: for "Btn/Text", "Btn" spans 0 to 3 and start moves to
    // 4; the next find fails, so end is 8 and "Text" is read; start then becomes 9 and the loop
    // ends. A null root returns null without a lookup, and the first segment not found returns
    // null at once.
    iXml* childAt(iXml* root, const String& path)
    {
        iXml* at = root;
        size_t start = 0;
        while (at && start <= path.size())
        {
            const size_t end = std::min(path.find('/', start), path.size());
            iXml* next = nullptr;
            if (!at->getChild(path.substr(start, end - start), next))
                return nullptr;
            at = next;
            start = end + 1;
        }
        return at;
    }

    tShippedTexts tipTexts()
    {
        tShippedTexts texts;
        // Tips are numbered from 0 in their places, and a tip without a "Text" child is skipped.
        const std::vector<iXml*> tips = children(childAt(shippedXml("Tutorial/Tutorial.xml"), "Tips"));
        for (size_t i = 0; i < tips.size(); ++i)
        {
            iXml* text = nullptr;
            if (tips[i]->getChild("Text", text))
                add(texts, "tip " + std::to_string(i), text->getValue());
        }
        return texts;
    }

    tShippedTexts hintTexts(const String& attribute)
    {
        tShippedTexts texts;
        // Hints are numbered from 1.
        const std::vector<iXml*> hints = children(childAt(shippedXml("UI/Preloader.xml"), "Hints"));
        for (size_t i = 0; i < hints.size(); ++i)
            add(texts, "hint " + std::to_string(i + 1) + " " + attribute, UTFString(hints[i]->getAttribute(attribute)));
        return texts;
    }

    tShippedTexts goalTexts(const String& attribute) { return levelTexts("Goals", "goal", attribute); }

    tShippedTexts briefTexts(const String& attribute) { return levelTexts("Brief", "briefing page", attribute); }

    tShippedTexts awardTexts(const String& child)
    {
        tShippedTexts texts;
        // Awards are numbered from 0, and an award lacking the requested child is skipped.
        const std::vector<iXml*> awards = children(childAt(shippedXml("Awards/Awards.xml"), "Awards"));
        for (size_t i = 0; i < awards.size(); ++i)
        {
            iXml* text = nullptr;
            if (awards[i]->getChild(child, text))
                add(texts, "award " + std::to_string(i) + " " + child, text->getValue());
        }
        return texts;
    }

    tShippedTexts planNames()
    {
        tShippedTexts texts;
        // The listing can name a file more than once and gives no set order, so the sorted,
        // deduplicated copy below reads each units file once and yields entries in a fixed order.
        const Ogre::StringVectorPtr found = Ogre::ResourceGroupManager::getSingleton().findResourceNames("GameData", "*.xml");
        std::vector<String> files;
        for (const String& name : *found)
            if (name.rfind("Units/", 0) == 0)
                files.push_back(name);
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        for (const String& file : files)
            for (iXml* unit : children(shippedXml(file)))
            {
                tXmlList plans;
                // Every "Plan" that getChildrenDeep gathers under the unit gives one entry, all
                // sharing the unit's place.
                unit->getChildrenDeep("Plan", plans);
                for (iXml* plan : plans)
                    add(texts, file + " unit type " + unit->getAttribute("Name"), UTFString(plan->getAttribute("Name")));
            }
        return texts;
    }

    tShippedTexts buildCardNames()
    {
        std::vector<String> shown;
        // The names shown in any tab of the house panel; a unit of Units.xml counts only when its
        // "Name" is among them.
        for (iXml* tab : children(childAt(shippedXml("UI/HousePanel.xml"), "Tabs")))
            for (iXml* house : children(tab))
                shown.push_back(house->getAttribute("Name"));
        tShippedTexts texts;
        for (iXml* unit : children(shippedXml("Units/Units.xml")))
            if (std::find(shown.begin(), shown.end(), unit->getAttribute("Name")) != shown.end())
                if (iXml* plan = childAt(unit, "Upgrades/Level/Plan"))
                    add(texts, "build card of " + unit->getAttribute("Name"), UTFString(plan->getAttribute("Name")));
        return texts;
    }

    tShippedTexts toolButtonNames()
    {
        tShippedTexts texts;
        for (iXml* button : children(childAt(shippedXml("UI/ToolPanel.xml"), "Actions")))
            add(texts, "tool panel button", UTFString(button->getAttribute("Name")));
        // The special building's upgrade button carries the name of its tip in its hidden caption.
        if (iXml* caption = childAt(shippedXml("UI/SpecialProgress.xml"), "Btn/Text"))
            add(texts, "special building's upgrade button", UTFString(caption->getAttribute("String")));
        return texts;
    }

    tShippedTexts questionTexts()
    {
        // Each pair names a file and the path of the element whose value is the question; a pair
        // whose file or element is missing is skipped.
        const std::pair<const char*, const char*> questions[] = {
            {"GameMenu.xml", "MapTxt"}, {"GameMenu.xml", "Replay"}, {"UI/Map.xml", "LoadTxt"},
            {"UI/Achievements.xml", "Replay"}};
        tShippedTexts texts;
        for (const auto& question : questions)
            if (iXml* element = childAt(shippedXml(question.first), question.second))
                add(texts, std::string(question.first) + " " + question.second, element->getValue());
        return texts;
    }

    tShippedTexts messageTexts()
    {
        tShippedTexts texts;
        if (iXml* element = childAt(shippedXml("UI/SelectUser.xml"), "NotDeletedTxt"))
            add(texts, "UI/SelectUser.xml NotDeletedTxt", element->getValue());
        return texts;
    }

    tShippedTexts translations()
    {
        tShippedTexts texts;
        for (iXml* entry : children(shippedXml("common/strings.xml")))
        {
            iXml* translation = nullptr;
            if (entry->getChild("translation", translation))
                add(texts, "translation", translation->getValue());
        }
        return texts;
    }

    std::vector<String> layoutFiles()
    {
        std::vector<String> files;
        const Ogre::StringVectorPtr names = Ogre::ResourceGroupManager::getSingleton().findResourceNames("GameData", "*.xml");
        for (const String& name : *names)
            if (name.rfind("Levels/", 0) != 0 && name.rfind("Units/", 0) != 0)
                files.push_back(name);
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        return files;
    }

    tShippedTexts layoutTexts()
    {
        tShippedTexts texts;
        for (const String& file : layoutFiles())
            if (iXml* root = shippedXml(file))
                collectLayout(root, file, texts);
        return texts;
    }

    tShippedTexts allShippedTexts()
    {
        tShippedTexts all;
        // Every part is built before any is joined; entries keep the order of this list, and
        // within a part the order its function gives.
        for (const tShippedTexts& part :
             {tipTexts(), hintTexts("title"), hintTexts("descr"), goalTexts("title"), goalTexts("descr"),
              goalTexts("text"), briefTexts("title"), briefTexts("text"), awardTexts("Name"), awardTexts("Text"),
              planNames(), toolButtonNames(), questionTexts(), messageTexts(), translations(), layoutTexts()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
}
