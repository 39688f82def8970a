#pragma once
// Starting and stopping the drawing layer.
//
// GdiplusStartup makes the layer's one context (the font resolution cache and the live object count) ready;
// GdiplusShutdown releases the caches and, in debug builds, reports to stderr the drawing objects still alive.
// Startups nest: each successful GdiplusStartup needs its own GdiplusShutdown with the token it returned.
//
// Objects made while the layer is not started behave as if it were: the context is made ready on first use, so a
// missing startup never crashes and never changes a result.

#include "TravikExport.h"
#include "GdiplusTypes.h"

namespace Gdiplus {

using DebugEventProc = void (*)(int level, char* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct TRAVIK_API GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;  // only version 1 is supported
    DebugEventProc DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
};

struct TRAVIK_API GdiplusStartupOutput {
    NotificationHookProc NotificationHook = nullptr;
    NotificationUnhookProc NotificationUnhook = nullptr;
};

// Returns Ok and a non-zero token; InvalidParameter without a token or input, UnsupportedGdiplusVersion for any
// version other than 1. The output may be null.
TRAVIK_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);

// Ends the startup that returned the token; unknown tokens are ignored.
TRAVIK_API void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
