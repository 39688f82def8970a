#pragma once
// The drawing layer: everything a caller of namespace Gdiplus needs.

#include "Bitmap.h"
#include "Brush.h"
#include "Font.h"
#include "GdiplusBase.h"
#include "GdiplusStartup.h"
#include "GdiplusTypes.h"
#include "Graphics.h"
#include "GraphicsPath.h"
#include "Image.h"
#include "Pen.h"
#include "StringFormat.h"
