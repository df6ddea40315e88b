// The global call-stack text. Wrapped functions add their signature to it when an exception leaves
// them and throw it on as a String, so the entry point can log the whole path from the innermost
// wrapped function to the outermost.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    String& callStack();

    // What the failure that started the current call stack said of itself (the rendering library's
    // description, or a standard exception's text), which the call stack does not keep; empty when
    // it said nothing.
    String& failureReason();

    // What a wrapped function does with an exception on its way out: called from inside a catch
    // block, it extends the call-stack text and throws it on.
    [[noreturn]] void rethrowWithSignature(const char* signature);
}

// Wraps a whole function body: VRX_TRY ... VRX_CATCH("bool cAppDelegate::onClose()")
#define VRX_TRY try {
#define VRX_CATCH(signature) } catch (...) { ::vrx::rethrowWithSignature(signature); }
