// The action base, the game controller and the action sequence on a bare level: ids from 1 that are
// never reused, the per-frame snapshot, pause, stop, the progress display's fade-in and cancel
// button, the factory, the common record and the controller's block, which is read and checked
// whole before anything of it is applied.
#include "ActionsFixture.h"
#include "Controllers/BaseActionsItem.h"
#include "SaveRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vrx::test
{
    namespace
    {
        // A timed action for the tests: it finishes after a number of updates and can run a hook on
        // each update. It stands for a unit action of the kind given (the controller tests do not
        // care which).
        class CountdownAction : public ActionItem
        {
        public:
            // Defaults to the build kind; the controller tests do not depend on the kind.
            explicit CountdownAction(Int updates, ActionTypes type = BuildActionItemType)
                : ActionItem(type), m_left(updates)
            {
            }

            // The base update runs first, then the count, then the hook, so a hook sees an action
            // that has already been updated this frame.
            void Update() override
            {
                ActionItem::Update();
                ++m_updates;
                if (m_on_update)
                    m_on_update();
                // A count of 0 never reaches the finish, so countdown(0) runs until something
                // outside ends it; countdown(2) finishes on its second update.
                if (m_left > 0 && --m_left == 0)
                    finish();
            }

            Int m_left;
            Int m_updates = 0;
            std::function<void()> m_on_update;
        };

        std::shared_ptr<CountdownAction> countdown(Int updates, ActionTypes type = BuildActionItemType)
        {
            return std::make_shared<CountdownAction>(updates, type);
        }

        // The common record of a kind with the flags and speed given.
        std::string common(Int kind, Bool started, Bool paused, Float speed)
        {
            // Record layout: kind, started flag, paused flag, speed, written in this order.
            Ogre::MemoryDataStream stream(64);
            writeValue<Int>(stream, kind);
            writeValue<Bool>(stream, started);
            writeValue<Bool>(stream, paused);
            writeValue<Float>(stream, speed);
            // tell() limits the result to the bytes written, not the stream's 64-byte buffer.
            return std::string(static_cast<const char*>(static_cast<const void*>(stream.getPtr())), stream.tell());
        }

        std::string int32(Int value)
        {
            Ogre::MemoryDataStream stream(4);
            writeValue<Int>(stream, value);
            // An Int is written as 4 bytes, so exactly 4 are copied.
            return std::string(static_cast<const char*>(static_cast<const void*>(stream.getPtr())), 4);
        }

        class ActionsControllerTest : public ActionsFixture
        {
        };
    }

    TEST_F(ActionsControllerTest, IdsStartAtOneAndAreNeverReusedNotEvenAfterStop)
    {
        auto first = countdown(0);
        // Before registration the id is -1 and no owner is set.
        EXPECT_EQ(-1, first->getId());
        EXPECT_EQ(nullptr, first->owner());
        EXPECT_FALSE(first->isStarted());
        EXPECT_FALSE(first->isPaused());
        EXPECT_FALSE(first->isCancelled());

        // runAction registers the action, starts it and hands it the next id.
        EXPECT_TRUE(controller().runAction(first, false));
        EXPECT_EQ(1, first->getId());
        EXPECT_EQ(&controller(), first->owner());
        auto second = countdown(0);
        controller().runAction(second, false);
        EXPECT_EQ(2, second->getId());

        // Stop empties the registry and unstarts its actions without marking them cancelled, yet
        // the counter goes on: the next action still gets 3.
        controller().Stop();
        EXPECT_TRUE(controller().startedActions().empty());
        EXPECT_FALSE(first->isStarted());
        EXPECT_FALSE(first->isCancelled());
        auto third = countdown(0);
        controller().runAction(third, false);
        EXPECT_EQ(3, third->getId());
    }

    TEST_F(ActionsControllerTest, APlayersCommandRunsAReadyLevel)
    {
        controller().runAction(countdown(0), false);
        EXPECT_EQ(READY, m_game->m_game_state);
        // Only the second argument set to true, marking a player's command, moves a READY level to
        // PLAYING.
        controller().runAction(countdown(0), true);
        EXPECT_EQ(PLAYING, m_game->m_game_state);
    }

    TEST_F(ActionsControllerTest, TheSnapshotDefersNewActionsAndSkipsEndedOnes)
    {
        // An action registered during the pass waits a frame.
        auto spawner = countdown(0);
        auto spawned = countdown(0);
        spawner->m_on_update = [&] {
            if (!spawned->isStarted())
                controller().runAction(spawned, false);
        };
        controller().runAction(spawner, false);
        // The spawner's hook registers spawned during the pass; the snapshot taken before the pass
        // leaves spawned without an update until the next frame.
        play(0.1f);
        EXPECT_EQ(1, spawner->m_updates);
        EXPECT_EQ(0, spawned->m_updates);
        play(0.1f);
        EXPECT_EQ(1, spawned->m_updates);

        // An action that a earlier one cancels in the same pass is not updated; it stays alive
        // until the pass ends.
        auto killer = countdown(0);
        auto victim = countdown(0);
        std::weak_ptr<CountdownAction> weak_victim = victim;
        // ...and a cancelled action that nothing else holds is freed once the pass is over.
        auto lonely = countdown(0);
        std::weak_ptr<CountdownAction> weak_lonely = lonely;
        controller().runAction(lonely, false);
        lonely.reset();
        // Outside a pass, cancelling drops the registry's hold at once; with the local pointer
        // reset nothing else holds the action.
        weak_lonely.lock()->cancel();
        EXPECT_TRUE(weak_lonely.expired());
        killer->m_on_update = [&] {
            if (auto v = weak_victim.lock())
                if (v->isStarted())
                    v->cancel();
        };
        controller().runAction(killer, false);
        controller().runAction(victim, false);
        // Killer has the lower id, so it updates first and cancels victim before victim's turn;
        // spawner, spawned and killer stay registered, giving 3.
        play(0.1f);
        EXPECT_EQ(0, victim->m_updates);
        EXPECT_TRUE(victim->isCancelled());
        EXPECT_EQ(3u, controller().startedActions().size());
    }

    TEST_F(ActionsControllerTest, FinishAndCancelLeaveTheRegistryDestroyDoesNot)
    {
        // One case per way of ending an action: finish and cancel take it out of the registry,
        // destroy leaves its entry there, and only cancel sets the cancelled flag.
        const struct
        {
            const char* name;
            std::function<void(ActionItem&)> end;
            Bool registered;
            Bool cancelled;
        } cases[] = {
            {"finish", [](ActionItem& a) { a.finish(); }, false, false},
            {"cancel", [](ActionItem& a) { a.cancel(); }, false, true},
            {"destroy", [](ActionItem& a) { a.destroy(); }, true, false},
        };
        for (const auto& c : cases)
        {
            auto action = countdown(0);
            controller().runAction(action, false);
            const Int id = action->getId();
            c.end(*action);
            EXPECT_FALSE(action->isStarted()) << c.name;
            EXPECT_EQ(c.cancelled, action->isCancelled()) << c.name;
            EXPECT_EQ(c.registered, controller().startedActions().count(id) == 1) << c.name;
        }
    }

    TEST_F(ActionsControllerTest, PauseReachesEveryActionAndHoldsTheDisplaysFade)
    {
        cUnitPtr hut = place("Hut");
        auto a = countdown(0);
        auto b = countdown(0);
        a->progressOn(hut, 0);
        controller().runAction(a, false);
        controller().runAction(b, false);
        // The fade-in speed comes from the config's show time; alpha grows by speed times frame
        // time, 0.1 × 2 = 0.2.
        EXPECT_FLOAT_EQ(2.0f, a->progressSpeed());
        play(0.1f);
        EXPECT_NEAR(0.2f, a->progress()->getAlpha(), 1e-5);

        controller().setPause(true);
        EXPECT_TRUE(a->isPaused());
        EXPECT_TRUE(b->isPaused());
        // A paused frame adds nothing to the fade.
        play(0.1f);
        EXPECT_NEAR(0.2f, a->progress()->getAlpha(), 1e-5);
        controller().setPause(false);
        EXPECT_FALSE(b->isPaused());
        // 0.2 + 0.2 × 2 = 0.6; the next 0.3 s would reach 1.2, which is held at 1.
        play(0.2f);
        EXPECT_NEAR(0.6f, a->progress()->getAlpha(), 1e-5);
        play(0.3f);
        EXPECT_FLOAT_EQ(1.0f, a->progress()->getAlpha());
        play(0.1f);
        EXPECT_FLOAT_EQ(1.0f, a->progress()->getAlpha());

        // Hidden, the display starts its fade again from nothing.
        a->showProgress(false);
        EXPECT_FLOAT_EQ(0.0f, a->progress()->getAlpha());
        EXPECT_FALSE(a->progress()->isOwnVisible());
        // After the reset, 0.25 × 2 = 0.5.
        a->showProgress(true);
        play(0.25f);
        EXPECT_NEAR(0.5f, a->progress()->getAlpha(), 1e-5);
    }

    TEST_F(ActionsControllerTest, TheDisplayStandsAtTheUnitAndItsCancelButtonCancelsThatActionOnly)
    {
        // The hut is placed away from the origin so that the display's position check below can
        // tell the unit's position from zero.
        cUnitPtr hut = place("Hut", true, Vector2(3, 2));
        auto a = countdown(0);
        auto b = countdown(0);
        for (const auto& action : {a, b})
        {
            action->progressOn(hut, 11);
            action->showCancelBtn();
            controller().runAction(action, false);
        }
        ASSERT_TRUE(a->progress());
        EXPECT_EQ(m_game->levelUI(), a->progress()->getParent());
        // The display sits on the level UI at the unit's position plus its progress offset.
        EXPECT_EQ(hut->getPosition() + hut->getProgressOffset(), a->progress()->getPosition());
        EXPECT_TRUE(a->progress()->isRoundProgress());
        EXPECT_TRUE(a->progress()->icon()->isOwnVisible());
        EXPECT_TRUE(a->progress()->cancelButton()->isOwnVisible());

        // Clicking a's cancel button cancels a, removes its display and leaves b registered.
        clickCancel(a);
        EXPECT_TRUE(a->isCancelled());
        EXPECT_EQ(nullptr, a->progress());
        EXPECT_FALSE(b->isCancelled());
        EXPECT_EQ(1u, controller().startedActions().size());
        EXPECT_EQ(1u, controller().startedActions().count(b->getId()));
    }

    TEST_F(ActionsControllerTest, WithoutAFadeInTimeTheDisplayShowsAtOnce)
    {
        // A fade-in time of 0 gives speed 0, which shows the display at full alpha on the first
        // frame.
        m_config->m_feature_show_time = 0.0f;
        cUnitPtr hut = place("Hut");
        auto a = countdown(0);
        a->progressOn(hut, -1);
        controller().runAction(a, false);
        EXPECT_FLOAT_EQ(0.0f, a->progressSpeed());
        play(0.01f);
        EXPECT_FLOAT_EQ(1.0f, a->progress()->getAlpha());
    }

    TEST_F(ActionsControllerTest, TheFactoryMakesEveryKindTheGameStoresAndNothingElse)
    {
        const struct
        {
            Int kind;
            Bool made;
        } cases[] = {{0, false}, {1, true}, {7, false}, {14, false}, {-5, false}};
        for (const auto& c : cases)
        {
            ActionItemPtr action = ActionItem::createByType(static_cast<ActionTypes>(c.kind));
            EXPECT_EQ(c.made, action != nullptr) << c.kind;
            if (action)
            {
                EXPECT_EQ(c.kind, action->type());
                // shared_from_this returning the same pointer shows the factory made the object
                // owned by a shared_ptr.
                EXPECT_EQ(action, action->shared_from_this());
            }
        }
    }

    TEST_F(ActionsControllerTest, TheCommonRecordIsKindFlagsAndSpeed)
    {
        auto action = countdown(0);
        // The show time is set before start so that the speed stored in the record comes from it.
        m_config->m_feature_show_time = 0.5f;
        // Started directly, without the controller, the action still writes its 10-byte common
        // record.
        action->start();
        const std::string bytes = bytesOf([&](Ogre::DataStream& s) { action->save(s, tUnitsIDs()); });
        EXPECT_EQ(std::string("\x03\x00\x00\x00\x01\x00\x00\x00\x00\x40", 10), bytes);
    }

    TEST_F(ActionsControllerTest, ASequenceRunsItsChildrenInTurnAndEndsWithThem)
    {
        // Started empty, it finishes at once.
        {
            auto sequence = std::make_shared<BaseActionsItem>();
            // An empty sequence finishes as it starts, so runAction reports false and nothing
            // stays registered.
            EXPECT_FALSE(controller().runAction(sequence, false));
            EXPECT_FALSE(sequence->isStarted());
        }
        // The second child starts in the frame the first finishes.
        {
            auto sequence = std::make_shared<BaseActionsItem>();
            auto one = countdown(2);
            auto two = countdown(1);
            sequence->addAction(one);
            sequence->addAction(two);
            ASSERT_TRUE(controller().runAction(sequence, false));
            EXPECT_EQ(one, sequence->currentAction());
            // Children are not registered with the controller; only the sequence has an id.
            EXPECT_EQ(-1, one->getId());
            play(0.1f);
            EXPECT_FALSE(two->isStarted());
            // countdown(2) finishes on the second frame; the sequence starts two in that same
            // frame but does not update it until the next.
            play(0.1f);
            EXPECT_TRUE(two->isStarted());
            EXPECT_EQ(0, two->m_updates);
            // Paused, the sequence holds its child even though the child's own flag is clear.
            controller().setPause(true);
            play(0.1f);
            EXPECT_EQ(0, two->m_updates);
            EXPECT_FALSE(two->isPaused());
            controller().setPause(false);
            // two finishes on its one update, and the sequence ends with it, neither cancelled nor
            // registered.
            play(0.1f);
            EXPECT_FALSE(sequence->isStarted());
            EXPECT_FALSE(sequence->isCancelled());
            EXPECT_TRUE(controller().startedActions().empty());
        }
        // A cancelled child cancels the sequence and destroys what is queued.
        {
            auto sequence = std::make_shared<BaseActionsItem>();
            auto one = countdown(0);
            auto two = countdown(0);
            sequence->addAction(one);
            sequence->addAction(two);
            controller().runAction(sequence, false);
            // The hook is set after runAction, so one cancels itself on its first update.
            one->m_on_update = [&] { one->cancel(); };
            play(0.1f);
            EXPECT_TRUE(sequence->isCancelled());
            EXPECT_TRUE(sequence->actions().empty());
            EXPECT_FALSE(two->isStarted());
            EXPECT_FALSE(two->isCancelled());
            EXPECT_TRUE(controller().startedActions().empty());
        }
    }

    TEST_F(ActionsControllerTest, NestedSequencesComeBackFromTheirRecordsInOrder)
    {
        // Traffic kinds store only the common record: they serve as plain children here.
        std::string inner = common(1, true, false, 2.0f) + int32(2) + common(12, true, true, 0.0f) +
                            common(13, false, false, 1.0f);
        // Layout: a top count of 1, then a sequence record, its child count 2, the nested
        // sequence, and a kind-10 record as the second child.
        std::string block = int32(1) + common(1, true, false, 2.0f) + int32(2) + inner + common(10, false, true, 4.0f);
        // Ogre's MemoryDataStream reads the string's bytes in place; the false flag keeps it from
        // freeing them.
        Ogre::MemoryDataStream stream("test.sav", &block[0], block.size(), false, true);
        ASSERT_TRUE(controller().load(stream, tUnitsPtrVector()));
        ASSERT_EQ(1u, controller().startedActions().size());
        // Ids start at 1, so the single loaded action is at key 1.
        auto outer = std::dynamic_pointer_cast<BaseActionsItem>(controller().startedActions().at(1));
        ASSERT_TRUE(outer);
        ASSERT_EQ(2u, outer->actions().size());
        EXPECT_EQ(outer->actions().front(), outer->currentAction());
        auto nested = std::dynamic_pointer_cast<BaseActionsItem>(outer->actions().front());
        ASSERT_TRUE(nested);
        ASSERT_EQ(2u, nested->actions().size());
        // Kinds 12, 13 and 10 come back as move, pedestrian move and vehicle spawn, each with the
        // paused flag and speed from its record.
        EXPECT_EQ(MoveActionItemType, nested->actions()[0]->type());
        EXPECT_TRUE(nested->actions()[0]->isPaused());
        EXPECT_EQ(MovePedActionType, nested->actions()[1]->type());
        EXPECT_EQ(SpawnVehicleActionType, outer->actions()[1]->type());
        EXPECT_FLOAT_EQ(4.0f, outer->actions()[1]->progressSpeed());

        // Written again, the block is the same bytes.
        EXPECT_EQ(block, bytesOf([&](Ogre::DataStream& s) { controller().save(s, tUnitsIDs()); }));

        // A record with no children is an empty sequence.
        std::string empty = int32(1) + common(1, false, false, 0.0f) + int32(0);
        // This second load runs on the same controller; the new sequence is then read as the last
        // entry by id.
        Ogre::MemoryDataStream empty_stream("test.sav", &empty[0], empty.size(), false, true);
        ASSERT_TRUE(controller().load(empty_stream, tUnitsPtrVector()));
        auto loaded = std::dynamic_pointer_cast<BaseActionsItem>(controller().startedActions().rbegin()->second);
        ASSERT_TRUE(loaded);
        // With no children, the sequence has no current action.
        EXPECT_FALSE(loaded->currentAction());
    }

    TEST_F(ActionsControllerTest, TrafficRecordsAreReadAndDropped)
    {
        std::string block = int32(4) + common(10, true, false, 2.0f) + common(12, true, false, 0.0f) +
                            common(1, true, false, 2.0f) + int32(0) + common(13, true, true, 0.0f);
        // Four top-level records: kinds 10 and 12, an empty sequence and kind 13; only the
        // sequence is kept.
        Ogre::MemoryDataStream stream("test.sav", &block[0], block.size(), false, true);
        ASSERT_TRUE(controller().load(stream, tUnitsPtrVector()));
        ASSERT_EQ(1u, controller().startedActions().size());
        EXPECT_EQ(BaseActionsItemType, controller().startedActions().at(1)->type());
        // Dropped records are still read through, so the whole block is consumed.
        EXPECT_EQ(block.size(), stream.tell());
        // A loaded empty sequence that is started finishes on its first update.
        play(0.1f);
        // A loaded empty sequence is kept, unlike one passed to runAction, and it leaves on its
        // first update.
        EXPECT_TRUE(controller().startedActions().empty());
    }

    TEST_F(ActionsControllerTest, ABadBlockIsRefusedWholeAndLogged)
    {
        // The good block has two top-level records: a sequence with one kind-12 child, and a
        // kind-10 record that loading drops, leaving one action.
        const std::string good = int32(2) + common(1, true, false, 2.0f) + int32(1) + common(12, true, false, 0.0f) +
                                 common(10, false, false, 0.0f);
        // 10,000 sequences, each claiming one child, nested without end.
        std::string deep = int32(1);
        for (Int k = 0; k < 10000; ++k)
            deep += common(1, true, false, 0.0f) + int32(1);
        const Float nan = std::numeric_limits<Float>::quiet_NaN();
        // Each case breaks one rule: a kind that cannot be made, a negative or oversized count, a
        // NaN or negative speed, a flag byte other than 0 or 1, or nesting too deep.
        const struct
        {
            const char* name;
            std::string bytes;
        } cases[] = {
            {"unknown kind", int32(1) + common(99, true, false, 0.0f)},
            {"kind 7", int32(1) + common(7, true, false, 0.0f)},
            {"kind 0", int32(1) + common(0, true, false, 0.0f)},
            {"negative count", int32(-5)},
            {"huge count", int32(0x7fffffff) + common(10, true, false, 0.0f)},
            {"child count 2^31-1", int32(1) + common(1, true, false, 0.0f) + int32(0x7fffffff)},
            {"NaN speed", int32(1) + common(10, true, false, nan)},
            {"negative speed", int32(1) + common(10, true, false, -1.0f)},
            {"flag byte 2", int32(1) + int32(10) + std::string("\x02\x00\x00\x00\x00\x00", 6)},
            {"sequences 10,000 deep", deep},
        };
        for (const auto& c : cases)
        {
            // The log is cleared per case so that each case must log its own line naming the save.
            m_lines.clear();
            std::string bytes = c.bytes;
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            EXPECT_FALSE(controller().load(stream, tUnitsPtrVector())) << c.name;
            EXPECT_TRUE(controller().startedActions().empty()) << c.name;
            EXPECT_FALSE(linesWith("Save test.sav").empty()) << c.name;
        }
        // Cut at every offset, the good block is refused; whole, it loads.
        for (size_t cut = 0; cut < good.size(); ++cut)
        {
            std::string bytes = good.substr(0, cut);
            Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
            // check reads and validates the block without applying anything, so the registry stays
            // empty at every cut.
            EXPECT_FALSE(GameController::check(stream, tUnitsPtrVector())) << cut;
            EXPECT_TRUE(controller().startedActions().empty()) << cut;
        }
        std::string bytes = good;
        Ogre::MemoryDataStream stream("test.sav", &bytes[0], bytes.size(), false, true);
        EXPECT_TRUE(controller().load(stream, tUnitsPtrVector()));
        EXPECT_EQ(1u, controller().startedActions().size());
    }

    TEST_F(ActionsControllerTest, ALockNoLoadedActionClaimsIsCleared)
    {
        cUnitPtr hut = place("Hut");
        // A lock set by hand, with no loaded action claiming it.
        hut->m_lock = SellUnitActionType;
        std::string block = int32(0);
        Ogre::MemoryDataStream stream("test.sav", &block[0], block.size(), false, true);
        // Even an empty block, with a count of 0, sweeps the given units and clears the lock,
        // logging it once.
        ASSERT_TRUE(controller().load(stream, tUnitsPtrVector{hut}));
        EXPECT_FALSE(hut->isLocked());
        EXPECT_EQ(1u, linesWith("held by no action").size());
    }
}
