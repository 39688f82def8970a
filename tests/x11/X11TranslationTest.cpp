// The x11 driver's translations that need no server: keysyms to virtual keys, key-colour pixels to shape
// rectangles, resources to DPI, _NET_WORKAREA to a work area, images to _NET_WM_ICON, text to UTF-8.
// GoogleTest comes before every X header: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include "Backend.h"
#include "X11Keys.h"
#include "X11Properties.h"
#include "X11Screen.h"
#include "X11Shape.h"

#include "WinConstants.h"

#include <X11/keysym.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Backend::Rect;
using Backend::Size;
using namespace Backend::x11;

TEST(X11KeysTest, KeysymsMapToTheVirtualKeysOfKeyMessages) {
    struct Case {
        KeySym keysym;
        int virtualKey;
    };
    const Case cases[] = {
        {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},
        {XK_End, VK_END},
        {XK_Home, VK_HOME},
        {XK_Left, VK_LEFT},
        {XK_Right, VK_RIGHT},
        {XK_Up, VK_UP},
        {XK_Down, VK_DOWN},
        {XK_KP_Next, VK_NEXT},
        {XK_KP_Home, VK_HOME},
        {XK_KP_Left, VK_LEFT},
        {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB},
        {XK_Return, VK_RETURN},
        {XK_KP_Enter, VK_RETURN},
        {XK_Escape, VK_ESCAPE},
        {XK_space, VK_SPACE},
        {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},
        {XK_Control_R, VK_CONTROL},
        {XK_a, 'A'},
        {XK_Z, 'Z'},
        {XK_0, '0'},
        {XK_9, '9'},
        {XK_F1, VK_F1},
        {XK_F12, VK_F12},
        {XK_BackSpace, VK_BACK},
        {XK_Delete, VK_DELETE},
        {XK_F13, 0},
        {XK_comma, 0},
        {NoSymbol, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym), c.virtualKey) << XKeysymToString(c.keysym);
    }
    EXPECT_EQ(SidedVirtualKeyFromKeysym(XK_Shift_R), VK_RSHIFT);
    EXPECT_EQ(SidedVirtualKeyFromKeysym(XK_Control_L), VK_LCONTROL);
    EXPECT_EQ(SidedVirtualKeyFromKeysym(XK_a), 0);
    // Every key a test types through XTest comes back as itself.
    for (int vk : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_RIGHT, VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE,
                   VK_SHIFT, VK_CONTROL, int('A'), int('7'), VK_F1 + 4}) {
        EXPECT_EQ(VirtualKeyFromKeysym(KeysymFromVirtualKey(vk)), vk) << vk;
    }
}

// An ARGB32 image drawn from rows of characters: '.' is the key colour, anything else an opaque pixel.
struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

Picture Draw(const std::vector<std::string>& rows, std::uint32_t key) {
    Picture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (char c : row) {
            picture.pixels.push_back(c == '.' ? (0xFF000000u | key) : 0xFF102030u);
        }
    }
    return picture;
}

// Whether the rectangles cover exactly the opaque pixels, each once.
void ExpectExactCover(const Picture& picture, const std::vector<XRectangle>& rectangles, std::uint32_t key) {
    std::vector<int> covered(picture.pixels.size(), 0);
    for (const XRectangle& r : rectangles) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                ASSERT_TRUE(x >= 0 && x < picture.width && y >= 0 && y < picture.height);
                ++covered[static_cast<std::size_t>(y * picture.width + x)];
            }
        }
    }
    for (std::size_t i = 0; i < covered.size(); ++i) {
        const bool opaque = (picture.pixels[i] & 0x00FFFFFFu) != key;
        EXPECT_EQ(covered[i], opaque ? 1 : 0) << "pixel " << i % picture.width << "," << i / picture.width;
    }
}

TEST(X11ShapeTest, OpaqueRectanglesCoverExactlyTheNonKeyPixels) {
    constexpr std::uint32_t key = 0xF0FFFF;
    const std::vector<std::vector<std::string>> pictures = {
        // A balloon: rounded body, a pointer under it, key colour around.
        {"..######..", ".########.", "##########", "##########", ".########.", "....##....", ".....#....",
         ".........."},
        // Two islands in one row, a hole in the middle.
        {"##..##", "##..##", "######", "#....#", "######"},
        // All key colour, and all opaque.
        {"....", "...."},
        {"###", "###"},
    };
    for (const auto& rows : pictures) {
        const Picture picture = Draw(rows, key);
        const auto rectangles = OpaqueRectangles(reinterpret_cast<const unsigned char*>(picture.pixels.data()),
                                                 picture.width, picture.height, picture.width * 4, key);
        ExpectExactCover(picture, rectangles, key);
    }
    // Rows with the same runs become one rectangle.
    const Picture block = Draw({"###", "###", "###"}, key);
    EXPECT_EQ(OpaqueRectangles(reinterpret_cast<const unsigned char*>(block.pixels.data()), 3, 3, 12, key).size(), 1u);
}

TEST(X11ShapeTest, KeyComparisonIgnoresAlphaAndRejectsBadImages) {
    // A colour key compares colours only; the backing store's alpha byte does not decide.
    const std::uint32_t pixels[] = {0x00F0FFFFu, 0xFFF0FFFFu, 0xFFF0FFFEu};
    const auto rectangles = OpaqueRectangles(reinterpret_cast<const unsigned char*>(pixels), 3, 1, 12, 0xF0FFFF);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].x, 2);
    EXPECT_TRUE(OpaqueRectangles(nullptr, 3, 1, 12, 0).empty());
    EXPECT_TRUE(OpaqueRectangles(reinterpret_cast<const unsigned char*>(pixels), 3, 1, 8, 0).empty());
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    EXPECT_TRUE(OpaqueRectangles(a8, 0).empty());
    cairo_surface_destroy(a8);
}

TEST(X11ScreenTest, DpiComesFromXftDpiThenThePhysicalSize) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120.4\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 96\n", 96},
        {"Xft.hinting:\t1\n", std::nullopt},
        {"Xft.dpi:\tlots\n", std::nullopt},
        {"Xft.dpi:\t0\n", std::nullopt},
        {"Xft.dpi:\t100000\n", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DpiFromResources(c.resources), c.dpi) << (c.resources ? c.resources : "(null)");
    }
    EXPECT_EQ(DpiFromPhysicalSize(768, 203), 96);  // 768 px over 203 mm
    EXPECT_EQ(DpiFromPhysicalSize(1080, 0), std::nullopt);
    EXPECT_EQ(DpiFromPhysicalSize(1080, 1), std::nullopt);  // a server that reports a made-up size
}

TEST(X11ScreenTest, WorkAreaIsTheCurrentDesktopsClippedToTheScreen) {
    const Size screen{1024, 768};
    struct Case {
        std::vector<long> values;
        long desktop;
        Rect expected;
    };
    const Case cases[] = {
        {{}, 0, {0, 0, 1024, 768}},
        {{0, 32, 1024, 736}, 0, {0, 32, 1024, 736}},
        {{0, 32, 1024, 736, 60, 0, 964, 768}, 1, {60, 0, 964, 768}},
        {{0, 32, 1024, 736}, 5, {0, 32, 1024, 736}},  // no such desktop: the first
        {{-10, 0, 2000, 900}, 0, {0, 0, 1024, 768}},  // larger than the screen
        {{0, 0, 0, 0}, 0, {0, 0, 1024, 768}},         // nothing left: the screen
        {{0, 32, 1024}, 0, {0, 0, 1024, 768}},        // not a whole rectangle
    };
    for (const Case& c : cases) {
        const Rect r = WorkAreaFromValues(c.values, c.desktop, screen);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(X11PropertiesTest, IconItemsAreSizesThenStraightArgbPerImage) {
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(small));
    pixels[0] = 0xFF112233u;
    pixels[1] = 0x80400000u;  // half-transparent red at 0x80, premultiplied
    cairo_surface_mark_dirty(small);
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 2, 2);
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(rgb))[0] = 0x00ABCDEFu;
    cairo_surface_mark_dirty(rgb);

    cairo_surface_t* images[] = {small, a8, nullptr, rgb};
    const std::vector<long> items = PackNetWmIcon(images);
    const std::vector<long> expected = {2, 1, 0xFF112233L, 0x80800000L, 1, 1, 0xFFABCDEFL};
    EXPECT_EQ(items, expected);

    cairo_surface_destroy(small);
    cairo_surface_destroy(a8);
    cairo_surface_destroy(rgb);
}

TEST(X11PropertiesTest, TitlesAreUtf8WithBadCodePointsReplaced) {
    EXPECT_EQ(Utf8FromWide(L"Travik"), "Travik");
    EXPECT_EQ(Utf8FromWide(L"Gr\u00FC\u00DFe \u2713 \U0001F600"),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x9C\x93 \xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromWide(L"<b>x</b>"), "<b>x</b>");  // plain text stays as it is
}

}  // namespace
