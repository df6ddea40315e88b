#include "vrxCallStack.h"

namespace vrx
{
    String& callStack()
    {
        static String* text = new String(); // kept until the process ends, past static destructors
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
        catch (...)
        {
            stack += "\n";
            stack += signature;
        }
        throw String(stack);
    }
}
