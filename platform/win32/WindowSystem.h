#pragma once
// Installing the native driver that the window system runs on, and ending a window-system session.
//
// A program does nothing: the first window-system call installs Backend::CreateDriver() (x11 when DISPLAY names
// a display that opens, headless otherwise or with TRAVIK_BACKEND=headless). A test or the demo's tour installs a
// driver of its own before its first window:
//
//     auto driver = std::make_unique<Backend::HeadlessDriver>(options);
//     Backend::HeadlessDriver& screen = *driver;
//     Win32::UseDriver(std::move(driver));   // the window system owns it from here on
//     ... windows, messages, screen.movePointer(...), screen.pixel(...) ...
//     Win32::ShutdownWindowSystem();          // every window destroyed, every handle freed
//
// or, for the headless driver, lets a Win32::HeadlessSession (HeadlessSession.h) do both.
//
// When the driver can deliver nothing more, every loop ends as though WM_QUIT had been posted, instead of waiting
// forever: with exit code 0 when a headless driver has no script (or its script is used up), with exit code 1
// when the native display was lost.
//
// The window system belongs to the one user-interface thread; nothing here is thread-safe.

#include "TravikExport.h"
#include "Backend.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Win32 {

// Ends the current session (as ShutdownWindowSystem does) and starts a new one on the driver. A null driver
// installs the automatic choice.
TRAVIK_API void UseDriver(std::unique_ptr<Backend::Driver> driver);

// The driver of the current session, installing the automatic choice when there is none yet.
TRAVIK_API Backend::Driver& CurrentDriver();

// Destroys every window (with the usual WM_DESTROY and WM_NCDESTROY messages), timer, menu, image, brush, class
// and resource module, and releases the driver. Handles of the ended session are invalid in the next one.
TRAVIK_API void ShutdownWindowSystem();

// Whether a session runs. Clean-up calls made after the end (DestroyWindow, DestroyMenu, KillTimer, ReleaseDC,
// DeleteObject and the like, from destructors) fail quietly and never start a new session.
TRAVIK_API bool SessionRunning();

// When the earliest running timer falls due on the driver's clock, or nothing when no timer runs. Lets a
// headless session step virtual time from one timer to the next.
TRAVIK_API std::optional<std::uint64_t> NextTimerDue();

}  // namespace Win32
