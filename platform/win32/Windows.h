#pragma once
// The window system's whole interface for the layers above it: types, constants and functions.
#include "WinConstants.h"
#include "WinResources.h"
#include "WinTypes.h"
#include "WinUser.h"
