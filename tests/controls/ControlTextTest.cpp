// Pure parts of the controls: mnemonic texts, colour arithmetic, base units.

#include "ColorMath.h"
#include "ControlPaint.h"
#include "ControlText.h"
#include "DialogUnits.h"
#include "GdiplusStartup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace travik::controls;

// One raw text and what parsing must give. underline is an index into display, not into raw, and
// is -1 when no character is marked. key is upper case, or 0 for none.
struct MnemonicCase {
    const wchar_t* raw;
    const wchar_t* display;
    int underline;
    wchar_t key;
};

TEST(ControlsTextTest, MnemonicMarkersAreRemovedAndTheFirstMarksTheKey) {
    // Two markers in a row stand for one literal ampersand. In "&&&x" the first pair gives "&" and
    // the third marks the x, now at index 1. In "a&b&c" both markers vanish but only b becomes the
    // key. A marker at the very end marks nothing.
    const MnemonicCase cases[] = {
        {L"Change Min && Max", L"Change Min & Max", -1, 0},
        {L"&Options", L"Options", 0, L'O'},
        {L"Radio &one", L"Radio one", 6, L'O'},
        {L"a&b&c", L"abc", 1, L'B'},
        {L"&&&x", L"&x", 1, L'X'},
        {L"trailing&", L"trailing", -1, 0},
        {L"", L"", -1, 0},
        {L"<b>plain</b>", L"<b>plain</b>", -1, 0},
    };
    for (const MnemonicCase& c : cases) {
        MnemonicText text = ParseMnemonic(c.raw);
        // A failure names its case by the length of the raw text, which differs for each entry.
        EXPECT_EQ(text.display, c.display) << std::wstring(c.raw).size();
        EXPECT_EQ(text.underline, c.underline);
        EXPECT_EQ(text.key, c.key);
    }
    // The tab splits the item: the part before it is parsed for a mnemonic, the part after it is
    // the shortcut.
    MenuItemText item = ParseMenuItemText(L"&Open\tCtrl+O");
    EXPECT_EQ(item.label.display, L"Open");
    EXPECT_EQ(item.shortcut, L"Ctrl+O");
}

TEST(ControlsTextTest, ColoursSurviveTheTripThroughHueSaturationAndLuminance) {
    const COLORREF colours[] = {RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 0, 0),     RGB(0, 255, 0),
                                RGB(0, 0, 255),     RGB(91, 122, 202),  RGB(152, 251, 152), RGB(128, 128, 128),
                                RGB(255, 228, 196), RGB(1, 2, 3)};
    for (COLORREF c : colours) {
        // Compared exactly, so the conversion may not lose even one step of a channel. Black,
        // white and grey are in the list because they have no hue of their own.
        EXPECT_EQ(ColorRefFromHsl(HslFromColorRef(c)), c) << std::hex << c;
    }
    // Cyan has a largest channel of 1 and a smallest of 0, so its luminance is (1 + 0) / 2 = 0.5.
    // Its hue lies midway between green at 120 and blue at 240.
    Hsl cyan = HslFromColorRef(RGB(0, 255, 255));
    EXPECT_DOUBLE_EQ(cyan.hue, 180.0);
    EXPECT_DOUBLE_EQ(cyan.saturation, 1.0);
    EXPECT_DOUBLE_EQ(cyan.luminance, 0.5);
    // -120 + 360 = 240, the hue of blue, and 2.0 is cut to 1.0.
    EXPECT_EQ(ColorRefFromHsl({-120.0, 2.0, 0.5}), RGB(0, 0, 255));  // hue wraps, saturation is clamped
}

TEST(ControlsTextTest, BaseUnitsGrowWithTheResolution) {
    // This test has no headless session, so it starts GDI+ itself and shuts it down only after the
    // last measurement.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    BaseUnits at96 = MeasureBaseUnits(L"MS Shell Dlg", 8, 96.0f);
    BaseUnits at192 = MeasureBaseUnits(L"MS Shell Dlg", 8, 192.0f);
    // Ranges rather than exact values, because the font that stands behind the family name can
    // differ between machines.
    EXPECT_GE(at96.cx, 5);
    EXPECT_LE(at96.cx, 8);
    EXPECT_GE(at96.cy, 12);
    EXPECT_LE(at96.cy, 16);
    // Each resolution is rounded on its own: a width of 6 at 96 dpi may become 11, 12 or 13 at
    // 192.
    EXPECT_NEAR(at192.cx, 2 * at96.cx, 1);
    EXPECT_NEAR(at192.cy, 2 * at96.cy, 2);
    // A family that is not installed falls back like every family: still sensible units.
    BaseUnits fallback = MeasureBaseUnits(L"No Such Family", 8, 96.0f);
    EXPECT_GE(fallback.cx, 4);
    // Four horizontal units, or eight vertical ones, make exactly one base unit, so no rounding is
    // involved.
    EXPECT_EQ(DluToPixelsX(at96, 4), at96.cx);
    EXPECT_EQ(DluToPixelsY(at96, 8), at96.cy);
    Gdiplus::GdiplusShutdown(token);
}

TEST(ControlsTextTest, ALabelShrinksALittleToFitItsRoomButNoFurther) {
    MeasureContext measure;
    // The reference belongs to measure, which therefore has to outlive each use of g.
    Gdiplus::Graphics& g = measure.Graphics();
    const wchar_t* label = L"Enable Sliders";
    float natural = 0;
    // With 1000 px of room nothing has to shrink, so this call yields the label's natural width.
    // The later calls take their room as a fraction of it.
    Gdiplus::Font usual = FittedUiFont(g, 96.0f, label, 1000.0f, &natural);
    EXPECT_FLOAT_EQ(usual.GetSize(), UiFont(96.0f).GetSize());
    ASSERT_GT(natural, 40.0f);

    float width = 0;
    Gdiplus::Font fitted = FittedUiFont(g, 96.0f, label, natural * 0.9f, &width);
    EXPECT_LT(fitted.GetSize(), usual.GetSize());
    EXPECT_LE(width, natural * 0.9f);

    // At 30 percent of the natural width the font stops at kMinFitScale, and the reported width is
    // the real one, wider than the room.
    Gdiplus::Font smallest = FittedUiFont(g, 96.0f, label, natural * 0.3f, &width);
    EXPECT_FLOAT_EQ(smallest.GetSize(), usual.GetSize() * kMinFitScale);
    EXPECT_GT(width, natural * 0.3f);  // too little room: it stays readable and is cut instead
}

}  // namespace
