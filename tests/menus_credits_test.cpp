// The credits: one line per child of "Texts" (none without them), the version line showing the
// game's own version whatever its layout says, and in the running game's window the Return button
// and Escape closing the screen alike, once, while every other key passes it by.
#include "AppDelegate.h"
#include "DialogFixture.h"
#include "UI/Credits.h"
#include "XmlText.h"
#include "ui/input/uiInputManager.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/views/uiTextAnimButton.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace vrx
{
    namespace
    {
        // Each close callback appends the screen it closed, in order, so a test can check both
        // which screen closed and that it closed exactly once; the window fixture clears it in
        // SetUp and the test clears it again on each pass.
        std::vector<cCredits*> g_closed;
        void onClosed(cCredits* credits) { g_closed.push_back(credits); }

        // The texts of the lines the screen made from its layout.
        std::multiset<std::string> lineTexts(const cCredits& credits)
        {
            // A multiset keeps duplicates, so two "Town" lines must both appear, and the order the
            // screen made them in doesn't matter.
            std::multiset<std::string> texts;
            for (cView* view : credits.getMade())
                if (const cTextLine* line = dynamic_cast<const cTextLine*>(view))
                    texts.insert(line->getText().asUTF8());
            return texts;
        }

        // Builds credits screens from parsed XML with no window; only a time, a UI logic and an
        // input manager exist while the layout is loaded.
        class CreditsLayout : public ::testing::Test
        {
        protected:
            void TearDown() override { cScavenger::freeAll(); }

            cTime m_time;
            cLogicUI m_logic;
            cInputManagerUI m_input;
            std::vector<std::unique_ptr<cXml>> m_documents;
        };

        class CreditsWindow : public test::DialogFixture
        {
        protected:
            void SetUp() override
            {
                // Cleared before the base SetUp so no record from an earlier test is counted here.
                g_closed.clear();
                DialogFixture::SetUp();
            }

            void TearDown() override
            {
                cScavenger::freeAll();
                // Deletes any credits screen still alive, since a second one can't be constructed
                // while one exists and the next test would fail on opening it.
                delete cCredits::getSingletonPtr();
                DialogFixture::TearDown();
            }

            cCredits* openCredits()
            {
                cCredits* credits = open(new cCredits());
                // Closing by either route is seen only through this callback.
                credits->setCloseCallback(&onClosed);
                return credits;
            }
        };
    }

    TEST_F(CreditsLayout, OneLinePerChildOfTextsAndTheVersionFromTheGame)
    {
        // Every child of "Texts" gives a line whatever its tag, so A, Line and Z each count; an
        // empty "Texts" or none at all gives no lines.
        const struct
        {
            const char* texts;
            std::multiset<std::string> lines;
        } cases[] = {
            {"<Texts><A String='Town'/><Line String='Bloom'/><Z String='Town'/></Texts>", {"Town", "Bloom", "Town"}},
            {"<Texts/>", {}},
            {"", {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.texts);
            cCredits credits;
            // The layout's version says "9.9 beta", so the check below proves the shown text comes
            // from the game and not from here.
            credits.loadXML(test::parseElement(
                m_documents, std::string("<Credits><Version String='9.9 beta' Localized='false'/>") + c.texts + "</Credits>"));
            EXPECT_EQ(c.lines, lineTexts(credits));
            // The made views are only the lines, so their count equals the number of expected
            // lines, and each one has the screen as its parent.
            EXPECT_EQ(c.lines.size(), credits.getMade().size());
            for (cView* line : credits.getMade())
                EXPECT_EQ(&credits, line->getParent());
            EXPECT_EQ(cAppDelegate::getVersionText(), credits.versionText()->getText()) << "not the layout's text";
        }
        // The game's version is three dot-separated numbers, such as "1.4.2".
        EXPECT_TRUE(std::regex_match(cAppDelegate::getVersionText().asUTF8(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")))
            << cAppDelegate::getVersionText().asUTF8();
        cCredits credits;
        // The screen made just above is still alive, so constructing another throws.
        EXPECT_THROW(cCredits(), Ogre::Exception) << "one credits screen at a time";
    }

    TEST_F(CreditsWindow, TheReturnButtonAndEscapeCloseItOnceAndOtherKeysPass)
    {
        // Each pass opens a new screen and closes it one way: first by the Return button, then by
        // Escape.
        for (const bool byButton : {true, false})
        {
            SCOPED_TRACE(byButton ? "Return button" : "Escape");
            g_closed.clear();
            cCredits* credits = openCredits();
            EXPECT_FALSE(lineTexts(*credits).empty()) << "our credit lines";
            EXPECT_EQ(cAppDelegate::getVersionText(), credits->versionText()->getText());
            for (const char* other : {"Return", "space", "a"})
            {
                key(other);
                EXPECT_TRUE(credits->isVisible()) << other;
            }
            EXPECT_TRUE(g_closed.empty());
            if (byButton)
                click(credits->returnButton()->getPosition(), [] { return !g_closed.empty(); });
            else
                key("Escape");
            ASSERT_EQ(std::vector<cCredits*>{credits}, g_closed);
            EXPECT_FALSE(credits->isEnabled()) << "the button stops taking clicks at once";
            // A second Escape after closing must not report another close.
            key("Escape");
            EXPECT_EQ(1u, g_closed.size()) << "closed once";
            // Waits for the closed screen to be deleted, so the next pass can construct a new one.
            framesUntil([] { return cCredits::getSingletonPtr() == nullptr; });
        }
    }
}
