// Resources from a registered module: menus with their check marks, bitmaps and icons decoded from PNG bytes,
// drawing icons.
#include "WinImages.h"
#include "WindowFixture.h"

#include <cairo.h>

namespace win32test {
namespace {

// PNG bytes of a solid square, made with Cairo the way the demo's resources are.
std::vector<unsigned char> SolidPng(int size, std::uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    // Cairo wants separate components from 0 to 1 that are not premultiplied, so 0xFFFF0000
    // becomes 1, 0, 0 with alpha 1.
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    // Cairo takes a plain function pointer here, so the lambda captures nothing and gets the
    // vector through the closure argument. It may be called several times for one image, hence the
    // append.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// Reads one native-endian 32-bit pixel of an image surface. The flush must come first, so that
// pending drawing has reached the memory read here.
std::uint32_t PixelOf(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

class ResourcesTest : public WindowTest {
protected:
    ResourcesTest()
        : redPng(SolidPng(16, 0xFFFF0000)),
          icon16(SolidPng(16, 0xFF00FF00)),
          icon32(SolidPng(32, 0xFF0000FF)),
          bitmapImage{redPng},
          iconImages{ImageResource{icon16}, ImageResource{icon32}},
          iconGroup{iconImages},
          bitmaps{{129, &bitmapImage}},
          icons{{128, &iconGroup}},
          popupItems{{32771, L"Bar Color", MF_STRING},
                     {0, L"", MF_SEPARATOR},
                     {32777, L"Change Min && Max", MF_STRING | MF_GRAYED}},
          barItems{{0, L"Options", MF_POPUP, popupItems, 3}},
          menu{barItems},
          menus{{129, &menu}},
          module{{}, menus, bitmaps, icons} {
        // Registered last, when the tables that the module refers to have been built.
        instance = RegisterResourceModule(&module);
    }

    // Members are initialised in the order declared here, whatever the order of the initialiser
    // list. The PNG bytes must therefore precede the images, the images the tables, and the tables
    // the module; the tables also hold addresses of their neighbours.
    std::vector<unsigned char> redPng, icon16, icon32;
    ImageResource bitmapImage;
    ImageResource iconImages[2];
    IconResource iconGroup;
    ResourceEntry<ImageResource> bitmaps[1];
    ResourceEntry<IconResource> icons[1];
    // The number of items is repeated by hand as the 3 in barItems, so the two must change
    // together.
    MenuItemTemplate popupItems[3];
    MenuItemTemplate barItems[1];
    MenuTemplate menu;
    ResourceEntry<MenuTemplate> menus[1];
    ResourceModule module;
    HINSTANCE instance = nullptr;
};

TEST_F(ResourcesTest, TheFirstModuleIsTheProgramsOwn) {
    EXPECT_EQ(GetModuleHandleW(nullptr), instance);
    EXPECT_EQ(FindResourceModule(instance), &module);
    EXPECT_EQ(RegisterResourceModule(&module), instance) << "registering again gives the same handle";
}

TEST_F(ResourcesTest, MenusKeepTheirCheckMarksByCommand) {
    HMENU bar = LoadMenuW(instance, MAKEINTRESOURCEW(129));
    ASSERT_TRUE(IsMenu(bar));
    HMENU options = GetSubMenu(bar, 0);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(GetMenuItemCount(options), 3);
    EXPECT_EQ(GetMenuItemID(options, 0), 32771u);
    EXPECT_EQ(GetMenuState(bar, 32771, MF_BYCOMMAND), 0u) << "a plain unchecked item";
    // CheckMenuItem returns the state before the call: unchecked here, and checked when the mark
    // is removed below. The command is found through the bar although the item sits in its popup.
    EXPECT_EQ(CheckMenuItem(bar, 32771, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(GetMenuState(options, 32771, MF_BYCOMMAND), MF_CHECKED) << "the popup is part of the same menu";
    EXPECT_EQ(CheckMenuItem(bar, 32771, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 32771, MF_BYCOMMAND), 0u);
    EXPECT_EQ(GetMenuState(options, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(options, 32777, MF_BYCOMMAND), MF_GRAYED);
    // An unknown command gives all bits set, which cannot be confused with the 0 of a plain item.
    EXPECT_EQ(GetMenuState(bar, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(CheckMenuItem(bar, 4242, MF_CHECKED), 0xFFFFFFFFu);
    wchar_t text[32];
    // The length leaves out the terminating null, and both ampersands are counted because the text
    // comes back unprocessed.
    EXPECT_EQ(GetMenuStringW(options, 2, text, 32, MF_BYPOSITION), 17);
    EXPECT_STREQ(text, L"Change Min && Max");
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(options)) << "destroying a menu destroys its popups";
    EXPECT_EQ(LoadMenuW(instance, MAKEINTRESOURCEW(999)), nullptr);
    // The error code is read straight after the failed load, before another call can replace it.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(ResourcesTest, BitmapsAndIconsDecodeFromPngBytes) {
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCEW(129));
    ASSERT_NE(bitmap, nullptr);
    SIZE size{};
    ASSERT_TRUE(GetBitmapSize(bitmap, &size));
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(PixelOf(Win32::BitmapSurface(bitmap), 8, 8), 0xFFFF0000u);
    // An explicit size stretches the 16 by 16 image, and the unequal sides show that width and
    // height are not swapped.
    HBITMAP scaled = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(129), IMAGE_BITMAP, 40, 20, 0));
    ASSERT_TRUE(GetBitmapSize(scaled, &size));
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 20);
    EXPECT_TRUE(DeleteObject(bitmap));
    // The deleted handle is used on purpose: it must no longer lead to a surface.
    EXPECT_EQ(Win32::BitmapSurface(bitmap), nullptr);
    DeleteObject(scaled);

    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(128));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(128)), icon) << "loaded icons are shared";
    ASSERT_TRUE(GetBitmapSize(reinterpret_cast<HBITMAP>(icon), &size));
    EXPECT_EQ(size.cx, 32) << "the image that fits the standard icon size";
    // The icon handle gives access to the whole group: asking for 16 finds the green image
    // although the icon itself measures 32. The caller owns the returned surface and destroys it.
    cairo_surface_t* small = Win32::IconSurface(icon, 16, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(PixelOf(small, 4, 4), 0xFF00FF00u);
    cairo_surface_destroy(small);
    // There is no image of size 20. Blue shows that the 32 image was shrunk; green would mean that
    // the 16 image was enlarged.
    cairo_surface_t* between = Win32::IconSurface(icon, 20, 20);
    EXPECT_EQ(cairo_image_surface_get_width(between), 20);
    EXPECT_EQ(PixelOf(between, 10, 10), 0xFF0000FFu) << "scaled down from the next larger image";
    cairo_surface_destroy(between);
    EXPECT_EQ(LoadBitmapW(instance, MAKEINTRESOURCEW(7)), nullptr);
}

TEST_F(ResourcesTest, DrawIconPaintsTheIconIntoAWindow) {
    // This first paint, made by the fixture before the handler is installed, supplies the white
    // that the last check relies on. The handler draws nothing but the icon.
    HWND w = topLevel({0, 0, 100, 100}, RGB(255, 255, 255));
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(128));
    on(w, [icon](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        DrawIcon(dc, 10, 10, icon);
        EndPaint(h, &ps);
        return 0;
    });
    // The window has already been painted, so it must be invalidated for the new handler to get a
    // WM_PAINT.
    InvalidateRect(w, nullptr, FALSE);
    session.runUntilIdle();
    EXPECT_EQ(session.pixel(w, {10, 10}), 0xFF0000FFu);
    // The icon is 32 pixels wide from 10, so 41 is its last pixel and 42 is already background.
    EXPECT_EQ(session.pixel(w, {41, 41}), 0xFF0000FFu);
    EXPECT_EQ(session.pixel(w, {42, 42}), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace win32test
