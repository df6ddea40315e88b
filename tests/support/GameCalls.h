// The game's code throws its call stack on, which opens with the failure's reason. Every call a test
// makes into the game (a frame, an input event, a button's callback, a loading step) goes through
// gameCall, which throws it on as a std::runtime_error that also says what the test drove.
#pragma once

#include "vrxTypes.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace vrx::test
{
    // The one text a failure of the game's code is reported with: what the test drove, then the
    // call stack, whose first line is the failure's reason.
    inline std::string gameFailure(const char* what, const String& stack)
    {
        return std::string(what) + " ended in the game's code: " + stack;
    }

    template <class Call>
    decltype(auto) gameCall(const char* what, Call&& call)
    {
        try
        {
            return std::forward<Call>(call)();
        }
        catch (const String& stack)
        {
            throw std::runtime_error(gameFailure(what, stack));
        }
        catch (const char* text)
        {
            throw std::runtime_error(gameFailure(what, text));
        }
    }
}
