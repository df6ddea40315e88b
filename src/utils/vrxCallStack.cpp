#include "vrxCallStack.h"

#include <OgreException.h>

#include <cxxabi.h>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace vrx
{
    namespace
    {
        // The type's name as the source spells it ("std::invalid_argument"), or its mangled name.
        String typeName(const std::type_info* type)
        {
            if (!type)
                return "an exception of no known type";
            int status = 0;
            std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                        std::free);
            return status == 0 && name ? String(name.get()) : String(type->name());
        }

        // What the exception being handled says of itself, called from inside a catch block: in
        // full for the log, and in short for the one line a player sees.
        void describeCurrentException(String& full, String& brief)
        {
            try
            {
                throw;
            }
            catch (const Ogre::Exception& e)
            {
                // The library's own words (the zip library's message, the system's error), then its
                // kind and where it failed.
                full = e.getFullDescription();
                brief = e.getDescription();
            }
            catch (const std::exception& e)
            {
                // A standard exception's text can be one word ("stoull"): its type says what kind
                // of failure it was.
                full = typeName(&typeid(e)) + ": " + e.what();
                brief = full;
            }
            catch (...)
            {
                full = typeName(abi::__cxa_current_exception_type());
                brief = full;
            }
        }

        String firstLine(const String& text) { return text.substr(0, text.find('\n')); }

        // The call-stack text as it is thrown on: a String to the game's own catchers, and a
        // standard exception whose text is the whole call stack to code that knows only those (a
        // test framework, a library), so that wherever it is caught it still says why and where.
        class cCallStackFailure : public String, public std::exception
        {
        public:
            explicit cCallStackFailure(const String& stack) : String(stack) {}
            const char* what() const noexcept override { return c_str(); }
        };
    }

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
            // A text thrown by a function is its own reason; a call stack thrown on keeps the one it has.
            if (e != stack || failureReason().empty())
                failureReason() = firstLine(e);
            stack = e + "\n" + signature;
        }
        catch (const char* e)
        {
            failureReason() = firstLine(e);
            stack = String(e) + "\n" + signature;
        }
        catch (...)
        {
            // A failure starts here: its reason opens the call stack, and nothing of an earlier one
            // that was caught and dealt with stays in it.
            String full;
            describeCurrentException(full, failureReason());
            stack = full + "\n" + signature;
        }
        throw cCallStackFailure(stack);
    }
}
