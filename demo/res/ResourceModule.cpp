// The demonstration's resource module: every template and image by its numeric id.

#include "DemoResources.h"
#include "DemoImageData.h"
#include "Resource.h"
#include "WinUser.h"

namespace TravikDemo {
namespace {

constexpr ImageResource Png(std::span<const unsigned char> bytes) {
    return ImageResource{bytes};
}

constexpr ImageResource kBitmaps[] = {
    Png(kPng_bitmap129_tick),   Png(kPng_bitmap130_cross),   Png(kPng_bitmap132_narrow),
    Png(kPng_bitmap133_widen),  Png(kPng_bitmap134_left),    Png(kPng_bitmap135_right),
    Png(kPng_bitmap136_taller), Png(kPng_bitmap137_shorter), Png(kPng_bitmap138_colour),
};

// Ids are tied to pictures by index, so the order of kBitmaps matters: IDB_ENABLE_UNCHECKED takes
// entry 1, the cross. A picture inserted in the middle shifts those after it, and their indices
// here must follow.
constexpr ResourceEntry<ImageResource> kBitmapEntries[] = {
    {IDB_ENABLE_CHECKED, &kBitmaps[0]}, {IDB_ENABLE_UNCHECKED, &kBitmaps[1]}, {IDB_NARROW, &kBitmaps[2]},
    {IDB_WIDEN, &kBitmaps[3]},          {IDB_MOVE_LEFT, &kBitmaps[4]},        {IDB_MOVE_RIGHT, &kBitmaps[5]},
    {IDB_TALLER, &kBitmaps[6]},         {IDB_SHORTER, &kBitmaps[7]},          {IDB_SLIDER_COLOR, &kBitmaps[8]},
};

// The icon group: 16, 24, 32 and 48 pixels at 4, 8 and 32 bits, and 256 pixels at 32 bits.
constexpr ImageResource kIconImages[] = {
    Png(kPng_icon128_16_4bit),   Png(kPng_icon128_16_8bit),  Png(kPng_icon128_16_32bit), Png(kPng_icon128_24_4bit),
    Png(kPng_icon128_24_8bit),   Png(kPng_icon128_24_32bit), Png(kPng_icon128_32_4bit),  Png(kPng_icon128_32_8bit),
    Png(kPng_icon128_32_32bit),  Png(kPng_icon128_48_4bit),  Png(kPng_icon128_48_8bit),  Png(kPng_icon128_48_32bit),
    Png(kPng_icon128_256_32bit),
};

constexpr IconResource kAppIcon = {kIconImages};

constexpr ResourceEntry<IconResource> kIconEntries[] = {{IDR_MAINFRAME, &kAppIcon}};

constexpr ResourceEntry<DialogTemplate> kDialogEntries[] = {{IDD_TRAVIK_DIALOG, &kDemoDialogTemplate}};
constexpr ResourceEntry<MenuTemplate> kMenuEntries[] = {{IDR_MENU_OPTIONS, &kDemoOptionsMenu}};

// Built at compile time out of static tables, so it is complete before the constructor of a global
// object such as theApp runs.
constexpr ResourceModule kModule = {kDialogEntries, kMenuEntries, kBitmapEntries, kIconEntries};

}  // namespace

const ResourceModule& DemoResourceModule() {
    return kModule;
}

// Hands over the address of the static kModule, which stays valid until the program ends. It has
// to run before CTravikDlg is constructed, because that constructor already loads IDR_MAINFRAME.
HINSTANCE RegisterDemoResources() {
    return RegisterResourceModule(&kModule);
}

}  // namespace TravikDemo
