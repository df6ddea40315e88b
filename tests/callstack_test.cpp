// The singleton rule and the call-stack text that wrapped functions build on the way out, opened by
// the failure's reason.
#include "vrxCallStack.h"
#include "vrxSingleton.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace vrx
{
    namespace
    {
        // What the innermost function throws, the failure the call stack is made from.
        std::function<void()> g_failure;

        void innermost()
        {
            VRX_TRY
            g_failure();
            VRX_CATCH("void innermost()")
        }

        void middle()
        {
            VRX_TRY
            innermost();
            VRX_CATCH("void middle()")
        }

        void outermost()
        {
            VRX_TRY
            middle();
            VRX_CATCH("int outermost(int depth)")
        }

        class cThing : public cSingleton<cThing>
        {
        };
    }

    // Whatever a failure is, its reason opens the call stack (in full) and is kept in short for the
    // one line a player sees; a call stack of an earlier failure that was dealt with is not carried.
    TEST(CallStack, ReasonOpensThePathThroughThreeWrappedFunctions)
    {
        struct sCase
        {
            const char* failure;
            std::function<void()> thrower;
            std::vector<std::string> first_line; // each found in the call stack's first line
            std::string reason;
        };
        const sCase cases[] = {
            {"the rendering library's exception",
             [] {
                 OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR, "Sounds/a.wav - error from zziplib: buffer error",
                             "ZipDataStream::read");
             },
             {"Sounds/a.wav - error from zziplib: buffer error", "ZipDataStream::read"},
             "Sounds/a.wav - error from zziplib: buffer error"},
            {"a standard exception whose text is one word", [] { static_cast<void>(std::stoull("profiles")); },
             {"std::invalid_argument: stoull"}, "std::invalid_argument: stoull"},
            {"the system's error",
             [] { throw std::system_error(ENOSPC, std::generic_category(), "Profiles/1.xml"); },
             {"std::system_error: Profiles/1.xml: No space left on device"},
             "std::system_error: Profiles/1.xml: No space left on device"},
            {"a text pointer", [] { throw "text thrown"; }, {"text thrown"}, "text thrown"},
            {"a text", [] { throw String("Unknown sound id: nope"); }, {"Unknown sound id: nope"},
             "Unknown sound id: nope"},
            {"a value of another type", [] { throw 7; }, {"int"}, "int"},
        };
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(c.failure);
            callStack() = "stale\nvoid dealtWith()";
            failureReason() = "stale";
            g_failure = c.thrower;
            try
            {
                outermost();
                ADD_FAILURE() << "the exception must reach the caller";
            }
            catch (const String& e)
            {
                const size_t end = e.find('\n');
                ASSERT_NE(String::npos, end) << e;
                for (const std::string& part : c.first_line)
                    EXPECT_NE(String::npos, e.substr(0, end).find(part)) << e;
                EXPECT_EQ("\nvoid innermost()\nvoid middle()\nint outermost(int depth)", e.substr(end));
                EXPECT_EQ(e, callStack());
                EXPECT_EQ(c.reason, failureReason());
            }
        }
        g_failure = nullptr;
    }

    TEST(Singleton, SecondInstanceIsRefusedUntilTheFirstIsGone)
    {
        EXPECT_EQ(nullptr, cThing::getSingletonPtr());
        {
            cThing first;
            EXPECT_EQ(&first, cThing::getSingletonPtr());
            try
            {
                cThing second;
                FAIL() << "a second instance must not be made";
            }
            catch (const Ogre::ItemIdentityException& e)
            {
                EXPECT_EQ("Object already exist.", e.getDescription());
                EXPECT_EQ("cSingleton::cSingleton()", e.getSource());
            }
            EXPECT_EQ(&first, cThing::getSingletonPtr());
        }
        EXPECT_EQ(nullptr, cThing::getSingletonPtr());
        cThing again;
        EXPECT_EQ(&again, cThing::getSingletonPtr());
    }
}
