// Runs a piece of a test in a forked child, so that what the child changes of itself (its user,
// its mounts) never reaches the test's own process, and brings back what the piece answered.
#pragma once

#include <functional>
#include <string>

namespace vrx::test
{
    // Makes the child, where prepare readies it (an empty answer) or says why it can't; body runs
    // only after a good prepare and answers what went wrong or what it saw. The answer comes back
    // whole, prepare's when it refused; a fault of its own when the child ends other than by
    // answering.
    std::string answerFromChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body);
}
