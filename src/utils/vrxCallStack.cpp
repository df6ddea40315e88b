#include "vrxCallStack.h"

#include <OgreException.h>

#include <exception>

namespace vrx
{
    String& callStack()
    {
        static String* text = new String(); // kept until the process ends, past static destructors
        return *text;
    }

    String& failureReason()
    {
        static String* text = new String();
        return *text;
    }

    void rethrowWithSignature(const char* signature)
    {
        String& stack = callStack();
        try
        {
            throw;
        }
        catch (const String& e)
        {
            stack = e + "\n" + signature;
        }
        catch (const char* e)
        {
            stack = String(e) + "\n" + signature;
        }
        catch (const Ogre::Exception& e)
        {
            failureReason() = e.getDescription();
            stack += "\n";
            stack += signature;
        }
        catch (const std::exception& e)
        {
            failureReason() = e.what();
            stack += "\n";
            stack += signature;
        }
        catch (...)
        {
            stack += "\n";
            stack += signature;
        }
        throw String(stack);
    }
}
