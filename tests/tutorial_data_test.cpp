// The shipped tutorial as the data build packs it: 31 tips, each bound to the level the game asks
// for it in, with a text (a tip with an OK button and no text could hold a pause for good), the
// opening tips chained in their order, the build tips' ghosts on free lots, and the tip windows'
// files read whole with their pictures.
#include "EffectsFixture.h"
#include "TutorialFiles.h"
#include "vrxParsers.h"
#include "vrxXmlResource.h"

#include <OgreResourceGroupManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace vrx::test
{
    namespace
    {
        class ShippedTutorial : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                EffectsFixture::SetUp();
                Ogre::ResourceGroupManager::getSingleton().addResourceLocation(std::string(VRX_TEST_DATA_DIR) + "/Data.pack",
                                                                               "Zip", "GameData", true);
                m_tutorial.reset(new TestTutorialOnShippedFiles(*this));
            }

            void TearDown() override
            {
                m_tutorial.reset();
                EffectsFixture::TearDown();
            }

            // The profile and the manager, on the files of the pack.
            struct TestTutorialOnShippedFiles
            {
                explicit TestTutorialOnShippedFiles(ShippedTutorial& test)
                {
                    test.writeGameFile("common/constants.xml", "<constants><game profiles='Profiles'/></constants>");
                    m_constants.load("common/constants.xml");
                    m_profile.reset(new cProfile(UTFString("Tester")));
                    // With every tip done the manager reads the tips and makes no window, whose
                    // pictures need a window to load into.
                    for (Int tip = 0; tip < TIPS_COUNT; ++tip)
                        cProfile::setIntProperty("tut_" + std::to_string(tip), 1);
                    m_manager.reset(new cTutorialManager());
                }
                TemporaryUserFolder m_user;
                cConstants m_constants;
                std::unique_ptr<cProfile> m_profile;
                std::unique_ptr<cTutorialManager> m_manager;
            };

            // A lot of the level's file with nothing standing on it.
            Bool isFreeLot(Int level, const Vector2& cell)
            {
                XmlResourcePtr file = iResourceManager::getSingleton().getXml("Levels/n" + std::to_string(level) + ".xml");
                iXml* cells = nullptr;
                iXml* units = nullptr;
                if (!file->getXml()->getChild("Cells", cells) || !file->getXml()->getChild("Units", units))
                    return false;
                Bool lot = false;
                tXmlList list;
                cells->getChildren("Cell", list);
                for (iXml* c : list)
                {
                    Vector2 pos(-1, -1);
                    parseValue(pos, c->getAttribute("Pos"));
                    if (pos == cell)
                        lot = c->getAttribute("Type") == "LotCell" && c->getAttribute("Waste") != "true";
                }
                list.clear();
                units->getChildren("Unit", list);
                for (iXml* u : list)
                {
                    Vector2 pos(-1, -1);
                    parseValue(pos, u->getAttribute("Cell"));
                    if (pos == cell)
                        return false;
                }
                return lot;
            }

            cTutorialManager& tutorial() { return *m_tutorial->m_manager; }
            std::unique_ptr<TestTutorialOnShippedFiles> m_tutorial;
        };
    }

    TEST_F(ShippedTutorial, EveryTipHasItsLevelAndAText)
    {
        EXPECT_TRUE(linesWith("Tutorial").empty());
        for (Int tip = 0; tip < TIPS_COUNT; ++tip)
        {
            SCOPED_TRACE("tip " + std::to_string(tip));
            const cTutorialManager::sTipData& data = tutorial().tipData(tip);
            EXPECT_EQ(tip, data.m_index);
            EXPECT_EQ(tipLevel(tip), data.m_level);
            EXPECT_FALSE(data.m_text.empty());
        }
        // The tips shown with an OK button.
        for (Int tip : {6, 16, 18, 19, 20, 26})
            EXPECT_FALSE(tutorial().tipData(tip).m_text.empty()) << tip;
    }

    // A building is clicked in the build menu and then clicked onto a lot: no text the player reads
    // (tips, goal descriptions, briefings, loading hints) tells them to drag it.
    TEST(ShippedTexts, NoneTellsThePlayerToDrag)
    {
        const std::filesystem::path data = std::filesystem::path(VRX_TEST_SOURCE_DIR) / "data" / "game";
        std::vector<std::filesystem::path> files = {data / "Tutorial" / "Tutorial.xml", data / "UI" / "Preloader.xml"};
        for (const auto& entry : std::filesystem::directory_iterator(data / "Levels"))
            if (entry.path().extension() == ".level")
                files.push_back(entry.path());
        ASSERT_LT(files.size(), 100u);
        // Element texts and the values of the attributes that hold words.
        const std::regex texts(R"re(>([^<]*)<|(?:descr|title|text|Title|Text)\s*=\s*(?:'([^']*)'|"([^"]*)"))re");
        const std::regex drag(R"(\bdrag)", std::regex::icase);
        for (const auto& file : files)
        {
            std::ifstream in(file);
            ASSERT_TRUE(in) << file;
            std::stringstream whole;
            whole << in.rdbuf();
            const std::string content = whole.str();
            for (std::sregex_iterator it(content.begin(), content.end(), texts), end; it != end; ++it)
                for (size_t group = 1; group < it->size(); ++group)
                    EXPECT_FALSE(std::regex_search((*it)[group].str(), drag)) << file << ": " << (*it)[group].str();
        }
    }

    // The tip at the sell button offers no other choice: while it shows only that button (and the
    // menu button) takes clicks. What every tip's words ask against what its lock lets through is
    // tried on the level harness (NoShippedTipAsksForWhatItsLockRefuses).
    TEST_F(ShippedTutorial, TheSellTipOffersNoOtherChoice)
    {
        const std::string sell = tutorial().tipData(13).m_text.asUTF8();
        EXPECT_TRUE(std::regex_search(sell, std::regex(R"(\bsell\b)", std::regex::icase))) << sell;
        EXPECT_NE(0u, sell.rfind("Or ", 0)) << sell;
    }

    TEST_F(ShippedTutorial, TheOpeningTipsComeInTheirOrderAndTheGhostsStandOnFreeLots)
    {
        for (Int tip : {1, 2, 3})
            EXPECT_EQ(std::vector<Int>{tip - 1}, tutorial().tipData(tip).m_previous) << tip;
        EXPECT_TRUE(isFreeLot(1, tutorial().tipData(3).m_arrow));
        EXPECT_TRUE(isFreeLot(2, tutorial().tipData(9).m_arrow));
    }

    TEST_F(ShippedTutorial, TheWindowFilesAndTheirPicturesAreThere)
    {
        for (const char* name : {"Tutorial/BriefTip.xml", "Tutorial/CommonHelpTip.xml", "Tutorial/ArrowHelpTip.xml",
                                 "Tutorial/ActionTip.xml"})
        {
            XmlResourcePtr file = iResourceManager::getSingleton().getXml(name);
            EXPECT_TRUE(file && file->isParsed()) << name;
        }
        for (const char* name : {"Tutorial/card.png", "Tutorial/arrow.png", "Tutorial/ok.png", "Tutorial/check.png"})
            EXPECT_TRUE(iResourceManager::getSingleton().resourceExists(name, "GameData")) << name;
    }
    // A tip that points at a figure of the parameter panel comes on a level that shows that figure,
    // the tip that brings a figure in on the very level it first shows; a tip that points at a
    // building's button comes once that building is open.
    TEST_F(ShippedTutorial, EveryTipComesWhereWhatItPointsAtIsShown)
    {
        XmlResourcePtr config = iResourceManager::getSingleton().getXml("GameConfig.xml");
        const auto shownFrom = [&](const char* key) {
            Int level = -1;
            parseValue(level, config->getXml()->getAttribute(key));
            return level;
        };
        const struct
        {
            Int tip;
            const char* figure;
            Bool brings_it;
        } figures[] = {{6, "show_eco_param_lvl", true},     {16, "show_worker_param_lvl", true},
                       {17, "show_worker_param_lvl", false}, {19, "show_ppl_param_lvl", true},
                       {20, "show_power_param_lvl", true}};
        for (const auto& f : figures)
        {
            SCOPED_TRACE("tip " + std::to_string(f.tip) + ", " + f.figure);
            const Int tip_level = tutorial().tipData(f.tip).m_level;
            ASSERT_LE(1, shownFrom(f.figure));
            if (f.brings_it)
                EXPECT_EQ(tip_level, shownFrom(f.figure));
            else
                EXPECT_LE(shownFrom(f.figure), tip_level);
        }

        XmlResourcePtr units = iResourceManager::getSingleton().getXml("Units/Units.xml");
        const auto openFrom = [&](const String& type) {
            tXmlList list;
            units->getXml()->getChildren("Unit", list);
            for (iXml* unit : list)
            {
                iXml *upgrades = nullptr, *level = nullptr, *plan = nullptr;
                if (unit->getAttribute("Name") != type || !unit->getChild("Upgrades", upgrades) ||
                    !upgrades->getChild("Level", level))
                    continue;
                Int open = 0;
                if (level->getChild("Plan", plan))
                    parseValue(open, plan->getAttribute("Level"));
                return open;
            }
            return 1000;
        };
        const struct
        {
            Int tip;
            const char* building;
        } buildings[] = {{2, "SmallHouse"}, {3, "SmallHouse"}, {4, "SmallHouse"}, {8, "Garden"},
                         {9, "Garden"},     {24, "WindGenerator2x2"}, {25, "WindGenerator2x2"}};
        for (const auto& b : buildings)
            EXPECT_LE(openFrom(b.building), tutorial().tipData(b.tip).m_level) << "tip " << b.tip << ", " << b.building;
    }
}
