// The view tree: what XML leaves visible and enabled, how show, hide and enable travel down the
// tree into the per-frame processing, the rules of processing while views change during a pass,
// fades, and the deferred deletion of discarded views.
#include "ui/utils/uiLogicUI.h"
#include "ui/utils/uiScavenger.h"
#include "ui/utils/uiUI.h"
#include "ui/views/uiView.h"
#include "vrxTime.h"
#include "vrxXml.h"

#include <OgreDataStream.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vrx
{
    namespace
    {
        // Tests of the view tree that read its state from cUI's process set, absolute set and fade
        // list rather than from the views alone. Views are built from XML parsed out of memory, or
        // by hand as cProbe, which counts its processing, absolute processing and shows and can
        // run a callback inside its own processing or destructor. Each frame advances cTime and
        // then cLogicUI by the same step. Deletion is checked through flags that a probe's
        // destructor sets, and through cScavenger's garbage count.
        std::unique_ptr<cXml> parse(const String& text)
        {
            std::unique_ptr<cXml> xml(new cXml());
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream("screen.xml", const_cast<char*>(text.data()), text.size()));
            // EXPECT rather than ASSERT, since gtest's ASSERT cannot return a value; a failed
            // parse is reported with its text and the empty document still goes back to the case.
            EXPECT_TRUE(xml->load(stream, TIXML_ENCODING_UTF8)) << text;
            return xml;
        }

        // A view that counts its frames and can act from inside its own processing.
        class cProbe : public cView
        {
        public:
            // The deleted flag is optional; when given, it must outlive the probe, because the
            // destructor writes through it.
            explicit cProbe(cView* parent = nullptr, Bool* deleted = nullptr) : cView(parent), m_deleted(deleted) {}
            ~cProbe() override
            {
                if (m_deleted)
                    *m_deleted = true;
                // Runs inside the destructor, so a test can discard another view while
                // cScavenger::freeAll is deleting this one.
                if (onDelete)
                    onDelete();
            }
            void process() override
            {
                ++processed;
                // Lets a test change views in the middle of a process pass, after this probe's own
                // turn has begun.
                if (onProcess)
                    onProcess();
            }
            void absoluteProcess() override { ++absoluteProcessed; }
            void showed() override
            {
                ++shows;
                // The base call keeps the view's own show handling; shows only counts how often it
                // was told.
                cView::showed();
            }

            int processed = 0;
            int absoluteProcessed = 0;
            int shows = 0;
            std::function<void()> onProcess;
            std::function<void()> onDelete;

        private:
            Bool* m_deleted;
        };

        // Membership in the process set is what the next frame's pass will process.
        Bool isProcessed(cView* view) { return cUI::getProcessSet().count(view) != 0; }

        class ViewTreeTest : public ::testing::Test
        {
        protected:
            // Time first, then logic.
            void frame(Float dt = 0.1f)
            {
                m_time.update(dt);
                m_logic.update(dt);
            }

            cTime m_time;
            cLogicUI m_logic;
        };
    }

    TEST_F(ViewTreeTest, XmlFlagsDecideVisibilityAndProcessing)
    {
        struct sCase
        {
            const char* xml;
            Bool visible, processed, absolute;
        };
        // Each case starts from a shown, enabled probe, so the expected values show what the XML
        // alone leaves: a missing Visible clears visibility, and Enable without Visible is not
        // processed.
        const sCase cases[] = {
            {"<View/>", false, false, false},
            {"<View Visible='true'/>", true, false, false},
            {"<View Visible='true' Enable='true'/>", true, true, false},
            {"<View Enable='true'/>", false, false, false},
            {"<View AbsoluteEnable='true'/>", false, false, true},
            {"<View Visible='yes' Enable='1' TranparencySpeed='oops'/>", true, true, false},
        };
        for (const sCase& c : cases)
        {
            cProbe view;
            view.show();
            view.enable();
            view.loadXML(parse(c.xml).get());
            EXPECT_EQ(c.visible, view.isVisible()) << c.xml;
            EXPECT_EQ(c.processed, isProcessed(&view)) << c.xml;
            EXPECT_EQ(c.absolute, cUI::getAbsoluteSet().count(&view) != 0) << c.xml;
            // Every case, the malformed 'oops' included, must leave the default fade speed of 3.3.
            EXPECT_FLOAT_EQ(3.3f, view.getFadeSpeed()) << "a malformed speed keeps the value: " << c.xml;
        }
    }

    TEST_F(ViewTreeTest, ShowHideAndEnableTravelDownTheTree)
    {
        cProbe root;
        cProbe* child = new cProbe(&root);
        cProbe* grandChild = new cProbe(child);
        cProbe* hiddenChild = new cProbe(&root);
        child->enable();
        grandChild->enable();
        hiddenChild->enable();

        child->show();
        grandChild->show();
        EXPECT_EQ(0, child->shows) << "a child of a hidden parent is told nothing";
        EXPECT_FALSE(isProcessed(child));

        root.enable();
        EXPECT_FALSE(isProcessed(&root)) << "enable on a hidden view only sets its own flag";
        root.show();
        EXPECT_TRUE(isProcessed(&root));
        EXPECT_TRUE(isProcessed(child));
        EXPECT_TRUE(isProcessed(grandChild));
        EXPECT_FALSE(isProcessed(hiddenChild)) << "its own visible flag is clear";

        root.hide();
        for (cView* view : std::initializer_list<cView*>{&root, child, grandChild, hiddenChild})
            EXPECT_FALSE(isProcessed(view));
        EXPECT_FALSE(grandChild->isVisible());

        root.show();
        EXPECT_TRUE(isProcessed(child));
        EXPECT_TRUE(isProcessed(grandChild));
        EXPECT_FALSE(isProcessed(hiddenChild));

        child->disable();
        EXPECT_FALSE(isProcessed(child));
        EXPECT_FALSE(isProcessed(grandChild)) << "disabling a parent disables its subtree";
        child->enable();
        EXPECT_TRUE(isProcessed(grandChild));
    }

    TEST_F(ViewTreeTest, AbsoluteProcessingIgnoresVisibility)
    {
        cProbe root;
        cProbe* child = new cProbe(&root);
        // Absolute processing runs on a hidden root and child: neither is shown, yet the child
        // counts one absolute pass and no ordinary one.
        child->absoluteEnable();
        root.absoluteEnable();
        frame();
        EXPECT_EQ(1, child->absoluteProcessed);
        EXPECT_EQ(0, child->processed);
        // Disabling the root stops the child's absolute processing too: its count stays at 1 after
        // the next frame.
        root.absoluteDisable();
        frame();
        EXPECT_EQ(1, child->absoluteProcessed);
    }

    TEST_F(ViewTreeTest, ChangesDuringTheProcessPassFollowItsRules)
    {
        // Two shown, enabled views, first and second in processing order (by address).
        cProbe a, b;
        // Picking by address keeps the test valid however the stack lays out a and b.
        cProbe& first = &a < &b ? a : b;
        cProbe& second = &a < &b ? b : a;
        cProbe late;
        for (cProbe* view : {&first, &second})
        {
            view->show();
            view->enable();
        }
        late.show();

        // Second is disabled before its turn comes, and late is enabled during the pass.
        first.onProcess = [&] {
            second.disable();
            late.enable();
        };
        frame();
        EXPECT_EQ(1, first.processed);
        EXPECT_EQ(0, second.processed) << "disabled earlier in the same pass";
        EXPECT_EQ(0, late.processed) << "enabled during the pass: first processed next frame";
        first.onProcess = nullptr;
        frame();
        EXPECT_EQ(1, late.processed);

        // First's count reaches 3: one from each of the two earlier frames and one here, though it
        // disables itself.
        first.onProcess = [&] {
            first.disable();
            second.enable();
            second.disable();
        };
        frame();
        EXPECT_EQ(3, first.processed) << "a view that disables itself is processed in that frame";
        EXPECT_FALSE(isProcessed(&first));
        EXPECT_FALSE(isProcessed(&second)) << "enabled and disabled in one pass: the last call decides";

        // Removal and re-adding of the view now being processed, within its own turn.
        late.onProcess = [&] {
            late.disable();
            late.enable();
        };
        frame();
        EXPECT_TRUE(isProcessed(&late)) << "disabled and enabled again in one pass stays in";
    }

    TEST_F(ViewTreeTest, RootFadeOutPausesProcessingUntilItEnds)
    {
        cProbe root, worker;
        root.show();
        worker.show();
        worker.enable();
        root.hideTransparently();
        EXPECT_TRUE(root.isVisible()) << "visible until the fade ends";

        // 3.3 per second from 1.0: four frames of 0.1 s take it to 0.
        for (int i = 0; i < 3; ++i)
        {
            frame(0.1f);
            EXPECT_TRUE(root.isVisible()) << "frame " << i;
            // Each 0.1 s frame takes 0.33: 0.67, 0.34, 0.01; the fourth would go below zero and
            // ends at 0.
            EXPECT_NEAR(1.0f - 0.33f * static_cast<float>(i + 1), root.getTransparency(), 1e-4f);
        }
        EXPECT_EQ(0, worker.processed) << "no view is processed while a root fades";
        frame(0.1f);
        EXPECT_FALSE(root.isVisible());
        EXPECT_EQ(0.0f, root.getTransparency());
        // A finished fade leaves the fade list.
        EXPECT_TRUE(cUI::getTransparenty().empty());
        frame();
        EXPECT_EQ(1, worker.processed) << "processing resumes in the frame after the fade";
    }

    TEST_F(ViewTreeTest, FadeOnAViewInsideATreeEndsAtOnceAndNeverHoldsBackProcessing)
    {
        cProbe root, worker;
        cProbe* child = new cProbe(&root);
        root.show();
        child->show();
        worker.show();
        worker.enable();

        // A child's fade ends after one frame, whatever its speed.
        child->hideTransparently();
        frame();
        EXPECT_FALSE(child->isVisible());
        EXPECT_TRUE(cUI::getTransparenty().empty());
        frame();
        EXPECT_EQ(1, worker.processed);

        Bool deleted = false;
        // The flag lets the test see the deletion without touching freed memory.
        cProbe* doomed = new cProbe(&root, &deleted);
        doomed->show();
        doomed->discardTransparently();
        frame();
        EXPECT_TRUE(deleted);
        // Only the first child remains; the discarded one has left root's children.
        EXPECT_EQ(1u, root.getChildren().size());
        frame();
        // Two, not three: as with the first fade, the frame in which a fade ends processes no
        // views, and only the one after it does.
        EXPECT_EQ(2, worker.processed);
    }

    TEST_F(ViewTreeTest, DiscardTransparentlyDisablesAtOnceAndDeletesInTheFrameTheFadeEnds)
    {
        Bool deleted = false;
        cProbe* root = new cProbe(nullptr, &deleted);
        root->show();
        root->enable();
        root->absoluteEnable();
        root->discardTransparently();
        // The discard leaves both the process and the absolute set at once, before any frame.
        EXPECT_FALSE(isProcessed(root));
        EXPECT_EQ(0u, cUI::getAbsoluteSet().count(root));
        // At 3.3 per second, 0.2 s takes the root to 0.34 and keeps it; the next 0.2 s ends the
        // fade and deletes it in that frame.
        frame(0.2f);
        EXPECT_FALSE(deleted);
        frame(0.2f);
        EXPECT_TRUE(deleted);
        // The view is deleted directly, leaving nothing in the scavenger's garbage.
        EXPECT_EQ(0u, cScavenger::getGarbageCount());
    }

    TEST_F(ViewTreeTest, ScavengerDeletesAfterTheFrameAndEachViewOnce)
    {
        Bool parentDeleted = false, childDeleted = false, lateDeleted = false;
        cProbe* parent = new cProbe(nullptr, &parentDeleted);
        cProbe* child = new cProbe(parent, &childDeleted);
        cProbe* late = new cProbe(nullptr, &lateDeleted);
        parent->show();
        child->show();
        // The pointer is captured by value, since the lambda runs after the test's locals may be
        // out of reach inside freeAll.
        parent->onDelete = [late] { cScavenger::discard(late); };

        // The child goes in before its parent, which owns it, yet each is deleted once.
        cScavenger::discard(child);
        cScavenger::discard(parent);
        EXPECT_FALSE(child->isVisible()) << "hidden at once";
        EXPECT_FALSE(parentDeleted);
        EXPECT_TRUE(cScavenger::isInGarbage(child));

        cScavenger::freeAll();
        EXPECT_TRUE(parentDeleted);
        EXPECT_TRUE(childDeleted);
        EXPECT_TRUE(lateDeleted) << "discarded by a destructor, deleted in the same call";
        EXPECT_EQ(0u, cScavenger::getGarbageCount());

        // A discarded view deleted by other means leaves the garbage cleanly.
        cProbe* owner = new cProbe();
        cProbe* inside = new cProbe(owner);
        // Deleting the owner deletes the discarded child, which must take itself out of the
        // garbage, as the zero count shows; the freeAll afterwards then has nothing left to
        // delete.
        cScavenger::discard(inside);
        delete owner;
        EXPECT_EQ(0u, cScavenger::getGarbageCount());
        cScavenger::freeAll();
    }

    TEST_F(ViewTreeTest, SetParentAndCopiesFollowTheirNewPlace)
    {
        cProbe hiddenParent;
        cProbe* view = new cProbe(&hiddenParent);
        view->enable();
        view->show();
        EXPECT_FALSE(view->isVisible());
        // Detaching drops the view from its old parent's children.
        view->setParent(nullptr);
        EXPECT_TRUE(view->isVisible()) << "a root is visible by its own flag";
        EXPECT_FALSE(isProcessed(view)) << "detaching keeps the inherited enabled flag";
        EXPECT_EQ(0u, hiddenParent.getChildren().size());

        cProbe shown;
        shown.show();
        shown.enable();
        view->setParent(&shown);
        // Under a shown, enabled parent the view is processed with no call of its own.
        EXPECT_TRUE(isProcessed(view));
        shown.hide();
        EXPECT_FALSE(isProcessed(view));
        delete view;

        cProbe prototype;
        prototype.show();
        prototype.enable();
        prototype.m_tag = 7;
        // The copy takes the prototype's tag and processing state but not a parent.
        cView copy(prototype);
        EXPECT_EQ(7, copy.m_tag);
        EXPECT_TRUE(isProcessed(&copy)) << "a copy of an enabled, visible prototype is processed";
        EXPECT_EQ(nullptr, copy.getParent());
    }
}
