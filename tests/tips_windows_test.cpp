// The tip windows: placement beside a point with the flip, the unit tip's wait and fade, its side
// box that lays out the rows it borrows and gives them back, the tool tip's wait and its price
// lists, the cascade tip's second window, tags, and the rows surviving a window that goes.
#include "EffectsFixture.h"
#include "GameConfig.h"
#include "Tips/CascadeTip.h"
#include "Tips/ChildTip.h"
#include "Tips/Tip.h"
#include "Tips/TipRowItem.h"
#include "Tips/ToolTip.h"
#include "UI/IconTextExt.h"
#include "UI/PriceList.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiMultilineText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // The flip point: a tip whose point lies past 700 on x or past 450 on y is placed on the
        // other side of it. The cases below show that the flip needs a coordinate strictly greater
        // than this point.
        const char* kConfig = R"(<GameConfig><UI tips_flip_screen_pos="700 450"/></GameConfig>)";

        // Builds a hidden, enabled tip of 200 x 56 whose offset is 4 4. The extra attributes go on
        // the root, and the inner children go inside it.
        std::string tipXml(const std::string& attrs, const std::string& inner = "")
        {
            return "<Tip Visible='false' Enable='true' Size='200 56' Position='0 0' Offset='4 4' " + attrs + ">" +
                   inner + "</Tip>";
        }

        // Builds the same hidden panel for a tool tip, along with its two price lists. The
        // placement test expects the same centres as for the unit tip, so the Panel's size and
        // offset do the work of the Tip root's.
        std::string toolTipXml(const std::string& attrs, const std::string& inner = "")
        {
            return "<T " + attrs +
                   "><InRes Visible='true' Enable='true'/><OutRes Visible='true' Enable='true'/>"
                   "<Panel Visible='false' Enable='true' Size='200 56' Position='0 0' Offset='4 4'/>" +
                   inner + "</T>";
        }

        // Owns every view a test makes and a config loaded from kConfig, so tips read the flip
        // point above.
        class TipWindowsTest : public EffectsFixture
        {
        protected:
            void SetUp() override
            {
                // The base fixture is set up before the config is built on top of it.
                EffectsFixture::SetUp();
                m_config.reset(new cGameConfig(element(kConfig)));
            }

            void TearDown() override
            {
                // Views are released first, while the config and the base fixture they were made
                // under still exist.
                m_views.clear();
                m_config.reset();
                EffectsFixture::TearDown();
            }

            // Moves ownership into m_views, so every view is deleted in TearDown. The raw pointer
            // is returned for use in the test.
            template <class T>
            T* keep(T* view)
            {
                m_views.emplace_back(view);
                return view;
            }

            cTip* tip(const std::string& xml)
            {
                cTip* t = keep(new cTip(nullptr));
                t->loadXML(element(xml));
                return t;
            }

            cToolTip* toolTip(const std::string& xml)
            {
                cToolTip* t = keep(new cToolTip(nullptr));
                t->loadXML(element(xml));
                return t;
            }

            // A row starts hidden, so the side-box test can see that laying it out makes it
            // visible and giving it back hides it again.
            cTipRowItem* row()
            {
                cTipRowItem* r = keep(new cTipRowItem());
                r->hide();
                return r;
            }

            std::unique_ptr<cGameConfig> m_config;
            // Deleted in order of creation when cleared.
            std::vector<std::unique_ptr<cView>> m_views;
        };
    }

    TEST_F(TipWindowsTest, TipsGoBesideThePointAndFlipPastTheFlipPoint)
    {
        struct sCase
        {
            Vector2 point;
            Vector2 centre;
            Bool mirrored_x;
            Bool mirrored_y;
        };
        // Size 200 x 56, offset 4 4, flip point 700 450.
        const sCase cases[] = {
            {{700, 450}, {804, 482}, false, false},
            {{701, 450}, {597, 482}, true, false},
            {{100, 451}, {204, 419}, false, true},
            {{1020, 760}, {916, 728}, true, true},
            // Nothing keeps a tip on the screen.
            {{0, 0}, {104, 32}, false, false},
        };
        // Both tip kinds go through the same cases.
        cTip* unit_tip = tip(tipXml("", "<Texts><Name Tag='UnitName' Visible='true' Position='10 -8'/></Texts>"));
        cToolTip* tool_tip = toolTip(toolTipXml(""));
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.point.x) + " " + std::to_string(c.point.y));
            // Worked case: the point (700, 450) plus offset 4 4 plus half the size (100, 28) gives
            // (804, 482). At x = 701 the tip flips, giving 701 - 4 - 100 = 597. At y = 451 it
            // flips, giving 451 - 4 - 28 = 419.
            unit_tip->updatePos(c.point);
            EXPECT_EQ(c.centre, unit_tip->getPosition());
            EXPECT_EQ(c.mirrored_x, unit_tip->getInverceX());
            EXPECT_EQ(c.mirrored_y, unit_tip->getInverceY());
            // The texts travel with the tip and are never mirrored.
            EXPECT_EQ(c.centre + Vector2(10, -8), unit_tip->text("UnitName")->getPosition());
            EXPECT_FALSE(unit_tip->text("UnitName")->getInverceX());
            tool_tip->updatePos(c.point);
            EXPECT_EQ(c.centre, tool_tip->getPosition());
            EXPECT_EQ(c.mirrored_x, tool_tip->getInverceX());
            EXPECT_EQ(c.mirrored_y, tool_tip->getInverceY());
        }
    }

    TEST_F(TipWindowsTest, ATipWaitsThenFadesInAndAStillClockMovesNothing)
    {
        struct sCase
        {
            const char* attrs;
            std::vector<Float> frames;
            Float alpha;
        };
        // Worked cases: with no wait and a 0.5 s fade, one 0.125 s frame gives alpha 0.25. With a
        // 0.25 s wait, the first two frames use up the wait and the third fades to 0.25.
        const sCase cases[] = {
            {"ShowDelay='0' ShowTime='0.5'", {0.125f}, 0.25f},
            {"ShowDelay='0.25' ShowTime='0.5'", {0.125f, 0.125f}, 0.0f},
            {"ShowDelay='0.25' ShowTime='0.5'", {0.125f, 0.125f, 0.125f}, 0.25f},
            {"ShowDelay='0' ShowTime='0.5'", {0.25f, 0.25f, 0.25f}, 1.0f},
            // A fade of no length is whole at the first frame with time, and waits while the clock
            // stands still.
            {"ShowDelay='0' ShowTime='0'", {0.0f}, 0.0f},
            {"ShowDelay='0' ShowTime='0'", {0.0f, 0.0f, 0.125f}, 1.0f},
            {"ShowDelay='0.25' ShowTime='0.5'", {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.attrs);
            cTip* t = tip(tipXml(c.attrs));
            t->setShowing();
            for (Float dt : c.frames)
                frame(dt);
            EXPECT_FLOAT_EQ(c.alpha, t->getAlpha());
            // Only a NaN differs from itself, so this catches a zero-length fade that divides by
            // its length.
            EXPECT_FALSE(t->getAlpha() != t->getAlpha()) << "no fade gives a value that is not a number";
        }
    }

    TEST_F(TipWindowsTest, AVisibleTipKeepsItsFadeAndADisabledTipDoesNotFade)
    {
        cTip* t = tip(tipXml("ShowDelay='0' ShowTime='0.5'"));
        t->setShowing();
        frame(0.125f);
        // Showing a tip that is already fading in keeps its alpha at 0.25 instead of restarting
        // the fade.
        t->setShowing();
        EXPECT_FLOAT_EQ(0.25f, t->getAlpha());
        frame(0.125f);
        EXPECT_FLOAT_EQ(0.5f, t->getAlpha());
        // Hiding is immediate: there is no fade out, and alpha drops to 0 at once.
        t->setHiding();
        EXPECT_FALSE(t->isOwnVisible());
        EXPECT_FLOAT_EQ(0.0f, t->getAlpha());

        // With Enable='false' the tip stays at alpha 0, even after a frame longer than ShowDelay
        // plus half of ShowTime.
        cTip* off = tip("<Tip Visible='false' Enable='false' ShowTime='0.5'/>");
        off->setShowing();
        frame(0.25f);
        EXPECT_FLOAT_EQ(0.0f, off->getAlpha());
    }

    TEST_F(TipWindowsTest, TheSideBoxStacksItsRowsAndGivesThemBack)
    {
        cTip* t = tip(tipXml("ShowDelay='0' ShowTime='0'",
                             "<ChildTip Visible='false' Enable='true' Size='150 10' Position='0 40' "
                             "rowHeight='20' rowOffset='0 0'/>"));
        t->setPosition(Vector2(100, 100));
        cChildTip* box = t->m_child_tip;
        cTipRowItem* rows[] = {row(), row(), row()};
        for (cTipRowItem* r : rows)
            box->addRow(r);
        // Adding a row the box already holds does not add a second copy, so the count stays 3.
        box->addRow(rows[1]);
        ASSERT_EQ(3u, box->rows().size());
        t->setShowing();
        EXPECT_TRUE(box->isOwnVisible());
        // Three rows of 20 make 60, half of which is the outset of 30. The box centre therefore
        // sits at 100 + 40 + 30 = 170, and the rows stack from 140 in steps of 20.
        EXPECT_EQ(Vector2(0, 30), box->m_outset);
        EXPECT_EQ(Vector2(100, 170), box->getPosition());
        const Float ys[] = {140, 160, 180};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Vector2(100, ys[i]), rows[i]->getPosition());
            EXPECT_EQ(box, rows[i]->getParent());
            EXPECT_TRUE(rows[i]->isOwnVisible());
        }
        // A row another box took meanwhile stays with that box.
        cTip* other = tip(tipXml("", "<ChildTip Visible='false' Enable='true' rowHeight='20'/>"));
        // rows[2] is taken by the other box while t still lists it.
        other->m_child_tip->addRow(rows[2]);
        t->setHiding();
        // Hiding empties the box's list and detaches and hides every row it still parents.
        EXPECT_TRUE(box->rows().empty());
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(nullptr, rows[i]->getParent());
            EXPECT_FALSE(rows[i]->isOwnVisible());
        }
        EXPECT_EQ(other->m_child_tip, rows[2]->getParent());
        // A box without rows stays hidden while its tip shows.
        t->setShowing();
        EXPECT_TRUE(t->isOwnVisible());
        EXPECT_FALSE(box->isOwnVisible());
        // Hiding the other tip gives rows[2] back too, before TearDown deletes the views.
        other->setHiding();
    }

    TEST_F(TipWindowsTest, RowsAndTheirLooks)
    {
        // Fonts need the renderer: the looks are read from the row and its icon here.
        cTipRowItem* named = keep(new cTipRowItem());
        // TextureDisabled is only read and returned here; nothing is drawn.
        named->loadXML(element("<R TextureDisabled='grey'/>"));
        EXPECT_EQ("grey", named->getTextureDisabled());
        cTipRowItem* r = keep(new cTipRowItem());
        r->loadXML(element("<R><Icon AnimColumns='2' FramesCount='2'/></R>"));
        EXPECT_EQ(nullptr, r->getParent());
        // Each look picks the icon's frame: bad and ok use frame 0 and disabled uses frame 1. The
        // steps run in order on one row, so each step also checks that the look before it is
        // replaced.
        const struct
        {
            const char* step;
            cTipRowItem::eLook look;
            UInt frame;
        } steps[] = {{"bad", cTipRowItem::LOOK_BAD, 0}, {"disabled", cTipRowItem::LOOK_DISABLED, 1},
                     {"ok", cTipRowItem::LOOK_OK, 0}};
        for (const auto& s : steps)
        {
            SCOPED_TRACE(s.step);
            if (s.look == cTipRowItem::LOOK_DISABLED)
                r->setDisabled();
            else
                r->setPositive(s.look == cTipRowItem::LOOK_OK);
            EXPECT_EQ(s.look, r->getLook());
            EXPECT_EQ(s.frame, r->getIcon()->getAnimFrame());
        }
    }

    TEST_F(TipWindowsTest, TagsReachTheFirstTextAndUntaggedTextsAreLeftAlone)
    {
        const std::string texts = "<Texts><A Tag='x' Visible='true' String='one'/><B Tag='x' Visible='true'/>"
                                  "<C Visible='true'/></Texts>";
        cTip* t = tip(tipXml("", texts));
        // The first text carrying the tag gets the string.
        t->setText("x", "first");
        EXPECT_EQ("first", t->text("x")->getText().asUTF8());
        t->showAllTexts(false);
        Int hidden = 0, shown = 0;
        for (cView* child : t->getChildren())
            if (cMultilineText* m = dynamic_cast<cMultilineText*>(child))
                (m->isOwnVisible() ? shown : hidden) += 1;
        // The repeated tag is not indexed in a unit tip: it keeps its look like the untagged text.
        EXPECT_EQ(1, hidden);
        EXPECT_EQ(2, shown);
        // An unknown tag is passed to check it does not fail.
        t->setText("none", "ignored");

        cToolTip* tt = toolTip(toolTipXml("", texts));
        tt->setText("x", "first");
        // A tool tip indexes both texts that share the tag.
        ASSERT_EQ(2u, tt->texts().count("x"));
        EXPECT_EQ("first", tt->text("x")->getText().asUTF8());
        tt->showAllTexts(false);
        hidden = shown = 0;
        for (cView* child : tt->getChildren())
            if (cMultilineText* m = dynamic_cast<cMultilineText*>(child))
                (m->isOwnVisible() ? shown : hidden) += 1;
        // Here both tagged texts are hidden and only the untagged C stays shown.
        EXPECT_EQ(2, hidden);
        EXPECT_EQ(1, shown);
        tt->showText("x", true);
        EXPECT_TRUE(tt->text("x")->isOwnVisible());
    }

    TEST_F(TipWindowsTest, AToolTipWaitsTransparentThenShowsWholeWithItsPriceLists)
    {
        struct sCase
        {
            const char* attrs;
            std::vector<Float> frames;
            Float alpha;
        };
        // A tool tip does not fade. It stays at alpha 0 through its wait and becomes whole on the
        // first frame with time after the wait is used up. Two 0.125 s frames only use up 0.25, so
        // the third frame shows it. Frames of 0 s never end the wait, even when no wait is set.
        const sCase cases[] = {
            {"ShowDelayTime='0'", {0.0f, 0.0f}, 0.0f},
            {"ShowDelayTime='0'", {0.0f, 0.125f}, 1.0f},
            {"ShowDelayTime='0.25'", {0.125f, 0.125f}, 0.0f},
            {"ShowDelayTime='0.25'", {0.125f, 0.125f, 0.125f}, 1.0f},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.attrs);
            cToolTip* t = toolTip(toolTipXml(c.attrs));
            EXPECT_FALSE(t->isOwnVisible());
            // A root parent is set so the check after setHiding can show that hiding detaches the
            // tip.
            t->setParent(m_root.get());
            t->setShowing();
            // The price lists are hidden during the wait and appear together with the whole tip.
            EXPECT_FALSE(t->inRes()->isOwnVisible());
            for (Float dt : c.frames)
                frame(dt);
            EXPECT_FLOAT_EQ(c.alpha, t->getAlpha());
            EXPECT_EQ(c.alpha == 1.0f, t->inRes()->isOwnVisible());
            EXPECT_EQ(c.alpha == 1.0f, t->outRes()->isOwnVisible());
            // Showing a visible tool tip starts no new wait.
            t->setShowing();
            EXPECT_FLOAT_EQ(c.alpha, t->getAlpha());
            t->setHiding();
            EXPECT_EQ(nullptr, t->getParent());
            EXPECT_FALSE(t->isOwnVisible());
        }
    }

    // The price lists read their own keys and prototype, and the prototype fades with the tool tip.
    TEST_F(TipWindowsTest, AToolTipsPriceListsKeepTheirKeysAndFadeWithIt)
    {
        // InRes sets ShowWithPlus and leaves Compact unset, so it keeps the default, which the
        // checks below expect to be true.
        cToolTip* t = toolTip("<T><InRes ShowWithPlus='true'><ItemProto Visible='true' Position='3 4'/></InRes>"
                              "<OutRes Compact='false'/><Panel Enable='true' Size='200 56'/></T>");
        EXPECT_TRUE(t->inRes()->m_show_with_plus);
        EXPECT_TRUE(t->inRes()->m_compact);
        EXPECT_FALSE(t->outRes()->m_compact);
        EXPECT_EQ(Vector2(3, 4), t->inRes()->protoPos());
        // The prototype's position is kept for laying out items, but the prototype itself stays
        // hidden.
        EXPECT_FALSE(t->inRes()->itemProto()->isOwnVisible());
        // Alpha set on the tool tip reaches the prototypes of both lists.
        t->setAlpha(0.25f);
        EXPECT_FLOAT_EQ(0.25f, t->inRes()->itemProto()->getAlpha());
        EXPECT_FLOAT_EQ(0.25f, t->outRes()->itemProto()->getAlpha());
    }

    TEST_F(TipWindowsTest, ACascadeTipOpensItsSecondWindowAfterBothDelays)
    {
        struct sCase
        {
            const char* child_delay;
            Int frames;
            Bool child_shown;
        };
        // Frames of 0.125 s; the second window waits its own 0.125 s once shown.
        const sCase cases[] = {
            {"0", 8, false},
            {"-1", 8, false},
            {"0.25", 1, false},
            {"0.25", 2, true},
            {"0.25", 3, true},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.child_delay) + " after " + std::to_string(c.frames));
            cCascadeTip* t = keep(new cCascadeTip(nullptr));
            // The second window's panel is offset by 0 80, so it follows the main tip's position
            // at that distance.
            t->loadXML(element(toolTipXml(std::string("ShowDelayTime='0' ChildShowDelay='") + c.child_delay + "'",
                                          "<ChildTip ShowDelayTime='0.125'><Panel Visible='false' Enable='true' "
                                          "Offset='0 80'/></ChildTip>")));
            t->updatePos(Vector2(100, 100));
            EXPECT_EQ(t->getPosition() + Vector2(0, 80), t->child()->getPosition());
            t->setShowing();
            for (Int i = 0; i < c.frames; ++i)
                frame(0.125f);
            EXPECT_EQ(c.child_shown, t->child()->isOwnVisible());
            t->setHiding();
            // Hiding the cascade tip also hides its second window.
            EXPECT_FALSE(t->child()->isOwnVisible());
        }
        cCascadeTip* t = keep(new cCascadeTip(nullptr));
        t->loadXML(element(toolTipXml("ChildShowDelay='0.25'", "<ChildTip/>")));
        t->setShowing();
        frame(0.125f);
        // One 0.125 s frame has used half of the 0.25 s ChildShowDelay.
        EXPECT_FLOAT_EQ(0.125f, t->getChildDelayLeft());
        // Showing it again restarts the countdown of the second window.
        t->setShowing();
        EXPECT_FLOAT_EQ(0.25f, t->getChildDelayLeft());
    }

    TEST_F(TipWindowsTest, AWindowThatGoesLeavesTheRowsItBorrowed)
    {
        // The count of views registered with cUI's process set is taken before any are made, so
        // the check at the end can see that every one was removed.
        const size_t processed = cUI::getProcessSet().size();
        cTipRowItem* r = row();
        {
            // This tip is not kept, so it is deleted here while it is still showing and still
            // holds the row.
            cTip* t = new cTip(nullptr);
            t->loadXML(element(tipXml("", "<ChildTip Visible='false' Enable='true' rowHeight='20'/>")));
            t->m_child_tip->addRow(r);
            t->setShowing();
            delete t;
        }
        // Deleting the tip gave the row back: it has no parent and can still be used.
        EXPECT_EQ(nullptr, r->getParent());
        r->setText("still here");
        EXPECT_EQ("still here", r->getText().asUTF8());
        // Deleting the kept views must leave the process set as it found it.
        m_views.clear();
        EXPECT_EQ(processed, cUI::getProcessSet().size());
    }
}
