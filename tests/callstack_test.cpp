// The singleton rule and the call-stack text that wrapped functions build on the way out.
#include "vrxCallStack.h"
#include "vrxSingleton.h"

#include <OgreException.h>
#include <gtest/gtest.h>

namespace vrx
{
    namespace
    {
        void innermost()
        {
            VRX_TRY
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "lost", "innermost");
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

        void throwsText()
        {
            VRX_TRY
            throw "text thrown";
            VRX_CATCH("void throwsText()")
        }

        class cThing : public cSingleton<cThing>
        {
        };
    }

    TEST(CallStack, LibraryExceptionThroughThreeWrappedFunctions)
    {
        callStack().clear();
        try
        {
            outermost();
            FAIL() << "the exception must reach the caller";
        }
        catch (const String& e)
        {
            EXPECT_EQ("\nvoid innermost()\nvoid middle()\nint outermost(int depth)", e);
            EXPECT_EQ(e, callStack());
        }
    }

    TEST(CallStack, TextPointerStartsTheTrace)
    {
        callStack() = "stale";
        try
        {
            throwsText();
            FAIL();
        }
        catch (const String& e)
        {
            EXPECT_EQ("text thrown\nvoid throwsText()", e);
        }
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
