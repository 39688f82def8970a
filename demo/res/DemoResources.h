#pragma once
// The demonstration's resources as data: dialog template 103, menu 129, the button bitmaps and the application
// icon, gathered into one module that the window system looks resources up in.

#include "WinResources.h"
#include "WinTypes.h"

namespace TravikDemo {

// The module table (dialogs, menus, bitmaps, icons). Constant data: safe to use at any time.
const ResourceModule& DemoResourceModule();

// Registers the module with the window system; GetModuleHandle(nullptr) names it afterwards.
HINSTANCE RegisterDemoResources();

// The templates themselves, also for tests that compare what the dialog manager built with what was asked for.
extern const DialogTemplate kDemoDialogTemplate;  // template 103
extern const MenuTemplate kDemoOptionsMenu;       // menu 129

}  // namespace TravikDemo
