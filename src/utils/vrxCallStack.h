// The global call-stack text. Wrapped functions add their signature to it when an exception leaves
// them and throw it on as a String, so the entry point can log why the failure happened (its first
// line) and the whole path from the innermost wrapped function to the outermost.
#pragma once

#include "vrxTypes.h"

namespace vrx
{
    String& callStack();

    // What the failure that started the current call stack said of itself, in short (the rendering
    // library's description, a standard exception's type and text, or the text thrown); the call
    // stack opens with it in full.
    String& failureReason();

    // What a wrapped function does with an exception on its way out: called from inside a catch
    // block, it extends the call-stack text and throws it on.
    [[noreturn]] void rethrowWithSignature(const char* signature);
}

// Wraps a whole function body: VRX_TRY ... VRX_CATCH("bool cAppDelegate::onClose()")
#define VRX_TRY try {
#define VRX_CATCH(signature) } catch (...) { ::vrx::rethrowWithSignature(signature); }
