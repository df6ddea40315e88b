// The shipped data as the data build packs it, checked whole: every XML file parses and every file
// it names is in the packs (found case-blind, as the lookup finds it); every sound a screen asks for
// is a sound of "GameSounds.xml"; and the forty levels keep the game's rules: four districts of ten,
// damage everywhere and garbage from the second district on, the comics opening each district, the
// tutorial's units where the tutorial looks for them, every goal's icon and category known, and no
// level bringing more than two new buildings to the build menu; each district after the first places
// unit types of its own. A screen's background holds pictures only.
// Every picture the packs hold that the data build drew from an SVG source uses only the colours of
// the palette, data/palette.gpl.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "GameConstants.h"
#include "GameGoals.h"
#include "TestApplication.h"
#include "Units/UnitType.h"
#include "Units/UnitUpgrade.h"
#include "Units/UnitsConfig.h"
#include "vrxParsers.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        constexpr Int kLevels = 40;
        constexpr Int kLevelsPerDistrict = 10;

        std::string lower(std::string text)
        {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return text;
        }

        // The palette's colours as "#rrggbb"; its lines are "red green blue name", others are headers.
        std::set<std::string> paletteColours(const std::string& path)
        {
            std::set<std::string> colours;
            std::ifstream file(path);
            std::string line;
            const std::regex entry(R"re(^\s*(\d+)\s+(\d+)\s+(\d+)\s+\S.*$)re");
            std::smatch m;
            while (std::getline(file, line))
                if (std::regex_match(line, m, entry))
                {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
                    colours.insert(hex);
                }
            return colours;
        }

        // Every colour an SVG paints with, in its attributes, its "style" declarations and its
        // <style> sheets: fill, stroke, gradient stops, flood and lighting colours. "#rgb" comes
        // back as "#rrggbb"; what paints nothing or names a gradient (whose stops are read where
        // they stand) is left out; any other notation comes back as written, to be refused.
        void svgColours(const TiXmlElement* element, std::vector<std::string>& out)
        {
            static const std::set<std::string> kProperties = {"fill", "stroke", "stop-color", "flood-color",
                                                              "lighting-color", "color"};
            static const std::regex kDeclaration(R"re(([a-z-]+)\s*:\s*([^;}]+))re");
            auto add = [&](std::string value) {
                value = lower(value);
                value.erase(0, value.find_first_not_of(" \t\n"));
                value.erase(value.find_last_not_of(" \t\n") + 1);
                if (value == "none" || value == "transparent" || value == "inherit" || value.compare(0, 4, "url(") == 0)
                    return;
                if (std::regex_match(value, std::regex("#[0-9a-f]{3}")))
                    value = std::string("#") + value[1] + value[1] + value[2] + value[2] + value[3] + value[3];
                out.push_back(value);
            };
            auto declarations = [&](const std::string& text) {
                for (std::sregex_iterator it(text.begin(), text.end(), kDeclaration), end; it != end; ++it)
                    if (kProperties.count((*it)[1].str()))
                        add((*it)[2].str());
            };
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            {
                if (kProperties.count(a->Name()))
                    add(a->Value());
                else if (std::string(a->Name()) == "style")
                    declarations(a->Value());
            }
            if (std::string(element->Value()) == "style" && element->GetText())
                declarations(element->GetText());
            for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
                svgColours(child, out);
        }

        // The colours of an SVG text that are not in the palette; "unparsed" when it does not parse.
        std::vector<std::string> offPalette(const std::string& svg, const std::set<std::string>& palette)
        {
            TiXmlDocument document;
            document.Parse(svg.c_str());
            if (document.Error() || !document.RootElement())
                return {"unparsed"};
            std::vector<std::string> colours, off;
            svgColours(document.RootElement(), colours);
            for (const std::string& colour : colours)
                if (!palette.count(colour))
                    off.push_back(colour);
            return off;
        }

        class ShippedData : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                for (const char* pack : {"/Data.pack", "/Sounds.pack", "/engine.pack"})
                    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + pack,
                                                                                   "Zip", "GameData", true);
                const Ogre::StringVectorPtr names = Ogre::ResourceGroupManager::getSingleton().listResourceNames("GameData");
                for (const std::string& name : *names)
                {
                    m_names.push_back(name);
                    m_files.insert(lower(name));
                }
                m_config.reset(new cGameConfig());
                m_units.reset(new cUnitsConfig());
            }

            void TearDown() override
            {
                m_level.reset();
                m_units.reset();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            Bool exists(const std::string& name) const { return m_files.count(lower(name)) > 0; }

            std::string text(const std::string& name) const
            {
                return Ogre::ResourceGroupManager::getSingleton().openResource(name, "GameData")->getAsString();
            }

            iXml* level(Int number)
            {
                m_level = iResourceManager::getSingleton().getXml("Levels/n" + std::to_string(number) + ".xml");
                return m_level->getXml();
            }

            // The types the build menu offers, in its order.
            std::vector<String> menuTypes() const
            {
                std::vector<String> names;
                const std::string panel = text("UI/HousePanel.xml");
                const std::regex house(R"re(<House\s+Name="([^"]+)")re");
                for (std::sregex_iterator it(panel.begin(), panel.end(), house), end; it != end; ++it)
                    names.push_back((*it)[1].str());
                return names;
            }

            // The units of a level file by their "Id".
            std::map<String, String> unitIds(iXml* root)
            {
                std::map<String, String> ids;
                iXml* units = nullptr;
                tXmlList list;
                if (root->getChild("Units", units) && units)
                    units->getChildren("Unit", list);
                for (iXml* u : list)
                    if (!u->getAttribute("Id").empty())
                        ids[u->getAttribute("Id")] = u->getAttribute("Type");
                return ids;
            }

            // Every packed file, and the same names in lower case.
            std::vector<std::string> m_names;
            std::set<std::string> m_files;
            std::unique_ptr<cGameConfig> m_config;
            std::unique_ptr<cUnitsConfig> m_units;
            XmlResourcePtr m_level;
        };
    }

    TEST_F(ShippedData, EveryXmlParsesAndEveryFileItNamesIsPacked)
    {
        // A value naming a file of a kind the game loads, in either quote.
        const std::regex named(R"re(=\s*["']([^"']+\.(png|xml|mesh|skeleton|ogg|wav|pyro|material|fontdef|ttf))["'])re",
                               std::regex::icase);
        Int documents = 0;
        for (const std::string& name : m_names)
        {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
                continue;
            ++documents;
            // The window tests' own layouts name a missing picture on purpose.
            const Bool test_layout = name.compare(0, 8, "UI/Test/") == 0;
            SCOPED_TRACE(name);
            const XmlResourcePtr document = iResourceManager::getSingleton().getXml(name);
            EXPECT_TRUE(document->isParsed());
            const std::string body = text(name);
            for (std::sregex_iterator it(body.begin(), body.end(), named), end; it != end; ++it)
                EXPECT_TRUE(test_layout || exists((*it)[1].str())) << "names " << (*it)[1].str();
        }
        EXPECT_GT(documents, 50);
    }

    // A screen's "Background" is made of pictures: an element there without one (a text put among
    // them) draws as a speck; texts go under "BackText".
    TEST_F(ShippedData, EveryBackgroundElementIsAPicture)
    {
        std::function<void(iXml*, const std::string&)> visit = [&](iXml* element, const std::string& where) {
            iXml* child = nullptr;
            String tag;
            for (UInt i = 0; element->getChildAt(i, child, &tag); ++i)
            {
                if (tag == "Background")
                {
                    iXml* item = nullptr;
                    String name;
                    for (UInt j = 0; child->getChildAt(j, item, &name); ++j)
                        EXPECT_FALSE(item->getAttribute("Picture").empty()) << where << ": Background/" << name;
                }
                visit(child, where + "/" + tag);
            }
        };
        for (const std::string& name : m_names)
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && name.compare(0, 7, "Levels/") != 0)
            {
                const XmlResourcePtr document = iResourceManager::getSingleton().getXml(name);
                if (document->isParsed())
                    visit(document->getXml(), name);
            }
    }

    TEST_F(ShippedData, EverySoundAScreenAsksForIsAGameSound)
    {
        std::set<std::string> ids;
        const std::string sounds = text("GameSounds.xml");
        const std::regex id(R"re(<Sound\s+id="([^"]+)")re");
        for (std::sregex_iterator it(sounds.begin(), sounds.end(), id), end; it != end; ++it)
            ids.insert((*it)[1].str());
        ASSERT_FALSE(ids.empty());
        const std::regex asked(R"re(_sound\s*=\s*["']([^"']+)["'])re");
        for (const std::string& name : m_names)
        {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
                continue;
            const std::string body = text(name);
            for (std::sregex_iterator it(body.begin(), body.end(), asked), end; it != end; ++it)
                EXPECT_EQ(1u, ids.count((*it)[1].str())) << name << " asks for the sound " << (*it)[1].str();
        }
    }

    TEST_F(ShippedData, FortyLevelsInFourDistrictsKeepTheGamesRules)
    {
        EXPECT_FALSE(exists("Levels/n" + std::to_string(kLevels + 1) + ".xml"));
        // A category some unit type has.
        auto known = [&](const String& category) {
            for (Int id = 0; id < m_units->namesCount(); ++id)
                if (const cUnitTypePtr type = m_units->unitType(id))
                    if (m_units->isCategoryOf(type->m_category_id, category))
                        return true;
            return false;
        };
        const String comics = text("Comics/Comics.xml");
        for (Int number = 1; number <= kLevels; ++number)
        {
            SCOPED_TRACE("level " + std::to_string(number));
            ASSERT_TRUE(exists("Levels/n" + std::to_string(number) + ".xml"));
            iXml* root = level(number);
            ASSERT_TRUE(root);

            // The first level of each district opens with that district's comics; the closing
            // comics 5 belongs to no level.
            Int comics_number = -1;
            parseValue(comics_number, root->getAttribute("comics"));
            const Bool opens = number % kLevelsPerDistrict == 1;
            EXPECT_EQ(opens ? number / kLevelsPerDistrict + 1 : 0, comics_number);
            if (comics_number > 0)
            {
                EXPECT_NE(String::npos, comics.find("<Comics" + std::to_string(comics_number) + ">"));
            }

            // Units break from the level that teaches repairs on (the first levels teach building,
            // the ecology, clearing and trading); garbage comes onto waste plots from the second
            // district on.
            Vector2 damage, garbage_delay, garbage_number;
            parseValue(damage, root->getAttribute("no_damage_delay"));
            parseValue(garbage_delay, root->getAttribute("dyn_garbage_delay"));
            parseValue(garbage_number, root->getAttribute("dyn_garbage_number"));
            EXPECT_EQ(number >= 4, damage.x > 0.0f);
            if (number > kLevelsPerDistrict)
            {
                EXPECT_GT(garbage_delay.x, 0.0f);
                EXPECT_GT(garbage_number.y, 0.0f);
                EXPECT_NE(String::npos, text("Levels/n" + std::to_string(number) + ".xml").find("Waste=\"true\""));
            }

            cGameGoals goals;
            goals.loadXML(root, "Levels/n" + std::to_string(number) + ".xml");
            for (const sGoal& goal : goals.m_goals)
            {
                EXPECT_TRUE(exists("UI/Images/" + goal.m_icon + ".png")) << goal.m_icon;
                EXPECT_TRUE(goal.m_category.empty() || goal.m_category == "no" || known(goal.m_category))
                    << goal.m_category;
            }
        }
    }

    // The map's pages: one a district, ten level buttons each on its 2 by 5 grid, the district's
    // traffic as a positive range (the first district's is the one the menu starts level 1 with).
    TEST_F(ShippedData, TheMapHoldsFourDistrictsOfTenLevelsWithTheirTraffic)
    {
        XmlResourcePtr map = iResourceManager::getSingleton().getXml("UI/Map.xml");
        ASSERT_TRUE(map && map->isParsed());
        iXml* root = map->getXml();
        Int rows = 0, columns = 0;
        parseValue(rows, root->getAttribute("lvl_rows"));
        parseValue(columns, root->getAttribute("lvl_columns"));
        EXPECT_EQ(kLevelsPerDistrict, rows * columns);
        iXml* districts = nullptr;
        ASSERT_TRUE(root->getChild("Districts", districts));
        tXmlList list;
        districts->getChildren("District", list);
        ASSERT_EQ(static_cast<size_t>(kLevels / kLevelsPerDistrict), list.size());
        Int number = 0;
        for (iXml* district : list)
        {
            SCOPED_TRACE("district " + std::to_string(number));
            iXml* levels = nullptr;
            tXmlList buttons;
            ASSERT_TRUE(district->getChild("Levels", levels));
            levels->getChildren("Level", buttons);
            EXPECT_EQ(static_cast<size_t>(kLevelsPerDistrict), buttons.size());
            Vector2 traffic(-1, -1);
            parseValue(traffic, district->getAttribute("traffic_density"));
            EXPECT_LT(0.0f, traffic.x);
            EXPECT_LE(traffic.x, traffic.y);
            if (number == 0)
            {
                EXPECT_EQ(Vector2(5, 12), traffic);
            }
            ++number;
        }
    }

    TEST_F(ShippedData, TheTutorialsUnitsStandWhereItLooksForThem)
    {
        const struct
        {
            Int level;
            const char* id;
            const char* type;
        } tutors[] = {{2, "SmallHouse_tutor", "SmallHouse"},
                      {3, "OldHouseSmall_tutor", "OldHouseSmall"},
                      {4, "SmallHouse_tutor", "SmallHouse"},
                      {13, "CafeGood_tutor", "CafeGood"},
                      {23, "Park_tutor", "OldPark"}};
        for (const auto& t : tutors)
        {
            const std::map<String, String> ids = unitIds(level(t.level));
            ASSERT_EQ(1u, ids.count(t.id)) << "level " << t.level << " has no " << t.id;
            EXPECT_EQ(String(t.type), ids.at(t.id)) << "level " << t.level;
        }
    }

    TEST_F(ShippedData, EachLevelOpensAtMostTwoNewBuildingsOfTheBuildMenu)
    {
        std::map<Int, std::vector<String>> opened;
        for (const String& name : menuTypes())
        {
            const UnitTypeId id = m_units->typeIdOrNone(name);
            ASSERT_GE(id, 0) << name;
            const cUnitTypePtr type = m_units->unitType(id);
            ASSERT_FALSE(type->m_upgrades.empty()) << type->m_name;
            // A building without a level is on the menu from the first level on.
            opened[std::max(1, type->m_upgrades.front()->Plan.Level)].push_back(type->m_name);
        }
        for (const auto& level : opened)
        {
            EXPECT_LE(level.first, kLevels) << level.second.front();
            EXPECT_LE(level.second.size(), 2u) << "level " << level.first << " opens " << level.second.size();
        }
        EXPECT_EQ(std::vector<String>{"SmallHouse"}, opened[1]) << "the first level teaches building homes";
        EXPECT_EQ(String("WindGenerator2x2"), opened[13].front());
    }

    // Each district after the first places types of its own (on no other district's map and not on
    // the build menu) among the houses, shops, eco units, industry and waste its maps have; the tutor
    // units, which the tutorial finds by type, are left out.
    TEST_F(ShippedData, LaterDistrictsPlaceTypesOfTheirOwn)
    {
        const std::vector<String> names = menuTypes();
        const std::set<String> menu(names.begin(), names.end());
        std::vector<std::set<String>> placed(kLevels / kLevelsPerDistrict);
        for (Int number = 1; number <= kLevels; ++number)
        {
            iXml* root = level(number);
            ASSERT_TRUE(root) << number;
            iXml* units = nullptr;
            tXmlList items;
            if (root->getChild("Units", units) && units)
                units->getChildren("Unit", items);
            for (iXml* item : items)
            {
                const String id = item->getAttribute("Id");
                if (id.size() < 6 || id.compare(id.size() - 6, 6, "_tutor") != 0)
                    placed[(number - 1) / kLevelsPerDistrict].insert(item->getAttribute("Type"));
            }
        }
        auto of = [&](const String& name, const String& category) {
            const UnitTypeId id = m_units->typeIdOrNone(name);
            const cUnitTypePtr type = id >= 0 ? m_units->unitType(id) : cUnitTypePtr();
            return type && m_units->isCategoryOf(type->m_category_id, category);
        };
        for (Int district = 1; district < static_cast<Int>(placed.size()); ++district)
            for (const String* category :
                 {&CATEGORY_HOUSE, &CATEGORY_COMMERCIAL, &CATEGORY_ECO_UNIT, &CATEGORY_INDUSTRIAL, &CATEGORY_WASTE})
            {
                Bool has = false, own = false;
                for (const String& name : placed[district])
                {
                    if (!of(name, *category))
                        continue;
                    has = true;
                    Bool elsewhere = menu.count(name) > 0;
                    for (Int other = 0; other < static_cast<Int>(placed.size()); ++other)
                        elsewhere = elsewhere || (other != district && placed[other].count(name) > 0);
                    own = own || !elsewhere;
                }
                EXPECT_EQ(has, own) << "district " << district << " places no " << *category << " of its own";
            }
    }

    // The cross that cancels a running build sits over the unit beside its status bubble: a picture
    // shared with a status icon would read as that status ("damaged"), not as "stop this".
    TEST_F(ShippedData, TheCancelButtonOverAUnitIsNoStatusIcon)
    {
        const XmlResourcePtr document = iResourceManager::getSingleton().getXml("Game.xml");
        iXml* root = document->getXml();
        ASSERT_TRUE(root);
        iXml* progress = nullptr;
        iXml* cancel = nullptr;
        ASSERT_TRUE(root->getChild("UnitProgress", progress) && progress);
        ASSERT_TRUE(progress->getChild("CancelBtn", cancel) && cancel);
        const String picture = cancel->getAttribute("Picture");
        EXPECT_TRUE(exists(picture)) << picture;
        for (const char* icon : {"DamagedIcon", "NoMoneyIcon", "NoPowerIcon", "RentIcon", "BadEcoIcon"})
        {
            ASSERT_FALSE(root->getAttribute(icon).empty()) << icon;
            EXPECT_NE(lower(root->getAttribute(icon)), lower(picture)) << icon;
        }
    }

    // The palette check reads every place an SVG paints with, in either notation, and lets through
    // only what paints nothing or names a gradient.
    TEST(ArtPalette, EveryPaintedColourIsReadWhereverTheSvgGivesIt)
    {
        const std::set<std::string> palette = {"#3a2e39", "#ffffff", "#f2c14e"};
        const struct
        {
            const char* svg;
            std::vector<std::string> off;
        } cases[] = {
            {R"svg(<svg><rect fill="#3a2e39" stroke="#FFF"/></svg>)svg", {}},
            {R"svg(<svg><rect fill="#3a2e3a"/></svg>)svg", {"#3a2e3a"}},
            {R"svg(<svg><g><path stroke="#123"/></g></svg>)svg", {"#112233"}},
            {R"svg(<svg><rect fill="none" stroke="url(#g)"/></svg>)svg", {}},
            {R"svg(<svg><linearGradient id="g"><stop stop-color="#f2c14e"/><stop stop-color="#f2c14f"/></linearGradient></svg>)svg",
             {"#f2c14f"}},
            {R"svg(<svg><rect style="opacity:0.5; fill: #ff0000;stroke:#ffffff"/></svg>)svg", {"#ff0000"}},
            {R"svg(<svg><style>.a { fill: #00ff00 } .b { stroke: #3a2e39 }</style></svg>)svg", {"#00ff00"}},
            {R"svg(<svg><filter><feFlood flood-color="#010101"/></filter></svg>)svg", {"#010101"}},
            {R"svg(<svg><rect fill="white" stroke="rgb(1,2,3)"/></svg>)svg", {"white", "rgb(1,2,3)"}},
            {R"svg(<svg><rect fill="#ffffff")svg", {"unparsed"}},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.off, offPalette(c.svg, palette)) << c.svg;
    }

    // The window tests' own pictures (UI/Test) draw in pure colours that a pixel probe tells apart.
    TEST_F(ShippedData, EveryPictureDrawnFromAnSvgUsesOnlyThePalettesColours)
    {
        const std::set<std::string> palette = paletteColours(std::string(VRX_TEST_SOURCE_DIR) + "/data/palette.gpl");
        ASSERT_GE(palette.size(), 20u);
        Int pictures = 0;
        for (const std::string& name : m_names)
        {
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0 || name.compare(0, 8, "UI/Test/") == 0)
                continue;
            const std::string stem = name.substr(0, name.size() - 4) + ".svg";
            for (const char* folder : {"/data/game/", "/data/engine/"})
            {
                const std::string svg = readFile(std::string(VRX_TEST_SOURCE_DIR) + folder + stem);
                if (svg.empty())
                    continue;
                ++pictures;
                const std::vector<std::string> off = offPalette(svg, palette);
                std::string list;
                for (const std::string& colour : off)
                    list += " " + colour;
                EXPECT_TRUE(off.empty()) << folder << stem << " paints with colours off the palette:" << list;
            }
        }
        EXPECT_GT(pictures, 300);
    }
}
