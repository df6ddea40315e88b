// Tweens, timed actions and action controllers against a controlled clock: when a tween starts,
// moves and ends, which frame starts, moves and finishes each action of a controller, and what
// pausing, hiding the parent, clearing and reversing do to the timeline.
#include "Tweener/Action.h"
#include "Tweener/ActionsController.h"
#include "Tweener/TweenPositionsParam.h"
#include "Tweener/TweenSizeParam.h"
#include "Tweener/Tweener.h"
#include "Tweener/TweenerListener.h"
#include "Tweener/TweenerParam.h"
#include "ui/utils/uiLogicUI.h"
#include "ui/views/uiPicture.h"
#include "vrxTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using namespace vrx;

    // Writes down every event it hears, as "start", "step 0.5" or "complete".
    class cRecorder : public tween::TweenerListener
    {
    public:
        // Records only that the tween began; each of the three handlers returns true.
        Bool onStart(tween::TweenerParam&) override
        {
            events.push_back("start");
            return true;
        }
        Bool onStep(tween::TweenerParam& param) override
        {
            // std::to_string writes six decimals, so the first four characters keep two of them:
            // 0.25 is written "0.250000" and kept as "step 0.25", 0.7 becomes "step 0.70" and 0
            // becomes "step 0.00".
            events.push_back("step " + std::to_string(param.elapsed).substr(0, 4));
            return true;
        }
        Bool onComplete(tween::TweenerParam&) override
        {
            events.push_back("complete");
            return true;
        }
        std::vector<std::string> events;
    };

    // Returns a new param that the caller owns, moving one float from `from` to `to` over
    // `duration` after `delay`; the LINEAR rows of the easing table are the same for every kind,
    // so EASE_IN stands for all of them.
    tween::TweenerParam* linearTween(Float* value, Float from, Float to, Float duration, Float delay)
    {
        tween::TweenerParam* param = new tween::TweenerParam(duration, tween::LINEAR, tween::EASE_IN, delay);
        tween::TweenerProperty property;
        property.target = value;
        property.initial = from;
        property.final = to;
        param->properties.push_back(property);
        return param;
    }

    // With no delay, one step both starts the tween and applies its time: a quarter of a
    // one-second motion from 0 to 10 gives 2.5.
    TEST(Tweener, WithoutDelayTheFirstStepAlreadyMoves)
    {
        tween::Tweener tweener;
        cRecorder recorder;
        Float value = 0.0f;
        std::unique_ptr<tween::TweenerParam> param(linearTween(&value, 0.0f, 10.0f, 1.0f, 0.0f));
        tweener.addListener(&recorder);
        tweener.addParam(param.get());
        tweener.step(0.25f);
        EXPECT_FLOAT_EQ(2.5f, value);
        EXPECT_EQ((std::vector<std::string>{"start", "step 0.25"}), recorder.events);
    }

    TEST(Tweener, DelayDropsTheTimeBeyondIt)
    {
        tween::Tweener tweener;
        cRecorder recorder;
        Float value = -1.0f;
        std::unique_ptr<tween::TweenerParam> param(linearTween(&value, 0.0f, 10.0f, 1.0f, 0.5f));
        tweener.addListener(&recorder);
        tweener.addParam(param.get());
        // Three steps reach 0.75, a quarter past the 0.5 delay, yet the value keeps its -1 rather
        // than jumping to the start value 0; the next step then moves by its own 0.25 only, so the
        // quarter beyond the delay is never counted.
        for (int i = 0; i < 3; ++i)
            tweener.step(0.25f);
        EXPECT_FLOAT_EQ(-1.0f, value) << "still waiting: 0.75 only just passed the delay";
        tweener.step(0.25f);
        EXPECT_FLOAT_EQ(2.5f, value);
        EXPECT_EQ((std::vector<std::string>{"start", "step 0.25"}), recorder.events);
    }

    TEST(Tweener, EveryFamilyEndsExactlyOnItsFinalValueAndCompletesAfterItsLastStep)
    {
        // Runs every family with every kind, since each curve computes its end in its own way.
        for (Int transition = 0; transition < tween::TRANSITIONS_COUNT; ++transition)
        {
            for (Int kind : {tween::EASE_IN, tween::EASE_OUT, tween::EASE_IN_OUT})
            {
                tween::Tweener tweener;
                cRecorder recorder;
                Float value = 0.0f;
                std::unique_ptr<tween::TweenerParam> param(new tween::TweenerParam(0.7f, transition, kind, 0.0f));
                param->properties.push_back(tween::TweenerProperty{&value, 1.0f / 3.0f, 0.1f});
                tweener.addListener(&recorder);
                tweener.addParam(param.get());
                // Three steps of 0.3 reach 0.9, past the 0.7 duration, so the third step is
                // clamped: the events are start, step 0.30, step 0.60, step 0.70, complete.
                for (int i = 0; i < 3; ++i)
                    tweener.step(0.3f);
                // Exact equality, not near: the last step must leave exactly 1/3, whatever
                // rounding the curve brings.
                EXPECT_EQ(1.0f / 3.0f, value) << transition << "/" << kind;
                ASSERT_EQ(5u, recorder.events.size());
                EXPECT_EQ("step 0.70", recorder.events[3]);
                EXPECT_EQ("complete", recorder.events[4]);
                // The completed param leaves the tweener's list; the unique_ptr still owns and
                // deletes it.
                EXPECT_TRUE(tweener.getParams().empty());
            }
        }
    }

    TEST(Tweener, ZeroDurationEndsOnTheFirstStep)
    {
        tween::Tweener tweener;
        cRecorder recorder;
        Float value = 0.0f;
        // A zero-length tween still reports start, one step at elapsed 0 and complete, all in the
        // first step, and lands on its final 4.
        std::unique_ptr<tween::TweenerParam> param(linearTween(&value, 0.0f, 4.0f, 0.0f, 0.0f));
        tweener.addListener(&recorder);
        tweener.addParam(param.get());
        tweener.step(0.1f);
        EXPECT_EQ(4.0f, value);
        EXPECT_EQ((std::vector<std::string>{"start", "step 0.00", "complete"}), recorder.events);
    }

    TEST(Tweener, EveryListenerHearsEveryTween)
    {
        tween::Tweener tweener;
        cRecorder first, second;
        Float a = 0.0f, b = 0.0f;
        std::unique_ptr<tween::TweenerParam> one(linearTween(&a, 0.0f, 1.0f, 0.1f, 0.0f));
        std::unique_ptr<tween::TweenerParam> two(linearTween(&b, 0.0f, 1.0f, 0.2f, 0.0f));
        tweener.addListener(&first);
        tweener.addListener(&second);
        tweener.addParam(one.get());
        tweener.addParam(two.get());
        // One step of 0.1 ends the 0.1 s tween but only reaches half of the 0.2 s one, so only the
        // first gets "complete"; each listener hears the tweens in the order they were added.
        tweener.step(0.1f);
        const std::vector<std::string> expected{"start", "step 0.10", "complete", "start", "step 0.10"};
        EXPECT_EQ(expected, first.events);
        EXPECT_EQ(expected, second.events);
    }

    // A frame of the game: the clock, then the interface's passes.
    class ActionsTest : public ::testing::Test
    {
    protected:
        // The root is shown and enabled because nothing moves under a hidden or disabled parent;
        // the controller hangs under this root and its finish callback gets the fixture as data.
        void SetUp() override
        {
            m_root.reset(new cView(nullptr));
            m_root->show();
            m_root->enable();
            m_controller = new cActionsController(m_root.get());
            m_controller->setFinishCallback(&ActionsTest::onFinished, this);
        }

        void frame(Float dt = 0.125f)
        {
            // The counter goes up before the passes run, so callbacks fired during this frame
            // record its number; at the default 1/8 s a one-second slide needs 8 moving frames.
            ++m_frame;
            m_time.update(dt);
            m_logic.update(dt);
        }

        // A one-second slide of a new picture from (0, 0) to (100, 0), recorded when it finishes.
        cAction* slide(cPicture*& picture, Float time = 1.0f)
        {
            // The picture is a child of the root, so hiding or disabling the root reaches it.
            picture = new cPicture(m_root.get());
            picture->setPosition(Vector2::ZERO);
            cAction* action = new cAction();
            // No delay; the last argument ties the param to its action, which is done only when
            // all of its params arrive.
            action->addParam(new cTweenPositionsParam(picture, Vector2::ZERO, Vector2(100, 0), time, 0.0f, action));
            action->setCallback(&ActionsTest::onActionDone, this);
            return action;
        }

        // Static trampoline: data is the fixture given to setFinishCallback, and the frame the
        // whole controller finished in is recorded.
        static void onFinished(void* data)
        {
            ActionsTest* test = static_cast<ActionsTest*>(data);
            test->m_finished.push_back(test->m_frame);
        }

        static void onActionDone(void* data)
        {
            ActionsTest* test = static_cast<ActionsTest*>(data);
            test->m_actions_done.push_back(test->m_frame);
        }

        // The clock and the interface's logic pass, both driven only by frame().
        cTime m_time;
        cLogicUI m_logic;
        std::unique_ptr<cView> m_root;
        cActionsController* m_controller = nullptr;
        int m_frame = 0;
        // Frame numbers in which the controller's finish callback ran, and in which single
        // actions' callbacks ran.
        std::vector<int> m_finished;
        std::vector<int> m_actions_done;
    };

    TEST_F(ActionsTest, SequentialActionsHandOverAFrameLater)
    {
        cPicture *first, *second;
        m_controller->addAction(slide(first));
        m_controller->addAction(slide(second));
        m_controller->start();
        frame();
        EXPECT_EQ(0.0f, first->getPosition().x) << "frame 1 only starts the first action";
        // Frames 2 to 9 are 8 x 0.125 = 1 s of movement, so the first slide ends in frame 9.
        for (int i = 2; i <= 9; ++i)
            frame();
        EXPECT_EQ(Vector2(100, 0), first->getPosition());
        EXPECT_EQ(std::vector<int>{9}, m_actions_done);
        frame();
        EXPECT_EQ(0.0f, second->getPosition().x) << "frame 10 starts the second";
        // Frames 11 to 18 move the second slide its full second; it ends in frame 18.
        for (int i = 11; i <= 18; ++i)
            frame();
        EXPECT_EQ(Vector2(100, 0), second->getPosition());
        EXPECT_EQ((std::vector<int>{9, 18}), m_actions_done);
        EXPECT_TRUE(m_finished.empty());
        EXPECT_TRUE(m_controller->isWorking());
        // The controller finishes a frame after its last action, in frame 19, then hides and
        // disables itself.
        frame();
        EXPECT_EQ(std::vector<int>{19}, m_finished);
        EXPECT_TRUE(m_controller->isDone());
        EXPECT_FALSE(m_controller->isVisible());
        EXPECT_FALSE(m_controller->isEnabled());
    }

    TEST_F(ActionsTest, ParallelActionsMoveFromTheFirstFrame)
    {
        cPicture *first, *second;
        m_controller->setParallel(true);
        m_controller->addAction(slide(first));
        m_controller->addAction(slide(second));
        m_controller->start();
        frame();
        // An eased-in-out quarter power: an eighth of the way in time is 100 x 0.25^4 / 2.
        EXPECT_FLOAT_EQ(0.1953125f, first->getPosition().x);
        // Same curve, same start and same elapsed time, so both slides stand on the same spot.
        EXPECT_EQ(first->getPosition(), second->getPosition());
        for (int i = 2; i <= 8; ++i)
            frame();
        // Moving from frame 1, both slides end together in frame 8, and the controller finishes in
        // frame 9.
        EXPECT_EQ((std::vector<int>{8, 8}), m_actions_done);
        frame();
        EXPECT_EQ(std::vector<int>{9}, m_finished);
    }

    TEST_F(ActionsTest, AnActionIsDoneWhenItsLastParamArrives)
    {
        cPicture* picture;
        cAction* action = slide(picture);
        // A half-second resize added to the same action: frame 1 starts it and frames 2 to 5 give
        // its 0.5 s.
        action->addParam(new cTweenSizeParam(picture, picture->getSize(), Vector2(40, 40), 0.5f, 0.0f, action));
        m_controller->addAction(action);
        m_controller->start();
        for (int i = 1; i <= 5; ++i)
            frame();
        EXPECT_EQ(Vector2(40, 40), picture->getSize());
        // The action waits for its slower param; its callback runs once, in frame 9, when the
        // slide ends.
        EXPECT_TRUE(action->isWorking()) << "the slide is still under way";
        for (int i = 6; i <= 9; ++i)
            frame();
        EXPECT_TRUE(action->isDone());
        EXPECT_EQ(std::vector<int>{9}, m_actions_done);
    }

    TEST_F(ActionsTest, PausedControllerKeepsItsActionsWhereTheyAre)
    {
        cPicture* picture;
        m_controller->addAction(slide(picture));
        m_controller->start();
        // Frame 1 starts the slide, frames 2 and 3 move it a quarter of its time.
        frame();
        frame();
        frame();
        const Vector2 stopped = picture->getPosition();
        m_controller->pause();
        for (int i = 0; i < 20; ++i)
            frame();
        EXPECT_EQ(stopped, picture->getPosition());
        m_controller->resume();
        // Six more frames give the remaining 6/8 of a second, so resuming spends no extra frame on
        // starting.
        for (int i = 0; i < 6; ++i)
            frame();
        EXPECT_EQ(Vector2(100, 0), picture->getPosition()) << "resumed where it stopped: 8 moving frames in all";
        EXPECT_EQ(1u, m_actions_done.size());
    }

    TEST_F(ActionsTest, NothingMovesWhileTheParentIsHiddenOrDisabled)
    {
        cPicture* picture;
        m_controller->addAction(slide(picture));
        m_controller->start();
        frame();
        frame();
        const Vector2 stopped = picture->getPosition();
        // One frame with the root hidden, then one with it shown but disabled; neither moves the
        // picture.
        m_root->hide();
        frame();
        m_root->show();
        m_root->disable();
        frame();
        EXPECT_EQ(stopped, picture->getPosition());
        m_root->enable();
        frame();
        EXPECT_GT(picture->getPosition().x, stopped.x);
    }

    TEST_F(ActionsTest, ClearStopsEverythingWithoutCallbacks)
    {
        cPicture* picture;
        m_controller->addAction(slide(picture));
        m_controller->start();
        frame();
        frame();
        const Vector2 stopped = picture->getPosition();
        // Clearing drops the actions without calling either the action's or the controller's
        // callback.
        m_controller->clear();
        for (int i = 0; i < 20; ++i)
            frame();
        EXPECT_EQ(stopped, picture->getPosition());
        EXPECT_TRUE(m_actions_done.empty());
        EXPECT_TRUE(m_finished.empty());
        EXPECT_TRUE(m_controller->getActions().empty());

        // A cleared controller takes new actions and runs again.
        cPicture* next;
        m_controller->addAction(slide(next, 0.25f));
        m_controller->start();
        // A 0.25 s slide: frame 1 starts it, frames 2 and 3 move it to the end, frame 4 finishes
        // the controller.
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(Vector2(100, 0), next->getPosition());
        EXPECT_EQ(1u, m_finished.size());
    }

    TEST_F(ActionsTest, ASlideToWhereTheViewIsStillTakesItsTime)
    {
        cPicture* picture = new cPicture(m_root.get());
        picture->setPosition(Vector2(100, 0));
        cAction* action = new cAction();
        // Start and end are the same point, yet the action still runs its full second.
        action->addParam(new cTweenPositionsParam(picture, Vector2(100, 0), Vector2(100, 0), 1.0f, 0.0f, action));
        action->setCallback(&ActionsTest::onActionDone, this);
        m_controller->addAction(action);
        m_controller->start();
        for (int i = 1; i <= 8; ++i)
            frame();
        EXPECT_TRUE(m_actions_done.empty());
        frame();
        EXPECT_EQ(std::vector<int>{9}, m_actions_done);
        EXPECT_EQ(Vector2(100, 0), picture->getPosition());
    }

    TEST_F(ActionsTest, ReverseRunsTheActionsBackLastFirst)
    {
        cPicture *first, *second;
        m_controller->addAction(slide(first, 0.25f));
        m_controller->addAction(slide(second, 0.25f));
        m_controller->start();
        // Forward: each 0.25 s slide takes one frame to start and two to move, and the controller
        // finishes a frame later, in 7 frames; 11 leave it surely done.
        for (int i = 0; i < 11; ++i)
            frame();
        ASSERT_TRUE(m_controller->isDone());
        m_controller->startReverse();
        // Three frames: one to start the second slide's way back and two to move it home, while
        // the first has not moved.
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(Vector2::ZERO, second->getPosition()) << "the second slide goes back first";
        EXPECT_EQ(Vector2(100, 0), first->getPosition());
        for (int i = 0; i < 8; ++i)
            frame();
        EXPECT_EQ(Vector2::ZERO, first->getPosition());
        // The finish callback runs for the reverse run as well as the forward one.
        EXPECT_EQ(2u, m_finished.size());
    }

    // The effects' pattern: when an action ends, its callback clears its own controller and starts
    // a new action on it, while the ended action's tweener is still inside its step.
    class RestartingActionsTest : public ActionsTest
    {
    protected:
        // Runs as the ending action's callback: records the frame, clears the controller that is
        // calling it, adds a new 0.25 s slide into m_next and starts that.
        static void restart(void* data)
        {
            RestartingActionsTest* test = static_cast<RestartingActionsTest*>(data);
            test->m_restarts.push_back(test->m_frame);
            test->m_controller->clear();
            test->m_controller->addAction(test->slide(test->m_next, 0.25f));
            test->m_controller->start();
        }

        cPicture* m_next = nullptr;
        std::vector<int> m_restarts;
    };

    TEST_F(RestartingActionsTest, AnActionsCallbackMayClearAndRestartItsOwnController)
    {
        // Both modes run in one fixture, so each pass resets the recorded frames and clears what
        // the last pass left in the controller.
        for (Bool parallel : {false, true})
        {
            SCOPED_TRACE(parallel ? "parallel" : "one after another");
            m_restarts.clear();
            m_finished.clear();
            m_controller->clear();
            m_controller->setParallel(parallel);
            cPicture *ending, *running;
            // The short 0.25 s slide ends first and triggers the restart, while the one-second
            // slide is still moving.
            cAction* first = slide(ending, 0.25f);
            first->setCallback(&RestartingActionsTest::restart, this);
            m_controller->addAction(first);
            m_controller->addAction(slide(running));
            m_controller->start();
            const int start = m_frame;
            // In parallel the short slide moves from the first frame and ends in the second; one
            // after another it ends in the third.
            for (int i = 0; i < 3; ++i)
                frame();
            // One after another, the first frame only starts the action.
            const int restarted = start + (parallel ? 2 : 3);
            ASSERT_EQ(std::vector<int>{restarted}, m_restarts);
            // Taken right after the restart, so any later movement of the cleared slide would
            // show.
            const Vector2 stopped = running->getPosition();
            EXPECT_EQ(1u, m_controller->getActions().size()) << "only the new action is left";
            for (int i = 0; i < 4; ++i)
                frame();
            EXPECT_EQ(Vector2(100, 0), m_next->getPosition()) << "the controller went on with the new action";
            EXPECT_EQ(stopped, running->getPosition()) << "the cleared action moves no more";
            // The new 0.25 s slide: one after another it needs a starting frame, two moving frames
            // and a finishing frame, so +4; in parallel it moves at once, so +3.
            EXPECT_EQ(std::vector<int>{restarted + (parallel ? 3 : 4)}, m_finished);
        }
    }
}
